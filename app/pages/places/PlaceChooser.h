// How the place pages ask the user for a place from any source and read
// the answer: the pages open the chooser, wait for its return event and
// take the place it hands back.
#pragma once

#include <memory>

class DString;
class TElementoGPS;
class TGeoCode;
class TPDAUIEngineElement;
class TPDAUIEngineElementPage;
class TWayfenApp;

namespace place_chooser {

// A new chooser page in its hand-back mode (restricted: without the
// current and second positions); the caller opens it. Null when there is
// none to open.
std::unique_ptr<TPDAUIEngineElementPage> NewChooser(TWayfenApp* app, bool restricted);
// The place that a closed chooser, or a place page of this folder, hands
// back; false for any other page.
bool ChosenPlace(const TPDAUIEngineElement* page, TGeoCode& place);

// A new page that chooses a category under root (not owned; it outlives
// the page), with the title; null when there is none to open.
std::unique_ptr<TPDAUIEngineElementPage> NewCategoryChooser(TWayfenApp* app, TElementoGPS* root,
                                                            const DString& title);
// The category that a closed category chooser hands back; null for none.
TElementoGPS* ChosenCategory(const TPDAUIEngineElement* page);

// Whether a search page of the route simulator's place source (its code)
// exists; the current position and home need none.
bool HasSourcePage(int code);
// A new search page of the place source in its hand-back mode, with the
// title; null for a source without one.
std::unique_ptr<TPDAUIEngineElementPage> NewSourcePage(TWayfenApp* app, int code, const DString& title);

// Selects a copy of the place on the map (held in holder, which the caller
// keeps: the map forgets the place when it goes) and shows it there.
void SelectOnMap(TWayfenApp& app, const TGeoCode& place, std::unique_ptr<TGeoCode>& holder);

}  // namespace place_chooser
