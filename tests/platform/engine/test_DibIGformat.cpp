// Bitmap files: reading fixtures written independently of the encoders,
// round trips, the extension rules, and broken files.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "DibIGformat.h"
#include "DrawPictures.h"

using draw_test::Picture;

namespace {

std::string Data(const char* name) {
  return std::string(ZW_TEST_DATA) + "/" + name;
}

// A file that cannot be opened gives an empty string, not an error, so callers that cut or patch
// the bytes depend on the fixture being there.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fresh folder for the files a test writes.
class FormatFiles : public ::testing::Test {
 protected:
  // The framework builds a new fixture object for each test, so tests do not share this folder.
  TempFolder folder;
};

TEST(DibIGformat, ReadsFilesOfEveryFormat) {
  struct Pixel {
    int x, y;
    TColorIG colour;
  };
  struct Case {
    const char* file;
    int width, height;
    bool alpha;
    std::vector<Pixel> pixels;
  };
  const Case cases[] = {
      {"rgba_3x2.png",
       3,
       2,
       true,
       {{0, 0, {255, 0, 0, 255}},
        {1, 0, {0, 255, 0, 128}},
        {2, 0, {0, 0, 255, 0}},
        {0, 1, {255, 255, 255, 255}},
        {2, 1, {10, 20, 30, 40}}}},
      {"palette_4x1.png",
       4,
       1,
       true,
       {{0, 0, {255, 0, 0, 255}},
        {1, 0, {0, 255, 0, 255}},
        {2, 0, {0, 0, 255, 0}},
        {3, 0, {0, 0, 0, 255}}}},
      {"grey16_2x1.png", 2, 1, false, {{0, 0, {255, 255, 255, 255}}, {1, 0, {0, 0, 0, 255}}}},
      {"rgb_2x2.bmp",
       2,
       2,
       false,
       {{0, 0, {255, 0, 0, 255}},
        {1, 0, {0, 255, 0, 255}},
        {0, 1, {0, 0, 255, 255}},
        {1, 1, {255, 255, 255, 255}}}},
      {"alpha_2x1.cbmp", 2, 1, true, {{0, 0, {255, 0, 0, 255}}, {1, 0, {0, 0, 255, 128}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TDibIGformat b;
    DString error;
    ASSERT_TRUE(b.Lee(DString(Data(c.file).c_str()), &error)) << error.Get_str();
    // Reading yields 32 bits whatever the file stores, the palette and 16-bit grey images
    // included.
    EXPECT_EQ(b.BitsPerPixel(), 32);
    EXPECT_EQ(b.Width(), c.width);
    EXPECT_EQ(b.AbsHeight(), c.height);
    EXPECT_EQ(b.Tiene_Alphas(), c.alpha);
    // Colours come back unscaled by alpha: the clear pixel of the first PNG still has blue 255,
    // and the one with alpha 40 keeps 10, 20, 30.
    EXPECT_FALSE(b.IsPreMultiplied());
    for (const Pixel& p : c.pixels) EXPECT_EQ(b.GetPixel(p.x, p.y), p.colour) << p.x << "," << p.y;
  }
}

TEST_F(FormatFiles, RoundTripsKeepPixelsAndAlpha) {
  struct Case {
    const char* file;
    int bpp;
    bool alpha;
    bool premultiplied;
    bool alphaKept;
  };
  // The last column differs from the third only for the .bmp file: saving there drops the alpha,
  // and the picture must come back opaque.
  const Case cases[] = {
      {"a.png", 32, true, false, true},   {"b.png", 24, false, false, false},
      {"c.PNG", 16, true, false, true},   {"d.cbmp", 32, true, true, true},
      {"e.cbmp", 8, false, false, false}, {"f.bmp", 32, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TDibIGformat out;
    out.Crea(5, 3, 32);
    out.SetTieneAlphas(c.alpha);
    // Each pixel gets its own red, green and alpha without overflowing a byte: red runs 0..240,
    // green 0..240 and alpha from 255 down to 187. Swapped rows, columns or channels would
    // therefore show.
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x)
        out.SetPixel(x, y, TColorIG(uint8_t(x * 60), uint8_t(y * 120), 255, uint8_t(255 - x * 17)));
    // The pixels are set at 32 bits first and converted afterwards, with pre-multiplying last, so
    // every case starts from the same picture.
    if (c.bpp == 8) out.ConvertDIB_Grises();
    if (c.bpp == 16) out.ConvertDIB_16xAlpha();
    if (c.bpp == 24) out.ConvertDIB_32_24();
    if (c.premultiplied) out.Set_PreMultiplied();
    DString error;
    const std::string path = folder.Native(c.file);
    ASSERT_TRUE(out.Guarda(DString(path.c_str()), &error)) << error.Get_str();
    // Read back through the system's own path form.
    std::string windowsPath = path;
    // Lee must find the file when its path is written with backslashes, although it was saved
    // under the unchanged path.
    for (char& ch : windowsPath) ch = ch == '/' ? '\\' : ch;
    TDibIGformat in;
    ASSERT_TRUE(in.Lee(DString(windowsPath.c_str()), &error)) << error.Get_str();
    EXPECT_EQ(in.Width(), 5);
    EXPECT_EQ(in.AbsHeight(), 3);
    EXPECT_EQ(in.Tiene_Alphas(), c.alphaKept);
    // The pre-multiplied state is itself stored in the .cbmp file, so its colours come back
    // scaled, with the flag set to say so.
    EXPECT_EQ(in.IsPreMultiplied(), c.premultiplied);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) {
        // The comparison is with the bitmap that was saved, not with the formula above, because
        // 565 and grey have already lost detail that no file could bring back.
        TColorIG expected = out.GetPixel(x, y);
        if (!c.alphaKept) expected.alpha = 255;
        EXPECT_EQ(in.GetPixel(x, y), expected) << x << "," << y;
      }
    }
  }
}

TEST(DibIGformat, ExtensionsDecideTheFormat) {
  struct Case {
    const char* name;
    const char* errorStart;
  };
  // "missing.JPG" gets as far as opening the file, so the case of an extension does not matter. In
  // "folder.png\\file" the dot belongs to the folder, so the name counts as having no extension.
  const Case cases[] = {
      {"\\skins\\dark\\commonIcon.svg", "SVG bitmaps are not supported"},
      {"photo.tif", "Unknown bitmap file extension"},
      {"missing.JPG", "Cannot open"},
      {"noextension", "Unknown bitmap file extension"},
      {"folder.png\\file", "Unknown bitmap file extension"},
      {"/no/such/folder/missing.png", "Cannot open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDibIGformat b;
    // The bitmap holds a picture beforehand, so finding it empty afterwards shows that a failed
    // read discards the old contents.
    b.Crea(2, 2, 32);
    DString error;
    EXPECT_FALSE(b.Lee(DString(c.name), &error));
    EXPECT_TRUE(b.IsEmpty());
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with the expected words.
    EXPECT_EQ(std::string(error.Get_str()).rfind(c.errorStart, 0), 0u) << error.Get_str();
    EXPECT_NE(std::string(error.Get_str()).find(c.name), std::string::npos);
  }
  TDibIGformat b;
  b.Crea(1, 1, 32);
  std::string bytes;
  DString error;
  // The format argument may be a file name, a bare extension in any case, or an extension with its
  // dot, as these three calls show.
  EXPECT_FALSE(b.GuardaMemoria(bytes, "x.gif", &error));
  EXPECT_EQ(std::string(error.Get_str()).rfind("Unknown bitmap file extension", 0), 0u);
  EXPECT_TRUE(b.GuardaMemoria(bytes, "PNG", &error));
  EXPECT_TRUE(b.LeeMemoria(bytes.data(), bytes.size(), ".png", &error));
}

TEST_F(FormatFiles, AFailedSaveLeavesNoFile) {
  TDibIGformat b;
  b.Crea(2, 2, 32);
  DString error;
  // The parent folder does not exist, so the file cannot be created. The second half uses a
  // writable folder but an empty bitmap, which must not leave an empty file behind.
  const std::string missingFolder = folder.Native("absent/x.png");
  EXPECT_FALSE(b.Guarda(DString(missingFolder.c_str()), &error));
  EXPECT_FALSE(error.IsEmpty());
  EXPECT_FALSE(folder.Exists("absent/x.png"));
  TDibIGformat empty;
  const std::string path = folder.Native("empty.png");
  EXPECT_FALSE(empty.Guarda(DString(path.c_str()), &error));
  EXPECT_FALSE(folder.Exists("empty.png"));
}

// A Windows bitmap file put together field by field.
std::string Bmp(int32_t width, int32_t height, uint16_t bpp, uint32_t compression,
                const std::vector<uint32_t>& masks, const std::vector<uint8_t>& palette,
                const std::vector<uint8_t>& pixels, uint32_t headerSize = 40) {
  std::string s;
  // Writes the low n bytes of a value, lowest first, as the format demands: put(40, 4) gives 40,
  // 0, 0, 0.
  auto put = [&s](uint64_t v, int n) {
    for (int i = 0; i < n; ++i) s += char((v >> (8 * i)) & 255);
  };
  // Masks after a 40-byte header are extra bytes that push the pixels back. Longer headers contain
  // the masks, so they add nothing here.
  const uint32_t extra = headerSize == 40 ? uint32_t(masks.size() * 4) : 0;
  // The pixels start after the 14-byte file header, the info header, any extra masks and the
  // palette: with four palette entries, 14 + 40 + 0 + 16 = 70.
  const uint32_t offset = 14 + headerSize + extra + uint32_t(palette.size());
  s += "BM";
  put(offset + pixels.size(), 4);
  put(0, 4);
  put(offset, 4);
  put(headerSize, 4);
  put(uint32_t(width), 4);
  // The cast keeps the bits of a negative height, which marks rows stored from the top: -2 is
  // written as FE FF FF FF.
  put(uint32_t(height), 4);
  put(1, 2);
  put(bpp, 2);
  put(compression, 4);
  put(pixels.size(), 4);
  put(0, 8);                   // resolution
  put(palette.size() / 4, 4);  // colours used
  put(0, 4);
  // A longer header always gets four masks, absent ones as 0, which brings it to 56 bytes; the
  // next line fills the rest with zeros, 52 of them for a header of 108.
  for (size_t i = 0; headerSize > 40 && i < 4; ++i) put(i < masks.size() ? masks[i] : 0, 4);
  if (headerSize > 56) s.append(headerSize - 56, '\0');
  for (size_t i = 0; headerSize == 40 && i < masks.size(); ++i) put(masks[i], 4);
  s.append(palette.begin(), palette.end());
  s.append(pixels.begin(), pixels.end());
  return s;
}

TEST(DibIGformat, ReadsEveryBmpDepth) {
  // Palette entries are blue, green, red, unused.
  const std::vector<uint8_t> pal = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
  struct Case {
    const char* name;
    std::string file;
    Picture expected;
    bool alpha;
  };
  // Pixels fill a byte from its high end: the bits 101 give white, black, white, and the bytes 01
  // 30 give indices 0, 1, 3. Stored lines are padded to four bytes. An index past the four palette
  // entries reads as black. 16-bit values are low byte first, so 00 7C is 0x7C00, red in 555. With
  // a positive height the first stored line is the bottom one, which puts red above blue in the
  // plain 32-bit case.
  const Case cases[] = {
      {"1 bit",
       Bmp(3, 1, 1, 0, {}, {0, 0, 0, 0, 255, 255, 255, 0}, {0b10100000, 0, 0, 0}),
       {"#.#"},
       false},
      {"4 bit", Bmp(3, 1, 4, 0, {}, pal, {0x01, 0x30, 0, 0}), {"rg#"}, false},
      {"8 bit, top-down", Bmp(2, -2, 8, 0, {}, pal, {0, 1, 0, 0, 2, 3, 0, 0}), {"rg", "b#"}, false},
      {"8 bit, index beyond the palette", Bmp(1, 1, 8, 0, {}, pal, {9, 0, 0, 0}), {"."}, false},
      {"16 bit 555", Bmp(2, 1, 16, 0, {}, {}, {0x00, 0x7C, 0xE0, 0x03}), {"rg"}, false},
      {"16 bit 565",
       Bmp(2, 1, 16, 3, {0xF800, 0x07E0, 0x001F}, {}, {0x1F, 0x00, 0xFF, 0xFF}),
       {"b#"},
       false},
      {"32 bit", Bmp(1, 2, 32, 0, {}, {}, {255, 0, 0, 0, 0, 0, 255, 0}), {"r", "b"}, false},
      {"32 bit with alpha mask",
       Bmp(1, 1, 32, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000u}, {}, {0, 0, 255, 128}, 108),
       {"r"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDibIGformat b;
    DString error;
    ASSERT_TRUE(b.LeeMemoria(c.file.data(), c.file.size(), "bmp", &error)) << error.Get_str();
    EXPECT_EQ(draw_test::Read(b), c.expected);
    // The fourth byte of a 32-bit pixel counts as alpha only when the header gives it a mask;
    // without one the picture is opaque even though that byte is 0.
    EXPECT_EQ(b.Tiene_Alphas(), c.alpha);
  }
}

// Every broken file is refused with a reason and leaves the bitmap empty.
void ExpectRefused(const std::string& bytes, const char* extension, const char* what) {
  SCOPED_TRACE(what);
  TDibIGformat b;
  // The bitmap is filled first, so that being empty afterwards proves the failed read cleared it.
  b.Crea(3, 3, 32);
  DString error;
  EXPECT_FALSE(b.LeeMemoria(bytes.data(), bytes.size(), extension, &error));
  EXPECT_TRUE(b.IsEmpty());
  EXPECT_FALSE(error.IsEmpty());
}

TEST(DibIGformat, TruncatedFilesAreRefused) {
  for (const char* name : {"rgba_3x2.png", "rgb_2x2.bmp", "alpha_2x1.cbmp"}) {
    const std::string whole = ReadFile(Data(name));
    // An empty string would make whole.size() - 13 wrap round to a huge length, so a missing
    // fixture has to stop the test here.
    ASSERT_FALSE(whole.empty());
    // The pointer starts at the dot, giving ".png" and the like, a form LeeMemoria accepts.
    const char* ext = std::strrchr(name, '.');
    // The last cut falls before the pixel data ends (a PNG cut inside its
    // 12-byte closing chunk still holds the whole picture).
    for (size_t n : {size_t(0), size_t(1), size_t(8), whole.size() / 2, whole.size() - 13}) {
      ExpectRefused(whole.substr(0, n), ext,
                    (std::string(name) + " cut at " + std::to_string(n)).c_str());
    }
  }
  TDibIGformat b;
  EXPECT_FALSE(b.LeeMemoria(nullptr, 0, "png"));
}

TEST(DibIGformat, CorruptFilesAreRefused) {
  const std::string png = ReadFile(Data("rgba_3x2.png"));
  std::string badCrc = png;
  badCrc[png.size() - 20] ^= 0x55;  // inside the compressed pixels
  ExpectRefused(badCrc, "png", "PNG with damaged pixel data");
  std::string hugePng = png;
  // Byte 16 is the highest byte of the width, which PNG stores high byte first: 8 bytes of
  // signature, 4 of chunk length and 4 of chunk type come before it.
  hugePng[16] = 0x7F;  // width 2^30 and more
  ExpectRefused(hugePng, "png", "PNG claiming a huge width");
  ExpectRefused(ReadFile(Data("huge_header.png")), "png", "PNG of 8192 x 8192 from a few bytes");
  {
    // 8192 x 8192 again, its image data announcing 262,155 bytes of which the
    // file holds a few: refused before the bitmap is made.
    static const unsigned char kLiar[] = {
        0x89, 'P',  'N',  'G',  0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 'I',  'H',  'D',  'R',  0x00,
        0x00, 0x20, 0x00, 0x00, 0x00, 0x20, 0x00, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xaa, 0xca, 0x59, 0x00,
        0x04, 0x00, 0x0b, 'I',  'D',  'A',  'T',  0x78, 0x9c, 0x63, 0x60, 0x80, 0x02, 0x00, 0x00, 0x09, 0x00,
        0x01, 0xfb, 0x52, 0xb8, 0xa9, 0x00, 0x00, 0x00, 0x00, 'I',  'E',  'N',  'D',  0xae, 0x42, 0x60, 0x82};
    TDibIGformat b;
    DString error;
    EXPECT_FALSE(b.LeeMemoria(kLiar, sizeof kLiar, "png", &error));
    // The whole message is compared, unlike in ExpectRefused, so a refusal for some other reason
    // does not pass.
    EXPECT_STREQ(error.Get_str(), "PNG: truncated image data") << "an image-data chunk longer than the file";
  }

  // One 24-bit pixel with its padding byte, exactly what a valid 1 x 1 picture needs, so the cases
  // below can each spoil one thing.
  const std::vector<uint8_t> row = {0, 0, 255, 0};
  ExpectRefused(Bmp(0, 1, 24, 0, {}, {}, row), "bmp", "BMP of width 0");
  ExpectRefused(Bmp(1, 0, 24, 0, {}, {}, row), "bmp", "BMP of height 0");
  // The smallest 32-bit integer has no positive counterpart, so its absolute value cannot be
  // formed by simply negating it in 32 bits.
  ExpectRefused(Bmp(1, INT32_MIN, 24, 0, {}, {}, row), "bmp", "BMP of the smallest height");
  ExpectRefused(Bmp(100000, 1, 24, 0, {}, {}, row), "bmp", "BMP too wide");
  ExpectRefused(Bmp(1, 1, 7, 0, {}, {}, row), "bmp", "BMP of 7 bits per pixel");
  ExpectRefused(Bmp(1, 1, 8, 1, {}, {0, 0, 0, 0}, row), "bmp", "BMP compressed by runs");
  // Five 24-bit pixels take 15 bytes, padded to 16, so five lines need 80 bytes where the file
  // holds 4.
  ExpectRefused(Bmp(5, 5, 24, 0, {}, {}, row), "bmp", "BMP with too few pixels");
  // 54 is 14 + 40, so the file ends right after its headers.
  ExpectRefused(Bmp(1, 1, 8, 0, {}, {}, row).substr(0, 54), "bmp", "BMP without its palette");
  std::string liar = Bmp(1, 1, 24, 0, {}, {}, row);
  // Byte 14 is the low byte of the header size, which goes from 40 to 240 while the file has only
  // 58 bytes.
  liar[14] = char(0xF0);  // header size beyond the file
  ExpectRefused(liar, "bmp", "BMP header size beyond the file");
  std::string offset = Bmp(1, 1, 24, 0, {}, {}, row);
  // These are the two low bytes of the pixel offset, which becomes 65535.
  offset[10] = char(0xFF);
  offset[11] = char(0xFF);
  ExpectRefused(offset, "bmp", "BMP pixels beyond the file");
  ExpectRefused("BM", "bmp", "BMP of two bytes");

  const std::string cbmp = ReadFile(Data("alpha_2x1.cbmp"));
  struct Patch {
    const char* what;
    size_t at;
    char value;
  };
  // Each patch changes one byte of a valid 2 x 1 picture. Width and height are four bytes each,
  // low byte first, at 8 and 12, so byte 8 alone sets a small width and byte 15 holds the sign of
  // the height.
  const Patch patches[] = {
      {"wrong magic", 0, 'X'},
      {"version 2", 4, 2},
      {"unknown flag", 6, 4},
      {"width 0", 8, 0},
      {"width 3", 8, 3},
      {"negative height", 15, char(0x80)},
      {"damaged stream", 21, char(0xFF)},
  };
  for (const Patch& p : patches) {
    std::string bad = cbmp;
    bad[p.at] = p.value;
    ExpectRefused(bad, "cbmp", p.what);
  }
  // The file must end exactly where its data does; even one surplus byte is refused.
  ExpectRefused(cbmp + "x", "cbmp", "CBMP with a trailing byte");
  std::string huge = cbmp;
  // Bytes 9 and 13 are the second bytes of width and height, so each side grows by 32 * 256 =
  // 8192.
  huge[9] = huge[13] = 0x20;  // 8192 x 8192 from a few bytes
  ExpectRefused(huge, "cbmp", "CBMP of 8192 x 8192 from a few bytes");
}

}  // namespace
