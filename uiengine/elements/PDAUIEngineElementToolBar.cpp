/*
 * Fits a row of buttons into the given width by moving those at the front into a popup menu until
 * the rest fit. SetBounds drives it: it brings earlier moved items back, then alternates the base
 * layout with single moves. Once the overflow button exists it is child 0 and the first real item
 * is child 1, which the index arithmetic relies on. The button is owned as a child and also held
 * in moreButton, so code that removes it has to keep both in step. Painting and hit testing treat
 * a bar packed at its end as starting at its leftmost visible button.
 */
#include "PDAUIEngineElementToolBar.h"

#include <algorithm>
#include <cstring>

#include "FicheroITV.h"
#include "PDAUIEngine.h"
#include "base/PDAUIEngineAttributeTable.h"
#include "base/PDAUIEngineElementKindHelpers.h"
#include "PDAUIEngineElementMenuItem.h"
#include "PDAUIEngineElementPage.h"

namespace {

const char kOverflowLabel[] = "AAA";

using zw_element::Is;

// Takes the child out of the box without deleting it.
TPDAUIEngineElement* Take(TPDAUIEngineElementBox& box, int index) {
  TPDAUIEngineElement* child = box.ChildAt(index);
  // With ownership off, RemoveAt lets go of the child instead of deleting it. It goes back on at
  // once so that later removals delete again. The child's parent pointer is untouched: a caller
  // that moves the child elsewhere sets it.
  box.children.SetOwns(false);
  box.children.RemoveAt(index);
  box.children.SetOwns(true);
  return child;
}

}  // namespace

TPDAUIEngineElementToolBar::TPDAUIEngineElementToolBar() {
  static const DString kTag = DString::Interned("toolbar");
  tagName = kTag;
  layoutKind = kHorizontal;
  style.borders[kStateNormal].width = 0;
  style.borders[kStateNormal].kind = TPDAUIEngineBorder::kNone;
}

const TPDAUIEngineAttributeTable<TPDAUIEngineElementToolBar>& TPDAUIEngineElementToolBar::Attributes() {
  using K = TPDAUIEngineElementToolBar;
  using A = TPDAUIEngineAttribute<K>;
  static const TPDAUIEngineAttributeTable<K> table{
      A::ScaledPixels("paddingSubMenu", &K::paddingSubMenu, 0),
      A::ScaledPixels("marginTopSubMenu", &K::marginTopSubMenu, 1),
      A::ScaledPixels("marginLeftSubMenu", &K::marginLeftSubMenu, 2),
  };
  return table;
}

void TPDAUIEngineElementToolBar::SetAttribute(const char* name, const char* value) {
  if (name == nullptr || value == nullptr) return;
  // This background is not in the attribute table, so setting, loading, storing and copying each
  // handle it by hand beside the table.
  if (Is(name, "backgroundSubMenu")) {
    backgroundSubMenu.Parse(DString(value), page != nullptr ? &page->resources : nullptr);
  } else if (Attributes().Set(*this, name, value) == nullptr) {
    TPDAUIEngineElementMenu::SetAttribute(name, value);
  }
}

DString TPDAUIEngineElementToolBar::GetAttribute(const char* name) {
  DString out;
  // An href reads as empty here, without asking the menu.
  if (name == nullptr || Is(name, "href")) return out;
  if (!Attributes().Get(*this, name, out)) out = TPDAUIEngineElementMenu::GetAttribute(name);
  return out;
}

void TPDAUIEngineElementToolBar::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                        TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node, TFicheroITV* stream) {
  TPDAUIEngineElementMenu::OnLoad(engineIn, pageIn, parentIn, node, stream);
  if (stream == nullptr) return;
  // The reads follow the order WriteCache uses: the menu's part, this background, then the table.
  // A change to one needs the same change in the other.
  backgroundSubMenu.Read(*stream, page != nullptr ? &page->resources : nullptr);
  Attributes().Read(*this, *stream);
}

void TPDAUIEngineElementToolBar::WriteCache(TFicheroITV& stream) {
  // The overflow button is made by the layout, never stored.
  TPDAUIEngineElementMenuItem* button = moreButton;
  // Items waiting in the popup go back first, or they would be missing from the bar's stored
  // children. The button is then lifted out for the write and put back at index 0; the items stay
  // in the bar until the next SetBounds.
  if (button != nullptr) {
    ReturnItems();
    Take(*this, 0);
  }
  TPDAUIEngineElementMenu::WriteCache(stream);
  if (button != nullptr) children.Insert(button, 0);
  backgroundSubMenu.Write(stream);
  Attributes().Write(*this, stream);
}

void TPDAUIEngineElementToolBar::CopyFrom(const TPDAUIEngineElement& other) {
  TPDAUIEngineElementMenu::CopyFrom(other);
  const auto* source = dynamic_cast<const TPDAUIEngineElementToolBar*>(&other);
  // A source of another kind gives only what the menu's copy takes from it.
  if (source == nullptr) return;
  backgroundSubMenu = source->backgroundSubMenu;
  Attributes().Copy(*this, *source);
}

void TPDAUIEngineElementToolBar::Clear() {
  RemoveAllChildren();
  // The button was deleted with the other children; a pointer left behind would make the next
  // SetBounds use it instead of creating a new one.
  moreButton = nullptr;
}

TPDAUIEngineElementMenu* TPDAUIEngineElementToolBar::MoreMenu() const {
  return moreButton != nullptr ? moreButton->SubMenu() : nullptr;
}

bool TPDAUIEngineElementToolBar::IsMoreMenuShown() {
  TPDAUIEngineElementMenu* menu = MoreMenu();
  return menu != nullptr && menu->IsShownAsPopup();
}

// Needs at least one child, since the button borrows its size limits and its normal and pressed
// looks from the first; SetBounds returns early on an empty bar.
void TPDAUIEngineElementToolBar::CreateMoreButton() {
  TPDAUIEngineElement* first = ChildAt(0);
  auto* button = new TPDAUIEngineElementMenuItem;
  button->SetText(kOverflowLabel);
  button->onCommand = kOverflowLabel;
  button->showcheck = false;
  button->minimumWidth = first->minimumWidth;
  button->maximumWidth = first->maximumWidth;
  button->minimumHeight = first->minimumHeight;
  button->maximumHeight = first->maximumHeight;
  for (int state : {kStateNormal, kStatePressed}) {
    button->style.backgrounds[state] = first->style.backgrounds[state];
    button->style.borders[state] = first->style.borders[state];
  }
  if (page != nullptr) button->imageBitmap = page->resources.GetBitmap("commonToolBarButtonMore");
  moreButton = button;
  InsertChild(button, 0);
  auto* menu = new TPDAUIEngineElementMenu;
  menu->SetVisible(false);
  for (int state = 0; state < kStateCount; ++state) {
    menu->style.foregrounds[state] = style.foregrounds[state];
    if (state != kStateDisabled) menu->style.borders[state] = style.borders[state];
    if (state != kStateNormal) menu->style.backgrounds[state] = style.backgrounds[state];
  }
  // The normal border just copied from the bar may be of kind kNone, the constructor's default, so
  // the popup sets its own kind. The normal background, left out of the loop, comes from
  // backgroundSubMenu.
  menu->style.borders[kStateNormal].kind = TPDAUIEngineBorder::kSolid;
  menu->style.backgrounds[kStateNormal] = backgroundSubMenu;
  menu->style.padding.AddToAll(paddingSubMenu);
  menu->style.margin.left = marginLeftSubMenu;
  menu->style.margin.top = marginTopSubMenu;
  menu->layoutKind = kVerticalScroll;
  button->AddChild(menu);
}

// Moves put each item at the menu's front, and this takes from the front and inserts at 1, which
// restores the order. Items a, b, c with a and b moved leave the menu as b, a; returning b gives
// b, c, and returning a gives a, b, c.
void TPDAUIEngineElementToolBar::ReturnItems() {
  TPDAUIEngineElementMenu* menu = MoreMenu();
  if (menu == nullptr) return;
  while (menu->ChildCount() > 0) {
    TPDAUIEngineElement* item = Take(*menu, 0);
    children.Insert(item, 1);
    item->parent = this;
    // Takes back what MoveFirstButton set for the menu: the right padding, and the wide maximum
    // where the item has a minimum width.
    item->style.padding.pixels[TPDAUIEnginePadding::kRight] = 0;
    if (item->minimumWidth > 0) item->maximumWidth = item->minimumWidth;
  }
}

bool TPDAUIEngineElementToolBar::MoveFirstButton() {
  TPDAUIEngineElement* item = ChildAt(1);
  // Only menu items and separators can live in the popup. Any other element at the front stops the
  // moving, even if buttons behind it could still go.
  const bool entry = dynamic_cast<TPDAUIEngineElementMenuItem*>(item) != nullptr || item->tagName.Strcmp("separator") == 0;
  if (!entry) return false;
  TPDAUIEngineElementMenu* menu = MoreMenu();
  Take(*this, 1);
  menu->children.Insert(item, 0);
  item->parent = menu;
  item->align = kAuto;
  item->style.padding.pixels[TPDAUIEnginePadding::kRight] = static_cast<int32_t>(10 * UiScale());
  item->maximumWidth = 9999;
  if (auto* entryItem = dynamic_cast<TPDAUIEngineElementMenuItem*>(item)) entryItem->showLabel = true;
  // Shown from the first move on, so that the next layout pass makes room for it.
  moreButton->SetVisible(true);
  return true;
}

// Child positions are relative to the bar, so a negative x means a button runs off its left edge.
bool TPDAUIEngineElementToolBar::Overflows() const {
  for (int i = 0; i < ChildCount(); ++i) {
    if (ChildAt(i)->visible && ChildAt(i)->x < 0) return true;
  }
  return false;
}

void TPDAUIEngineElementToolBar::SetBounds(int32_t nx, int32_t ny, int32_t nw, int32_t nh) {
  if (engine != nullptr && engine->skinCompiling) return;
  // Read before the popups close, as the answer would be false afterwards.
  const bool wasOpen = IsMoreMenuShown();
  if (TPDAUIEngineElementPage* owner = GetPage()) {
    if (owner->popups.Count() > 0) owner->CloseAllPopups();
  }
  if (moreButton == nullptr) {
    if (ChildCount() == 0) return;
    CreateMoreButton();
  }
  // Each layout starts from the full bar with the button hidden, so a bar that has grown wider
  // gets its buttons back.
  moreButton->SetVisible(false);
  ReturnItems();
  bool overflow = false;
  // Each pass moves one button; a pass that moves nothing ends the loop.
  for (;;) {
    // Take five buttons and an overflow button, each 40 wide, packed at the end of a 120 wide bar
    // without margins. The first pass needs 200 and moves one; with the overflow button shown the
    // next ones need 200 and 160, and the fourth fits in 120 with two buttons left. The child
    // count test keeps at least one real child in the bar.
    TPDAUIEngineElementMenu::SetBounds(nx, ny, nw, nh);
    overflow = Overflows();
    if (!overflow || ChildCount() <= 2 || !MoveFirstButton()) break;
  }
  if (overflow) TPDAUIEngineElementMenu::SetBounds(nx, ny, nw, nh);
  // Starts at 1 to leave the overflow button alone. Labels show only in the popup, and inToolBar
  // tells the items which place they are in.
  for (int i = 1; i < ChildCount(); ++i) {
    if (auto* item = dynamic_cast<TPDAUIEngineElementMenuItem*>(ChildAt(i))) {
      item->showLabel = false;
      item->inToolBar = true;
    }
  }
  TPDAUIEngineElementMenu* menu = MoreMenu();
  for (int i = 0; menu != nullptr && i < menu->ChildCount(); ++i) {
    if (auto* item = dynamic_cast<TPDAUIEngineElementMenuItem*>(menu->ChildAt(i))) {
      item->showLabel = true;
      item->inToolBar = false;
    }
  }
  if ((reopenMoreMenu || wasOpen) && moreButton->visible) moreButton->Activate(0, 0);
}

int TPDAUIEngineElementToolBar::GetPreferredWidth(int) const {
  const int frame = style.padding.GetLeft() + 2 * BorderWidth() + style.padding.GetRight();
  int w = frame;
  for (int i = 0; i < ChildCount(); ++i) {
    TPDAUIEngineElement* child = ChildAt(i);
    // The overflow button is left out and the popup's items are added below, so the bar asks for
    // room for all its visible items, not just those that fitted last time.
    if (child == moreButton || !child->visible) continue;
    w += child->style.margin.left + child->width + child->style.margin.right;
  }
  TPDAUIEngineElementMenu* menu = MoreMenu();
  for (int i = 0; menu != nullptr && i < menu->ChildCount(); ++i) {
    if (menu->ChildAt(i)->visible) w += menu->ChildAt(i)->width;
  }
  w += frame;
  // The minimum is applied last and wins if it exceeds the maximum.
  return std::max(std::min(w, maximumWidth), minimumWidth);
}

int TPDAUIEngineElementToolBar::LeftmostChild() const {
  int left = 99999;
  for (int i = 0; i < ChildCount(); ++i) {
    if (ChildAt(i)->visible) left = std::min(left, ChildAt(i)->x);
  }
  return left;
}

void TPDAUIEngineElementToolBar::Paint(IDC& dc, int px, int py) {
  if (!PackedAtEnd()) return TPDAUIEngineElementMenu::Paint(dc, px, py);
  TPDAUIEngineBackground& background = style.backgrounds[kStateNormal];
  // The offset lives in the bar's own style, so it is changed for this one paint and then put
  // back. A leftmost button at 200 with a left padding of 8 starts the background at 192.
  const int saved = background.offsetX;
  background.offsetX = LeftmostChild() - style.padding.GetLeft();
  TPDAUIEngineElementMenu::Paint(dc, px, py);
  background.offsetX = saved;
}

TPDAUIEngineElement* TPDAUIEngineElementToolBar::HitTest(int px, int py) {
  // The empty stretch before the first visible button is not part of the bar for the mouse.
  // Without visible buttons the limit is 99999, so practically nothing is hit.
  if (PackedAtEnd() && px - x < LeftmostChild()) return nullptr;
  return TPDAUIEngineElementMenu::HitTest(px, py);
}
