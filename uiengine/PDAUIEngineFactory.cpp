#include <cstdint>
#include <cstring>
#include <new>

#include "PDAUIEngine.h"
#include "elements/PDAUIEngineElementAnchor.h"
#include "elements/PDAUIEngineElementAutoFitLabel.h"
#include "elements/PDAUIEngineElementAutoHideBox.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementButton.h"
#include "elements/PDAUIEngineElementCanvas.h"
#include "elements/PDAUIEngineElementCheckBox.h"
#include "elements/PDAUIEngineElementComboBox.h"
#include "elements/PDAUIEngineElementIFrame.h"
#include "elements/PDAUIEngineElementImageAnimatedBox.h"
#include "elements/PDAUIEngineElementImageBox.h"
#include "elements/PDAUIEngineElementImageList.h"
#include "elements/PDAUIEngineElementImageZoomeableBox.h"
#include "elements/PDAUIEngineElementKeyboardBox.h"
#include "elements/PDAUIEngineElementLabel.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "elements/PDAUIEngineElementMenu.h"
#include "elements/PDAUIEngineElementMenuItem.h"
#include "elements/PDAUIEngineElementProgressBar.h"
#include "elements/PDAUIEngineElementRadioButton.h"
#include "elements/PDAUIEngineElementRepeater.h"
#include "elements/PDAUIEngineElementSeparator.h"
#include "elements/PDAUIEngineElementSliderBox.h"
#include "elements/PDAUIEngineElementSliderLabel.h"
#include "elements/PDAUIEngineElementSplitter.h"
#include "elements/PDAUIEngineElementTabBox.h"
#include "elements/PDAUIEngineElementTextBox.h"
#include "elements/PDAUIEngineElementToolBar.h"
#include "elements/PDAUIEngineElementTrackBar.h"
#include "elements/PDAUIEngineElementVScrollBar.h"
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
    {"checkbox", &Make<TPDAUIEngineElementCheckBox>},
    {"radiobutton", &Make<TPDAUIEngineElementRadioButton>},
    {"separator", &Make<TPDAUIEngineElementSeparator>},
    {"progressbar", &Make<TPDAUIEngineElementProgressBar>},
    {"trackbar", &Make<TPDAUIEngineElementTrackBar>},
    {"canvas", &Make<TPDAUIEngineElementCanvas>},
    {"toolbar", &Make<TPDAUIEngineElementToolBar>},
    {"menu", &Make<TPDAUIEngineElementMenu>},
    {"menuitem", &Make<TPDAUIEngineElementMenuItem>},
    {"imagebox", &Make<TPDAUIEngineElementImageBox>},
    {"imagezoomeablebox", &Make<TPDAUIEngineElementImageZoomeableBox>},
    {"imagelist", &Make<TPDAUIEngineElementImageList>},
    {"listbox", &Make<TPDAUIEngineElementListBox>},
    {"repeater", &Make<TPDAUIEngineElementRepeater>},
    {"repeateritem", &Make<TPDAUIEngineElementRepeaterItem>},
    {"vscrollbar", &Make<TPDAUIEngineElementVScrollBar>},
    {"textbox", &Make<TPDAUIEngineElementTextBox>},
    {"combobox", &Make<TPDAUIEngineElementComboBox>},
    {"imageanimatedbox", &Make<TPDAUIEngineElementImageAnimatedBox>},
    {"autohidebox", &Make<TPDAUIEngineElementAutoHideBox>},
    {"keyboardbox", &Make<TPDAUIEngineElementKeyboardBox>},
    {"sliderbox", &Make<TPDAUIEngineElementSliderBox>},
    {"sliderlabel", &Make<TPDAUIEngineElementSliderLabel>},
    {"autofitlabel", &Make<TPDAUIEngineElementAutoFitLabel>},
    {"iframe", &Make<TPDAUIEngineElementIFrame>},
    {"tabbox", &Make<TPDAUIEngineElementTabBox>},
    {"tabboxbuttons", &Make<TPDAUIEngineElementTabBoxButtons>},
    {"tabboxbutton", &Make<TPDAUIEngineElementTabBoxButton>},
    {"tabboxpages", &Make<TPDAUIEngineElementTabBoxPages>},
    {"tabboxpage", &Make<TPDAUIEngineElementTabBoxPage>},
    {"splitter", &Make<TPDAUIEngineElementSplitter>},
    {"anchor", &Make<TPDAUIEngineElementAnchor>},
};

const char kUserControlPrefix[] = "usercontrol";

constexpr int kKindCount = static_cast<int>(sizeof kElementKinds / sizeof kElementKinds[0]);

// FNV-1a of a zero-terminated tag; also gives its length.
uint32_t HashTag(const char* tag, size_t& length) {
  uint32_t hash = 2166136261u;
  const char* p = tag;
  for (; *p != 0; ++p) hash = (hash ^ static_cast<unsigned char>(*p)) * 16777619u;
  length = static_cast<size_t>(p - tag);
  return hash;
}

// Every page load asks for the kind of each element: an open-addressed
// table of the tags, made once, answers with one hash and one comparison.
class KindIndex {
 public:
  KindIndex() {
    for (int i = 0; i < kKindCount; ++i) {
      size_t length = 0;
      uint32_t slot = HashTag(kElementKinds[i].tag, length) & kMask;
      while (slots[slot].kind != nullptr) slot = (slot + 1) & kMask;
      slots[slot] = {&kElementKinds[i], length};
    }
  }

  const ElementKind* Find(const char* tag) const {
    size_t length = 0;
    for (uint32_t slot = HashTag(tag, length) & kMask;; slot = (slot + 1) & kMask) {
      const Slot& s = slots[slot];
      if (s.kind == nullptr) return nullptr;
      if (s.length == length && std::memcmp(s.kind->tag, tag, length) == 0) return s.kind;
    }
  }

 private:
  // A power of two, at least twice the kinds, so that a probe ends soon at
  // an empty slot.
  static constexpr uint32_t kSlotCount = 128;
  static constexpr uint32_t kMask = kSlotCount - 1;
  static_assert(kSlotCount >= 2 * kKindCount, "the kind index needs free slots");
  struct Slot {
    const ElementKind* kind = nullptr;
    size_t length = 0;
  };
  Slot slots[kSlotCount];
};

const ElementKind* FindKind(const char* tag) {
  static const KindIndex index;
  return index.Find(tag);
}

// Appends the tag and the engine's counter to a new element's id (a user
// control's hook may have begun it). Into an empty id a short tag goes
// together on the stack, so that the id costs one block.
void NameElement(TPDAUIEngineElement& element, const DString& tag, int32_t counter) {
  constexpr int kShortTag = 40;
  const int length = tag.Length();
  if (!element.id.IsEmpty() || length >= kShortTag || counter < 0) {
    element.id << tag << counter;
    return;
  }
  char digits[12];
  int n = 0;
  for (uint32_t v = static_cast<uint32_t>(counter); n == 0 || v != 0; v /= 10) digits[n++] = static_cast<char>('0' + v % 10);
  char text[kShortTag + sizeof digits + 1];
  if (length > 0) std::memcpy(text, tag.Get_str(), static_cast<size_t>(length));
  for (int i = 0; i < n; ++i) text[length + i] = digits[n - 1 - i];
  text[length + n] = 0;
  element.id = text;
  element.id.SetCodepage(tag.GetCodepage());
}

}  // namespace

TPDAUIEngineElement* TPDAUIEngine::CreateElementByTag(const DString& tag) {
  return MakeElement(tag, true);
}

TPDAUIEngineElement* TPDAUIEngine::CreateElementForRecord(const DString& tag) {
  return MakeElement(tag, false);
}

TPDAUIEngineElement* TPDAUIEngine::MakeElement(const DString& tag, bool named) {
  const char* text = tag.Get_str();
  TPDAUIEngineElement* element = nullptr;
  try {
    if (const ElementKind* kind = FindKind(text)) {
      if (kind->make != nullptr) element = kind->make();
    } else if (std::strncmp(text, kUserControlPrefix, sizeof(kUserControlPrefix) - 1) == 0 &&
               hooks.createUserControl != nullptr) {
      element = hooks.createUserControl(hooks.userData, tag);
    }
    // The counter moves either way, so that later names stay the same.
    if (element != nullptr) {
      const int32_t counter = ++elementCounter;
      if (named) NameElement(*element, tag, counter);
    }
  } catch (const std::bad_alloc&) {
    delete element;
    return nullptr;
  }
  return element;
}
