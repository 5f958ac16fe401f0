// The command menu's events: item clicks and the answers of the commands
// they ran, paging, the on-road switch, cancel and return to the map.
#include <cstring>

#include "Comandas.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "PDAUIEngine.h"
#include "PageMenu.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementSliderBox.h"
#include "pages/map/PageMain.h"

// Holds the handlers of TPageMenu as static functions, with kRows tying each to its event name and
// TPageMenu::OnCommand doing the lookup. They share three stacks: opening a sub-menu pushes on
// m_menus, m_titles and m_path, while running a command pushes on m_path alone until its answer
// arrives.
class TPageMenuEvents {
 public:
  using Handler = void (*)(TPageMenu&, TPDAUIEngineCommand&);
  struct Row {
    const char* name;
    Handler handler;
  };

  static void ItemClicked(TPageMenu& page, TPDAUIEngineCommand& event) {
    TItemComanda* item = ItemOf(event.sender);
    if (item == nullptr) return;
    page.SetFocus(nullptr, true);
    // Pushed for both kinds of item: Cancel takes a sub-menu's entry off again, ItemClickedEnd a
    // command's.
    page.m_path.push_back(item);
    if (item->subMenu != nullptr && item->subMenu->Count() > 0) {
      page.m_menus.push_back(item->subMenu);
      page.m_titles.push_back(item->Nombre());
      page.m_currentScreen = 0;
      page.BuildMenuLevel(item->subMenu, nullptr);
      return;
    }
    // The answer may come at once, or when a page the command opens
    // closes; either way it finds this page through the reply's sender.
    TPDAUIEngineCommand reply(&page, "menuItemClickedEnd");
    // ItemClickedEnd takes an answer without data as nothing done, so the item has to travel with
    // the reply.
    reply.data = item;
    // Nothing may touch the page after this call, because an answer that comes at once can already
    // have closed it.
    page.app->ExecuteAppCommand(item->idComanda, &reply, -1, item->parametro.Get_str());
  }

  static void ItemClickedEnd(TPageMenu& page, TPDAUIEngineCommand& event) {
    if (page.m_path.empty()) return;
    TItemComanda* item = page.m_path.back();
    // Popped before the result is looked at, so that a failed or cancelled command does not leave
    // its entry on the path.
    page.m_path.pop_back();
    if (event.result == 0 || event.data == nullptr) return;
    TPDAUIEngineElementPage::Watch alive(&page);
    // The reload comes before the question of closing, and it can end the page itself, hence the
    // check that follows.
    if (ReloadsMenu(*item)) page.Reload(0, 0);
    if (!alive.PageAlive()) return;
    if (page.app->engineInterface.ComandaCierraMenu(item->idComanda)) {
      page.Close(1);
      return;
    }
    // The level is built again so that it shows the state after the command, with the item just
    // run handed over for the focus.
    page.BuildMenuLevel(page.TopList(), item);
    page.m_commandRan = true;
  }

  static void SetMode(TPageMenu& page, bool onRoad) {
    // The command is not told which mode is wanted, so it runs only when the present mode is the
    // other one.
    if (page.OnRoad() != onRoad) page.Run(kCmdOnRoadOffRoad);
  }

  static void NextScreen(TPageMenu& page, TPDAUIEngineCommand&) {
    ++page.m_currentScreen;
    if (auto* slider = dynamic_cast<TPDAUIEngineElementSliderBox*>(page.m_elements[TPageMenu::kSliderMenu])) {
      slider->forceSlideSamePage = true;
      if (slider->ChildCount() > 0) slider->SetCurrent(0);
    }
    page.BuildMenuLevel(page.TopList(), nullptr);
  }

  static void DataModified(TPageMenu& page, TPDAUIEngineCommand&) {
    if (!page.m_menus.empty()) page.BuildMenuLevel(page.TopList(), nullptr);
  }

  static void Cancel(TPageMenu& page, TPDAUIEngineCommand&) {
    // The level is popped before LeaveRouteMenu and before the test for an empty stack: cancelling
    // on the last level closes the page, while deeper ones fall back by one.
    if (!page.m_menus.empty()) page.m_menus.pop_back();
    if (!page.m_titles.empty()) page.m_titles.pop_back();
    TPDAUIEngineElementPage::Watch alive(&page);
    page.LeaveRouteMenu();
    if (!alive.PageAlive()) return;
    if (page.m_menus.empty()) {
      page.Close(0);
      return;
    }
    TItemComanda* opened = nullptr;
    // The item that opened the level just left gets the focus in the level above. The path is
    // tested separately because a level not opened by a click has no entry there.
    if (!page.m_path.empty()) {
      opened = page.m_path.back();
      page.m_path.pop_back();
    }
    page.m_currentScreen = 0;
    page.BuildMenuLevel(page.TopList(), opened);
  }

  static void ReturnToMap(TPageMenu& page, TPDAUIEngineCommand&) {
    TPDAUIEngineElementPage::Watch alive(&page);
    page.LeaveRouteMenu();
    if (alive.PageAlive()) page.Close(0);
  }

  static void RadarsEnd(TPageMenu& page, TPDAUIEngineCommand&) {
    page.Close(1);
    if (TPageMain* main = page.app->MainPage()) {
      TPDAUIEngineCommand forward(nullptr, "showPageRadarsEnd");
      main->OnCommand(forward);
    }
  }

  static void PageSizeChanged(TPageMenu& page, TPDAUIEngineCommand&) {
    // This only hides the button; with the setting off it is left as it is.
    if (page.app->engineInterface.Config().hideQuit.IsOn()) page.SetShown(TPageMenu::kBtnQuit, false);
  }

  static const Row kRows[];

 private:
  // The item of the clicked box: the sender or the nearest of its
  // ancestors that raises the item event.
  static TItemComanda* ItemOf(TPDAUIEngineElement* sender) {
    // A click may come from a picture or text inside the item's box, so the search climbs until an
    // element raises the item event. Null means that the click belongs to no item.
    for (TPDAUIEngineElement* e = sender; e != nullptr; e = e->parent) {
      if (e->onCommand.Strcmp("menuItemClicked") == 0) return static_cast<TItemComanda*>(e->userData);
    }
    return nullptr;
  }

  // Commands after which the menu shows other lists or other names.
  static bool ReloadsMenu(const TItemComanda& item) {
    const int id = item.idComanda;
    if (id == kCmdDayNight || id == kCmdOnRoadOffRoad || id == kCmdResetSettings) return true;
    // The setting command serves many settings, so its parameter has to match as well; other
    // settings only have the level redrawn.
    return id == kCmdSetting && item.parametro.Strcmp("Windows|WindowsMenus_Rtng") == 0;
  }
};

// The empty "load" row is not idle: it makes the event count as known, whereas a name without a
// row has its handled flag cleared by OnCommand.
const TPageMenuEvents::Row TPageMenuEvents::kRows[] = {
    {"load", [](TPageMenu&, TPDAUIEngineCommand&) {}},
    {"menuItemClicked", ItemClicked},
    {"menuItemClickedEnd", ItemClickedEnd},
    {"setModeOnRoad", [](TPageMenu& p, TPDAUIEngineCommand&) { SetMode(p, true); }},
    {"setModeOffRoad", [](TPageMenu& p, TPDAUIEngineCommand&) { SetMode(p, false); }},
    {"showNextPage", NextScreen},
    {"zunteEngine_datosModificados", DataModified},
    {"cancel", Cancel},
    {"showPageRadarsEnd", RadarsEnd},
    {"quit", [](TPageMenu& p, TPDAUIEngineCommand&) { p.Run(kCmdQuit); }},
    {"returnToMap", ReturnToMap},
    {"pageSizeChanged", PageSizeChanged},
};

void TPageMenu::OnCommand(TPDAUIEngineCommand& event) {
  for (const TPageMenuEvents::Row& row : TPageMenuEvents::kRows) {
    if (event.name.Strcmp(row.name) != 0) continue;
    row.handler(*this, event);
    return;
  }
  event.handled = 0;
}

void TPageMenu::OnKeyDown(int keyCode, bool& handled, bool& noCharacters) {
  TPDAUIEngineElement* focused = focusedElement;
  // Enter (13) and space (32) act as a click on the focused element, provided it has a command;
  // otherwise the keys go to the base page.
  if ((keyCode == 13 || keyCode == 32) && focused != nullptr && focused->onCommand.Length() > 0) {
    handled = true;
    noCharacters = true;
    focused->RaiseCommand(focused->onCommand, 0, 0, true);
    return;
  }
  TPDAUIEngineElementPage::OnKeyDown(keyCode, handled, noCharacters);
}
