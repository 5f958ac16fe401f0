// What the skin tests share: a copy of the test skins in a fresh temporary
// folder (tests may change it) and an engine whose skins folder points there.
#pragma once
#include <filesystem>
#include <string>

#include "EngineTesting.h"
#include "TempFolder.h"

namespace zw_skintest {

class SkinFixture : public ::testing::Test {
 protected:
  SkinFixture() {
    std::filesystem::copy(std::string(ZW_TEST_DATA) + "/skins", folder.Native("skins"),
                          std::filesystem::copy_options::recursive);
    engine.skinsFolder = DString(folder.Path(u"skins").c_str());
    engine.skinSettings.skinName = "test";
    engine.skinSettings.defaultSkinName = "default";
  }

  // Writes a file below the skins folder ("test/x.xml").
  void WriteSkinFile(const std::string& name, const std::string& content) {
    folder.Write("skins/" + name, content);
  }

  TempFolder folder;
  zw_uitest::TestEngine engine;
};

// The colour of a bitmap's pixel, or (1, 2, 3) for no bitmap.
inline TColorIG PixelOf(const TDibIG* bitmap, int x = 0, int y = 0) {
  return bitmap != nullptr ? bitmap->GetPixel(x, y) : TColorIG(1, 2, 3);
}

}  // namespace zw_skintest
