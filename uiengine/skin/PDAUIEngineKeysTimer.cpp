// The keys manager's examination of the definitions: which are due for the
// keys held, and what firing one does.
#include "PDAUIEngine.h"
#include "PDAUIEngineCommand.h"
#include "elements/PDAUIEngineElementPage.h"
#include "PDAUIEngineKeyCodes.h"
#include "skin/PDAUIEngineKeysManager.h"

// Tells whether a kPressed definition with a command exists for the same key and the same page
// text. The lists are compared as written, so "a,b," and "b,a," are not twins.
bool TPDAUIEngineKeysManager::HasPressedTwin(const TKeyDefinition& definition) const {
  for (int i = 0; i < definitions.Count(); ++i) {
    const TKeyDefinition* d = definitions.At(i);
    if (d->when == kPressed && !d->command.IsEmpty() && d->key == definition.key &&
        d->onlyInPages.Strcmp(definition.onlyInPages.Get_str()) == 0)
      return true;
  }
  return false;
}

// Decides by phase and time alone; AllowedHere checks command and page. With the default
// thresholds a key released after 650 ms is a short press and one at 651 ms a long one.
bool TPDAUIEngineKeysManager::Due(const TKeyDefinition& d, const TKeyPressed& k, uint32_t now) const {
  // A release acts where its press went: not after the press changed the top page.
  if (k.phase == kReleased && !SameTopAsPress(k)) return false;
  const uint32_t elapsed = now - k.pressedAt;
  switch (d.when) {
    case kPress: return k.phase == kJustPressed;
    // There is no test of fired, so it repeats on each tick past the threshold. A tap too brief
    // for that still fires once, at the release.
    case kPressed: return (k.phase == kHeld && elapsed > pressedTicksUmbral) || k.phase == kReleased;
    // A twin already answers the release, so the short press gives way to it, except for lists
    // that contain "pagePolivalentData".
    case kShortPressed:
      return k.phase == kReleased && elapsed <= shortLongTicksUmbral && !k.fired &&
             (d.onlyInPages.strstr("pagePolivalentData") >= 0 || !HasPressedTwin(d));
    // Needs no release: it fires on the first tick past the threshold, and fired then stops a
    // second time.
    case kLongPressed: return elapsed > shortLongTicksUmbral && !k.fired && !HasPressedTwin(d);
    case kUnpress: return k.phase == kReleased;
    // OnTimerTick has found the first key, so only key2 is looked up. The order of the two presses
    // does not matter.
    case kTwoKeysPress: {
      const TKeyPressed* second = FindPressed(d.key2);
      return second != nullptr && !k.fired && !second->fired;
    }
    default: return false;
  }
}

bool TPDAUIEngineKeysManager::AllowedHere(const TKeyDefinition& definition) const {
  if (definition.command.IsEmpty()) return false;
  if (definition.onlyInPages.Strcmp("*") == 0) return true;
  const TPDAUIEngineElementPage* page = engine->TopPage();
  if (page == nullptr) return false;
  // The comma belongs to the search: page "main" looks for "main," and is not found in "main2,".
  DString needle(page->id);
  needle << ",";
  return definition.onlyInPages.strstr(needle.Get_str()) >= 0;
}

bool TPDAUIEngineKeysManager::OnTimerTick() {
  if (engine == nullptr) return false;
  // One time for the whole pass, so all definitions are measured against the same instant.
  const uint32_t now = engine->GetMilliseconds();
  const uint32_t generation = m_generation;
  bool fired = false;
  for (int i = 0; i < definitions.Count(); ++i) {
    const TKeyDefinition* definition = definitions.At(i);
    // Looked up anew for each definition, since an earlier command may have changed the held keys.
    TKeyPressed* pressed = FindPressed(definition->key);
    if (pressed == nullptr || !Due(*definition, *pressed, now) || !AllowedHere(*definition)) continue;
    bool stop = false;
    if (!Fire(*definition, *pressed, now, stop)) return false;
    fired = true;
    // The lists may have been replaced or the keys released meanwhile.
    if (stop || generation != m_generation) return true;
  }
  return fired;
}

// False when the input lock refused the command (the pass ends).
bool TPDAUIEngineKeysManager::Fire(const TKeyDefinition& definition, TKeyPressed& pressed, uint32_t now,
                                   bool& stop) {
  // Time since this key last fired, 0 the first time; page and hook receive it with the command,
  // so a repeating one can tell how long the step was.
  const uint32_t elapsed = pressed.fired ? now - pressed.firedAt : 0;
  pressed.firedAt = now;
  // Set before anything is called, and also when the lock refuses the command: a refused short or
  // long press is not tried again on the next tick.
  pressed.fired = true;
  pressed.pageFlag = 1;
  // Copies: the calls below may replace the definitions.
  const DString command(definition.command);
  const DString aux(definition.commandAux);
  stop = definition.breakPass != 0;
  if (engine->locked && !RunsWhileLocked(command)) {
    if (engine->hooks.touchWhileLocked != nullptr) engine->hooks.touchWhileLocked(engine->hooks.userData);
    return false;
  }
  uint8_t handled = RunOnPage(command, elapsed) ? 1 : 0;
  // The engine hook gets only what the page left unhandled.
  if (!handled && engine->hooks.engineCommand != nullptr) {
    engine->hooks.engineCommand(engine->hooks.userData, command, aux, static_cast<int>(elapsed), &handled, nullptr);
  }
  return true;
}

// Without the hook no command runs while locked.
bool TPDAUIEngineKeysManager::RunsWhileLocked(const DString& command) const {
  const TPDAUIEngineHooks& hooks = engine->hooks;
  return hooks.runsWhileLocked != nullptr && hooks.runsWhileLocked(hooks.userData, command) != 0;
}

// The scroll and key commands are first tried as arrow keys. If there is no scroll bar, or the key
// is not handled, the same command goes to the page as an ordinary one.
bool TPDAUIEngineKeysManager::RunOnPage(const DString& command, uint32_t elapsed) {
  TPDAUIEngineElementPage* page = engine->TopPage();
  if (page == nullptr) return false;
  if (command.Strcmp("scrollUp") == 0 || command.Strcmp("scrollDown") == 0) {
    TPDAUIEngineElement* bar = page->FindElementByTag(DString("vscrollbar"));
    if (bar != nullptr && SendKey(bar, command.Strcmp("scrollUp") == 0 ? kKeyUp : kKeyDown)) return true;
  } else if (command.Strcmp("keyUp") == 0 || command.Strcmp("keyDown") == 0) {
    if (SendKey(page, command.Strcmp("keyUp") == 0 ? kKeyUp : kKeyDown)) return true;
  }
  // The key may have closed the page: the command goes to the page on top now.
  page = engine->TopPage();
  if (page == nullptr) return false;
  TPDAUIEngineCommand event(nullptr, command.Get_str());
  event.elapsed = elapsed;
  TPDAUIEngineElementPage::DispatchScope scope(page);
  page->OnCommand(event);
  return event.handled != 0;
}

// noCharacters is dropped because a sent key has no entry in pressedKeys to carry it.
bool TPDAUIEngineKeysManager::SendKey(TPDAUIEngineElement* target, int key) {
  bool handled = false, noCharacters = false;
  TPDAUIEngineElementPage::DispatchScope scope(target->GetPage());
  target->OnKeyDown(key, handled, noCharacters);
  return handled;
}
