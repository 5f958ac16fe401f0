// Every page of the acceptance skin and of the default skin, loaded from its
// XML as the skin compiler loads it, writes exactly the bytes kept under
// data/compiled/. A change to how an element kind writes its compiled record
// shows here as a differing file.
//
// After a deliberate change of the compiled format, write the files again with
//   ZW_UPDATE_COMPILED=1 ctest -R 'acceptance_test_CompiledPages$'
// and commit them.
#include "AcceptanceTesting.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using zw_accept::AcceptanceEngine;
using zw_accept::AcceptancePage;

// One skin with the pages to compile from it. The skin's name is also its folder, the folder of
// its kept files and the suffix of the test's name.
struct SkinCase {
  const char* skin;
  const char* fallbackSkin;
  const char* theme;
  std::vector<const char*> pages;
};

// Landscape pages are listed by their full names, since the screen is set up as 480 by 800 and a
// plain "home" stands for the portrait page.
const SkinCase kSkins[] = {
    {"accept",
     "base",
     "dusk",
     {"controls", "decor", "framed", "home", "homeLandscape", "keyboard", "lists", "media", "text",
      "usercontrolDial"}},
    {"default",
     "base",
     "day",
     {"pageChooseLanguage", "pageInitialSteps", "pageInputSaveFiles", "pageMain", "pageMap",
      "pageMapLandscape", "pageMenu", "pageMessageBox", "pageSplash"}},
};

void PrintTo(const SkinCase& c, std::ostream* out) { *out << c.skin; }

// A file that cannot be opened gives an empty string, which the test below takes as a missing kept
// file.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

class CompiledPages : public ::testing::TestWithParam<SkinCase> {
 protected:
  void SetUp() override {
    zw_clock::UseFake(true, 1700000000000ULL, zw_accept::kStartTick);
    zw_display::Reset();
    ASSERT_TRUE(zw_display::UseBackend("headless"));
    zw_display::SetScreenSize(480, 800);
    const SkinCase& c = GetParam();
    const std::filesystem::path skins(folder.Native("skins"));
    std::filesystem::create_directories(skins);
    // The acceptance skin lives with the test data, the other skins in the skin source tree.
    const std::string source = std::string(c.skin) == "accept" ? std::string(ZW_TEST_DATA) + "/skins/accept"
                                                                : std::string(ZW_SKINS_SOURCE) + "/" + c.skin;
    std::filesystem::copy(source, skins / c.skin, std::filesystem::copy_options::recursive);
    // Without skip_existing the copy would throw on files already there, as it would for a case
    // whose own skin is "base".
    std::filesystem::copy(std::string(ZW_SKINS_SOURCE) + "/base", skins / "base",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
    // A skin that brings its own DejaVuSans.ttf keeps it.
    std::filesystem::copy_file(zw_accept::kDejaVu, skins / c.skin / "DejaVuSans.ttf",
                               std::filesystem::copy_options::skip_existing);
    engine = std::make_unique<AcceptanceEngine>();
    engine->skinsFolder = DString(folder.Path(u"skins").c_str());
    engine->skinSettings.defaultSkinName = c.fallbackSkin;
    DString skin(c.skin), error;
    ASSERT_EQ(engine->LoadSkin(skin, DString(c.theme), DString(""), DString("day"), error), 1) << error.Get_str();
    // Set before the first page is opened, so that every page of the test loads in this mode.
    engine->skinCompiling = 1;
  }
  // The engine goes first, while the display and the fake clock it ran on are still in place.
  void TearDown() override {
    engine.reset();
    zw_display::Reset();
    zw_clock::UseFake(false);
  }

  // The page's compiled bytes, loaded from its XML.
  std::string Compile(const char* name) {
    auto ownedPage = std::make_unique<AcceptancePage>(engine.get(), name);
    // Ownership moves into OpenPage, so the plain pointer is taken beforehand; it is used only
    // until ClosePage below.
    AcceptancePage* page = ownedPage.get();
    engine->OpenPage(std::move(ownedPage));
    zw_display::RunPending();
    // Shows that the XML was read: a page taken from its compiled form reports its name without
    // ".xml". Letter case is ignored.
    EXPECT_STRCASEEQ(page->loadedFileName.Get_str(), (std::string(name) + ".xml").c_str());
    // Every page reuses this one file. It lies outside the skins folder, so it does not sit where
    // the skin keeps its compiled pages.
    const std::string file = folder.Native("compiled.cpage");
    TFicheroITV stream;
    const std::u16string path = folder.Path(u"compiled.cpage");
    EXPECT_TRUE(stream.Abre(DString(path.c_str()), kFitxWrite | kFitxBinary));
    page->WriteCache(stream);
    // Closed before ReadWhole opens the same file, so that the bytes read back are complete.
    EXPECT_TRUE(stream.CierraEx());
    engine->ClosePage(page, true);
    return ReadWhole(file);
  }

  TempFolder folder;
  std::unique_ptr<AcceptanceEngine> engine;
};

TEST_P(CompiledPages, AreTheBytesKeptForEveryPage) {
  const SkinCase& c = GetParam();
  const bool update = std::getenv("ZW_UPDATE_COMPILED") != nullptr;
  for (const char* name : c.pages) {
    SCOPED_TRACE(name);
    const std::string bytes = Compile(name);
    // Checked ahead of the update branch, so that a failed or nearly empty write ends the test
    // instead of replacing a kept file.
    ASSERT_GT(bytes.size(), 16u);
    const std::string expectedPath = std::string(ZW_TEST_DATA) + "/compiled/" + c.skin + "/" + name + ".cpage";
    // Updating writes the file and skips the comparison, but the message box check after the loop
    // still runs.
    if (update) {
      std::filesystem::create_directories(std::filesystem::path(expectedPath).parent_path());
      std::ofstream(expectedPath, std::ios::binary) << bytes;
      continue;
    }
    const std::string expected = ReadWhole(expectedPath);
    // A missing or empty kept file stops the test here, leaving the skin's remaining pages
    // unchecked; a mere difference below lets the loop go on.
    ASSERT_FALSE(expected.empty()) << "no compiled page kept at " << expectedPath;
    EXPECT_EQ(bytes.size(), expected.size());
    // Counts the equal leading bytes: "ABCD" against "ABXD" stops at 2. When one file is the
    // beginning of the other, it ends at the shorter length.
    size_t first = 0;
    while (first < bytes.size() && first < expected.size() && bytes[first] == expected[first]) ++first;
    EXPECT_TRUE(bytes == expected) << "first difference at byte " << first;
  }
  EXPECT_TRUE(zw_display::MessageBoxes().empty()) << "a page reported an error";
}

// The skin's name becomes part of the test name, so it must be unique among the cases and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Skins, CompiledPages, ::testing::ValuesIn(kSkins),
                         [](const ::testing::TestParamInfo<SkinCase>& param) { return std::string(param.param.skin); });

}  // namespace
