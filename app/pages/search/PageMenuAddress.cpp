// The address page's life, events, steps, confirmation and cancel; the
// searches themselves are in PageMenuAddressSearch.cpp.
#include "PageMenuAddress.h"

#include "ComandasZuntemap.h"
#include "ConfigSettings.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "PDAUIEngineKeyCodes.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementKeyboardBox.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "elements/PDAUIEngineElementTextBox.h"
#include "pages/dialogs/KeyboardKeys.h"
#include "pages/search/PageChooseCountry.h"
#include "pages/search/PlaceText.h"

namespace {

// The language key of each step's value title.
const char* const kStepTitles[] = {"{E279}:", "{U65}:", "{E273}:", "{R216}:"};

}  // namespace

// The request is live only in the two modes whose RunMode branch answers it. A null title becomes
// an empty one, which makes OnLayoutLoaded leave the label's text alone.
TPageMenuAddress::TPageMenuAddress(TWayfenApp* appIn, const char* titleIn, int modeIn)
    : TAppPage(appIn, "pageMenuAddress"),
      mode(modeIn),
      title(titleIn != nullptr ? titleIn : ""),
      request(appIn->EngineDoor(), modeIn == kAnswerEngine || modeIn == kSelectOnMap) {}

TPageMenuAddress::~TPageMenuAddress() { results.Clear(true); }

// The order matters: elements are looked up first, then the country is settled, and only then does
// RefreshSearchType lay out the step, since it writes place.pais on the country button. Each id is
// matched to the slot at the same position, so both arrays must grow together.
void TPageMenuAddress::OnLayoutLoaded() {
  const char* const ids[] = {"lblTitle",      "lblSubTitle",           "lblStreet",      "boxStreet",
                             "lblValueTitle", "lblValueDomain",        "lblResultCount", "btnOk",
                             "btnCancel",     "boxChooseIntersection", "btnChooseCountry", "imgChooseCountry"};
  TPDAUIEngineElement** const slots[] = {&lblTitle,      &lblSubTitle,           &lblStreet,      &boxStreet,
                                         &lblValueTitle, &lblValueDomain,        &lblResultCount, &btnOk,
                                         &btnCancel,     &boxChooseIntersection, &btnChooseCountry, &imgChooseCountry};
  for (size_t i = 0; i < sizeof ids / sizeof ids[0]; ++i) *slots[i] = FindElementById(DString(ids[i]));
  txtValue = dynamic_cast<TPDAUIEngineElementTextBox*>(FindElementById(DString("txtValue")));
  ltbResult = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementById(DString("ltbResult")));
  kbdKeyboardBox = dynamic_cast<TPDAUIEngineElementKeyboardBox*>(FindElementById(DString("kbdKeyboardBox")));
  if (txtValue != nullptr) txtValue->SetNoCommandOnFocusLost(true);
  app->EngineDoor().ClearRasterCache();
  if (!title.IsEmpty() && lblTitle != nullptr) lblTitle->SetText(title);
  SetUpKeyboard();
  place.pais = "";
  SetUpCountry();
  step = kLocality;
  RefreshSearchType();
  // An empty key runs the search with nothing typed. If that lists no rows, the recent places fill
  // the list instead.
  TypedKey(DString(""));
  if (ltbResult != nullptr && ltbResult->items.Count() == 0) ShowRecents();
  SetFocus(txtValue);
}

// Runs at load and again after a change of country, because the layout comes from the engine's
// current country.
void TPageMenuAddress::SetUpKeyboard() {
  if (kbdKeyboardBox == nullptr) return;
  if (TPDAUIEngineElement* capital = keyboard_keys::Find(kbdKeyboardBox, "capital")) capital->SetVisible(false);
  kbdKeyboardBox->SetLayout(place_text::KeyboardLayout(app->EngineDoor().GetCountryMapKeyboard()));
  kbdKeyboardBox->ShowLettersView();
  kbdKeyboardBox->RefreshView();
}

// Without bit 2 of the capabilities the button is hidden and place.pais stays as the caller left
// it. When the engine names no current country, index is -1 and becomes 0, the first name; with an
// empty list it stays -1 and the range check skips the assignment.
void TPageMenuAddress::SetUpCountry() {
  const bool countries = (app->EngineDoor().GetAdvGeocodingCaps() & 2) != 0;
  if (btnChooseCountry != nullptr) btnChooseCountry->SetVisible(countries);
  if (!countries) return;
  VectorS<DString> names(5, 5);
  int index = -1;
  app->EngineDoor().GetCountryList(names, index);
  if (index == -1 && names.Count() > 0) index = 0;
  if (index >= 0 && index < names.Count()) place.pais = *names.At(index);
}

// The branches are tried in order. Enter on a listed place comes first, then the arrows that enter
// the list, then Enter as confirmation of a house number. Backspace goes to the text box whatever
// has the focus, and other keys fall to the base page. In the crossing step Enter and the arrows
// also go to the base page.
void TPageMenuAddress::OnKeyDown(int keyCode, bool& handled, bool& noCharacters) {
  const bool listing = step == kLocality || step == kStreet;
  if (keyCode == kKeyEnter && listing && ltbResult != nullptr && ltbResult->items.Count() > 0) {
    // With the focus outside the list, Enter means the first row, even if another row was selected
    // earlier.
    if (focusedElement != ltbResult) ltbResult->selectedIndex = 0;
    handled = true;
    RaiseCommand(DString("resultListElementSelected"), 0, 0, false);
  } else if ((keyCode == kKeyDown || keyCode == kKeyUp) && listing && ltbResult != nullptr &&
             ltbResult->items.Count() > 0 && focusedElement != ltbResult) {
    // The arrows go into the list from its first row, as typing goes on
    // into the text box wherever the focus is.
    EnterList(keyCode, handled, noCharacters);
  } else if (keyCode == kKeyEnter && step == kHouseNumber) {
    handled = true;
    RaiseCommand(DString("ok"), 0, 0, false);
  } else if (keyCode == kKeyBackspace && txtValue != nullptr) {
    txtValue->OnKeyDown(keyCode, handled, noCharacters);
  } else {
    TPDAUIEngineElementPage::OnKeyDown(keyCode, handled, noCharacters);
  }
}

// With no valid selection, Down selects row 0 and then passes the key on to the list, while Up
// stops at row 0. With row 2 already selected, either key goes straight to the list and moves from
// there.
void TPageMenuAddress::EnterList(int keyCode, bool& handled, bool& noCharacters) {
  // Worked out before the focus moves, since taking the focus may itself change the selection.
  const bool fresh = ltbResult->selectedIndex < 0 || ltbResult->selectedIndex >= ltbResult->items.Count();
  Watch alive(this);
  SetFocus(ltbResult);
  // Changing the focus can run handlers that close the page, so the watch is asked before any
  // member is read.
  if (!alive.PageAlive() || focusedElement != ltbResult) return;
  handled = noCharacters = true;
  if (fresh) ltbResult->SelectFirstRowIfNone();
  if (!alive.PageAlive() || (fresh && keyCode == kKeyUp)) return;
  ltbResult->OnKeyDown(keyCode, handled, noCharacters);
}

void TPageMenuAddress::OnChar(int character, bool& handled, bool& noMore) {
  if (txtValue != nullptr) txtValue->OnChar(character, handled, noMore);
}

void TPageMenuAddress::OnKeyUp(int keyCode, bool& handled, uint32_t heldMs) {
  if (keyCode != kKeyEscape) return TPDAUIEngineElementPage::OnKeyUp(keyCode, handled, heldMs);
  handled = true;
  Cancel();
}

// Several handlers are overloaded; the row's member pointer type picks the version that takes the
// command.
const TPDAUIEngineEventRow<TPageMenuAddress> TPageMenuAddress::kEvents[] = {
    {"refreshEnabledKeys", &TPageMenuAddress::RefreshKeys},
    {"space", &TPageMenuAddress::TypeSpace},
    {"back", &TPageMenuAddress::TypeBack},
    {"load", &TPageMenuAddress::DisableMoveKeys},
    {"cancel", &TPageMenuAddress::Cancel},
    {"ok", &TPageMenuAddress::Confirm},
    {"refreshSearchType", &TPageMenuAddress::RefreshSearchType},
    {"zunteEngine_datosModificados", &TPageMenuAddress::RefreshKeyboard},
    {"chooseCountry", &TPageMenuAddress::ChooseCountry},
    {"chooseCountryEnd", &TPageMenuAddress::ChooseCountryEnd},
    {"chooseIntersection", &TPageMenuAddress::ChooseIntersection},
    {"resultListElementSelected", &TPageMenuAddress::SelectResult},
};

void TPageMenuAddress::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) TypeKeyOrLeave(event);
}

// The keyboard's keys raise "key" and the key's name.
void TPageMenuAddress::TypeKeyOrLeave(TPDAUIEngineCommand& event) {
  // Any name starting with "key" ends here and never reaches the base page, even when KeyText
  // finds no text for it. For "keyA" the part handed to KeyText is "A".
  if (event.name.strncmp("key", 3) != 0) {
    TPDAUIEngineElementPage::OnCommand(event);
    return;
  }
  DString keyText;
  if (place_text::KeyText(event.name.Get_str() + 3, keyText)) TypedKey(keyText);
  Invalidate();
}

void TPageMenuAddress::RefreshKeys(TPDAUIEngineCommand&) {
  RefreshEnabledKeys();
  Invalidate();
}

void TPageMenuAddress::TypeSpace(TPDAUIEngineCommand&) {
  TypedKey(DString(" "));
  Invalidate();
}

void TPageMenuAddress::TypeBack(TPDAUIEngineCommand&) {
  TypedKey(DString("<"));
  Invalidate();
}

void TPageMenuAddress::DisableMoveKeys(TPDAUIEngineCommand&) {
  for (const char* name : {"space", "back", "left", "right"}) keyboard_keys::Enable(kbdKeyboardBox, name, false);
}

void TPageMenuAddress::RefreshKeyboard(TPDAUIEngineCommand&) { keyboard_keys::RefreshView(kbdKeyboardBox); }

void TPageMenuAddress::ChooseCountry(TPDAUIEngineCommand&) {
  auto chooser = std::make_unique<TPageChooseCountry>(app);
  // Must be set before the page is moved into the engine. ChooseCountryEnd then gets the chooser
  // back as the event's sender and reads the chosen name from it.
  chooser->returnEvent = TPDAUIEngineCommand(nullptr, "chooseCountryEnd");
  engine->OpenPage(std::move(chooser));
}

void TPageMenuAddress::Detach() {
  ClearResults();
  TPDAUIEngineElementPage::Detach();
  app->EngineDoor().ClearGeocodeCache();
}

// Reads the recents afresh on each call, so the index counts in the list as just read. The text is
// returned by value and doesn't depend on the list afterwards.
DString TPageMenuAddress::GetRecentFileName(TConfigRecent& recents, int index) {
  recents.ReadRecents();
  const DString* entry = recents.recents.At(index);
  return *entry;
}

// --- Confirmation and cancel ----------------------------------------------------

void TPageMenuAddress::Confirm() {
  // A closing page has answered already.
  if (closing) return;
  // A selected row is taken as a step forward through SelectResult, not as the end of the search.
  // Only in the crossing step does the row complete the place and go on to RunMode.
  if (ltbResult != nullptr && ltbResult->visible && HasListSelection()) {
    if (step != kCrossing) return SelectResult();
    const int i = ltbResult->selectedIndex;
    // The row index doubles as the index into results. A row past the results, or the "more" row,
    // is no place, so the place built so far is kept.
    if (i < results.Count() && !place_text::IsMore(*results.At(i))) place = *results.At(i);
  }
  // Set after the row is copied, because the copy replaces the whole place, its type included.
  place.tipo = kGeoDireccion;
  RunMode();
}

// Every branch uses the place as Confirm left it. A mode without a case, such as 4, does nothing
// and leaves the page open.
void TPageMenuAddress::RunMode() {
  TEngineDoor& e = app->EngineDoor();
  switch (mode) {
    case kGoThere:
      e.Moving_Map_Goto_Geocode(place);
      // A nonzero showInMapCancel keeps this page open after the map has been sent to the place.
      if (e.Config().showInMapCancel.GetValor() == 0) Close(1);
      break;
    case kSetHome:
      e.SetHomePosition(place, true);
      Close(1);
      break;
    case kAnswerEngine:
      request.Answer(1, &place);
      Close(1);
      break;
    case kHandBack:
      Close(1);
      break;
    case kSelectOnMap:
      // A crossing keeps the coordinates it already has. For the other steps this call comes
      // first, because the request and the map are both given this same place.
      if (step != kCrossing) e.ReCalcula_Coord_Geocode(place);
      // The engine asked for this place and waits for one answer.
      request.Answer(1, &place);
      if (e.MapView() != nullptr) e.MapView()->SetObjetoSeleccionado(&place, -1, true);
      app->ExecuteAppCommand(kCmdZoomToIt, nullptr, -1, nullptr);
      Close(1);
      break;
    default:
      break;
  }
}

// Goes back one step, and closes with 0 only from the locality. Both the house number and the
// crossing return to the street, so a crossing (3) goes to 1, not 2.
void TPageMenuAddress::Cancel() {
  if (closing) return;
  switch (step) {
    case kLocality:
      ClearResults();
      AllowAllKeys();
      // Only a request the engine made of this page is answered: the page
      // that opened this one may hold the engine's.
      request.Answer(0, &place);
      Close(0);
      break;
    case kStreet:
      // Needed here because LayOutStep leaves the list alone in the locality step, so the street's
      // rows would otherwise stay.
      ClearResults();
      AllowAllKeys();
      step = kLocality;
      // These rows stay when no locality text was saved; otherwise RefreshSearchType types the
      // saved text again and searches for it.
      ShowRecents();
      RefreshSearchType();
      break;
    case kHouseNumber:
      step = kStreet;
      RefreshSearchType();
      break;
    default:
      ClearResults();
      AllowAllKeys();
      step = kStreet;
      RefreshSearchType();
      break;
  }
  SetFocus(txtValue);
}

// --- Steps -------------------------------------------------------------------------

void TPageMenuAddress::RefreshSearchType() {
  LayOutStep();
  if (step == kLocality || step == kStreet) RestoreSavedText();
  SetFocus(txtValue);
  Relayout();
  Invalidate();
}

// Uses step as the index into kStepTitles, so the titles must keep the order of the Step values.
void TPageMenuAddress::LayOutStep() {
  if (lblValueTitle != nullptr) lblValueTitle->SetText(engine->GetTranslatedText(DString(kStepTitles[step])));
  SetBoxText(DString(""));
  if (boxStreet != nullptr) boxStreet->SetVisible(false);
  if (lblValueDomain != nullptr) lblValueDomain->SetVisible(false);
  if (lblResultCount != nullptr) {
    lblResultCount->SetText(DString(""));
    lblResultCount->SetVisible(true);
  }
  if (btnChooseCountry != nullptr) {
    btnChooseCountry->SetText(place.pais);
    btnChooseCountry->SetEnabled(step == kLocality);
  }
  if (lblSubTitle != nullptr) lblSubTitle->SetText(place_text::SubTitle(place, step));
  if (lblTitle != nullptr) lblTitle->SetVisible(step == kLocality);
  if (kbdKeyboardBox != nullptr && step != kHouseNumber) kbdKeyboardBox->ShowLettersView();
  if (txtValue != nullptr) txtValue->onlyAcceptKeyCharNumbers = step == kHouseNumber;
  // The locality step keeps its rows, which lets Cancel fill in the recents before this runs.
  if (step != kLocality && ltbResult != nullptr) {
    ltbResult->SetVisible(true);
    ltbResult->items.Clear(true);
    ltbResult->selectedIndex = -1;
    results.Clear(true);
  }
  if (boxChooseIntersection != nullptr) boxChooseIntersection->SetVisible(step == kHouseNumber);
  if (step == kHouseNumber) {
    if (lblValueDomain != nullptr) {
      lblValueDomain->SetText(
          place_text::HouseNumberDomain(place, app->EngineDoor().GetIdioma_IsRightToLeft()));
      // Shown when either limit is known: 0 and 99 show it, 0 and 0 hide it.
      lblValueDomain->SetVisible(place.numeroMin != 0 || place.numeroMax != 0);
    }
    if (lblStreet != nullptr) lblStreet->SetText(place.calle);
  } else {
    // A number typed earlier must not stay in the place once the user is back at another step.
    place.numero = 0;
  }
  // In the locality step OK needs a selected row; later steps already have a locality to work
  // with.
  SetOkEnabled(step != kLocality || HasListSelection());
  EnableBackKey();
}

// Puts all but the last character in the box and types that one through TypedKey, so the list and
// the allowed keys are rebuilt as if by hand. A saved "MADRID" sets "MADRI" and types "D".
// Returning to the locality also drops the street.
void TPageMenuAddress::RestoreSavedText() {
  if (step == kLocality) {
    place.calle = "";
    savedStreet = "";
  }
  const DString saved = step == kLocality ? savedLocality : savedStreet;
  if (saved.IsEmpty()) return;
  std::string text = saved.Get_str();
  const size_t last = place_text::LastCharacterStart(text);
  SetBoxText(DString(text.substr(0, last).c_str()));
  TypedKey(DString(text.substr(last).c_str()));
}

// Nothing changes if the chooser was cancelled or the engine refuses the country. Otherwise the
// whole search restarts, since a place or saved text from the old country no longer applies.
void TPageMenuAddress::ChooseCountryEnd(TPDAUIEngineCommand& event) {
  auto* chooser = dynamic_cast<TPageChooseCountry*>(event.sender);
  if (event.result != 1 || chooser == nullptr) return;
  const DString name = chooser->ChosenName();
  if (!app->EngineDoor().SetDefaultCountry(name.Get_str())) return;
  // Emptied before the country is set, or the new name would be wiped as well.
  place.Vacia();
  place.pais = name;
  step = kLocality;
  SetUpKeyboard();
  AllowAllKeys();
  ClearResults();
  // Must be cleared before RefreshSearchType, which would otherwise type the old locality again in
  // the new country.
  savedLocality = "";
  savedStreet = "";
  place.numero = 0;
  RefreshSearchType();
  TypedKey(DString(""));
  if (ltbResult != nullptr && ltbResult->items.Count() == 0) ShowRecents();
}

void TPageMenuAddress::ChooseIntersection() {
  step = kCrossing;
  RefreshSearchType();
  // Stands for any crossing street during this one query. It is set back to empty right after the
  // call, so the asterisk never stays in the place.
  place.cruce = "*";
  DString allowed;
  VectorP<TGeoCode> found(5, 5, true);
  const int returned = app->EngineDoor().Geocode_a_Coords(place, &found, 0, kMaxPlaces, allowed);
  place.cruce = "";
  if (returned > 0) {
    ClearResults();
    for (int i = 0; i < found.Count(); ++i) results.Insert(found.At(i));
    // The pointers now belong to results, so found lets go of them without deleting; otherwise
    // both vectors would free the same places.
    found.Clear(false);
    if (lblResultCount != nullptr) lblResultCount->SetText(place_text::ResultCount(results.Count(), returned));
    FillList();
    backKey.Enable(kbdKeyboardBox, false);
  }
  SetFocus(txtValue);
}

// Splits the text before its last character, upper-cases the first part and types the last one
// again, which makes the search work out the allowed keys. "mad" becomes "MA" in the box with "d"
// typed after it. An empty box allows every key.
void TPageMenuAddress::RefreshEnabledKeys() {
  const DString text = BoxText();
  if (text.IsEmpty()) return AllowAllKeys();
  std::string rest = text.Get_str();
  const size_t last = place_text::LastCharacterStart(rest);
  const std::string keyText = rest.substr(last);
  DString upper(rest.substr(0, last).c_str());
  upper.A_Mayusculas();
  SetBoxText(upper);
  TypedKey(DString(keyText.c_str()));
}

// --- Small helpers -------------------------------------------------------------------

void TPageMenuAddress::ClearResults() {
  if (ltbResult != nullptr) {
    ltbResult->items.Clear(true);
    ltbResult->selectedIndex = -1;
  }
  results.Clear(true);
}

void TPageMenuAddress::AllowAllKeys() {
  if (kbdKeyboardBox != nullptr) kbdKeyboardBox->SetAllowedChars(DString("*"));
}

void TPageMenuAddress::EnableBackKey() {
  backKey.Enable(kbdKeyboardBox, !BoxText().IsEmpty());
}

void TPageMenuAddress::SetOkEnabled(bool on) {
  if (btnOk != nullptr) btnOk->SetEnabled(on);
}

// Doesn't compare the index with the number of rows, so a caller that uses it as an index must
// check the upper bound, as Confirm does.
bool TPageMenuAddress::HasListSelection() const {
  return ltbResult != nullptr && ltbResult->selectedIndex >= 0 && ltbResult->items.Count() > 0;
}

DString TPageMenuAddress::BoxText() const { return txtValue != nullptr ? txtValue->value : DString(""); }

void TPageMenuAddress::SetBoxText(const DString& text) {
  if (txtValue == nullptr) return;
  txtValue->SetAttribute("value", text.Get_str());
  // Moves the cursor to the end, read from the box after the new value is set, so the next
  // character typed follows the text.
  txtValue->cursor = txtValue->value.Length();
  txtValue->Invalidate();
}
