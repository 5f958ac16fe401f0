// The skin-wide settings: one record, embedded in the engine, that every
// element and manager reaches through g_skinSettings while the engine lives.
// LoadSkin fills most fields from the skin's description; the window fills
// the screen fields. Plain data: readers take the fields as they are.
#pragma once

#include <cstdint>

#include "ColorIG.h"
#include "DString.h"
#include "skin/PDAUIEngineStyleSheet.h"
#include "skin/PDAUIEngineTheme.h"
#include "skin/PDAUIEngineUserControlTrees.h"

class TvarConfig;

class TPDAUIEngineSkinSettings {
 public:
  static constexpr int kCommonBitmapCount = 27;
  // Indices into commonBitmapNames.
  enum CommonBitmap : int {
    kCommonCheck,
    kCommonCheckBox,
    kCommonMoreItems,
    kCommonMoreItemsExpanded,
    kCommonMoreItemsInverse,
    kCommonRadioButton,
    kCommonRadioButtonChecked,
    kCommonRadioButtonFocus,
    kCommonComboBoxDown,
    kCommonComboBoxDownPressed,
    kCommonScrollBackground,
    kCommonScrollInner,
    kCommonScrollUp,
    kCommonScrollUpPressed,
    kCommonScrollUpLarge,
    kCommonScrollUpLargePressed,
    kCommonScrollDown,
    kCommonScrollDownPressed,
    kCommonScrollDownLarge,
    kCommonScrollDownLargePressed,
    kCommonScrollTrackHeader,
    kCommonScrollTrack,
    kCommonScrollTrackFooter,
    kCommonScrollTrackBack,
    kCommonScrollTrackSimple,
    kCommonScrollTransparentVerticalBorder,
    kCommonContextMenuAnimation,
  };

  TPDAUIEngineSkinSettings();
  TPDAUIEngineSkinSettings(const TPDAUIEngineSkinSettings&) = delete;
  TPDAUIEngineSkinSettings& operator=(const TPDAUIEngineSkinSettings&) = delete;

  // The engine library's font scale for the current UI scale.
  float GetFontScreenScale() const;

  DString applicationTitle{"Wayfen"};
  int32_t screenWidth = 240;
  int32_t screenHeight = 320;
  int32_t windowX = 0;
  int32_t windowY = 0;
  float uiScale = 1.0f;
  uint8_t scaleByDpi = 0;
  uint8_t scaleByScreenSize = 0;
  int32_t colorDepth = 16;
  float dpi = 96.0f;
  float referenceDpi = 96.0f;
  uint8_t landscape = 0;
  // Compared by pages to see whether they were built for this layout.
  int32_t layoutNumber = 0;
  uint8_t rightToLeft = 0;
  int32_t alphabetNumber = 0;
  // Degrees: 0, 90, 180 or 270.
  int32_t displayRotation = 0;
  // Letter view of the on-screen keyboard: 0 ABCDEF, 1 QWERTY, 2 AZERTY.
  int32_t keyboardLayout = 1;
  uint8_t pageTransitions = 0;
  uint32_t doubleClickTime = 0;
  // Not owned; when no page decides, its value says whether to paint with OpenGL.
  TvarConfig* openGLSetting = nullptr;
  DString skinName{"default"};
  DString secondSkinName;
  DString themeName;
  DString secondThemeName;
  // For every theme of the skin: name, "=", title and ";".
  DString themeList;
  int32_t skinVersion = 0;
  int32_t neededSkinVersion = 440;
  DString defaultSkinName{"default"};
  DString fallbackThemeName;
  DString author;
  DString title;
  DString description;
  uint8_t packedSkin = 0;
  uint8_t checkVersion = 1;
  int32_t fontSizeIncrement = 0;
  int32_t fontSizeIncrementRTL = 0;
  DString embeddedFontNames;
  DString fontName{"arial"};
  DString extraFontFolder;
  DString extraFontName;
  DString bitmapExtension{"png"};
  DString soundButton;
  DString soundClick;
  DString soundMessageBox;
  DString carMapPosition{"50;80"};
  DString carMapPosition3D{"50;80"};
  DString carMapPositionFullScreen;
  DString carMapPosition3DFullScreen;
  TColorIG transparencyColor = TColoresIG::F_Magenta;
  DString soundExtension{"wav"};
  // The first theme does the colour work and filters every bitmap but those
  // on its excluded list, which the second theme filters instead.
  TPDAUIEngineTheme theme;
  TPDAUIEngineTheme secondTheme;
  TPDAUIEngineStyleSheet styleSheet;
  // The user controls' files, read and styled by this sheet.
  TPDAUIEngineUserControlTrees userControlTrees;
  // Off unless a skin allows element animations.
  bool elementAnimationAllowed = false;
  // Bitmap names that carry per-state variants.
  DString stateImages;
  DString commonBitmapNames[kCommonBitmapCount];
};

// Points at the engine's settings from its construction until its destruction.
extern TPDAUIEngineSkinSettings* g_skinSettings;

// The settings that drawing and measuring read everywhere, with the values
// they have before a skin is loaded.
namespace zw_skin {

inline float UiScale() {
  return g_skinSettings != nullptr ? g_skinSettings->uiScale : 1.0f;
}

inline bool RightToLeft() {
  return g_skinSettings != nullptr && g_skinSettings->rightToLeft != 0;
}

inline TColorIG TransparencyColour() {
  return g_skinSettings != nullptr ? g_skinSettings->transparencyColor : TColoresIG::F_Magenta;
}

}  // namespace zw_skin
