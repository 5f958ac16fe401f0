// The templates of WidgetSupport.h.
#pragma once

#include "elements/PDAUIEngineElementBox.h"

namespace widgets {

template <typename T>
T* Find(TPDAUIEngineElement& root, const char* id) {
  auto* box = dynamic_cast<TPDAUIEngineElementBox*>(&root);
  if (box == nullptr) return nullptr;
  return dynamic_cast<T*>(box->FindElementById(DString(id), false));
}

}  // namespace widgets
