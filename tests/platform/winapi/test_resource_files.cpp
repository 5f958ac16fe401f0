// Resource files of a library: bitmaps of 16, 24 and 32 bits per pixel, icons
// with alpha, dialog templates; broken files are refused and register nothing.
#include <png.h>

#include <string>
#include <vector>

#include "WindowTesting.h"
#include "zw_resource.h"

namespace {

// Builds small bitmap, icon and dialog sources in memory, registers the image files under a module
// handle and reads them back through the window and drawing calls. Bmp assembles a file byte by
// byte with Put, so a test can choose the layout or damage a known offset. BitmapColours loads a
// registered bitmap and returns its pixels for comparison with the colours packed in. The handle
// is an arbitrary number that serves only as a key: adding and loading must use the same one.
const HINSTANCE kModule = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x5A000));

// Appends the low bytes of the value, lowest first: 54 in four bytes becomes 36 00 00 00. More
// than four bytes would shift a 32-bit value too far.
void Put(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A BMP file: rows of already packed pixel values, top row first.
std::string Bmp(int width, int height, int bpp, uint32_t compression, const std::vector<uint32_t>& pixels,
                const std::vector<uint32_t>& masks = {}) {
  const int rows = height < 0 ? -height : height;
  // Rows are padded to a multiple of four bytes. Three pixels of 24 bits take 9 bytes and give 12;
  // three of 16 bits take 6 and give 8.
  const size_t stride = (static_cast<size_t>(width) * bpp / 8 + 3) & ~size_t{3};
  std::string data;
  for (int r = 0; r < rows; ++r) {
    const int y = height < 0 ? r : rows - 1 - r;  // bottom-up unless the height is negative
    std::string line;
    for (int x = 0; x < width; ++x) Put(line, pixels[static_cast<size_t>(y) * width + x], bpp / 8);
    line.resize(stride, '\0');
    data += line;
  }
  // The pixels follow a 14-byte file header, a 40-byte info header and the masks: 54 without
  // masks, 66 with three.
  const uint32_t offset = 14 + 40 + static_cast<uint32_t>(masks.size() * 4);
  std::string file = "BM";
  Put(file, offset + static_cast<uint32_t>(data.size()), 4);
  Put(file, 0, 4);
  Put(file, offset, 4);
  Put(file, 40, 4);
  Put(file, static_cast<uint32_t>(width), 4);
  // A negative height wraps to its two's complement form, so -2 is stored as FE FF FF FF, which
  // marks the rows as top-down.
  Put(file, static_cast<uint32_t>(height), 4);
  Put(file, 1, 2);
  Put(file, static_cast<uint32_t>(bpp), 2);
  Put(file, compression, 4);
  Put(file, static_cast<uint32_t>(data.size()), 4);
  for (int i = 0; i < 4; ++i) Put(file, 0, 4);
  for (uint32_t mask : masks) Put(file, mask, 4);
  return file + data;
}

class ResourceFiles : public zw_test::WindowTest {
 protected:
  // Returns the colours row by row from the top, the order in which the tests list them. The
  // result is empty, and the depth left as it was, when the bitmap cannot be loaded.
  std::vector<COLORREF> BitmapColours(UINT id, int& bitsPerPixel) {
    HBITMAP bitmap = LoadBitmapW(kModule, MAKEINTRESOURCEW(id));
    std::vector<COLORREF> colours;
    BITMAP info{};
    if (!bitmap || !GetObjectW(bitmap, sizeof info, &info)) return colours;
    bitsPerPixel = info.bmBitsPixel;
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    for (int y = 0; y < info.bmHeight; ++y) {
      for (int x = 0; x < info.bmWidth; ++x) colours.push_back(GetPixel(memory, x, y));
    }
    // The bitmap has to be out of the memory context before either is deleted, as GDI does not
    // delete a bitmap that is still selected.
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
    return colours;
  }
};

TEST_F(ResourceFiles, BitmapsOfEachLayoutLoadWithTheirDepth) {
  // Three columns (the 24-bit rows need padding), two rows: red, green, blue
  // over magenta, white, black.
  const std::vector<COLORREF> kColours = {RGB(255, 0, 0),   RGB(0, 255, 0),     RGB(0, 0, 255),
                                          RGB(255, 0, 255), RGB(255, 255, 255), RGB(0, 0, 0)};
  const auto pack = [&](uint32_t (*fn)(COLORREF)) {
    std::vector<uint32_t> out;
    for (COLORREF c : kColours) out.push_back(fn(c));
    return out;
  };
  // COLORREF keeps red in its low byte, while the file wants blue there. Red, 0x0000FF as a
  // COLORREF, becomes 0xFF0000.
  const auto rgb = [](COLORREF c) { return uint32_t{GetRValue(c)} << 16 | uint32_t{GetGValue(c)} << 8 | GetBValue(c); };
  // Keeps the top 5, 6 and 5 bits: red 255 becomes 31, shifted to 0xF800. Every channel in the
  // test is 0 or 255, so the dropped bits need not cost an exact match.
  const auto r565 = [](COLORREF c) {
    return uint32_t{GetRValue(c)} >> 3 << 11 | uint32_t{GetGValue(c)} >> 2 << 5 | uint32_t{GetBValue(c)} >> 3;
  };
  const auto r555 = [](COLORREF c) {
    return uint32_t{GetRValue(c)} >> 3 << 10 | uint32_t{GetGValue(c)} >> 3 << 5 | uint32_t{GetBValue(c)} >> 3;
  };
  struct Case { const char* name; std::string file; int bpp; };
  // Compression 3 means that colour masks follow the header; 16 bits with compression 0 means five
  // bits per channel.
  const Case kCases[] = {
      {"565 bit fields", Bmp(3, 2, 16, 3, pack(r565), {0xF800, 0x07E0, 0x001F}), 16},
      {"555", Bmp(3, 2, 16, 0, pack(r555)), 16},
      {"24 bits", Bmp(3, 2, 24, 0, pack(rgb)), 24},
      {"32 bits top-down", Bmp(3, -2, 32, 0, pack(rgb)), 32},
  };
  UINT id = 10;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    folder_.Write("b.bmp", c.file);
    // Each case gets an id of its own, so a bitmap left by an earlier case cannot answer for this
    // one.
    ASSERT_TRUE(zw_resource::AddBitmapFile(kModule, ++id, folder_.Native("b.bmp")));
    int bpp = 0;
    EXPECT_EQ(kColours, BitmapColours(id, bpp));
    EXPECT_EQ(c.bpp, bpp);
  }
}

TEST_F(ResourceFiles, BrokenBitmapsAreRefused) {
  const std::vector<uint32_t> four(4, 0x123456);
  std::string truncated = Bmp(2, 2, 24, 0, four);
  // A row is 6 bytes of pixels and 2 of padding, so the lost byte is only padding. The file is
  // refused all the same.
  truncated.pop_back();
  std::string huge = Bmp(1, 1, 24, 0, {0});
  // The height stands at byte 22, after the file header, header size and width. The length is
  // given because the text contains a null, which would otherwise end it early.
  huge.replace(22, 4, std::string("\xA0\x86\x01\x00", 4));  // 100000 rows
  std::string offsetPastEnd = Bmp(2, 2, 24, 0, four);
  // Byte 10 is the low byte of the pixel offset: it goes from 54 to 240 in a file of 70 bytes.
  offsetPastEnd[10] = static_cast<char>(0xF0);
  struct Case { const char* name; std::string file; };
  const Case kCases[] = {
      {"empty", ""},
      {"magic only", "BM"},
      {"wrong magic", "MB" + Bmp(2, 2, 24, 0, four).substr(2)},
      {"truncated pixels", truncated},
      {"offset past the end", offsetPastEnd},
      {"zero width", Bmp(0, 2, 24, 0, {})},
      {"huge", huge},
      {"8 bits", Bmp(4, 1, 8, 0, four)},
      {"run-length", Bmp(2, 2, 24, 1, four)},
      {"24 bits with fields", Bmp(2, 2, 24, 3, four, {0xFF0000, 0xFF00, 0xFF})},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    folder_.Write("bad.bmp", c.file);
    EXPECT_FALSE(zw_resource::AddBitmapFile(kModule, 5, folder_.Native("bad.bmp")));
    // All cases share id 5, so one that registered anything despite its failure would be found
    // here.
    EXPECT_EQ(nullptr, LoadBitmapW(kModule, MAKEINTRESOURCEW(5)));
  }
  EXPECT_FALSE(zw_resource::AddBitmapFile(kModule, 5, folder_.Native("missing.bmp")));
}

TEST_F(ResourceFiles, IconsKeepTheirAlpha) {
  // Opaque red, clear, half-transparent blue, opaque white.
  const unsigned char rgba[] = {255, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 128, 255, 255, 255, 255};
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 2;
  image.height = 2;
  image.format = PNG_FORMAT_RGBA;
  ASSERT_TRUE(png_image_write_to_file(&image, folder_.Native("i.png").c_str(), 0, rgba, 0, nullptr));
  ASSERT_TRUE(zw_resource::AddIconFile(kModule, 3, folder_.Native("i.png")));
  std::string bytes = folder_.Read("i.png");
  // A PNG ends with a 12-byte end chunk; cutting 20 bytes also reaches into the chunk before it.
  folder_.Write("cut.png", bytes.substr(0, bytes.size() - 20));
  EXPECT_FALSE(zw_resource::AddIconFile(kModule, 4, folder_.Native("cut.png")));
  folder_.Write("not.png", Bmp(1, 1, 24, 0, {0}));
  EXPECT_FALSE(zw_resource::AddIconFile(kModule, 4, folder_.Native("not.png")));
  EXPECT_EQ(nullptr, LoadIconW(kModule, MAKEINTRESOURCEW(4)));

  HWND window = MakeWindow(2, 2);
  // On black, a blended pixel shows its colour times its alpha, so the blue of alpha 128 should
  // come out near 128.
  zw_test::FillWindow(window, RECT{0, 0, 2, 2}, RGB(0, 0, 0));
  HDC dc = GetDC(window);
  HICON icon = LoadIconW(kModule, MAKEINTRESOURCEW(3));
  ASSERT_NE(nullptr, icon);
  // Zero width and height without DI_DEFAULTSIZE draw the icon at its own size, here 2 by 2.
  EXPECT_TRUE(DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(RGB(255, 0, 0), GetPixel(dc, 0, 0));
  // The clear pixel has full green stored under alpha 0, so any green here would mean that alpha
  // was ignored.
  EXPECT_EQ(RGB(0, 0, 0), GetPixel(dc, 1, 0));
  const COLORREF half = GetPixel(dc, 0, 1);
  EXPECT_EQ(0, GetRValue(half));
  EXPECT_NEAR(128, GetBValue(half), 2);
  EXPECT_EQ(RGB(255, 255, 255), GetPixel(dc, 1, 1));
  ReleaseDC(window, dc);
  DestroyIcon(icon);
}

TEST(DialogTemplates, ReadCaptionAndItemsAndRefuseOtherLines) {
  zw_resource::DialogTemplate dialog;
  // Comment and blank lines are skipped, the blank after the caption is trimmed, and the last line
  // counts without a line break.
  ASSERT_TRUE(zw_resource::ReadDialogTemplate(
      "# options\r\nMy Dialog \r\n\r\nstatic 444 Some words\r\nbutton 1 OK", dialog));
  EXPECT_EQ(u"My Dialog", dialog.caption);
  ASSERT_EQ(2u, dialog.items.size());
  EXPECT_FALSE(dialog.items[0].button);
  EXPECT_EQ(444, dialog.items[0].id);
  EXPECT_EQ(u"Some words", dialog.items[0].text);
  EXPECT_TRUE(dialog.items[1].button);
  EXPECT_EQ(1, dialog.items[1].id);

  // These lack a caption, name an unknown kind, or have an id that is no number, has a letter
  // after its digits, exceeds 32 bits or is absent.
  const char* const kBroken[] = {"", "# nothing but a comment\n", "Caption\nedit 5 text",
                                 "Caption\nstatic x text", "Caption\nstatic 12x text",
                                 "Caption\nbutton 99999999999 OK", "Caption\nstatic"};
  for (const char* text : kBroken) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(zw_resource::ReadDialogTemplate(text, dialog));
  }
}

}  // namespace
