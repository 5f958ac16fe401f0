/*
 * Helpers for a fixture whose engine Start has already made: UseFonts replaces the skin's fonts
 * before a page is opened, Compile saves an open page's cache in the skin folder for a later Open
 * to find, and ExpectReference passes a frame on to the picture comparison.
 */
#include "AcceptanceTesting.h"

#include "DejaVuCFont.h"

namespace zw_accept {

void AcceptanceFixture::UseFonts(Fonts fonts) {
  if (fonts == Fonts::kTrueType) return;
  engine->RemoveAllFonts();
  if (fonts == Fonts::kBitmapFont) {
    const std::string cfont = zw_fonttest::DejaVuCFont(16, 14);
    ASSERT_FALSE(cfont.empty());
    folder.Write("skins/accept/dejavu.cfont", cfont);
    ASSERT_TRUE(engine->AddFont(DString(folder.Path(u"skins\\accept\\dejavu.cfont").c_str())));
    // The result is compared as an index: 0 already counts as found, and a negative value means no
    // such font.
    ASSERT_GE(engine->fontManager.HasCFontFont(), 0);
    return;
  }
  engine->fontManager.factories.trueType = nullptr;
  ASSERT_TRUE(engine->AddFont(DString(folder.Path(u"skins\\accept\\DejaVuSans.ttf").c_str())));
  ASSERT_LT(engine->fontManager.HasCFontFont(), 0);
}

void AcceptanceFixture::Compile(TPDAUIEngineElementPage& page, const std::string& name) {
  const bool landscape = engine->skinSettings.landscape != 0;
  // "home" becomes "homeLandscape.cpage" on a wide screen and "home.cpage" otherwise.
  const std::string file = name + (landscape ? "Landscape" : "") + ".cpage";
  TFicheroITV stream;
  const std::u16string path = folder.Path(u"skins\\accept\\") + std::u16string(file.begin(), file.end());
  ASSERT_TRUE(stream.Abre(DString(path.c_str()), kFitxWrite | kFitxBinary));
  page.WriteCache(stream);
  ASSERT_TRUE(stream.CierraEx());
}

void AcceptanceFixture::ExpectReference(const zw_display::Frame& frame, const std::string& name) {
  zw_pictures::ExpectReference(Window(), frame, std::string(ZW_TEST_DATA) + "/reference", name);
}

}  // namespace zw_accept
