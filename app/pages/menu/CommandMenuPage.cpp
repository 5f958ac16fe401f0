#include "CommandMenuPage.h"

#include <utility>

#include "Comandas.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "PDAUIEngine.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementBox.h"
#include "pages/map/PageMain.h"

namespace menu_items {

TItemComanda* ItemAt(TVectorComandas& list, int k) {
  const int index = list.BaseIndex() + k;
  return list.IsValid(index) ? list.At(index) : nullptr;
}

bool HasSubMenu(const TItemComanda& item) { return item.subMenu != nullptr && item.subMenu->Count() > 0; }

DString IconOf(const TItemComanda& item) {
  if (item.icono.Length() > 0) return item.icono;
  DString icon("pageMenuIcon");
  icon << item.idComanda;
  return icon;
}

DString Suffixed(const DString& name, const char* suffix) {
  DString text(name);
  text << suffix;
  return text;
}

DString LabelText(TWayfenApp& app, const DString& name) {
  DString text(name);
  app.engineInterface.Sustituye_Id_Idioma(text);
  text.Sustituye('>', ' ');
  text.Saca_Espacios_AntesDespues();
  return text;
}

void ReloadOrClose(TPDAUIEngineElementPage& page, const char* kind, void (*reload)(TPDAUIEngineElementPage&)) {
  if (page.engine != nullptr && page.engine->skinSettings.skinName.strstr(kind) < 0) {
    if (!page.closing) page.Close(0);
    return;
  }
  reload(page);
}

}  // namespace menu_items

namespace {

// The deepest title shown in the title path.
constexpr int kLastTitle = 5;

}  // namespace

class TCommandMenuEvents {
 public:
  using Handler = void (*)(TCommandMenuPage&, TPDAUIEngineCommand&);
  struct Row {
    const char* name;
    Handler handler;
  };
  static const Row kRows[];

  static void ItemClicked(TCommandMenuPage& page, TPDAUIEngineCommand& event) {
    TItemComanda* item = ItemOf(event.sender);
    if (item == nullptr) return;
    page.SetFocus(nullptr, true);
    page.m_path.push_back(item);
    if (menu_items::HasSubMenu(*item)) {
      page.m_menus.push_back(item->subMenu);
      page.m_titles.push_back(item->Nombre());
      page.m_currentScreen = 0;
      page.BuildMenuLevel(item->subMenu, nullptr);
      return;
    }
    TPDAUIEngineCommand reply(&page, "menuItemClickedEnd");
    reply.data = item;
    page.app->ExecuteAppCommand(item->idComanda, &reply, -1, item->parametro.Get_str());
  }

  static void ItemClickedEnd(TCommandMenuPage& page, TPDAUIEngineCommand& event) {
    if (page.m_path.empty()) return;
    TItemComanda* item = page.m_path.back();
    page.m_path.pop_back();
    const bool ran = event.result != 0 && event.data != nullptr;
    TPDAUIEngineElementPage::Watch alive(&page);
    if (page.ReloadsMenu(*item, ran)) page.Reload(0, 0);
    if (!alive.PageAlive() || !ran) return;
    if (page.app->engineInterface.ComandaCierraMenu(item->idComanda)) {
      page.Close(1);
      return;
    }
    page.BuildMenuLevel(page.TopList(), item);
    page.m_commandRan = true;
  }

  static void NextScreen(TCommandMenuPage& page, TPDAUIEngineCommand&) {
    ++page.m_currentScreen;
    page.BuildMenuLevel(page.TopList(), nullptr);
  }

  static void DataModified(TCommandMenuPage& page, TPDAUIEngineCommand&) {
    if (!page.m_menus.empty()) page.BuildMenuLevel(page.TopList(), nullptr);
  }

  static void Cancel(TCommandMenuPage& page, TPDAUIEngineCommand&) {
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
    if (!page.m_path.empty()) {
      opened = page.m_path.back();
      page.m_path.pop_back();
    }
    page.m_currentScreen = 0;
    page.BuildMenuLevel(page.TopList(), opened);
  }

  static void ReturnToMap(TCommandMenuPage& page, TPDAUIEngineCommand&) {
    TPDAUIEngineElementPage::Watch alive(&page);
    page.LeaveRouteMenu();
    if (alive.PageAlive()) page.Close(0);
  }

  static void RadarsEnd(TCommandMenuPage& page, TPDAUIEngineCommand&) {
    page.Close(1);
    if (TPageMain* main = page.app->MainPage()) {
      TPDAUIEngineCommand forward(nullptr, "showPageRadarsEnd");
      main->OnCommand(forward);
    }
  }

  static void SetMode(TCommandMenuPage& page, bool onRoad) {
    if (page.OnRoad() != onRoad) page.Run(kCmdOnRoadOffRoad);
  }

 private:
  // The item of the clicked box: the sender or the nearest of its
  // ancestors that raises an item event.
  static TItemComanda* ItemOf(TPDAUIEngineElement* sender) {
    for (TPDAUIEngineElement* e = sender; e != nullptr; e = e->parent) {
      if (e->onCommand.Strcmp("menuItemClicked") == 0 || e->onCommand.Strcmp("menuItemBottomClicked") == 0) {
        return static_cast<TItemComanda*>(e->userData);
      }
    }
    return nullptr;
  }
};

const TCommandMenuEvents::Row TCommandMenuEvents::kRows[] = {
    {"load", [](TCommandMenuPage&, TPDAUIEngineCommand&) {}},
    {"menuItemClicked", ItemClicked},
    {"menuItemClickedEnd", ItemClickedEnd},
    {"setModeOnRoad", [](TCommandMenuPage& p, TPDAUIEngineCommand&) { SetMode(p, true); }},
    {"setModeOffRoad", [](TCommandMenuPage& p, TPDAUIEngineCommand&) { SetMode(p, false); }},
    {"showNextPage", NextScreen},
    {"zunteEngine_datosModificados", DataModified},
    {"cancel", Cancel},
    {"showPageRadarsEnd", RadarsEnd},
    {"quit", [](TCommandMenuPage& p, TPDAUIEngineCommand&) { p.Run(kCmdQuit); }},
    {"returnToMap", ReturnToMap},
};

TCommandMenuPage::TCommandMenuPage(TWayfenApp* appIn, const char* skinPage, int initialSubMenu)
    : TPDAUIEngineElementPage(appIn->Engine(), DString(skinPage)), app(appIn), m_initialSubMenu(initialSubMenu) {
  m_menus.reserve(5);
  m_titles.reserve(5);
  m_path.reserve(5);
  ClaimItems();
}

TCommandMenuPage::~TCommandMenuPage() = default;

bool TCommandMenuPage::OnOwnCommand(TPDAUIEngineCommand&) { return false; }

void TCommandMenuPage::Reload(int, int) {
  menu_items::ReloadOrClose(*this, SkinKind(), [](TPDAUIEngineElementPage& self) {
    self.TPDAUIEngineElementPage::Reload(0, 0);
  });
}

void TCommandMenuPage::OnCommand(TPDAUIEngineCommand& event) {
  if (OnOwnCommand(event)) return;
  for (const TCommandMenuEvents::Row& row : TCommandMenuEvents::kRows) {
    if (event.name.Strcmp(row.name) != 0) continue;
    row.handler(*this, event);
    return;
  }
  event.handled = 0;
}

void TCommandMenuPage::OnKeyDown(int keyCode, bool& handled, bool& noCharacters) {
  TPDAUIEngineElement* focused = focusedElement;
  if ((keyCode == 13 || keyCode == 32) && focused != nullptr && focused->onCommand.Length() > 0) {
    handled = true;
    if (m_setsBothKeyFlags) noCharacters = true;
    focused->RaiseCommand(focused->onCommand, 0, 0, true);
    return;
  }
  TPDAUIEngineElementPage::OnKeyDown(keyCode, handled, noCharacters);
}

TVectorComandas* TCommandMenuPage::ChooseRootList() const {
  TZuntemapEngineInterface& iface = app->engineInterface;
  if (OnRoad()) return iface.ListaComandas(TZuntemapEngineInterface::kMenuOnRoad);
  if (iface.Config().routingMode.GetValor() == 3) return iface.ListaComandas(TZuntemapEngineInterface::kMenuPedestrian);
  return iface.ListaComandas(TZuntemapEngineInterface::kMenuGeneral);
}

TVectorComandas* TCommandMenuPage::InitialList(TVectorComandas* root, DString& title) const {
  title = Translated("{H163}");
  for (int k = 0; root != nullptr && m_initialSubMenu != -1 && k < root->Count(); ++k) {
    TItemComanda* item = menu_items::ItemAt(*root, k);
    if (item == nullptr || item->idComanda != m_initialSubMenu || !menu_items::HasSubMenu(*item)) continue;
    title = Translated(item->Nombre().Get_str());
    return item->subMenu;
  }
  return root;
}

void TCommandMenuPage::StartFromRoot(TVectorComandas* root) {
  m_menus.clear();
  m_titles.clear();
  m_path.clear();
  m_rootList = root;
  if (root == nullptr) return;
  DString title;
  TVectorComandas* list = InitialList(root, title);
  m_menus.push_back(list);
  m_titles.push_back(title);
  BuildMenuLevel(list, nullptr);
}

TCommandMenuPage::CommandState TCommandMenuPage::StateOf(const TItemComanda& item) const {
  CommandState state;
  const TVisor_ZuntemapPocket* visor = app->engineInterface.visor;
  if (visor == nullptr) return state;
  TCommandZuntemapadv record(item.idComanda, item.parametro.Get_str());
  visor->EstadoComanda(record, state.kind, state.checked, state.visible, state.enabled);
  return state;
}

TCommandMenuPage::CommandState TCommandMenuPage::FillCommon(const DString& name, const char* command,
                                                            TItemComanda* item, TPDAUIEngineElementBox& box,
                                                            bool renameBox) {
  if (renameBox) {
    if (item != nullptr) {
      box.id = "eBox:";
      box.id << item->GetId2();
    }
    box.id << "-" << name;
  }
  if (TPDAUIEngineElement* caption = box.FindElementById(DString("lblLabel"))) {
    caption->SetText(menu_items::LabelText(*app, name));
  }
  box.userData = item;
  box.onCommand = command;
  box.SetVisible(true);
  box.isFocusable = true;
  CommandState state;
  if (item == nullptr) return state;
  state = StateOf(*item);
  box.SetVisible(state.visible);
  box.SetEnabled(state.enabled);
  if (item->invierteCheck != 0) state.checked = !state.checked;
  return state;
}

void TCommandMenuPage::SetItemImage(TPDAUIEngineElement* picture, const DString& name) {
  if (picture == nullptr) return;
  picture->image = name;
  picture->imageBitmap = resources.GetBitmap(name.Get_str());
}

DString TCommandMenuPage::JoinedTitle() const {
  DString text;
  const int from = m_initialSubMenu == -1 ? 1 : 0;
  for (int i = from; i < static_cast<int>(m_titles.size()) && i <= kLastTitle; ++i) {
    if (i > from) text << " > ";
    text << Translated(m_titles[static_cast<size_t>(i)].Get_str());
  }
  if (m_screenCount > 1) text << " " << (m_currentScreen + 1) << "/" << m_screenCount << " ";
  return text;
}

void TCommandMenuPage::ApplyFocus(TPDAUIEngineElement* target) {
  const DString& skin = engine->skinSettings.skinName;
  const bool keyDriven = skin.Strcmp("Quelt") == 0 || skin.Strcmp("quelt") == 0;
  if (engine->IsPlatformQueryA() != 0 && !keyDriven) {
    SetFocus(nullptr, true);
  } else if (target != nullptr && target->visible) {
    SetFocus(target, true);
    target->ScrollIntoView();
  } else {
    FocusNext();
  }
  Invalidate();
}

void TCommandMenuPage::ClaimItems() {
  TCommandItemsKeeper::Claim claim = app->commandItems.Take();
  if (m_commandItems.empty() || m_commandItems.back() != claim) m_commandItems.push_back(std::move(claim));
}

void TCommandMenuPage::Run(int command) { app->ExecuteAppCommand(command, nullptr, -1, ""); }

void TCommandMenuPage::LeaveRouteMenu() {
  if (m_path.empty() || !m_commandRan || m_path.back()->idComanda != kCmdRouteMenu) return;
  Run(kCmdRouteCheck);
}

bool TCommandMenuPage::OnRoad() const { return app->engineInterface.Config().roadMode.GetValor() == 1; }

DString TCommandMenuPage::Translated(const char* text) const { return engine->GetTranslatedText(DString(text)); }

bool TCommandMenuPage::ReloadsMenu(const TItemComanda& item, bool ran) const {
  if (!ran) return false;
  const int command = item.idComanda;
  if (command == kCmdDayNight || command == kCmdOnRoadOffRoad || command == kCmdResetSettings) return true;
  return command == kCmdSetting && item.parametro.Strcmp("Windows|WindowsMenus_Rtng") == 0;
}
