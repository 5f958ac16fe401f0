/*
 * Drives a menu through stacks of lists, titles and clicked items, while derived pages draw each
 * level in BuildMenuLevel. A click either pushes a further list and builds it, or runs a command
 * with a reply event attached. That reply pops the clicked item, then reloads, closes or rebuilds
 * the menu as the command requires. Cancel drops one level and closes the page when none is left.
 * Lists and titles are pushed and popped together, whereas the item stack also holds a leaf until
 * its reply arrives. Reloads and commands can close the page, so a watch is set before them and
 * checked before members are used again.
 */
#include "CommandMenuPage.h"

#include <memory>
#include <utility>

#include "Comandas.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineKeyCodes.h"
#include "StringNomFitx.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementBox.h"
#include "pages/map/PageMain.h"
#include "skin/PDAUIEngineSkinNames.h"

namespace menu_items {

// Adds the list's own base index, so callers can count from 0 whatever the base is; a position
// outside the list gives null.
TItemComanda* ItemAt(TVectorComandas& list, int k) {
  const int index = list.BaseIndex() + k;
  return list.IsValid(index) ? list.At(index) : nullptr;
}

// An empty sub-menu counts as none, so a click on such an item runs its command instead of opening
// a blank level.
bool HasSubMenu(const TItemComanda& item) { return item.subMenu != nullptr && item.subMenu->Count() > 0; }

// For example, an item with id 509 and no icon of its own gets "pageMenuIcon509".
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

// The order matters: keys are replaced first so that a '>' in the translated text is blanked too,
// and trimming comes last to remove blanks that this leaves at the ends.
DString LabelText(TWayfenApp& app, const DString& name) {
  DString text(name);
  app.EngineDoor().Sustituye_Id_Idioma(text);
  text.Sustituye('>', ' ');
  text.Saca_Espacios_AntesDespues();
  return text;
}

// A page without an engine has no skin to compare and goes straight to the reload. The closing
// test keeps a page that is already on its way out from being closed twice.
void ReloadOrClose(TPDAUIEngineElementPage& page, const char* kind, void (*reload)(TPDAUIEngineElementPage&)) {
  if (page.engine != nullptr && !skin_names::IsSkinOfKind(page.engine->skinSettings.skinName, kind)) {
    if (!page.closing) page.Close(0);
    return;
  }
  reload(page);
}

}  // namespace menu_items

namespace {

// The deepest title shown in the title path.
constexpr int kLastTitle = 5;

// The item of the clicked box: the sender or the nearest of its ancestors
// that raises an item event.
TItemComanda* ItemOf(TPDAUIEngineElement* sender) {
  // The cast relies on FillCommon, which stores the item in userData of the same box that gets the
  // command name. A click on a label or picture inside the box therefore climbs to the box and
  // finds its item.
  for (TPDAUIEngineElement* e = sender; e != nullptr; e = e->parent) {
    if (e->onCommand.Strcmp("menuItemClicked") == 0 || e->onCommand.Strcmp("menuItemBottomClicked") == 0) {
      return static_cast<TItemComanda*>(e->userData);
    }
  }
  return nullptr;
}

}  // namespace

const TPDAUIEngineEventRow<TCommandMenuPage> TCommandMenuPage::kEvents[] = {
    {"menuItemClicked", &TCommandMenuPage::ItemClicked},
    {"menuItemClickedEnd", &TCommandMenuPage::ItemClickedEnd},
    {"setModeOnRoad", &TCommandMenuPage::SetModeOnRoad},
    {"setModeOffRoad", &TCommandMenuPage::SetModeOffRoad},
    {"showNextPage", &TCommandMenuPage::NextScreen},
    {"zunteEngine_datosModificados", &TCommandMenuPage::DataModified},
    {"cancel", &TCommandMenuPage::Cancel},
    {"showPageRadarsEnd", &TCommandMenuPage::RadarsEnd},
    {"quit", &TCommandMenuPage::Quit},
    {"returnToMap", &TCommandMenuPage::ReturnToMap},
};

TCommandMenuPage::TCommandMenuPage(TWayfenApp* appIn, const char* skinPage, int initialSubMenu)
    : TAppPage(appIn, skinPage), m_initialSubMenu(initialSubMenu) {
  // Reserved space only, not a limit on depth; the vectors grow when a menu goes deeper.
  m_menus.reserve(5);
  m_titles.reserve(5);
  m_path.reserve(5);
  ClaimItems();
}

TCommandMenuPage::~TCommandMenuPage() = default;

bool TCommandMenuPage::OnOwnCommand(TPDAUIEngineCommand&) { return false; }

void TCommandMenuPage::Reload(int a, int b) {
  const char* kind = SkinKind();
  if (kind == nullptr) {
    TPDAUIEngineElementPage::Reload(a, b);
    return;
  }
  // The lambda names the base class version explicitly; a plain call to Reload would come back to
  // this override and recurse without end.
  menu_items::ReloadOrClose(*this, kind, [](TPDAUIEngineElementPage& self) {
    self.TPDAUIEngineElementPage::Reload(0, 0);
  });
}

// A derived page sees the event first and can so replace a handler from the table. An event that
// neither takes is marked as not handled.
void TCommandMenuPage::OnCommand(TPDAUIEngineCommand& event) {
  if (OnOwnCommand(event)) return;
  if (!DispatchEvent(*this, kEvents, event)) event.handled = 0;
}

void TCommandMenuPage::ItemClicked(TPDAUIEngineCommand& event) {
  TItemComanda* item = ItemOf(event.sender);
  if (item == nullptr) return;
  SetFocus(nullptr, true);
  // Pushed before it is known whether the item opens a level or runs a command: a group's item
  // stays until Cancel, a leaf's until ItemClickedEnd.
  m_path.push_back(item);
  // A group may carry the recent files' id: its own sub-menu goes first.
  if (item->idComanda == kCmdRecentFiles && !menu_items::HasSubMenu(*item)) {
    OpenRecentFiles(*item);
    return;
  }
  if (menu_items::HasSubMenu(*item)) {
    m_menus.push_back(item->subMenu);
    m_titles.push_back(item->Nombre());
    m_currentScreen = 0;
    BuildMenuLevel(item->subMenu, nullptr);
    return;
  }
  // The answer may come at once, or when a page the command opens closes;
  // either way it finds this page through the reply's sender.
  TPDAUIEngineCommand reply(this, "menuItemClickedEnd");
  // ItemClickedEnd takes null data, like a zero result, as a sign that the command did not run.
  reply.data = item;
  app->ExecuteAppCommand(item->idComanda, &reply, -1, item->parametro.Get_str());
}

void TCommandMenuPage::OpenRecentFiles(const TItemComanda& item) {
  // Built afresh from the list kept across starts; the level showing the
  // previous list is never on screen here, as its own cells are no 509.
  auto files = std::make_unique<TVectorComandas>();
  TConfigRecent& recent = app->EngineDoor().Config().recentFiles;
  recent.ReadRecents();
  for (int i = 0; i < recent.recents.Count(); ++i) {
    const DString& file = *recent.recents.At(recent.recents.BaseIndex() + i);
    if (file.IsEmpty()) continue;
    DString text;
    text << (i + 1) << " " << TStringNomFitx(file).nom_fitx_ext();
    // The index counts skipped empty entries too, so label and command id stay tied to the
    // position in the stored list. The entry at i = 2 is labelled 3 and gets kCmdRecentFile + 2,
    // even if the entry before it is empty.
    files->Anyade_Comanda(kCmdRecentFile + i, false, nullptr, nullptr, nullptr, -1, text.Get_str());
  }
  if (files->Count() == 0) {
    // Takes back the item that the caller pushed, since no level opens for it and no later Cancel
    // would remove it.
    m_path.pop_back();
    app->ShowMessageBox(Translated(kNoRecentFilesText).Get_str(), "",
                        TMessageBoxOptions(kMessageBoxNoWait, 0).Reply(""));
    return;
  }
  m_recentFiles = std::move(files);
  // The stack holds a bare pointer, so m_recentFiles must keep the list alive for as long as this
  // level is open.
  m_menus.push_back(m_recentFiles.get());
  m_titles.push_back(item.Nombre());
  m_currentScreen = 0;
  BuildMenuLevel(m_recentFiles.get(), nullptr);
}

void TCommandMenuPage::ItemClickedEnd(TPDAUIEngineCommand& event) {
  // StartFromRoot clears the path, so a reply that comes after it may find nothing to pop.
  if (m_path.empty()) return;
  TItemComanda* item = m_path.back();
  m_path.pop_back();
  const bool ran = event.result != 0 && event.data != nullptr;
  // Must exist before the reload, which closes the page when the new skin is of another kind.
  Watch alive(this);
  if (ReloadsMenu(*item, ran)) Reload(0, 0);
  if (!alive.PageAlive() || !ran) return;
  if (app->EngineDoor().ComandaCierraMenu(item->idComanda)) {
    Close(1);
    return;
  }
  // Lays the level out again so that checks and enabling show the state after the command, with
  // the focus back on the clicked item.
  BuildMenuLevel(TopList(), item);
  m_commandRan = true;
}

void TCommandMenuPage::SetModeOnRoad(TPDAUIEngineCommand&) { SwitchRoadMode(true); }

void TCommandMenuPage::SetModeOffRoad(TPDAUIEngineCommand&) { SwitchRoadMode(false); }

void TCommandMenuPage::NextScreen(TPDAUIEngineCommand&) {
  // Stepped first, so the slide hook and the layout both see the new screen number.
  ++m_currentScreen;
  StartNextScreenSlide();
  BuildMenuLevel(TopList(), nullptr);
}

void TCommandMenuPage::DataModified(TPDAUIEngineCommand&) {
  // The event can arrive before any level exists; otherwise the same screen of the top level is
  // drawn again.
  if (!m_menus.empty()) BuildMenuLevel(TopList(), nullptr);
}

void TCommandMenuPage::Cancel(TPDAUIEngineCommand&) {
  if (!m_menus.empty()) m_menus.pop_back();
  if (!m_titles.empty()) m_titles.pop_back();
  Watch alive(this);
  // Has to run before the path is popped below, because it looks at the last opened item.
  LeaveRouteMenu();
  if (!alive.PageAlive()) return;
  if (m_menus.empty()) {
    Close(0);
    return;
  }
  TItemComanda* openedItem = nullptr;
  if (!m_path.empty()) {
    // The item that opened the level just left takes the focus in the level beneath. With lists
    // root and A and path A, cancelling leaves root on screen with A focused.
    openedItem = m_path.back();
    m_path.pop_back();
  }
  m_currentScreen = 0;
  BuildMenuLevel(TopList(), openedItem);
}

void TCommandMenuPage::RadarsEnd(TPDAUIEngineCommand&) {
  Close(1);
  if (TPageMain* main = app->MainPage()) {
    TPDAUIEngineCommand forward(nullptr, "showPageRadarsEnd");
    main->OnCommand(forward);
  }
}

void TCommandMenuPage::Quit(TPDAUIEngineCommand&) { Run(kCmdQuit); }

void TCommandMenuPage::ReturnToMap(TPDAUIEngineCommand&) {
  Watch alive(this);
  // The command that ends the route menu may itself close the page, hence the check before
  // closing.
  LeaveRouteMenu();
  if (alive.PageAlive()) Close(0);
}

void TCommandMenuPage::SwitchRoadMode(bool onRoad) {
  // One command serves both directions, so running it when the mode already matches would switch
  // away from the wanted mode.
  if (OnRoad() != onRoad) Run(kCmdOnRoadOffRoad);
}

void TCommandMenuPage::OnKeyDown(int keyCode, bool& handled, bool& noCharacters) {
  TPDAUIEngineElement* focused = focusedElement;
  if ((keyCode == kKeyEnter || keyCode == kKeySpace) && focused != nullptr && focused->onCommand.Length() > 0) {
    handled = true;
    if (m_setsBothKeyFlags) noCharacters = true;
    // Raised last, after the flags are settled, because the command may close the page.
    focused->RaiseCommand(focused->onCommand, 0, 0, true);
    return;
  }
  TPDAUIEngineElementPage::OnKeyDown(keyCode, handled, noCharacters);
}

// On-road mode wins over the routing mode, which is looked at only off road.
TVectorComandas* TCommandMenuPage::ChooseRootList() const {
  TEngineDoor& iface = app->EngineDoor();
  if (OnRoad()) return iface.ListaComandas(TEngineDoor::kMenuOnRoad);
  if (iface.Config().routingMode.GetValor() == 3) return iface.ListaComandas(TEngineDoor::kMenuPedestrian);
  return iface.ListaComandas(TEngineDoor::kMenuGeneral);
}

TVectorComandas* TCommandMenuPage::InitialList(TVectorComandas* root, DString& title) const {
  title = Translated("{H163}");
  for (int k = 0; root != nullptr && m_initialSubMenu != -1 && k < root->Count(); ++k) {
    TItemComanda* item = menu_items::ItemAt(*root, k);
    // An item with the right id but no sub-menu is passed over. So an id of 509 without a sub-menu
    // ends with the root list, and StartFromRoot then opens the recent files.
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
  // Remembered even when null, as ShowLevelsAfterLoad compares it with the list chosen at the next
  // load.
  m_rootList = root;
  if (root == nullptr) return;
  DString title;
  TVectorComandas* list = InitialList(root, title);
  m_menus.push_back(list);
  m_titles.push_back(title);
  BuildMenuLevel(list, nullptr);
  if (m_initialSubMenu != kCmdRecentFiles) return;
  for (int k = 0; k < list->Count(); ++k) {
    TItemComanda* item = menu_items::ItemAt(*list, k);
    if (item == nullptr || item->idComanda != kCmdRecentFiles || menu_items::HasSubMenu(*item)) continue;
    // Mimics a click: OpenRecentFiles expects the item on the path and pops it when there are no
    // files. The list beneath is already built, so Cancel leads back to it.
    m_path.push_back(item);
    OpenRecentFiles(*item);
    return;
  }
}

bool TCommandMenuPage::ShowLevelsAfterLoad() {
  TVectorComandas* root = ChooseRootList();
  Watch alive(this);
  // Lists are compared by address. The same root keeps the open levels and the screen number,
  // while another one, as after a change of road mode, drops them.
  if (m_loaded && !m_menus.empty() && root == m_rootList) {
    BuildMenuLevel(m_menus.back(), nullptr);
  } else {
    StartFromRoot(root);
  }
  if (!alive.PageAlive()) return false;
  m_loaded = true;
  return true;
}

TCommandMenuPage::CommandState TCommandMenuPage::StateOf(const TItemComanda& item) const {
  return MapViewCommandState(app->EngineDoor().MapView(), item);
}

TCommandMenuPage::CommandState TCommandMenuPage::FillCommon(const DString& name, const char* command,
                                                            TItemComanda* item, TPDAUIEngineElementBox& box,
                                                            bool renameBox) {
  // An item whose GetId2 is 12 and whose name is Tools gives "eBox:12-Tools"; without an item the
  // name is appended to the id the box already has.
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
  // A box without an item stays visible, as set above, and answers a default state.
  if (item == nullptr) return state;
  state = StateOf(*item);
  box.SetVisible(state.visible);
  box.SetEnabled(state.enabled);
  // Flipped here once, so callers use the check as it stands and must not invert it again.
  if (item->invierteCheck != 0) state.checked = !state.checked;
  return state;
}

TPDAUIEngineElement* TCommandMenuPage::AddItemBoxes(TVectorComandas& list, int first, int end,
                                                    TPDAUIEngineElementBox& items,
                                                    TPDAUIEngineElementBox& itemTemplate, TItemComanda* focus) {
  TPDAUIEngineElement* target = nullptr;
  for (int k = first; k < end && k < list.Count(); ++k) {
    TItemComanda* item = menu_items::ItemAt(list, k);
    // A hidden item still uses up a position between first and end, so a screen can show fewer
    // boxes than its range.
    if (item == nullptr || item->modo.Strcmp("hidden") == 0) continue;
    auto* box = dynamic_cast<TPDAUIEngineElementBox*>(itemTemplate.Clone());
    if (box == nullptr) continue;
    items.AddChild(box);
    FillItem(item->Nombre(), menu_items::IconOf(*item), *item, *box);
    // Read after FillItem, since filling a box through FillCommon may disable it, and a disabled
    // box must not take the focus.
    if (item == focus && box->enabled) target = box;
  }
  return target;
}

void TCommandMenuPage::ShowCheck(TPDAUIEngineElementBox& box, const CommandState& state, const DString& checkedIcon) {
  TPDAUIEngineElement* picture = box.FindElementById(DString("imgImage"));
  TPDAUIEngineElement* check = box.FindElementById(DString("imgImageCheck"));
  TPDAUIEngineElement* uncheck = box.FindElementById(DString("imgImageUncheck"));
  if (check != nullptr) check->SetVisible(state.checked);
  if (uncheck != nullptr) uncheck->SetVisible(state.kind == 1 && !state.checked);
  if (state.kind != 1) return;
  TDibIG* checkedBitmap = checkedIcon.Length() > 0 ? resources.GetBitmap(checkedIcon.Get_str()) : nullptr;
  // Without a checked icon or a visible picture to carry it, the check images set above stay as
  // they are.
  if (checkedBitmap == nullptr || picture == nullptr || !picture->visible) return;
  if (check != nullptr) check->SetVisible(false);
  if (uncheck != nullptr) uncheck->SetVisible(false);
  // When not checked, the picture keeps the icon it already has.
  if (state.checked) SetItemImage(picture, checkedIcon);
}

void TCommandMenuPage::ShowThreeDMode(TPDAUIEngineElement* picture, const TItemComanda& item,
                                      const DString& checkedIcon) {
  if (item.idComanda != kCmdView3D) return;
  // A mode other than 1 or 2 leaves the picture unchanged.
  const int mode = app->EngineDoor().Get3DMode();
  if (mode == 1) SetItemImage(picture, checkedIcon);
  if (mode == 2) SetItemImage(picture, menu_items::Suffixed(checkedIcon, "2"));
}

int TCommandMenuPage::CellsPerScreen(const TPDAUIEngineElementBox* items) {
  int cells = kDefaultItemsPerScreen;
  if (items != nullptr && items->layoutKind == TPDAUIEngineElementBox::kTable) {
    cells = items->layoutColumns * items->layoutRows;
  }
  // A 4 by 2 table gives 8 cells and a missing box the default 6, while a 1 by 1 table is raised
  // to 2.
  return cells < 2 ? 2 : cells;
}

// With 6 cells per screen, up to 6 items give 1 screen, 7 to 10 give 2, 11 to 15 give 3, and 16 or
// more give 4, however long the list is.
int TCommandMenuPage::ScreenCount(int count, int perScreen) {
  if (count <= perScreen) return 1;
  if (count < 2 * perScreen - 1) return 2;
  if (count < 3 * perScreen - 2) return 3;
  return kMaxScreens;
}

void TCommandMenuPage::SetItemImage(TPDAUIEngineElement* picture, const DString& name) {
  if (picture == nullptr) return;
  // Name and bitmap are changed together so that they keep describing the same picture.
  picture->image = name;
  picture->imageBitmap = resources.GetBitmap(name.Get_str());
}

DString TCommandMenuPage::JoinedTitle() const {
  DString text;
  // A page opened at the top level leaves out the root's title: titles Menu, A and B read "A > B",
  // and the root alone adds no title. A page opened on a sub-menu shows its first title too.
  const int from = m_initialSubMenu == -1 ? 1 : 0;
  for (int i = from; i < static_cast<int>(m_titles.size()) && i <= kLastTitle; ++i) {
    if (i > from) text << " > ";
    text << Translated(m_titles[static_cast<size_t>(i)].Get_str());
  }
  // The screen index starts at 0, so the first of three screens reads "1/3".
  if (m_screenCount > 1) text << " " << (m_currentScreen + 1) << "/" << m_screenCount << " ";
  return text;
}

void TCommandMenuPage::ApplyFocus(TPDAUIEngineElement* target) {
  // This kind of skin keeps a focus even where the platform query would have it cleared.
  const bool keyDriven = skin_names::IsKindWord(engine->skinSettings.skinName, skin_names::kQuelt);
  if (engine->IsPlatformQueryA() != 0 && !keyDriven) {
    SetFocus(nullptr, true);
  } else if (target != nullptr && target->visible) {
    SetFocus(target, true);
    target->ScrollIntoView();
  } else {
    // Reached when no item was asked for, or its box is disabled or not visible; the page then
    // picks the next element itself.
    FocusNext();
  }
  Invalidate();
}

void TCommandMenuPage::ClaimItems() {
  TCommandItemsKeeper::Claim claim = app->commandItems.Take();
  // Earlier claims are kept beside the new one until the page is destroyed; only a repeat of the
  // latest is dropped.
  if (m_commandItems.empty() || m_commandItems.back() != claim) m_commandItems.push_back(std::move(claim));
}

// Passes no reply and pushes nothing on the path, so ItemClickedEnd has no part in these commands.
void TCommandMenuPage::Run(int command) { app->ExecuteAppCommand(command, nullptr, -1, ""); }

void TCommandMenuPage::LeaveRouteMenu() {
  // All three conditions must hold: an item is open, a command has run in this page, and the last
  // opened item is the route menu.
  if (m_path.empty() || !m_commandRan || m_path.back()->idComanda != kCmdRouteMenu) return;
  Run(kCmdRouteCheck);
}

bool TCommandMenuPage::OnRoad() const {
  return app->EngineDoor().Config().roadMode.GetValor() == 1;
}

DString TCommandMenuPage::Translated(const char* text) const { return engine->GetTranslatedText(DString(text)); }

bool TCommandMenuPage::ReloadsMenu(const TItemComanda& item, bool ran) const {
  if (!ran) return false;
  const int command = item.idComanda;
  if (command == kCmdDayNight || command == kCmdOnRoadOffRoad || command == kCmdResetSettings) return true;
  // The setting command counts only with this one parameter; with another the level is rebuilt
  // without a reload.
  return command == kCmdSetting && item.parametro.Strcmp("Windows|WindowsMenus_Rtng") == 0;
}
