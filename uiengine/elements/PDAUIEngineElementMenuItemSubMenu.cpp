// A menu item's activation: the command, or its sub-menu opened beside the
// item (below or above it in a tool bar) and kept inside the page.
#include <algorithm>

#include "PDAUIEngine.h"
#include "PDAUIEngineElementMenu.h"
#include "PDAUIEngineElementMenuItem.h"
#include "PDAUIEngineElementPage.h"

namespace {

constexpr int kToolBarLowY = 50;
constexpr int kTopReserve = 30;
constexpr int kBottomReserve = 22;

}  // namespace

TPDAUIEngineElementMenu* TPDAUIEngineElementMenuItem::SubMenu() const {
  // Only the first child counts, and a child of another kind gives null as if there were none.
  return ChildCount() > 0 ? dynamic_cast<TPDAUIEngineElementMenu*>(ChildAt(0)) : nullptr;
}

bool TPDAUIEngineElementMenuItem::SubMenuOpen() {
  TPDAUIEngineElementMenu* menu = SubMenu();
  return menu != nullptr && menu->IsShownAsPopup();
}

void TPDAUIEngineElementMenuItem::Activate(int, int py) {
  TPDAUIEngineElementMenu* menu = SubMenu();
  TPDAUIEngineElementPage* owner = GetPage();
  const bool closedByPress = engine != nullptr && engine->popupsClosedByPress != 0;
  // In a tool bar, a press that has just closed popups doesn't open the sub-menu again, so tapping
  // an open entry closes it. The item then goes on to raise its command, as one without a sub-menu
  // does.
  if (menu != nullptr && owner != nullptr && (!inToolBar || !closedByPress)) {
    OpenSubMenu(*menu, py);
    Invalidate();
    return;
  }
  if (owner != nullptr) owner->CloseAllPopups();
  Invalidate();
  RaiseCommand(onCommand, 0, 0, false);
}

// The caller must have made sure of the page, which is used here without a test. All rectangles
// are absolute.
TRectIG TPDAUIEngineElementMenuItem::SubMenuRect(TPDAUIEngineElementMenu& menu, int) {
  TRectIG pageRect, item;
  GetPage()->GetAbsoluteRect(pageRect);
  GetAbsoluteRect(item);
  // The menu is measured in the plain vertical layout to get its full height, then left in the
  // scrolling one, since the limits below may make it shorter than its content.
  menu.layoutKind = kVertical;
  const int h = menu.GetPreferredHeight(1024);
  const int w = menu.GetPreferredWidth(h);
  TRectIG r(item.left - 2, item.top + menu.style.margin.top + 2, 0, 0);
  r.bottom = r.top + h;
  r.right = r.left + w;
  menu.layoutKind = kVerticalScroll;
  // From a menu the sub-menu opens to the right, overlapping the item by 2 pixels: an item ending
  // at 100 puts its left edge at 98. In a tool bar it opens upwards when the item's top is at 50
  // or more, and downwards otherwise.
  if (!inToolBar) {
    r.left = item.right - 2;
    r.right = item.right + w - 4;
  } else if (item.top >= kToolBarLowY) {
    r.top = item.top + 1 - h;
    r.bottom = item.top + 1;
  } else {
    r = TRectIG(r.left + 2, r.top + item.Height() - 3, r.right + 2, r.bottom + item.Height() - 3);
  }
  // The rectangle is moved, not cut: on a page ending at 480, one from 400 to 500 becomes 379 to
  // 479.
  if (r.bottom > pageRect.bottom) r = TRectIG(r.left, pageRect.bottom - 1 - r.Height(), r.right, pageRect.bottom - 1);
  if (r.right > pageRect.right) r = TRectIG(pageRect.right - 1 - r.Width(), r.top, pageRect.right - 1, r.bottom);
  r.left = std::max(r.left, 0);
  if (r.top < kTopReserve) {
    r.bottom -= r.top;
    r.top = kTopReserve;
  }
  r.right = std::min(r.right, pageRect.right);
  r.bottom = std::min(std::min(r.bottom, pageRect.bottom), pageRect.bottom - kBottomReserve);
  return r;
}

void TPDAUIEngineElementMenuItem::OpenSubMenu(TPDAUIEngineElementMenu& menu, int py) {
  TPDAUIEngineElementPage* owner = GetPage();
  const TRectIG r = SubMenuRect(menu, py);
  menu.SetBounds(r.left, r.top, r.Width(), r.Height());
  // The chain of menus from the outermost down to the new sub-menu.
  VectorP<TPDAUIEngineElement> chain(4, 4, false);
  // The climb follows the parents, so the innermost menu comes first in the chain. It ends at a
  // tool bar entry, because the menus above that aren't part of this popup.
  for (TPDAUIEngineElement* up = &menu; up != nullptr; up = up->parent) {
    if (dynamic_cast<TPDAUIEngineElementMenu*>(up) != nullptr && up->tagName.Strcmp("menu") == 0) chain.Insert(up);
    auto* entry = dynamic_cast<TPDAUIEngineElementMenuItem*>(up);
    if (entry != nullptr && entry->inToolBar) break;
  }
  bool usable = false;
  for (int i = 0; i < ChildCount(); ++i) {
    auto* child = dynamic_cast<TPDAUIEngineElementBox*>(ChildAt(i));
    if (child == nullptr || child->tagName.Strcmp("menu") != 0) continue;
    for (int j = 0; j < child->ChildCount(); ++j) {
      TPDAUIEngineElement* entry = child->ChildAt(j);
      if (entry->enabled && entry->tagName.Strcmp("separator") != 0) usable = true;
    }
  }
  // A sub-menu with no enabled entry besides separators has nothing that could take the focus, so
  // the menu itself may take it.
  menu.isFocusable = ChildCount() == 1 && !usable;
  // All popups are closed first, then the chain is shown from its far end, so that each menu lies
  // above the one it was opened from.
  owner->CloseAllPopups();
  for (int i = chain.Count() - 1; i >= 0; --i) owner->ShowPopup(chain.At(i));
}
