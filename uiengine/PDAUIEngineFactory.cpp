#include <cstring>
#include <new>

#include "PDAUIEngine.h"
#include "elements/PDAUIEngineElementAnchor.h"
#include "elements/PDAUIEngineElementAutoHideBox.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementButton.h"
#include "elements/PDAUIEngineElementCanvas.h"
#include "elements/PDAUIEngineElementLabel.h"
#include "elements/PDAUIEngineElementSeparator.h"
// The engine's page stack needs the complete page type.
#include "elements/PDAUIEngineElementPage.h"

namespace {

using MakeElement = TPDAUIEngineElement* (*)();

template <class T>
TPDAUIEngineElement* Make() {
  return new T();
}

struct ElementKind {
  const char* tag;
  // Null while the tag's element class is not part of the engine: the tag
  // then makes nothing, like an unknown tag.
  MakeElement make;
};

// The tags a skin may use, compared exactly (case and whole text).
const ElementKind kElementKinds[] = {
    {"box", &Make<TPDAUIEngineElementBox>},
    {"label", &Make<TPDAUIEngineElementLabel>},
    {"button", &Make<TPDAUIEngineElementButton>},
    {"checkbox", nullptr},
    {"radiobutton", nullptr},
    {"separator", &Make<TPDAUIEngineElementSeparator>},
    {"progressbar", nullptr},
    {"trackbar", nullptr},
    {"canvas", &Make<TPDAUIEngineElementCanvas>},
    {"toolbar", nullptr},
    {"menu", nullptr},
    {"menuitem", nullptr},
    {"imagebox", nullptr},
    {"imagezoomeablebox", nullptr},
    {"imagelist", nullptr},
    {"listbox", nullptr},
    {"repeater", nullptr},
    {"repeateritem", nullptr},
    {"vscrollbar", nullptr},
    {"textbox", nullptr},
    {"combobox", nullptr},
    {"imageanimatedbox", nullptr},
    {"autohidebox", &Make<TPDAUIEngineElementAutoHideBox>},
    {"keyboardbox", nullptr},
    {"sliderbox", nullptr},
    {"sliderlabel", nullptr},
    {"autofitlabel", nullptr},
    {"iframe", nullptr},
    {"tabbox", nullptr},
    {"tabboxbuttons", nullptr},
    {"tabboxbutton", nullptr},
    {"tabboxpages", nullptr},
    {"tabboxpage", nullptr},
    {"splitter", nullptr},
    {"anchor", &Make<TPDAUIEngineElementAnchor>},
};

const char kUserControlPrefix[] = "usercontrol";

const ElementKind* FindKind(const char* tag) {
  for (const ElementKind& kind : kElementKinds) {
    if (std::strcmp(kind.tag, tag) == 0) return &kind;
  }
  return nullptr;
}

}  // namespace

TPDAUIEngineElement* TPDAUIEngine::CreateElementByTag(const DString& tag) {
  const char* text = tag.Get_str();
  TPDAUIEngineElement* element = nullptr;
  try {
    if (const ElementKind* kind = FindKind(text)) {
      if (kind->make != nullptr) element = kind->make();
    } else if (std::strncmp(text, kUserControlPrefix, sizeof(kUserControlPrefix) - 1) == 0 &&
               hooks.createUserControl != nullptr) {
      element = hooks.createUserControl(hooks.userData, tag);
    }
    if (element != nullptr) element->id << tag << ++elementCounter;
  } catch (const std::bad_alloc&) {
    delete element;
    return nullptr;
  }
  return element;
}
