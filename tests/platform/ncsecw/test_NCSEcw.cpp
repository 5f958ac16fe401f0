// The stand-in ECW library: its raster file is checked whole, views follow
// the library's rules (no supersampling, no empty view), lines come out in
// the asked order, and injected failures land where they are aimed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NCSEcw.h"
#include "NCSEcwRaster.h"
#include "TempFolder.h"

namespace {

class NcsEcwTest : public ::testing::Test {
 protected:
  // Injected failures and the recorded configuration belong to the library, not to a view, so
  // without this they would leak into the next test.
  void TearDown() override { zw_ncsecw::Reset(); }

  // A width x height image: pixel (x, y) band b = 16y + 4x + b.
  std::string Write(const std::string& name, int bands = 3, int width = 4, int height = 3) {
    zw_ncsecw::RasterHeader header;
    header.width = width;
    header.height = height;
    header.bands = static_cast<uint16_t>(bands);
    std::vector<uint8_t> pixels;
    // Bands of a pixel lie next to each other, then pixels, then rows. The default image peaks at
    // 16 * 2 + 4 * 3 + 2 = 46, so values fit a byte and each one names its own pixel and band.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        for (int b = 0; b < bands; ++b) pixels.push_back(static_cast<uint8_t>(16 * y + 4 * x + b));
    folder.Write(name, zw_ncsecw::EncodeRaster(header, pixels));
    return folder.Native(name);
  }

  TempFolder folder;
};

TEST_F(NcsEcwTest, BrokenFilesDoNotOpen) {
  const std::string good = zw_ncsecw::EncodeRaster({}, {});  // width 0: refused
  zw_ncsecw::RasterHeader header;
  header.width = 2;
  header.height = 1;
  // Two pixels in one row with the default band count, so two bytes of data. The damaged cases
  // below are cut from or added to this valid file.
  const std::string one = zw_ncsecw::EncodeRaster(header, {1, 2});
  struct Case {
    const char* name;
    std::string bytes;
    NCSError status;
  };
  const Case cases[] = {
      {"empty", "", NCS_FILE_INVALID},
      {"zero width", good, NCS_FILE_INVALID},
      {"truncated pixels", one.substr(0, one.size() - 1), NCS_FILE_INVALID},
      {"trailing bytes", one + "x", NCS_FILE_INVALID},
      {"truncated header", one.substr(0, 30), NCS_FILE_INVALID},
      {"bad magic", "X" + one.substr(1), NCS_FILE_INVALID},
      {"valid", one, NCS_SUCCESS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.Write("f.ecw", c.bytes);
    NCSFileView* view = nullptr;
    EXPECT_EQ(NCScbmOpenFileView(folder.Native("f.ecw").c_str(), &view, nullptr), c.status);
    // A view is handed out exactly when the open succeeds; a refused file must leave the pointer
    // null.
    EXPECT_EQ(view != nullptr, c.status == NCS_SUCCESS);
    if (view) NCScbmCloseFileViewEx(view, 1);
  }
  NCSFileView* view = nullptr;
  EXPECT_EQ(NCScbmOpenFileView(folder.Native("none.ecw").c_str(), &view, nullptr), NCS_FILE_OPEN_FAILED);
  // Counts the views still open, so it fails if a refused open left one behind.
  EXPECT_EQ(zw_ncsecw::OpenViews(), 0);
}

TEST_F(NcsEcwTest, ViewsFollowTheLibrarysRules) {
  NCSFileView* view = nullptr;
  ASSERT_EQ(NCScbmOpenFileView(Write("a.ecw").c_str(), &view, nullptr), NCS_SUCCESS);
  NCSFileViewFileInfo* info = nullptr;
  ASSERT_EQ(NCScbmGetViewFileInfo(view, &info), NCS_SUCCESS);
  EXPECT_EQ(info->width, 4);
  EXPECT_EQ(info->height, 3);
  EXPECT_EQ(info->bands, 3);
  EXPECT_STREQ(info->datum, "WGS84");
  const uint32_t bands[] = {0, 1, 2};
  const uint32_t badBand[] = {3};
  // The corners are inclusive: 0 to 3 is four columns, and asking for five output columns would
  // need supersampling.
  EXPECT_EQ(NCScbmSetFileView(view, 3, bands, 0, 0, 3, 2, 5, 3), NCS_SUPERSAMPLE_VIEW);
  EXPECT_EQ(NCScbmSetFileView(view, 3, bands, 0, 0, 3, 2, 0, 3), NCS_ZERO_SIZE_VIEW);
  // The left edge 2 lies beyond the right edge 1, which counts as an empty view, not as one
  // outside the file.
  EXPECT_EQ(NCScbmSetFileView(view, 3, bands, 2, 0, 1, 2, 1, 1), NCS_ZERO_SIZE_VIEW);
  EXPECT_EQ(NCScbmSetFileView(view, 3, bands, -1, 0, 3, 2, 4, 3), NCS_VIEW_OUTSIDE_FILE);
  // The image has bands 0 to 2, so band 3 does not exist.
  EXPECT_EQ(NCScbmSetFileView(view, 1, badBand, 0, 0, 3, 2, 4, 3), NCS_INVALID_ARGUMENTS);
  uint8_t line[12];
  // None of the refused calls above may have left a view set.
  EXPECT_EQ(NCScbmReadViewLineBGR(view, line), NCS_NO_VIEW_SET);

  ASSERT_EQ(NCScbmSetFileView(view, 3, bands, 1, 1, 2, 2, 2, 2), NCS_SUCCESS);
  ASSERT_EQ(NCScbmReadViewLineBGR(view, line), NCS_SUCCESS);
  // The first line of the view is row 1, from column 1. Pixel (1, 1) holds 20, 21, 22 and pixel
  // (2, 1) holds 24, 25, 26; BGR order reverses the bands within each pixel.
  EXPECT_EQ(std::vector<uint8_t>(line, line + 6), (std::vector<uint8_t>{22, 21, 20, 26, 25, 24}));
  uint8_t r[2], g[2], b[2];
  uint8_t* lines[] = {r, g, b};
  ASSERT_EQ(NCScbmReadViewLineBIL(view, lines), NCS_SUCCESS);
  // The second read moves on to row 2, now with one buffer per band: band 0 at column 1 is 32 + 4
  // = 36, band 2 at column 2 is 32 + 8 + 2 = 42.
  EXPECT_EQ(r[0], 36);
  EXPECT_EQ(b[1], 42);
  EXPECT_EQ(NCScbmReadViewLineBIL(view, lines), NCS_NO_VIEW_SET) << "only two lines in this view";
  EXPECT_EQ(NCScbmCloseFileViewEx(view, 1), NCS_SUCCESS);
}

TEST_F(NcsEcwTest, InjectedFailuresAndConfiguration) {
  NCSFileView* view = nullptr;
  zw_ncsecw::FailCall(zw_ncsecw::Call::Open, 5);
  EXPECT_EQ(NCScbmOpenFileView(Write("a.ecw").c_str(), &view, nullptr), 5);
  // The injected open failure has to be lifted before the same file can be opened for the rest of
  // the test.
  zw_ncsecw::Reset();
  ASSERT_EQ(NCScbmOpenFileView(folder.Native("a.ecw").c_str(), &view, nullptr), NCS_SUCCESS);
  const uint32_t band[] = {0};
  ASSERT_EQ(NCScbmSetFileView(view, 1, band, 0, 0, 3, 2, 4, 3), NCS_SUCCESS);
  // The last argument lets one call through first, so the first line reads well and the second
  // fails with 9.
  zw_ncsecw::FailCall(zw_ncsecw::Call::ReadLine, 9, 1);
  uint8_t line[4];
  uint8_t* lines[] = {line};
  EXPECT_EQ(NCScbmReadViewLineBIL(view, lines), NCS_SUCCESS);
  EXPECT_EQ(NCScbmReadViewLineBIL(view, lines), 9);
  zw_ncsecw::FailCall(zw_ncsecw::Call::Close, 3);
  EXPECT_EQ(NCScbmCloseFileViewEx(view, 1), 3);
  EXPECT_EQ(zw_ncsecw::OpenViews(), 0) << "closed even when the close reports an error";
  int32_t type = 0, value = 0;
  zw_ncsecw::LastConfig(type, value);
  // After the reset a type of -1 means that nothing has been configured yet.
  EXPECT_EQ(type, -1);
  NCSecwSetConfig(2, 0);
  zw_ncsecw::LastConfig(type, value);
  EXPECT_EQ(type, 2);
  EXPECT_EQ(value, 0);
}

}  // namespace
