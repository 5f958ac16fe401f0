#include "PageMenuPOIDetail.h"

#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "PlaceTexts.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementBox.h"

namespace {

// The engine's lookups: a place by its name, the same around a reference.
constexpr int kLookupByName = 1;
constexpr int kLookupNear = 9;
constexpr int kLookupMax = 10;

// The characters of a UTF-8 text (a broken byte counts as one).
int Characters(const DString& text) {
  int count = 0;
  for (const char* p = text.Get_str(); *p != '\0'; ++p) count += (static_cast<unsigned char>(*p) & 0xC0) != 0x80;
  return count;
}

// The house number goes before the street where the address is in France.
DString StreetWithNumber(const TGeoCode& address) {
  DString text;
  if (address.numero < 0) return address.calle;
  DString country(address.pais);
  country.A_Minusculas();
  if (country.strstr("france") >= 0) {
    text << address.numero << " " << address.calle;
  } else {
    text << address.calle << " " << address.numero;
  }
  return text;
}

// Of the places found around the reference, the one at the chosen place's
// position; the chosen place itself when none is there.
const TGeoCode& FoundAt(const VectorP<TGeoCode>& found, const TGeoCode& chosen) {
  for (int i = 0; i < found.Count(); ++i) {
    const TGeoCode* place = found.At(found.BaseIndex() + i);
    if (place != nullptr && place->coord == chosen.coord) return *place;
  }
  return chosen;
}

}  // namespace

TPageMenuPOIDetail::TPageMenuPOIDetail(TWayfenApp* appIn, const TGeoCode& placeIn, const TGeoCode& referenceIn,
                                       bool nearIn)
    : TAppPage(appIn, "pageMenuPOIDetail"),
      place(placeIn),
      reference(referenceIn),
      searchNear(nearIn) {}

void TPageMenuPOIDetail::OnLayoutLoaded() {
  imgDetail = FindElementById(DString("imgDetail"));
  boxResult = FindElementById(DString("boxResult"));
  boxResultTemplate = FindElementById(DString("boxResultTemplate"));
  if (boxResultTemplate != nullptr) boxResultTemplate->SetVisible(false);
  BuildRows();
  Relayout();
}

const TPDAUIEngineEventRow<TPageMenuPOIDetail> TPageMenuPOIDetail::kEvents[] = {
    {"cancel", &TPageMenuPOIDetail::Cancel},
};

void TPageMenuPOIDetail::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) event.handled = 0;
}

void TPageMenuPOIDetail::Cancel(TPDAUIEngineCommand&) {
  Close(0);
}

void TPageMenuPOIDetail::BuildRows() {
  const DString name(place.nombre);
  if (place.cantidad < 0) place.cantidad = 1;
  // The place as the opener chose it: a lookup around the reference gives
  // its namesakes too, the nearest first.
  const TGeoCode chosen(place);
  int lookup = kLookupByName;
  if (searchNear) {
    place.coord = reference.coord;
    lookup = kLookupNear;
  }
  VectorP<TGeoCode> found(5, 5, true);
  DString text(name);
  if (app->EngineDoor().Geocode_a_Coords(place, &found, lookup, kLookupMax, text) > 0 && found.Count() > 0) {
    place = searchNear ? FoundAt(found, chosen) : *found.At(0);
  } else if (searchNear) {
    place = chosen;
  }
  if (searchNear && place.distancia <= 0) place.distancia = chosen.distancia;
  AddRow("{R135}: ", place.masTexto);
  AddRow("{B19}: ", place.nombre);
  AddAddressRows();
  AddRow("{H245}: ", place.direccion);
  if (place.distancia > 0) {
    DString distance;
    TListaGeoCodes::FormateaDistancia(place.distancia, distance);
    AddRow("{E7}: ", distance);
  }
}

void TPageMenuPOIDetail::AddAddressRows() {
  TGeoCode address;
  if (!app->EngineDoor().Coords_a_Geocode(place.coord, 0, address)) return;
  AddRow("{E279}: ", address.descripcion1);
  AddRow("{R185}: ", address.descripcion2);
  if (address.calle.Strcmp("...") != 0) AddRow("{U65}: ", StreetWithNumber(address));
  AddRow("{H244}: ", address.masLocalidad);
}

void TPageMenuPOIDetail::AddRow(const char* titleKey, const DString& value) {
  auto* box = dynamic_cast<TPDAUIEngineElementBox*>(boxResult);
  if (value.IsEmpty() || box == nullptr || boxResultTemplate == nullptr) return;
  auto* row = dynamic_cast<TPDAUIEngineElementBox*>(boxResultTemplate->Clone());
  if (row == nullptr) return;
  box->AddChild(row);
  TPDAUIEngineElement* title = row->FindElementById(DString("lblResultTemplateTitle"));
  TPDAUIEngineElement* shown = row->FindElementById(DString("lblResultTemplateValue"));
  if (title != nullptr) title->SetText(place_texts::Translated(*engine, titleKey));
  if (shown != nullptr) {
    shown->SetText(value);
    // One line of the value, whatever its length: measured without wrapping.
    constexpr int kNoWrapWidth = 100000;
    if (Characters(value) > kOneLineCharacters) shown->SetMinimumSize(0, 2 * shown->GetPreferredHeight(kNoWrapWidth));
  }
  row->SetVisible(true);
}
