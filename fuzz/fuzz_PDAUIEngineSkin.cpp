// A whole untrusted skin, loaded as the application loads it: the input holds
// the skin's description, its style sheet, the default skin's description
// and style sheet and the base skin's style sheet, separated by lines of
// "%%". The skin may fall back to the default skin, inherit its themes and
// joins all three style sheets; the result styles a small page, filters a
// bitmap and recolours a colour.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DibIG.h"
#include "FuzzTempFolder.h"
#include "PDAUIEngineXml.h"
#include "WindowlessEngine.h"
#include "winfile.h"

namespace {

const char* const kFiles[] = {"fuzz/skin.xml", "fuzz/styles.css", "default/skin.xml", "default/styles.css",
                              "base/styles.css"};

void WriteSkins(const std::string& input, const std::string& skins) {
  size_t start = 0;
  for (const char* name : kFiles) {
    const size_t end = std::min(input.find("\n%%\n", start), input.size());
    const std::string path = skins + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << input.substr(start, end - start);
    start = std::min(end + 4, input.size());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Never destroyed: its fonts would be removed after the code-page tables
  // they need at exit.
  static zw_support::WindowlessEngine& engine = *new zw_support::WindowlessEngine;
  const std::string skins = FuzzTempFolder() + "/skins";
  WriteSkins(std::string(reinterpret_cast<const char*>(data), size), skins);
  engine.skinsFolder = DString(zw_path::FromNative(skins).c_str());
  // Where the system-font renderer installs its copies of font files.
  engine.temporaryFolder = DString(zw_path::FromNative(FuzzTempFolder()).c_str());
  engine.skinSettings.defaultSkinName = "default";
  DString name("fuzz");
  DString error;
  if (!engine.LoadSkin(name, DString("grey"), DString("night"), DString("day"), error)) return 0;
  char page[] = R"(<page id="p"><box class="Title"><label id="ok" class="big" size="1"/></box><button/></page>)";
  TPDAUIEngineXml root;
  root.Parse(page);
  engine.skinSettings.styleSheet.ApplyStyles(&root);
  TDibIG bitmap;
  bitmap.Crea(3, 2, 32);
  bitmap.SetAllPixels(TColorIG(200, 100, 50));
  engine.skinSettings.theme.ApplyImageRules(DString("btnLandscape"), &bitmap);
  TColorIG colour(255, 0, 0);
  engine.skinSettings.theme.ReplaceColor(DString("pagemain"), colour);
  return 0;
}
