/*
 * Pointer and key input enters through Button, Move, Wheel and Key, which update the shared State
 * under its lock and post a message once that lock is released. Pointer input goes through
 * PointerTarget, which also applies capture. The characters of a key wait in a separate table
 * under an id that travels in the key message, until TranslateMessage takes them out and puts them
 * at the head of the queue. That table has its own lock, and the two locks are never held
 * together. The capture, key state and cursor functions at the end work on the same State.
 */
#include "Input.h"

#include <mutex>
#include <unordered_map>

#include "Backend.h"
#include "State.h"
#include "winerror_.h"
#include "wintime.h"

using zw_ui::State;
using zw_ui::TheState;

namespace zw_ui::input {
namespace {

constexpr size_t kMaxPendingKeys = 256;
constexpr uint8_t kDown = 0x80;
constexpr uint8_t kToggled = 0x01;
constexpr WPARAM kButtonBits[] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON};
constexpr UINT kDownMessages[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
constexpr UINT kUpMessages[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};

// The characters of each key press still waiting for TranslateMessage, by
// the key id carried in the high half of the key message's lParam.
struct PendingKeys {
  std::mutex lock;
  std::unordered_map<uint32_t, std::u16string> characters;
  uint32_t nextId = 1;
  uint32_t lastId = 0;
};

// Allocated once and never freed, so the mutex and the map stay usable for a thread that still
// delivers keys while the process exits.
PendingKeys& Pending() {
  static PendingKeys* pending = new PendingKeys;
  return *pending;
}

// Stores an entry even when the characters are empty, because JoinLastKey may fill it a moment
// later. At 256 waiting entries the table is emptied first; key messages that still carry one of
// those ids then translate to nothing.
uint32_t RememberKey(const std::u16string& characters) {
  PendingKeys& pending = Pending();
  std::lock_guard<std::mutex> guard(pending.lock);
  if (pending.characters.size() >= kMaxPendingKeys) pending.characters.clear();  // never translated
  const uint32_t id = pending.nextId++;
  if (pending.nextId == 0) pending.nextId = 1;
  pending.characters[id] = characters;
  pending.lastId = id;
  return id;
}

// Characters that arrive after the key went up belong to no key.
void ForgetLastKey() {
  PendingKeys& pending = Pending();
  std::lock_guard<std::mutex> guard(pending.lock);
  pending.lastId = 0;
}

// Taking removes the entry, so translating the same key message twice yields its characters once.
bool TakeKey(uint32_t id, std::u16string& characters) {
  PendingKeys& pending = Pending();
  std::lock_guard<std::mutex> guard(pending.lock);
  const auto it = pending.characters.find(id);
  if (it == pending.characters.end()) return false;
  characters = it->second;
  pending.characters.erase(it);
  return true;
}

WPARAM ModifierBitsLocked(const State& state) {
  WPARAM bits = 0;
  if (state.keys[VK_SHIFT] & kDown) bits |= MK_SHIFT;
  if (state.keys[VK_CONTROL] & kDown) bits |= MK_CONTROL;
  return bits;
}

// The client point is relative to the window stored here, which may be the capturing window and
// not the one the input named. The screen point is the same for both.
struct Target {
  HWND window = nullptr;
  POINT client{};
  POINT screen{};
  WPARAM keyState = 0;
};

// Resolves the target of pointer input and updates the cursor and buttons.
template <class UpdateButtons>
bool PointerTarget(HWND window, int x, int y, UpdateButtons update, Target& target) {
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  // The named window must exist even while another window has the capture. Otherwise nothing is
  // changed and no message follows.
  const auto hit = FindLocked(state, window);
  if (!hit) return false;
  const POINT origin = ClientOriginLocked(state, *hit);
  target.screen = POINT{origin.x + x, origin.y + y};
  target.window = window;
  target.client = POINT{x, y};
  // A capture handle whose window is gone is passed over, and the input stays with the named
  // window.
  const auto captor = state.capture ? FindLocked(state, state.capture) : nullptr;
  if (captor && captor->handle != window) {
    const POINT captorOrigin = ClientOriginLocked(state, *captor);
    target.window = captor->handle;
    // With the named window's client origin at (100, 50), input at (10, 20) is screen point (110,
    // 70). A captor with its origin at (30, 40) receives (80, 30). The result is negative when the
    // pointer is left of or above the captor.
    target.client = POINT{target.screen.x - captorOrigin.x, target.screen.y - captorOrigin.y};
  }
  state.cursor = target.screen;
  // Buttons change before keyState is built, so a button-down message already includes its own bit
  // and a button-up message no longer does.
  update(state.buttons);
  target.keyState = state.buttons | ModifierBitsLocked(state);
  return true;
}

// May return null when no window was named and none has the focus or is active.
HWND KeyTargetLocked(const State& state, HWND window) {
  if (window) return window;
  return state.focus ? state.focus : state.active;
}

char16_t ShiftedDigit(UINT vk) { return u")!@#$%^&*("[vk - '0']; }

// The character a key types on a US layout, for key messages the program
// posted itself (the input delivers its own characters).
char16_t PlainCharacter(const State& state, UINT vk) {
  const bool shift = state.keys[VK_SHIFT] & kDown;
  const bool control = state.keys[VK_CONTROL] & kDown;
  const bool caps = state.keys[VK_CAPITAL] & kToggled;
  if (vk >= 'A' && vk <= 'Z') {
    // Control turns letters into control codes whatever Shift says: Ctrl+C gives 3. The other keys
    // below ignore Control.
    if (control) return static_cast<char16_t>(vk - 'A' + 1);
    // Shift and Caps Lock cancel each other, so either one alone gives a capital and both together
    // give the small letter, 32 above it: 'A' is 65, 'a' is 97.
    return static_cast<char16_t>((shift != caps) ? vk : vk + 32);
  }
  if (vk >= '0' && vk <= '9') return shift ? ShiftedDigit(vk) : static_cast<char16_t>(vk);
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<char16_t>('0' + vk - VK_NUMPAD0);
  struct Plain {
    UINT vk;
    char16_t normal;
    char16_t shifted;
  };
  static constexpr Plain kKeys[] = {
      {VK_SPACE, u' ', u' '},      {VK_RETURN, u'\r', u'\r'},   {VK_BACK, 8, 8},
      {VK_TAB, 9, 9},              {VK_ESCAPE, 27, 27},         {VK_MULTIPLY, u'*', u'*'},
      {VK_ADD, u'+', u'+'},        {VK_SUBTRACT, u'-', u'-'},   {VK_DECIMAL, u'.', u'.'},
      {VK_DIVIDE, u'/', u'/'},     {VK_OEM_1, u';', u':'},      {VK_OEM_PLUS, u'=', u'+'},
      {VK_OEM_COMMA, u',', u'<'},  {VK_OEM_MINUS, u'-', u'_'},  {VK_OEM_PERIOD, u'.', u'>'},
      {VK_OEM_2, u'/', u'?'},      {VK_OEM_3, u'`', u'~'},      {VK_OEM_4, u'[', u'{'},
      {VK_OEM_5, u'\\', u'|'},     {VK_OEM_6, u']', u'}'},      {VK_OEM_7, u'\'', u'"'},
  };
  for (const Plain& key : kKeys) {
    if (key.vk == vk) return shift ? key.shifted : key.normal;
  }
  return 0;
}

// Characters go to the front of the queue so that they come before the
// key-up that follows, as a device delivers them.
void PostCharactersFirst(HWND window, UINT message, const std::u16string& characters,
                         LPARAM lParam) {
  const auto own = CurrentQueue();
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  std::shared_ptr<MessageQueue> queue = own;
  // Without a window the characters go to the calling thread's own queue.
  if (window) {
    const auto target = FindLocked(state, window);
    if (!target || target->destroying) return;
    queue = target->queue;
  }
  std::vector<MSG> messages;
  for (const char16_t unit : characters) {
    messages.push_back(MSG{window, message, unit, lParam, GetTickCount(), state.cursor});
  }
  // Inserted as one block so that "ab" stays in order. Putting each unit at the front in turn
  // would deliver "ba".
  queue->posted.insert(queue->posted.begin(), messages.begin(), messages.end());
  queue->wake.notify_all();
}

}  // namespace

void Button(HWND window, int x, int y, int button, bool down) {
  // Checked first because the number indexes the three tables of bits and messages.
  if (button < 0 || button > 2) return;
  Target target;
  const WPARAM bit = kButtonBits[button];
  if (!PointerTarget(window, x, y, [&](WPARAM& held) { held = down ? (held | bit) : (held & ~bit); },
                     target)) {
    return;
  }
  PostMessageW(target.window, down ? kDownMessages[button] : kUpMessages[button], target.keyState,
               MAKELPARAM(target.client.x, target.client.y));
}

void Move(HWND window, int x, int y) {
  Target target;
  if (!PointerTarget(window, x, y, [](WPARAM&) {}, target)) return;
  PostMessageW(target.window, WM_MOUSEMOVE, target.keyState,
               MAKELPARAM(target.client.x, target.client.y));
}

void Wheel(HWND window, int x, int y, int delta) {
  Target target;
  if (!PointerTarget(window, x, y, [](WPARAM&) {}, target)) return;
  // Unlike the other pointer messages, the wheel carries the screen point, so capture changes who
  // receives it but not the coordinates.
  PostMessageW(target.window, WM_MOUSEWHEEL, MAKEWPARAM(target.keyState, delta),
               MAKELPARAM(target.screen.x, target.screen.y));
}

void Key(HWND window, UINT virtualKey, bool down, const std::u16string& characters) {
  const UINT vk = virtualKey & 0xFF;
  HWND target = nullptr;
  bool wasDown = false;
  bool alt = false;
  {
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    target = KeyTargetLocked(state, window);
    wasDown = state.keys[vk] & kDown;
    if (down) {
      // The toggle bit flips only on a fresh press, not on auto-repeat. From 0x00 a press gives
      // 0x81 and the release 0x01; the next press gives 0x80 and the release 0x00.
      state.keys[vk] = static_cast<uint8_t>((state.keys[vk] | kDown) ^ (wasDown ? 0 : kToggled));
    } else {
      state.keys[vk] = static_cast<uint8_t>(state.keys[vk] & ~kDown);
    }
    alt = vk != VK_MENU && (state.keys[VK_MENU] & kDown);
  }
  // The key table is already updated here, so key state queries stay right even when no window
  // receives the message.
  if (!target) return;
  // The low half starts with a repeat count of 1. Bit 30 tells that the key was down before and
  // bit 31 that it is going up; the high half holds the id of the waiting characters on a press
  // and stays 0 on a release.
  uint64_t lParam = 1;
  if (wasDown) lParam |= 1u << 30;
  if (!down) lParam |= (1u << 30) | (1u << 31);
  if (down) {
    lParam |= static_cast<uint64_t>(RememberKey(characters)) << 32;
  } else {
    ForgetLastKey();
  }
  const UINT message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
  PostMessageW(target, message, vk, static_cast<LPARAM>(lParam));
}

void Characters(HWND window, const std::u16string& characters) {
  HWND target = nullptr;
  {
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    target = KeyTargetLocked(state, window);
  }
  // Posted after the state lock is released, since PostMessageW takes that lock itself and a
  // std::mutex cannot be locked twice by one thread.
  for (const char16_t unit : characters) PostMessageW(target, WM_CHAR, unit, 1);
}

// Returns false when the last key was released, was already translated or has characters of its
// own; nothing is stored then.
bool JoinLastKey(const std::u16string& characters) {
  PendingKeys& pending = Pending();
  std::lock_guard<std::mutex> guard(pending.lock);
  const auto it = pending.characters.find(pending.lastId);
  if (it == pending.characters.end() || !it->second.empty()) return false;
  it->second = characters;
  return true;
}

void Reset() {
  {
    PendingKeys& pending = Pending();
    std::lock_guard<std::mutex> guard(pending.lock);
    pending.characters.clear();
    // nextId keeps counting, so a key message still queued from before the reset cannot match a
    // key pressed after it.
    pending.lastId = 0;
  }
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  std::fill(std::begin(state.keys), std::end(state.keys), 0);
  state.buttons = 0;
  state.cursor = POINT{};
  state.capture = nullptr;
}

}  // namespace zw_ui::input

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  const auto id = static_cast<uint32_t>(static_cast<uint64_t>(msg->lParam) >> 32);
  std::u16string characters;
  // An id means the press came from Key, and its stored characters decide even when they are
  // empty. Only messages without an id fall back to the US layout.
  if (id) {
    if (!zw_ui::input::TakeKey(id, characters)) return FALSE;
  } else {
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    const char16_t plain = zw_ui::input::PlainCharacter(state, static_cast<UINT>(msg->wParam));
    if (plain) characters = plain;
  }
  if (characters.empty()) return FALSE;
  const UINT message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  zw_ui::input::PostCharactersFirst(msg->hwnd, message, characters,
                                    static_cast<LPARAM>(msg->lParam & 0xFFFFFFFF));
  return TRUE;
}

HWND SetCapture(HWND window) {
  State& state = TheState();
  HWND previous = nullptr;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    // An unknown window, null included, leaves the capture as it is and returns the current
    // holder.
    if (!zw_ui::FindLocked(state, window)) return state.capture;
    previous = state.capture;
    state.capture = window;
  }
  if (previous && previous != window) {
    // Called without the state lock, because the window procedure may call back into functions
    // that take it.
    zw_ui::CallWindow(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  }
  if (zw_ui::Backend* backend = zw_ui::ChosenBackend()) backend->CaptureChanged(true);
  return previous;
}

BOOL ReleaseCapture() {
  State& state = TheState();
  HWND previous = nullptr;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    previous = state.capture;
    state.capture = nullptr;
  }
  if (previous) zw_ui::CallWindow(previous, WM_CAPTURECHANGED, 0, 0);
  // The backend is told even when no window had the capture.
  if (zw_ui::Backend* backend = zw_ui::ChosenBackend()) backend->CaptureChanged(false);
  return TRUE;
}

HWND GetCapture() {
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  return state.capture;
}

short GetKeyState(int virtualKey) {
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  const uint8_t key = state.keys[virtualKey & 0xFF];
  // A key held down and toggled, 0x81 in the table, becomes 0x8001, which is negative as a short.
  return static_cast<short>(((key & 0x80) ? 0x8000 : 0) | (key & 0x01));
}

short GetAsyncKeyState(int virtualKey) {
  // Reads the same table as GetKeyState but drops the toggle bit.
  return static_cast<short>(GetKeyState(virtualKey) & 0x8000);
}

BOOL GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  *point = state.cursor;
  return TRUE;
}
