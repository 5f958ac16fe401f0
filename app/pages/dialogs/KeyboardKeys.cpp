#include "KeyboardKeys.h"

#include "elements/PDAUIEngineElementBox.h"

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

}  // namespace keyboard_keys
