// What the image and attachment viewers share: loading a photo of the user
// within the viewers' size bound, the zoom label and the zoom and marking
// events of their zoomable image box, and whether the zoom buttons are
// shown.
#pragma once

#include <memory>

#include "DString.h"

class TDibIGformat;
class TPDAUIEngineCommand;
class TPDAUIEngineElement;
class TPDAUIEngineElementImageZoomeableBox;
class TPDAUIEngineElementPage;
class TWayfenApp;

namespace viewers {

// The longest side a shown image keeps; larger ones are reduced.
constexpr int kMaxShownSide = 2048;
// The context-menu flags of the viewers' menu.
constexpr int kViewerMenuFlags = 4096;

// Loads the image file (PNG, JPEG, BMP and the engine's own format). The
// decoders read the picture's size from its header and refuse a picture
// too large for memory before they decode a row, so a hostile file costs
// no more than its header. Null, with the reason in error, when the file
// cannot be shown; otherwise the picture reduced to kMaxShownSide.
std::unique_ptr<TDibIGformat> LoadImageFile(const DString& file, DString& error);
// Whether the file is an "svg" drawing (shown in a plain image box).
bool IsSvg(const DString& file);
// "N %": the zoom factor times 100, truncated.
DString ZoomText(double zoom);
// The label shows the box's zoom; either may be missing from the skin.
void ShowZoom(TPDAUIEngineElement* label, const TPDAUIEngineElementImageZoomeableBox* box);
// Runs "viewFull", "viewOriginal", "zoomIn" or "zoomOut" on the box (when
// there is one); false for any other event.
bool Zoom(TPDAUIEngineElementImageZoomeableBox* box, const TPDAUIEngineCommand& event);
// The events both viewers answer alike: "load" shows the zoom and the whole
// picture, the zoom events, "refreshControls" the zoom label. True when the
// event was one of them; the box and the label may be missing.
bool TakeViewEvent(TPDAUIEngineElementPage* page, TPDAUIEngineElementImageZoomeableBox* box,
                   TPDAUIEngineElement* zoomLabel, const TPDAUIEngineCommand& event);
// Opens the viewers' context menu over the page, which hears
// "showToolsMenuEnd" when it closes.
void OpenContextMenu(TWayfenApp& app, TPDAUIEngineElementPage* page);
// Turns the box's point marking on or off, checks the marker button by it
// and lays the page out again; nothing without a box.
void ToggleMarking(TPDAUIEngineElementPage* page, TPDAUIEngineElementImageZoomeableBox* box,
                   TPDAUIEngineElement* marker);
// The zoom buttons (either may be missing) are shown unless the engine's
// setting hides them or the device has no pointer to press them with.
void ShowZoomButtons(TWayfenApp& app, TPDAUIEngineElement* zoomIn, TPDAUIEngineElement* zoomOut);
// Tells the user, without waiting, why the image cannot be shown.
void ReportImageError(TWayfenApp& app, const DString& error);

}  // namespace viewers
