/*
 * Parses style texts, applies them to small XML trees and checks which attributes the nodes end up
 * with and in what order. Parsing replaces the rules of the sheet with a list sorted by
 * specificity and then by order of appearance; applying walks that list for the nodes of a tree.
 * Plain declarations go before a node's own attributes and important ones after them. The
 * landscape flag comes from global skin settings, which the fixture supplies. The later tests feed
 * in very large texts and check time limits and the caps on rules and declarations.
 */
#include "skin/PDAUIEngineStyleSheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "PDAUIEngineSkinSettings.h"
#include "PDAUIEngineXml.h"

namespace {

class StyleSheet : public ::testing::Test {
 protected:
  // The global must point at live settings before a sheet is used, and it is reset in the
  // destructor because the settings die with the fixture.
  StyleSheet() { g_skinSettings = &settings; }
  ~StyleSheet() override { g_skinSettings = nullptr; }

  // The attributes of the node with id "t" after the styles of css, written
  // "name=value" and joined by "|".
  std::string Styled(const char* css, std::string xml) {
    TPDAUIEngineStyleSheet sheet;
    sheet.Parse(css);
    TPDAUIEngineXml root;
    // The parser takes a writable, zero-terminated buffer, so the text is copied and its closing
    // zero added by hand.
    std::vector<char> buffer(xml.begin(), xml.end());
    buffer.push_back(0);
    EXPECT_TRUE(root.Parse(buffer.data()));
    sheet.ApplyStyles(&root);
    VectorP<TPDAUIEngineXml> all(10, 10, false);
    // The root is checked by itself, since the searches below look only at its descendants. Those
    // cover label, button and box; an id "t" on another tag is not found and gives an empty
    // string.
    const TPDAUIEngineXml* target = root.GetAttribute("id", "").Strcmp("t") == 0 ? &root : nullptr;
    for (int i = 0; target == nullptr && i < 3; ++i) {
      root.FindDescendants(i == 0 ? "label" : i == 1 ? "button" : "box", all);
      for (int j = 0; j < all.Count(); ++j) {
        if (all.At(j)->GetAttribute("id", "").Strcmp("t") == 0) target = all.At(j);
      }
    }
    std::string out;
    // Attributes of the same name are all listed, so the string shows the order in which
    // declarations were added as well as their values.
    for (int i = 0; target != nullptr && i < target->attributes.Count(); ++i) {
      if (!out.empty()) out += "|";
      out += std::string(target->attributes.At(i)->name.Get_str()) + "=" + target->attributes.At(i)->value.Get_str();
    }
    return out;
  }

  TPDAUIEngineSkinSettings settings;
};

TEST_F(StyleSheet, SelectorsCascadeAndImportance) {
  struct Case {
    const char* what;
    const char* css;
    const char* xml;
    bool landscape;
    const char* expected;
  };
  // In the expected strings a later entry of the same name is the stronger one. With
  // ".big{a:class} label{a:tag}" the tag rule is weaker and goes first, giving "a=tag|a=class"
  // although it was written last. A declaration is left out when the node has an attribute whose
  // name equals it or starts with it, as colorPressed does for color, unless it is marked
  // important.
  const Case kCases[] = {
      {"a tag adds its declaration, keeping the blank after the colon", "label { color: red }",
       R"(<label id="t"/>)", false, "color= red|id=t"},
      {"a longer attribute of the node blocks the declaration", "label{color:red}",
       R"(<label id="t" colorPressed="x"/>)", false, "id=t|colorPressed=x"},
      {"tags are matched in lower case", "LABEL{a:1}", R"(<label id="t"/>)", false, "a=1|id=t"},
      {"a class beats a tag, whatever their order", ".big{a:class} label{a:tag}",
       R"(<label id="t" class="big"/>)", false, "a=tag|a=class|id=t|class=big"},
      {"tag.class counts as much as .class; the later line wins", "label.big{a:1} .big{a:2}",
       R"(<label id="t" class="big"/>)", false, "a=1|a=2|id=t|class=big"},
      {"an id beats a class", "#t{a:id} .big{a:class}", R"(<label id="t" class="big"/>)", false,
       "a=class|a=id|id=t|class=big"},
      {"#ok.big is one id with a dot", "#t.big{a:1}", R"(<label id="t" class="big"/>)", false, "id=t|class=big"},
      {"the node's own attribute beats a plain declaration", "label{size:10}", R"(<label id="t" size="3"/>)",
       false, "id=t|size=3"},
      {"!important comes after the node's own", "label{size: 10 !important}", R"(<label id="t" size="3"/>)",
       false, "id=t|size=3|size= 10"},
      {"important ones keep rule order", "#t{a:2!important} label{a:1 !important}", R"(<label id="t"/>)", false,
       "id=t|a=1|a=2"},
      {"comma groups make one rule each, the later part ordered last", "label, .x {a:1} box{b:2}",
       R"(<box><label id="t" class="x"/></box>)", false, "a=1|id=t|class=x"},
      {"a group's declarations come once, at its highest matching rule", "label, #t {a:1} .x {a:2}",
       R"(<label id="t" class="x"/>)", false, "a=2|a=1|id=t|class=x"},
      {"a descendant chain needs every ancestor", "page box label{a:1} page label{b:2} box page label{c:3}",
       R"(<page><box><box><label id="t"/></box></box></page>)", false, "b=2|a=1|id=t"},
      {"landscape rules wait for the landscape flag", "page box label:Landscape{a:1}",
       R"(<page><box><label id="t"/></box></page>)", false, "id=t"},
      {"and apply with it", "page box label:Landscape{a:1}", R"(<page><box><label id="t"/></box></page>)", true,
       "a=1|id=t"},
      {"comments are removed", "/* label{a:1} */ label{b:2}", R"(<label id="t"/>)", false, "b=2|id=t"},
      {"an unterminated comment drops the rest", "label{b:2} /* label{a:1}", R"(<label id="t"/>)", false,
       "b=2|id=t"},
      {"malformed lines and empty pieces are skipped", "label{;a;:;b:1;} {c:1} label", R"(<label id="t"/>)",
       false, "b=1|id=t"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    settings.landscape = c.landscape;
    EXPECT_EQ(Styled(c.css, c.xml), c.expected);
  }
}

TEST_F(StyleSheet, RulesAreOrderedBySpecificityThenLine) {
  TPDAUIEngineStyleSheet sheet;
  sheet.Parse("a, .b {x: 1}\nBox.Title{y:1}\n#id{z:1}\npage box label:Landscape{w:1}");
  ASSERT_EQ(sheet.RuleCount(), 5);
  struct Expected {
    int specificity;
    int order;
    const char* tag;
  };
  // The first parts of the four lines take orders 0 to 3, and ".b", the second part of its group,
  // comes after them all with 4. A tag counts 1, so three tags and the landscape mark make 4. A
  // class makes 11 with or without a tag, which leaves the order to place Box.Title before ".b".
  // An id makes 100.
  const Expected kOrder[] = {{1, 0, "a"}, {4, 3, "label"}, {11, 1, "box"}, {11, 4, ""}, {100, 2, ""}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const TPDAUIEngineStyleSheet::Rule* rule = sheet.RuleAt(i);
    EXPECT_EQ(rule->specificity, kOrder[i].specificity);
    EXPECT_EQ(rule->order, kOrder[i].order);
    // The last item of a rule is the node itself and the ones before it are its ancestors, so
    // "page box label" ends in "label".
    EXPECT_STREQ(rule->items.At(rule->items.Count() - 1)->tag.Get_str(), kOrder[i].tag);
  }
  // Tags are stored in lower case, but a class keeps its case: "Box.Title" becomes "box" and
  // "Title".
  EXPECT_STREQ(sheet.RuleAt(2)->items.At(0)->cls.Get_str(), "Title");
  sheet.Parse("");
  EXPECT_EQ(sheet.RuleCount(), 0);
}

// A skin is outside input: a style text of megabytes of comments parses in
// a moment, not in minutes (the rest of the text was moved once per comment).
TEST_F(StyleSheet, MegabytesOfCommentsParseInLinearTime) {
  // This makes 4 MB of text. Moving the rest once for each of the million comments would copy
  // about 2 MB on average, some 2,000,000 MB in all, so the wide limit of five seconds still tells
  // the two ways apart.
  std::string comments;
  for (int i = 0; i < 1000000; ++i) comments += "/**/";
  comments += "label{a:1}";
  TPDAUIEngineStyleSheet sheet;
  const auto start = std::chrono::steady_clock::now();
  sheet.Parse(comments.c_str());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(sheet.RuleCount(), 1);
}

// Rules of alternating specificity are sorted once after the pass, into the
// order that inserting each in its place gives.
TEST_F(StyleSheet, ManyRulesOfAlternatingSpecificityKeepTheRuleOrder) {
  std::string alternating;
  for (int i = 0; i < 6000; ++i) alternating += "#i{a:1} b{a:2} ";
  TPDAUIEngineStyleSheet sheet;
  sheet.Parse(alternating.c_str());
  ASSERT_EQ(sheet.RuleCount(), 12000);
  for (int i = 0; i < 12000; ++i) {
    const bool tag = i < 6000;
    ASSERT_EQ(sheet.RuleAt(i)->specificity, tag ? 1 : 100) << i;
    // Repetition i gives its id rule order 2i and its tag rule 2i + 1. After sorting, the 6000 tag
    // rules come first with orders 1, 3, up to 11999, then the id rules with 0, 2, up to 11998.
    ASSERT_EQ(sheet.RuleAt(i)->order, tag ? 2 * i + 1 : 2 * (i - 6000)) << i;
  }
}

// A hostile sheet: a comma group of 1,001 selectors with a few
// declarations, and 25,000 rules. Every part of a group shares one block of
// declarations, a label gets the group's declarations once, and the counts
// of rules and declarations are bounded.
TEST_F(StyleSheet, HostileSheetsParseAndApplyInBoundedTimeAndSpace) {
  std::string group;
  for (int i = 0; i < 1000; ++i) group += "page box label.c" + std::to_string(i) + ", ";
  group += "label { x: 1; y: 2; z: 3 }";
  std::string page = "<page><box>";
  for (int i = 0; i < 20; ++i) page += "<label class=\"c" + std::to_string(i) + "\"/>";
  page += "</box></page>";
  TPDAUIEngineStyleSheet sheet;
  const auto start = std::chrono::steady_clock::now();
  sheet.Parse(group.c_str());
  ASSERT_EQ(sheet.RuleCount(), 1001);
  // The same address is expected, not just equal contents: a copy for each selector would multiply
  // the declarations by 1,001.
  for (int i = 1; i < sheet.RuleCount(); ++i) ASSERT_EQ(sheet.RuleAt(i)->block, sheet.RuleAt(0)->block) << i;
  TPDAUIEngineXml root;
  std::vector<char> buffer(page.begin(), page.end());
  buffer.push_back(0);
  ASSERT_TRUE(root.Parse(buffer.data()));
  sheet.ApplyStyles(&root);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  const TPDAUIEngineXml* label = root.children.At(0)->children.At(7);
  // The label of class "c7" matches both its own selector and the plain "label" of the group. It
  // still gets x, y and z once, which makes four attributes with its class instead of seven.
  ASSERT_EQ(label->attributes.Count(), 4);
  EXPECT_STREQ(label->attributes.At(3)->name.Get_str(), "class");

  std::string many;
  for (int i = 0; i < 25000; ++i) many += "b{x:1}";
  sheet.Parse(many.c_str());
  EXPECT_EQ(sheet.RuleCount(), TPDAUIEngineStyleSheet::kMaxRules);
  // The cap must also hold when the rules come from one comma group of 25,001 parts and not from
  // separate blocks.
  std::string commas = "b";
  for (int i = 0; i < 25000; ++i) commas += ",b";
  sheet.Parse((commas + "{x:1}").c_str());
  EXPECT_EQ(sheet.RuleCount(), TPDAUIEngineStyleSheet::kMaxRules);
  std::string declarations = "label{";
  for (int i = 0; i < 1000; ++i) declarations += "d" + std::to_string(i) + ":1;";
  // The declarations that are kept and the node's own id, joined by "|".
  const std::string styled = Styled((declarations + "}").c_str(), R"(<label id="t"/>)");
  // The kept declarations and the id make one entry more than the limit, and so exactly as many
  // separators as the limit.
  EXPECT_EQ(std::count(styled.begin(), styled.end(), '|'), TPDAUIEngineStyleSheet::kMaxDeclarations);
}

// Removing a comment may join a "/" before it with a "*" after it into the
// start of another comment, which then runs to its own end.
TEST_F(StyleSheet, CommentsJoinedByARemovalStartAnother) {
  EXPECT_EQ(Styled("label{a:1} //*x*/* label{b:2} */ label{c:3}", R"(<label id="t"/>)"), "a=1|c=3|id=t");
  EXPECT_EQ(Styled("label{a:1} //*x*/* label{b:2}", R"(<label id="t"/>)"), "a=1|id=t");
}

}  // namespace
