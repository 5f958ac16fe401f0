// The desktop display under a virtual X server: the window opens at its
// size, synthetic pointer and key events arrive as the messages a device
// sends, and a painted frame reaches the SDL window. Skips without a display,
// unless ZW_SDL_REQUIRED is set (the test run under a virtual X server).
#include <SDL.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Text.h"
#include "WindowTesting.h"

extern char** environ;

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

TEST_F(SdlDisplay, EnterTypesACarriageReturnThatTheLibraryDoesNotSend) {
  const struct {
    SDL_Keycode sym;
    SDL_Scancode scancode;
    WPARAM virtualKey;
    bool typesReturn;
  } cases[] = {{SDLK_RETURN, SDL_SCANCODE_RETURN, VK_RETURN, true},
               {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, VK_RETURN, true},
               {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, VK_ESCAPE, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.sym));
    Log().clear();
    SDL_Event down{};
    down.key.type = SDL_KEYDOWN;
    down.key.windowID = Id();
    down.key.state = SDL_PRESSED;
    down.key.keysym.scancode = c.scancode;
    down.key.keysym.sym = c.sym;
    SDL_Event up = down;
    up.key.type = SDL_KEYUP;
    up.key.state = SDL_RELEASED;
    for (SDL_Event* event : {&down, &up}) ASSERT_EQ(1, SDL_PushEvent(event));
    zw_display::RunPending();
    const auto keys = Received({WM_KEYDOWN, WM_CHAR, WM_KEYUP});
    ASSERT_EQ(c.typesReturn ? 3u : 2u, keys.size());
    EXPECT_EQ(WM_KEYDOWN, keys[0].message);
    EXPECT_EQ(c.virtualKey, keys[0].wParam);
    if (c.typesReturn) {
      EXPECT_EQ(WM_CHAR, keys[1].message);
      EXPECT_EQ(static_cast<WPARAM>(13), keys[1].wParam);
    }
    EXPECT_EQ(WM_KEYUP, keys.back().message);
  }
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

// The SDL window itself goes dark with the screen's power and shows what was
// drawn meanwhile as soon as the power is back, without another paint.
TEST_F(SdlDisplay, TheWindowIsDarkWhileTheScreenIsOff) {
  zw_test::FillWindow(window_, RECT{10, 10, 20, 20}, RGB(255, 0, 0));
  ASSERT_EQ(0xFF0000u, SurfacePixel(15, 15));
  zw_display::SetScreenPower(false);
  EXPECT_EQ(0u, SurfacePixel(15, 15));
  EXPECT_EQ(0u, SurfacePixel(5, 5));
  zw_test::FillWindow(window_, RECT{10, 10, 20, 20}, RGB(0, 0, 255));
  EXPECT_EQ(0u, SurfacePixel(15, 15)) << "a paint does not light a dark screen";
  EXPECT_EQ(0u, zw_display::ReadPresented(window_).pixels[15 * 320 + 15] & 0xFFFFFF);
  zw_display::SetScreenPower(true);
  EXPECT_EQ(0x0000FFu, SurfacePixel(15, 15));
  EXPECT_EQ(0xFFFFFFu, SurfacePixel(5, 5));
}

// The X server can die between the moment the connection is found writable
// and the write itself: that write must fail, so that X reports the lost
// display to the program, and not end the process with SIGPIPE.
TEST_F(SdlDisplay, AWriteToAConnectionWhoseServerDiedFailsInsteadOfEndingTheProgram) {
  int ends[2];
  ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, ends));
  close(ends[1]);
  const char request = 0;
  errno = 0;
  EXPECT_EQ(-1, write(ends[0], &request, 1));
  EXPECT_EQ(EPIPE, errno);
  close(ends[0]);
}

// The display's loss, seen by a program of its own: a virtual X server is
// started for it and killed under its window. The child runs this test
// program again, with only the child's case and its marker in the
// environment.
constexpr const char* kLossChild = "ZW_DISPLAY_LOSS_CHILD";
// How long the child may take to open its window, and to end once the
// server has gone: bounds for a machine busy with other builds and tests.
constexpr int kChildStartMs = 90000;
constexpr int kChildEndMs = 30000;
constexpr int kServerStartMs = 60000;

TEST(SdlDisplayLoss, Child) {
  if (getenv(kLossChild) == nullptr) GTEST_SKIP() << "runs only as the child of TheProgramEndsWhenTheDisplayGoes";
  ASSERT_TRUE(zw_display::UseBackend("sdl"));
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = zw_test::kClass;
  ASSERT_NE(0, RegisterClassW(&wc));
  const HWND window = CreateWindowExW(0, zw_test::kClass, u"Loss", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100,
                                      nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, window);
  // The program's last save, told to the parent.
  zw_display::SetDisplayLostHandler(
      [](void*) {
        static const char kSaved[] = "saved\n";
        const ssize_t written = write(STDOUT_FILENO, kSaved, sizeof kSaved - 1);
        (void)written;
      },
      nullptr);
  std::printf("ready\n");
  std::fflush(stdout);
  // The message loop, as a program runs it, for longer than the parent waits.
  SetTimer(window, 1, kChildStartMs, nullptr);
  MSG msg{};
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER) break;
    DispatchMessageW(&msg);
  }
}

// Reads a line from fd within the time; empty when none came.
std::string ReadLine(int fd, int milliseconds) {
  std::string line;
  pollfd wait{fd, POLLIN, 0};
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    if (poll(&wait, 1, 50) <= 0) continue;
    char c = 0;
    if (read(fd, &c, 1) != 1) break;
    if (c == '\n') return line;
    line += c;
  }
  return line;
}

// Reads lines from fd until one is the expected line; false when the time
// runs out or the writer has gone first. A loaded machine starts the child
// slowly (every request to the X server waits its turn for a core), so the
// time is generous; a child that fails ends early and shows as the end of
// the pipe.
bool ReadUntilLine(int fd, const std::string& expected, int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  std::string line;
  pollfd wait{fd, POLLIN, 0};
  while (std::chrono::steady_clock::now() < end) {
    if (poll(&wait, 1, 50) <= 0) continue;
    char c = 0;
    if (read(fd, &c, 1) != 1) return false;
    if (c != '\n') {
      line += c;
    } else if (line == expected) {
      return true;
    } else {
      line.clear();
    }
  }
  return false;
}

// Waits for the process; false when it still runs after the time.
bool WaitFor(pid_t pid, int milliseconds, int& status) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    if (waitpid(pid, &status, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

pid_t Spawn(const std::vector<std::string>& args, int out, int err, const std::vector<std::string>& environment) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (out >= 0) posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  if (err >= 0) posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "WAYLAND_DISPLAY=", 16) != 0) envp.push_back(*e);
  }
  envp.push_back(nullptr);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return failed == 0 ? pid : -1;
}

TEST(SdlDisplayLoss, TheProgramEndsWithAMessageWhenTheDisplayGoes) {
  if (getenv(kLossChild) != nullptr) GTEST_SKIP();
  // Only the display number's pipe reaches the server; the child's own
  // pipes end with the child.
  int number[2], out[2], err[2];
  ASSERT_EQ(0, pipe(number));
  ASSERT_EQ(0, pipe2(out, O_CLOEXEC));
  ASSERT_EQ(0, pipe2(err, O_CLOEXEC));
  const pid_t server = Spawn({"Xvfb", "-displayfd", std::to_string(number[1]), "-screen", "0", "320x240x24",
                              "-nolisten", "tcp", "-noreset"},
                             -1, -1, {});
  if (server < 0) GTEST_SKIP() << "no virtual X server to start";
  close(number[1]);
  const std::string display = ReadLine(number[0], kServerStartMs);
  close(number[0]);
  ASSERT_FALSE(display.empty()) << "the virtual X server did not start";
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const pid_t child = Spawn({self, "--gtest_filter=SdlDisplayLoss.Child"}, out[1], err[1],
                            {"DISPLAY=:" + display, std::string(kLossChild) + "=1", "ZW_DISPLAY=sdl"});
  close(out[1]);
  close(err[1]);
  ASSERT_GT(child, 0);
  // The child's window is open: the server goes.
  EXPECT_TRUE(ReadUntilLine(out[0], "ready", kChildStartMs)) << "the child did not open its window";
  kill(server, SIGKILL);
  const bool saved = ReadUntilLine(out[0], "saved", kChildEndMs);
  int serverStatus = 0;
  waitpid(server, &serverStatus, 0);
  int status = 0;
  const bool ended = WaitFor(child, kChildEndMs, status);
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  std::string message;
  for (std::string part = ReadLine(err[0], 500); !part.empty(); part = ReadLine(err[0], 200)) message += part + "\n";
  close(out[0]);
  close(err[0]);
  ASSERT_TRUE(ended) << "the program went on without its display";
  ASSERT_TRUE(WIFEXITED(status)) << "the program was ended by signal " << WTERMSIG(status) << ":\n" << message;
  EXPECT_NE(0, WEXITSTATUS(status));
  EXPECT_NE(std::string::npos, message.find("display has gone away")) << message;
  EXPECT_TRUE(saved) << "the program was not let save before the end";
}

}  // namespace

namespace {

// A message box's text is broken into lines that fit the screen: after a
// blank or a path's "/", else where the width ends, never inside a
// character.
TEST(MessageText, LongLinesAreBrokenToTheWidth) {
  const struct {
    const char* text;
    size_t columns;
    const char* fitted;
  } cases[] = {
      {"short", 10, "short"},
      {"two words here", 9, "two words\nhere"},
      {"open '/a/b/skin.xml' now", 12, "open '/a/b/\nskin.xml'\nnow"},
      {"abcdefghij", 4, "abcd\nefgh\nij"},
      {"kept\nlines stay", 20, "kept\nlines stay"},
      {"\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9\n\xC3\xA9"},
      {"any width", 0, "any width"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(zw_ui::text::FitLines(c.text, c.columns), c.fitted);
  }
}

}  // namespace
