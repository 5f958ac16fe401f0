/*
 * Shows where the user is as text beside an embedded map. Loading the layout finds the labels and
 * puts the map widget into its box; the "load" event then reads the engine's current place and
 * writes the labels. The elements must therefore be found before that event, and missing ones are
 * skipped.
 */
#include "PageWhereIAm.h"

#include "GeoCode.h"
#include "PDAUIEngine.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementBox.h"
#include "widgets/GadgetVisor2D.h"

namespace {

// The engine's current place.
constexpr int kCurrentPlace = 0;

// Puts the separator only between parts that have text: "Main 5", "" and "Spain" give "Main 5,
// Spain".
void AppendPart(DString& text, const DString& part) {
  if (part.IsEmpty()) return;
  if (!text.IsEmpty()) text << ", ";
  text << part;
}

}  // namespace

TPageWhereIAm::TPageWhereIAm(TWayfenApp* appIn)
    : TAppPage(appIn, "pageWhereIAm") {}

void TPageWhereIAm::OnLayoutLoaded() {
  boxVisor2D = FindElementById(DString("boxVisor2D"));
  lblCurrentAddress = FindElementById(DString("lblCurrentAddress"));
  lblCoordinates = FindElementById(DString("lblCoordinates"));
  // The cast also gives null when the element is not a box; the page then has no map widget.
  if (auto* box = dynamic_cast<TPDAUIEngineElementBox*>(boxVisor2D)) {
    m_map = new TGadgetVisor2D(app);
    m_map->onCommand = "coordSelected";
    m_map->flex = 1;
    box->AddChild(m_map);
  }
  // The page's map stays in this mode after it closes: the next page that
  // shows a place sets its own.
  if (app->EngineDoor().MapView() != nullptr)
    app->EngineDoor().MapView()->SetModoVisualizacion(kPlaceDisplayMode, true);
}

void TPageWhereIAm::ShowCurrentPlace(TPDAUIEngineCommand&) {
  TGeoCode place;
  if (!app->EngineDoor().GetGeocode(place, kCurrentPlace)) return;
  DString coordinates;
  place.A_StrTot(coordinates, false, 0);
  if (lblCoordinates != nullptr) lblCoordinates->SetText(coordinates);
  if (lblCurrentAddress == nullptr) return;
  // Starts from the label's own text, so the address follows it after a comma.
  DString address(lblCurrentAddress->label);
  DString street(place.calle);
  // A negative numero is left out; 0 is still written.
  if (place.numero >= 0) street << " " << place.numero;
  AppendPart(address, street);
  AppendPart(address, place.localidad);
  AppendPart(address, place.pais);
  lblCurrentAddress->SetText(address);
}

const TPDAUIEngineEventRow<TPageWhereIAm> TPageWhereIAm::kEvents[] = {
    {"load", &TPageWhereIAm::ShowCurrentPlace},
    {"cancel", &TPageWhereIAm::Cancel},
};

void TPageWhereIAm::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) TPDAUIEngineElementPage::OnCommand(event);
}

void TPageWhereIAm::Cancel(TPDAUIEngineCommand&) {
  Close(0);
}
