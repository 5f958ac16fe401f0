/*
 * Offers the ways of choosing a place as rows of a list and ends with one place, whichever way was
 * taken. A row either takes a position from the engine at once or raises an event that opens
 * another page, whose answer comes back as an event ending in "End". An accepted answer fills
 * place and raises "okEnd", where the engine's request is answered and the page closes with 1. An
 * answer without a usable place changes nothing, and the list stays open for another try.
 */
#include "PageChooseLocation.h"

#include <memory>

#include "ComandasZuntemap.h"
#include "DatosZuntemap.h"
#include "ElementosGPS.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "PDAUIEngineKeyCodes.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "pages/places/PageMenuMyDestinations.h"
#include "pages/places/PageMenuPOISByName.h"
#include "pages/tree/PageArbolDeDatos.h"
#include "pages/tree/PageProperties3.h"
#include "pages/search/PageMenuAddress.h"
#include "pages/search/PageMenuChooseWithMap.h"
#include "pages/search/PageMenuGotoByCourseAndDistance.h"
#include "widgets/UserControlProperties.h"

namespace {
// The geocode kinds of the current and the second position.
constexpr int kGeocodePosition = 0;
constexpr int kGeocodeSecond = 6;

// The event each row raises on "ok" (the position rows act at once).
const char* RowEvent(int code) {
  // Each name has to match a row of kEvents, otherwise the command would pass to the base page and
  // open nothing here. The position rows reach the default, but RunSelectedRow handles them before
  // it asks for a name.
  switch (code) {
    case TPageChooseLocation::kRowAddress: return "selectAddress";
    case TPageChooseLocation::kRowMap: return "selectChooseByMap";
    case TPageChooseLocation::kRowCoordinates: return "selectCoordinates";
    case TPageChooseLocation::kRowWaypoint: return "selectWaypoint";
    case TPageChooseLocation::kRowBearing: return "selectByBearingAndDistance";
    case TPageChooseLocation::kRowPoi: return "selectPOI";
    case TPageChooseLocation::kRowFavourite: return "selectFavorite";
    default: return "";
  }
}

}  // namespace

// The request learns here whether the page was opened to answer the engine; OkEnd and Cancel then
// call Answer in every mode without testing it.
TPageChooseLocation::TPageChooseLocation(TWayfenApp* appIn, const char* titleIn, int modeIn, int restrictedIn)
    : TAppPage(appIn, "pageChooseLocation"),
      title(titleIn != nullptr ? titleIn : ""),
      mode(modeIn),
      restricted(restrictedIn),
      request(appIn->EngineDoor(), modeIn == kAnswerEngine) {}

// The pointer is still set here only when the page goes before the coordinates dialog has
// answered; TakeCoordinates clears it otherwise.
TPageChooseLocation::~TPageChooseLocation() {
  // The properties page above, which edits it, closes before this page.
  delete typedWaypoint;
}

void TPageChooseLocation::OnLayoutLoaded() {
  lblTitle = FindElementById(DString("lblTitle"));
  lstItems = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementById(DString("lstItems")));
  btnOk = FindElementById(DString("btnOk"));
  btnCancel = FindElementById(DString("btnCancel"));
  if (!title.IsEmpty() && lblTitle != nullptr) lblTitle->SetText(title);
  FillList();
  // FillList leaves no row selected, so "ok" waits for the first selection.
  if (btnOk != nullptr) btnOk->SetEnabled(false);
}

void TPageChooseLocation::FillList() {
  if (lstItems == nullptr) return;
  lstItems->items.Clear(true);
  lstItems->selectedIndex = -1;
  if (restricted != 1) {
    AddRow("{J41}", kRowPosition);
    AddRow("{R143}", kRowSecondPosition);
  }
  // Two rows depend on this answer, and two more on restricted, so a row's index does not tell
  // what it is. The map row, for example, has index 3 in the full list and 0 in the shortest one.
  // The code kept in each item identifies it instead.
  const bool routable = app->EngineDoor().Carga_Mapa_Vectorial_Routing(3, nullptr);
  if (routable) AddRow("{E274}", kRowAddress);
  AddRow("{R114}", kRowMap);
  AddRow("{D2}", kRowWaypoint);
  AddRow("{H180}", kRowCoordinates);
  AddRow("{E62}", kRowBearing);
  if (routable) AddRow("POI", kRowPoi);
  AddRow("{R141}", kRowFavourite);
}

// The code becomes the item's userValue, which RunSelectedRow reads back.
void TPageChooseLocation::AddRow(const char* text, int code) {
  auto* item = new TPDAUIEngineElementListBox::ListBoxItem(code);
  item->label = engine->GetTranslatedText(DString(text));
  lstItems->AddItem(item);
}

void TPageChooseLocation::OnKeyDown(int keyCode, bool& handled, bool& noCharacters) {
  (void)noCharacters;
  handled = keyCode == kKeyDown || keyCode == kKeyUp;
  if (handled) MoveSelection(keyCode == kKeyDown ? 1 : -1);
  Invalidate();
}

void TPageChooseLocation::MoveSelection(int step) {
  if (lstItems == nullptr || lstItems->items.Count() == 0) return;
  const int count = lstItems->items.Count();
  int next = lstItems->selectedIndex + step;
  // Without a selection, down starts at the first row and up at the last; plain addition would
  // turn -1 into -2 for up.
  if (lstItems->selectedIndex < 0) next = step > 0 ? 0 : count - 1;
  // Adding count keeps the left side from being negative. With 7 rows, up from row 0 gives (-1 +
  // 7) % 7 = 6, and down from row 6 gives (7 + 7) % 7 = 0.
  lstItems->selectedIndex = (next + count) % count;
  lstItems->EnsureItemVisible(lstItems->selectedIndex);
  // The selection was set directly, so "ok" is enabled here as EnableOk does it for the list's own
  // event.
  if (btnOk != nullptr) btnOk->SetEnabled(true);
}

// The "select..." events open a page, and the same name with "End" receives its answer. The second
// name is also the one given to Open, so both have to change together.
const TPDAUIEngineEventRow<TPageChooseLocation> TPageChooseLocation::kEvents[] = {
    {"selectedIndexChanged", &TPageChooseLocation::EnableOk},
    {"ok", &TPageChooseLocation::RunSelectedRow},
    {"okEnd", &TPageChooseLocation::OkEnd},
    {"cancel", &TPageChooseLocation::Cancel},
    {"selectAddress", &TPageChooseLocation::OpenAddressSearch},
    {"selectChooseByMap", &TPageChooseLocation::OpenMapChooser},
    {"selectByBearingAndDistance", &TPageChooseLocation::OpenBearingChooser},
    {"selectCoordinates", &TPageChooseLocation::OpenCoordinates},
    {"selectWaypoint", &TPageChooseLocation::OpenWaypoints},
    {"selectPOI", &TPageChooseLocation::OpenPoiSearch},
    {"selectFavorite", &TPageChooseLocation::OpenSavedPlaces},
    {"selectAddressEnd", &TPageChooseLocation::AddressChosen},
    {"selectChooseByMapEnd", &TPageChooseLocation::MapPlaceChosen},
    {"selectByBearingAndDistanceEnd", &TPageChooseLocation::BearingPlaceChosen},
    {"selectPOIEnd", &TPageChooseLocation::PoiChosen},
    {"selectFavoriteEnd", &TPageChooseLocation::SavedPlaceChosen},
    {"selectCoordinatesEnd", &TPageChooseLocation::CoordinatesChosen},
    {"selectWaypointEnd", &TPageChooseLocation::WaypointChosen},
};

void TPageChooseLocation::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) TPDAUIEngineElementPage::OnCommand(event);
}

void TPageChooseLocation::EnableOk(TPDAUIEngineCommand&) {
  if (btnOk != nullptr) btnOk->SetEnabled(true);
  Invalidate();
}

void TPageChooseLocation::RunSelectedRow() {
  // "ok" can arrive without a valid selection, and then nothing happens.
  if (lstItems == nullptr || lstItems->selectedIndex < 0 || lstItems->selectedIndex >= lstItems->items.Count()) return;
  const int code = lstItems->items.At(lstItems->selectedIndex)->userValue;
  if (code == kRowPosition || code == kRowSecondPosition) {
    return TakePosition(code == kRowPosition ? kGeocodePosition : kGeocodeSecond);
  }
  RaiseCommand(DString(RowEvent(code)), 0, 0, false);
}

// When the engine cannot supply the position, the page stays open with its place unchanged.
void TPageChooseLocation::TakePosition(int kind) {
  TGeoCode found;
  if (app->EngineDoor().GetGeocode(found, kind)) TakePlace(found);
}

void TPageChooseLocation::OpenAddressSearch(TPDAUIEngineCommand&) {
  const DString heading = engine->GetTranslatedText(DString("{R144}"));
  Open(std::make_unique<TPageMenuAddress>(app, heading.Get_str(), TPageMenuAddress::kHandBack),
       "selectAddressEnd");
}

void TPageChooseLocation::OpenMapChooser(TPDAUIEngineCommand&) {
  const DString heading = engine->GetTranslatedText(DString("{R144}"));
  Open(std::make_unique<TPageMenuChooseWithMap>(app, heading.Get_str(), TPageMenuChooseWithMap::kHandBack),
       "selectChooseByMapEnd");
}

void TPageChooseLocation::OpenBearingChooser(TPDAUIEngineCommand&) {
  Open(std::make_unique<TPageMenuGotoByCourseAndDistance>(app, TPageMenuGotoByCourseAndDistance::kHandBack),
       "selectByBearingAndDistanceEnd");
}

void TPageChooseLocation::OpenPoiSearch(TPDAUIEngineCommand&) {
  DString heading = engine->GetTranslatedText(DString("{E223}"));
  heading << " / " << engine->GetTranslatedText(DString("{Y10}"));
  Open(std::make_unique<TPageMenuPOISByName>(app, heading.Get_str(), TPageMenuPOISByName::kHandBack, ""),
       "selectPOIEnd");
}

void TPageChooseLocation::OpenSavedPlaces(TPDAUIEngineCommand&) {
  Open(std::make_unique<TPageMenuMyDestinations>(app, TPageMenuMyDestinations::kHandBack),
       "selectFavoriteEnd");
}

void TPageChooseLocation::AddressChosen(TPDAUIEngineCommand& event) {
  const auto* search = dynamic_cast<const TPageMenuAddress*>(event.sender);
  if (event.result != 1 || search == nullptr) return;
  // The engine recalculates a copy, as the search page is only readable here. If that fails, the
  // address is not taken and the list stays open.
  TGeoCode chosen = search->Place();
  if (app->EngineDoor().ReCalcula_Coord_Geocode(chosen)) TakePlace(chosen);
}

// A result other than 1 or a sender of another kind is ignored. The next three handlers follow the
// same rule.
void TPageChooseLocation::MapPlaceChosen(TPDAUIEngineCommand& event) {
  const auto* map = dynamic_cast<const TPageMenuChooseWithMap*>(event.sender);
  if (event.result == 1 && map != nullptr) TakePlace(map->Place());
}

void TPageChooseLocation::BearingPlaceChosen(TPDAUIEngineCommand& event) {
  const auto* bearing = dynamic_cast<const TPageMenuGotoByCourseAndDistance*>(event.sender);
  if (event.result == 1 && bearing != nullptr) TakePlace(bearing->Place());
}

void TPageChooseLocation::PoiChosen(TPDAUIEngineCommand& event) {
  const auto* poi = dynamic_cast<const TPageMenuPOISByName*>(event.sender);
  if (event.result == 1 && poi != nullptr) TakePlace(poi->ChosenPlace());
}

void TPageChooseLocation::SavedPlaceChosen(TPDAUIEngineCommand& event) {
  const auto* saved = dynamic_cast<const TPageMenuMyDestinations*>(event.sender);
  if (event.result == 1 && saved != nullptr) TakePlace(saved->ChosenPlace());
}

// A cancelled dialog is passed on as well, because the typed waypoint has to be freed either way.
void TPageChooseLocation::CoordinatesChosen(TPDAUIEngineCommand& event) { TakeCoordinates(event.result == 1); }

// The data tree's answer: the place of the waypoint chosen.
void TPageChooseLocation::WaypointChosen(TPDAUIEngineCommand& event) {
  const auto* tree = dynamic_cast<const TPageArbolDeDatos*>(event.sender);
  const auto* chosen = tree != nullptr ? dynamic_cast<const TBaliza*>(tree->ChosenObject()) : nullptr;
  if (event.result != 1 || chosen == nullptr) return;
  TakeWaypoint(*chosen, kGeoBaliza);
  RaiseCommand(DString("okEnd"), 0, 0, false);
}

// Ends through "okEnd" instead of closing here, so that the answer to the engine and the close
// stay together in OkEnd.
void TPageChooseLocation::TakePlace(const TGeoCode& chosen) {
  place = chosen;
  RaiseCommand(DString("okEnd"), 0, 0, false);
}

// Only fills place; both callers raise "okEnd" themselves. The name and kind are set after the
// assignment, which would otherwise replace them.
void TPageChooseLocation::TakeWaypoint(const TBaliza& chosen, int kind) {
  place = chosen;
  place.nombre = chosen.GetSubString(0);
  place.tipo = kind;
}

void TPageChooseLocation::OpenWaypoints(TPDAUIEngineCommand&) {
  DString heading;
  // The heading is the name of the waypoints command, with its language ids replaced; it stays
  // empty when the engine gives no name.
  if (app->EngineDoor().NomComanda(kCmdWaypoints, heading)) app->EngineDoor().Sustituye_Id_Idioma(heading);
  TVisor_ZuntemapPocket* view = app->EngineDoor().MapView();
  TDatos_Zuntemap* data = view != nullptr ? view->GetDatos() : nullptr;
  TElementoGPS* root = data != nullptr ? data->GetRaizBalizas() : nullptr;
  Open(std::make_unique<TPageArbolDeDatos>(app, root, TPageArbolDeDatos::kChoose, nullptr, true,
                                           heading.Get_str(), false),
       "selectWaypointEnd");
}

void TPageChooseLocation::OpenCoordinates(TPDAUIEngineCommand&) {
  TVisor_ZuntemapPocket* view = app->EngineDoor().MapView();
  TDatos_Zuntemap* data = view != nullptr ? view->GetDatos() : nullptr;
  // The map's data creates the waypoint, so without it there is nothing to edit and no page opens.
  if (data == nullptr) return;
  // Frees a waypoint left from an earlier call before its pointer is overwritten; deleting null
  // does nothing.
  delete typedWaypoint;
  typedWaypoint = dynamic_cast<TBaliza*>(data->CreaElementoGPS(kTipoBaliza, nullptr));
  if (typedWaypoint == nullptr) return;
  // It starts where the user is, when that is known.
  TGeoCode here;
  if (app->EngineDoor().GetGeocode(here, kGeocodePosition)) typedWaypoint->coord = here.coord;
  // The dialog gets a plain pointer while this page keeps the ownership, so the waypoint has to
  // stay alive until "selectCoordinatesEnd" arrives.
  Open(std::make_unique<TPageProperties3>(app, typedWaypoint, TUserControlProperties::kModeDialog),
       "selectCoordinatesEnd");
}

void TPageChooseLocation::TakeCoordinates(bool ok) {
  TBaliza* typed = typedWaypoint;
  // The member is cleared and the waypoint handed to owned before any return, so it is freed once
  // on every path and the destructor finds null.
  typedWaypoint = nullptr;
  std::unique_ptr<TBaliza> owned(typed);
  if (!ok || typed == nullptr) return;
  // The values are copied into place while owned still holds the waypoint. The kind marks typed
  // coordinates, unlike the kGeoBaliza of a waypoint picked from the tree.
  TakeWaypoint(*typed, kGeoCoordenadas);
  RaiseCommand(DString("okEnd"), 0, 0, false);
}

void TPageChooseLocation::Open(std::unique_ptr<TPDAUIEngineElementPage> chooser, const char* returnName) {
  // The return event has to be set before OpenPage, because the move leaves chooser empty.
  chooser->returnEvent = TPDAUIEngineCommand(nullptr, returnName);
  engine->OpenPage(std::move(chooser));
}

void TPageChooseLocation::OkEnd(TPDAUIEngineCommand&) {
  // The engine's request is answered once, whatever arrives after.
  if (closing) return;
  // The request is given a pointer to this page's own place, so it is answered before the page
  // closes.
  request.Answer(1, &place);
  Close(1);
}

void TPageChooseLocation::Cancel(TPDAUIEngineCommand&) {
  // Without this test, a cancel that arrives after "okEnd" would send a second answer, this time
  // without a place.
  if (closing) return;
  request.Answer(0, nullptr);
  Close(0);
}
