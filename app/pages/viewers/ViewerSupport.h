// What the image and attachment viewers share: loading a photo of the user
// within the viewers' size bound, the zoom label's text, and whether the
// zoom buttons are shown.
#pragma once

#include <memory>

#include "DString.h"

class TDibIGformat;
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
// The zoom buttons are shown unless the engine's setting hides them or the
// device has no pointer to press them with.
bool ZoomButtonsShown(TWayfenApp& app);
// Tells the user, without waiting, why the image cannot be shown.
void ReportImageError(TWayfenApp& app, const DString& error);

}  // namespace viewers
