/*
 * Shows one place on a map inside a page and reports how the user left it. Loading builds the map
 * gadget, switches the map view to its one-place mode and runs the show command for data. Named
 * events then reach the handlers through kEvents, and requests to centre again are only flagged
 * and carried out at the end of the next Paint. GotoMap, Accept and Cancel each set mode 0 again
 * before raising the end event, and m_answered keeps GotoMap and Cancel from answering the engine
 * twice.
 */
#include "UserControlShowInMap.h"

#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "GadgetVisor2D.h"
#include "MapCommandState.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "PDAUIEngineKeyCodes.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementMenuItem.h"
#include "elements/PDAUIEngineElementPage.h"
#include "pages/dialogs/PageContextMenu.h"

namespace {

constexpr const char* kShowInMapName = "usercontrolShowInMap";
// The map view's mode while it shows one place.
constexpr int kShowInMapMode = 20;
// EndProperties codes: cancelled, and go on to the map.
constexpr int kEndCancelled = 0;
constexpr int kEndGotoMap = 2;
// What the host page hears when the interaction ends (its x: the result).
constexpr const char* kEndedEvent = "showInMapEnd";
// The argument of the show command that moves the map to the place.
constexpr const char* kForceAnimation = "forceAnimation";
// The context menu of the map with its selected object.
constexpr int kContextMenuFlags = 1;

// The map view's state of a command.
TMapCommandState StateOf(const TVisor_ZuntemapPocket& visor, int commandId) {
  return MapViewCommandState(&visor, TCommandZuntemapadv(commandId));
}

}  // namespace

TUserControlShowInMap::TUserControlShowInMap(TWayfenApp* appIn, TElementoGPS* dataIn)
    : TAppUserControl(appIn, kShowInMapName), data(dataIn) {}

void TUserControlShowInMap::OnContentLoaded() {
  mapBox = RequiredChild("boxGadgetVisor2D");
  btnZoomIn = RequiredChild("btnZoomIn");
  btnZoomOut = RequiredChild("btnZoomOut");
  btnCancel = RequiredChild("btnCancel");
  btnAutoCenter = OptionalChild("btnAutoCenter");
  contextMenu = RequiredChild("ctmContextMenu");
  CreateMap();
  SetMapMode(kShowInMapMode, true);
  RunMapCommand(kCmdShowOnMap, data);
  // Cancel runs this same command to leave the state, so it is run here only while unchecked.
  if (engine != nullptr && engine->IsPlatformQueryA() == 0 && engine->IsPlatformQueryB() == 0 &&
      !IsCommand130Checked()) {
    RunMapCommand(kCmdMapMode);
  }
  // With no application there is no setting to read, and the zoom buttons stay visible.
  const bool zoomButtons = app == nullptr || !app->EngineDoor().Config().hideZoomButtons.IsOn();
  if (btnZoomIn != nullptr) btnZoomIn->SetVisible(zoomButtons);
  if (btnZoomOut != nullptr) btnZoomOut->SetVisible(zoomButtons);
}

// Does nothing when the box is absent or of another type; map then stays null, which OnMouseWheel
// allows for.
void TUserControlShowInMap::CreateMap() {
  auto* box = dynamic_cast<TPDAUIEngineElementBox*>(mapBox);
  if (box == nullptr || app == nullptr) return;
  map = new TGadgetVisor2D(app);
  box->AddChild(map);
  // This name must match a row of kEvents, which is how the map's menu request gets to
  // ShowContextMenu.
  map->onContextMenuCommand = "showContextMenu";
  map->flex = 1;
}

// False means there was no map view or the command returned 0. The map view is fetched anew for
// each call rather than kept.
bool TUserControlShowInMap::RunMapCommand(int commandId, TElementoGPS* object, const char* argument) {
  TVisor_ZuntemapPocket* visor = app != nullptr ? app->EngineDoor().MapView() : nullptr;
  if (visor == nullptr) return false;
  TCommandZuntemapadv command(commandId, argument, object);
  return visor->EjecutaComanda(command) != 0;
}

void TUserControlShowInMap::SetMapMode(int mode, bool on) {
  TVisor_ZuntemapPocket* visor = app != nullptr ? app->EngineDoor().MapView() : nullptr;
  if (visor != nullptr) visor->SetModoVisualizacion(mode, on);
}

// No map view counts as unchecked, so Cancel then ends the interaction at once.
bool TUserControlShowInMap::IsCommand130Checked() const {
  const TVisor_ZuntemapPocket* visor = app != nullptr ? app->EngineDoor().MapView() : nullptr;
  return visor != nullptr && StateOf(*visor, kCmdMapMode).checked;
}

// The buttons are brought up to date before the base class paints, so they show the map's present
// zoom limits.
void TUserControlShowInMap::Paint(IDC& dc, int ox, int oy) {
  const TVisor_ZuntemapPocket* visor = app != nullptr ? app->EngineDoor().MapView() : nullptr;
  if (visor != nullptr && btnZoomIn != nullptr) btnZoomIn->SetEnabled(StateOf(*visor, kCmdZoomIn).enabled);
  if (visor != nullptr && btnZoomOut != nullptr) btnZoomOut->SetEnabled(StateOf(*visor, kCmdZoomOut).enabled);
  RefreshAutoCenter();
  TAppUserControl::Paint(dc, ox, oy);
  if (centrePending != 0) {
    // Cleared before the command runs, so a paint set off by the command does not run it again.
    centrePending = 0;
    RunMapCommand(kCmdShowOnMap, data, centreAnimated != 0 ? kForceAnimation : nullptr);
  }
}

void TUserControlShowInMap::RefreshAutoCenter() {
  const TVisor_ZuntemapPocket* visor = app != nullptr ? app->EngineDoor().MapView() : nullptr;
  if (btnAutoCenter == nullptr || visor == nullptr) return;
  const bool hidden = app->EngineDoor().Config().hideZoomButtons.IsOn();
  const bool shown = !hidden && visor->isObjectCentered(data);
  // Paint calls this each time, so the page is laid out again only when the visibility really
  // changes.
  if (shown == (btnAutoCenter->visible != 0)) return;
  btnAutoCenter->SetVisible(shown);
  if (page != nullptr) page->Relayout();
}

void TUserControlShowInMap::OnMouseWheel(int px, int py, int delta) {
  if (map != nullptr) map->OnMouseWheel(px, py, delta);
}

void TUserControlShowInMap::OnKeyDown(int key, bool& handled, bool& noCharacters) {
  // Enter is consumed only while the command is unchecked; after that it goes to the base class
  // like other keys.
  if (key == kKeyEnter && !IsCommand130Checked()) {
    RunMapCommand(kCmdMapMode);
    handled = true;
    return;
  }
  TAppUserControl::OnKeyDown(key, handled, noCharacters);
}

void TUserControlShowInMap::ShowContextMenu() {
  if (app == nullptr || !app->EngineDoor().Config().showInMapContextMenu.IsOn()) return;
  if (app->EngineDoor().MapView() != nullptr) app->EngineDoor().MapView()->SetFocus_Objeto_Coords(false);
  // Tested before centring is paused: the pause is lifted by the menu's return event, and without
  // an engine no menu would open to send it.
  if (engine == nullptr) return;
  app->EngineDoor().PauseMovingMapCentering(true);
  auto menu = std::make_unique<TPageContextMenu>(app, kContextMenuFlags, TPageContextMenu::kMapMenu, 0);
  // Leads to ResumeCentering through kEvents, and has to be set before the menu is handed over to
  // the engine.
  menu->returnEvent.name = "showContextMenuEnd";
  engine->OpenPage(std::move(menu));
}

// The result is 1 from GotoMap and Accept and 0 from Cancel.
void TUserControlShowInMap::Ended(int result) {
  RaiseCommand(DString(kEndedEvent), result, 0, false);
}

void TUserControlShowInMap::MenuItemClicked(TPDAUIEngineCommand& event) {
  // The sender has to be a menu item that carries a command; a click from anything else is
  // ignored.
  auto* item = dynamic_cast<TPDAUIEngineElementMenuItem*>(event.sender);
  if (item == nullptr || item->command == nullptr || app == nullptr) return;
  app->RunMenuItem(*item, this);
}

// Both pointers are copied to locals because closing the pages deletes this control, and
// EndProperties still needs them afterwards.
void TUserControlShowInMap::GotoMap() {
  SetMapMode(0, true);
  TElementoGPS* object = data;
  TWayfenApp* application = app;
  const bool answer = !m_answered;
  // Set before the end event is raised, so a Cancel called while that event is handled cannot
  // answer a second time.
  m_answered = true;
  Ended(1);
  // Closing the pages deletes this control.
  if (engine != nullptr) engine->ClosePagesUntilFirst();
  if (application != nullptr && answer) application->EngineDoor().EndProperties(object, kEndGotoMap);
}

// Works in two steps: while the map command is checked, the first call only switches it off and
// the place stays on screen. The next call finds it unchecked and ends the interaction.
void TUserControlShowInMap::Cancel() {
  if (IsCommand130Checked()) {
    RunMapCommand(kCmdMapMode);
    return;
  }
  SetMapMode(0, true);
  // The engine hears of the cancellation only when the setting asks for it and no answer was given
  // before; the host page gets result 0 either way.
  if (app != nullptr && !m_answered && app->EngineDoor().Config().showInMapCancel.GetValor() != 0) {
    m_answered = true;
    app->EngineDoor().EndProperties(data, kEndCancelled);
  }
  Ended(0);
}

// Rows pair event names with handlers. Some names are also written as literals in CreateMap and
// ShowContextMenu, so a rename must be made in both places.
const TPDAUIEngineEventRow<TUserControlShowInMap> TUserControlShowInMap::kEvents[] = {
    // The page's "load" ends here, marked handled.
    {"load", &TUserControlShowInMap::Absorb},
    {"zoomIn", &TUserControlShowInMap::ZoomMapIn},
    {"zoomOut", &TUserControlShowInMap::ZoomMapOut},
    {"showContextMenu", &TUserControlShowInMap::ShowContextMenu},
    {"showContextMenuEnd", &TUserControlShowInMap::ResumeCentering},
    {"menuItemClicked", &TUserControlShowInMap::MenuItemClicked},
    {"menuItemClickedEnd", &TUserControlShowInMap::RepaintIfRun},
    {"gotoMap", &TUserControlShowInMap::GotoMap},
    {"ok", &TUserControlShowInMap::Accept},
    {"cancel", &TUserControlShowInMap::Cancel},
    {"changeAutoCenter", &TUserControlShowInMap::CentreAnimated},
    {"refresh", &TUserControlShowInMap::Recentre},
};

void TUserControlShowInMap::OnCommand(TPDAUIEngineCommand& event) {
  // An event without a row here is marked unhandled.
  if (!DispatchEvent(*this, kEvents, event)) event.handled = 0;
}

void TUserControlShowInMap::Absorb(TPDAUIEngineCommand&) {}

void TUserControlShowInMap::ZoomMapIn(TPDAUIEngineCommand& event) {
  ZoomMap(kCmdZoomIn, event.x);
}

void TUserControlShowInMap::ZoomMapOut(TPDAUIEngineCommand& event) {
  ZoomMap(kCmdZoomOut, event.x);
}

void TUserControlShowInMap::ZoomMap(int command, int steps) {
  if (app == nullptr) return;
  // The zoom command goes through the application and may close the page, so Invalidate runs only
  // if the page survived; steps comes from the event's x.
  TPDAUIEngineElementPage::Watch alive(page);
  app->ExecuteAppCommand(command, nullptr, steps, nullptr);
  if (alive.PageAlive()) Invalidate();
}

void TUserControlShowInMap::ShowContextMenu(TPDAUIEngineCommand&) {
  ShowContextMenu();
}

void TUserControlShowInMap::ResumeCentering(TPDAUIEngineCommand&) {
  if (app != nullptr) app->EngineDoor().PauseMovingMapCentering(false);
}

void TUserControlShowInMap::RepaintIfRun(TPDAUIEngineCommand& event) {
  // A result of 0 leaves the picture as it is.
  if (event.result != 0) Invalidate();
}

void TUserControlShowInMap::GotoMap(TPDAUIEngineCommand&) {
  GotoMap();
}

// Unlike GotoMap, this closes no pages and does not call EndProperties; the host page decides what
// follows from result 1.
void TUserControlShowInMap::Accept(TPDAUIEngineCommand&) {
  SetMapMode(0, true);
  Ended(1);
}

void TUserControlShowInMap::Cancel(TPDAUIEngineCommand&) {
  Cancel();
}

// Only sets the flags and asks for a repaint; Paint runs the show command with the animation
// argument once the base painting is done.
void TUserControlShowInMap::CentreAnimated(TPDAUIEngineCommand&) {
  centrePending = 1;
  centreAnimated = 1;
  Invalidate();
}

void TUserControlShowInMap::Recentre(TPDAUIEngineCommand&) {
  centrePending = 1;
  // Laid out before the repaint, so the map has its new size by the time Paint centres the place.
  if (page != nullptr) page->Relayout();
  Invalidate();
}
