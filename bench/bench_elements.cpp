// The element tree on its hot paths: building a 200-element page from its
// XML and from its compiled ".cpage" form, and one full layout and paint of
// it at 480 x 800. No font renderer is registered, so texts measure empty
// and are not drawn: the figures are those of the tree, layout and frames.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "DibIG.h"
#include "FicheroITV.h"
#include "PDAUIEngine.h"
#include "TempFolder.h"
#include "WindowlessEngine.h"
#include "elements/PDAUIEngineElementPage.h"

// Heap blocks taken by the program, counted on the C library's allocator
// (strings take theirs with calloc, objects with operator new, which goes
// through malloc): every benchmark here reports them per element.
#if defined(__GLIBC__)
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
}
namespace {
std::atomic<long> g_heapBlocks{0};
}  // namespace
extern "C" void* malloc(size_t size) {
  g_heapBlocks.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
extern "C" void* calloc(size_t count, size_t size) {
  g_heapBlocks.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, size);
}
extern "C" void* realloc(void* block, size_t size) {
  if (block == nullptr) g_heapBlocks.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(block, size);
}
namespace {
long HeapBlocks() {
  return g_heapBlocks.load(std::memory_order_relaxed);
}
}  // namespace
#else
namespace {
long HeapBlocks() {
  return 0;
}
}  // namespace
#endif

namespace {

// The look a skin's style sheet usually gives each element.
const char kStyled[] =
    " border=\"Solid 1 #FFFFFF\" borderPressed=\"Solid 2 #FF0000\" backgroundPressed=\"#A0A0A0\""
    " backgroundFocus=\"#0000A0\" foreground=\"#FFFFFF\" foregroundPressed=\"#000000\" padding=\"3\""
    " margin=\"2\" fontSize=\"14\" fontBold=\"true\" isFocusable=\"true\" align=\"Center\" pack=\"Center\"";

// 20 boxes of 9 elements each under one page: 200 elements with the page.
// styled: every element also carries the look above.
std::string PageText(bool styled) {
  const std::string look = styled ? kStyled : "";
  const char* layouts[] = {"Horizontal", "Vertical", "Table", "Flow", "HorizontalSpaced"};
  std::string xml = "<page id=\"bench\" padding=\"2\">";
  for (int b = 0; b < 19; ++b) {
    xml += "<box id=\"box" + std::to_string(b) + "\" layout=\"" + layouts[b % 5] +
           "\" layoutColumns=\"3\" layoutRows=\"3\" height=\"40\" background=\"#203040\" border=\"Solid 1 #FFFFFF\">";
    for (int e = 0; e < 9; ++e) {
      const std::string id = std::to_string(b) + "_" + std::to_string(e);
      if (e % 3 == 0) xml += "<label id=\"l" + id + "\" label=\"Label " + id + "\" background=\"#405060\"" + look + "/>";
      if (e % 3 == 1) xml += "<button id=\"b" + id + "\" label=\"OK\" background=\"#00A000\" onCommand=\"ok\"" + look + "/>";
      if (e % 3 == 2) xml += "<canvas id=\"c" + id + "\" background=\"#A00000\" flex=\"1\"" + look + "/>";
    }
    xml += "</box>";
  }
  xml += "<box id=\"last\" layout=\"VerticalScroll\" flex=\"1\">";
  for (int e = 0; e < 9; ++e) xml += "<label label=\"row\" height=\"30\" background=\"#C0C0C0\"/>";
  return xml + "</box></page>";
}

// The benchmarks' engine on the skin "bench" of their temporary folder.
class BenchEngine : public zw_support::WindowlessEngine {
 public:
  BenchEngine() {
    skinSettings.skinName = "bench";
    skinSettings.defaultSkinName = "bench";
  }
};

// The skin folder with the plain and the styled page as XML ("xml200",
// "styled200") and compiled ("compiled200", "styledcompiled200").
struct BenchSkin {
  BenchSkin() {
    std::filesystem::create_directories(folder.Native("skins/bench"));
    folder.Write("skins/bench/xml200.xml", PageText(false));
    folder.Write("skins/bench/styled200.xml", PageText(true));
    engine.skinsFolder = DString(folder.Path(u"skins").c_str());
    Compile("xml200", u"compiled200");
    Compile("styled200", u"styledcompiled200");
  }
  void Compile(const char* from, const std::u16string& to) {
    TPDAUIEngineElementPage page(&engine, DString(from));
    page.LoadPage(&engine, &page, nullptr, DString(from));
    TFicheroITV file;
    const std::u16string path = folder.Path(u"skins\\bench\\" + to + u".cpage");
    file.Abre(DString(path.c_str()), kFitxWrite | kFitxBinary);
    page.WriteCache(file);
    file.CierraEx();
  }
  TempFolder folder;
  BenchEngine engine;
};

// The same counters for every benchmark here (the CSV output needs the same
// columns in each row, in whatever order the runs come): the page's element
// count, the heap blocks one iteration takes (freed or not), per element,
// and the pages handled per second.
void ReportCounters(benchmark::State& state, int elements, long blocks) {
  state.counters["elements"] = elements;
  state.counters["allocs/element"] = elements > 0 ? static_cast<double>(blocks) / elements : 0.0;
  state.SetItemsProcessed(state.iterations());
}

void LoadPages(benchmark::State& state, const char* name) {
  BenchSkin skin;
  int elements = 0;
  long blocks = 0;
  for (auto _ : state) {
    const long before = HeapBlocks();
    {
      TPDAUIEngineElementPage page(&skin.engine, DString(name));
      page.LoadPage(&skin.engine, &page, nullptr, DString(name));
      VectorP<TPDAUIEngineElement> all(256, 64, false);
      page.CollectElements(all, false);
      elements = all.Count() + 1;
    }
    blocks = HeapBlocks() - before;
  }
  ReportCounters(state, elements, blocks);
}

void BM_LoadPageFromXml(benchmark::State& state) {
  LoadPages(state, "xml200");
}
BENCHMARK(BM_LoadPageFromXml);

void BM_LoadPageCompiled(benchmark::State& state) {
  LoadPages(state, "compiled200");
}
BENCHMARK(BM_LoadPageCompiled);

void BM_LoadStyledPageFromXml(benchmark::State& state) {
  LoadPages(state, "styled200");
}
BENCHMARK(BM_LoadStyledPageFromXml);

void BM_LoadStyledPageCompiled(benchmark::State& state) {
  LoadPages(state, "styledcompiled200");
}
BENCHMARK(BM_LoadStyledPageCompiled);

void BM_LayoutAndPaintPage(benchmark::State& state) {
  BenchSkin skin;
  TPDAUIEngineElementPage page(&skin.engine, DString("compiled200"));
  page.LoadPage(&skin.engine, &page, nullptr, DString("compiled200"));
  VectorP<TPDAUIEngineElement> all(256, 64, false);
  page.CollectElements(all, false);
  long blocks = 0;
  for (auto _ : state) {
    const long before = HeapBlocks();
    page.UpdateLayout();
    page.Paint(skin.engine.backBuffer, 0, 0);
    blocks = HeapBlocks() - before;
  }
  ReportCounters(state, all.Count() + 1, blocks);
}
BENCHMARK(BM_LayoutAndPaintPage);

}  // namespace

BENCHMARK_MAIN();
