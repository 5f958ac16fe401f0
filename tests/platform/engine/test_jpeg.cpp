// JPEG photos: colour spaces, the EXIF orientation and mark point, broken
// and truncated files, and photos never written over. The test files are
// made with libjpeg itself (TestJpeg.h), so each case shows what it holds.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "DibIGformat.h"
#include "TempFolder.h"
#include "TestJpeg.h"
#include "jpeglib.h"

namespace {

// Left half one colour, right half another.
TPhoto Halves(std::vector<uint8_t> left, std::vector<uint8_t> right, J_COLOR_SPACE space) {
  // Keeps the photo's default size. left and right need the same number of values: the component
  // count comes from left alone, and the samples are interleaved row by row, so a 16 by 8 RGB
  // photo holds 16 * 8 * 3 = 384 of them.
  TPhoto photo;
  photo.space = space;
  photo.components = int(left.size());
  for (int y = 0; y < photo.height; ++y)
    for (int x = 0; x < photo.width; ++x)
      for (uint8_t v : x < photo.width / 2 ? left : right) photo.pixels.push_back(v);
  return photo;
}

// A little-endian EXIF block: orientation in IFD0 and the subject location
// in the EXIF directory.
std::string Exif(int orientation, int markX, int markY) {
  // The length is given because the text holds zero bytes, which would end a plain literal early.
  // Offsets in the block count from "II", six bytes in.
  std::string b("Exif\0\0II*\0\x08\0\0\0", 14);
  auto u16 = [&b](int v) { b += char(v & 0xFF), b += char((v >> 8) & 0xFF); };
  auto u32 = [&](int v) { u16(v & 0xFFFF), u16(v >> 16); };
  u16(2);                                   // IFD0 at 8: two entries
  u16(0x0112), u16(3), u32(1), u16(orientation), u16(0);
  // 38 is where IFD0 ends: 8, plus 2 for the count, two entries of 12 and 4 for the closing link.
  // A new entry in IFD0 moves it.
  u16(0x8769), u16(4), u32(1), u32(38);     // the EXIF directory at 38
  u32(0);
  u16(1);                                   // EXIF directory: one entry
  // Two 16-bit values fill the entry's four-byte value field exactly, so the point is stored in
  // place, with no offset.
  u16(0xA214), u16(3), u32(2), u16(markX), u16(markY);
  u32(0);
  return b;
}

// JPEG is lossy, so a colour may come back up to 12 off in each channel.
bool Near(const TColorIG& c, int r, int g, int b) {
  return std::abs(c.red - r) <= 12 && std::abs(c.green - g) <= 12 && std::abs(c.blue - b) <= 12;
}

bool Load(TDibIGformat& bitmap, const std::string& bytes, DString* error = nullptr) {
  return bitmap.LeeMemoria(bytes.data(), bytes.size(), "jpg", error);
}

}  // namespace

TEST(Jpeg, ReadsEveryColourSpace) {
  struct Case {
    const char* name;
    TPhoto photo;
    int left[3], right[3];
  };
  const Case cases[] = {
      {"rgb", Halves({255, 0, 0}, {0, 0, 255}, JCS_RGB), {255, 0, 0}, {0, 0, 255}},
      {"grey", Halves({40}, {200}, JCS_GRAYSCALE), {40, 40, 40}, {200, 200, 200}},
      // Adobe's CMYK is stored inverted: 0 is full ink.
      {"cmyk", Halves({0, 255, 255, 255}, {255, 255, 255, 0}, JCS_CMYK), {0, 255, 255}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDibIGformat bitmap;
    DString error;
    ASSERT_TRUE(Load(bitmap, Encode(c.photo), &error)) << error.Get_str();
    EXPECT_EQ(bitmap.Width(), 16);
    // A negative height is the DIB convention for rows stored from the top down.
    EXPECT_EQ(bitmap.Height(), -8);
    EXPECT_EQ(bitmap.BitsPerPixel(), 32);
    EXPECT_FALSE(bitmap.Tiene_Alphas());
    // Both samples lie well away from the colour edge at x = 8, where compression may blend the
    // halves.
    EXPECT_TRUE(Near(bitmap.GetPixel(2, 3), c.left[0], c.left[1], c.left[2]));
    EXPECT_TRUE(Near(bitmap.GetPixel(13, 5), c.right[0], c.right[1], c.right[2]));
    EXPECT_EQ(bitmap.GetRotacion(), 0);
  }
}

TEST(Jpeg, ExifGivesOrientationAndMarkPoint) {
  struct Case {
    int orientation, rotation;
  };
  // The rotation counts quarter turns clockwise: orientation 6 needs one, 3 two and 8 three.
  const Case cases[] = {{1, 0}, {6, 1}, {3, 2}, {8, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation);
    TPhoto photo = Halves({10, 20, 30}, {10, 20, 30}, JCS_RGB);
    photo.app1 = Exif(c.orientation, 3, 2);
    TDibIGformat bitmap;
    ASSERT_TRUE(Load(bitmap, Encode(photo)));
    EXPECT_EQ(bitmap.GetRotacion(), c.rotation);
    TPointIG mark;
    ASSERT_TRUE(bitmap.GetMarkPoint_Exif(mark));
    // The mark stays in the stored picture's coordinates: it is (3, 2) for each orientation, not
    // turned with it.
    EXPECT_EQ(mark, TPointIG(3, 2));
    bitmap.RemoveMarkPoint_Exif();
    EXPECT_FALSE(bitmap.GetMarkPoint_Exif(mark));
  }
  // A damaged EXIF block, or a mark outside the picture, is left out.
  TPhoto photo = Halves({10, 20, 30}, {10, 20, 30}, JCS_RGB);
  // The whole block has 62 bytes; 30 keep the orientation entry but cut the link to the EXIF
  // directory two bytes in.
  photo.app1 = Exif(6, 99, 2).substr(0, 30);
  TDibIGformat bitmap;
  ASSERT_TRUE(Load(bitmap, Encode(photo)));
  TPointIG mark;
  EXPECT_FALSE(bitmap.GetMarkPoint_Exif(mark));
  // The block is whole this time, but x = 99 lies beyond the 16-pixel width.
  photo.app1 = Exif(1, 99, 2);
  ASSERT_TRUE(Load(bitmap, Encode(photo)));
  EXPECT_FALSE(bitmap.GetMarkPoint_Exif(mark));
}

TEST(Jpeg, BrokenFilesFailWithAnError) {
  const std::string good = Encode(Halves({255, 0, 0}, {0, 0, 255}, JCS_RGB));
  std::string corrupt = good;
  // The last two bytes, the end-of-image marker, are kept, so only the data is damaged and not the
  // file's ending.
  for (size_t i = corrupt.size() / 2; i < corrupt.size() - 2; ++i) corrupt[i] = char(0xFF);
  const std::string cases[] = {
      "",
      "not a jpeg",
      std::string("\xFF\xD8\xFF\xE0", 4),
      good.substr(0, good.size() / 2),   // truncated
      good.substr(0, 40),                // headers only
      corrupt,
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes.size());
    TDibIGformat bitmap;
    DString error;
    // libjpeg by itself only warns about a scan that is cut short and fills in the rest, so the
    // loader has to treat that as a failure.
    EXPECT_FALSE(Load(bitmap, bytes, &error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_TRUE(bitmap.IsEmpty());
  }
}

TEST(Jpeg, PhotosAreReadOnlyAndReducedInMemory) {
  TempFolder folder;
  TPhoto photo = Halves({255, 0, 0}, {0, 0, 255}, JCS_RGB);
  photo.width = 300;
  photo.height = 100;
  // The buffer made for the default size has to be replaced along with width and height, or it
  // would not match them.
  photo.pixels.assign(size_t(300 * 100 * 3), 128);
  const std::string bytes = Encode(photo);
  folder.Write("photo.jpg", bytes);
  const DString path(folder.Native("photo.jpg").c_str());

  TDibIGformat bitmap;
  DString error;
  ASSERT_TRUE(bitmap.Lee(path, &error)) << error.Get_str();
  ASSERT_TRUE(bitmap.ReduceImageSizeMax(100, false));
  EXPECT_EQ(bitmap.Width(), 100);
  // The ratio is kept and the fraction dropped: 100 * 100 / 300 gives 33.
  EXPECT_EQ(bitmap.AbsHeight(), 33);
  EXPECT_FALSE(bitmap.Guarda(path, &error));
  EXPECT_FALSE(error.IsEmpty());
  // The refused save must leave the file as it was, byte for byte, though the bitmap in memory is
  // now smaller.
  EXPECT_EQ(folder.Read("photo.jpg"), bytes);
}
