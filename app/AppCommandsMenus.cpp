// Menus: the command menus over the main page, the menu key over other
// pages and the tools menus.
#include "AppCommands.h"

#include "ComandasZuntemap.h"
#include "PDAUIEngine.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "pages/map/PageMain.h"
#include "pages/menu/PageMenu.h"
#include "pages/menu/PageMenu3.h"
#include "pages/tree/PageShowInMap.h"
#include "skin/PDAUIEngineSkinNames.h"

bool TWayfenAppCommands::ShowMenu(int& result) {
  // The menu opens over the main page alone; a lone other page has no
  // menu to show and the key is simply taken.
  if (m_app.Engine()->PageCount() <= 1 && FirstPageIsMain()) {
    result = OpenCommandMenu(m_record.idComanda == kCmdMenu ? -1 : m_record.idComanda);
    return true;
  }
  if (m_app.Engine()->PageCount() > 1) MenuKeyOverPages();
  result = 1;
  return true;
}

bool TWayfenAppCommands::OpenMainMenu(int& result) {
  if (FirstPageIsMain()) {
    result = OpenCommandMenu(m_record.idComanda);
  } else {
    Answer(0);
  }
  return true;
}

bool TWayfenAppCommands::ShowToolsMenu(int&) {
  SendToTopPage("showToolsMenu");
  return true;
}

bool TWayfenAppCommands::OpenMapTools(int&) {
  if (MapView() != nullptr) MapView()->SubOperacion(4, 0);
  return true;
}

bool TWayfenAppCommands::FirstPageIsMain() const {
  TPDAUIEngineElementPage* first = m_app.Engine()->PageAt(0);
  return first != nullptr && dynamic_cast<TPageMain*>(first) != nullptr;
}

int TWayfenAppCommands::OpenCommandMenu(int subMenu) {
  std::unique_ptr<TPDAUIEngineElementPage> menu;
  if (skin_names::IsSkinOfKind(m_app.Engine()->skinSettings.skinName, skin_names::kDarkness)) {
    menu = std::make_unique<TPageMenu3>(&m_app, subMenu);
    menu->returnEvent.name = "refresh";
  } else {
    menu = std::make_unique<TPageMenu>(&m_app, subMenu);
  }
  OpenPageOnTop(std::move(menu));
  return 1;
}

void TWayfenAppCommands::MenuKeyOverPages() {
  TPDAUIEngineElementPage* top = m_app.Engine()->TopPage();
  if (auto* showInMap = dynamic_cast<TPageShowInMap*>(top)) {
    TPDAUIEngineCommand ok(nullptr, "ok");
    showInMap->OnCommand(ok);
    return;
  }
  bool handled = false;
  if (top != nullptr) top->OnContextMenu(0, 0, handled);
}
