// The attachments of a place that the map information controls offer: the
// place's attachment field tells whether it has any, the map view shows
// them. Both answer false without an application, a map view or a place.
#pragma once

class TElementoGPS;
class TWayfenApp;

namespace widgets {

// True when the place has an attachment and the user has not hidden the
// "more" buttons.
bool OffersAttachments(TWayfenApp* app, TElementoGPS* place);
// Selects the place on the map and shows its attachments; false when there
// was nothing to show.
bool ShowAttachments(TWayfenApp* app, TElementoGPS* place);

}  // namespace widgets
