// The desktop display under a virtual X server: the window opens at its
// size, synthetic pointer and key events arrive as the messages a device
// sends, and a painted frame reaches the SDL window. Skips without a display,
// unless ZW_SDL_REQUIRED is set (the test run under a virtual X server).
#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "WindowTesting.h"

namespace {

using zw_test::Log;

class SdlDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_DATA_HOME", folder_.native().c_str(), 1);
    zw_display::Reset();
    if (!zw_display::UseBackend("sdl")) {
      if (getenv("ZW_SDL_REQUIRED")) FAIL() << "the virtual display could not be opened";
      GTEST_SKIP() << "no desktop display can be opened";
    }
    WNDCLASSW wc{};
    wc.lpfnWndProc = zw_test::RecordingProc;
    wc.lpszClassName = zw_test::kClass;
    ASSERT_NE(0, RegisterClassW(&wc));
    window_ = CreateWindowExW(0, zw_test::kClass, u"SDL test", WS_POPUP | WS_VISIBLE, 0, 0, 320,
                              200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, window_);
    sdlWindow_ = SDL_GetWindowFromID(zw_display::NativeWindowId(window_));
    ASSERT_NE(nullptr, sdlWindow_);
    zw_display::RunPending();
    Log().clear();
  }

  void TearDown() override {
    zw_display::Reset();
    Log().clear();
  }

  // The messages of the given kinds that the window received, in order.
  std::vector<zw_test::Seen> Received(std::initializer_list<UINT> kinds) const {
    std::vector<zw_test::Seen> seen;
    for (const auto& entry : Log()) {
      for (UINT kind : kinds) {
        if (entry.message == kind && entry.hwnd == window_) seen.push_back(entry);
      }
    }
    return seen;
  }

  Uint32 Id() const { return SDL_GetWindowID(sdlWindow_); }

  // The pixel at (x, y) of the SDL window's own surface, as 0xRRGGBB.
  uint32_t SurfacePixel(int x, int y) const {
    SDL_Surface* surface = SDL_GetWindowSurface(sdlWindow_);
    if (!surface || x >= surface->w || y >= surface->h) return 0xDEADBEEF;
    uint32_t value = 0;
    SDL_LockSurface(surface);
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
    std::memcpy(&value, row + static_cast<size_t>(x) * surface->format->BytesPerPixel,
                surface->format->BytesPerPixel);
    SDL_UnlockSurface(surface);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
  }

  TempFolder folder_;
  HWND window_ = nullptr;
  SDL_Window* sdlWindow_ = nullptr;
};

TEST_F(SdlDisplay, WindowOpensShownAtTheRequestedSize) {
  EXPECT_STREQ("sdl", zw_display::BackendName());
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(sdlWindow_, &width, &height);
  EXPECT_EQ(320, width);
  EXPECT_EQ(200, height);
  EXPECT_TRUE(SDL_GetWindowFlags(sdlWindow_) & SDL_WINDOW_SHOWN);
  MoveWindow(window_, 0, 0, 240, 180, TRUE);
  SDL_GetWindowSize(sdlWindow_, &width, &height);
  EXPECT_EQ(240, width);
}

TEST_F(SdlDisplay, ClickArrivesAsButtonDownAndUpAtClientCoordinates) {
  for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event event{};
    event.button.type = type;
    event.button.windowID = Id();
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = 30;
    event.button.y = 40;
    ASSERT_EQ(1, SDL_PushEvent(&event));
  }
  zw_display::RunPending();
  const auto clicks = Received({WM_LBUTTONDOWN, WM_LBUTTONUP});
  ASSERT_EQ(2u, clicks.size());
  EXPECT_EQ(WM_LBUTTONDOWN, clicks[0].message);
  EXPECT_EQ(MK_LBUTTON, clicks[0].wParam);
  EXPECT_EQ(WM_LBUTTONUP, clicks[1].message);
  for (const auto& click : clicks) {
    EXPECT_EQ(30, GET_X_LPARAM(click.lParam));
    EXPECT_EQ(40, GET_Y_LPARAM(click.lParam));
  }
}

TEST_F(SdlDisplay, KeyPressArrivesAsKeyDownCharacterAndKeyUp) {
  SDL_Event down{};
  down.key.type = SDL_KEYDOWN;
  down.key.windowID = Id();
  down.key.state = SDL_PRESSED;
  down.key.keysym.scancode = SDL_SCANCODE_A;
  down.key.keysym.sym = SDLK_a;
  SDL_Event text{};
  text.text.type = SDL_TEXTINPUT;
  text.text.windowID = Id();
  SDL_strlcpy(text.text.text, "a", sizeof text.text.text);
  SDL_Event up = down;
  up.key.type = SDL_KEYUP;
  up.key.state = SDL_RELEASED;
  for (SDL_Event* event : {&down, &text, &up}) ASSERT_EQ(1, SDL_PushEvent(event));
  zw_display::RunPending();
  const auto keys = Received({WM_KEYDOWN, WM_CHAR, WM_KEYUP});
  ASSERT_EQ(3u, keys.size());
  EXPECT_EQ(WM_KEYDOWN, keys[0].message);
  EXPECT_EQ(static_cast<WPARAM>('A'), keys[0].wParam);
  EXPECT_EQ(WM_CHAR, keys[1].message);
  EXPECT_EQ(static_cast<WPARAM>(u'a'), keys[1].wParam);
  EXPECT_EQ(WM_KEYUP, keys[2].message);
}

TEST_F(SdlDisplay, PaintedFrameIsPresented) {
  const uint32_t before = SurfacePixel(15, 15);
  EXPECT_NE(0xFF0000u, before);
  zw_test::FillWindow(window_, RECT{10, 10, 20, 20}, RGB(255, 0, 0));
  // Read from the SDL window itself: only what the backend blitted is there.
  EXPECT_EQ(0xFF0000u, SurfacePixel(15, 15));
  EXPECT_EQ(0xFFFFFFu, SurfacePixel(5, 5));
  const zw_display::Frame shown = zw_display::ReadPresented(window_);
  ASSERT_EQ(320, shown.width);
  ASSERT_EQ(200, shown.height);
  EXPECT_EQ(0xFF0000u, shown.pixels[15 * 320 + 15] & 0xFFFFFF);
  EXPECT_EQ(0xFFFFFFu, shown.pixels[5 * 320 + 5] & 0xFFFFFF);
}

}  // namespace
