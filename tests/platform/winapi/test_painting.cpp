// Painting requests and drawing into the frame buffer: coalesced WM_PAINT,
// synchronous updates, device contexts, blits from every DIB layout,
// transparent blits, recording, and the PNG dump.
#include <png.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "WindowTesting.h"
#include "zw_resource.h"

namespace {

using zw_test::Count;
using zw_test::Log;

// Pixels read back from a frame are 0xAARRGGBB with an opaque alpha byte, whereas a COLORREF has
// red in its lowest byte and no alpha. RGB(255, 0, 0) is therefore 0x000000FF when drawn and
// 0xFFFF0000 when read back.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;

// Gives a test a shown 8 x 6 window whose first messages are already handled, so that message
// counts start from zero. Tests draw through window contexts and then look at single pixels with
// Pixel().
class Painting : public zw_test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window_ = MakeWindow(8, 6);
    // Showing the window leaves a first paint waiting. It has to be delivered before the log is
    // cleared, or it would be counted as the test's own WM_PAINT.
    zw_display::RunPending();
    Log().clear();
  }

  // Reads the frame anew on each call, so a test can look between two drawing steps. Rows lie one
  // after another from the top: in the 8 pixel wide window, (3, 1) is element 1 * 8 + 3 = 11. The
  // index is not checked, so x and y must lie inside the frame.
  uint32_t Pixel(int x, int y) const {
    const zw_display::Frame frame = zw_display::ReadFrame(window_);
    return frame.pixels[static_cast<size_t>(y) * frame.width + x];
  }

  HWND window_ = nullptr;
};

TEST_F(Painting, ManyInvalidationsGiveOneCoalescedPaint) {
  const RECT a{1, 1, 2, 2};
  const RECT b{5, 3, 7, 4};
  InvalidateRect(window_, &a, FALSE);
  InvalidateRect(window_, &b, FALSE);
  // Invalidating the same area again must neither enlarge the update area nor add a second paint.
  InvalidateRect(window_, &a, FALSE);
  RECT update{};
  ASSERT_TRUE(GetUpdateRect(window_, &update, FALSE));
  // The update rectangle is the bounding box of both areas: left and top come from a (1, 1), right
  // and bottom from b (7, 4).
  EXPECT_EQ(1, update.left);
  EXPECT_EQ(1, update.top);
  EXPECT_EQ(7, update.right);
  EXPECT_EQ(4, update.bottom);
  zw_display::RunPending();
  EXPECT_EQ(1u, Count(window_, WM_PAINT));
  // Handling the WM_PAINT must also have validated the window; an update area left over would give
  // another paint on the next run.
  EXPECT_FALSE(GetUpdateRect(window_, nullptr, FALSE));
}

TEST_F(Painting, UpdateWindowPaintsAtOnceAndOnlyWhenNeeded) {
  // Nothing is invalid yet, so this call must send no message at all.
  UpdateWindow(window_);
  EXPECT_EQ(0u, Count(window_, WM_PAINT));
  InvalidateRect(window_, nullptr, FALSE);
  UpdateWindow(window_);
  // The count is checked before any RunPending(), which shows that UpdateWindow called the window
  // procedure directly. The zero from RunPending() afterwards shows that no second paint was left
  // waiting.
  EXPECT_EQ(1u, Count(window_, WM_PAINT));
  EXPECT_EQ(0, zw_display::RunPending());
}

TEST_F(Painting, ValidatedOrHiddenWindowsGetNoPaint) {
  InvalidateRect(window_, nullptr, FALSE);
  ValidateRect(window_, nullptr);
  zw_display::RunPending();
  EXPECT_EQ(0u, Count(window_, WM_PAINT));
  ShowWindow(window_, SW_HIDE);
  // A hidden window may be invalidated, but the paint is held back. Once the window is shown
  // again, exactly one arrives.
  InvalidateRect(window_, nullptr, FALSE);
  zw_display::RunPending();
  EXPECT_EQ(0u, Count(window_, WM_PAINT));
  ShowWindow(window_, SW_SHOWNORMAL);
  zw_display::RunPending();
  EXPECT_EQ(1u, Count(window_, WM_PAINT));
}

TEST_F(Painting, BeginPaintClipsToTheUpdateAndErasesWithTheClassBrush) {
  // The frame is made black first so that three outcomes can be told apart later: black is
  // untouched, white is erased by BeginPaint, red is filled through the paint context.
  HDC screen = GetDC(window_);
  RECT all{0, 0, 8, 6};
  FillRect(screen, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(window_, screen);

  // Right and bottom are exclusive, so {2, 2, 4, 4} covers pixels 2 and 3 in both directions. TRUE
  // asks for the background to be erased as well.
  const RECT part{2, 2, 4, 4};
  InvalidateRect(window_, &part, TRUE);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window_, &paint);
  ASSERT_NE(nullptr, dc);
  // The erase message is sent from inside BeginPaint, not left in the queue, so it is already
  // counted here.
  EXPECT_EQ(1u, Count(window_, WM_ERASEBKGND));
  EXPECT_FALSE(paint.fErase);  // the default procedure erased it
  EXPECT_EQ(2, paint.rcPaint.left);
  // The erased colour has to be read before the red fill below covers it.
  EXPECT_EQ(kWhite, Pixel(2, 2));
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &all, red);  // only the update area changes
  EndPaint(window_, &paint);
  DeleteObject(red);
  EXPECT_EQ(kRed, Pixel(3, 3));
  EXPECT_EQ(kBlack, Pixel(1, 1));
  // (4, 4) lies on the exclusive corner of the update area. It stays black although the fill
  // rectangle covers the whole window.
  EXPECT_EQ(kBlack, Pixel(4, 4));
}

TEST_F(Painting, RectangleDrawsPenOutlineAndBrushInside) {
  HDC dc = GetDC(window_);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  // The right and bottom arguments are exclusive: the shape covers x 1 to 4 and y 1 to 3. The one
  // pixel outline takes the border, which leaves x 2 to 3 at y 2 for the brush.
  ASSERT_TRUE(Rectangle(dc, 1, 1, 5, 4));
  // SelectObject returns the object it replaces, so getting the pen back proves it was the
  // selected one. Putting the old objects back also matters for the deletions below, because GDI
  // does not delete an object that is still selected.
  EXPECT_EQ(pen, SelectObject(dc, oldPen));
  EXPECT_EQ(brush, SelectObject(dc, oldBrush));
  ReleaseDC(window_, dc);
  DeleteObject(pen);
  DeleteObject(brush);
  EXPECT_EQ(kBlue, Pixel(1, 1));
  EXPECT_EQ(kBlue, Pixel(4, 3));  // right and bottom edges are the last ones inside
  EXPECT_EQ(kGreen, Pixel(2, 2));
  // (5, 1) and (1, 4) are the first pixels past the right and bottom edges, so they keep the
  // window's white.
  EXPECT_EQ(kWhite, Pixel(5, 1));
  EXPECT_EQ(kWhite, Pixel(1, 4));
}

// A 2 x 2 image: red green / blue white (top row first), as each layout
// stores it.
struct DibCase {
  const char* name;
  int bitsPerPixel;
  // Decides the sign of biHeight in MakeInfo: a top-down image has a negative height.
  bool topDown;
  // BI_BITFIELDS makes MakeInfo store three channel masks after the header. A 16-bit image with
  // BI_RGB has no masks and is read as 5-5-5.
  DWORD compression;
  std::vector<uint8_t> bits;  // rows as stored, padded to 4 bytes
};

// The same picture in six encodings, so one set of expected pixels serves them all. Bottom-up
// cases store the blue and white row first. A 24-bit row takes 6 bytes and is padded to 8; an
// 8-bit row takes 2 and is padded to 4. 16-bit values are little-endian: red in 5-6-5 is 0xF800,
// stored as 0x00, 0xF8.
std::vector<DibCase> DibCases() {
  return {
      {"32 top-down", 32, true, BI_RGB, {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0}},
      {"32 bottom-up", 32, false, BI_RGB, {255, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 0, 0, 255, 0, 0}},
      {"24 bottom-up padded", 24, false, BI_RGB, {255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0}},
      {"16 5-6-5", 16, true, BI_BITFIELDS, {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF}},
      {"16 5-5-5", 16, true, BI_RGB, {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xFF, 0x7F}},
      {"8 with colour table", 8, true, BI_RGB, {0, 1, 0, 0, 2, 3, 0, 0}},
  };
}

// Has the memory layout of a BITMAPINFO but with room for four entries after the header, where
// BITMAPINFO declares just one. The tests cast its address to const BITMAPINFO*, so the entries
// must follow the header directly.
struct DibInfo {
  BITMAPINFOHEADER header;
  DWORD colours[4];  // masks or colour table
};

// Builds the header that matches the bytes of a case. The result starts zeroed, so fields not set
// here, such as biSizeImage, stay 0.
DibInfo MakeInfo(const DibCase& c) {
  DibInfo info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = 2;
  info.header.biHeight = c.topDown ? -2 : 2;
  info.header.biPlanes = 1;
  info.header.biBitCount = static_cast<WORD>(c.bitsPerPixel);
  info.header.biCompression = c.compression;
  // With BI_BITFIELDS the first three entries are the red, green and blue masks: 5 bits, 6 bits
  // and 5 bits from the top down.
  if (c.compression == BI_BITFIELDS) {
    info.colours[0] = 0xF800;
    info.colours[1] = 0x07E0;
    info.colours[2] = 0x001F;
  }
  if (c.bitsPerPixel == 8) {
    // Says that the table has four entries; 0 would mean the full 256 for an 8-bit image, more
    // than DibInfo holds.
    info.header.biClrUsed = 4;
    info.colours[0] = 0x00FF0000;  // RGBQUAD bytes blue, green, red: red
    info.colours[1] = 0x0000FF00;
    info.colours[2] = 0x000000FF;
    info.colours[3] = 0x00FFFFFF;
  }
  return info;
}

TEST_F(Painting, StretchDIBitsReadsEveryLayout) {
  for (const DibCase& c : DibCases()) {
    SCOPED_TRACE(c.name);
    const DibInfo info = MakeInfo(c);
    HDC dc = GetDC(window_);
    // Stretched 2 x 2 -> 4 x 4 at (1, 1).
    ASSERT_EQ(2, StretchDIBits(dc, 1, 1, 4, 4, 0, 0, 2, 2, c.bits.data(),
                               reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY));
    // The call above returned 2, the number of source rows, not the four rows drawn. Doubling
    // turns each source pixel into a 2 x 2 block: red covers x and y 1 to 2, green starts at x 3,
    // blue at y 3. The checks below take opposite corners of the red block and the outer corners
    // of the others.
    ReleaseDC(window_, dc);
    EXPECT_EQ(kRed, Pixel(1, 1));
    EXPECT_EQ(kRed, Pixel(2, 2));
    EXPECT_EQ(kGreen, Pixel(4, 1));
    EXPECT_EQ(kBlue, Pixel(1, 4));
    EXPECT_EQ(kWhite, Pixel(4, 4));
  }
}

TEST_F(Painting, StretchDIBitsSourceAreasMirrorsAndBadHeaders) {
  // A copy, because the vector returned by DibCases() is gone after this statement while its bits
  // are used until the end of the test.
  const DibCase bottomUp = DibCases()[1];
  DibInfo info = MakeInfo(bottomUp);
  // Points at info itself, so the header changes further down reach the later calls without a new
  // pointer.
  const auto* bmi = reinterpret_cast<const BITMAPINFO*>(&info);
  HDC dc = GetDC(window_);
  // Of a bottom-up image, (0, 0) 1 x 1 is the lower-left pixel: blue.
  StretchDIBits(dc, 0, 0, 1, 1, 0, 0, 1, 1, bottomUp.bits.data(), bmi, DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(kBlue, Pixel(0, 0));
  // A negative destination width mirrors: green comes first.
  StretchDIBits(dc, 7, 0, -2, 2, 0, 0, 2, 2, bottomUp.bits.data(), bmi, DIB_RGB_COLORS, SRCCOPY);
  // With x 7 and width -2 the copy covers x 5 and 6; 7 itself is the exclusive edge. The row red,
  // green is laid down from the right, so green lands at 5 and red at 6.
  EXPECT_EQ(kGreen, Pixel(5, 0));
  EXPECT_EQ(kRed, Pixel(6, 0));
  // Unscaled, through the other call.
  EXPECT_EQ(2, SetDIBitsToDevice(dc, 0, 3, 2, 2, 0, 0, 0, 2, bottomUp.bits.data(), bmi, DIB_RGB_COLORS));
  // The image's top row lands at y 3 although it is stored last: red at (0, 3), and white, the
  // lower-right pixel, at (1, 4).
  EXPECT_EQ(kRed, Pixel(0, 3));
  EXPECT_EQ(kWhite, Pixel(1, 4));

  // A header that cannot be used gives 0 rows. The depth is set back to 32 before the width is
  // made negative, so the second call fails for its width alone. Only the height may be negative,
  // where it means top-down.
  info.header.biBitCount = 4;
  EXPECT_EQ(0, StretchDIBits(dc, 0, 0, 2, 2, 0, 0, 2, 2, bottomUp.bits.data(), bmi, DIB_RGB_COLORS, SRCCOPY));
  info.header.biBitCount = 32;
  info.header.biWidth = -2;
  EXPECT_EQ(0, StretchDIBits(dc, 0, 0, 2, 2, 0, 0, 2, 2, bottomUp.bits.data(), bmi, DIB_RGB_COLORS, SRCCOPY));
  EXPECT_EQ(0, StretchDIBits(dc, 0, 0, 2, 2, 0, 0, 2, 2, nullptr, bmi, DIB_RGB_COLORS, SRCCOPY));
  ReleaseDC(window_, dc);
}

// The unscaled copy of a 32-bit image (how a back buffer reaches the
// window) takes its row loop by the processor: every width and place of the
// copy, across the loop's rounds and its remainder, lands exactly, opaque
// whatever the source's fourth byte, and touches nothing beside it.
TEST_F(Painting, UnscaledCopyOfEveryWidthAndPlaceLandsExactlyAndOpaque) {
  // Wide enough for long copies with both whole rounds and remainders, and small enough to try the
  // widths one by one.
  constexpr int kSide = 48;
  HWND window = MakeWindow(kSide, 2);
  zw_display::RunPending();
  std::vector<uint32_t> image(kSide);
  // Neighbouring pixels differ, so a copy shifted by one is noticed. The fourth byte varies as
  // well: image[1] is 0x5F030201 and must arrive as 0xFF030201.
  for (int x = 0; x < kSide; ++x) image[x] = static_cast<uint32_t>(x * 0x05030201u) ^ 0x5A000000u;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = kSide;
  info.bmiHeader.biHeight = -1;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  for (int from = 0; from < 4; ++from) {
    for (int to = 0; to < 3; ++to) {
      // The larger offset limits the width, so neither the source nor the destination area is
      // clipped. With from 3 and to 2 the widest copy is 45 pixels.
      for (int width = 1; width + std::max(from, to) <= kSide; ++width) {
        SCOPED_TRACE(testing::Message() << "from " << from << " to " << to << " width " << width);
        HDC dc = GetDC(window);
        RECT all{0, 0, kSide, 2};
        // Back to black before each copy, or pixels left by the previous width could hide a
        // missing or stray write.
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        // The copy goes to the second row, which leaves the first row free to reveal writes above
        // it.
        ASSERT_EQ(1, StretchDIBits(dc, to, 1, width, 1, from, 0, width, 1, image.data(), &info, DIB_RGB_COLORS,
                                   SRCCOPY));
        ReleaseDC(window, dc);
        const zw_display::Frame frame = zw_display::ReadFrame(window);
        for (int x = 0; x < kSide; ++x) {
          const bool copied = x >= to && x < to + width;
          // Destination pixel x shows source pixel x - to + from: with from 3 and to 2, pixel 2
          // shows image[3]. OR with kBlack sets the alpha byte to 0xFF and leaves the colour
          // alone.
          const uint32_t expected = copied ? (image[x - to + from] | kBlack) : kBlack;
          ASSERT_EQ(expected, frame.pixels[static_cast<size_t>(kSide) + x]) << "pixel " << x;
          ASSERT_EQ(kBlack, frame.pixels[x]) << "first row, pixel " << x;
        }
      }
    }
  }
}

// A copy as large as a whole frame takes the rows' other loop (stores past
// the caches): at every alignment of its rows, rows wider than the loop's
// rounds and rows narrower than two vectors, each pixel lands exactly and
// opaque, and the pixels beside the copy stay as they were.
struct FrameSizedCopy {
  // Larger than copied, so that both offsets can move and pixels remain beside the copy: 523 - 512
  // leaves 11, 16 - 11 leaves 5.
  int windowWidth;
  int copied;
  int height;
};

TEST_F(Painting, FrameSizedCopyLandsExactlyAndOpaqueAtEveryAlignment) {
  // Two shapes of nearly the same size, about 1 MiB of pixels: 512 * 512 is 262144 pixels and 11 *
  // 24000 is 264000. One has long rows, the other very short ones. A change to these numbers must
  // keep the total large enough for the frame-sized loop.
  for (const FrameSizedCopy& c : {FrameSizedCopy{523, 512, 512}, FrameSizedCopy{16, 11, 24000}}) {
    HWND window = MakeWindow(c.windowWidth, c.height);
    zw_display::RunPending();
    std::vector<uint32_t> image(static_cast<size_t>(c.windowWidth) * c.height);
    // The mask clears the top bit, so the fourth byte of a source pixel is never 0xFF and the
    // opaque result must come from the copy itself.
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint32_t>(i * 0x9E3779B1u) & 0x7FFFFFFFu;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = c.windowWidth;
    info.bmiHeader.biHeight = -c.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    for (int from = 0; from < 3; ++from) {
      // The wide shape tries to = 0, 2, 4, 6 and 8; the narrow one stops at 4, because 6 + 11 is
      // more than 16. The source offset needs no such limit: 2 + 11 still fits in a row of 16.
      for (int to = 0; to + c.copied <= c.windowWidth && to < 9; to += 2) {
        SCOPED_TRACE(testing::Message() << "width " << c.copied << " from " << from << " to " << to);
        HDC dc = GetDC(window);
        RECT all{0, 0, c.windowWidth, c.height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        ASSERT_EQ(c.height, StretchDIBits(dc, to, 0, c.copied, c.height, from, 0, c.copied, c.height, image.data(),
                                          &info, DIB_RGB_COLORS, SRCCOPY));
        ReleaseDC(window, dc);
        const zw_display::Frame frame = zw_display::ReadFrame(window);
        for (int y = 0; y < c.height; ++y) {
          for (int x = 0; x < c.windowWidth; ++x) {
            // Start of row y. It serves both the image and the frame, because the image was made
            // as wide as the window.
            const size_t at = static_cast<size_t>(y) * c.windowWidth;
            const bool copied = x >= to && x < to + c.copied;
            const uint32_t expected = copied ? (image[at + x - to + from] | kBlack) : kBlack;
            ASSERT_EQ(expected, frame.pixels[at + x]) << "pixel " << x << ", " << y;
          }
        }
      }
    }
  }
}

// Areas far outside the frame, empty, mirrored to the extremes of int, or
// reading outside the source: the sanitizer builds catch any pixel touched
// outside the frame or the image; the frame shows whether anything landed.
struct BlitCase {
  const char* name;
  int x, y, width, height;
  int sourceX, sourceY, sourceWidth, sourceHeight;
  // Whether at least one pixel of a white frame must change when the image is stretched by this
  // case.
  bool drawn;
};

constexpr int kMaxInt = std::numeric_limits<int>::max();
// Its negation does not fit in an int, which is why the mirrored cases use it as a width and
// height.
constexpr int kMinInt = std::numeric_limits<int>::min();

// Edges computed in int would overflow in several rows: kMaxInt + 10, or kMaxInt - 1 + 2 for the
// source. The largest source ends at kMinInt + kMaxInt = -1, just before the image. The two drawn
// cases magnify the image so far that the frame shows one corner pixel of it, which is not white.
const BlitCase kExtremeBlits[] = {
    {"empty", 0, 0, 0, 0, 0, 0, 0, 0, false},
    {"empty source", 0, 0, 4, 4, 0, 0, 0, 0, false},
    {"far right and down", kMaxInt, kMaxInt, 10, 10, 0, 0, 2, 2, false},
    {"far left and up", kMinInt, kMinInt, 10, 10, 0, 0, 2, 2, false},
    {"largest size", -5, -5, kMaxInt, kMaxInt, 0, 0, 2, 2, true},
    {"mirrored by the smallest size", 5, 5, kMinInt, kMinInt, 0, 0, 2, 2, true},
    {"source beyond the image", 0, 0, 4, 4, kMaxInt - 1, kMaxInt - 1, 2, 2, false},
    {"source before the image", 0, 0, 4, 4, kMinInt, kMinInt, 2, 2, false},
    {"largest source", 0, 0, 4, 4, kMinInt, kMinInt, kMaxInt, kMaxInt, false},
    {"source mirrored by the smallest size", 0, 0, 4, 4, 1, 1, kMinInt, kMinInt, false},
};

// Reduces a blit to one question: is the frame still white? Clear() has to run before each call
// that is judged, and the drawn image must show some colour other than white.
class ExtremeBlits : public Painting {
 protected:
  bool FrameIsWhite() const {
    const zw_display::Frame frame = zw_display::ReadFrame(window_);
    return std::all_of(frame.pixels.begin(), frame.pixels.end(), [](uint32_t p) { return p == kWhite; });
  }
  // Fills the whole 8 x 6 frame, so the rectangle has to follow the size chosen in
  // Painting::SetUp.
  void Clear() { zw_test::FillWindow(window_, RECT{0, 0, 8, 6}, RGB(255, 255, 255)); }
};

// Runs the ten areas against the six layouts, since each depth reads its source bytes differently
// and could run past them in its own way.
TEST_F(ExtremeBlits, DibsOfEveryDepthStayInsideFrameAndImage) {
  for (const DibCase& layout : DibCases()) {
    const DibInfo info = MakeInfo(layout);
    for (const BlitCase& c : kExtremeBlits) {
      SCOPED_TRACE(std::string(layout.name) + ": " + c.name);
      Clear();
      HDC dc = GetDC(window_);
      // The returned row count is not checked, because the frame alone decides the result.
      StretchDIBits(dc, c.x, c.y, c.width, c.height, c.sourceX, c.sourceY, c.sourceWidth,
                    c.sourceHeight, layout.bits.data(), reinterpret_cast<const BITMAPINFO*>(&info),
                    DIB_RGB_COLORS, SRCCOPY);
      ReleaseDC(window_, dc);
      EXPECT_EQ(c.drawn, !FrameIsWhite());
    }
  }
}

TEST_F(ExtremeBlits, ContextsStayInsideFrameAndBitmap) {
  HDC screen = GetDC(window_);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 2, 2);  // black
  // The bitmap must be selected for the memory context to read from it. Being black, it shows up
  // on the white frame wherever it lands.
  SelectObject(memory, bitmap);
  for (const BlitCase& c : kExtremeBlits) {
    SCOPED_TRACE(c.name);
    Clear();
    StretchBlt(screen, c.x, c.y, c.width, c.height, memory, c.sourceX, c.sourceY, c.sourceWidth,
               c.sourceHeight, SRCCOPY);
    EXPECT_EQ(c.drawn, !FrameIsWhite());
    Clear();
    // The key is magenta, which a black bitmap does not contain. No pixel is skipped, so the same
    // drawn column applies as for StretchBlt.
    TransparentBlt(screen, c.x, c.y, c.width, c.height, memory, c.sourceX, c.sourceY,
                   c.sourceWidth, c.sourceHeight, RGB(255, 0, 255));
    EXPECT_EQ(c.drawn, !FrameIsWhite());
    Clear();
    // BitBlt has no source size of its own, so the drawn column does not describe it and the frame
    // is not compared. BLACKNESS reads no source, hence the null context. These calls only have to
    // stay inside the pixels.
    BitBlt(screen, c.x, c.y, c.width, c.height, memory, c.sourceX, c.sourceY, SRCCOPY);
    BitBlt(screen, c.x, c.y, c.width, c.height, nullptr, 0, 0, BLACKNESS);
  }
  ReleaseDC(window_, screen);
  // The context goes first because the bitmap is still selected into it, and GDI does not delete a
  // selected bitmap.
  DeleteDC(memory);
  DeleteObject(bitmap);
}

TEST_F(ExtremeBlits, FillsRectanglesAndIconsStayInsideTheFrame) {
  const uint32_t pixels[] = {kBlack, kBlack, kBlack, kBlack};
  // The handle only has to be the same for AddIcon and LoadIconW; no library is loaded for it.
  HINSTANCE module = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x5000));
  zw_resource::AddIcon(module, 101, 2, 2, pixels);
  HICON icon = LoadIconW(module, MAKEINTRESOURCEW(101));
  ASSERT_NE(nullptr, icon);
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  struct FillCase {
    const char* name;
    int left, top, right, bottom;
    bool drawn;
  };
  // The width of the whole range is 2^32 - 1, which does not fit in an int. The inverted rectangle
  // counts as empty here; its edges are not swapped.
  const FillCase cases[] = {
      {"whole int range", kMinInt, kMinInt, kMaxInt, kMaxInt, true},
      {"inverted whole range", kMaxInt, kMaxInt, kMinInt, kMinInt, false},
      {"far outside", kMaxInt - 1, kMaxInt - 1, kMaxInt, kMaxInt, false},
      {"empty", 3, 3, 3, 3, false},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    HDC dc = GetDC(window_);
    // Rectangle fills with the selected brush. For the whole int range the outline lies far
    // outside the frame, so only this brush can darken it. The context is new in each round, so
    // the brush is selected again.
    SelectObject(dc, black);
    const RECT rect{c.left, c.top, c.right, c.bottom};
    Clear();
    FillRect(dc, &rect, black);
    EXPECT_EQ(c.drawn, !FrameIsWhite());
    Clear();
    Rectangle(dc, c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(c.drawn, !FrameIsWhite());
    Clear();
    // The last two values are taken as a width and height here, not as edges. The drawn column
    // does not fit that meaning, so nothing is compared afterwards.
    DrawIconEx(dc, c.left, c.top, icon, c.right, c.bottom, 0, nullptr, DI_NORMAL);
    ReleaseDC(window_, dc);
  }
  DestroyIcon(icon);
}

TEST_F(Painting, MemoryContextsBlitAndTransparentBlitSkipsTheKey) {
  HDC screen = GetDC(window_);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 2, 1);
  SelectObject(memory, bitmap);
  HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  RECT left{0, 0, 1, 1};
  RECT right{1, 0, 2, 1};
  FillRect(memory, &left, magenta);
  FillRect(memory, &right, blue);
  // The memory context reads back as a COLORREF, without the alpha byte that Pixel() returns.
  EXPECT_EQ(RGB(0, 0, 255), GetPixel(memory, 1, 0));

  // Takes the bitmap itself as its source, not a context. Stretched from 2 x 1 to 4 x 2, the
  // magenta half covers x 0 to 1 and is skipped, so the white stays; the blue half covers x 2 to
  // 3.
  ASSERT_TRUE(TransparentImage(screen, 0, 0, 4, 2, bitmap, 0, 0, 2, 1, RGB(255, 0, 255)));
  EXPECT_EQ(kWhite, Pixel(0, 0));
  EXPECT_EQ(kBlue, Pixel(3, 1));
  ASSERT_TRUE(BitBlt(screen, 0, 4, 2, 1, memory, 0, 0, SRCCOPY));
  // A plain copy knows no key, so the magenta arrives like any other colour.
  EXPECT_EQ(0xFFFF00FFu, Pixel(0, 4));
  // A window onto itself: the source is read before it is overwritten.
  ASSERT_TRUE(BitBlt(screen, 1, 4, 2, 1, screen, 0, 4, SRCCOPY));
  EXPECT_EQ(0xFFFF00FFu, Pixel(1, 4));
  // Row 4 was magenta, blue, white and becomes magenta, magenta, blue. Copying left to right
  // without care for the overlap would have made this pixel magenta too.
  EXPECT_EQ(kBlue, Pixel(2, 4));

  ReleaseDC(window_, screen);
  DeleteDC(memory);
  DeleteObject(bitmap);
  DeleteObject(magenta);
  DeleteObject(blue);
}

TEST_F(Painting, DrawingCallsAreRecorded) {
  zw_display::StartGdiRecording();
  HDC dc = GetDC(window_);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(1, 2, 3));
  const RECT rect{1, 2, 3, 4};
  // Not a real brush but a system colour index plus one in the handle's place. The recording must
  // hold the colour it resolves to, not this number.
  const auto system = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(SYS_COLOR_INDEX_FLAG | (COLOR_WINDOW + 1)));
  FillRect(dc, &rect, system);
  ReleaseDC(window_, dc);
  const auto records = zw_display::TakeGdiRecording();
  // SetBkMode, SetTextColor and FillRect, in call order. Getting and releasing the context leave
  // no record.
  ASSERT_EQ(3u, records.size());
  EXPECT_STREQ("SetBkMode", records[0].op);
  EXPECT_EQ(TRANSPARENT, records[0].value);
  EXPECT_EQ(RGB(1, 2, 3), records[1].colour);
  EXPECT_STREQ("FillRect", records[2].op);
  EXPECT_EQ(window_, records[2].window);
  EXPECT_EQ(3, records[2].dest.right);
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), records[2].colour);
  EXPECT_TRUE(zw_display::TakeGdiRecording().empty());  // recording stopped
}

TEST_F(Painting, RegisteredIconIsDrawnBlendedAtItsSize) {
  HINSTANCE module = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x5000));
  // Values are 0xAARRGGBB, top row first: opaque blue and fully transparent, then half-transparent
  // red and opaque green.
  const uint32_t pixels[] = {0xFF0000FF, 0x00000000, 0x80FF0000, 0xFF00FF00};  // 2 x 2
  zw_resource::AddIcon(module, 101, 2, 2, pixels);
  EXPECT_EQ(nullptr, LoadIconW(module, MAKEINTRESOURCEW(102)));
  // The 2 x 2 icon is asked for at 4 x 4, so each of its pixels becomes a 2 x 2 block.
  HICON icon = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(101), IMAGE_ICON, 4, 4, 0));
  ASSERT_NE(nullptr, icon);
  HDC dc = GetDC(window_);
  // Width and height 0 without DI_DEFAULTSIZE mean the icon's own size, here the 4 x 4 it was
  // loaded at.
  ASSERT_TRUE(DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
  ReleaseDC(window_, dc);
  EXPECT_EQ(kBlue, Pixel(1, 1));
  EXPECT_EQ(kWhite, Pixel(2, 0));  // fully transparent
  // Alpha 0x80 is 128 of 255, so 127 parts of the white remain: green and blue become 127 (0x7F),
  // while red is 128 + 127 = 255.
  EXPECT_EQ(0xFFFF7F7Fu, Pixel(0, 2));  // half red over white
  EXPECT_TRUE(DestroyIcon(icon));
}

TEST_F(Painting, FrameBufferSavesAsPng) {
  // Colours the single pixel (2, 1), so the file also shows whether rows and columns keep their
  // places.
  zw_test::FillWindow(window_, RECT{2, 1, 3, 2}, RGB(255, 0, 0));
  const std::string path = folder_.Native("frame.png");
  ASSERT_TRUE(zw_display::SaveFramePng(window_, path));

  png_image image{};
  // libpng's simplified API requires the version to be set and the rest of the structure zeroed
  // before reading begins.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  // The format must be chosen between the two read calls, and before PNG_IMAGE_SIZE, which depends
  // on it: 3 bytes a pixel give 8 * 6 * 3 = 144.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  EXPECT_EQ(8u, image.width);
  EXPECT_EQ(6u, image.height);
  // Pixel (2, 1) in rows of 8 pixels with 3 bytes each: (8 + 2) * 3 = 30.
  const size_t at = (1 * 8 + 2) * 3;
  EXPECT_EQ((std::vector<uint8_t>{255, 0, 0}), std::vector<uint8_t>(rgb.begin() + at, rgb.begin() + at + 3));
  EXPECT_EQ(255, rgb[0]);
}

}  // namespace
