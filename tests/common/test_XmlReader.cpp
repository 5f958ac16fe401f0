#include "XmlReader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "MonitorProc.h"

namespace {

// Parses text in memory as "t.xml".
bool ParseText(const std::string& xml, TXmlNode& root, DString& error,
               TXmlReader* reader = nullptr) {
  TXmlReader local;
  return (reader ? *reader : local).ParseBuffer(xml.data(), xml.size(), "t.xml", root, error);
}

std::string Value(const TXmlNode* node) { return node ? node->value.Get_str() : "<missing>"; }

// "name=value" of each child, attributes marked with '@', text nodes unnamed.
std::string Shape(const TXmlNode& node) {
  std::string out;
  for (int i = 0; i < node.ChildCount(); ++i) {
    const TXmlNode* c = node.ChildAt(i);
    if (!out.empty()) out += ' ';
    out += c->isElement ? "" : "@";
    out += c->name.Get_str();
    out += '=';
    out += c->value.Get_str();
  }
  return out;
}

// A file under the temporary folder, its name unique to this process.
std::string WriteTempFile(const char* name, const std::string& bytes) {
  const std::string path = ::testing::TempDir() + std::to_string(getpid()) + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  EXPECT_NE(f, nullptr);
  if (f) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  return path;
}

TEST(XmlReader, BuildsTheTreeInDocumentOrder) {
  const int before = TXmlNode::LiveCount();
  {
    TXmlNode root("Token IGN");
    DString error;
    ASSERT_TRUE(ParseText("<r a=\"1\" b='2'>lead<x k=\"v\">inner</x>tail<y/></r>", root, error))
        << error.Get_str();
    EXPECT_STREQ(root.name.Get_str(), "r");
    // Attributes first; text before a child moves into an unnamed child.
    EXPECT_EQ(Shape(root), "@a=1 @b=2 =lead x=inner =tail y=");
    EXPECT_EQ(Value(&root), "");
    EXPECT_EQ(Shape(*root.ChildAt(3)), "@k=v");
    EXPECT_EQ(root.ChildAt(3)->isDeclaration, 0);
    // Depth first: the attribute k of x is found before the sibling y.
    EXPECT_EQ(root.FindByName("k"), root.ChildAt(3)->ChildAt(0));
    EXPECT_EQ(root.FindByName("r"), &root);
    EXPECT_EQ(root.FindByName("nothing"), nullptr);
    EXPECT_GT(TXmlNode::LiveCount(), before);
  }
  EXPECT_EQ(TXmlNode::LiveCount(), before);
}

// Parses on several threads at once (the map plug-ins read their replies on
// download threads) keep the count of live nodes exact.
TEST(XmlReader, ParsesOnSeveralThreadsKeepTheLiveCount) {
  const int before = TXmlNode::LiveCount();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 50; ++i) {
        TXmlNode root;
        DString error;
        EXPECT_TRUE(ParseText("<r a=\"1\"><x k=\"v\">inner</x><y/></r>", root, error));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(TXmlNode::LiveCount(), before);
}

TEST(XmlReader, TextAfterTheLastChildIsTheValue) {
  TXmlNode root;
  DString error;
  ASSERT_TRUE(ParseText("<r>\n  <a>1</a>\n  the end  \n</r>", root, error));
  EXPECT_EQ(Shape(root), "a=1");
  // The blank run that ends the word before '<' stays one blank.
  EXPECT_EQ(Value(&root), "the end ");
}

TEST(XmlReader, DeclarationEncodingConvertsTextsAndAttributes) {
  TXmlReader reader;
  TXmlNode root;
  DString error;
  // Latin-1 bytes: E9 is e-acute. The entity must not be converted twice.
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!-- note -->\n"
      "<!DOCTYPE place [ <!ENTITY x \"y\"> ]>\n"
      "<place name=\"Caf\xE9\">Caf\xE9 &eacute;t\xE9</place>";
  ASSERT_TRUE(ParseText(xml, root, error, &reader)) << error.Get_str();
  EXPECT_EQ(reader.codePage, 28591);
  EXPECT_STREQ(root.name.Get_str(), "place");
  EXPECT_EQ(root.isDeclaration, 0);
  EXPECT_EQ(Value(&root), "Caf\xC3\xA9 \xC3\xA9t\xC3\xA9");
  EXPECT_EQ(Value(root.FindByName("name")), "Caf\xC3\xA9");
  EXPECT_EQ(root.value.GetCodepage(), 65001);
}

TEST(XmlReader, UnknownEncodingLeavesTextsAsRead) {
  TXmlReader reader;
  TXmlNode root;
  DString error;
  ASSERT_TRUE(ParseText("<?xml encoding=\"KOI8-R\"?><a>\xC3\xA9</a>", root, error, &reader));
  EXPECT_EQ(reader.codePage, -1);
  EXPECT_EQ(Value(&root), "\xC3\xA9");
}

TEST(XmlNode, SetTextDecodesEntities) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case kCases[] = {
      {"&amp;", "&"},
      {"&#65;&#x41;", "AA"},
      {"a&lt;b&gt;c&quot;&apos;", "a<b>c\"'"},
      {"&eacute;&nbsp;&rdquo;", "\xC3\xA9\xC2\xA0\xE2\x80\x9D"},
      {"&Eacute;&eacutE;", "\xC3\x89_"},  // names compare with case
      {"x&unknown;y", "x_y"},
      {"&#128512;", "\xF0\x9F\x98\x80"},
      {"a&#0;b", "ab"},
      {"&#x110000;&#xD800;", "__"},
      {"&amp;lt;", "&lt;"},  // decoded once
      // Only short, well-formed entities count; the rest keeps its '&'.
      {"Tom & Jerry; x", "Tom & Jerry; x"},
      {"&amp", "&amp"},
      {"&;&#;&#x;&#12a;", "&;&#;&#x;&#12a;"},
      {"&abcdefghijk;", "&abcdefghijk;"},
      {"&abcdefghij;", "_"},
      {"a && b &amp; c", "a && b & c"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    TXmlNode node;
    node.SetText(c.text, 65001);
    EXPECT_EQ(Value(&node), c.expected);
  }
}

TEST(XmlNode, TextsOver16000CharactersStayUndecoded) {
  for (size_t length : {size_t{16000}, size_t{16001}}) {
    SCOPED_TRACE(length);
    std::string text = "&amp;" + std::string(length - 5, 'x');
    TXmlNode node;
    node.SetText(text.c_str(), 65001);
    EXPECT_EQ(Value(&node).substr(0, 5), length <= 16000 ? "&xxxx" : "&amp;");
  }
}

TEST(XmlReader, CdataIsLiteral) {
  TXmlNode root;
  DString error;
  ASSERT_TRUE(ParseText("<a><![CDATA[x < &lt; <b>]]></a>", root, error)) << error.Get_str();
  EXPECT_EQ(Value(&root), "x < &lt; <b>");
  EXPECT_EQ(root.ChildCount(), 0);
}

TEST(XmlReader, AttributeValuesAreCleanedAsHtml) {
  struct Case {
    const char* value;
    const char* expected;
  };
  const Case kCases[] = {
      {"a<br>b", "a\nb"},
      {"a<br/>b<br />c</h2>d", "a\nb\nc\nd"},
      {"a</p>b</ p>c", "a\n\nb\n\nc"},
      {"<b>bold</b> text", "bold text"},
      {"  x \t  y  ", "x \t y"},
      {"l1\r\nl2", "l1 l2"},
      {"x &amp; y &lt;b&gt;", "x & y <b>"},
      {"a&#13; b&#10; c", "ab\nc"},
      {"a<br><br><br><br>b", "a\n\nb"},
      {"\r\na<br> b\n", "a\nb"},
      {"1 < 2", "1 < 2"},
      {"plain", "plain"},
      // One blank at one end only, or a single blank inside.
      {"x ", "x"},
      {" x", "x"},
      {"a b c", "a b c"},
      {"a  b", "a b"},
      {"a\tb", "a\tb"},
      {"7", "7"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.value);
    TXmlNode root;
    DString error;
    ASSERT_TRUE(ParseText(std::string("<a v=\"") + c.value + "\"/>", root, error))
        << error.Get_str();
    EXPECT_EQ(Value(root.FindByName("v")), c.expected);
  }
}

TEST(XmlReader, AttributeSpellings) {
  TXmlNode root;
  DString error;
  ASSERT_TRUE(ParseText("<a x = \"1\" y =\"2\" z='3' w=\"a b > c\"></a>", root, error))
      << error.Get_str();
  EXPECT_EQ(Shape(root), "@x=1 @y=2 @z=3 @w=a b > c");
}

// Attributes in the common name="value" form are read straight from the
// text; every form next to it must come out as the token reader has it.
TEST(XmlReader, AttributeFormsBesideThePlainOneReadAlike) {
  struct Case {
    std::string xml;
    const char* shape;  // null: the parse fails with `message`
    const char* message;
  };
  const std::string longName(300, 'n');
  const char* const kNul = "File end found before reading finished. t.xml file corrupt. c=0";
  const Case kCases[] = {
      {"<a x=\"1\"y=\"2\"/>", "@x=1 @y=2", nullptr},
      {"<a x=\"\" y=\"a &amp; <br>b\"/>", "@x= @y=a & \nb", nullptr},
      {"<a ==\"v\"/>", "@==v", nullptr},
      {"<a a?b=\"1\"/>", "@a?b=1", nullptr},
      {"<a " + longName + "=\"v\"/>", nullptr, nullptr},
      {"<a b=c=\"d\"/>", nullptr, "xml file is not correctly formatted (Err8). t.xml"},
      {std::string("<a b=\"x\0y\"/>", 12), nullptr, kNul},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.xml.substr(0, 40));
    TXmlNode root;
    DString error;
    const bool ok = ParseText(c.xml, root, error);
    if (c.message != nullptr) {
      EXPECT_FALSE(ok);
      EXPECT_STREQ(error.Get_str(), c.message);
    } else if (c.shape != nullptr) {
      ASSERT_TRUE(ok) << error.Get_str();
      EXPECT_EQ(Shape(root), c.shape);
    } else {
      ASSERT_TRUE(ok) << error.Get_str();
      EXPECT_EQ(Shape(root), "@" + longName + "=v");
    }
  }
}

// The plain name="value" form is scanned many bytes at a time; the spelling
// name = "value" goes through the tokens byte by byte. With any special
// byte at any place in values that cross those blocks, near the document's
// end or far from it, in UTF-8 or in a code page to convert from, both
// spellings must give the same tree or the same message.
TEST(XmlReader, AttributeValuesReadAlikeWhateverTheirBytesAndLength) {
  const std::string kSpecials[] = {"&amp;", "&eacute;", std::string(1, '\0'),
                                   "\xE9",  " ",        "  ",
                                   "\t",    "\n",       "\r\n",
                                   "<",     "<br>",     "\x01",
                                   "\"",    ">",        "/"};
  const char* const kHeads[] = {"", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"};
  const char* const kTails[] = {"", "                                        "};
  int compared = 0;
  for (const std::string& special : kSpecials) {
    for (size_t length = 0; length <= 40; ++length) {
      for (size_t at = 0; at <= length; ++at) {
        const std::string value =
            std::string(at, 'a') + (at < length ? special + std::string(length - at - 1, 'b') : "");
        for (const char* head : kHeads) {
          for (const char* tail : kTails) {
            const std::string plain = std::string(head) + "<r v=\"" + value + "\" w=\"x\"/>" + tail;
            const std::string spaced = std::string(head) + "<r v = \"" + value + "\" w=\"x\"/>" + tail;
            TXmlNode plainRoot;
            TXmlNode spacedRoot;
            DString plainError;
            DString spacedError;
            const bool plainOk = ParseText(plain, plainRoot, plainError);
            const bool spacedOk = ParseText(spaced, spacedRoot, spacedError);
            SCOPED_TRACE(plain);
            ASSERT_EQ(plainOk, spacedOk);
            EXPECT_STREQ(plainError.Get_str(), spacedError.Get_str());
            EXPECT_EQ(Shape(plainRoot), Shape(spacedRoot));
            ++compared;
          }
        }
      }
    }
  }
  EXPECT_GT(compared, 0);
}

// Names recur from tag to tag; many names, some alike in length and in
// their first, middle and last characters, each keep their own text.
TEST(XmlReader, ManyNamesAlikeKeepTheirOwnText) {
  std::string xml = "<r";
  std::string expected;
  for (int i = 0; i < 100; ++i) {
    const std::string name = "k" + std::to_string(100 + i).substr(1) + "k";
    xml += " " + name + "=\"" + std::to_string(i) + "\"";
    expected += (i ? " @" : "@") + name + "=" + std::to_string(i);
  }
  xml += ">";
  for (int i = 0; i < 100; ++i) {
    const std::string name = "e" + std::to_string(100 + i).substr(1) + "e";
    xml += "<" + name + ">" + std::to_string(i) + "</" + name + ">";
    expected += " " + name + "=" + std::to_string(i);
  }
  xml += "</r>";
  // Twice: the second parse meets names the process knows already.
  for (int pass = 0; pass < 2; ++pass) {
    TXmlNode root;
    DString error;
    ASSERT_TRUE(ParseText(xml, root, error)) << error.Get_str();
    EXPECT_EQ(Shape(root), expected);
  }
}

TEST(XmlReader, ClosingTagMatchesInAnyCase) {
  TXmlNode root;
  DString error;
  ASSERT_TRUE(ParseText("<Token><Value>abc</VALUE></TOKEN>", root, error)) << error.Get_str();
  EXPECT_EQ(Value(root.FindByName("Value")), "abc");
}

// Content words joined by single blanks are read in one step; every text
// around that form must come out as the word reader has it.
TEST(XmlReader, ContentTextsWithBlanksReadAlike) {
  std::string words;
  while (words.size() < 300) words += "ab ";
  struct Case {
    std::string text;
    std::string value;
  };
  const Case kCases[] = {
      {"a b c", "a b c"},
      {"a  b", "a b"},
      {"a \tb", "a b"},
      {"a\tb", "a b"},
      {"a\r\nb", "a b"},
      {"a b ", "a b "},
      {"a b\n", "a b "},
      {" a b", "a b"},
      {"x ?y", "x ?y"},
      {"a b?c", "a b?c"},
      {"a b>c", "a b>c"},
      {"a &amp; b &lt;c&gt;", "a & b <c>"},
      // Up to 256 characters and past them, where blanks stay as they stand.
      {words.substr(0, 254) + "z", words.substr(0, 254) + "z"},
      {words.substr(0, 255) + "z", words.substr(0, 255) + "z"},
      {words.substr(0, 256) + "z", words.substr(0, 256) + "z"},
      {words.substr(0, 257) + "z  q", words.substr(0, 257) + "z  q"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    TXmlNode root;
    DString error;
    ASSERT_TRUE(ParseText("<r>" + c.text + "</r>", root, error)) << error.Get_str();
    EXPECT_EQ(Value(&root), c.value);
  }
  TXmlNode root;
  DString error;
  ASSERT_TRUE(ParseText("<r>a b<x/>c d</r>", root, error)) << error.Get_str();
  EXPECT_EQ(Shape(root), "=a b x=");
  EXPECT_EQ(Value(&root), "c d");
}

TEST(XmlReader, StrayMarkupCharactersStayInTheText) {
  struct Case {
    const char* xml;
    const char* expected;
  };
  const Case kCases[] = {
      {"<a>x > y</a>", "x > y"},
      {"<a>Really?</a>", "Really?"},
      {"<a>/usr/bin</a>", "/usr/bin"},
      {"<a>  many   blanks\n\there  </a>", "many blanks here "},
      {"<a>end\r\n\t</a>", "end "},
      {"<a>x  ></a>", "x >"},
      {"<a>one<!-- c -->two</a>", "two"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.xml);
    TXmlNode root;
    DString error;
    ASSERT_TRUE(ParseText(c.xml, root, error)) << error.Get_str();
    EXPECT_EQ(Value(&root), c.expected);
  }
}

TEST(XmlReader, LongWordsKeepTheirText) {
  const std::string longValue(300, 'v');
  const std::string longText = std::string(270, 't') + " a  b";
  TXmlNode root;
  DString error;
  ASSERT_TRUE(ParseText("<a k=\"" + longValue + " w\">" + longText + "</a>", root, error))
      << error.Get_str();
  EXPECT_EQ(Value(root.FindByName("k")), longValue + " w");
  // Past 256 characters the word is taken in bulk, blanks as they stand.
  EXPECT_EQ(Value(&root), longText);
}

TEST(XmlReader, MalformedInputGivesNumberedMessages) {
  struct Case {
    const char* xml;
    const char* message;
  };
  const char* const kCorrupt = "File end found before reading finished. t.xml file corrupt.";
  const Case kCases[] = {
      {"<>", "xml file is not correctly formatted (Err1). t.xml"},
      {"</a>", "xml file is not correctly formatted (Err1). t.xml"},
      {"<a / b>", "xml file is not correctly formatted (Err2). t.xml"},
      {"<a></b>", "xml file is not correctly formatted (Err4). t.xml"},
      {"<a></a b>", "xml file is not correctly formatted (Err5). t.xml"},
      {"text<a/>", "xml file is not correctly formatted (Err6). t.xml"},
      {"<a b></a>", "xml file is not correctly formatted (Err7). t.xml"},
      {"<a b=c></a>", "xml file is not correctly formatted (Err8). t.xml"},
      {"<a b='c></a>", "xml file is not correctly formatted (Err8). t.xml"},
      {"", kCorrupt},
      {"<?xml version=\"1.0\"?>", kCorrupt},
      {"<a><b></b>", kCorrupt},
      {"<a><![CDATA[never closed</a>", kCorrupt},
      {"<a>text", "File end found before reading finished. t.xml file corrupt. c=-1"},
      {"<a b=\"open", "File end found before reading finished. t.xml file corrupt. c=-1"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.xml);
    TXmlNode root;
    DString error;
    EXPECT_FALSE(ParseText(c.xml, root, error));
    EXPECT_STREQ(error.Get_str(), c.message);
  }
}

TEST(XmlReader, NulInsideAWordIsCorrupt) {
  for (size_t at : {size_t{5}, size_t{400}}) {
    SCOPED_TRACE(at);
    std::string xml = "<a>" + std::string(600, 'x') + "</a>";
    xml[3 + at] = '\0';
    TXmlNode root;
    DString error;
    EXPECT_FALSE(ParseText(xml, root, error));
    EXPECT_STREQ(error.Get_str(),
                 "File end found before reading finished. t.xml file corrupt. c=0");
  }
}

TEST(XmlReader, NestingStopsAt256Levels) {
  for (int levels : {256, 257}) {
    SCOPED_TRACE(levels);
    std::string xml;
    for (int i = 0; i < levels; ++i) xml += "<e>";
    for (int i = 0; i < levels; ++i) xml += "</e>";
    TXmlNode root;
    DString error;
    EXPECT_EQ(ParseText(xml, root, error), levels <= 256);
    if (levels > 256) {
      EXPECT_STREQ(error.Get_str(), "File end found before reading finished. t.xml file corrupt.");
    }
  }
}

TEST(XmlReader, MonitorSeesProgressAndCancels) {
  const std::string xml = "<a><b>1</b><c>2</c></a>";
  TMonitorProc monitor;
  TXmlReader reader;
  reader.monitor = &monitor;
  TXmlNode root;
  DString error;
  ASSERT_TRUE(ParseText(xml, root, error, &reader));
  EXPECT_EQ(monitor.total, static_cast<int32_t>(xml.size()));
  EXPECT_GT(monitor.done, static_cast<int32_t>(xml.size()) - 5);

  monitor.Cancelar();
  EXPECT_FALSE(ParseText(xml, root, error, &reader));
  EXPECT_STREQ(error.Get_str(), "Operacion Cancelada");
}

TEST(XmlReader, LoadFileReadsAFileWithItsByteOrderMark) {
  const std::string path =
      WriteTempFile("xmlreader_token.xml",
                    "\xEF\xBB\xBF<?xml version=\"1.0\" "
                    "encoding=\"UTF-8\"?>\r\n<Token><token>ab12</token></Token>");
  TXmlReader reader;
  TXmlNode root("Token IGN");
  DString error;
  ASSERT_TRUE(reader.LoadFile(path.c_str(), root, error)) << error.Get_str();
  EXPECT_EQ(Value(root.FindByName("token")), "ab12");
  std::remove(path.c_str());
}

TEST(XmlReader, LoadFileFailures) {
  TXmlReader reader;
  TXmlNode root;
  DString error;
  const std::string missing =
      ::testing::TempDir() + std::to_string(getpid()) + "xmlreader_missing.xml";
  EXPECT_FALSE(reader.LoadFile(missing.c_str(), root, error));
  EXPECT_NE(std::string(error.Get_str()).find("File not found"), std::string::npos)
      << error.Get_str();

  const std::string path = WriteTempFile("xmlreader_cut.xml", "<a><b>");
  EXPECT_FALSE(reader.LoadFile(path.c_str(), root, error));
  EXPECT_EQ(std::string(error.Get_str()),
            "File end found before reading finished. " + path + " file corrupt.");
  std::remove(path.c_str());
}

struct HookLog {
  std::vector<std::string> calls;
};

int OnStart(void* user, int parentData, TXmlNode* node) {
  static_cast<HookLog*>(user)->calls.push_back("start " + std::string(node->name.Get_str()) + " " +
                                               std::to_string(parentData));
  return parentData + 1;
}

int OnRead(void* user, int, TXmlNode* node) {
  static_cast<HookLog*>(user)->calls.push_back("read " + std::to_string(node->ChildCount()));
  return 0;
}

// Drops every element named "drop".
int OnEnd(void*, int, TXmlNode* node) { return node->name.Strcmp("drop") != 0; }

TEST(XmlReader, HooksSeeEachElementAndMayDropIt) {
  HookLog log;
  TXmlReader reader;
  reader.user = &log;
  reader.onElementStart = OnStart;
  reader.onElementRead = OnRead;
  reader.onElementEnd = OnEnd;
  TXmlNode root;
  DString error;
  ASSERT_TRUE(ParseText("<r><drop a=\"1\"/><keep/></r>", root, error, &reader));
  const std::vector<std::string> expected = {"start r 0", "read 0",       "start drop 1",
                                             "read 1",    "start keep 1", "read 0"};
  EXPECT_EQ(log.calls, expected);
  EXPECT_EQ(Shape(root), "keep=");
  EXPECT_EQ(root.ChildAt(0)->hookData, 2);
}

// Renames the first element it meets, in place, through the name's own
// characters.
int RenameFirst(void* user, int, TXmlNode* node) {
  bool& renamed = *static_cast<bool*>(user);
  if (!renamed && node->name.Strcmp("item") == 0) {
    node->name[0] = 'I';
    renamed = true;
  }
  return 1;
}

TEST(XmlReader, ElementsAndAttributesOfOneNameKeepTheirOwnNames) {
  const std::string xml =
      "<list><item id=\"1\"/><item id=\"2\"/><item id=\"3\"/></list>";
  bool renamed = false;
  TXmlReader reader;
  reader.user = &renamed;
  reader.onElementStart = RenameFirst;
  TXmlNode root;
  DString error;
  // The first item is renamed while it is read, so its closing tag is
  // compared with "Item": any letter case matches.
  ASSERT_TRUE(ParseText(xml, root, error, &reader)) << error.Get_str();
  ASSERT_EQ(root.ChildCount(), 3);
  EXPECT_STREQ(root.ChildAt(0)->name.Get_str(), "Item");
  EXPECT_STREQ(root.ChildAt(1)->name.Get_str(), "item");
  EXPECT_STREQ(root.ChildAt(2)->name.Get_str(), "item");
  // A change to one attribute's name leaves the others' as read, and a
  // later parse reads the names anew.
  root.ChildAt(1)->ChildAt(0)->name << "x";
  root.ChildAt(2)->ChildAt(0)->name.A_Mayusculas();
  EXPECT_STREQ(root.ChildAt(0)->ChildAt(0)->name.Get_str(), "id");
  EXPECT_STREQ(root.ChildAt(1)->ChildAt(0)->name.Get_str(), "idx");
  EXPECT_STREQ(root.ChildAt(2)->ChildAt(0)->name.Get_str(), "ID");
  TXmlNode again;
  ASSERT_TRUE(ParseText(xml, again, error));
  EXPECT_EQ(Shape(again), "item= item= item=");
  EXPECT_EQ(Shape(*again.ChildAt(2)), "@id=3");
  // The root keeps the code page its caller gave its name.
  TXmlNode marked;
  marked.name = "old";
  marked.name.SetCodepage(28591);
  ASSERT_TRUE(ParseText(xml, marked, error));
  EXPECT_STREQ(marked.name.Get_str(), "list");
  EXPECT_EQ(marked.name.GetCodepage(), 28591);
}

// Nodes outlive the parse and the tree they came from, whichever way they
// leave it, and a tree deleted node by node frees them all.
TEST(XmlNode, NodesLeaveTheTreeInAnyOrder) {
  const int before = TXmlNode::LiveCount();
  std::string xml = "<r>";
  for (int i = 0; i < 5000; ++i) xml += "<e n=\"" + std::to_string(i) + "\">t</e>";
  xml += "</r>";
  std::vector<TXmlNode*> kept;
  {
    TXmlNode root;
    DString error;
    ASSERT_TRUE(ParseText(xml, root, error));
    ASSERT_EQ(root.ChildCount(), 5000);
    // Every third element is taken out and kept; every other third deleted
    // at once; the rest goes with the tree.
    root.children->SetOwns(false);
    for (int i = root.ChildCount() - 1; i >= 0; --i) {
      TXmlNode* e = root.ChildAt(i);
      if (i % 3 == 0) kept.push_back(e);
      if (i % 3 != 2) root.children->RemoveAt(i);
      if (i % 3 == 1) delete e;
    }
    root.children->SetOwns(true);
    EXPECT_EQ(root.ChildCount(), 1666);
  }
  ASSERT_EQ(kept.size(), 1667u);
  EXPECT_EQ(TXmlNode::LiveCount(), before + 1667 * 2);
  for (size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(Value(kept[i]), "t");
    EXPECT_EQ(Shape(*kept[i]), "@n=" + std::to_string((kept.size() - 1 - i) * 3));
  }
  // New nodes take the memory of the deleted ones without touching the kept.
  TXmlNode fresh;
  for (int i = 0; i < 3000; ++i) fresh.NewChild("f")->value = "v";
  EXPECT_EQ(Shape(*kept.front()), "@n=4998");
  for (TXmlNode* e : kept) delete e;
  EXPECT_EQ(TXmlNode::LiveCount(), before + 1 + 3000);
}

TEST(XmlNode, ChildListGrowsInProportionToItsSize) {
  TXmlNode node;
  for (int i = 0; i < 21; ++i) node.NewChild("c");
  EXPECT_EQ(node.children->Capacity(), 1023);
  // Past the first growth the list at least doubles, so that very many
  // children do not cost quadratic time.
  const int many = 5000;
  for (int i = 21; i < many; ++i) node.NewChild(i == many - 1 ? "last" : "c");
  EXPECT_EQ(node.ChildCount(), many);
  EXPECT_GT(node.children->Capacity(), many + 1002);
  EXPECT_STREQ(node.ChildAt(many - 1)->name.Get_str(), "last");
}

TEST(XmlNode, ContainerErrors) {
  TXmlNode node;
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* prefix;
  };
  node.NewChild("a");
  const Case kCases[] = {
      {"index out of range", [&] { node.ChildAt(1); }, "VDGerr:7-"},
      {"no list", [] { TXmlNode().ChildAt(0); }, "VDGerr:7-"},
      {"null child", [&] { node.AddChild(nullptr); }, "VDGerr:16-"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    try {
      c.call();
      ADD_FAILURE() << "no error";
    } catch (const char* text) {
      EXPECT_EQ(std::string(text).rfind(c.prefix, 0), 0u) << text;
    }
  }
  EXPECT_EQ(node.ChildCount(), 1);
}

}  // namespace
