#include "AcceptanceTesting.h"

#include <cstdlib>

#include "DejaVuCFont.h"

namespace zw_accept {

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Channel(uint32_t pixel, int shift) {
  return static_cast<int>((pixel >> shift) & 0xFF);
}

}  // namespace

void AcceptanceFixture::UseFonts(Fonts fonts) {
  if (fonts == Fonts::kTrueType) return;
  engine->RemoveAllFonts();
  if (fonts == Fonts::kBitmapFont) {
    const std::string cfont = zw_fonttest::DejaVuCFont(16, 14);
    ASSERT_FALSE(cfont.empty());
    folder.Write("skins/accept/dejavu.cfont", cfont);
    ASSERT_TRUE(engine->AddFont(DString(folder.Path(u"skins\\accept\\dejavu.cfont").c_str())));
    ASSERT_GE(engine->fontManager.HasCFontFont(), 0);
    return;
  }
  engine->fontManager.factories.trueType = nullptr;
  ASSERT_TRUE(engine->AddFont(DString(folder.Path(u"skins\\accept\\DejaVuSans.ttf").c_str())));
  ASSERT_LT(engine->fontManager.HasCFontFont(), 0);
}

void AcceptanceFixture::Compile(TPDAUIEngineElementPage& page, const std::string& name) {
  const bool landscape = engine->skinSettings.landscape != 0;
  const std::string file = name + (landscape ? "Landscape" : "") + ".cpage";
  TFicheroITV stream;
  const std::u16string path = folder.Path(u"skins\\accept\\") + std::u16string(file.begin(), file.end());
  ASSERT_TRUE(stream.Abre(DString(path.c_str()), kFitxWrite | kFitxBinary));
  page.WriteCache(stream);
  ASSERT_TRUE(stream.CierraEx());
}

void AcceptanceFixture::ExpectReference(const zw_display::Frame& frame, const std::string& name) {
  const std::string reference = std::string(ZW_TEST_DATA) + "/reference/" + name + ".png";
  const char* update = std::getenv("ZW_UPDATE_REFERENCES");
  if (update != nullptr && std::string(update) == "1") {
    ASSERT_TRUE(zw_display::SaveFramePng(Window(), reference)) << reference;
    return;
  }
  const zw_display::Frame expected = LoadPng(reference);
  ASSERT_GT(expected.width, 0) << "no reference picture " << reference
                               << " (write it with ZW_UPDATE_REFERENCES=1)";
  const size_t differing = DifferingPixels(frame, expected);
  EXPECT_EQ(differing, 0u) << name << ": see " << name << ".actual.png beside the test program";
  if (differing != 0) zw_display::SaveFramePng(Window(), name + ".actual.png");
}

size_t DifferingPixels(const zw_display::Frame& a, const zw_display::Frame& b, int tolerance) {
  if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) {
    return std::max(a.pixels.size(), b.pixels.size()) + 1;
  }
  size_t n = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    for (int shift : {0, 8, 16}) {
      if (std::abs(Channel(a.pixels[i], shift) - Channel(b.pixels[i], shift)) > tolerance) {
        ++n;
        break;
      }
    }
  }
  return n;
}

zw_display::Frame LoadPng(const std::string& path) {
  zw_display::Frame frame;
  const std::string bytes = ReadFile(path);
  TDibIGformat picture;
  if (bytes.empty() || !picture.LeeMemoria(bytes.data(), bytes.size(), "png")) return frame;
  frame.width = picture.Width();
  frame.height = picture.AbsHeight();
  frame.pixels.reserve(static_cast<size_t>(frame.width) * frame.height);
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const TColorIG c = picture.GetPixel(x, y);
      frame.pixels.push_back(0xFF000000u | static_cast<uint32_t>(c.red) << 16 |
                             static_cast<uint32_t>(c.green) << 8 | c.blue);
    }
  }
  return frame;
}

}  // namespace zw_accept
