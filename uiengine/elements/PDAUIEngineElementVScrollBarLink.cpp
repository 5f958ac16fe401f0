// The scroll bar's link to a list box named by forId, and what its
// attributes read back as.
#include <cstring>

#include "PDAUIEngineElementListBox.h"
#include "PDAUIEngineElementPage.h"
#include "PDAUIEngineElementVScrollBar.h"

namespace {

// Indexed directly by scrollMode, so the order must follow the mode constants. Auto has the empty
// name.
const char* const kModeNames[] = {"", "default", "simple", "simpleupdown", "iscroll", "iscroll3", "image",
                                  "defaultSimpleTrackBar"};
// Indexed by iscrollShadowMode, with the same meaning as in PaintShadows: 0 draws nothing, 1 uses
// the black half and 2 the white.
const char* const kShadowNames[] = {"none", "black", "white"};

// Looks the list up anew on each call, so no pointer to it is kept. An empty id, a bar without a
// page, or an id that belongs to some other kind of element gives null.
TPDAUIEngineElementListBox* LinkedList(TPDAUIEngineElement& bar, const DString& forId) {
  TPDAUIEngineElementPage* owner = forId.IsEmpty() ? nullptr : bar.GetPage();
  if (owner == nullptr) return nullptr;
  return dynamic_cast<TPDAUIEngineElementListBox*>(owner->FindElementById(forId, false));
}

}  // namespace

// Paint pulls the numbers in here before drawing. A list whose own scroll bar is not visible is
// ignored, and the bar keeps its values.
void TPDAUIEngineElementVScrollBar::CopyFromTarget() {
  TPDAUIEngineElementListBox* list = LinkedList(*this, forId);
  if (list == nullptr || !list->scrollBar.visible) return;
  viewExtent = list->scrollBar.viewExtent;
  contentExtent = list->scrollBar.contentExtent;
  position = list->scrollBar.position;
}

// The counterpart of CopyFromTarget. Without this push after a move, the next Paint would put the
// list's old position back over the new one. A list that is also the parent is skipped, since
// callers here repaint the parent themselves.
void TPDAUIEngineElementVScrollBar::CopyToTarget() {
  TPDAUIEngineElementListBox* list = LinkedList(*this, forId);
  if (list == nullptr || list == parent) return;
  list->scrollBar.viewExtent = viewExtent;
  list->scrollBar.contentExtent = contentExtent;
  list->scrollBar.position = position;
  list->Invalidate();
}

// Flags read back as true or false and numbers as decimal text. A null name gives an empty string,
// and names not handled here go to the base class.
DString TPDAUIEngineElementVScrollBar::GetAttribute(const char* name) {
  if (name == nullptr) return DString("");
  auto flag = [](bool on) { return DString(on ? "true" : "false"); };
  if (std::strcmp(name, "showTrackBar") == 0) return flag(scrollTrackVisible);
  if (std::strcmp(name, "autoScroll") == 0) return flag(autoScroll);
  if (std::strcmp(name, "scrollAvoidMarginRescale") == 0) return flag(scrollAvoidMarginRescale);
  if (std::strcmp(name, "showFloating") == 0) return flag(scrollShowFloating);
  if (std::strcmp(name, "forId") == 0) return forId;
  if (std::strcmp(name, "scrollmode") == 0) {
    // Before loading the mode is still to be chosen; after it, auto reads as nothing.
    if (effectiveMode == kAuto) return DString("auto");
    // The range check guards the array index, so a mode outside the table reads as empty.
    return DString(scrollMode >= kAuto && scrollMode <= kSimpleTrackBar ? kModeNames[scrollMode] : "");
  }
  if (std::strcmp(name, "iscrollShadowMode") == 0) {
    return DString(iscrollShadowMode >= 0 && iscrollShadowMode <= 2 ? kShadowNames[iscrollShadowMode] : "");
  }
  if (std::strcmp(name, "scrollBackground") == 0) return style.backgrounds[kStateNormal].imageName;
  DString number;
  if (std::strcmp(name, "scrollForeground") == 0) {
    // The colour reads back as one decimal number, not in a hex or named form.
    number << static_cast<int>(style.foregrounds[kStateNormal].GetRGB());
    return number;
  }
  if (std::strcmp(name, "autoScrollPixelsPerSecond") == 0) {
    number << static_cast<int>(autoScrollPixelsPerSecond);
    return number;
  }
  return TPDAUIEngineElement::GetAttribute(name);
}
