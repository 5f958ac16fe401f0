// Throughput of the XML reader on a skin-like document of a few megabytes,
// side by side with expat on the same bytes where expat is installed. The
// reader builds the whole node tree (and deletes it), or drops each element
// as it ends; expat once only reports the items to counting handlers, once
// builds the same kind of tree.
#include <benchmark/benchmark.h>
#if ZW_BENCH_EXPAT
#include <expat.h>
#endif

#include <string>
#include <vector>

#include "XmlReader.h"

namespace {

void AppendControl(std::string& xml, int page, int box, int item) {
  const std::string id =
      std::to_string(page) + "_" + std::to_string(box) + "_" + std::to_string(item);
  if (item % 3 == 0) {
    xml += "      <button id=\"btn" + id +
           "\" class=\"big\" text=\"Caf&eacute; &amp; more\" command=\"" + std::to_string(item) +
           "\" icon=\"icons/item" + id + ".png\" align=\"center\"/>\n";
  } else if (item % 3 == 1) {
    xml += "      <label id=\"lbl" + id +
           "\" font=\"default\" color=\"#20304080\" width=\"50%w\">Label number " + id +
           " with &lt;some&gt; text</label>\n";
  } else {
    xml += "      <image id=\"img" + id + "\" src=\"images/picture" + id +
           ".png\" margin=\"2mpa\" padding=\"1mpa\" visible=\"true\"/>\n";
  }
}

// Pages of boxes of controls until the text reaches about `bytes`.
std::string MakeSkinXml(size_t bytes) {
  // The document type declares the one entity outside XML's own five for expat.
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE skin [ <!ENTITY eacute \"&#233;\"> ]>\n"
      "<skin name=\"bench\" version=\"2\">\n";
  for (int page = 0; xml.size() < bytes; ++page) {
    xml += "  <page id=\"page" + std::to_string(page) +
           "\" class=\"menu\" width=\"100%\" height=\"100%\" background=\"bg.png\">\n";
    for (int box = 0; box < 8; ++box) {
      xml += "    <box id=\"box" + std::to_string(box) +
             "\" layout=\"vertical\" flex=\"1\" pack=\"start\">\n";
      for (int item = 0; item < 12; ++item) AppendControl(xml, page, box, item);
      xml += "    </box>\n";
    }
    xml += "  </page>\n";
  }
  xml += "</skin>\n";
  return xml;
}

const std::string& SkinXml() {
  static const std::string xml = MakeSkinXml(4 << 20);
  return xml;
}

int KeepElement(void*, int, TXmlNode*) { return 1; }
int DropElement(void*, int, TXmlNode*) { return 0; }

// Parses the skin's XML once per iteration, keeping the whole tree or,
// with dropElements, deleting every element as soon as it ends.
void ReadSkinXml(benchmark::State& state, bool dropElements) {
  const std::string& xml = SkinXml();
  for (auto _ : state) {
    TXmlReader reader;
    if (dropElements) {
      reader.onElementStart = KeepElement;
      reader.onElementEnd = DropElement;
    }
    TXmlNode root;
    DString error;
    if (!reader.ParseBuffer(xml.data(), xml.size(), "bench.xml", root, error)) {
      state.SkipWithError(error.Get_str());
      break;
    }
    benchmark::DoNotOptimize(root.children);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(xml.size()));
}

void BM_XmlReader(benchmark::State& state) { ReadSkinXml(state, false); }
BENCHMARK(BM_XmlReader)->Unit(benchmark::kMillisecond);

// The same parse with every element deleted as soon as it ends: the
// tokenizer and the making of each node over memory the allocator recycles
// at once, without a whole tree to grow and then free. The gap to
// BM_XmlReader is what holding the tree costs.
void BM_XmlReaderDroppingElements(benchmark::State& state) { ReadSkinXml(state, true); }
BENCHMARK(BM_XmlReaderDroppingElements)->Unit(benchmark::kMillisecond);

#if ZW_BENCH_EXPAT

struct TExpatCounts {
  long elements = 0;
  long attributes = 0;
  long textBytes = 0;
};

void XMLCALL OnExpatStart(void* user, const XML_Char*, const XML_Char** attributes) {
  auto* counts = static_cast<TExpatCounts*>(user);
  ++counts->elements;
  for (; *attributes; attributes += 2) ++counts->attributes;
}

void XMLCALL OnExpatEnd(void*, const XML_Char*) {}

void XMLCALL OnExpatText(void* user, const XML_Char*, int length) {
  static_cast<TExpatCounts*>(user)->textBytes += length;
}

void BM_Expat(benchmark::State& state) {
  const std::string& xml = SkinXml();
  for (auto _ : state) {
    TExpatCounts counts;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &counts);
    XML_SetElementHandler(parser, OnExpatStart, OnExpatEnd);
    XML_SetCharacterDataHandler(parser, OnExpatText);
    const bool ok = XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    if (!ok) {
      state.SkipWithError("expat failed");
      break;
    }
    benchmark::DoNotOptimize(counts);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(xml.size()));
}
BENCHMARK(BM_Expat)->Unit(benchmark::kMillisecond);

// Expat building the same kind of tree as the reader, to tell the cost of
// the tokenizer from the cost of the nodes.
struct TExpatTree {
  std::vector<TXmlNode*> open;
  std::string text;
};

void XMLCALL OnTreeStart(void* user, const XML_Char* name, const XML_Char** attributes) {
  auto* tree = static_cast<TExpatTree*>(user);
  TXmlNode* node = tree->open.back()->NewChild(name);
  for (; *attributes; attributes += 2) {
    TXmlNode* attribute = node->NewChild(attributes[0]);
    attribute->isElement = 0;
    attribute->value = attributes[1];
  }
  tree->open.push_back(node);
  tree->text.clear();
}

void XMLCALL OnTreeEnd(void* user, const XML_Char*) {
  auto* tree = static_cast<TExpatTree*>(user);
  if (!tree->text.empty()) tree->open.back()->value = tree->text.c_str();
  tree->text.clear();
  tree->open.pop_back();
}

void XMLCALL OnTreeText(void* user, const XML_Char* s, int length) {
  static_cast<TExpatTree*>(user)->text.append(s, static_cast<size_t>(length));
}

void BM_ExpatToNodes(benchmark::State& state) {
  const std::string& xml = SkinXml();
  for (auto _ : state) {
    TXmlNode root;
    TExpatTree tree;
    tree.open.push_back(&root);
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &tree);
    XML_SetElementHandler(parser, OnTreeStart, OnTreeEnd);
    XML_SetCharacterDataHandler(parser, OnTreeText);
    const bool ok = XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    if (!ok) {
      state.SkipWithError("expat failed");
      break;
    }
    benchmark::DoNotOptimize(root.children);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(xml.size()));
}
BENCHMARK(BM_ExpatToNodes)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
