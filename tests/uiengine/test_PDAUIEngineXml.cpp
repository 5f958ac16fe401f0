/*
 * Checks the XML node from text to tree and back. The parsing tests pass a literal through
 * ParseText into a fresh node, which itself becomes the root element, and then inspect its
 * attributes, text and children. The writing tests go the other way: they fill a node by hand,
 * call ToText, and compare the text or parse it into a second node. Lookups by attribute name
 * match by prefix and take the first hit, which is why several tests depend on the order of
 * attributes and read them by index. No state is shared between tests.
 */
#include "PDAUIEngineXml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Parses a copy of text (the parser writes into its buffer).
bool ParseText(TPDAUIEngineXml& node, std::string text) {
  // The buffer needs its own terminating zero, because Parse gets a pointer and no length. It is
  // gone when this function returns, while the tests read the node afterwards, so the node must
  // not keep pointers into it.
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back(0);
  return node.Parse(buffer.data());
}

}  // namespace

TEST(PDAUIEngineXml, AttributeLookupsMatchByPrefixInDocumentOrder) {
  TPDAUIEngineXml node;
  ASSERT_TRUE(ParseText(node, R"(<button borderPressed="1px red" border="2px blue" size="12" big="99999999999"/>)"));
  // The name "border" is a prefix of borderPressed, which stands first, so its value wins over the
  // exact match that follows.
  EXPECT_STREQ(node.GetAttribute("border", "").Get_str(), "1px red");
  EXPECT_TRUE(node.HasAttribute("bor"));
  EXPECT_FALSE(node.HasAttribute("borders"));
  EXPECT_STREQ(node.GetAttribute("missing", "dflt").Get_str(), "dflt");
  // The factor applies to a found value, 12 * 1.5 = 18, and to the default as well: the absent
  // attribute gives 4 * 2 = 8.
  EXPECT_EQ(node.GetIntAttribute("size", 0, 1.5f), 18);
  EXPECT_EQ(node.GetIntAttribute("absent", 4, 2.0f), 8);

  node.SetAttribute("border", "none");  // the first prefix match is replaced
  EXPECT_STREQ(node.GetAttributeAt(0)->value.Get_str(), "none");
  node.SetAttribute("new", "v");
  // Setting "border" overwrote borderPressed in place, while "new" matched nothing and was
  // appended: 4 + 1 = 5. Valid indexes are then 0 to 4, and both 5 and -1 give null.
  EXPECT_EQ(node.GetAttributeCount(), 5);
  EXPECT_EQ(node.GetAttributeAt(5), nullptr);
  EXPECT_EQ(node.GetAttributeAt(-1), nullptr);
}

// Names lose the blanks and tabs around them, values their four entities;
// a name without a value keeps an empty one; the texts of one attribute
// never leak into the next.
TEST(PDAUIEngineXml, AttributeNamesAreTrimmedAndValuesDecoded) {
  TPDAUIEngineXml node;
  // The input mixes blanks and a tab around the names, the four known entities in one value, and
  // &copy;, which is not one of them and must stay as written. The last name, c, runs straight
  // into the closing slash.
  ASSERT_TRUE(ParseText(node, "<a  long  =\"x &amp; &lt;y&gt; &quot;z&quot; &copy;\" b\t= \"1\" d=\"\" c/>"));
  struct Expected {
    const char* name;
    const char* value;
  };
  const Expected kAttributes[] = {{"long", "x & <y> \"z\" &copy;"}, {"b", "1"}, {"d", ""}, {"c", ""}};
  ASSERT_EQ(node.GetAttributeCount(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_STREQ(node.GetAttributeAt(i)->name.Get_str(), kAttributes[i].name);
    EXPECT_STREQ(node.GetAttributeAt(i)->value.Get_str(), kAttributes[i].value);
  }
}

TEST(PDAUIEngineXml, PrefixLookupsTakeTheFirstAttributeThatBeginsWithTheName) {
  struct Case {
    const char* element;
    const char* name;
    bool found;
    const char* value;
  };
  // Rows differing in order alone show that position decides, not the closeness of the match. A
  // longer name never matches a shorter attribute, so commandAux is not found in command. An empty
  // name is a prefix of any name, so it finds the first attribute if there is one.
  const Case kCases[] = {
      {R"(<b key="1" key2="2"/>)", "key", true, "1"},
      {R"(<b key2="2" key="1"/>)", "key", true, "2"},
      {R"(<b key2="2" key="1"/>)", "key2", true, "2"},
      {R"(<b command="c" commandAux="a"/>)", "commandAux", true, "a"},
      {R"(<b commandAux="a"/>)", "command", true, "a"},
      {R"(<b command="c"/>)", "commandAux", false, "-"},
      {R"(<b empty=""/>)", "empty", true, ""},
      {R"(<b dup="1" dup="2"/>)", "dup", true, "1"},
      {R"(<b a="1"/>)", "", true, "1"},
      {R"(<b/>)", "", false, "-"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.element << " " << c.name);
    TPDAUIEngineXml node;
    ASSERT_TRUE(ParseText(node, c.element));
    EXPECT_EQ(node.HasAttribute(c.name), c.found);
    // The default "-" is no value in the table, so an attribute that is present but empty can be
    // told from a missing one.
    EXPECT_STREQ(node.GetAttribute(c.name, "-").Get_str(), c.value);
  }
}

TEST(PDAUIEngineXml, BooleansAreTrueOnlyForTrueAndTrueCapitalised) {
  // The default counts for an empty value, as the last two rows show. Unrecognised text is false
  // even when the default is true, which is why "TRUE" and "1" are paired with a true default.
  struct Case {
    const char* value;
    bool dflt;
    bool expected;
  } const kCases[] = {{"true", false, true}, {"True", false, true}, {"TRUE", true, false},
                      {"1", true, false},    {"", true, true},      {"", false, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.value);
    TPDAUIEngineXml node;
    node.AddAttribute("flag", c.value);
    EXPECT_EQ(node.GetBoolAttribute("flag", c.dflt), c.expected);
  }
}

TEST(PDAUIEngineXml, TextContentAndMixedContent) {
  TPDAUIEngineXml node;
  // The comment contains a ">" that must not end it, and the line breaks and indents between
  // elements must not turn into text nodes: the root has 2 children, title and mixed.
  ASSERT_TRUE(ParseText(node, "<?xml version=\"1.0\"?>\n<!-- a > b --><root>\n"
                              "  <title>Hello</title>\n  <mixed>words<b/></mixed>\n</root>"));
  EXPECT_STREQ(node.name.Get_str(), "root");
  ASSERT_EQ(node.children.Count(), 2);
  const TPDAUIEngineXml* title = node.GetChild("title");
  ASSERT_NE(title, nullptr);
  // Text that is an element's whole content goes into its text field and makes no child. Next to
  // another element it becomes a child named "#text" in its place in the order, as in mixed below.
  EXPECT_STREQ(title->text.Get_str(), "Hello");
  EXPECT_EQ(title->children.Count(), 0);
  EXPECT_EQ(title->parent, &node);
  const TPDAUIEngineXml* mixed = node.GetChild("mixed");
  ASSERT_EQ(mixed->children.Count(), 2);
  EXPECT_STREQ(mixed->children.At(0)->name.Get_str(), "#text");
  EXPECT_STREQ(mixed->children.At(0)->text.Get_str(), "words");
}

TEST(PDAUIEngineXml, DeclarationThenEmptyElement) {
  TPDAUIEngineXml node;
  ASSERT_TRUE(ParseText(node, "<?xml version=\"1.0\" encoding=\"utf-8\"?><a x=\"1\"/>"));
  EXPECT_STREQ(node.name.Get_str(), "a");
  // The one attribute is x; version and encoding from the declaration must not end up on the root.
  EXPECT_EQ(node.GetAttributeCount(), 1);
  EXPECT_EQ(node.children.Count(), 0);
}

TEST(PDAUIEngineXml, StartTagsMayBreakLinesAfterTheName) {
  TPDAUIEngineXml node;
  // Covers CR LF and a lone LF right after a name, and a line break before the closing bracket.
  ASSERT_TRUE(ParseText(node, "<page\r\n  id=\"p\"\n><box\nlayout=\"vertical\"/></page>"));
  EXPECT_STREQ(node.name.Get_str(), "page");
  EXPECT_STREQ(node.GetAttribute("id", "").Get_str(), "p");
  ASSERT_NE(node.GetChild("box"), nullptr);
}

TEST(PDAUIEngineXml, FailingChildIsDroppedAndSiblingsStay) {
  TPDAUIEngineXml node;
  // The wrong end tag costs the bad element alone, and parsing resumes at the sibling. The same
  // mismatch on the root, further down, has nothing above it to absorb the failure, so Parse
  // returns false.
  EXPECT_TRUE(ParseText(node, "<r><bad></wrong><good/></r>"));
  ASSERT_EQ(node.children.Count(), 1);
  EXPECT_STREQ(node.children.At(0)->name.Get_str(), "good");

  TPDAUIEngineXml mismatched;
  EXPECT_FALSE(ParseText(mismatched, "<a></b>"));
}

TEST(PDAUIEngineXml, BrokenInputFailsWithoutCrashing) {
  // The inputs break off at successive points: before any tag, in a name, before, inside and after
  // a value, with elements left open, and within an end tag. In each one the parser has to stop at
  // the terminating zero instead of reading on.
  const char* const kInputs[] = {"", "no markup", "<", "<a", "<a x=", "<a x=\"1", "<a x=\"1\"",
                                 "<a>", "<a><b>", "<a></a", "\x01\xff<\x80>\x00"};
  for (const char* input : kInputs) {
    SCOPED_TRACE(input);
    TPDAUIEngineXml node;
    EXPECT_FALSE(ParseText(node, input));
  }
}

TEST(PDAUIEngineXml, NestingDeeperThanTheLimitFailsThatElement) {
  std::string deep;
  // Far more open tags than the limit allows. Parsing must return false here; if each level were a
  // nested call without a limit, this depth could exhaust the stack.
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  TPDAUIEngineXml node;
  EXPECT_FALSE(ParseText(node, deep));

  std::string ok;
  // Exactly kMaxDepth nested elements, the root included, must still parse, which fixes the limit
  // as inclusive.
  for (int i = 0; i < TPDAUIEngineXml::kMaxDepth; ++i) ok += "<a>";
  for (int i = 0; i < TPDAUIEngineXml::kMaxDepth; ++i) ok += "</a>";
  TPDAUIEngineXml within;
  EXPECT_TRUE(ParseText(within, ok));
}

TEST(PDAUIEngineXml, WriterEscapesValuesAndTheParserReadsThemBack) {
  // The value "&amp;" catches a writer that leaves ampersands alone: written as it is, it would be
  // read back as "&". It has to go out as "&amp;amp;" to return unchanged.
  const char* const kValues[] = {"plain", "a<b", "x>y", "Tom & Jerry", "say \"hi\"", "&amp;", "<&\">"};
  for (const char* value : kValues) {
    SCOPED_TRACE(value);
    TPDAUIEngineXml node;
    node.name = "key";
    node.AddAttribute("command", value);
    TPDAUIEngineXml back;
    ASSERT_TRUE(ParseText(back, node.ToText(0).Get_str()));
    EXPECT_STREQ(back.GetAttribute("command", "").Get_str(), value);
  }
}

TEST(PDAUIEngineXml, ToTextIndentsByDepth) {
  TPDAUIEngineXml node;
  node.name = "a";
  node.AddAttribute("x", "1");
  // One level of depth is four blanks, and an element without content closes itself and ends the
  // line.
  EXPECT_STREQ(node.ToText(1).Get_str(), "    <a x=\"1\"/>\n");

  TPDAUIEngineXml root;
  root.name = "keysDefinitions";
  // AddChild returns the new child, so its attribute or text can be set in the same statement.
  root.AddChild("keyDefinition")->AddAttribute("key", "13");
  root.AddChild("note")->text = "hi";
  EXPECT_STREQ(root.ToText(0).Get_str(),
               "<keysDefinitions>\n"
               "    <keyDefinition key=\"13\"/>\n"
               "    <note>\n"
               "        hi\n"
               "    </note>\n"
               "</keysDefinitions>\n");
}

TEST(PDAUIEngineXml, WriterKeepsEachAttributesOwnValue) {
  TPDAUIEngineXml node;
  node.name = "k";
  // The name key2 comes first on purpose. A writer that fetched values by name would find key2
  // when asked for key and write "2" twice; the check below reads by index for the same reason.
  node.AddAttribute("key2", "2");
  node.AddAttribute("key", "1");
  TPDAUIEngineXml back;
  ASSERT_TRUE(ParseText(back, node.ToText(0).Get_str()));
  EXPECT_STREQ(back.GetAttributeAt(1)->value.Get_str(), "1");
}

TEST(PDAUIEngineXml, SearchesAndCopy) {
  TPDAUIEngineXml root;
  ASSERT_TRUE(ParseText(root, "<r a=\"1\"><x id=\"1\"><x id=\"2\"/></x><y/><x id=\"3\"/></r>"));
  VectorP<TPDAUIEngineXml> found(10, 10, false);
  root.FindDescendants("x", found);
  // The search goes through all levels in document order, so the nested x with id 2 comes second,
  // before its parent's later sibling with id 3. GetChildren below stays on the first level and
  // finds ids 1 and 3.
  ASSERT_EQ(found.Count(), 3);
  EXPECT_STREQ(found.At(1)->GetAttribute("id", "").Get_str(), "2");
  VectorP<TPDAUIEngineXml> direct(10, 10, false);
  root.GetChildren("x", direct);
  EXPECT_EQ(direct.Count(), 2);
  EXPECT_STREQ(root.GetChildAttribute("x", "id", "-").Get_str(), "1");
  EXPECT_STREQ(root.GetChildAttribute("z", "id", "-").Get_str(), "-");

  TPDAUIEngineXml copy;
  copy.name = "mine";
  // The copy takes over attributes and the whole subtree but keeps its own name. The parent
  // pointers of the copied children must lead to the copy, or they would refer to a node of
  // another tree.
  copy.CopyFrom(root);
  EXPECT_STREQ(copy.name.Get_str(), "mine");
  EXPECT_STREQ(copy.GetAttribute("a", "").Get_str(), "1");
  ASSERT_EQ(copy.children.Count(), 3);
  EXPECT_EQ(copy.children.At(0)->parent, &copy);
  EXPECT_EQ(copy.children.At(0)->children.Count(), 1);
}
