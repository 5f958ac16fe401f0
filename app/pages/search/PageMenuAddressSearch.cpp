// The address page's searches: one geocoder call per typed keyText, the list of
// places it gives, the recent localities and the choice of a listed place.
#include <string>

#include "ConfigSettings.h"
#include "PDAUIEngine.h"
#include "PageMenuAddress.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementKeyboardBox.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "elements/PDAUIEngineElementTextBox.h"
#include "pages/dialogs/KeyboardKeys.h"
#include "pages/search/PlaceText.h"

// Turns a keyboard key into one edit and hands it to the handler of the current step. "_" stands
// for a space, and "<" means back; back is worked out once here, so the step handlers get it as a
// flag and don't compare the key themselves. The result count is blanked first, so an old count
// can't stay beside a search that finds nothing.
void TPageMenuAddress::TypedKey(const DString& typed) {
  if (lblResultCount != nullptr) lblResultCount->SetText(DString(""));
  DString keyText(std::strcmp(typed.Get_str(), "_") == 0 ? " " : typed.Get_str());
  keyText.A_Mayusculas();
  const bool back = std::strcmp(keyText.Get_str(), "<") == 0;
  switch (step) {
    case kLocality: return SearchLocality(keyText, back);
    case kStreet: return SearchStreet(keyText, back);
    case kHouseNumber: return TypeHouseNumber(keyText, back);
    default: return SearchCrossing(keyText, back);
  }
}

// The text the box would hold after the key, worked out without touching the box. Back cuts one
// whole UTF-8 character, not one byte: for "AÑ", three bytes long, LastCharacterStart gives 1 and
// "A" is left. An empty text stays empty.
DString TPageMenuAddress::QueryText(const DString& keyText, bool back) const {
  std::string text = BoxText().Get_str();
  if (back) return DString(text.substr(0, place_text::LastCharacterStart(text)).c_str());
  text += keyText.Get_str();
  return DString(text.c_str());
}

// Searches localities with the edited text. A typed letter reaches the box through TakePlaces,
// once the engine has given at least one place; a letter that finds nothing leaves box and list as
// they were. Back always shortens the box, whatever the search gives.
void TPageMenuAddress::SearchLocality(const DString& keyText, bool back) {
  TGeoCode query;
  query.localidad = QueryText(keyText, back);
  query.calle = "";
  query.tipo = kGeoDireccion;
  // Must come before the search result is handled: the tests for an empty box below and in
  // TakePlaces read the shortened text.
  if (back) SetBoxText(query.localidad);
  VectorP<TGeoCode> found(5, 5, true);
  DString allowed;
  const int returned = app->EngineDoor().Geocode_a_Coords(query, &found, 0, kMaxPlaces, allowed);
  if (returned < 1) {
    if (BoxText().IsEmpty() && back) {
      AllowAllKeys();
      SetOkEnabled(false);
      backKey.Enable(kbdKeyboardBox, false);
      // Last on purpose: FillList, called from here, sets OK again by whether a recent locality is
      // selected, so the "off" above holds just for an empty list.
      ShowRecents();
    }
  } else {
    TakePlaces(found, returned, keyText, back, allowed, true);
    // With the box emptied, the recents replace the places TakePlaces has just listed.
    if (back && BoxText().IsEmpty()) ShowRecents();
  }
  savedLocality = BoxText();
}

// A fresh query tied to the chosen locality by its name, number and sub-locality. The street and
// crossing searches start from it, so nothing else of place slips into the query unless they add
// it.
TGeoCode TPageMenuAddress::QueryInLocality() const {
  TGeoCode query;
  query.localidad = place.localidad;
  query.numLocalidad = place.numLocalidad;
  query.subLocalidad = place.subLocalidad;
  return query;
}

// Like SearchLocality, but within the chosen locality, and a search without places empties the
// list instead of leaving the former rows.
void TPageMenuAddress::SearchStreet(const DString& keyText, bool back) {
  TGeoCode query = QueryInLocality();
  query.calle = QueryText(keyText, back);
  if (back) SetBoxText(query.calle);
  VectorP<TGeoCode> found(5, 5, true);
  DString allowed;
  const int returned = app->EngineDoor().Geocode_a_Coords(query, &found, 0, kMaxPlaces, allowed);
  if (returned < 1) {
    if (ltbResult != nullptr) {
      ltbResult->items.Clear(true);
      // With no row selected SelectResult returns at its range check, so places still in results
      // can't be chosen from the emptied list.
      ltbResult->selectedIndex = -1;
    }
    if (BoxText().IsEmpty() && back) {
      AllowAllKeys();
      SetOkEnabled(true);
    }
    EnableBackKey();
  } else {
    // TakePlaces has allowed every key after a back to an empty box and
    // set the back key.
    TakePlaces(found, returned, keyText, back, allowed, false);
    // Has to follow TakePlaces, which sets OK by the list's selection; an empty street box keeps
    // OK on even when no row is selected.
    if (BoxText().IsEmpty() && back) SetOkEnabled(true);
  }
  savedStreet = BoxText();
}

// Edits the number without a search. Keys other than digits, and digits beyond kMaxHouseDigits,
// leave the text as it is. place.numero follows the box at each key: back on "12" leaves "1" and
// the number 1, and an empty box gives 0.
void TPageMenuAddress::TypeHouseNumber(const DString& keyText, bool back) {
  std::string text = BoxText().Get_str();
  if (back) {
    text = text.substr(0, place_text::LastCharacterStart(text));
  } else if (!keyText.IsEmpty() && keyText[0] >= '0' && keyText[0] <= '9' && text.size() < place_text::kMaxHouseDigits) {
    text += keyText[0];
  }
  SetBoxText(DString(text.c_str()));
  AllowAllKeys();
  EnableBackKey();
  SetOkEnabled(true);
  if (btnOk != nullptr) btnOk->Invalidate();
  place.numero = text.empty() ? 0 : std::atoi(text.c_str());
}

void TPageMenuAddress::SearchCrossing(const DString& keyText, bool back) {
  TGeoCode query = QueryInLocality();
  query.calle = place.calle;
  query.masTexto2 = place.masTexto2;
  query.cruce = QueryText(keyText, back);
  if (back) {
    SetBoxText(query.cruce);
    // The box was set before this, so it shows an empty text while the engine is asked with a
    // space.
    if (query.cruce.IsEmpty()) query.cruce = " ";
  }
  VectorP<TGeoCode> found(5, 5, true);
  DString allowed;
  const int returned = app->EngineDoor().Geocode_a_Coords(query, &found, 0, kMaxPlaces, allowed);
  if (returned >= 1) {
    TakePlaces(found, returned, keyText, back, allowed, false);
    // FillList selects no row in the crossing step and so turns OK off; this turns it on again,
    // letting the user confirm without choosing a crossing.
    SetOkEnabled(true);
  }
  EnableBackKey();
}

// Makes a search's places the page's results and brings count, list, box, allowed keys and OK into
// line with them. Expects at least one place returned, and on back a box that is already
// shortened.
void TPageMenuAddress::TakePlaces(VectorP<TGeoCode>& found, int returned, const DString& keyText, bool back,
                                  const DString& allowed, bool upper) {
  ClearResults();
  for (int i = 0; i < found.Count(); ++i) results.Insert(found.At(i));
  // results now holds the same pointers, and FillList reads through them next, so the places must
  // outlive this clear.
  found.Clear(false);
  if (results.Count() > 0 && lblResultCount != nullptr) {
    lblResultCount->SetText(place_text::ResultCount(results.Count(), returned));
  }
  FillList();
  // False just for a back that emptied the box: then every key is allowed again instead of the
  // engine's set. Otherwise a typed key is added here, "MAD" and "R" giving "MADR".
  if (!BoxText().IsEmpty() || !back) {
    DString text = BoxText();
    if (!back) text << keyText.Get_str();
    if (upper) text.A_Mayusculas();
    SetBoxText(text);
    if (kbdKeyboardBox != nullptr) kbdKeyboardBox->SetAllowedChars(allowed);
  } else {
    AllowAllKeys();
  }
  if (step != kCrossing) SetOkEnabled(HasListSelection());
  EnableBackKey();
}

// Rebuilds the rows from results, one row per place in the same order, so that a row's index is
// also its index in results; SelectResult relies on this.
void TPageMenuAddress::FillList() {
  if (ltbResult == nullptr) return;
  ltbResult->items.Clear(true);
  const bool locality = step == kLocality;
  // One look-up for the rows' common icon.
  TDibIG* const icon = step != kHouseNumber && results.Count() > 0
                           ? resources.GetBitmap(locality ? "commonCity" : "commonStreet")
                           : nullptr;
  for (int i = 0; step != kHouseNumber && i < results.Count(); ++i) {
    const TGeoCode& row = *results.At(i);
    DString text = locality ? place_text::LocalityItem(row) : row.calle;
    if (step == kCrossing) text = row.cruce;
    ltbResult->AddItem(new TPDAUIEngineElementListBox::ListBoxItem(text, icon, nullptr));
  }
  ltbResult->EnsureItemVisible(0);
  ltbResult->selectedIndex = -1;
  // The first row is selected and copied to place at once, so OK can take it without a tap. A
  // crossing has to be picked, and until then place keeps the chosen street.
  if (step != kCrossing && ltbResult->items.Count() > 0) {
    ltbResult->selectedIndex = 0;
    place = *results.At(0);
  }
  SetOkEnabled(ltbResult->selectedIndex >= 0);
  ltbResult->Relayout();
}

// Loads the stored localities into results as if a search had found them, so the list and
// SelectResult treat both alike. Null and empty entries are skipped.
void TPageMenuAddress::ShowRecents() {
  ClearResults();
  TConfigRecent& recents = app->EngineDoor().Config().recentLocalities;
  recents.ReadRecents();
  for (int i = 0; i < recents.recents.Count(); ++i) {
    const DString* entry = recents.recents.At(i);
    if (entry == nullptr || entry->IsEmpty()) continue;
    auto* recent = new TGeoCode();
    place_text::ReadRecent(*entry, *recent);
    results.Insert(recent);
  }
  FillList();
}

// Takes the selected row and moves the page on: locality to street, street to house number, while
// a crossing ends the search through "ok".
void TPageMenuAddress::SelectResult() {
  if (ltbResult == nullptr) return;
  const int i = ltbResult->selectedIndex;
  if (step == kHouseNumber) {
    if (i < 0 || i >= ltbResult->items.Count()) return;
    // Number rows carry their value in userValue, so the range is checked against the list's items
    // and not against results.
    place.numero = ltbResult->items.At(i)->userValue;
    DString number;
    number << place.numero;
    SetBoxText(number);
    Invalidate();
    return;
  }
  // The range tests come first, as IsMore reads the row. A "..." row stands for no place and can't
  // be chosen.
  if (i < 0 || i >= results.Count() || place_text::IsMore(*results.At(i))) return;
  place = *results.At(i);
  if (step == kCrossing) {
    RaiseCommand(DString("ok"), 0, 0, false);
    return;
  }
  ClearResults();
  AllowAllKeys();
  if (step == kLocality) {
    DString recent = place.localidad;
    // A place without a country, such as a recent entry stored as a bare name, is stored again as
    // that name; one with a country keeps all the fields ReadRecent can split.
    if (!place.pais.IsEmpty()) {
      app->EngineDoor().ReCalcula_Coord_Geocode(place);
      recent = place_text::RecentText(place);
    }
    app->EngineDoor().Config().recentLocalities.Nuevo_Archivo(recent.Get_str());
    step = kStreet;
    app->EngineDoor().SetDefaultCountry(place.pais.Get_str());
  } else {
    step = kHouseNumber;
    if (kbdKeyboardBox != nullptr) kbdKeyboardBox->ShowDigitsView();
  }
  RefreshSearchType();
  SetFocus(txtValue);
}
