/*
 * Works out a destination from a typed bearing and distance. The bearing can also be filled in
 * from the current course or from a map page, which reports back through the "setBearingByMapEnd"
 * event. Refresh keeps OK in step with the two boxes, and Accept reads them afresh, asks the
 * engine for the point from StartPlace, and either starts the trip or stores the place for the
 * opener. Both apply the same limits, so a change to one belongs in the other.
 */
#include "PageMenuGotoByCourseAndDistance.h"

#include <cerrno>
#include <cstdlib>

#include "Campos.h"
#include "ElementosGPS.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementTextBox.h"
#include "pages/search/PageMenuChooseWithMap.h"

namespace {

// The data field of the course.
constexpr int kFieldBearing = 47;
// Whole degrees from 0 to 359; 360 is refused, so north has the single form 0.
constexpr long long kMaxBearing = 359;
// Degrees to radians, as the engine takes the course.
constexpr float kDegreesToRadians = 0.017453292f;

// The route an object is, or belongs to; null for none.
const TTrackRutaBase* RouteOf(const TElementoGPS* object) {
  // Two rounds look at the object itself and then at its parent, and no higher. A null object or
  // parent ends the search.
  for (int depth = 0; object != nullptr && depth < 2; ++depth, object = object->GetParent()) {
    if (object->GetTipo() == kTipoRuta) return dynamic_cast<const TTrackRutaBase*>(object);
  }
  return nullptr;
}

}  // namespace

TPageMenuGotoByCourseAndDistance::TPageMenuGotoByCourseAndDistance(TWayfenApp* appIn, int modeIn)
    : TAppPage(appIn, "pageMenuGotoByCourseAndDistance"),
      mode(modeIn) {}

TPageMenuGotoByCourseAndDistance::~TPageMenuGotoByCourseAndDistance() = default;

void TPageMenuGotoByCourseAndDistance::OnLayoutLoaded() {
  // The cast gives null when the id is missing or names another kind of element; later uses test
  // for it.
  txtBearing = dynamic_cast<TPDAUIEngineElementTextBox*>(FindElementById(DString("txtBearing")));
  txtDistance = dynamic_cast<TPDAUIEngineElementTextBox*>(FindElementById(DString("txtDistance")));
  const char* const ids[] = {"btnOk", "btnCancel", "btnSetCurrentBearing", "btnSetBearingByMap", "chkFixRoute"};
  TPDAUIEngineElement** const slots[] = {&btnOk, &btnCancel, &btnSetCurrentBearing, &btnSetBearingByMap,
                                         &chkFixRoute};
  // The two arrays are paired by position and must keep the same order.
  for (size_t i = 0; i < sizeof ids / sizeof ids[0]; ++i) *slots[i] = FindElementById(DString(ids[i]));
  if (btnOk != nullptr) btnOk->SetEnabled(false);
}

// The -1 works as "no number" because callers accept no negative value. "90" gives 90; "", "9a"
// and a number too large for long long give -1. "-5" does come back as -5, so callers must test
// the range and not just compare with -1.
long long TPageMenuGotoByCourseAndDistance::FieldValue(const DString& text) {
  if (text.IsEmpty()) return -1;
  // strtoll reports overflow through errno but doesn't reset it on success, so an old error would
  // spoil a good number.
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.Get_str(), &end, 10);
  if (errno != 0 || end == text.Get_str() || *end != '\0') return -1;
  return value;
}

// A missing box reads like an empty one, which keeps OK off.
long long TPageMenuGotoByCourseAndDistance::Bearing() const {
  return txtBearing != nullptr ? FieldValue(txtBearing->value) : -1;
}

long long TPageMenuGotoByCourseAndDistance::Distance() const {
  return txtDistance != nullptr ? FieldValue(txtDistance->value) : -1;
}

const TPDAUIEngineEventRow<TPageMenuGotoByCourseAndDistance> TPageMenuGotoByCourseAndDistance::kEvents[] = {
    {"cancel", &TPageMenuGotoByCourseAndDistance::Cancel},
    {"refresh", &TPageMenuGotoByCourseAndDistance::Refresh},
    {"setCurrentBearing", &TPageMenuGotoByCourseAndDistance::SetCurrentBearing},
    {"setBearingByMap", &TPageMenuGotoByCourseAndDistance::SetBearingByMap},
    {"setBearingByMapEnd", &TPageMenuGotoByCourseAndDistance::SetBearingByMapEnd},
    {"ok", &TPageMenuGotoByCourseAndDistance::Accept},
};

void TPageMenuGotoByCourseAndDistance::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) TPDAUIEngineElementPage::OnCommand(event);
}

void TPageMenuGotoByCourseAndDistance::Cancel(TPDAUIEngineCommand&) {
  Close(0);
}

// OK needs a distance of at least 1 and a bearing in range: 100 and 359 turn it on, 100 and 360
// turn it off.
void TPageMenuGotoByCourseAndDistance::Refresh() {
  const long long bearing = Bearing();
  if (btnOk != nullptr) btnOk->SetEnabled(Distance() >= 1 && bearing >= 0 && bearing <= kMaxBearing);
}

void TPageMenuGotoByCourseAndDistance::SetCurrentBearing(TPDAUIEngineCommand&) {
  TValCampo value;
  app->EngineDoor().Retorna_Val_Campo_Global(kFieldBearing, value);
  DString text;
  // Without a known course the text stays empty; this clears the box, and Refresh then turns OK
  // off.
  if (value.TieneValor()) text << value.AsInteger();
  if (txtBearing != nullptr) txtBearing->SetAttribute("value", text.Get_str());
  Refresh();
  Invalidate();
}

void TPageMenuGotoByCourseAndDistance::SetBearingByMap(TPDAUIEngineCommand&) {
  auto map = std::make_unique<TPageMenuChooseWithMap>(app, "", TPageMenuChooseWithMap::kBearing);
  // Set before OpenPage, which takes the page over and leaves map null. The name must match its
  // row in kEvents.
  map->returnEvent = TPDAUIEngineCommand(nullptr, "setBearingByMapEnd");
  engine->OpenPage(std::move(map));
}

void TPageMenuGotoByCourseAndDistance::SetBearingByMapEnd(TPDAUIEngineCommand& event) {
  const auto* map = dynamic_cast<const TPageMenuChooseWithMap*>(event.sender);
  // The map page closes with 1 when accepted and 0 when cancelled; a cancel leaves the typed
  // bearing as it was.
  if (event.result == 1 && map != nullptr && txtBearing != nullptr) {
    DString text;
    text << map->Bearing();
    txtBearing->SetAttribute("value", text.Get_str());
  }
  Refresh();
  Invalidate();
}

// Starts with the engine's own place, and replaces it with the last point of the route when the
// selected map object is a route or a direct child of one. A route without points changes nothing.
TGeoCode TPageMenuGotoByCourseAndDistance::StartPlace() const {
  TGeoCode start;
  app->EngineDoor().GetGeocode(start, 0);
  const TVisor_ZuntemapPocket* visor = app->EngineDoor().MapView();
  const TTrackRutaBase* route = visor != nullptr ? RouteOf(visor->GetObjetoSeleccionado()) : nullptr;
  if (route != nullptr && !route->Puntos().empty()) {
    // Comes before the two assignments, so the kind and coordinates set next are the ones that
    // stand.
    start.Vacia();
    start.tipo = kGeoBaliza;
    start.coord = route->Puntos().back().coord;
  }
  return start;
}

void TPageMenuGotoByCourseAndDistance::Accept(TPDAUIEngineCommand&) {
  const long long distance = Distance();
  const long long bearing = Bearing();
  // Tested again here, since the event itself doesn't show whether the button was enabled.
  if (distance <= 0 || bearing < 0 || bearing > kMaxBearing) return;
  const TGeoCode start = StartPlace();
  TGeoCode target;
  target.tipo = kGeoCoordenadas;
  // The engine takes radians: 90 degrees become about 1.5708.
  const float course = static_cast<float>(bearing) * kDegreesToRadians;
  // When the engine can't give a point the page stays open with its entries, and neither place nor
  // the trip is touched.
  if (!app->EngineDoor().GetPointByCourseAndDistance(start.coord, target.coord, static_cast<double>(course),
                                                     static_cast<double>(distance))) {
    return;
  }
  if (mode == kGoThere) {
    app->EngineDoor().Moving_Map_Goto_Geocode(target);
    Close(1);
  } else if (mode == kHandBack) {
    // Stored before closing, so the opener finds it in Place() when the page returns 1.
    place = target;
    Close(1);
  }
}
