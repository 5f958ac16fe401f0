/*
 * Gives the skin settings their starting bitmap names and asks the engine library for the font
 * scale that belongs to uiScale.
 */
#include "PDAUIEngineSkinSettings.h"

#include "IDC.h"

namespace {

// The order must match the CommonBitmap enum, because the constructor copies by index: entry 5 is
// "commonRadioButton" and kCommonRadioButton is 5. With a name too few, the last entry would be a
// null pointer.
const char* const kCommonBitmapDefaults[TPDAUIEngineSkinSettings::kCommonBitmapCount] = {
    "commonCheck",
    "commonCheckBox",
    "commonMoreItems",
    "commonMoreItemsExpanded",
    "commonMoreItemsInverse",
    "commonRadioButton",
    "commonRadioButtonChecked",
    "commonRadioButtonFocus",
    "commonComboBoxDown",
    "commonComboBoxDownPressed",
    "commonScrollBackground",
    "commonScrollInner",
    "commonScrollUp",
    "commonScrollUpPressed",
    "commonScrollUpLarge",
    "commonScrollUpLargePressed",
    "commonScrollDown",
    "commonScrollDownPressed",
    "commonScrollDownLarge",
    "commonScrollDownLargePressed",
    "commonScrollTrackHeader",
    "commonScrollTrack",
    "commonScrollTrackFooter",
    "commonScrollTrackBack",
    "commonScrollTrackSimple",
    "commonScrollTransparentVerticalBorder",
    "commonContextMenuAnimation",
};

}  // namespace

// Null until an engine sets it, so early readers need a default.
TPDAUIEngineSkinSettings* g_skinSettings = nullptr;

TPDAUIEngineSkinSettings::TPDAUIEngineSkinSettings() {
  for (int i = 0; i < kCommonBitmapCount; ++i) commonBitmapNames[i] = kCommonBitmapDefaults[i];
}

float TPDAUIEngineSkinSettings::GetFontScreenScale() const {
  return IDC::GetFontScreenScale(uiScale);
}
