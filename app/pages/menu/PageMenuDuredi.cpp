/*
 * Splits the menu in two: the entries of a root list become buttons in a bottom bar, and the group
 * clicked there fills a paged box of items above it. A layout load either starts afresh through
 * FirstLoad, which clicks a bar button as a user would, or rebuilds the bar and the open level
 * from what the page still holds. Clicks are passed to the base page, and BuildMenuLevel draws a
 * level. The number of entries in m_titles decides what surrounds the items: below two the bar and
 * the road-mode switch show, from two on the back box.
 */
#include "PageMenuDuredi.h"

#include "Comandas.h"
#include "ComandasZuntemap.h"
#include "PDAUIEngine.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementBox.h"

namespace {

// In the order of TPageMenuDuredi::ElementIndex.
const char* const kElementIds[TPageMenuDuredi::kElementCount] = {
    "lblTitle", "boxMenuItems", "boxMenuItemTemplate", "btnMenuItemNextTemplate", "btnMenuItemBottomTemplate",
    "boxButtons", "boxBack",
};

// The deepest title shown.
constexpr int kLastTitle = 5;

}  // namespace

TPageMenuDuredi::TPageMenuDuredi(TWayfenApp* appIn, int initialSubMenu)
    : TCommandMenuPage(appIn, "pageMenuDuredi", initialSubMenu) {
  m_setsBothKeyFlags = false;
}

void TPageMenuDuredi::OnLayoutLoaded() {
  // The ids and the enum are paired by position alone, so an id added to one needs its partner at
  // the same place in the other.
  for (int i = 0; i < kElementCount; ++i) m_elements[i] = FindElementById(DString(kElementIds[i]), true);
  m_boxRoadMode = FindElementById(DString("boxRoadMode"));
  m_btnOnRoad = FindElementById(DString("btnOnRoad"));
  m_btnOffRoad = FindElementById(DString("btnOffRoad"));
  SetShown(kBoxMenuItemTemplate, false);
  SetShown(kBtnMenuItemNextTemplate, false);
  SetShown(kBtnMenuItemBottomTemplate, false);
  m_itemsPerScreen = CellsPerScreen(Box(kBoxMenuItems));
  // Building a level or clicking a bar button can run code that ends the page, so m_loaded is
  // written only after asking whether the page is still there.
  Watch alive(this);
  // A layout loaded again keeps the open level: the bar comes from m_rootList and the items from
  // the top of m_menus. With an empty stack there is nothing to restore, and the page starts over.
  if (m_loaded && !m_menus.empty()) {
    BuildBottomBar(m_rootList);
    SetShown(kBoxBack, false);
    TPDAUIEngineElementBox* bar = Box(kBoxButtons);
    for (int i = 0; bar != nullptr && i < bar->ChildCount(); ++i) {
      auto* item = static_cast<TItemComanda*>(bar->ChildAt(i)->userData);
      // The buttons are fresh clones that have lost their pressed state. The open group is found
      // again by comparing each item's name with the lowest title on the stack.
      const bool first = item != nullptr && !m_titles.empty() && item->Nombre().Strcmp(m_titles.front().Get_str()) == 0;
      bar->ChildAt(i)->SetPressed(first);
    }
    BuildMenuLevel(m_menus.back(), nullptr);
  } else {
    FirstLoad(ChooseRootList());
  }
  if (alive.PageAlive()) m_loaded = true;
}

TVectorComandas* TPageMenuDuredi::ChooseRootList() const {
  TEngineDoor& iface = app->EngineDoor();
  return iface.ListaComandas(OnRoad() ? TEngineDoor::kMenuOnRoad : TEngineDoor::kMenuGeneral);
}

void TPageMenuDuredi::FirstLoad(TVectorComandas* root) {
  DString title;
  TVectorComandas* list = InitialList(root, title);
  m_menus.clear();
  m_titles.clear();
  m_path.clear();
  m_rootList = list;
  BuildBottomBar(list);
  SetShown(kBoxBack, false);
  TPDAUIEngineElementBox* bar = Box(kBoxButtons);
  // The button at index 1, the second one, is opened at the start. With one button or none nothing
  // is clicked, and the stacks stay empty.
  if (bar == nullptr || bar->ChildCount() <= 1) return;
  TPDAUIEngineCommand second(bar->ChildAt(1), "menuItemBottomClicked");
  BottomClicked(second);
}

void TPageMenuDuredi::BuildBottomBar(TVectorComandas* list) {
  TPDAUIEngineElementBox* bar = Box(kBoxButtons);
  TPDAUIEngineElement* buttonTemplate = m_elements[kBtnMenuItemBottomTemplate];
  if (bar == nullptr) return;
  bar->RemoveAllChildren();
  for (int k = 0; list != nullptr && buttonTemplate != nullptr && k < list->Count(); ++k) {
    TItemComanda* item = menu_items::ItemAt(*list, k);
    // Hidden items get no button, so a button's place in the bar can differ from its item's place
    // in the list. The item is therefore always reached through userData.
    if (item == nullptr || item->modo.Strcmp("hidden") == 0) continue;
    TPDAUIEngineElement* button = buttonTemplate->Clone();
    if (button == nullptr) continue;
    bar->AddChild(button);
    const DString icon = menu_items::Suffixed(menu_items::IconOf(*item), "Small");
    SetItemImage(button, icon);
    // Built from the small icon's name, so the pressed picture carries both suffixes, "Small"
    // first and "Pressed" after it.
    const DString pressedIcon = menu_items::Suffixed(icon, "Pressed");
    button->SetAttribute("imagePressed", pressedIcon.Get_str());
    button->userData = item;
    button->onCommand = "menuItemBottomClicked";
    button->SetVisible(true);
  }
}

void TPageMenuDuredi::PressBottomButton(const TPDAUIEngineElement* sender) {
  TPDAUIEngineElementBox* bar = Box(kBoxButtons);
  // Buttons are compared by address, so a sender that is not a direct child of the bar releases
  // them all.
  for (int i = 0; bar != nullptr && i < bar->ChildCount(); ++i) bar->ChildAt(i)->SetPressed(bar->ChildAt(i) == sender);
}

void TPageMenuDuredi::BottomClicked(TPDAUIEngineCommand& event) {
  auto* item = event.sender != nullptr ? static_cast<TItemComanda*>(event.sender->userData) : nullptr;
  if (item == nullptr) return;
  // Groups in the bar are alternatives, not levels, so the old path goes before the new group
  // opens. Left in place, its titles would count towards the two at which BuildMenuLevel hides the
  // bar.
  m_menus.clear();
  m_titles.clear();
  m_path.clear();
  PressBottomButton(event.sender);
  TPDAUIEngineCommand click(event.sender, "menuItemClicked");
  TCommandMenuPage::OnCommand(click);
}

void TPageMenuDuredi::SwitchMode(bool onRoad) {
  Watch alive(this);
  SwitchRoadMode(onRoad);
  // After the switch the page may be gone or closing; no member may be touched in the first case,
  // and nothing is rebuilt in either.
  if (!alive.PageAlive() || closing) return;
  // The bar holds the groups of the list of one mode: the other mode's
  // list brings its own groups, with the main one open as at a first load.
  if (m_menus.size() <= 1) {
    // Emptied here because FirstLoad leaves the item area alone when the new bar has fewer than
    // two buttons.
    if (TPDAUIEngineElementBox* items = Box(kBoxMenuItems)) items->RemoveAllChildren();
    FirstLoad(ChooseRootList());
  }
  ShowRoadMode(m_titles.size() < 2);
  Invalidate();
}

void TPageMenuDuredi::ShowRoadMode(bool shown) {
  if (m_boxRoadMode != nullptr) m_boxRoadMode->SetVisible(shown);
  if (m_btnOnRoad != nullptr) m_btnOnRoad->SetPressed(OnRoad());
  if (m_btnOffRoad != nullptr) m_btnOffRoad->SetPressed(!OnRoad());
}

const TPDAUIEngineEventRow<TPageMenuDuredi> TPageMenuDuredi::kOwnEvents[] = {
    {"menuItemBottomClicked", &TPageMenuDuredi::BottomClicked},
    {"setModeOnRoad", &TPageMenuDuredi::SwitchToOnRoad},
    {"setModeOffRoad", &TPageMenuDuredi::SwitchToOffRoad},
};

bool TPageMenuDuredi::OnOwnCommand(TPDAUIEngineCommand& event) { return DispatchEvent(*this, kOwnEvents, event); }

void TPageMenuDuredi::SwitchToOnRoad(TPDAUIEngineCommand&) { SwitchMode(true); }

void TPageMenuDuredi::SwitchToOffRoad(TPDAUIEngineCommand&) { SwitchMode(false); }

bool TPageMenuDuredi::ReloadsMenu(const TItemComanda& item, bool ran) const {
  // The status page: the menu is built again when it answers.
  return item.idComanda == kCmdStatus || TCommandMenuPage::ReloadsMenu(item, ran);
}

void TPageMenuDuredi::BuildMenuLevel(TVectorComandas* list, TItemComanda* focus) {
  TPDAUIEngineElementBox* items = Box(kBoxMenuItems);
  if (list == nullptr || items == nullptr) return;
  ClaimItems();
  // The focus is dropped first, since the focused box may be one of those removed below.
  SetFocus(nullptr, true);
  const int count = list->Count();
  m_screenCount = ScreenCount(count, m_itemsPerScreen);
  // A screen number past the last one goes back to 0, so paging on from the end leads to the
  // start.
  if (m_currentScreen < 0 || m_currentScreen >= m_screenCount) m_currentScreen = 0;
  // With several screens one cell belongs to the next button, so each screen moves on by one item
  // less than it has cells. With 6 cells, screen 1 starts at item 5 and, if another follows, ends
  // before item 10.
  const int cells = m_itemsPerScreen - 1;
  const int first = m_screenCount == 1 ? 0 : m_currentScreen * cells;
  const bool last = m_currentScreen == m_screenCount - 1;
  const int end = m_screenCount == 1 ? count : first + (last ? m_itemsPerScreen : cells);
  items->RemoveAllChildren();
  TPDAUIEngineElementBox* itemTemplate = Box(kBoxMenuItemTemplate);
  TPDAUIEngineElement* target =
      itemTemplate != nullptr ? AddItemBoxes(*list, first, end, *items, *itemTemplate, focus) : nullptr;
  if (m_screenCount > 1) AddNextButton(*items);
  DString title;
  if (!m_titles.empty()) {
    // Titles deeper than index 5 are not shown: with 7 titles on the stack, 6 is not below 5 and
    // the title at index 5 is used.
    const size_t deepest = m_titles.size() - 1 < kLastTitle ? m_titles.size() - 1 : kLastTitle;
    title = Translated(m_titles[deepest].Get_str());
  }
  if (m_screenCount > 1) title << " " << (m_currentScreen + 1) << "/" << m_screenCount << " ";
  if (m_elements[kLblTitle] != nullptr) m_elements[kLblTitle]->SetText(title);
  SetShown(kBoxButtons, m_titles.size() < 2);
  SetShown(kBoxBack, m_titles.size() >= 2);
  ShowRoadMode(m_titles.size() < 2);
  UpdateLayout();
  if (target != nullptr) ApplyFocus(target);
  Invalidate();
}

void TPageMenuDuredi::AddNextButton(TPDAUIEngineElementBox& items) {
  // Empty boxes push the next button into the last cell: with 6 cells and 3 items, two fillers are
  // added and the button comes sixth.
  while (items.ChildCount() < m_itemsPerScreen - 1) {
    auto* filler = new TPDAUIEngineElementBox();
    filler->isClickable = false;
    items.AddChild(filler);
  }
  TPDAUIEngineElement* nextTemplate = m_elements[kBtnMenuItemNextTemplate];
  TPDAUIEngineElement* next = nextTemplate != nullptr ? nextTemplate->Clone() : nullptr;
  if (next == nullptr) return;
  items.AddChild(next);
  next->SetText(Translated("{B9}"));
  next->onCommand = "showNextPage";
  next->SetVisible(true);
}

void TPageMenuDuredi::FillItem(const DString& name, const DString& icon, TItemComanda& item,
                               TPDAUIEngineElementBox& box) {
  const CommandState state = FillCommon(name, "menuItemClicked", &item, box, false);
  DString shown = icon;
  if (!OnRoad()) {
    const DString offRoad = menu_items::Suffixed(icon, "OffRoad");
    // The off-road picture is used only if the skin has it; otherwise the common icon stays. The
    // checked variant below is derived from whichever was taken.
    if (resources.GetBitmap(offRoad.Get_str()) != nullptr) shown = offRoad;
  }
  SetItemImage(box.FindElementById(DString("imgImage")), shown);
  ShowCheck(box, state, menu_items::Suffixed(shown, "Checked"));
}

void TPageMenuDuredi::SetShown(int index, bool shown) {
  if (m_elements[index] != nullptr) m_elements[index]->SetVisible(shown);
}

TPDAUIEngineElementBox* TPageMenuDuredi::Box(int index) const {
  // A missing element and one that is not a box both come back as null, so callers need a single
  // test.
  return dynamic_cast<TPDAUIEngineElementBox*>(m_elements[index]);
}
