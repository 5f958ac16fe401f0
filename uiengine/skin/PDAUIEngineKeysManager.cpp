/*
 * Turns key-down, character and key-up events into a fired definition or a call on an element of
 * the top page. A key-down adds an entry to pressedKeys, lets OnTimerTick examine it as just
 * pressed, and reaches the page only when nothing fired. That entry steers the rest: its pageFlag
 * and the page it was pressed on decide whether repeats, characters and the release are delivered,
 * and the key-up removes it. Handlers may close pages or change the list, so pages and entries are
 * checked or looked up again after such calls.
 */
#include "skin/PDAUIEngineKeysManager.h"

#include <algorithm>

#include "PDAUIEngine.h"
#include "PDAUIEngineCommand.h"
#include "PDAUIEngineKeyCodes.h"
#include "elements/PDAUIEngineElementPage.h"
#include "winuser.h"

namespace {

// The arrows turned by the display rotation (90, 180, 270 degrees).
int RotateArrow(int code, int rotation) {
  // Codes other than the four arrows pass through unchanged.
  if (code < kKeyLeft || code > kKeyDown) return code;
  int quarters = 0;
  if (rotation == 90) quarters = 1;
  else if (rotation == 180) quarters = 2;
  else if (rotation == 270) quarters = 3;
  // With 90 degrees each arrow becomes the next code, and the last wraps to the first: (3 + 1) % 4
  // = 0 gives kKeyLeft. Other angles than the three above turn nothing.
  return kKeyLeft + (code - kKeyLeft + quarters) % 4;
}

// Sets the page's key-handling byte around one call into the page.
class KeyHandlingScope {
 public:
  // m_scope is declared before m_page and so is set up first; it tells the destructor whether the
  // page still exists and may be written to.
  explicit KeyHandlingScope(TPDAUIEngineElementPage* page) : m_scope(page), m_page(page) { page->keyHandling = 1; }
  ~KeyHandlingScope() {
    if (m_scope.PageAlive()) m_page->keyHandling = 0;
  }
  bool PageAlive() const { return m_scope.PageAlive(); }

 private:
  TPDAUIEngineElementPage::DispatchScope m_scope;
  TPDAUIEngineElementPage* m_page;
};

}  // namespace

TPDAUIEngineKeysManager::TPDAUIEngineKeysManager(TPDAUIEngine* owner) : engine(owner) {}

// The event methods ask this first, which is why the helpers they call use engine without a null
// test.
bool TPDAUIEngineKeysManager::Ready() const {
  return engine != nullptr && engine->ready != 0;
}

// A non-zero answer from the hook uses up the event. A missing hook lets it through.
bool TPDAUIEngineKeysManager::UserActivity(int messageKind) const {
  const TPDAUIEngineHooks& hooks = engine->hooks;
  return hooks.userActivity != nullptr && hooks.userActivity(hooks.userData, nullptr, messageKind) != 0;
}

// The first matching replacement is applied and the search stops, so 65 to 66 and 66 to 65 swap
// two keys instead of undoing each other. Rotation comes afterwards and also turns an arrow that a
// replacement produced.
int TPDAUIEngineKeysManager::TranslateKey(int code) const {
  for (int i = 0; i < replacements.Count(); ++i) {
    const TKeyReplace* r = replacements.At(i);
    if (r->from == code) {
      code = r->to;
      break;
    }
  }
  return engine != nullptr ? RotateArrow(code, engine->skinSettings.displayRotation) : code;
}

TPDAUIEngineKeysManager::TKeyPressed* TPDAUIEngineKeysManager::FindPressed(int key) const {
  for (int i = 0; i < pressedKeys.Count(); ++i) {
    if (pressedKeys.At(i)->key == key) return pressedKeys.At(i);
  }
  return nullptr;
}

// Compares addresses without reading through entry, so it may be called with an entry a handler
// has already removed; then nothing happens.
void TPDAUIEngineKeysManager::RemovePressed(const TKeyPressed* entry) {
  for (int i = 0; i < pressedKeys.Count(); ++i) {
    if (pressedKeys.At(i) == entry) {
      pressedKeys.RemoveAt(i);
      return;
    }
  }
}

bool TPDAUIEngineKeysManager::AnyPressed(int key) const {
  return FindPressed(key) != nullptr;
}

bool TPDAUIEngineKeysManager::AnyFired() const {
  for (int i = 0; i < pressedKeys.Count(); ++i) {
    if (pressedKeys.At(i)->fired) return true;
  }
  return false;
}

TPDAUIEngineElement* TPDAUIEngineKeysManager::KeyDownReceiver(TPDAUIEngineElementPage* page) const {
  return page->focusedElement != nullptr ? page->focusedElement.Get() : page;
}

TPDAUIEngineElement* TPDAUIEngineKeysManager::KeyUpReceiver(TPDAUIEngineElementPage* page) const {
  return page->keyDownTarget != nullptr ? page->keyDownTarget.Get() : KeyDownReceiver(page);
}

// A key pressed while no page was open matches only as long as there is still none. Otherwise the
// link must lead to the present top page and that page must not be closing.
bool TPDAUIEngineKeysManager::SameTopAsPress(const TKeyPressed& pressed) const {
  const TPDAUIEngineElementPage* top = engine->TopPage();
  if (!pressed.pressedOnPage) return top == nullptr;
  return top != nullptr && pressed.pressPage.Get() == top && !top->closing;
}

// Null also for a key pressed without a page, although SameTopAsPress may be true for it.
TPDAUIEngineElementPage* TPDAUIEngineKeysManager::PressPageOnTop(const TKeyPressed& pressed) const {
  return SameTopAsPress(pressed) ? engine->TopPage() : nullptr;
}

bool TPDAUIEngineKeysManager::OnKeyDown(int& key) {
  if (!Ready()) return false;
  key = TranslateKey(key);
  // Modifiers only set their flag and never enter pressedKeys, so no definition fires from these
  // presses.
  if (key == kKeyShift || key == kKeyCtrl || key == kKeyAlt) {
    (key == kKeyShift ? shift : key == kKeyCtrl ? ctrl : alt) = 1;
    return true;
  }
  if (UserActivity(WM_KEYDOWN)) return true;
  if (const TKeyPressed* held = FindPressed(key)) {
    // A repeat: only the focused element of the page the press went to hears
    // it, unless a definition took the key.
    TPDAUIEngineElementPage* page = PressPageOnTop(*held);
    if (held->fired || engine->locked || page == nullptr) return false;
    bool handled = false, noCharacters = false;
    TPDAUIEngineElement* receiver = KeyDownReceiver(page);
    KeyHandlingScope scope(page);
    receiver->OnKeyDown(key, handled, noCharacters);
    return false;
  }
  TKeyPressed entry;
  entry.key = key;
  entry.pressedAt = engine->GetMilliseconds();
  // The page is noted before any definition runs, since a command may open another one on top.
  entry.pressPage = engine->TopPage();
  entry.pressedOnPage = entry.pressPage.Get() != nullptr;
  // The entry must be in the list before OnTimerTick, which looks there for the key of each
  // definition.
  pressedKeys.Insert(entry);
  // The new key is examined once as just pressed, however the examination ends.
  auto held = [this] {
    // Without this step a kPress definition would fire again on the next tick, as Due asks only
    // for kJustPressed.
    for (int i = 0; i < pressedKeys.Count(); ++i) pressedKeys.At(i)->phase = kHeld;
  };
  bool fired = false;
  try {
    fired = OnTimerTick();
  } catch (...) {
    held();
    throw;
  }
  held();
  if (fired) return true;
  TPDAUIEngineElementPage* page = engine->TopPage();
  if (engine->locked || page == nullptr) return false;
  bool handled = false, noCharacters = false;
  {
    KeyHandlingScope scope(page);
    // The element that received the press gets its characters and its
    // release, handled or not, even when the focus moves on meanwhile. A
    // handler that removes its own element (a list rebuilt by its selection
    // command) empties the link: the key-up then goes to the focus.
    TPDAUIEngineElementLink receiver = KeyDownReceiver(page);
    if (receiver.Get() != nullptr) receiver->OnKeyDown(key, handled, noCharacters);
    if (!scope.PageAlive()) return handled;
    // KeyUpReceiver reads this link for the characters and the release that follow.
    page->keyDownTarget = receiver;
  }
  // Searched again, because the handler may have caused the entry to be removed.
  if (TKeyPressed* same = FindPressed(key)) {
    same->pageFlag = noCharacters ? 1 : same->pageFlag;
    // A page rebuilt in place by its own key-down is still the page pressed.
    if (same->pressPage.Get() == nullptr && page == engine->TopPage()) same->pressPage = page;
  }
  return handled;
}

bool TPDAUIEngineKeysManager::OnKeyChar(int& character) {
  if (!Ready()) return false;
  character = TranslateKey(character);
  if (UserActivity(WM_CHAR) || engine->locked) return true;
  bool matched = false;
  // OnChar may shrink the list, so the index is tested against the current count on each turn.
  for (int i = pressedKeys.Count() - 1; i >= 0 && i < pressedKeys.Count(); --i) {
    TKeyPressed* held = pressedKeys.At(i);
    if (held->key != character) continue;
    matched = true;
    TPDAUIEngineElementPage* page = PressPageOnTop(*held);
    if (held->pageFlag || page == nullptr) continue;
    bool handled = false, noMore = false;
    TPDAUIEngineElement* receiver = KeyUpReceiver(page);
    {
      KeyHandlingScope scope(page);
      receiver->OnChar(character, handled, noMore);
    }
    // The entry is written to only if it still stands at this place after the handler ran.
    if (noMore && i < pressedKeys.Count() && pressedKeys.At(i) == held) held->pageFlag = 1;
    if (handled) return true;
  }
  // A character whose held key was found but kept quiet is not offered to the focus, nor is any
  // while a definition has fired for a held key. Others go on: with 65 held, character 97 matches
  // no entry and reaches the receiver below.
  if (matched || AnyFired()) return false;
  if (TPDAUIEngineElementPage* page = engine->TopPage()) {
    bool handled = false, noMore = false;
    TPDAUIEngineElement* receiver = KeyUpReceiver(page);
    KeyHandlingScope scope(page);
    receiver->OnChar(character, handled, noMore);
  }
  return false;
}

bool TPDAUIEngineKeysManager::OnKeyUp(int& key) {
  if (!Ready()) return false;
  key = TranslateKey(key);
  if (key == kKeyShift || key == kKeyCtrl || key == kKeyAlt) {
    (key == kKeyShift ? shift : key == kKeyCtrl ? ctrl : alt) = 0;
    return true;
  }
  // Marked before ReleaseKey, because the release kinds in Due look for this phase.
  for (int i = 0; i < pressedKeys.Count(); ++i) {
    if (pressedKeys.At(i)->key == key) pressedKeys.At(i)->phase = kReleased;
  }
  try {
    return ReleaseKey(key);
  } catch (...) {
    // A released key is examined once: it leaves the list however its key-up ends.
    for (int i = pressedKeys.Count() - 1; i >= 0; --i) {
      if (pressedKeys.At(i)->key == key && pressedKeys.At(i)->phase == kReleased) pressedKeys.RemoveAt(i);
    }
    throw;
  }
}

bool TPDAUIEngineKeysManager::ReleaseKey(int key) {
  // The result is not needed: a definition that fired has set pageFlag, which keeps the key-up
  // from the page below.
  OnTimerTick();
  // A handler may remove several entries at once; the minimum brings the index back inside the
  // list.
  for (int i = pressedKeys.Count() - 1; i >= 0; i = std::min(i - 1, pressedKeys.Count() - 1)) {
    TKeyPressed* held = pressedKeys.At(i);
    if (held->key != key) continue;
    bool handled = false;
    TPDAUIEngineElementPage* page = PressPageOnTop(*held);
    if (!held->pageFlag && page != nullptr && !engine->locked) {
      // Unsigned subtraction stays right when the millisecond counter wraps between press and
      // release.
      const uint32_t heldMs = engine->GetMilliseconds() - held->pressedAt;
      TPDAUIEngineElement* receiver = KeyUpReceiver(page);
      KeyHandlingScope scope(page);
      receiver->OnKeyUp(key, handled, heldMs);
      if (scope.PageAlive()) page->keyDownTarget = nullptr;
    }
    // The entry goes even when the page was not told, or the key would count as held and its next
    // press as a repeat.
    RemovePressed(held);
    if (handled) return true;
  }
  if (key != kKeyF11 || engine->locked) return false;
  // Modes 2 and 3 go to 1, every other mode goes to 3.
  engine->SetScreenMode(engine->screenMode == 2 || engine->screenMode == 3 ? 1 : 3, false);
  return true;
}
