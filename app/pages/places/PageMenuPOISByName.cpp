/*
 * Searches the engine for places by the name typed so far and acts on the chosen one. Opening asks
 * for a category; after that, on-screen keys and hardware characters both go into txtName, and the
 * searchElements event runs Fill, which rebuilds results, the rows and the keyboard's allowed
 * characters. SelectionChanged copies the selected result to place, on which Ok and ShowDetails
 * work. A result with a cantidad of 1 goes straight to OkEnd, while others open
 * TPageMenuPOISByNameDetails, whose chosen place comes back to OkEnd as an event.
 */
#include "PageMenuPOISByName.h"

#include "PDAUIEngine.h"
#include "PageMenuPOIDetail.h"
#include "PDAUIEngineEventName.h"
#include "PDAUIEngineKeyCodes.h"
#include "PlaceChooser.h"
#include "PlaceTexts.h"
#include "PoiList.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementKeyboardBox.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "pages/dialogs/KeyboardKeys.h"

namespace {

// The engine's category tree of a map's places.
constexpr int kSearchCategoryTree = 52;
// The name search: as typed, and the resolving of the chosen place.
constexpr int kSearchTyped = 0;
constexpr int kSearchResolve = 1;
constexpr int kSearchMax = 10;
constexpr int kSpace = 32;

// The place as the engine knows it best: its own record when the engine
// resolves it.
void Resolve(TWayfenApp& app, TGeoCode& place) {
  // The place is replaced as a whole when something is found, its kind included, and stays as it
  // was otherwise.
  VectorP<TGeoCode> found(5, 5, true);
  DString text;
  if (app.EngineDoor().Geocode_a_Coords(place, &found, kSearchResolve, kSearchMax, text) > 0 &&
      found.Count() > 0)
    place = *found.At(0);
}

}  // namespace

TPageMenuPOISByName::TPageMenuPOISByName(TWayfenApp* appIn, const char* titleIn, int modeIn, const char* mapFileIn)
    : TPoiSearchPage(appIn, "pageMenuPOISByName", titleIn, modeIn, kSearchCategoryTree, mapFileIn),
      mapFile(mapFileIn != nullptr ? mapFileIn : "") {}

void TPageMenuPOISByName::OnLayoutLoaded() {
  const char* const ids[] = {"lblTitle", "boxCountry", "btnCountry",     "btnCategory", "txtName",  "lblFooter",
                             "btnOk",    "btnDetails", "kbbKeyboardBox", "btnCancel"};
  TPDAUIEngineElement** const slots[] = {&lblTitle, &boxCountry, &btnCountry,     &btnCategory, &txtName, &lblFooter,
                                         &btnOk,    &btnDetails, &kbbKeyboardBox, &btnCancel};
  // The two tables run in parallel: the n-th id fills the n-th field, so a new entry must go to
  // the same position in both. lstItems stays outside because it needs a cast, which gives null if
  // the element is no list box.
  for (size_t i = 0; i < sizeof ids / sizeof ids[0]; ++i) *slots[i] = FindElementById(DString(ids[i]));
  lstItems = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementById(DString("lstItems")));
  app->EngineDoor().ClearRasterCache();
  if (boxCountry != nullptr) boxCountry->SetVisible(false);
  if (!title.IsEmpty() && lblTitle != nullptr) lblTitle->SetText(title);
}

// Backspace goes to the name as a key press and release, other codes as characters. Each one
// counts as handled, even a code that TypeCharacter ignores.
void TPageMenuPOISByName::OnChar(int character, bool& handled, bool&) {
  handled = true;
  if (character == kKeyBackspace) {
    Backspace();
  } else {
    TypeCharacter(character);
  }
}

const TPDAUIEngineEventRow<TPageMenuPOISByName> TPageMenuPOISByName::kEvents[] = {
    {"load", &TPageMenuPOISByName::FirstShow},
    {"space", &TPageMenuPOISByName::TypeSpace},
    {"back", &TPageMenuPOISByName::Backspace},
    {"searchElements", &TPageMenuPOISByName::Fill},
    {"listboxSelectedIndexChanged", &TPageMenuPOISByName::SelectionChanged},
    {"showDetails", &TPageMenuPOISByName::ShowDetails},
    {"zunteEngine_datosModificados", &TPageMenuPOISByName::RefreshKeyboard},
    {"ok", &TPageMenuPOISByName::Ok},
    {"okEnd", &TPageMenuPOISByName::OkEnd},
    {"cancel", &TPageMenuPOISByName::Cancel},
    {"changeCategory", &TPageMenuPOISByName::ChangeCategory},
    {"changeCategoryEnd", &TPageMenuPOISByName::ChangeCategoryEnd},
};

// A name without a row goes to TypeKey, which takes the keyboard's character keys and marks the
// rest as unhandled, so those keys need no rows of their own.
void TPageMenuPOISByName::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) TypeKey(event);
}

void TPageMenuPOISByName::FirstShow(TPDAUIEngineCommand&) {
  ChangeCategory();
  EnableKeyboardKeys();
}

// The keyboard's keys raise "key" and the character's code.
void TPageMenuPOISByName::TypeKey(TPDAUIEngineCommand& event) {
  // "key65" types the character 65. The length test leaves a bare "key" unhandled.
  if (event.name.strncmp("key", 3) == 0 && event.name.Length() > 3) {
    TypeCharacter(DString(event.name.Get_str() + 3).atoi());
  } else {
    event.handled = 0;
  }
}

void TPageMenuPOISByName::TypeSpace(TPDAUIEngineCommand&) {
  TypeCharacter(kSpace);
}

void TPageMenuPOISByName::ShowDetails(TPDAUIEngineCommand&) {
  engine->OpenPage(std::make_unique<TPageMenuPOIDetail>(app, place, TGeoCode(), false));
}

void TPageMenuPOISByName::RefreshKeyboard(TPDAUIEngineCommand&) {
  keyboard_keys::RefreshView(kbbKeyboardBox);
}

void TPageMenuPOISByName::EnableKeyboardKeys() {
  // There is no text to delete yet; Fill later sets "back" according to whether the name is empty.
  for (const char* command : {"back", "left", "right"}) keyboard_keys::Enable(kbbKeyboardBox, command, false);
  if (txtName != nullptr) SetFocus(txtName);
}

void TPageMenuPOISByName::TypeCharacter(int character) {
  if (txtName == nullptr || character <= 0) return;
  bool handled = false, noMore = false;
  txtName->OnChar(character, handled, noMore);
}

void TPageMenuPOISByName::Backspace() {
  if (txtName == nullptr) return;
  bool handled = false, noCharacters = false;
  // The key press may set off events that close the page or reload its layout. The watch must be
  // asked before txtName is read again, because the member exists only as long as the page does.
  Watch alive(this);
  txtName->OnKeyDown(kKeyBackspace, handled, noCharacters);
  if (!alive.PageAlive() || txtName == nullptr) return;
  handled = false;
  txtName->OnKeyUp(kKeyBackspace, handled, 0);
}

void TPageMenuPOISByName::Fill() {
  if (lstItems == nullptr) return;
  // The old rows go first, since their data points into results, which is emptied next.
  poi_list::Clear(*lstItems);
  results.Clear(true);
  TGeoCode query;
  query.tipo = kGeoPOI;
  query.nombre = txtName != nullptr ? txtName->GetAttribute("value") : DString();
  query.mapa = mapFile;
  query.capa = 0;
  VectorP<TGeoCode> found(5, 5, true);
  DString allowed;
  // If the search returns 0, "*" takes the place of the engine's text of allowed characters.
  if (app->EngineDoor().Geocode_a_Coords(query, &found, kSearchTyped, kSearchMax, allowed) == 0)
    allowed = "*";
  if (auto* keyboard = dynamic_cast<TPDAUIEngineElementKeyboardBox*>(kbbKeyboardBox)) keyboard->SetAllowedChars(allowed);
  for (int i = 0; i < found.Count(); ++i) results.Insert(*found.At(i));
  // A second loop makes the rows, so the pointers they keep are taken once results is complete.
  for (int i = 0; i < results.Count(); ++i) {
    const TGeoCode& match = *results.At(i);
    auto* row = poi_list::NewPlaceRow(i, match);
    row->data = results.At(i);
    // A group shows its size: with a cantidad of 3 the description "Centre" becomes "Centre, (3)",
    // and an empty one becomes "(3)".
    if (match.cantidad > 1) row->description << (row->description.IsEmpty() ? "" : ", ") << "(" << match.cantidad << ")";
    poi_list::AddRow(*lstItems, row);
  }
  keyboard_keys::Enable(kbbKeyboardBox, "back", !query.nombre.IsEmpty());
  poi_list::EndFill(*this, *lstItems, lblFooter, btnCancel, false);
  SelectionChanged();
  Relayout();
}

// Without a selection, place keeps its last value, so the buttons are what tells whether it is
// current. Details describe one place, so a group enables "ok" but not "showDetails".
void TPageMenuPOISByName::SelectionChanged() {
  const bool selected = lstItems != nullptr && results.IsValid(lstItems->selectedIndex);
  if (selected) place = *results.At(lstItems->selectedIndex);
  if (btnOk != nullptr) btnOk->SetEnabled(selected);
  if (btnDetails != nullptr) btnDetails->SetEnabled(selected && place.cantidad == 1);
  Invalidate();
}

void TPageMenuPOISByName::Ok(TPDAUIEngineCommand&) {
  if (lstItems == nullptr || !results.IsValid(lstItems->selectedIndex) || !poi_list::Choosable(place)) return;
  // A single place needs no further choice: OkEnd is called directly with an event that has no
  // sender, and so works on place as selected.
  if (place.cantidad == 1) {
    TPDAUIEngineCommand event(nullptr, "okEnd");
    OkEnd(event);
    return;
  }
  auto list = std::make_unique<TPageMenuPOISByNameDetails>(app, place);
  list->returnEvent = TPDAUIEngineCommand(nullptr, "okEnd");
  engine->OpenPage(std::move(list));
}

void TPageMenuPOISByName::OkEnd(TPDAUIEngineCommand& event) {
  if (closing) return;
  // Only an answer from the list page brings a new place; its result of 0 means the user
  // cancelled, and this page stays open with its selection. The direct call from Ok fails the cast
  // and keeps place.
  if (const auto* list = dynamic_cast<const TPageMenuPOISByNameDetails*>(event.sender)) {
    if (event.result == 0) return;
    place = list->ChosenPlace();
  }
  Resolve(*app, place);
  // Set after Resolve, which may have replaced the place together with its kind.
  place.tipo = kGeoPOI;
  poi_list::Act(*app, *this, mode, place, shownOnMap, request);
}

void TPageMenuPOISByName::Cancel() {
  poi_list::Cancel(*this, place, request);
}

void TPageMenuPOISByName::ChangeCategory() {
  if (OpenCategoryChooser(lblTitle != nullptr ? lblTitle->GetAttribute("label") : DString())) return;
  // Without a tree to choose from, every category is searched.
  TakeCategory(rootCategory);
  Fill();
}

void TPageMenuPOISByName::ChangeCategoryEnd(TPDAUIEngineCommand& event) {
  TElementoGPS* chosenCategory = event.result != 0 ? place_chooser::ChosenCategory(event.sender) : nullptr;
  // Cancelling before any category was taken leaves the page; later it keeps the category and the
  // list and only returns the focus to the name.
  if (chosenCategory != nullptr) {
    TakeCategory(chosenCategory);
    Fill();
  } else if (!categoryChosen) {
    Cancel();
    return;
  }
  categoryChosen = true;
  if (txtName != nullptr) SetFocus(txtName);
}

void TPageMenuPOISByName::TakeCategory(TElementoGPS* category) {
  currentCategory = category;
  // Set here as well, so that the path without a chooser counts as a first choice and a later
  // cancel does not leave the page.
  categoryChosen = true;
  poi_list::ShowCategory(btnCategory, category);
}

TPageMenuPOISByNameDetails::TPageMenuPOISByNameDetails(TWayfenApp* appIn, const TGeoCode& groupIn)
    : TAppPage(appIn, "pageMenuPOISByNameDetails"), group(groupIn) {}

void TPageMenuPOISByNameDetails::OnLayoutLoaded() {
  lblTitle = FindElementById(DString("lblTitle"));
  lstItems = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementById(DString("lstItems")));
  lblFooter = FindElementById(DString("lblFooter"));
  btnOk = FindElementById(DString("btnOk"));
  btnDetails = FindElementById(DString("btnDetails"));
  btnCancel = FindElementById(DString("btnCancel"));
}

const TPDAUIEngineEventRow<TPageMenuPOISByNameDetails> TPageMenuPOISByNameDetails::kEvents[] = {
    {"load", &TPageMenuPOISByNameDetails::Fill},
    {"listboxSelectedIndexChanged", &TPageMenuPOISByNameDetails::SelectionChanged},
    {"showDetails", &TPageMenuPOISByNameDetails::ShowDetails},
    {"ok", &TPageMenuPOISByNameDetails::Ok},
    {"cancel", &TPageMenuPOISByNameDetails::Cancel},
};

void TPageMenuPOISByNameDetails::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) event.handled = 0;
}

void TPageMenuPOISByNameDetails::ShowDetails(TPDAUIEngineCommand&) {
  auto details = std::make_unique<TPageMenuPOIDetail>(app, chosen, TGeoCode(), false);
  details->returnEvent = TPDAUIEngineCommand(nullptr, "showDetailsEnd");
  engine->OpenPage(std::move(details));
}

void TPageMenuPOISByNameDetails::Ok(TPDAUIEngineCommand&) {
  Close(1);
}

void TPageMenuPOISByNameDetails::Cancel(TPDAUIEngineCommand&) {
  Close(0);
}

// Repeats the name search with the group itself as the query, then adds an address to each place
// so that entries of the same name can be told apart.
void TPageMenuPOISByNameDetails::Fill() {
  if (lstItems == nullptr) return;
  poi_list::Clear(*lstItems);
  places.Clear(true);
  // The group's own coordinate is reset, so the query does not carry the position of the result it
  // was copied from.
  group.coord = TPuntoCoord();
  VectorP<TGeoCode> found(5, 5, true);
  DString text;
  // The limit grows with the group: a cantidad of 25 asks for up to 35 places, where the plain
  // limit of 10 would cut the list short.
  if (app->EngineDoor().Geocode_a_Coords(group, &found, kSearchTyped, group.cantidad + kSearchMax, text) !=
      0) {
    for (int i = 0; i < found.Count(); ++i) {
      // Worked on as a copy, whose descripcion1 is replaced by the one found at its coordinate; if
      // that lookup fails, the place keeps its own.
      TGeoCode single(*found.At(i));
      TGeoCode address;
      if (app->EngineDoor().Coords_a_Geocode(single.coord, 0, address))
        single.descripcion1 = address.descripcion1;
      places.Insert(single);
    }
  }
  for (int i = 0; i < places.Count(); ++i) {
    const TGeoCode& single = *places.At(i);
    auto* row = poi_list::NewPlaceRow(i, single);
    // With the label "Museum" and the descripcion1 "Main Street" the row reads "Museum - Main
    // Street".
    if (!single.descripcion1.IsEmpty()) row->label << " - " << single.descripcion1;
    poi_list::AddRow(*lstItems, row);
  }
  poi_list::EndFill(*this, *lstItems, lblFooter, btnCancel, false, focusToFirstVisibleElementOnLoad != 0);
  SelectionChanged();
  Relayout();
}

// The selected place is copied to chosen, which the opener reads through ChosenPlace after "ok"
// closes the page with 1.
void TPageMenuPOISByNameDetails::SelectionChanged() {
  const bool selected = lstItems != nullptr && places.IsValid(lstItems->selectedIndex);
  if (selected) chosen = *places.At(lstItems->selectedIndex);
  if (btnOk != nullptr) btnOk->SetEnabled(selected);
  if (btnDetails != nullptr) btnDetails->SetEnabled(selected);
  Invalidate();
}
