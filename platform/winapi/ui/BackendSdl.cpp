// The desktop display: each top-level window is an SDL window showing its
// frame buffer; pointer, wheel, keys, text, resizing and closing become the
// window messages a handheld sends. SDL is used only from the thread that
// opened it; windows of other threads stay headless.
#include <SDL.h>
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "Backend.h"
#include "Display.h"
#include "Input.h"
#include "State.h"
#include "Text.h"

namespace zw_ui {
namespace {

constexpr int kPollMs = 10;
// The process's status when the desktop display goes away under it.
constexpr int kDisplayLostStatus = 1;

// The X connection broke (the server ended or was killed). Nothing of the
// display can be used any more, and the default reaction, exit(), would run
// the window destructors that talk to the dead connection for good: the
// process says why, lets the program keep what it must, and ends.
int DisplayLost(void*) {
  static const char kMessage[] = "The desktop display has gone away: the program ends.\n";
  const ssize_t written = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  (void)written;
  RunDisplayLostHandler();
  _exit(kDisplayLostStatus);
}

// How many characters a line of a message box may hold so that the box
// fits the screen: its font is about kCharWidth pixels wide, and the box
// keeps a margin on either side.
size_t MessageColumns() {
  constexpr int kCharWidth = 9;
  constexpr int kMargins = 80;
  constexpr int kFewest = 24;
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(0, &mode) != 0 || mode.w <= 0) return 60;
  return static_cast<size_t>(std::max(kFewest, (mode.w - kMargins) / kCharWidth));
}

// A request written to the desktop's connection whose server has just died
// raises SIGPIPE, whose default action ends the process on the spot: without a
// word and without the program's last save. Ignored, the write fails with
// EPIPE instead and X calls its I/O error handler as for a failed read. A
// disposition the host set on purpose is kept.
void IgnoreBrokenPipes() {
  struct sigaction current {};
  if (sigaction(SIGPIPE, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

// SDL reaches X through the library it loaded itself: the handler goes into
// that library, found by name without loading another copy.
void EndOnLostX11Display() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "x11") != 0) return;
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (x11 == nullptr) return;
  using Handler = int (*)(void*);
  using SetHandler = Handler (*)(Handler);
  auto set = reinterpret_cast<SetHandler>(dlsym(x11, "XSetIOErrorHandler"));
  if (set != nullptr) set(&DisplayLost);
  dlclose(x11);
}

struct KeyMapping {
  SDL_Keycode key;
  UINT vk;
};

constexpr KeyMapping kKeys[] = {
    {SDLK_RETURN, VK_RETURN},       {SDLK_ESCAPE, VK_ESCAPE},      {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},             {SDLK_SPACE, VK_SPACE},        {SDLK_DELETE, VK_DELETE},
    {SDLK_INSERT, VK_INSERT},       {SDLK_HOME, VK_HOME},          {SDLK_END, VK_END},
    {SDLK_PAGEUP, VK_PRIOR},        {SDLK_PAGEDOWN, VK_NEXT},      {SDLK_LEFT, VK_LEFT},
    {SDLK_RIGHT, VK_RIGHT},         {SDLK_UP, VK_UP},              {SDLK_DOWN, VK_DOWN},
    {SDLK_LSHIFT, VK_SHIFT},        {SDLK_RSHIFT, VK_SHIFT},       {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},       {SDLK_LALT, VK_MENU},          {SDLK_RALT, VK_MENU},
    {SDLK_CAPSLOCK, VK_CAPITAL},    {SDLK_PAUSE, VK_PAUSE},        {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY}, {SDLK_KP_PLUS, VK_ADD},       {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL},   {SDLK_KP_DIVIDE, VK_DIVIDE},   {SDLK_SEMICOLON, VK_OEM_1},
    {SDLK_EQUALS, VK_OEM_PLUS},     {SDLK_COMMA, VK_OEM_COMMA},    {SDLK_MINUS, VK_OEM_MINUS},
    {SDLK_PERIOD, VK_OEM_PERIOD},   {SDLK_SLASH, VK_OEM_2},        {SDLK_BACKQUOTE, VK_OEM_3},
    {SDLK_LEFTBRACKET, VK_OEM_4},   {SDLK_BACKSLASH, VK_OEM_5},    {SDLK_RIGHTBRACKET, VK_OEM_6},
    {SDLK_QUOTE, VK_OEM_7},         {SDLK_APPLICATION, VK_APPS},
};

UINT VirtualKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
  if (key >= SDLK_F13 && key <= SDLK_F24) return VK_F1 + 12 + (key - SDLK_F13);
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return VK_NUMPAD0 + 1 + (key - SDLK_KP_1);
  if (key == SDLK_KP_0) return VK_NUMPAD0;
  for (const KeyMapping& mapping : kKeys) {
    if (mapping.key == key) return mapping.vk;
  }
  return 0;
}

// The character a key types that the library sends no text for: Return
// (either Enter key) types a carriage return, as the keyboard of the device does.
std::u16string TypedCharacter(SDL_Keycode key) {
  if (key == SDLK_RETURN || key == SDLK_KP_ENTER) return u"\r";
  return u"";
}

struct Snapshot {
  bool found = false;
  RECT rect{};
  bool visible = false;
  std::u16string title;
};

Snapshot Snap(HWND handle) {
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  const auto window = FindLocked(state, handle);
  if (!window) return Snapshot{};
  return Snapshot{true, window->rect, window->Visible(), window->text};
}

int ButtonIndex(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

class SdlBackend : public Backend {
 public:
  SdlBackend() : thread_(std::this_thread::get_id()) {}

  const char* Name() const override { return "sdl"; }

  void WindowCreated(HWND handle) override {
    if (!OnThread()) return;
    const Snapshot snap = Snap(handle);
    if (!snap.found) return;
    SDL_Window* window = SDL_CreateWindow(
        text::ToUtf8(snap.title).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
        std::max(1, static_cast<int>(snap.rect.right - snap.rect.left)),
        std::max(1, static_cast<int>(snap.rect.bottom - snap.rect.top)),
        SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!window) return;
    std::lock_guard<std::mutex> guard(lock_);
    windows_[reinterpret_cast<uintptr_t>(handle)] = window;
  }

  void WindowDestroyed(HWND handle) override {
    SDL_Window* window = Take(handle);
    if (window) SDL_DestroyWindow(window);
  }

  void WindowChanged(HWND handle) override {
    SDL_Window* window = Find(handle);
    const Snapshot snap = Snap(handle);
    if (!window || !snap.found) return;
    const int width = std::max(1, static_cast<int>(snap.rect.right - snap.rect.left));
    const int height = std::max(1, static_cast<int>(snap.rect.bottom - snap.rect.top));
    int shownWidth = 0;
    int shownHeight = 0;
    SDL_GetWindowSize(window, &shownWidth, &shownHeight);
    if (shownWidth != width || shownHeight != height) SDL_SetWindowSize(window, width, height);
    SDL_SetWindowTitle(window, text::ToUtf8(snap.title).c_str());
    const bool shown = (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0;
    if (snap.visible && !shown) SDL_ShowWindow(window);
    if (!snap.visible && shown) SDL_HideWindow(window);
  }

  void Present(HWND handle) override {
    SDL_Window* window = Find(handle);
    if (!window) return;
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (!screen) return;
    if (!ScreenPowered()) {
      SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
      SDL_UpdateWindowSurface(window);
      return;
    }
    const zw_display::Frame frame = zw_display::ReadFrame(handle);
    if (frame.pixels.empty()) return;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(frame.pixels.data()), frame.width, frame.height, 32, frame.width * 4,
        SDL_PIXELFORMAT_ARGB8888);
    if (!source) return;
    // A window's pixels are shown as they are: their fourth byte is no
    // opacity to blend with what the screen showed before.
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(source, nullptr, screen, nullptr);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(window);
  }

  void Raise(HWND handle) override {
    if (SDL_Window* window = Find(handle)) SDL_RaiseWindow(window);
  }

  void CaptureChanged(bool captured) override {
    if (OnThread()) SDL_CaptureMouse(captured ? SDL_TRUE : SDL_FALSE);
  }

  void Pump() override {
    if (!OnThread()) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
  }

  int PollMs() const override { return kPollMs; }

  zw_display::Frame ReadPresented(HWND handle) override {
    SDL_Window* window = Find(handle);
    SDL_Surface* screen = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!screen) return zw_display::Frame{};  // nothing can have been shown
    zw_display::Frame frame{screen->w, screen->h,
                            std::vector<uint32_t>(static_cast<size_t>(screen->w) * screen->h)};
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(
        frame.pixels.data(), frame.width, frame.height, 32, frame.width * 4,
        SDL_PIXELFORMAT_ARGB8888);
    if (!target) return zw_display::Frame{};
    SDL_BlitSurface(screen, nullptr, target, nullptr);
    SDL_FreeSurface(target);
    return frame;
  }

  uint32_t NativeId(HWND handle) const override {
    SDL_Window* window = Find(handle);
    return window ? SDL_GetWindowID(window) : 0;
  }

  bool ShowMessageBox(const std::u16string& text, const std::u16string& caption, UINT type,
                      int& answer) override;

 private:
  bool OnThread() const { return std::this_thread::get_id() == thread_; }

  SDL_Window* Find(HWND handle) const {
    if (!OnThread()) return nullptr;
    std::lock_guard<std::mutex> guard(lock_);
    const auto it = windows_.find(reinterpret_cast<uintptr_t>(handle));
    return it == windows_.end() ? nullptr : it->second;
  }

  SDL_Window* Take(HWND handle) {
    if (!OnThread()) return nullptr;
    std::lock_guard<std::mutex> guard(lock_);
    const auto it = windows_.find(reinterpret_cast<uintptr_t>(handle));
    if (it == windows_.end()) return nullptr;
    SDL_Window* window = it->second;
    windows_.erase(it);
    return window;
  }

  HWND HandleOf(Uint32 id) const {
    std::lock_guard<std::mutex> guard(lock_);
    for (const auto& entry : windows_) {
      if (SDL_GetWindowID(entry.second) == id) return reinterpret_cast<HWND>(entry.first);
    }
    return nullptr;
  }

  void Handle(const SDL_Event& event);
  void HandleWindowEvent(HWND handle, const SDL_WindowEvent& event);

  std::thread::id thread_;
  mutable std::mutex lock_;
  std::unordered_map<uintptr_t, SDL_Window*> windows_;
};

void SdlBackend::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int button = ButtonIndex(event.button.button);
      if (button < 0 || event.button.which == SDL_TOUCH_MOUSEID) break;
      input::Button(HandleOf(event.button.windowID), event.button.x, event.button.y, button,
                    event.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_MOUSEMOTION:
      input::Move(HandleOf(event.motion.windowID), event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEWHEEL: {
      int x = 0;
      int y = 0;
      SDL_GetMouseState(&x, &y);
      const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      input::Wheel(HandleOf(event.wheel.windowID), x, y, notches * WHEEL_DELTA);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const UINT vk = VirtualKey(event.key.keysym.sym);
      const bool down = event.type == SDL_KEYDOWN;
      if (vk) input::Key(HandleOf(event.key.windowID), vk, down, down ? TypedCharacter(event.key.keysym.sym) : u"");
      break;
    }
    case SDL_TEXTINPUT: {
      const std::u16string characters = text::FromUtf8(event.text.text);
      if (!input::JoinLastKey(characters)) input::Characters(HandleOf(event.text.windowID), characters);
      break;
    }
    case SDL_WINDOWEVENT:
      HandleWindowEvent(HandleOf(event.window.windowID), event.window);
      break;
    default:
      break;
  }
}

void SdlBackend::HandleWindowEvent(HWND handle, const SDL_WindowEvent& event) {
  if (!handle) return;
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      const Snapshot snap = Snap(handle);
      if (snap.found && (snap.rect.right - snap.rect.left != event.data1 ||
                         snap.rect.bottom - snap.rect.top != event.data2)) {
        SetWindowRect(handle,
                      RECT{snap.rect.left, snap.rect.top, snap.rect.left + event.data1,
                           snap.rect.top + event.data2},
                      true);
      }
      break;
    }
    case SDL_WINDOWEVENT_CLOSE:
      PostMessageW(handle, WM_CLOSE, 0, 0);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      Activate(handle);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (GetActiveWindow() == handle) Activate(nullptr);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      Present(handle);
      break;
    default:
      break;
  }
}

bool SdlBackend::ShowMessageBox(const std::u16string& text, const std::u16string& caption,
                                UINT type, int& answer) {
  if (!OnThread()) return false;
  struct Buttons {
    UINT type;
    int ids[3];
    const char* names[3];
  };
  static constexpr Buttons kButtons[] = {
      {MB_OK, {IDOK, 0, 0}, {"OK", nullptr, nullptr}},
      {MB_OKCANCEL, {IDOK, IDCANCEL, 0}, {"OK", "Cancel", nullptr}},
      {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, {"Abort", "Retry", "Ignore"}},
      {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, {"Yes", "No", "Cancel"}},
      {MB_YESNO, {IDYES, IDNO, 0}, {"Yes", "No", nullptr}},
      {MB_RETRYCANCEL, {IDRETRY, IDCANCEL, 0}, {"Retry", "Cancel", nullptr}},
  };
  const Buttons* set = &kButtons[0];
  for (const Buttons& candidate : kButtons) {
    if (candidate.type == (type & MB_TYPEMASK)) set = &candidate;
  }
  SDL_MessageBoxButtonData buttons[3];
  int count = 0;
  for (; count < 3 && set->names[count]; ++count) {
    buttons[count] = SDL_MessageBoxButtonData{0, set->ids[count], set->names[count]};
  }
  const UINT icon = type & 0xF0;
  const Uint32 flags = icon == MB_ICONHAND ? SDL_MESSAGEBOX_ERROR
                       : icon == MB_ICONEXCLAMATION ? SDL_MESSAGEBOX_WARNING
                                                    : SDL_MESSAGEBOX_INFORMATION;
  const std::string title = text::ToUtf8(caption);
  const std::string message = text::FitLines(text::ToUtf8(text), MessageColumns());
  const SDL_MessageBoxData data{flags, nullptr, title.c_str(), message.c_str(), count, buttons, nullptr};
  int pressed = -1;
  if (SDL_ShowMessageBox(&data, &pressed) != 0) return false;
  // Closing the box counts as its last button (cancel where there is one).
  answer = pressed >= 0 ? pressed : set->ids[count - 1];
  return true;
}

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend() {
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // The frame buffer goes to the window as it is: no GL context behind it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  IgnoreBrokenPipes();
  EndOnLostX11Display();
  // After the threads' windows are gone at exit; SDL then also lets go of
  // what it holds of the desktop's services.
  std::atexit(SDL_Quit);
  SDL_StartTextInput();
  return std::make_unique<SdlBackend>();
}

}  // namespace zw_ui
