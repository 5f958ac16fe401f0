#include "skin/PDAUIEngineResourceManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "DibIGformat.h"
#include "FicheroITV.h"
#include "PDAUIEngineXml.h"
#include "SkinTesting.h"
#include "Vectors.h"

namespace {

using zw_skintest::PixelOf;

class ResourceManager : public zw_skintest::SkinFixture {
 protected:
  TPDAUIEngineResourceManager pageResources{&engine};
};

TEST_F(ResourceManager, LookupRulesAndFallbacks) {
  struct Case {
    const char* what;
    const char* skin;
    bool landscape;
    const char* name;
    TColorIG expected;  // (1, 2, 3): no bitmap
  };
  const TColorIG none(1, 2, 3);
  const Case kCases[] = {
      {"the skin's own bitmap", "test", false, "btn", TColorIG(0, 128, 0)},
      {"an explicit extension", "test", false, "btn.png", TColorIG(0, 128, 0)},
      {"the landscape variant in the skin", "test", true, "btn", TColorIG(128, 0, 128)},
      {"the default skin's landscape variant", "test", true, "onlydefault", TColorIG(255, 255, 255)},
      {"missing in the skin: the default skin's", "test", false, "onlydefault", TColorIG(0, 255, 0)},
      {"the default skin itself", "default", false, "btn", TColorIG(255, 0, 0)},
      {"the default skin in landscape", "default", true, "btn", TColorIG(0, 0, 255)},
      {"missing everywhere", "test", false, "nothing", none},
      {"an empty name", "test", false, "", none},
      {"an unknown extension", "test", false, "btn.xyz", none},
      {"a darkness skin tries svg, then cbmp, then the default skin", "darkness", false, "btn", TColorIG(255, 0, 0)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    engine.skinSettings.skinName = c.skin;
    engine.skinSettings.landscape = c.landscape;
    TPDAUIEngineResourceManager resources(&engine);
    EXPECT_EQ(PixelOf(resources.GetBitmap(c.name)), c.expected);
  }
}

// With a bitmap extension other than "png", a name missing in the skin is
// tried in the default skin with that extension and then as ".png" there,
// never as ".png" in the skin itself; an absolute name is taken as it is.
TEST_F(ResourceManager, DefaultSkinPngFallbackAndAbsoluteNames) {
  engine.skinSettings.skinName = "test";
  engine.skinSettings.bitmapExtension = "bmp";
  DString absolute(engine.skinsFolder);
  absolute << "\\test\\grey.png";
  struct Case {
    const char* what;
    DString name;
    TColorIG expected;
  };
  const Case kCases[] = {
      {"only the default skin has it, as png", DString("onlydefault"), TColorIG(0, 255, 0)},
      {"the skin's own png is passed over for the default skin's", DString("btn"), TColorIG(255, 0, 0)},
      {"an absolute name", absolute, TColorIG(200, 100, 50)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TPDAUIEngineResourceManager resources(&engine);
    EXPECT_EQ(PixelOf(resources.GetBitmap(c.name.Get_str())), c.expected);
  }
}

TEST_F(ResourceManager, CachesByNameAndRemembersFailures) {
  TDibIG* first = pageResources.GetBitmap("btn");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(pageResources.GetBitmap("btn"), first);
  EXPECT_EQ(pageResources.GetBitmap("nothing"), nullptr);
  EXPECT_TRUE(pageResources.IsFailedName("nothing"));
  // A file that appears later is not searched again by this manager...
  folder.Write("skins/test/nothing.png", folder.Read("skins/test/btn.png"));
  EXPECT_EQ(pageResources.GetBitmap("nothing"), nullptr);
  // ...an unknown extension is not remembered as failed...
  EXPECT_EQ(pageResources.GetBitmap("btn.xyz"), nullptr);
  EXPECT_FALSE(pageResources.IsFailedName("btn.xyz"));
  // ...and a reload of the skin searches again.
  pageResources.ReloadAll();
  EXPECT_EQ(PixelOf(pageResources.GetBitmap("nothing")), TColorIG(0, 128, 0));
  EXPECT_GT(pageResources.GetMemoryUsed(), 2 * 16 * 4);
  pageResources.Clear();
  EXPECT_EQ(pageResources.CachedCount(), 0);
  EXPECT_EQ(pageResources.GetMemoryUsed(), 0);
}

TEST_F(ResourceManager, AnOverLongNameIsRefusedWithoutBeingRemembered) {
  const size_t most = TPDAUIEngineResourceManager::kMaxBitmapName;
  struct Case {
    std::string name;
    bool remembered;
  };
  const Case kCases[] = {
      {std::string(most, 'a'), true},
      {std::string(most + 1, 'a'), false},
      {std::string(1 << 20, 'b'), false},
      {std::string(most, 'c') + "[1,2,3]", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name.size());
    EXPECT_EQ(pageResources.GetBitmap(c.name.c_str()), nullptr);
    EXPECT_EQ(pageResources.IsFailedName(c.name.c_str()), c.remembered);
  }
  EXPECT_NE(pageResources.GetBitmap("btn"), nullptr);
}

TEST_F(ResourceManager, CommonNamesGoToTheEnginesManager) {
  TDibIG* check = pageResources.GetBitmap("commonCheck");
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(pageResources.CachedCount(), 0);
  EXPECT_EQ(engine.commonResources.CachedCount(), 1);
  EXPECT_EQ(engine.commonResources.GetBitmap("commonCheck"), check);
}

TEST_F(ResourceManager, FontImagesComeFromTheSharedResourcesWhileTheTopPageCachesThem) {
  const TPDAUIEngineImageCallback& images = engine.fontManager.imageCallback;
  ASSERT_NE(images.function, nullptr);
  TDibIG* shared = images.function(images.user, "btn");
  EXPECT_EQ(shared, engine.commonResources.GetBitmap("btn"));
  auto ownedPage = std::make_unique<zw_uitest::ColourPage>(&engine, "fontPage", TColorIG(0, 0, 0));
  zw_uitest::ColourPage* page = ownedPage.get();
  engine.OpenPage(std::move(ownedPage));
  ASSERT_EQ(engine.TopPage(), page);
  EXPECT_EQ(images.function(images.user, "grey"), engine.commonResources.GetBitmap("grey"));
  EXPECT_EQ(page->resources.CachedCount(), 1);
  // A page that leaves the screen gives its bitmaps back.
  page->Detach();
  EXPECT_EQ(page->resources.CachedCount(), 0);
  engine.ClosePage(page, true);
  EXPECT_EQ(engine.PageCount(), 0);
}

TEST_F(ResourceManager, StripCells) {
  TDibIG* cell = pageResources.GetBitmap("tabs[2,40,30]");
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->Width(), 40);
  EXPECT_EQ(cell->AbsHeight(), 30);
  EXPECT_EQ(PixelOf(cell, 0, 0), TColorIG(0, 0, 255));
  EXPECT_EQ(PixelOf(cell, 39, 29), TColorIG(0, 0, 255));
  EXPECT_EQ(pageResources.CachedCount(), 2);  // "tabs" and "tabs_2"
  // The cached cell answers whatever size is asked afterwards.
  EXPECT_EQ(pageResources.GetBitmap("tabs[2,99,99]"), cell);
  EXPECT_EQ(pageResources.GetBitmap("tabs[5,40,30]"), nullptr);  // 200 lies beyond 160
  EXPECT_EQ(pageResources.GetBitmap("tabs[4,40,30]"), nullptr);  // starts where the strip ends
  EXPECT_EQ(pageResources.GetBitmap("tabs[-1,40,30]"), nullptr);
  EXPECT_EQ(pageResources.GetBitmap("tabs[1,0,30]"), nullptr);
  // A cell partly outside the strip is clipped to it.
  TDibIG* partial = pageResources.GetSubBitmap("tabs", 3, 50, 30);
  ASSERT_NE(partial, nullptr);
  EXPECT_EQ(PixelOf(partial, 0, 0), TColorIG(255, 255, 255));
  EXPECT_EQ(PixelOf(partial, 49, 0), TColorIG(0, 0, 0, 0));  // nothing: transparent
  // Literal names are never cells; too few parts is a container error.
  EXPECT_EQ(pageResources.GetBitmap("tabs[1,40,30]", true), nullptr);
  EXPECT_THROW(pageResources.GetBitmap("tabs[1,40]"), const char*);
}

TEST_F(ResourceManager, PointerNamesAnswerOnlyRegisteredBitmaps) {
  TDibIG own;
  ASSERT_TRUE(own.Crea(2, 2, 32));
  const DString name = pageResources.RegisterPointerName(&own);
  EXPECT_EQ(pageResources.GetBitmap(name.Get_str()), &own);
  EXPECT_EQ(pageResources.CachedCount(), 0);
  // Any other hexadecimal name is an ordinary (missing) file name.
  EXPECT_EQ(pageResources.GetBitmap("0x1234"), nullptr);
  EXPECT_EQ(pageResources.GetBitmap("0xZZ"), nullptr);
  pageResources.ForgetPointerName(&own);
  EXPECT_EQ(pageResources.GetBitmap(name.Get_str()), nullptr);
}

TEST_F(ResourceManager, ReloadKeepsTheAddressAndTakesTheNewSkin) {
  TDibIG* btn = pageResources.GetBitmap("btn");
  ASSERT_NE(btn, nullptr);
  EXPECT_EQ(PixelOf(btn), TColorIG(0, 128, 0));
  engine.skinSettings.skinName = "default";
  pageResources.ReloadAll();
  EXPECT_EQ(pageResources.GetBitmap("btn"), btn);
  EXPECT_EQ(PixelOf(btn), TColorIG(255, 0, 0));
  // A reload of a name not cached yet is a first load.
  EXPECT_NE(pageResources.GetBitmap("onlydefault", false, true), nullptr);
  EXPECT_EQ(pageResources.CachedCount(), 2);
}

TEST_F(ResourceManager, ThemesFilterWhatIsLoaded) {
  // The name reaching the theme is the loaded file's: "btnLandscape" still
  // matches the rule for "btn".
  TPDAUIEngineXml themes;
  TPDAUIEngineXml* theme = themes.AddChild("theme");
  theme->AddAttribute("name", "t");
  TPDAUIEngineXml* rule = theme->AddChild("themerule");
  rule->AddAttribute("type", "image");
  rule->AddAttribute("image", "btn");
  rule->AddAttribute("filters", "invert");
  DString name("t");
  engine.skinSettings.theme.LoadTheme(&themes, name, DString());
  engine.skinSettings.landscape = 1;
  const TColorIG inverted = PixelOf(pageResources.GetBitmap("btn"));  // of (128, 0, 128)
  EXPECT_NEAR(inverted.red, 124, 8);
  EXPECT_GE(inverted.green, 248);
  EXPECT_NEAR(inverted.blue, 124, 8);
  // While skins are compiled nothing is filtered.
  engine.skinCompiling = 1;
  TPDAUIEngineResourceManager compiling(&engine);
  EXPECT_EQ(PixelOf(compiling.GetBitmap("btn")), TColorIG(128, 0, 128));
}

TEST_F(ResourceManager, SkinTextFilesAndCompiledPages) {
  struct Case {
    const char* what;
    bool landscape;
    const char* request;
    const char* expectedName;
    const char* contains;
  };
  const Case kCases[] = {
      {"the skin's file", false, "page.xml", "page.xml", "\"test\""},
      {"the skin's file before the default skin's landscape one", true, "page.xml", "page.xml", "\"test\""},
      {"the default skin's landscape file", true, "list.xml", "listLandscape.xml", "defaultList"},
      {"the base skin's file", false, "only.xml", "only.xml", "\"base\""},
      {"nowhere", false, "none.xml", "none.xml", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    engine.skinSettings.landscape = c.landscape;
    DString name(c.request);
    DString error;
    const DString text = pageResources.ReadSkinTextFile(name, &error);
    EXPECT_STREQ(name.Get_str(), c.expectedName);
    if (c.contains[0] == 0) {
      EXPECT_TRUE(text.IsEmpty());
      EXPECT_FALSE(error.IsEmpty());
    } else {
      EXPECT_GE(text.strstr(c.contains), 0);
    }
  }
  WriteSkinFile("default/menu.cpage", "compiled");
  engine.skinSettings.landscape = 0;
  DString page("menu");
  std::unique_ptr<TFicheroITV> file(pageResources.OpenSkinFile(page, nullptr));
  ASSERT_NE(file, nullptr);
  EXPECT_STREQ(page.Get_str(), "menu.cpage");
  DString missing("absent");
  EXPECT_EQ(pageResources.OpenSkinFile(missing, nullptr), nullptr);
}

// A compiled page is read whole, in the order the stream opening tries the
// files; a block that held a larger page before holds only the new one. The
// second pass, once the files lie behind the clock, finds the pages kept in
// memory and must answer the same, a folder, a device and a page over the
// limit included.
TEST_F(ResourceManager, CompiledPagesAreReadWhole) {
  WriteSkinFile("test/menu.cpage", "the skin's");
  WriteSkinFile("default/listLandscape.cpage", "default landscape");
  WriteSkinFile("default/list.cpage", "default portrait");
  WriteSkinFile("default/menuLandscape.cpage", "default menu landscape");
  WriteSkinFile("default/empty.cpage", "");
  std::filesystem::create_directories(folder.Native("skins/test/folder.cpage"));
  WriteSkinFile("default/folder.cpage", "behind a folder");
  std::filesystem::create_symlink("/dev/null", folder.Native("skins/test/device.cpage"));
  WriteSkinFile("default/device.cpage", "behind a device");
  struct Case {
    const char* what;
    bool landscape;
    const char* request;
    int32_t maxSize;
    const char* expectedName;
    const char* bytes;  // null: nothing read
  };
  const Case kCases[] = {
      {"the default skin's larger page", false, "folder", 100, "folder.cpage", "behind a folder"},
      {"the skin's page, smaller", false, "menu", 100, "menu.cpage", "the skin's"},
      {"the default skin's landscape page first", true, "list", 100, "listLandscape.cpage", "default landscape"},
      {"the skin's page before the default skin's landscape one", true, "menu", 100, "menu.cpage", "the skin's"},
      {"a page over the limit", true, "list", 16, "listLandscape.cpage", nullptr},
      {"an empty page", false, "empty", 100, "empty.cpage", nullptr},
      {"no page", false, "absent", 100, "absent", nullptr},
      {"a device, read as empty", false, "device", 100, "device.cpage", nullptr},
  };
  TSkinFileBlock block;
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "from disk" : "from memory");
    for (const Case& c : kCases) {
      SCOPED_TRACE(c.what);
      engine.skinSettings.landscape = c.landscape;
      DString name(c.request);
      const bool read = pageResources.ReadSkinFileBlock(name, c.maxSize, block);
      EXPECT_STREQ(name.Get_str(), c.expectedName);
      ASSERT_EQ(read, c.bytes != nullptr);
      if (!read) continue;
      ASSERT_NE(block.Data(), nullptr);
      EXPECT_EQ(std::string(block.Data(), static_cast<size_t>(block.Size())), c.bytes);
    }
    // Long enough for the files' times to lie behind the clock.
    if (pass == 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  EXPECT_GE(TPDAUIEngineCompiledFiles::Shared().HeldBytes(), std::strlen("behind a folder") + std::strlen("the skin's"));
}

}  // namespace
