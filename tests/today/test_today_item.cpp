// The Today item as the Today screen runs it: its height at each scale, its
// painting on the frame buffer in every state, and what a tap starts.
#include <algorithm>
#include <filesystem>

#include "TodayTesting.h"

namespace {

using today_test::At;
using today_test::Pixel;

// OpenScreen lists a single item key, so entry 0 is the item under test. Its window is null when
// the item is disabled.
HWND ItemWindow(const zw_today::Screen& screen) { return screen.items().at(0).window; }

class TodayItem : public today_test::TodayTest {};

TEST_F(TodayItem, HeightIsAnsweredOncePerClearCacheAtEachScale) {
  // A density below 96 dpi still paints at scale 1.
  struct Case { int dpi; DWORD height; };
  // The height is 32 times the whole number of times 96 goes into the density, and at least 32:
  // 144 / 96 gives 1 and so 32, 288 / 96 gives 3 and so 96, while 48 / 96 gives 0 and is raised to
  // 1.
  const Case kCases[] = {{96, 32}, {192, 64}, {144, 32}, {48, 32}, {288, 96}};
  today_test::RegisterTodayItem();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.dpi);
    // The density has to be set before the screen opens, because the height checked below is
    // already in the record when OpenScreen returns.
    zw_display::SetDpi(c.dpi);
    zw_today::Screen& screen = OpenScreen();
    const HWND item = ItemWindow(screen);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(c.height, screen.items()[0].record.cyp);
    RECT rect{};
    GetClientRect(item, &rect);
    EXPECT_EQ(static_cast<LONG>(c.height), rect.bottom);
    EXPECT_EQ(480, rect.right);
    TODAYLISTITEM record{};
    // Opening the screen has used up the one answer, so this query returns false and leaves the
    // zeroed record alone. Clearing the cache allows exactly one more answer, and the query after
    // that is refused again.
    EXPECT_FALSE(SendMessageW(item, WM_TODAYCUSTOM_QUERYREFRESHCACHE, reinterpret_cast<WPARAM>(&record), 0));
    EXPECT_EQ(0u, record.cyp);
    SendMessageW(item, WM_TODAYCUSTOM_CLEARCACHE, 0, 0);
    EXPECT_TRUE(SendMessageW(item, WM_TODAYCUSTOM_QUERYREFRESHCACHE, reinterpret_cast<WPARAM>(&record), 0));
    EXPECT_EQ(c.height, record.cyp);
    EXPECT_FALSE(SendMessageW(item, WM_TODAYCUSTOM_QUERYREFRESHCACHE, reinterpret_cast<WPARAM>(&record), 0));
  }
}

TEST_F(TodayItem, DisabledItemMakesNoWindowAndHoldsNoLibrary) {
  today_test::RegisterTodayItem(0);
  const zw_today::Screen& screen = OpenScreen();
  ASSERT_EQ(1u, screen.items().size());
  EXPECT_EQ(nullptr, screen.items()[0].window);
  EXPECT_EQ(nullptr, screen.items()[0].library);
  EXPECT_EQ(nullptr, FindWindowW(u"WayfenToday", nullptr));
  // Called without an item record at all, it makes nothing either.
  const HMODULE library = LoadLibraryW(today_test::TodayLibrary().c_str());
  ASSERT_NE(nullptr, library);
  // The entry point is looked up by its export number, 240, with ExportName giving the name to
  // search for. The pointer is valid only until FreeLibrary below.
  const auto init = reinterpret_cast<zw_today::InitializeCustomItemFn>(
      GetProcAddress(library, zw_today::ExportName(240)));
  ASSERT_NE(nullptr, init);
  EXPECT_EQ(nullptr, init(nullptr, screen.window()));
  FreeLibrary(library);
}

// The expected picture, built from the library's own resources: the
// background, the icon drawn over it at the icon box, the first picture over
// the icon box and the second at the picture column, both stretched by the
// scale and without their magenta pixels.
struct Layout {
  int dpi;
  // A whole number: each source pixel becomes a block of scale by scale pixels.
  int scale;
  // The positions are frame pixels with the scale already applied, so the drawing code adds them
  // as they are.
  int iconLeft;
  int iconTop;
  int nameLeft;
  int nameTop;
};

// Returns the pixels row after row from the top, so (x, y) is at y * width + x, and hands the size
// back through width and height. A failed lookup is reported with EXPECT because ASSERT can't be
// used in a function that returns a value.
std::vector<uint32_t> BitmapPixels(HINSTANCE library, UINT id, int& width, int& height) {
  HBITMAP bitmap = LoadBitmapW(library, MAKEINTRESOURCEW(id));
  BITMAP info{};
  EXPECT_NE(0, GetObjectW(bitmap, sizeof info, &info));
  width = info.bmWidth;
  height = info.bmHeight;
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, bitmap);
  std::vector<uint32_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels.push_back(Pixel(GetPixel(memory, x, y)));
  }
  // The bitmap must be out of the device context before it is deleted, as GDI does not delete a
  // bitmap that is still selected.
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
  return pixels;
}

// The icon at its painted size drawn over the background.
std::vector<uint32_t> IconOver(HINSTANCE library, int side, COLORREF background) {
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP canvas = CreateCompatibleBitmap(nullptr, side, side);
  HGDIOBJ old = SelectObject(memory, canvas);
  HBRUSH brush = CreateSolidBrush(background);
  const RECT all{0, 0, side, side};
  // Filled before the icon is drawn, so that the background shows through the icon's transparent
  // parts.
  FillRect(memory, &all, brush);
  auto icon = static_cast<HICON>(LoadImageW(library, MAKEINTRESOURCEW(101), IMAGE_ICON, side, side, 0));
  EXPECT_NE(nullptr, icon);
  // Zero width and height without DI_DEFAULTSIZE mean the icon's own size, which is the side it
  // was loaded at.
  DrawIconEx(memory, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
  std::vector<uint32_t> pixels;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) pixels.push_back(Pixel(GetPixel(memory, x, y)));
  }
  DestroyIcon(icon);
  DeleteObject(brush);
  SelectObject(memory, old);
  DeleteObject(canvas);
  DeleteDC(memory);
  return pixels;
}

// Nothing is clipped: the stretched picture must fit in the frame, since a column past the right
// edge would land in the next row.
void Overlay(std::vector<uint32_t>& frame, int frameWidth, HINSTANCE library, UINT id, int left, int top, int scale) {
  int width = 0;
  int height = 0;
  const auto pixels = BitmapPixels(library, id, width, height);
  for (int y = 0; y < height * scale; ++y) {
    for (int x = 0; x < width * scale; ++x) {
      // Dividing by the scale repeats source pixels: at scale 2, columns 0 and 1 both read source
      // column 0, and columns 2 and 3 read column 1.
      const uint32_t p = pixels[static_cast<size_t>(y / scale) * width + x / scale];
      if (p != 0xFF00FF) frame[static_cast<size_t>(top + y) * frameWidth + left + x] = p;
    }
  }
}

std::vector<uint32_t> Expected(HINSTANCE library, const Layout& l, int width, int height, COLORREF background) {
  std::vector<uint32_t> frame(static_cast<size_t>(width) * height, Pixel(background));
  const int side = 32 * l.scale;
  const auto icon = IconOver(library, side, background);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // A plain copy is enough here, because IconOver has already combined the icon with the same
      // background. The pictures must follow, or this square would cover the first one.
      frame[static_cast<size_t>(l.iconTop + y) * width + l.iconLeft + x] = icon[static_cast<size_t>(y) * side + x];
    }
  }
  Overlay(frame, width, library, 104, l.iconLeft, l.iconTop, l.scale);
  Overlay(frame, width, library, 191, l.nameLeft, l.nameTop, l.scale);
  return frame;
}

void ExpectFrame(HWND item, const std::vector<uint32_t>& expected) {
  const zw_display::Frame frame = zw_display::ReadFrame(item);
  ASSERT_EQ(expected.size(), frame.pixels.size());
  size_t wrong = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    // The counter goes up only for a differing pixel, so all of them are counted but just the
    // first five are printed. The mask drops the top byte, which is not part of the colour.
    if ((frame.pixels[i] & 0xFFFFFF) != expected[i] && wrong++ < 5) {
      ADD_FAILURE() << "pixel (" << i % frame.width << ", " << i / frame.width << ") is " << std::hex
                    << (frame.pixels[i] & 0xFFFFFF) << ", expected " << expected[i];
    }
  }
  EXPECT_EQ(0u, wrong);
}

TEST_F(TodayItem, PaintsIconAndPicturesOverTheWatermarkAtEachScale) {
  // The second layout is not simply the first one doubled: the picture's top goes from 6 to 11,
  // not 12, so each scale has its positions written out.
  const Layout kLayouts[] = {{96, 1, 2, 0, 38, 6}, {192, 2, 4, 0, 76, 11}};
  today_test::RegisterTodayItem();
  for (const Layout& l : kLayouts) {
    SCOPED_TRACE(l.dpi);
    zw_display::SetDpi(l.dpi);
    zw_today::Screen& screen = OpenScreen();
    const HWND item = ItemWindow(screen);
    // Recording starts after the screen has opened and before its pending paint runs, so that the
    // item's first painting is caught.
    zw_display::StartGdiRecording();
    zw_display::RunPending();
    const auto recorded = zw_display::TakeGdiRecording();
    ExpectFrame(item, Expected(screen.items()[0].library, l, 480, 32 * l.scale, colours_.watermark));
    // The pixels alone can't tell who painted the background; this count shows that the screen
    // drew its watermark.
    EXPECT_GT(screen.watermarksDrawn(), 0);
    // Transparent text background, the plain text colour, both pictures keyed on magenta.
    std::vector<std::string> ops;
    for (const auto& r : recorded) {
      // Calls made for other windows are left out, so the counts below are the item's own.
      if (r.window != item) continue;
      ops.push_back(r.op);
      if (ops.back() == "SetBkMode") {
        EXPECT_EQ(TRANSPARENT, r.value);
      } else if (ops.back() == "SetTextColor") {
        EXPECT_EQ(colours_.text, r.colour);
      } else if (ops.back() == "TransparentBlt") {
        EXPECT_EQ(0xFF00FFu, r.colour);
      }
    }
    EXPECT_EQ(2, std::count(ops.begin(), ops.end(), "TransparentBlt"));
    EXPECT_EQ(1, std::count(ops.begin(), ops.end(), "DrawIconEx"));
  }
}

TEST_F(TodayItem, SelectedItemPaintsTheHighlightAndItsTextColour) {
  today_test::RegisterTodayItem();
  zw_today::Screen& screen = OpenScreen();
  const HWND item = ItemWindow(screen);
  // The first paint is finished before recording starts, otherwise its plain text colour would be
  // recorded too.
  zw_display::RunPending();
  zw_display::StartGdiRecording();
  // No RunPending follows, so the test relies on the item being repainted by the time Select
  // returns.
  screen.Select(0);
  const auto recorded = zw_display::TakeGdiRecording();
  ExpectFrame(item, Expected(screen.items()[0].library, {96, 1, 2, 0, 38, 6}, 480, 32, colours_.highlight));
  bool textColour = false;
  for (const auto& r : recorded) {
    // Each call overwrites the flag, so the last text colour set for the item decides, and with no
    // such call it stays false.
    if (std::string(r.op) == "SetTextColor" && r.window == item) textColour = r.colour == colours_.highlightedText;
  }
  EXPECT_TRUE(textColour);

  screen.Select(99);  // selection leaves the item
  ExpectFrame(item, Expected(screen.items()[0].library, {96, 1, 2, 0, 38, 6}, 480, 32, colours_.watermark));
}

TEST_F(TodayItem, PressedItemPaintsTheHighlightWithoutTheWatermark) {
  today_test::RegisterTodayItem();
  zw_today::Screen& screen = OpenScreen();
  const HWND item = ItemWindow(screen);
  zw_display::RunPending();
  // Taken after the first paint, as the base for both comparisons: the press must leave the count
  // unchanged and the release must raise it.
  const int watermarks = screen.watermarksDrawn();
  zw_display::PointerDown(item, 200, 10);
  zw_display::RunPending();
  EXPECT_EQ(watermarks, screen.watermarksDrawn());
  ExpectFrame(item, Expected(screen.items()[0].library, {96, 1, 2, 0, 38, 6}, 480, 32, colours_.highlight));
  zw_display::PointerUp(item, 200, 10);
  zw_display::RunPending();
  EXPECT_GT(screen.watermarksDrawn(), watermarks);
  ExpectFrame(item, Expected(screen.items()[0].library, {96, 1, 2, 0, 38, 6}, 480, 32, colours_.watermark));
}

TEST_F(TodayItem, OptionsDialogShowsItsTemplateAndEndsWithOk) {
  today_test::RegisterTodayItem();
  zw_today::Screen& screen = OpenScreen();
  const HWND dialog = screen.OpenOptions(0);
  ASSERT_NE(nullptr, dialog);
  // Held as a reference, so the checks after each message see the dialog's current state.
  const auto& options = screen.options();
  EXPECT_EQ(u"My Today Settings", options.dialog.caption);
  ASSERT_EQ(3u, options.dialog.items.size());
  EXPECT_EQ(444, options.dialog.items[0].id);
  EXPECT_EQ(u"WayfenToday - Options", options.dialog.items[0].text);
  EXPECT_EQ(u"Description of the options for your DLL go here.", options.dialog.items[1].text);
  EXPECT_TRUE(options.dialog.items[2].button);
  // Cancel is not handled and leaves the dialog open; only OK ends it.
  EXPECT_FALSE(SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0));
  EXPECT_FALSE(options.ended);
  EXPECT_TRUE(SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0));
  EXPECT_TRUE(options.ended);
  EXPECT_EQ(IDOK, options.result);
  // The window is expected to be gone only once the pending messages have run.
  zw_display::RunPending();
  EXPECT_FALSE(IsWindow(dialog));
}

}  // namespace

namespace {

TEST_F(TodayItem, ItemWithoutItsResourcesPaintsOnlyTheBackground) {
  // The library copied somewhere without its resource folder.
  std::filesystem::copy_file(ZW_TODAY_LIBRARY, folder_.Native("libWayfenToday.so"));
  today_test::RegisterTodayItem();
  // Replaces the DLL value that RegisterTodayItem has just written, so it must come after that
  // call and before the screen opens.
  today_test::SetString(today_test::ItemKeyPath().c_str(), u"DLL", folder_.Path(u"libWayfenToday.so"));
  zw_today::Screen& screen = OpenScreen();
  const HWND item = ItemWindow(screen);
  ASSERT_NE(nullptr, item);
  zw_display::RunPending();
  const zw_display::Frame frame = zw_display::ReadFrame(item);
  ASSERT_EQ(480 * 32u, frame.pixels.size());
  // A sample of the 480 x 32 pixels, every third row and seventh column; the first wrong one ends
  // the test.
  for (int y = 0; y < 32; y += 3) {
    for (int x = 0; x < 480; x += 7) ASSERT_EQ(Pixel(colours_.watermark), At(frame, x, y)) << x << ", " << y;
  }
  EXPECT_EQ(nullptr, screen.OpenOptions(0));  // no dialog template either
}

}  // namespace
