/*
 * Shows each menu level whole in one scrolling container, as a grid on the upper levels and as a
 * vertical list from kListDepth on. BuildMenuLevel empties the item box, refills it from the
 * template for that depth, pads the grid to full rows and then sets title, buttons, layout and
 * focus. The scroll buttons raise the page's own events, which reach ScrollUp and ScrollDown
 * through OnOwnCommand. Other commands are left to the base class.
 */
#include "PageMenu3.h"

#include "Comandas.h"
#include "PDAUIEngine.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementBox.h"

namespace {

// In the order of TPageMenu3::ElementIndex.
const char* const kElementIds[TPageMenu3::kElementCount] = {
    "lblTitle", "boxCaption", "boxContainer", "boxMenuItems", "boxMenuItemTemplate", "boxMenuItemTemplateLevel3",
    "btnCancel", "btnMap", "btnDown", "btnUp", "boxButtons",
};

// The page's own events of the linked scroll buttons.
const char* const kScrollUp = "containerScrollUp";
const char* const kScrollDown = "containerScrollDown";

}  // namespace

TPageMenu3::TPageMenu3(TWayfenApp* appIn, int initialSubMenu) : TCommandMenuPage(appIn, "pageMenu3", initialSubMenu) {}

void TPageMenu3::OnLayoutLoaded() {
  for (int i = 0; i < kElementCount; ++i) m_elements[i] = FindElementById(DString(kElementIds[i]), true);
  LinkScrollButtons();
  SetShown(kBoxMenuItemTemplate, false);
  SetShown(kBoxMenuItemTemplateLevel3, false);
  ShowLevelsAfterLoad();
}

void TPageMenu3::LinkScrollButtons() {
  // Replaces whatever command the skin gave the button, so the names must match the rows of
  // kOwnEvents.
  if (m_elements[kBtnUp] != nullptr) m_elements[kBtnUp]->onCommand = kScrollUp;
  if (m_elements[kBtnDown] != nullptr) m_elements[kBtnDown]->onCommand = kScrollDown;
}

const TPDAUIEngineEventRow<TPageMenu3> TPageMenu3::kOwnEvents[] = {
    {kScrollUp, &TPageMenu3::ScrollUp},
    {kScrollDown, &TPageMenu3::ScrollDown},
};

bool TPageMenu3::OnOwnCommand(TPDAUIEngineCommand& event) { return DispatchEvent(*this, kOwnEvents, event); }

// Both directions move the same container; the flag is true for down.
void TPageMenu3::ScrollUp(TPDAUIEngineCommand&) { ScrollByView(Box(kBoxContainer), false); }

void TPageMenu3::ScrollDown(TPDAUIEngineCommand&) { ScrollByView(Box(kBoxContainer), true); }

int TPageMenu3::FlowCells(int count, bool landscape) {
  const int row = landscape ? 3 : 2;
  // Rounds up to whole rows. Seven items give 9 cells in landscape, (7 + 2) / 3 * 3, and 8 in
  // portrait, (7 + 1) / 2 * 2. No items give no cells.
  return (count + row - 1) / row * row;
}

void TPageMenu3::BuildMenuLevel(TVectorComandas* list, TItemComanda* focus) {
  TPDAUIEngineElementBox* items = Box(kBoxMenuItems);
  if (list == nullptr || items == nullptr) return;
  ClaimItems();
  SetFocus(nullptr, true);
  // The container scrolls instead of paging, so there is one screen whatever the level's length.
  m_screenCount = 1;
  m_currentScreen = 0;
  const bool flow = MenuDepth() < kListDepth;
  TPDAUIEngineElementBox* itemTemplate = Box(flow ? kBoxMenuItemTemplate : kBoxMenuItemTemplateLevel3);
  SetShown(kBoxMenuItems, true);
  TPagePointerIds pointer;
  // Must come before the old boxes are removed; the matching restore waits until the new ones are
  // laid out and focused.
  SavePointerState(pointer);
  items->RemoveAllChildren();
  items->layoutKind = flow ? TPDAUIEngineElementBox::kFlow : TPDAUIEngineElementBox::kVertical;
  // Without a template the level stays empty and the focus falls through to the map button.
  TPDAUIEngineElement* target =
      itemTemplate != nullptr ? AddItemBoxes(*list, 0, list->Count(), *items, *itemTemplate, focus) : nullptr;
  if (flow && itemTemplate != nullptr) {
    const int cells = FlowCells(items->ChildCount(), engine->skinSettings.landscape != 0);
    while (items->ChildCount() < cells) {
      // A filler is cloned from the template to match the real cells, then emptied and made
      // unclickable. It is shown explicitly because the template itself is hidden.
      auto* filler = dynamic_cast<TPDAUIEngineElementBox*>(itemTemplate->Clone());
      // A failed clone must end the loop, as the child count would never reach cells.
      if (filler == nullptr) break;
      filler->RemoveAllChildren();
      filler->isClickable = false;
      filler->SetVisible(true);
      items->AddChild(filler);
    }
  }
  // The first box stands in for a missing target only if it is enabled; after that comes the map
  // button.
  if (target == nullptr && items->ChildCount() > 0 && items->ChildAt(0)->enabled) target = items->ChildAt(0);
  if (target == nullptr) target = m_elements[kBtnMap];
  if (m_elements[kLblTitle] != nullptr) m_elements[kLblTitle]->SetText(JoinedTitle());
  SetShown(kBtnCancel, true);
  SetShown(kBoxCaption, true);
  SetShown(kBoxButtons, true);
  SetShown(kBtnMap, m_initialSubMenu == -1);
  // With the map button hidden, the remaining buttons are packed at the end of their box.
  if (m_elements[kBtnMap] != nullptr && !m_elements[kBtnMap]->visible && Box(kBoxButtons) != nullptr) {
    Box(kBoxButtons)->pack = TPDAUIEngineElement::kEnd;
  }
  UpdateLayout();
  ApplyFocus(target);
  RestorePointerState(pointer);
  Invalidate();
}

void TPageMenu3::FillItem(const DString& name, const DString& icon, TItemComanda& item, TPDAUIEngineElementBox& box) {
  const CommandState state = FillCommon(name, "menuItemClicked", &item, box, true);
  TPDAUIEngineElement* picture = box.FindElementById(DString("imgImage"));
  SetItemImage(picture, icon);
  const DString checkedIcon = menu_items::Suffixed(icon, "Checked");
  // The plain icon is already in place and stays unless the item is a checked one of kind 1, its
  // picture is visible and the skin has a "Checked" bitmap, so a skin without one still shows an
  // icon.
  if (state.kind == 1 && state.checked && picture != nullptr && picture->visible &&
      resources.GetBitmap(checkedIcon.Get_str()) != nullptr) {
    SetItemImage(picture, checkedIcon);
  }
  ShowThreeDMode(picture, item, checkedIcon);
}

void TPageMenu3::SetShown(int index, bool shown) {
  if (m_elements[index] != nullptr) m_elements[index]->SetVisible(shown);
}

TPDAUIEngineElementBox* TPageMenu3::Box(int index) const {
  return dynamic_cast<TPDAUIEngineElementBox*>(m_elements[index]);
}
