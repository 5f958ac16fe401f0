#include "skin/PDAUIEngineSkinNames.h"

#include <gtest/gtest.h>

// A skin is of a kind when its name holds the kind's word as written; a name
// or title is the kind's word only whole, with its first letter in either
// case.
TEST(PDAUIEngineSkinNames, SkinKindsByTheWordInTheName) {
  struct Case {
    const char* name;
    bool ofKind;
    bool isWord;
  };
  const Case cases[] = {{"quelt", true, true},     {"Quelt", false, true},  {"quelt.cskin", true, false},
                        {"myquelt2", true, false}, {"QUELT", false, false}, {"Quelts", false, false},
                        {"", false, false},        {"q", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(skin_names::IsSkinOfKind(DString(c.name), skin_names::kQuelt), c.ofKind);
    EXPECT_EQ(skin_names::IsKindWord(DString(c.name), skin_names::kQuelt), c.isWord);
  }
}

// At night a theme's night variant is put on, and the stored theme is the
// day theme it came from; a theme that is no night variant stays.
TEST(PDAUIEngineSkinNames, NightVariantsOfThemes) {
  struct Case {
    const char* theme;
    bool night;
    const char* day;
  };
  const Case cases[] = {{"day", false, "day"},  {"daydark", true, "day"},     {"nightdark", true, "night"},
                        {"dark", true, "dark"}, {"darkday", true, "darkday"}, {"", false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.theme);
    EXPECT_EQ(skin_names::IsNightTheme(DString(c.theme)), c.night);
    EXPECT_STREQ(skin_names::DayThemeOf(DString(c.theme)).Get_str(), c.day);
  }
  const DString night = skin_names::NightVariantOf(DString("day"));
  EXPECT_STREQ(night.Get_str(), "daydark");
  EXPECT_STREQ(skin_names::DayThemeOf(night).Get_str(), "day");
  EXPECT_STREQ(skin_names::LandscapeFileOf(DString("pageMap"), "cpage").Get_str(), "pageMapLandscape.cpage");
}
