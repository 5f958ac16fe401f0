// A data item's paint-time refresh: the value's text and colour into its
// label, the unit into the units label of the item's box (or after the
// value), the progress pair's rows, and the coordinate regrouping.
#pragma once

#include <cstdint>

#include "ColorIG.h"
#include "DString.h"
#include "DataItemChildren.h"

class TPDAUIEngineElement;
class TPDAUIEngineElementBox;
class TValCampo;

namespace dataitem {

// What a refresh may change in the item's own parts: a refresh that leaves
// it alike leaves nothing to paint again.
struct TShownLook {
  DString text;
  TColorIG colour;
  bool labelShown = false;
  int32_t barValue = 0;
  bool barShown = false;
  int32_t rows = 0;
  bool operator==(const TShownLook& other) const;
};
TShownLook LookOf(const TDataItemParts& parts, const TPDAUIEngineElementBox& item);

// The item's normal background as it stands: its kind and colour.
void KeepBackground(const TPDAUIEngineElement& item, int32_t& kind, int32_t& colour);
// Raises the item's context-menu command at (px, py), in its parent's
// coordinates, moved to the screen; false when the item has none.
bool RaiseContextMenu(TPDAUIEngineElement& item, int px, int py);

// What a field without value shows.
constexpr const char kNoValue[] = "--";
// The coordinate-format setting of grid references.
constexpr int32_t kGridReferenceFormat = 32;
// A progress item lower than this shows no bar.
constexpr int kProgressBarMinimumHeight = 32;

// The text of a value for its label: kNoValue without a value.
DString ValueText(const TValCampo& value);
// The label's text as it stands.
void ShowText(TDataItemParts& parts, const DString& text);
// A grid reference in groups of 3, 2, 5 and the rest.
DString GridReference(const DString& text);
// The colour of a value's text: light red, light blue, or the foreground.
TColorIG TextColour(const TValCampo& value, TColorIG foreground, bool anyAlertIsRed);
// The progress pair; true when the item's rows changed.
bool ShowProgress(TDataItemParts& parts, TPDAUIEngineElementBox& item, const TValCampo& value, TColorIG colour);
// The label and the unit; true when a units label changed its text.
bool ShowValue(TDataItemParts& parts, TPDAUIEngineElementBox& item, const TValCampo& value, TColorIG colour,
               bool twoLinesByDefault);

}  // namespace dataitem
