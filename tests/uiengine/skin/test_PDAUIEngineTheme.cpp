/*
 * Checks how a theme is picked from an XML tree, how its rules are gathered, and what they do to
 * colours and bitmaps. Each test starts from a freshly parsed kThemes tree; LoadTheme fills the
 * rule lists from a tree, replacing what an earlier load left, and the calls after it work from
 * those lists. Order matters: inherited and merged rules come before a theme's own, and a colour
 * rule hands its result to the rules after it.
 */
#include "skin/PDAUIEngineTheme.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DibIG.h"
#include "PDAUIEngineXml.h"
#include "skin/PDAUIEngineImageFilter.h"

namespace {

// Parse gets a writable, zero-terminated copy. The copy is gone on return, so the tree is usable
// only if it keeps no pointers into it.
bool ParseText(TPDAUIEngineXml& node, std::string text) {
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back(0);
  return node.Parse(buffer.data());
}

// A 1 x 1 red bitmap, as loaded from a file.
struct Red : TDibIG {
  Red() {
    Crea(1, 1, 32);
    SetPixel(0, 0, TColorIG(255, 0, 0));
  }
};

// Several expected counts depend on this text. base stands first and is the last resort when
// neither requested name exists. root's black rule must not reach child, which is two levels
// below. The bogus type and the other element are there to be skipped; counting the latter would
// give child a third colour rule.
const char kThemes[] = R"X(<themes>
  <theme name="base" title="Base" inheritRulesFromTheme="root">
    <themerule type="color" color="#FF0000" replaceby="#0000FF"/>
    <themerule type="stockcolor" name="ink" color="#010203"/>
  </theme>
  <theme name="root"><themerule type="color" color="#000000" replaceby="#FFFFFF"/></theme>
  <theme name="child" inheritRulesFromTheme="base">
    <themerule type="color" color="#0000FF" replaceby="#00FF00"/>
    <themerule type="stockcolor" name="ink" color="#040506"/>
    <themerule type="image" image="btn" filters="invert"/>
    <themerule type="image" image="*icon" filters="opacity(50);hsl(10,20,30);blur(3)"/>
    <themerule type="bogus"/>
    <other type="color" color="#00FF00" replaceby="#FF0000"/>
  </theme>
  <theme name="stop">
    <themerule type="color" color="#FF0000" replaceby="#0000FF" break="true"/>
    <themerule type="color" color="#0000FF" replaceby="#00FF00"/>
    <themerule type="color" page="main*" color="#00FF00" replaceby="#FFFFFF"/>
  </theme>
</themes>)X";

class Theme : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ParseText(themes, kThemes)); }
  // The colour after the theme's rules on a page.
  TColorIG Replaced(TColorIG colour, const char* page = "") {
    theme.ReplaceColor(DString(page), colour);
    return colour;
  }

  TPDAUIEngineXml themes;
  TPDAUIEngineTheme theme;
};

TEST_F(Theme, ChoosesTheThemeAndInheritsOneLevel) {
  struct Case {
    const char* requested;
    const char* fallback;
    const char* chosen;
  };
  // A known name is kept, an unknown one gives way to the fallback, and with both unknown base is
  // taken. LoadTheme writes the choice back into name.
  const Case kCases[] = {{"child", "", "child"}, {"nothing", "stop", "stop"}, {"nothing", "absent", "base"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.requested);
    DString name(c.requested);
    EXPECT_EQ(theme.LoadTheme(&themes, name, DString(c.fallback)), 1);
    EXPECT_STREQ(name.Get_str(), c.chosen);
  }
  DString name("child");
  theme.LoadTheme(&themes, name, DString());
  // base's rules come first; root's (base's own parent) are not followed.
  EXPECT_EQ(theme.colorRules.Count(), 2);
  // Both are child's own, btn and *icon.
  EXPECT_EQ(theme.imageRules.Count(), 2);
  EXPECT_EQ(Replaced(TColorIG(255, 0, 0)), TColorIG(0, 255, 0));  // red -> blue -> green
  // root's rule would have turned black to white here.
  EXPECT_EQ(Replaced(TColorIG(0, 0, 0)), TColorIG(0, 0, 0));
  uint32_t ink = 0;
  ASSERT_TRUE(theme.GetStockColor("ink", ink));
  EXPECT_EQ(ink, TColorIG(4, 5, 6).GetRGB());  // a later rule of the same name wins
  EXPECT_EQ(theme.stockColors.Count(), 1);
  EXPECT_FALSE(theme.GetStockColor("Ink", ink));
  // Without a tree the load still returns 1, but the earlier rules are gone.
  EXPECT_EQ(theme.LoadTheme(nullptr, name, DString()), 1);
  EXPECT_EQ(theme.colorRules.Count(), 0);
}

TEST_F(Theme, ColourRulesChainStopAndFilterByPage) {
  DString name("stop");
  theme.LoadTheme(&themes, name, DString());
  EXPECT_EQ(Replaced(TColorIG(255, 0, 0)), TColorIG(0, 0, 255));  // break after the first rule
  // The main* rule does not match this page, so the chain ends at green instead of going on to
  // white.
  EXPECT_EQ(Replaced(TColorIG(0, 0, 255), "other"), TColorIG(0, 255, 0));
  EXPECT_EQ(Replaced(TColorIG(0, 0, 255), "pagemainmenu"), TColorIG(255, 255, 255));
  // Only the red, green and blue parts are replaced; the alpha of 100 must come through.
  TColorIG translucent(255, 0, 0, 100);
  theme.ReplaceColor(DString(""), translucent);
  EXPECT_EQ(translucent.alpha, 100);
}

// Many rules for one colour, some for other pages: the first one for the page
// applies, then the rules after it for the colour it gave.
TEST_F(Theme, ColourRulesForOneColourApplyInTheirOrderAndByHand) {
  TPDAUIEngineXml many;
  // The rules are walked once, forwards. Red on pagemap becomes 000001 by the first rule and
  // 000004 by the fifth, whose break keeps the seventh from making it 000006. The fourth rule is
  // passed over because the colour is no longer red by then.
  ASSERT_TRUE(ParseText(many, R"X(<themes><theme name="t">
    <themerule type="color" page="map" color="#FF0000" replaceby="#000001"/>
    <themerule type="color" color="#00FF00" replaceby="#FF0000"/>
    <themerule type="color" page="menu" color="#FF0000" replaceby="#000002"/>
    <themerule type="color" color="#FF0000" replaceby="#000003"/>
    <themerule type="color" color="#000001" replaceby="#000004" break="true"/>
    <themerule type="color" color="#000003" replaceby="#000005"/>
    <themerule type="color" color="#000004" replaceby="#000006"/>
    <themerule type="color" color="#000005" replaceby="#00FF00"/>
  </theme></themes>)X"));
  DString name("t");
  theme.LoadTheme(&many, name, DString());
  const TColorIG red(255, 0, 0), green(0, 255, 0), other(0x12, 0x34, 0x56);
  struct Case {
    TColorIG colour;
    const char* page;
    TColorIG replaced;
  };
  const Case kCases[] = {
      {red, "pagemap", TColorIG(0, 0, 4)},  // the page's own rule, then the chain up to the break
      {red, "pagemenu", TColorIG(0, 0, 2)},
      {red, "pagedata", green},    // 3 -> 5 -> green; the green rule lies before
      {green, "pagedata", green},  // green -> red -> 3 -> 5 -> green
      {other, "pagemap", other},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.page);
    EXPECT_EQ(Replaced(c.colour, c.page), c.replaced);
  }
  // A rule put in by hand counts at once.
  auto byHand = std::make_unique<TPDAUIEngineTheme::TThemeRuleColor>();
  byHand->color = other.GetRGB();
  byHand->replaceby = TColorIG(0x65, 0x43, 0x21).GetRGB();
  // Lookups have already run on the loaded rules, so anything remembered from them must take in
  // this later insertion.
  theme.colorRules.Insert(byHand.release());
  EXPECT_EQ(Replaced(other, "pagemap"), TColorIG(0x65, 0x43, 0x21));
  EXPECT_EQ(Replaced(red, "pagemap"), TColorIG(0, 0, 4));
}

TEST_F(Theme, ParsesFilterLists) {
  VectorP<TPDAUIEngineImageFilter> filters(5, 5, true);
  TPDAUIEngineTheme::ParseFilters(DString("opacity(50);hsl(10,20,30);blur(3); fill( 1, 2 ,3 )"), filters);
  // blur yields no filter, so fill lands at index 2, and the spaces in its text do not matter.
  ASSERT_EQ(filters.Count(), 3);
  EXPECT_NE(dynamic_cast<TPDAUIEngineImageFilterOpacity*>(filters.At(0)), nullptr);
  EXPECT_NE(dynamic_cast<TPDAUIEngineImageFilterHSL*>(filters.At(1)), nullptr);
  // The fill's missing opacity is -1: the alpha plane stays.
  Red bitmap;
  PrepareBitmapForFilters(&bitmap, "");
  // 77 is neither 0 nor 255, so a fill that made the pixel clear or opaque would show.
  TGetTDibBits(bitmap).GetBitsAlpha()[0] = 77;
  filters.At(2)->Apply(&bitmap);
  EXPECT_EQ(TGetTDibBits(bitmap).GetBitsAlpha()[0], 77);
}

TEST_F(Theme, ImageRulesMatchExactOrContainedNamesAndHonourExclusions) {
  DString name("child");
  theme.LoadTheme(&themes, name, DString());
  struct Case {
    const char* name;
    bool inverted;
  };
  // btn matches itself and its Landscape form, whatever the case. Without a star in the rule,
  // other extra characters before or after prevent a match.
  const Case kCases[] = {{"btn", true}, {"BtnLandscape", true}, {"btn2", false}, {"mybtn", false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Red bitmap;
    EXPECT_TRUE(theme.ApplyImageRules(DString(c.name), &bitmap));
    EXPECT_TRUE(bitmap.IsPreMultiplied());  // finished even when nothing ran
    // Red starts at 255 and inverts to about 0, so the midpoint tells the two apart without
    // needing exact values.
    EXPECT_EQ(bitmap.GetPixel(0, 0).red > 128, !c.inverted);
  }
  Red icon;
  theme.ApplyImageRules(DString("bigicon"), &icon);
  EXPECT_EQ(icon.BitsPerPixel(), 16);
  // Containment runs the other way here: the image name btn is found inside the excluded entry
  // xbtnx.
  theme.excludedImages.Insert(new DString("xbtnx"));
  Red excluded;
  EXPECT_FALSE(theme.ApplyImageRules(DString("btn"), &excluded));
  EXPECT_EQ(excluded.GetPixel(0, 0), TColorIG(255, 0, 0));
}

TEST_F(Theme, MergePutsTheDefaultSkinsRulesFirst) {
  TPDAUIEngineXml skin;
  ASSERT_TRUE(ParseText(skin, R"(<themes><theme name="stop"><themerule type="color" color="#FF0000" replaceby="#FFFF00"/></theme></themes>)"));
  // The first tree is the one extended; the second supplies the defaults.
  TPDAUIEngineTheme::MergeThemes(&skin, &themes);
  ASSERT_EQ(skin.children.Count(), 4);  // stop, then base, root, child appended
  EXPECT_STREQ(skin.children.At(1)->GetAttribute("name", "").Get_str(), "base");
  EXPECT_STREQ(skin.children.At(1)->GetAttribute("inheritRulesFromTheme", "").Get_str(), "root");
  const TPDAUIEngineXml* stop = skin.children.At(0);
  // Three default rules come first, which leaves the skin's own at index 3.
  ASSERT_EQ(stop->children.Count(), 4);
  EXPECT_STREQ(stop->children.At(3)->GetAttribute("replaceby", "").Get_str(), "#FFFF00");
  DString name("stop");
  theme.LoadTheme(&skin, name, DString());
  // The default skin's break rule now runs before the skin's own.
  EXPECT_EQ(Replaced(TColorIG(255, 0, 0)), TColorIG(0, 0, 255));
}

}  // namespace
