/*
 * Asks whether a place is home or takes a typed name, and hands the result on in one of two ways.
 * On load the page offers a name made from the address and selects the other choice;
 * RefreshButtons then keeps the name box and the ok button in line with the radio buttons. Ok
 * fixes chosenName and either closes, so that the opener can read it, or stores and saves the
 * place itself.
 */
#include "PageMenuMyDestinationsManager.h"

#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "WayfenApp.h"

namespace {

// The name the page offers: street and number, then the locality; else
// the locality alone; else the point text.
DString OfferedName(const TGeoCode& place) {
  DString name;
  if (!place.calle.IsEmpty()) {
    name = place.calle;
    // A number of 0 or less is left out: street "Long Lane" with number 5 in "York" gives "Long
    // Lane, 5, York", and with number 0 "Long Lane, York".
    if (place.numero > 0) name << ", " << place.numero;
    if (!place.localidad.IsEmpty()) name << ", " << place.localidad;
  } else if (!place.localidad.IsEmpty()) {
    name = place.localidad;
  } else {
    name = place.textoPunto;
  }
  return name;
}

}  // namespace

TPageMenuMyDestinationsManagerNew::TPageMenuMyDestinationsManagerNew(TWayfenApp* appIn, const TGeoCode& placeIn,
                                                                     int flagIn)
    : TAppPage(appIn, "pageMenuMyDestinationsManagerNew"), place(placeIn), flag(flagIn) {}

void TPageMenuMyDestinationsManagerNew::OnLayoutLoaded() {
  rdbIsHome = FindElementById(DString("rdbIsHome"));
  rdbIsOther = FindElementById(DString("rdbIsOther"));
  boxName = FindElementById(DString("boxName"));
  txtName = FindElementById(DString("txtName"));
  btnOk = FindElementById(DString("btnOk"));
  btnCancel = FindElementById(DString("btnCancel"));
}

const TPDAUIEngineEventRow<TPageMenuMyDestinationsManagerNew> TPageMenuMyDestinationsManagerNew::kEvents[] = {
    {"load", &TPageMenuMyDestinationsManagerNew::FirstShow},
    {"radioButtonChanged", &TPageMenuMyDestinationsManagerNew::RefreshButtons},
    {"refreshButtons", &TPageMenuMyDestinationsManagerNew::RefreshButtons},
    {"ok", &TPageMenuMyDestinationsManagerNew::Ok},
    {"cancel", &TPageMenuMyDestinationsManagerNew::Cancel},
};

void TPageMenuMyDestinationsManagerNew::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) event.handled = 0;
}

void TPageMenuMyDestinationsManagerNew::FirstShow(TPDAUIEngineCommand&) {
  if (txtName != nullptr) txtName->SetAttribute("value", OfferedName(place).Get_str());
  if (rdbIsOther != nullptr) rdbIsOther->SetChecked(true);
  // This comes last, since it judges the ok button by the name and the choice set above.
  RefreshButtons();
}

void TPageMenuMyDestinationsManagerNew::Cancel(TPDAUIEngineCommand&) {
  Close(0);
}

bool TPageMenuMyDestinationsManagerNew::HomeChecked() const {
  return rdbIsHome != nullptr && rdbIsHome->checked != 0;
}

DString TPageMenuMyDestinationsManagerNew::TypedName() const {
  DString name = txtName != nullptr ? txtName->GetAttribute("value") : DString();
  // Trimming makes a name of blanks alone count as empty, so ok stays disabled for it.
  name.Saca_EspaciosTabs_AntesDespues();
  return name;
}

void TPageMenuMyDestinationsManagerNew::RefreshButtons() {
  const bool home = HomeChecked();
  if (boxName != nullptr) boxName->SetVisible(!home);
  if (btnOk != nullptr) btnOk->SetEnabled(home || !TypedName().IsEmpty());
  if (!home && txtName != nullptr) SetFocus(txtName);
  Relayout();
  Invalidate();
}

void TPageMenuMyDestinationsManagerNew::Ok(TPDAUIEngineCommand&) {
  if (!HomeChecked() && TypedName().IsEmpty()) return;
  // The name must be set before Close, because the manager's AddEnd reads it from this page
  // through ChosenName.
  chosenName = HomeChecked() ? DString(kHomeName) : TypedName();
  if (flag == 0) {
    Close(1);
    return;
  }
  TListaGeoCodes* list = app->EngineDoor().GetMyDestinations(type);
  if (list == nullptr) return;
  TListaGeoCodes before;
  before = *list;
  my_destinations::StoreNamed(*engine, *list, place, chosenName);
  // After a failed save the list is as before and the page is not closed from here, so the user
  // can try again.
  if (my_destinations::SaveOrTell(*app, type, DString(), before)) Close(1);
}
