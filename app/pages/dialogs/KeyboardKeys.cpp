#include "KeyboardKeys.h"

#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementKeyboardBox.h"

namespace keyboard_keys {

TPDAUIEngineElement* Find(TPDAUIEngineElement* keyboard, const char* command) {
  auto* box = dynamic_cast<TPDAUIEngineElementBox*>(keyboard);
  if (box == nullptr) return nullptr;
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

}  // namespace keyboard_keys
