/*
 * Draws the current menu level as boxes cloned from hidden skin templates and chooses which of
 * them gets the focus. OnLayoutLoaded fills the element table and the settings the builders read
 * before any level is shown. BuildMenuLevel then picks between a list holding a whole sub-level
 * and a grid cut into screens, which share m_screenCount, m_currentScreen and m_itemsPerScreen.
 * Both builders return the element to focus, and it is applied only after the header and the
 * layout are done. Elements may be missing from the skin, so they are tested for null before use.
 */
#include "PageMenu.h"

#include "Comandas.h"
#include "ConfigEngine.h"
#include "PDAUIEngine.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementSliderBox.h"

namespace {

// In the order of TPageMenu::ElementIndex.
const char* const kElementIds[TPageMenu::kElementCount] = {
    "lblTitle", "boxCaption", "boxHeader", "boxHeaderBackgroundOn", "boxHeaderBackgroundOff",
    "boxHeaderBackground", "btnOnRoad", "btnOffRoad", "btnQuit", "boxMenuItems", "boxMenuItemMainTemplate",
    "boxMenuItemTemplate", "boxSubMenuItems", "boxSubMenuItemTemplate", "btnCancel", "btnMap", "boxButtons",
    "sliderMenu",
};

}  // namespace

TPageMenu::TPageMenu(TWayfenApp* appIn, int initialSubMenu) : TCommandMenuPage(appIn, "pageMenu", initialSubMenu) {}

const TPDAUIEngineEventRow<TPageMenu> TPageMenu::kOwnEvents[] = {
    {"pageSizeChanged", &TPageMenu::PageSizeChanged},
};

bool TPageMenu::OnOwnCommand(TPDAUIEngineCommand& event) { return DispatchEvent(*this, kOwnEvents, event); }

void TPageMenu::PageSizeChanged(TPDAUIEngineCommand&) { HideQuitWhenAsked(); }

void TPageMenu::StartNextScreenSlide() {
  if (auto* slider = dynamic_cast<TPDAUIEngineElementSliderBox*>(m_elements[kSliderMenu])) {
    // The slide goes to card 0, which may be the card already showing; the flag is set first so
    // that SetCurrent slides all the same.
    slider->forceSlideSamePage = true;
    if (slider->ChildCount() > 0) slider->SetCurrent(0);
  }
}

void TPageMenu::OnLayoutLoaded() {
  LookUpElements();
  SetShown(kBoxMenuItemTemplate, false);
  SetShown(kBoxMenuItemMainTemplate, false);
  SetShown(kBoxSubMenuItemTemplate, false);
  // The cell count and the sub-menu style decide how a level is built, so both are read before
  // ShowLevelsAfterLoad.
  m_itemsPerScreen = CellsPerScreen(Box(kBoxMenuItems));
  m_listStyleSubMenus = app->EngineDoor().Config().subMenuStyle.GetValor() == 1;
  if (ShowLevelsAfterLoad()) HideQuitWhenAsked();
}

// Only ever hides the button: with the setting off, the skin's own choice stands.
void TPageMenu::HideQuitWhenAsked() {
  if (app->EngineDoor().Config().hideQuit.IsOn()) SetShown(kBtnQuit, false);
}

void TPageMenu::LookUpElements() {
  // The loop index is both the ElementIndex and the place in kElementIds, so a new element has to
  // go to the same position in both.
  for (int i = 0; i < kElementCount; ++i) m_elements[i] = FindElementById(DString(kElementIds[i]), true);
}

void TPageMenu::BuildMenuLevel(TVectorComandas* list, TItemComanda* focus) {
  if (list == nullptr) return;
  ClaimItems();
  // The focus is let go before the builders remove the old boxes, one of which may hold it.
  SetFocus(nullptr, true);
  // A page opened directly on a sub-menu is never in root mode, even with a single level on the
  // stack.
  const bool rootMode = m_menus.size() == 1 && m_initialSubMenu == -1;
  TPDAUIEngineElement* target = nullptr;
  if (m_listStyleSubMenus && m_menus.size() > 1) {
    // A list shows its whole level at once: the title counts no screens.
    m_screenCount = 1;
    target = BuildListStyle(*list, focus);
  } else {
    target = BuildPagedStyle(*list, focus, rootMode);
  }
  // Set after the builders, which settle the screen count for this level.
  if (m_elements[kLblTitle] != nullptr) m_elements[kLblTitle]->SetText(JoinedTitle());
  ShowHeader(rootMode);
  UpdateLayout();
  ApplyFocus(target);
}

TPDAUIEngineElement* TPageMenu::BuildListStyle(TVectorComandas& list, TItemComanda* focus) {
  SetShown(kBoxMenuItemMainTemplate, false);
  SetShown(kBoxMenuItems, false);
  SetShown(kBoxSubMenuItems, true);
  TPDAUIEngineElementBox* items = Box(kBoxSubMenuItems);
  if (items == nullptr) return m_elements[kBtnMap];
  items->RemoveAllChildren();
  TPDAUIEngineElement* target = nullptr;
  for (int k = 0; k < list.Count(); ++k) {
    TItemComanda* item = menu_items::ItemAt(list, k);
    if (item == nullptr) continue;
    TPDAUIEngineElementBox* box = NewItemBox(kBoxSubMenuItemTemplate, *item);
    if (box != nullptr && item == focus && box->enabled) target = box;
  }
  // The wanted item may be absent or disabled. The first box is tried next, if it is enabled, and
  // the map button is the last resort.
  if (target == nullptr && items->ChildCount() > 0 && items->ChildAt(0)->enabled) target = items->ChildAt(0);
  return target != nullptr ? target : m_elements[kBtnMap];
}

TPDAUIEngineElement* TPageMenu::BuildPagedStyle(TVectorComandas& list, TItemComanda* focus, bool rootMode) {
  int shownCount = 0;
  for (int k = 0; k < list.Count(); ++k) {
    if (TItemComanda* item = menu_items::ItemAt(list, k)) shownCount += StateOf(*item).visible ? 1 : 0;
  }
  m_screenCount = ScreenCount(shownCount, m_itemsPerScreen);
  // An index past the last screen starts over: with two screens, 2 becomes 0. It also catches a
  // level that now has fewer screens than before.
  if (m_currentScreen < 0 || m_currentScreen >= m_screenCount) m_currentScreen = 0;
  int first = 0;
  int end = list.Count();
  ScreenRange(list, shownCount, first, end);
  SetShown(kBoxMenuItems, true);
  SetShown(kBoxSubMenuItems, false);
  TPDAUIEngineElementBox* items = Box(kBoxMenuItems);
  TPDAUIEngineElementBox* itemTemplate = Box(kBoxMenuItemTemplate);
  if (items == nullptr) return m_elements[kBtnMap];
  TPagePointerIds pointer;
  // Saved before the old boxes go and restored once the new ones exist, so that the pointer state
  // can carry over to the rebuilt boxes.
  SavePointerState(pointer);
  items->RemoveAllChildren();
  TPDAUIEngineElement* target = nullptr;
  for (int k = first; k < end; ++k) {
    TItemComanda* item = menu_items::ItemAt(list, k);
    if (item == nullptr || item->modo.Strcmp("hidden") == 0) continue;
    // The main template goes by the place in the list, not on the screen, so only the very first
    // command of the top level can get it.
    const bool main = rootMode && k == 0;
    TPDAUIEngineElementBox* box = NewItemBox(main ? kBoxMenuItemMainTemplate : kBoxMenuItemTemplate, *item);
    if (box != nullptr && item == focus && box->enabled) target = box;
  }
  TPDAUIEngineElement* nextButton = nullptr;
  if (m_screenCount > 1 && itemTemplate != nullptr) {
    AddNextScreenButton(*items, *itemTemplate);
    nextButton = items->ChildAt(items->ChildCount() - 1);
  }
  RestorePointerState(pointer);
  // The order is the wanted item, the first box, the next-screen button and then the map button;
  // disabled boxes are passed over.
  if (target != nullptr) return target;
  if (items->ChildCount() > 0 && items->ChildAt(0)->enabled) return items->ChildAt(0);
  return nextButton != nullptr ? nextButton : m_elements[kBtnMap];
}

// Walks the visible items and notes where the current screen and the one after it begin. With 6
// cells, 5 are for items and one is for the next-screen button. For 12 visible items and screen 1,
// first becomes 5 and end becomes 10. On screen 2 first is 10 and end stays at the list's count.
void TPageMenu::ScreenRange(TVectorComandas& list, int shownCount, int& first, int& end) const {
  first = 0;
  end = list.Count();
  if (m_screenCount <= 1 || shownCount == 0) return;
  const int cells = m_itemsPerScreen - 1;
  int screen = -1;
  int number = 0;
  for (int k = 0; k < list.Count(); ++k) {
    TItemComanda* item = menu_items::ItemAt(list, k);
    // Items that are not visible take no cell, so they do not advance number, though they can
    // still lie inside the returned range.
    if (item == nullptr || !StateOf(*item).visible) continue;
    if (number % cells == 0) {
      ++screen;
      if (screen == m_currentScreen) first = k;
      if (screen == m_currentScreen + 1) {
        end = k;
        return;
      }
    }
    ++number;
  }
}

void TPageMenu::AddNextScreenButton(TPDAUIEngineElementBox& items, TPDAUIEngineElementBox& itemTemplate) {
  // Blank boxes keep the button in the last cell. With 6 cells and 2 items on the screen, 3
  // fillers are added and the button becomes the sixth child.
  while (items.ChildCount() < m_itemsPerScreen - 1) {
    auto* filler = new TPDAUIEngineElementBox();
    filler->isClickable = false;
    items.AddChild(filler);
  }
  auto* button = dynamic_cast<TPDAUIEngineElementBox*>(itemTemplate.Clone());
  if (button == nullptr) return;
  items.AddChild(button);
  // The button stands for no command item, hence the null; its click raises "showNextPage" instead
  // of "menuItemClicked".
  FillMenuItem(Translated("{B9}"), DString("pageMenuIcon-2"), DString("pageMenuIcon-2Pressed"), "showNextPage",
               nullptr, *button);
}

TPDAUIEngineElementBox* TPageMenu::NewItemBox(int templateIndex, TItemComanda& item) {
  TPDAUIEngineElementBox* itemTemplate = Box(templateIndex);
  // The template also decides the container: the sub-menu template fills the list, and the other
  // two fill the grid.
  TPDAUIEngineElementBox* items = Box(templateIndex == kBoxSubMenuItemTemplate ? kBoxSubMenuItems : kBoxMenuItems);
  if (itemTemplate == nullptr || items == nullptr) return nullptr;
  auto* box = dynamic_cast<TPDAUIEngineElementBox*>(itemTemplate->Clone());
  if (box == nullptr) return nullptr;
  // The box joins its container before it is filled, and the pointer returned to the builders is
  // only for choosing the focus.
  items->AddChild(box);
  FillItem(item.Nombre(), menu_items::IconOf(item), item, *box);
  return box;
}

void TPageMenu::FillItem(const DString& name, const DString& icon, TItemComanda& item, TPDAUIEngineElementBox& box) {
  FillMenuItem(name, icon, menu_items::Suffixed(icon, "Checked"), "menuItemClicked", &item, box);
}

void TPageMenu::FillMenuItem(const DString& name, const DString& icon, const DString& checkedIcon,
                             const char* command, TItemComanda* item, TPDAUIEngineElementBox& box) {
  const CommandState state = FillCommon(name, command, item, box, true);
  TPDAUIEngineElement* picture = box.FindElementById(DString("imgImage"));
  SetItemImage(picture, icon);
  ShowCheck(box, state, checkedIcon);
  // Needs a real item, so the next-screen button is left out.
  if (item != nullptr) ShowThreeDMode(picture, *item, menu_items::Suffixed(icon, "Checked"));
}

void TPageMenu::ShowHeader(bool rootMode) {
  TPDAUIEngineElement* on = m_elements[kBoxHeaderBackgroundOn];
  TPDAUIEngineElement* off = m_elements[kBoxHeaderBackgroundOff];
  if (rootMode) {
    SetShown(kBoxHeader, true);
    // The on-road half can be used only when there are routable on-road maps; the off-road half is
    // always enabled.
    if (on != nullptr) on->SetEnabled(app->EngineDoor().HayMapasRutablesOnRoad());
    if (off != nullptr) off->SetEnabled(true);
    SetShown(kBoxCaption, false);
    // Each button follows its background, and a background missing from the skin counts as
    // enabled.
    if (m_elements[kBtnOnRoad] != nullptr) m_elements[kBtnOnRoad]->SetEnabled(on == nullptr || on->enabled);
    if (m_elements[kBtnOffRoad] != nullptr) m_elements[kBtnOffRoad]->SetEnabled(off == nullptr || off->enabled);
    SetShown(kBtnMap, true);
    SetShown(kBtnCancel, false);
  } else {
    SetShown(kBoxHeader, false);
    SetShown(kBtnCancel, true);
    SetShown(kBoxCaption, true);
    // A page opened directly on a sub-menu does not offer the map button.
    SetShown(kBtnMap, m_initialSubMenu == -1);
  }
  const bool onRoad = OnRoad();
  // The switch shows the mode in force as a held-down button.
  if (TPDAUIEngineElement* button = m_elements[kBtnOnRoad]) {
    button->SetChecked(onRoad);
    button->SetPressed(onRoad);
  }
  if (TPDAUIEngineElement* button = m_elements[kBtnOffRoad]) {
    button->SetChecked(!onRoad);
    button->SetPressed(!onRoad);
  }
  // The active background is drawn last.
  TPDAUIEngineElementBox* header = Box(kBoxHeader);
  TPDAUIEngineElement* active = onRoad ? on : off;
  // Children are drawn in order, so an active background in first place trades places with the
  // third child. From on, middle, off with on-road active it becomes off, middle, on; after a
  // change to off-road the same test swaps them back. The base index is added because Swap counts
  // from the array's own lower bound.
  if (header != nullptr && active != nullptr && header->ChildCount() >= 3 && header->ChildAt(0) == active) {
    header->children.Swap(header->children.BaseIndex(), header->children.BaseIndex() + 2);
  }
}

void TPageMenu::SetShown(int index, bool shown) {
  if (m_elements[index] != nullptr) m_elements[index]->SetVisible(shown);
}

TPDAUIEngineElementBox* TPageMenu::Box(int index) const {
  // Gives null both for a missing element and for one that is not a box.
  return dynamic_cast<TPDAUIEngineElementBox*>(m_elements[index]);
}

