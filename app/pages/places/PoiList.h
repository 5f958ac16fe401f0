// What the points-of-interest list and the name search share: their result
// rows, the end of a fill (the count in the footer, the first row selected
// and focused), and what the page does with the chosen place by its mode.
#pragma once

#include <memory>

#include "elements/PDAUIEngineElementListBox.h"

class TElementoGPS;
class TGeoCode;
class TPlaceRequest;
class TPDAUIEngineElement;
class TPDAUIEngineElementPage;
class TWayfenApp;

namespace poi_list {

// What the chosen place is for; the pages' modes keep these values.
enum Action : int { kGoThere = 0, kAnswerEngine = 1, kHandBack = 2, kSelectOnMap = 3 };

// A place that stands for "more": it cannot be chosen.
bool Choosable(const TGeoCode& place);

// The category's name on the category button; nothing without either.
void ShowCategory(TPDAUIEngineElement* button, TElementoGPS* category);

// Empties the list and its selection.
void Clear(TPDAUIEngineElementListBox& list);
// A new row for the place: its name, and its distance and address as the
// description. The caller may add to both before AddRow.
TPDAUIEngineElementListBox::ListBoxItem* NewPlaceRow(int index, const TGeoCode& place);
// Adds the row (the list owns it); its description shows when it has one.
void AddRow(TPDAUIEngineElementListBox& list, TPDAUIEngineElementListBox::ListBoxItem* row);
// After a fill: the footer counts the rows; the first row is selected and,
// when focus is true, focused; without rows the cancel button is.
void EndFill(TPDAUIEngineElementPage& page, TPDAUIEngineElementListBox& list, TPDAUIEngineElement* footer,
             TPDAUIEngineElement* cancel, bool wrappedCount, bool focus = true);

// Does with the chosen place what the action says: goes there, answers
// the engine's request, hands it back (closing the page with 1) or selects
// it on the map (the page stays). Any other action does nothing.
void Act(TWayfenApp& app, TPDAUIEngineElementPage& page, int action, TGeoCode& place,
         std::unique_ptr<TGeoCode>& shownOnMap, TPlaceRequest& request);
// Leaves without a place (once): the engine hears it when the page holds
// its request.
void Cancel(TPDAUIEngineElementPage& page, TGeoCode& place, TPlaceRequest& request);

}  // namespace poi_list
