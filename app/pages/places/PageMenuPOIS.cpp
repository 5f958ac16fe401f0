/*
 * Lists the places the engine finds around a reference place and lets the user act on one of them.
 * The first "load" event settles the inputs: mode 4 searches the constructor's ids at once if the
 * engine has a position, while the other modes ask the user for a reference and then a category.
 * Both choosers answer through events, and waitingForReference tells the handlers whether the
 * answer belongs to this opening sequence. Accepted choices end in Fill, which renews results and
 * the list rows pointing into it, so the two must change together.
 */
#include "PageMenuPOIS.h"

#include <vector>

#include "ComandasZuntemap.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "PlaceChooser.h"
#include "PlaceListKeys.h"
#include "PlaceTexts.h"
#include "PoiList.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "PageMenuPOIDetail.h"

namespace {

// The engine's searches: the category tree, and the places around a reference.
constexpr int kSearchCategoryTree = 20;
constexpr int kSearchNear = 4;

// How the engine measures from the reference: from the position, from the
// map cursor, or from a place.
int ReferenceClass(const TGeoCode& reference) {
  if (reference.tipo == kGeoActual) return 0;
  return reference.tipo == kGeoSegundaPos ? 1 : 2;
}

// The decimal ids of a text such as "4613,4619".
std::vector<int> SplitIds(const DString& text) {
  // A comma and the closing zero both end a piece, so the last id needs no comma after it.
  // "4613,4619" gives 4613 and 4619; empty pieces are dropped, so ",4613," gives 4613 alone.
  std::vector<int> ids;
  DString piece;
  const char* p = text.Get_str();
  for (;; ++p) {
    if (*p == ',' || *p == '\0') {
      if (!piece.IsEmpty()) ids.push_back(piece.atoi());
      piece = "";
      if (*p == '\0') break;
    } else {
      const char one[2] = {*p, '\0'};
      piece << one;
    }
  }
  // Without ids (the map's context menu gives none) every category is searched.
  if (ids.empty()) ids.push_back(0);
  return ids;
}

}  // namespace

// Null texts become empty strings here, so the later strstr and Get_str calls need no null check.
TPageMenuPOIS::TPageMenuPOIS(TWayfenApp* appIn, const char* titleIn, int modeIn, const char* nameFilterIn,
                             const char* categoryIdsIn)
    : TPoiSearchPage(appIn, "pageMenuPOIS", titleIn, modeIn, kSearchCategoryTree, nameFilterIn),
      categoryIds(categoryIdsIn != nullptr ? categoryIdsIn : ""),
      nameFilter(nameFilterIn != nullptr ? nameFilterIn : "") {}

// The elements are looked up anew on each layout load. The first time only the starting state is
// set and the search waits for the "load" event; once shownOnce is set, the new elements are
// filled from the kept category and reference without asking the user again.
void TPageMenuPOIS::OnLayoutLoaded() {
  lblTitle = FindElementById(DString("lblTitle"));
  boxBodyHeader = FindElementById(DString("boxBodyHeader"));
  btnReference = FindElementById(DString("btnReference"));
  btnCategory = FindElementById(DString("btnCategory"));
  lstItems = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementById(DString("lstItems")));
  lblFooter = FindElementById(DString("lblFooter"));
  btnOk = FindElementById(DString("btnOk"));
  btnDetails = FindElementById(DString("btnDetails"));
  btnCancel = FindElementById(DString("btnCancel"));
  if (!shownOnce) {
    FirstLoad();
    return;
  }
  poi_list::ShowCategory(btnCategory, currentCategory);
  WriteReferenceLabel();
  Fill();
}

void TPageMenuPOIS::FirstLoad() {
  if (!title.IsEmpty() && lblTitle != nullptr) lblTitle->SetText(title);
  if (btnOk != nullptr) btnOk->SetEnabled(false);
  if (btnDetails != nullptr) btnDetails->SetEnabled(false);
  // Only a starting value: outside mode 4 the user is asked for a reference next, and mode 4 asks
  // the engine again in FirstLoadEvent.
  if (app->EngineDoor().GetGeocode(reference, kGeoActual)) WriteReferenceLabel();
  if (boxBodyHeader != nullptr) boxBodyHeader->SetVisible(true);
}

void TPageMenuPOIS::OnKeyDown(int keyCode, bool& handled, bool&) {
  // The buttons depend on the selection, so a key that moves it must refresh them too.
  handled = place_keys::MoveSelection(lstItems, keyCode);
  if (handled) RefreshButtons();
  Invalidate();
}

const TPDAUIEngineEventRow<TPageMenuPOIS> TPageMenuPOIS::kEvents[] = {
    {"load", &TPageMenuPOIS::FirstShow},
    {"changeReference", &TPageMenuPOIS::ChangeReference},
    {"changeReferenceEnd", &TPageMenuPOIS::ChangeReferenceEnd},
    {"changeCategory", &TPageMenuPOIS::ChangeCategory},
    {"changeCategoryEnd", &TPageMenuPOIS::ChangeCategoryEnd},
    {"listboxSelectedIndexChanged", &TPageMenuPOIS::RefreshButtons},
    {"showDetails", &TPageMenuPOIS::ShowDetails},
    {"ok", &TPageMenuPOIS::Ok},
    {"cancel", &TPageMenuPOIS::Cancel},
};

void TPageMenuPOIS::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) event.handled = 0;
}

// A repeated "load" must not ask the opening questions again, so shownOnce guards them. The flag
// also switches OnLayoutLoaded from its first-time branch to refilling.
void TPageMenuPOIS::FirstShow(TPDAUIEngineCommand&) {
  if (!shownOnce) FirstLoadEvent();
  shownOnce = true;
}

void TPageMenuPOIS::FirstLoadEvent() {
  // Outside mode 4 the flag must be set before ChangeReference, which closes the page if no
  // chooser can be made while the flag is set. Mode 4 falls back to kGeoSegundaPos when kGeoActual
  // is not to be had; with neither, the chooser opens without the flag, so cancelling it leaves
  // the page open.
  if (mode != kGoThereCategories) {
    waitingForReference = true;
    ChangeReference();
  } else if (app->EngineDoor().GetGeocode(reference, kGeoActual) ||
             app->EngineDoor().GetGeocode(reference, kGeoSegundaPos)) {
    WriteReferenceLabel();
    Fill();
  } else {
    ChangeReference();
  }
  if (btnCategory == nullptr) return;
  // The test order matters: "4613,4619" shows {R217}, and {U85} needs 4613 without the other two.
  // Any other text leaves the button as it is.
  if (categoryIds.strstr("4619") >= 0 || categoryIds.strstr("4620") >= 0) {
    btnCategory->SetText(place_texts::Translated(*engine, "{R217}"));
  } else if (categoryIds.strstr("4613") >= 0) {
    btnCategory->SetText(place_texts::Translated(*engine, "{U85}"));
  }
}

// The first non-empty entry of descRef wins; the fixed texts chosen by tipo serve places that have
// none.
void TPageMenuPOIS::WriteReferenceLabel() {
  if (btnReference == nullptr) return;
  for (const DString& described : reference.descRef) {
    if (!described.IsEmpty()) {
      btnReference->SetText(described);
      return;
    }
  }
  const char* text = reference.tipo == kGeoActual       ? "{J41}"
                    : reference.tipo == kGeoCasa       ? "{R109}"
                    : reference.tipo == kGeoSegundaPos ? "{E235}"
                    : reference.tipo == kGeoBaliza     ? "{L2}"
                                                       : nullptr;
  if (text != nullptr) {
    btnReference->SetText(place_texts::Translated(*engine, text));
    return;
  }
  // Any other place (a saved destination, an address) shows its short form:
  // the label would go on naming the reference given before.
  DString shortForm;
  reference.A_StrCurt(shortForm);
  btnReference->SetText(shortForm);
}

// Mode 4 runs one search per id and appends its places to results, id after id; the other modes
// run a single search for currentCategory. The mode 4 branch only adds, so results must be emptied
// first.
void TPageMenuPOIS::FindPlaces() {
  results.Clear(true);
  const int referenceClass = ReferenceClass(reference);
  if (mode != kGoThereCategories) {
    app->EngineDoor().GetProximityPOIS(kSearchNear, currentCategory, referenceClass, reference,
                                       nameFilter.Get_str(), &categoryTree, &results);
    return;
  }
  VectorP<TElementoGPS> scratch(10, 10, true);
  for (const int category : SplitIds(categoryIds)) {
    VectorS<TGeoCode> found;
    app->EngineDoor().GetProximityPOIS(kSearchNear, category, referenceClass, reference, nameFilter.Get_str(),
                                       &scratch, &found);
    for (int i = 0; i < found.Count(); ++i) results.Insert(*found.At(i));
  }
}

// The rows are cleared before FindPlaces empties results, because each row's data points to an
// element of it. New rows are made only when the search is over and results no longer grows.
void TPageMenuPOIS::Fill() {
  if (lstItems == nullptr) return;
  poi_list::Clear(*lstItems);
  FindPlaces();
  for (int i = 0; i < results.Count(); ++i) {
    TGeoCode* found = results.At(i);
    auto* row = poi_list::NewPlaceRow(i, *found);
    row->data = found;
    poi_list::AddRow(*lstItems, row);
  }
  poi_list::EndFill(*this, *lstItems, lblFooter, btnCancel, true);
  RefreshButtons();
  Relayout();
}

void TPageMenuPOIS::RefreshButtons() {
  const bool selected = lstItems != nullptr && lstItems->selectedIndex >= 0;
  if (btnOk != nullptr) btnOk->SetEnabled(selected);
  if (btnDetails != nullptr) btnDetails->SetEnabled(selected);
  Invalidate();
}

void TPageMenuPOIS::ChangeReference() {
  auto chooser = place_chooser::NewChooser(app, false);
  if (chooser == nullptr) {
    if (waitingForReference) Close(0);
    return;
  }
  chooser->returnEvent = TPDAUIEngineCommand(nullptr, "changeReferenceEnd");
  engine->OpenPage(std::move(chooser));
}

// During the opening sequence an accepted reference leads on to the category question, and the
// list is filled after that; a later change refills at once with the category kept. The answer
// goes into a local place first, so a cancelled change leaves reference untouched.
void TPageMenuPOIS::ChangeReferenceEnd(TPDAUIEngineCommand& event) {
  TGeoCode chosen;
  const bool ok = event.result != 0 && place_chooser::ChosenPlace(event.sender, chosen);
  if (!ok) {
    // Cancelling the first choice leaves the page through "cancel", which
    // answers an engine request once.
    if (waitingForReference) Cancel();
    return;
  }
  reference = chosen;
  WriteReferenceLabel();
  if (waitingForReference) {
    ChangeCategory();
  } else {
    Fill();
  }
}

void TPageMenuPOIS::ChangeCategory() {
  if (rootCategory == nullptr || OpenCategoryChooser(DString())) return;
  // Without a tree to choose from, every category is searched.
  TakeCategory(rootCategory);
  waitingForReference = false;
  Fill();
}

void TPageMenuPOIS::ChangeCategoryEnd(TPDAUIEngineCommand& event) {
  TElementoGPS* chosen = event.result != 0 ? place_chooser::ChosenCategory(event.sender) : nullptr;
  // The flag is read and cleared before anything else, since it covers the opening sequence only.
  // Cancelling then leaves the page, while cancelling a later change keeps the category and the
  // list.
  const bool waiting = waitingForReference;
  waitingForReference = false;
  if (chosen != nullptr) {
    TakeCategory(chosen);
    Fill();
  } else if (waiting) {
    Cancel();
  }
}

void TPageMenuPOIS::TakeCategory(TElementoGPS* category) {
  currentCategory = category;
  poi_list::ShowCategory(btnCategory, category);
}

void TPageMenuPOIS::ShowDetails(TPDAUIEngineCommand&) {
  // The event can arrive with nothing selected, so the index is checked against results before
  // use.
  if (lstItems == nullptr || !results.IsValid(lstItems->selectedIndex)) return;
  engine->OpenPage(
      std::make_unique<TPageMenuPOIDetail>(app, *results.At(lstItems->selectedIndex), reference, true));
}

void TPageMenuPOIS::Ok(TPDAUIEngineCommand&) {
  // A closing page has answered its opener already.
  if (closing) return;
  if (lstItems == nullptr || !results.IsValid(lstItems->selectedIndex)) return;
  // The kind is set on the copy before Choosable and Act see it; the entry in results stays as the
  // engine gave it.
  place = *results.At(lstItems->selectedIndex);
  place.tipo = kGeoPOI;
  if (!poi_list::Choosable(place)) return;
  // The categories' mode goes there as the plain one does.
  poi_list::Act(*app, *this, mode == kGoThereCategories ? kGoThere : mode, place, shownOnMap, request);
}

void TPageMenuPOIS::Cancel() {
  poi_list::Cancel(*this, place, request);
}
