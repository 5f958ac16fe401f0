// The tile images the host reads for downloading plug-ins: PNG and JPEG by
// their content, and everything else refused with a reason.
#include <gtest/gtest.h>

#include <string>

#include "PlugInTiles.h"
#include "TileImages.h"

namespace {

bool Decode(const std::string& bytes, TDibIGformat& bitmap, DString& error) {
  return DecodeTile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), bitmap, error);
}

TEST(PlugInTiles, ReadsPngAndJpegByTheirContent) {
  for (const std::string& bytes : {wms_test::MakePng(24, 16), wms_test::MakeJpeg(24, 16)}) {
    TDibIGformat bitmap;
    DString error;
    ASSERT_TRUE(Decode(bytes, bitmap, error)) << error.Get_str();
    EXPECT_EQ(bitmap.Width(), 24);
    EXPECT_EQ(bitmap.AbsHeight(), 16);
    EXPECT_EQ(bitmap.BitsPerPixel(), 32);
    const TColorIG c = bitmap.GetPixel(12, 12);  // the yellow block
    EXPECT_NEAR(c.red, 220, 8);
    EXPECT_NEAR(c.blue, 40, 8);
  }
}

TEST(PlugInTiles, RefusesWhatIsNoImage) {
  std::string huge = wms_test::MakeJpeg(16, 16);
  const size_t frame = huge.find("\xFF\xC0");  // the frame header: its height and width follow
  ASSERT_NE(frame, std::string::npos);
  huge[frame + 5] = huge[frame + 7] = '\x7F';  // 32512 x 32512
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
  };
  const Case cases[] = {
      {"empty", "", "the tile is not a PNG or JPEG image"},
      {"text", "<html>busy</html>", "the tile is not a PNG or JPEG image"},
      {"a JPEG start only", "\xFF\xD8\xFF", nullptr},
      {"a huge JPEG", huge, "JPEG image too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDibIGformat bitmap;
    DString error;
    EXPECT_FALSE(Decode(c.bytes, bitmap, error));
    EXPECT_FALSE(error.IsEmpty());
    if (c.error) {
      EXPECT_STREQ(error.Get_str(), c.error);
    }
    EXPECT_TRUE(bitmap.IsEmpty());
  }
}

}  // namespace
