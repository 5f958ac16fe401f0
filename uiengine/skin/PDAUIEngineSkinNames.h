// How skins and themes are told apart by their names. Two rules:
// - a skin is of a kind when its name holds the kind's word, as written
//   ("darkness" for the dark skins, "quelt" for the key-driven ones, ...);
// - a theme is a night theme when its name holds "dark"; the night variant
//   of a theme is its name with "dark" appended.
// Files made for a landscape or a square screen are named after the plain
// file with kLandscapeVariant or kSquareVariant appended to the stem.
#pragma once

#include "DString.h"

namespace skin_names {

// The words of the skin kinds.
constexpr char kDarkness[] = "darkness";
constexpr char kQuelt[] = "quelt";
constexpr char kDuredi[] = "duredi";
constexpr char kAndroid[] = "android";
constexpr char kMorvanta[] = "morvanta";
constexpr char kBrelissa[] = "brelissa";

constexpr char kLandscapeVariant[] = "Landscape";
constexpr char kSquareVariant[] = "Square";

// Whether the skin named skinName is of the kind.
bool IsSkinOfKind(const DString& skinName, const char* kind);
// The same for the skin in force; false before there are skin settings.
bool SkinInForceIsOfKind(const char* kind);
// Whether a skin's name or title is the kind's word itself, with its first
// letter in either case ("Quelt" or "quelt").
bool IsKindWord(const DString& name, const char* kind);

// The name of a file's variant for a landscape screen: stem + "Landscape."
// + extension.
DString LandscapeFileOf(const DString& stem, const char* extension);

// Whether the theme (or a theme-list entry naming it) is a night theme.
bool IsNightTheme(const DString& theme);
// The night variant of a theme.
DString NightVariantOf(const DString& theme);
// The theme whose night variant this is; a name that is no night variant
// (or "dark" alone) stays as it is.
DString DayThemeOf(const DString& theme);

}  // namespace skin_names
