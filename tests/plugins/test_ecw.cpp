// The ECW plug-in through the host: identification, zones checked on their
// pixels at several scales and offsets, calibration, and every failure.
#include <cstring>

#include "EcwFixture.h"
#include "PlugInInterface.h"

using ecw_test::EcwTest;
using ecw_test::Sample;

namespace {

// Keeps the top 5, 6 and 5 bits of red, green and blue, red highest; the low bits are cut off, not
// rounded. Pixel (0, 0) of a test image is (0, 85, 170), which gives 0 | 21 << 5 | 21 = 0x02B5.
uint16_t Pack565(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<uint16_t>((r & 0xF8) << 8 | (g >> 2) << 5 | b >> 3);
}

// A row is a run of bytes, so a pixel starts at byte 2 * x. Copying the two bytes avoids reading
// them through a uint16_t pointer, which would break the aliasing rules.
uint16_t Pixel16(const TDibIG& bitmap, int x, int y) {
  uint16_t value;
  std::memcpy(&value, bitmap.Row(y) + 2 * x, 2);
  return value;
}

// The image pixel that output pixel i of n stands for, over first .. last.
int Source(int first, int last, int i, int n) { return first + (2 * i + 1) * (last - first + 1) / (2 * n); }

TEST_F(EcwTest, IdentifiesItselfAndConfiguresTheLibrary) {
  EXPECT_EQ(host->Version(), 4);
  EXPECT_EQ(host->VersionPriv(), 1);
  EXPECT_STREQ(host->VersionStr(), "ZuntePlugIn_ECW");
  EXPECT_STREQ(host->FileKinds(), "1|ECW Images|ECW|2|ECW Maps|ECW|");
  EXPECT_EQ(host->Codepage(), 0);
  const std::vector<std::string> expected = {
      "ZuntePlugIn_Abre_Raster", "ZuntePlugIn_Abre_Zona", "ZuntePlugIn_Cierra_Raster",
      "ZuntePlugIn_GetTipoArchivos", "ZuntePlugIn_Init", "ZuntePlugIn_Lee_Calibracion",
      "ZuntePlugIn_Version", "ZuntePlugIn_VersionPriv", "ZuntePlugIn_VersionStr"};
  // The comparison covers order as well as names, so a new export must be added here at its
  // alphabetical place.
  EXPECT_EQ(host->Exports(), expected);
  // The ordinals count from 1 in the order of the list above, where ZuntePlugIn_Init is fifth. A
  // name outside the list gives 0.
  EXPECT_EQ(host->Ordinal("ZuntePlugIn_Init"), 5);
  EXPECT_EQ(host->Ordinal("ZuntePlugIn_GetCodepage"), 0);
  // SetUp resets the library before it loads the plug-in, so the pair read below belongs to this
  // load. Both start at 0, so it is the type of 2 that proves a configuration was recorded.
  int32_t type = 0, value = 0;
  zw_ncsecw::LastConfig(type, value);
  EXPECT_EQ(type, 2);
  EXPECT_EQ(value, 0);
}

TEST_F(EcwTest, ColourImageGives565ZonesAtEveryScaleAndOffset) {
  const std::string path = Write("rgb.ecw", 40, 30, 3);
  DString error;
  // The map is a local of the test body, so it is gone before TearDown resets the library and
  // before the fixture drops the host.
  auto map = host->OpenMap(path.c_str(), error);
  ASSERT_TRUE(map) << error.Get_str();
  EXPECT_EQ(map->Width(), 40);
  EXPECT_EQ(map->Height(), 30);
  EXPECT_EQ(map->BitsPerPixel(), 24);
  EXPECT_EQ(map->Record().hostFlag, 0);
  EXPECT_EQ(map->Options(),
            "cache_it=1\r\ncache_dx=128\r\ncache_dy=128\r\ncache_quality=0.25\r\nbarritas=0\r\ncutsburder=1\r\n"
            "cache_multithread=1\r\n");
  struct Case {
    int left, right, top, bottom, width, height;
  };
  const Case cases[] = {
      {0, 39, 0, 29, 40, 30},   // whole image, one to one
      {0, 39, 0, 29, 20, 15},   // half size
      {10, 29, 5, 24, 7, 3},    // an inner piece, odd scale
      {35, 39, 28, 29, 5, 2},   // the bottom-right corner
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << "," << c.top << " " << c.width << "x" << c.height);
    TPlugInZone zone;
    ASSERT_TRUE(map->Zone(c.left, c.right, c.top, c.bottom, c.width, c.height, zone, error)) << error.Get_str();
    // Size and depth are asserted, not just expected: the loops below index rows by these numbers
    // and would read outside the bitmap if they were wrong.
    ASSERT_EQ(zone.bitmap.Width(), c.width);
    ASSERT_EQ(zone.bitmap.AbsHeight(), c.height);
    ASSERT_EQ(zone.bitmap.BitsPerPixel(), 16);
    EXPECT_TRUE(zone.palette.empty());
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const int sx = Source(c.left, c.right, x, c.width);
        const int sy = Source(c.top, c.bottom, y, c.height);
        // Each output pixel must equal the image pixel under its centre, with no blending. For
        // columns 10 to 29 shown at width 7, output 0 reads 10 + 1 * 20 / 14 = 11 and output 6
        // reads 10 + 13 * 20 / 14 = 28. At one to one the formula gives back the pixel itself.
        ASSERT_EQ(Pixel16(zone.bitmap, x, y), Pack565(Sample(sx, sy, 0), Sample(sx, sy, 1), Sample(sx, sy, 2)))
            << "at " << x << "," << y;
      }
    }
  }
}

TEST_F(EcwTest, OneBandImageGivesGreyPaletteZones) {
  const std::string path = Write("grey.ecw", 16, 8, 1);
  DString error;
  auto map = host->OpenMap(path.c_str(), error);
  ASSERT_TRUE(map) << error.Get_str();
  EXPECT_EQ(map->BitsPerPixel(), 8);
  TPlugInZone zone;
  ASSERT_TRUE(map->Zone(4, 11, 2, 7, 4, 3, zone, error)) << error.Get_str();
  ASSERT_EQ(zone.bitmap.BitsPerPixel(), 8);
  ASSERT_EQ(zone.palette.size(), 256u);
  // Three entries of the grey ramp are checked, each with its index repeated in all three colour
  // bytes; with such a palette the 8-bit pixels are the band values themselves.
  EXPECT_EQ(zone.palette[0], 0u);
  EXPECT_EQ(zone.palette[0x80], 0x808080u);
  EXPECT_EQ(zone.palette[255], 0xFFFFFFu);
  // Columns 4 to 11 at width 4 read 5, 7, 9 and 11, and rows 2 to 7 at height 3 read 3, 5 and 7.
  // The first pixel is thus Sample(5, 3, 0) = 35 + 39 = 74.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(zone.bitmap.Row(y)[x], Sample(Source(4, 11, x, 4), Source(2, 7, y, 3), 0));
}

// The expected values are written out instead of coming from Pack565, so a mistake shared by the
// helper and the plug-in, such as red and blue swapped, still shows here.
TEST_F(EcwTest, PureColoursPackTo565) {
  zw_ncsecw::RasterHeader header;
  header.width = 3;
  header.height = 1;
  header.bands = 3;
  // Bands are interleaved pixel by pixel, red first: one blue, one green and one red pixel.
  const std::vector<uint8_t> rgb = {0, 0, 255, 0, 255, 0, 255, 0, 0};
  folder.Write("pure.ecw", zw_ncsecw::EncodeRaster(header, rgb));
  DString error;
  auto map = host->OpenMap(SystemPath("pure.ecw").c_str(), error);
  ASSERT_TRUE(map);
  TPlugInZone zone;
  ASSERT_TRUE(map->Zone(0, 2, 0, 0, 3, 1, zone, error));
  EXPECT_EQ(Pixel16(zone.bitmap, 0, 0), 0x001F);
  EXPECT_EQ(Pixel16(zone.bitmap, 1, 0), 0x07E0);
  EXPECT_EQ(Pixel16(zone.bitmap, 2, 0), 0xF800);
}

TEST_F(EcwTest, ZonesPastTheEdgeAreCutAndNeverSupersampled) {
  const std::string path = Write("wide.ecw", 1000, 100, 1);
  DString error;
  auto map = host->OpenMap(path.c_str(), error);
  ASSERT_TRUE(map);
  // The last two fields are the size the bitmap must have, which can be smaller than the size
  // asked for.
  struct Case {
    int left, right, top, bottom, width, height;
    int outWidth, outHeight;
  };
  const Case cases[] = {
      {0, 999, 0, 9, 250, 10, 250, 10},     // 1000 columns asked at 250
      {0, 999, 0, 9, 2000, 10, 1000, 10},   // ... and at 2000: one pixel per column at most
      {900, 1000, 0, 9, 50, 10, 50, 10},    // right = W: cut, the width kept
      {900, 1010, 0, 9, 111, 10, 100, 10},  // right = W + 10: 111 * 99 / 110 + 1 = 100
      {0, 9, 90, 110, 10, 21, 10, 10},      // bottom past the edge scales the height: 21 * 9 / 20 + 1 = 10
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << ".." << c.right << " at " << c.width);
    TPlugInZone zone;
    ASSERT_TRUE(map->Zone(c.left, c.right, c.top, c.bottom, c.width, c.height, zone, error)) << error.Get_str();
    EXPECT_EQ(zone.bitmap.Width(), c.outWidth);
    EXPECT_EQ(zone.bitmap.AbsHeight(), c.outHeight);
  }
}

TEST_F(EcwTest, CalibrationFromTheImagesGeoreference) {
  zw_ncsecw::RasterHeader header;
  header.originX = 1000;
  header.originY = 2000;
  header.cellSizeX = 2;
  header.cellSizeY = -2;
  header.datum = "ED50";
  header.projection = "UTM30";
  const std::string path = Write("cal.ecw", 100, 50, 3, header);
  std::string text;
  DString error;
  ASSERT_TRUE(host->Calibration(path.c_str(), text, error)) << error.Get_str();
  // The three points come from the origin plus pixels times cell size: P1 is 1000 + 100 * 2 = 1200
  // across, P2 is 2000 + 50 * -2 = 1900 down. They lie at the full width and height, one past the
  // last pixel.
  const std::string expected =
      "Zuntemap MAP File\r\n<Header>\r\nVersion=2\r\nProjection=99,UTM30\r\nCoordinates=-1\r\nDatum=ED50\r\n"
      "</Header>\r\n<Map>\r\nBitmap=" + path + "\r\nBitmapWidth=100\r\nBitmapHeight=50\r\nBitsPerPixel=0\r\n"
      "</Map>\r\n<Calibration>\r\nP0=0,0,A,1000.00000000,2000.00000000\r\n"
      "P1=100,0,A,1200.00000000,2000.00000000\r\nP2=0,50,A,1000.00000000,1900.00000000\r\n</Calibration>\r\n";
  EXPECT_EQ(text, expected);
  // Calibration opens a view of its own and must release it before returning.
  EXPECT_EQ(zw_ncsecw::OpenViews(), 0);
}

TEST_F(EcwTest, CalibrationOfALongPathIsWrittenWhole) {
  // The name has 204 characters, within the usual limit of 255 for a file name. With the 900 of
  // the projection the text must pass 1000 characters, and finding the closing tag shows that its
  // end was not lost.
  const std::string name = std::string(200, 'n') + ".ecw";
  zw_ncsecw::RasterHeader header;
  header.projection = std::string(900, 'p');
  const std::string path = Write(name, 4, 4, 1, header);
  std::string text;
  DString error;
  ASSERT_TRUE(host->Calibration(path.c_str(), text, error));
  EXPECT_GT(text.size(), 1000u);
  EXPECT_NE(text.find("Bitmap=" + path + "\r\n"), std::string::npos);
  EXPECT_NE(text.find("</Calibration>\r\n"), std::string::npos);
}

TEST_F(EcwTest, FailuresGiveTheirMessages) {
  const std::string path = Write("img.ecw", 20, 10, 3);
  DString error;
  EXPECT_FALSE(host->OpenMap(SystemPath("missing.ecw").c_str(), error));
  EXPECT_STREQ(error.Get_str(), "Error in NCScbmOpenFileView");
  std::string text;
  EXPECT_FALSE(host->Calibration(SystemPath("missing.ecw").c_str(), text, error));
  EXPECT_STREQ(error.Get_str(), "Error in NCScbmOpenFileView");

  // The failure stays armed for both calls below, until Reset. It strikes after the view has been
  // opened, so the count of open views shows that the error path closes it.
  zw_ncsecw::FailCall(zw_ncsecw::Call::FileInfo, 7);
  // A marker text, to tell a message that was cleared from one that was never written.
  error = "untouched";
  EXPECT_FALSE(host->OpenMap(path.c_str(), error));
  EXPECT_STREQ(error.Get_str(), "");  // no message for missing file information
  EXPECT_FALSE(host->Calibration(path.c_str(), text, error));
  EXPECT_EQ(zw_ncsecw::OpenViews(), 0);
  zw_ncsecw::Reset();

  auto map = host->OpenMap(path.c_str(), error);
  ASSERT_TRUE(map);
  // The first three fields go to FailCall, the next three to Zone. Where the status is 0, the
  // failure comes from the requested zone itself.
  struct Case {
    zw_ncsecw::Call call;
    NCSError status;
    int skip;
    int left, right, width;
    const char* message;
  };
  // A failed SetView shows its status in the message; a failed ReadLine does not, so the 41
  // appears nowhere.
  const Case cases[] = {
      {zw_ncsecw::Call::SetView, 0, 0, 0, 19, 0, "ECW error: Supersample or Zero Size."},
      {zw_ncsecw::Call::SetView, 99, 0, 0, 25, 10, "Could not open view  Error = 99"},
      {zw_ncsecw::Call::SetView, 0, 0, -5, 25, 10, "Could not open view  Error = 26"},  // passed on unchanged
      {zw_ncsecw::Call::ReadLine, 41, 2, 0, 25, 10, "Error reading ECW bits"},
      {zw_ncsecw::Call::SetView, 0, 0, 20, 25, 10, "ECW error: Supersample or Zero Size."},  // past the edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    zw_ncsecw::FailCall(c.call, c.status, c.skip);
    TPlugInZone zone;
    EXPECT_FALSE(map->Zone(c.left, c.right, 0, 9, c.width, 5, zone, error));
    EXPECT_STREQ(error.Get_str(), c.message);
    // Drops the armed failure while the map is open; the view itself survives, as the last Zone of
    // this test needs.
    zw_ncsecw::Reset();
  }
  TPlugInZone zone;
  // The image has 10 rows, so row 10 is the first one outside.
  EXPECT_FALSE(map->Zone(0, 5, 10, 12, 3, 3, zone, error));  // top past the bottom edge
  EXPECT_TRUE(map->Zone(0, 19, 0, 9, 20, 10, zone, error)) << "the map stays usable";
}

TEST_F(EcwTest, ImagesOfOtherBandCountsAreRefused) {
  for (int bands : {2, 4}) {
    SCOPED_TRACE(bands);
    const std::string path = Write("bands" + std::to_string(bands) + ".ecw", 8, 8, bands);
    DString error;
    EXPECT_FALSE(host->OpenMap(path.c_str(), error));
    EXPECT_EQ(std::string(error.Get_str()), "ECW error: unsupported band count " + std::to_string(bands));
    // A refused image must not leave its view open.
    EXPECT_EQ(zw_ncsecw::OpenViews(), 0);
  }
}

TEST_F(EcwTest, ClosingTwiceIsHarmlessAndClosedMapsGiveNoZones) {
  const std::string path = Write("img.ecw", 8, 8, 3);
  DString error;
  auto map = host->OpenMap(path.c_str(), error);
  ASSERT_TRUE(map);
  EXPECT_EQ(zw_ncsecw::OpenViews(), 1);
  map->Close();
  EXPECT_FALSE(map->IsOpen());
  map->Close();
  // Still 0 after two closes, so the second one released nothing more.
  EXPECT_EQ(zw_ncsecw::OpenViews(), 0);
  TPlugInZone zone;
  error = "untouched";
  EXPECT_FALSE(map->Zone(0, 7, 0, 7, 8, 8, zone, error));
  EXPECT_STREQ(error.Get_str(), "");
}

TEST_F(EcwTest, SeveralMapsStayOpenAtOnce) {
  const std::string a = Write("a.ecw", 8, 8, 3);
  const std::string b = Write("b.ecw", 6, 4, 1);
  DString error;
  auto first = host->OpenMap(a.c_str(), error);
  auto second = host->OpenMap(b.c_str(), error);
  ASSERT_TRUE(first && second);
  TPlugInZone zone;
  // The map opened last is read first, then the earlier one. Their depths differ, so state shared
  // between maps would show as a wrong bit count.
  ASSERT_TRUE(second->Zone(0, 5, 0, 3, 6, 4, zone, error));
  EXPECT_EQ(zone.bitmap.BitsPerPixel(), 8);
  ASSERT_TRUE(first->Zone(0, 7, 0, 7, 8, 8, zone, error));
  EXPECT_EQ(zone.bitmap.BitsPerPixel(), 16);
  // Dropping the handle closes that map without a call to Close, and leaves the other map's view
  // open.
  first.reset();
  EXPECT_EQ(zw_ncsecw::OpenViews(), 1);
}

}  // namespace
