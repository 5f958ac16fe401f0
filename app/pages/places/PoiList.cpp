/*
 * Fills the result list of a points-of-interest page and carries out what its mode asks for the
 * chosen place. A fill runs Clear, then NewPlaceRow and AddRow for each place, then EndFill, which
 * counts the rows and selects the first. Where Act or Cancel answers the engine's request, the
 * answer goes out before the page closes.
 */
#include "PoiList.h"

#include "GeoCode.h"
#include "PDAUIEngine.h"
#include "PlaceChooser.h"
#include "PlaceTexts.h"
#include "pages/search/PlaceRequest.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementPage.h"

namespace poi_list {

bool Choosable(const TGeoCode& place) {
  return place.nombre.Strcmp("...") != 0 && place.descripcion1.Strcmp("...") != 0;
}

void ShowCategory(TPDAUIEngineElement* button, TElementoGPS* category) {
  if (button == nullptr || category == nullptr) return;
  DString name;
  category->GetName(name);
  button->SetText(name);
}

void Clear(TPDAUIEngineElementListBox& list) {
  list.items.Clear(true);
  list.selectedIndex = -1;
}

// The row belongs to the caller until AddRow gives it to the list; a row that is never added has
// to be deleted by the caller.
TPDAUIEngineElementListBox::ListBoxItem* NewPlaceRow(int index, const TGeoCode& place) {
  auto* row = new TPDAUIEngineElementListBox::ListBoxItem(index);
  row->label = place.nombre;
  row->description = place_texts::DistanceAndAddress(place);
  return row;
}

void AddRow(TPDAUIEngineElementListBox& list, TPDAUIEngineElementListBox::ListBoxItem* row) {
  // Decided here and not in NewPlaceRow, because the caller may have extended the description in
  // between.
  row->descriptionShown = !row->description.IsEmpty();
  list.AddItem(row);
}

void EndFill(TPDAUIEngineElementPage& page, TPDAUIEngineElementListBox& list, TPDAUIEngineElement* footer,
             TPDAUIEngineElement* cancel, bool wrappedCount, bool focus) {
  if (footer != nullptr) footer->SetText(place_texts::CountText(*page.engine, list.items.Count(), wrappedCount));
  // The selection is not touched without rows; it stays at the -1 that Clear left.
  if (list.items.Count() == 0) {
    if (focus) page.SetFocus(cancel);
    return;
  }
  list.selectedIndex = 0;
  list.EnsureItemVisible(0);
  if (focus) page.SetFocus(&list);
}

void Act(TWayfenApp& app, TPDAUIEngineElementPage& page, int action, TGeoCode& place,
         std::unique_ptr<TGeoCode>& shownOnMap, TPlaceRequest& request) {
  switch (action) {
    case kGoThere:
      app.EngineDoor().Moving_Map_Goto_Geocode(place);
      page.Close(1);
      break;
    case kAnswerEngine:
      request.Answer(1, &place);
      page.Close(1);
      break;
    case kHandBack:
      page.Close(1);
      break;
    case kSelectOnMap:
      place_chooser::SelectOnMap(app, place, shownOnMap);
      break;
    default:
      break;
  }
}

void Cancel(TPDAUIEngineElementPage& page, TGeoCode& place, TPlaceRequest& request) {
  // A closing page has answered its opener already.
  if (page.closing) return;
  place.tipo = kGeoPOI;
  request.Answer(0, nullptr);
  page.Close(0);
}

}  // namespace poi_list
