/*
 * Lets the user pick a point or a bearing on a map gadget placed in the page's box. The gadget
 * raises "coordSelected", which the event table leads to CoordSelected; that reads the place from
 * the engine's map view and turns OK on. Accept then acts by mode and closes with 1, Cancel closes
 * with 0, and the opener reads the result from the page. The map view belongs to the engine, so
 * its pointer mode, set when the layout loads, is put back to 0 on every way out.
 */
#include "PageMenuChooseWithMap.h"

#include "Campos.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "MapCommandState.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "PDAUIEngineKeyCodes.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementBox.h"
#include "widgets/GadgetVisor2D.h"

namespace {
// The data field of the course, which the bearing mode hands back.
constexpr int kFieldBearing = 47;

}  // namespace

// A null title counts as empty, and an empty title leaves the layout's own text in lblTitle.
TPageMenuChooseWithMap::TPageMenuChooseWithMap(TWayfenApp* appIn, const char* titleIn, int modeIn)
    : TAppPage(appIn, "pageMenuChooseWithMap"),
      title(titleIn != nullptr ? titleIn : ""),
      mode(modeIn) {}

TPageMenuChooseWithMap::~TPageMenuChooseWithMap() = default;

void TPageMenuChooseWithMap::OnLayoutLoaded() {
  const char* const ids[] = {"lblTitle", "boxGadgetVisor2D", "lblPosition", "btnZoomIn",
                             "btnZoomOut", "btnOk", "btnCancel", "btnAutoCenter"};
  TPDAUIEngineElement** const slots[] = {&lblTitle, &boxGadgetVisor2D, &lblPosition, &btnZoomIn,
                                         &btnZoomOut, &btnOk, &btnCancel, &btnAutoCenter};
  // ids and slots are matched by position, so an entry added to one needs its partner at the same
  // place in the other.
  for (size_t i = 0; i < sizeof ids / sizeof ids[0]; ++i) *slots[i] = FindElementById(DString(ids[i]));
  // Needs boxGadgetVisor2D, so it can't move above the look-up.
  CreateMap();
  if (btnOk != nullptr) btnOk->SetEnabled(false);
  if (!title.IsEmpty() && lblTitle != nullptr) lblTitle->SetText(title);
  SetPointerMode(mode == kBearing ? kPointerBearing : kPointerPick);
  // The bearing is read from a data field in Accept, not from a picked place, so OK needs no tap
  // first.
  if (mode == kBearing && btnOk != nullptr) btnOk->SetEnabled(true);
  // The test for map mode matters because the command is a switch: Cancel runs the same one to
  // leave the mode, so running it while checked would turn the mode off.
  if (engine->IsPlatformQueryA() == 0 && engine->IsPlatformQueryB() == 0 && !MapCommandChecked(kCmdMapMode)) {
    RunMapCommand(kCmdMapMode);
  }
  // The zoom buttons' visibility is settled here once; the auto-centre button's is worked out
  // again at each paint.
  const bool shown = !ButtonsHidden();
  for (TPDAUIEngineElement* button : {btnZoomIn, btnZoomOut, btnAutoCenter}) {
    if (button != nullptr) button->SetVisible(shown);
  }
}

void TPageMenuChooseWithMap::CreateMap() {
  auto* box = dynamic_cast<TPDAUIEngineElementBox*>(boxGadgetVisor2D);
  if (box == nullptr) return;
  gadgetVisor2D = new TGadgetVisor2D(app);
  // Must match the "coordSelected" row of kEvents, or taps on the map would not reach
  // CoordSelected.
  gadgetVisor2D->onCommand = "coordSelected";
  gadgetVisor2D->flex = 1;
  box->AddChild(gadgetVisor2D);
}

// The buttons are brought up to date before drawing, so commands that change the map's state need
// just a repaint to show it.
void TPageMenuChooseWithMap::Paint(IDC& dc, int px, int py) {
  UpdateButtons();
  TPDAUIEngineElementPage::Paint(dc, px, py);
}

void TPageMenuChooseWithMap::UpdateButtons() {
  if (btnAutoCenter != nullptr) {
    const bool before = btnAutoCenter->visible;
    // These starting values hold when both platform queries give 0 or there is no map view: the
    // auto-centre button is then hidden.
    bool shown = false, usable = false;
    if (engine->IsPlatformQueryA() != 0 || engine->IsPlatformQueryB() != 0) {
      const bool on = MapCommandChecked(kCmdAutoCentre, &shown, &usable);
      btnAutoCenter->SetChecked(on);
      btnAutoCenter->SetEnabled(usable);
    }
    btnAutoCenter->SetVisible(shown && !ButtonsHidden());
    // Runs during a paint, so the layout is redone just when the visibility has changed.
    if (before != btnAutoCenter->visible) Relayout();
  }
  // Starting from true keeps the zoom buttons enabled when there is no map view to ask.
  bool shown = true, usable = true;
  MapCommandChecked(kCmdZoomIn, &shown, &usable);
  if (btnZoomIn != nullptr) btnZoomIn->SetEnabled(usable);
  MapCommandChecked(kCmdZoomOut, &shown, &usable);
  if (btnZoomOut != nullptr) btnZoomOut->SetEnabled(usable);
}

// While a popup is open the wheel doesn't reach the map beneath it.
void TPageMenuChooseWithMap::OnMouseWheel(int px, int py, int delta) {
  if (popups.Count() == 0 && gadgetVisor2D != nullptr) gadgetVisor2D->OnMouseWheel(px, py, delta);
}

// Enter works in two stages: outside map mode it enters the mode, inside it confirms the point
// like a tap. Other keys go to the base page.
void TPageMenuChooseWithMap::OnKeyDown(int keyCode, bool& handled, bool& noCharacters) {
  if (keyCode != kKeyEnter) return TPDAUIEngineElementPage::OnKeyDown(keyCode, handled, noCharacters);
  handled = true;
  if (MapCommandChecked(kCmdMapMode)) CoordSelected();
  else RunMapCommand(kCmdMapMode);
}

const TPDAUIEngineEventRow<TPageMenuChooseWithMap> TPageMenuChooseWithMap::kEvents[] = {
    {"zoomIn", &TPageMenuChooseWithMap::ZoomIn},
    {"zoomOut", &TPageMenuChooseWithMap::ZoomOut},
    {"coordSelected", &TPageMenuChooseWithMap::CoordSelected},
    {"ok", &TPageMenuChooseWithMap::Accept},
    {"cancel", &TPageMenuChooseWithMap::Cancel},
    {"changeAutoCenter", &TPageMenuChooseWithMap::SwitchAutoCentre},
};

void TPageMenuChooseWithMap::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) TPDAUIEngineElementPage::OnCommand(event);
}

void TPageMenuChooseWithMap::ZoomIn(TPDAUIEngineCommand& event) {
  Zoom(event, kCmdZoomIn);
}

void TPageMenuChooseWithMap::ZoomOut(TPDAUIEngineCommand& event) {
  Zoom(event, kCmdZoomOut);
}

// The map zooms about the point the event carries.
void TPageMenuChooseWithMap::Zoom(const TPDAUIEngineCommand& event, int command) {
  DString argument;
  argument << event.x;
  app->ExecuteAppCommand(command, nullptr, -1, argument.Get_str());
  Invalidate();
}

void TPageMenuChooseWithMap::SwitchAutoCentre(TPDAUIEngineCommand&) {
  // The repaint leads through UpdateButtons, which shows the new checked state; a command that
  // returns 0 needs none.
  if (app->ExecuteAppCommand(kCmdAutoCentre, nullptr, -1, nullptr) != 0) Invalidate();
}

// Answers a pick on the map. In bearing mode no place is read. In the others OK follows the pick:
// it goes on with a place and off when the view has none, so an earlier pick can't be confirmed
// after a failed one.
void TPageMenuChooseWithMap::CoordSelected() {
  if (mode == kBearing) {
    if (btnOk != nullptr) btnOk->SetEnabled(true);
    if (lblPosition != nullptr) lblPosition->Invalidate();
    return;
  }
  TVisor_ZuntemapPocket* visor = app->EngineDoor().MapView();
  if (visor == nullptr || !visor->GetSelectedPos(place)) {
    if (btnOk != nullptr) btnOk->SetEnabled(false);
    return;
  }
  DString text(place.calle);
  // A number of -1 means none: a street "Mayor" with 12 reads "Mayor, 12", with -1 just "Mayor". A
  // 0 would be shown.
  if (place.numero != -1) text << ", " << place.numero;
  if (lblPosition != nullptr) {
    const bool before = lblPosition->visible;
    lblPosition->SetText(text);
    // An empty text or the bare "..." hides the label, and the parent is laid out again just when
    // that changes.
    lblPosition->SetVisible(!text.IsEmpty() && text.Strcmp("...") != 0);
    if (before != lblPosition->visible && lblPosition->parent != nullptr) lblPosition->parent->Relayout();
    lblPosition->Invalidate();
  }
  if (btnOk != nullptr) btnOk->SetEnabled(true);
}

void TPageMenuChooseWithMap::Accept(TPDAUIEngineCommand&) {
  // The "ok" event counts only while the button is enabled, which also means that a layout without
  // the button can't accept.
  if (btnOk == nullptr || !btnOk->enabled) return;
  TEngineDoor& e = app->EngineDoor();
  // Marks the place as picked on the map, over whatever kind GetSelectedPos left. The mode tests
  // below don't cover kHandBack, which needs no more than the stored place.
  place.tipo = kGeoMapa;
  if (mode == kGoThere) e.Moving_Map_Goto_Geocode(place);
  if (mode == kSetHome) e.SetHomePosition(place, true);
  if (mode == kBearing) {
    TValCampo value;
    e.Retorna_Val_Campo_Global(kFieldBearing, value);
    // Stored before the page closes, because the opener's return event reads it through Bearing().
    bearing = value.AsInteger();
  }
  // The return event reaches the opener once, as the page closes.
  Close(1);
  SetPointerMode(0);
}

void TPageMenuChooseWithMap::Cancel(TPDAUIEngineCommand&) {
  // Cancel first leaves the map's mode; when running the command leaves
  // nothing (the view keeps following the position), the page closes, so
  // that cancel never keeps the user on the page.
  if (MapCommandChecked(kCmdMapMode)) {
    RunMapCommand(kCmdMapMode);
    if (!MapCommandChecked(kCmdMapMode)) return;
  }
  Close(0);
  SetPointerMode(0);
}

void TPageMenuChooseWithMap::Detach() {
  // However the page goes, the map's taps are the map's again.
  SetPointerMode(0);
  TPDAUIEngineElementPage::Detach();
}

// Without a map view this returns false and leaves the outputs untouched, so callers must give
// them the values they want in that case.
bool TPageMenuChooseWithMap::MapCommandChecked(int commandId, bool* shownOut, bool* usableOut) const {
  const TVisor_ZuntemapPocket* visor = app->EngineDoor().MapView();
  if (visor == nullptr) return false;
  const TMapCommandState state = MapViewCommandState(visor, TCommandZuntemapadv(commandId));
  if (shownOut != nullptr) *shownOut = state.visible;
  if (usableOut != nullptr) *usableOut = state.enabled;
  return state.checked;
}

void TPageMenuChooseWithMap::RunMapCommand(int commandId) {
  TVisor_ZuntemapPocket* visor = app->EngineDoor().MapView();
  if (visor == nullptr) return;
  TCommandZuntemapadv command(commandId);
  visor->EjecutaComanda(command);
}

void TPageMenuChooseWithMap::SetPointerMode(int pointerMode) {
  if (TVisor_ZuntemapPocket* visor = app->EngineDoor().MapView()) visor->SetToolMode(pointerMode);
}

bool TPageMenuChooseWithMap::ButtonsHidden() const {
  return app->EngineDoor().Config().hideZoomButtons.IsOn();
}
