/*
 * Loads whole skins from a folder tree on disk through the engine and checks which skin, theme,
 * styles and bitmaps are in force afterwards. The engine gets the wanted name by reference and
 * writes the name it settled on back into it, with any message in a second string. A skin that
 * cannot be used gives way to the default skin; when that fails too the load returns 0 and the
 * earlier settings stay.
 */
#include <gtest/gtest.h>

#include <memory>

#include "PDAUIEngine.h"
#include "PDAUIEngineXml.h"
#include "SkinTesting.h"

namespace {

using zw_skintest::PixelOf;

class LoadSkin : public zw_skintest::SkinFixture {
 protected:
  // Returns 1 when some skin was loaded, the default one included, so a test must look at name to
  // learn which. The error is emptied first, so that a message from an earlier load is not taken
  // for this one's.
  int Load(const char* skin, const char* theme = "", const char* second = "", const char* fallback = "") {
    name = skin;
    error = DString();
    return engine.LoadSkin(name, DString(theme), DString(second), DString(fallback), error);
  }
  std::string Error() const { return error.Get_str(); }

  DString name;
  DString error;
};

TEST_F(LoadSkin, TakesTheSkinsSettingsThemesAndStyles) {
  ASSERT_EQ(Load("test", "Grey", "day"), 1) << Error();
  const TPDAUIEngineSkinSettings& s = engine.skinSettings;
  EXPECT_STREQ(name.Get_str(), "test");
  EXPECT_STREQ(s.skinName.Get_str(), "test");
  EXPECT_EQ(s.skinVersion, 440);
  EXPECT_STREQ(s.author.Get_str(), "Tester");
  EXPECT_STREQ(s.title.Get_str(), "Test skin");
  EXPECT_STREQ(s.themeName.Get_str(), "grey");
  EXPECT_EQ(s.fontSizeIncrement, 2);
  EXPECT_STREQ(s.carMapPosition.Get_str(), "40;60");
  EXPECT_STREQ(s.carMapPosition3D.Get_str(), "50;50");
  EXPECT_EQ(s.pageTransitions, 0);
  EXPECT_FALSE(s.packedSkin);
  // The default skin's themes are merged in: its "day" rules come first, and
  // its "night" theme is listed after the skin's own.
  EXPECT_STREQ(s.themeList.Get_str(), "day=Daylight;grey=Grey;night=Night;");
  TColorIG red(255, 0, 0);
  s.theme.ReplaceColor(DString("page"), red);
  EXPECT_EQ(red, TColorIG(0, 255, 0));  // red -> blue (default) -> green (skin), inherited by grey
  uint32_t stock = 0;
  EXPECT_TRUE(s.theme.GetStockColor("mapBack", stock));
  // The theme filters bitmaps: "*btn" fills blue and stops before "btn" inverts.
  EXPECT_EQ(PixelOf(engine.commonResources.GetBitmap("btn")), TColorIG(0, 0, 255));
  TDibIG* grey = engine.commonResources.GetBitmap("grey");
  ASSERT_NE(grey, nullptr);
  // The file's pixel is (200, 100, 50), so red and blue can only be equal once the grey theme has
  // filtered the bitmap.
  EXPECT_EQ(grey->GetPixel(0, 0).red, grey->GetPixel(0, 0).blue);
  // Base, default and skin styles, in that order.
  TPDAUIEngineXml label;
  // The node is built by hand, so it needs its tag name before the styles can match it. The values
  // looked at below keep the blank that follows the colon in the style text.
  label.name = "label";
  s.styleSheet.ApplyStyles(&label);
  ASSERT_EQ(label.GetAttributeCount(), 5);
  EXPECT_STREQ(label.GetAttributeAt(0)->value.Get_str(), " 1");
  EXPECT_STREQ(label.GetAttributeAt(2)->value.Get_str(), " 2");
  EXPECT_STREQ(label.GetAttributeAt(4)->value.Get_str(), " 3");
}

TEST_F(LoadSkin, FindsPacksAndPlainFolders) {
  struct Case {
    const char* requested;
    const char* found;
  };
  const Case kCases[] = {
      {"test.cskin", "test"},      // a plain folder named without ".cskin"
      {"packed", "packed.cskin"},  // only a pack exists
      {"missing", "default"},      // nothing of that name: the default skin
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.requested);
    ASSERT_EQ(Load(c.requested), 1) << Error();
    EXPECT_STREQ(name.Get_str(), c.found);
    EXPECT_STREQ(engine.skinSettings.skinName.Get_str(), c.found);
  }
  // The last case fell back to "default", a plain folder, so the flag must have been cleared again
  // after the pack that was loaded before it.
  EXPECT_TRUE(engine.skinSettings.packedSkin == 0);
  ASSERT_EQ(Load("packed"), 1);
  EXPECT_TRUE(engine.skinSettings.packedSkin);
}

TEST_F(LoadSkin, FailuresFallBackToTheDefaultSkinOnce) {
  struct Case {
    const char* what;
    const char* skin;
  };
  const Case kCases[] = {{"an older version", "old"}, {"a broken skin.xml", "broken"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // The default skin has a "night" theme as well, yet the fallback theme "day" is used: the
    // wanted theme is dropped together with the skin it was meant for.
    ASSERT_EQ(Load(c.skin, "night", "", "day"), 1) << Error();
    EXPECT_STREQ(name.Get_str(), "default");
    EXPECT_STREQ(engine.skinSettings.themeName.Get_str(), "day");  // the fallback theme
  }
}

TEST_F(LoadSkin, ErrorsLeaveTheEngineAsItWas) {
  // A good load comes first, so that there are settings which the failing loads below could spoil.
  ASSERT_EQ(Load("test"), 1);
  struct Case {
    const char* what;
    const char* defaultVersion;  // nullptr: no default skin at all
    const char* skin;
    const char* message;
  };
  // Each case changes the default skin on disk and nothing puts it back. In the first, "old" is
  // refused and so is the default at 300, and the message names the default, the last one tried.
  // An empty message marks the case whose text holds the path of the temporary folder, which is
  // checked in pieces instead.
  const Case kCases[] = {
      {"a default skin older than needed", "300", "old",
       "Invalid Skin version 'default v.300', needed '440'.\nYou must update your skins.\nProgram will close."},
      {"a default skin newer than needed", "500", "default",
       "Invalid Skin version 'default v.500', needed '440'.\nYou must upgrade your software.\nProgram will close."},
      {"no skin at all", nullptr, "gone", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    if (c.defaultVersion != nullptr) {
      WriteSkinFile("default/skin.xml", std::string("<skin version=\"") + c.defaultVersion + "\"/>");
    } else {
      std::filesystem::remove_all(folder.Native("skins/default"));
    }
    EXPECT_EQ(Load(c.skin), 0);
    if (c.message[0] != 0) {
      EXPECT_EQ(Error(), c.message);
    } else {
      // Searching backwards from position 0 can only match at the very start, so this asks whether
      // the message begins with these words.
      EXPECT_EQ(Error().rfind("Invalid Skin, unable to open '", 0), 0u) << Error();
      EXPECT_NE(Error().find("default.cskin"), std::string::npos);
      EXPECT_NE(Error().find("' program will close."), std::string::npos);
      // The path as the platform writes it: the folder that was tried.
      EXPECT_NE(Error().find(folder.Native("skins/default.cskin/skin.xml")), std::string::npos) << Error();
      EXPECT_EQ(Error().find('\\'), std::string::npos) << Error();
    }
    EXPECT_STREQ(engine.skinSettings.skinName.Get_str(), "test");
    EXPECT_GT(engine.skinSettings.styleSheet.RuleCount(), 0);
  }
}

// The default is set as "packed" but found as "packed.cskin", so comparing the two names as text
// would not show that the default has already been tried. The load has to end with 0 all the same.
TEST_F(LoadSkin, AWrongDefaultPackDoesNotLoop) {
  std::filesystem::remove_all(folder.Native("skins/default"));
  WriteSkinFile("packed.cskin/skin.xml", "<skin version=\"1\"/>");
  engine.skinSettings.defaultSkinName = "packed";
  EXPECT_EQ(Load("old"), 0);
  EXPECT_NE(Error().find("'packed.cskin v.1'"), std::string::npos) << Error();
}

TEST_F(LoadSkin, WithoutVersionCheckAnyVersionLoads) {
  engine.skinSettings.checkVersion = 0;
  ASSERT_EQ(Load("old"), 1);
  EXPECT_STREQ(name.Get_str(), "old");
  EXPECT_EQ(engine.skinSettings.skinVersion, 300);
}

TEST_F(LoadSkin, ASkinWithoutStylesOrThemesStartsClean) {
  ASSERT_EQ(Load("test", "grey"), 1);
  ASSERT_GT(engine.skinSettings.styleSheet.RuleCount(), 0);
  // The base skin's styles are added to those of other skins, so they must go before a skin
  // without styles can end up with no rules.
  std::filesystem::remove(folder.Native("skins/base/styles.css"));
  ASSERT_EQ(Load("bare", "grey"), 1);
  EXPECT_EQ(engine.skinSettings.styleSheet.RuleCount(), 0);
  EXPECT_EQ(engine.skinSettings.theme.imageRules.Count(), 0);
  EXPECT_TRUE(engine.skinSettings.themeList.IsEmpty());
  EXPECT_STREQ(engine.skinSettings.defaultSkinName.Get_str(), "bare");
}

TEST_F(LoadSkin, ReloadsCommonBitmapsInPlace) {
  ASSERT_EQ(Load("test"), 1);
  TDibIG* check = engine.commonResources.GetBitmap("commonCheck");
  EXPECT_EQ(PixelOf(check), TColorIG(0, 255, 255));
  ASSERT_EQ(Load("default"), 1);
  // The address must stay the same over a change of skin, so that a pointer taken earlier shows
  // the new picture, here yellow instead of cyan.
  EXPECT_EQ(engine.commonResources.GetBitmap("commonCheck"), check);
  EXPECT_EQ(PixelOf(check), TColorIG(255, 255, 0));
}

}  // namespace
