#include "PlaceRequest.h"

#include "EngineDoor.h"
#include "GeoCode.h"

TPlaceRequest::TPlaceRequest(TEngineDoor& engineIn, bool held) : engine(engineIn), open(held) {}

TPlaceRequest::~TPlaceRequest() { Answer(0, nullptr); }

void TPlaceRequest::Answer(int result, TGeoCode* place) {
  if (!open) return;
  // Closed first: what the engine does with the answer may end the page.
  open = false;
  engine.EndAskGeoCode(result, place);
}
