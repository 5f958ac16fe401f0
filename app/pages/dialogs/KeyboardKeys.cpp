/*
 * Locates keyboard keys by searching the element tree for the command they raise, then enables or
 * disables them. TKeptKey spares the repeated search by keeping a link to the key found and
 * testing it before use. The casts also take care of a null keyboard or an element of another
 * type, for which nothing happens.
 */
#include "KeyboardKeys.h"

#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementKeyboardBox.h"

namespace keyboard_keys {

TPDAUIEngineElement* Find(TPDAUIEngineElement* keyboard, const char* command) {
  auto* box = dynamic_cast<TPDAUIEngineElementBox*>(keyboard);
  if (box == nullptr) return nullptr;
  // Searches depth first, so with two keys raising the same command the earlier branch wins. The
  // keyboard element itself is not compared.
  for (int i = 0; i < box->ChildCount(); ++i) {
    TPDAUIEngineElement* child = box->ChildAt(i);
    if (child == nullptr) continue;
    if (child->onCommand.Strcmp(command) == 0) return child;
    if (TPDAUIEngineElement* found = Find(child, command)) return found;
  }
  return nullptr;
}

void Enable(TPDAUIEngineElement* keyboard, const char* command, bool enabled) {
  if (TPDAUIEngineElement* key = Find(keyboard, command)) key->SetEnabled(enabled);
}

void SetUpDigits(TPDAUIEngineElement* keyboard, bool smallScreen) {
  auto* box = dynamic_cast<TPDAUIEngineElementKeyboardBox*>(keyboard);
  if (box == nullptr) return;
  box->SetAllowedChars(DString("1234567890-+"));
  box->SetVisible(!smallScreen);
}

void RefreshView(TPDAUIEngineElement* keyboard) {
  if (auto* box = dynamic_cast<TPDAUIEngineElementKeyboardBox*>(keyboard)) box->RefreshView();
}

bool TKeptKey::StillIn(const TPDAUIEngineElement* keyboard) const {
  const TPDAUIEngineElement* key = m_key.Get();
  if (key == nullptr || keyboard == nullptr || key->onCommand.Strcmp(m_command) != 0) return false;
  // Climbing the parents costs only the key's depth, and it rejects a key that is still alive but
  // sits under a different keyboard.
  for (const TPDAUIEngineElement* up = key->parent; up != nullptr; up = up->parent) {
    if (up == keyboard) return true;
  }
  return false;
}

TPDAUIEngineElement* TKeptKey::In(TPDAUIEngineElement* keyboard) {
  if (StillIn(keyboard)) return m_key.Get();
  TPDAUIEngineElement* key = Find(keyboard, m_command);
  // A key outside every page cannot be kept (the link stays empty): it is
  // found again next time.
  m_key = key;
  return key;
}

void TKeptKey::Enable(TPDAUIEngineElement* keyboard, bool enabled) {
  if (TPDAUIEngineElement* key = In(keyboard)) key->SetEnabled(enabled);
}

}  // namespace keyboard_keys
