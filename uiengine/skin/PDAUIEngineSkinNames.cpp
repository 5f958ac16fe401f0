/*
 * Classifies skins and themes by case-sensitive searches in their names, and builds or strips the
 * suffixes of their variants. Only the skin in force depends on shared state, the global settings.
 * The other functions work on their arguments alone.
 */
#include "PDAUIEngineSkinNames.h"

#include <cctype>
#include <cstring>

#include "PDAUIEngineSkinSettings.h"

namespace skin_names {

namespace {

constexpr char kNightSuffix[] = "dark";
constexpr int kNightSuffixLength = sizeof(kNightSuffix) - 1;

}  // namespace

bool IsSkinOfKind(const DString& skinName, const char* kind) {
  // The search gives a position, so 0, a match at the very start, counts too.
  return skinName.strstr(kind) >= 0;
}

bool SkinInForceIsOfKind(const char* kind) {
  return g_skinSettings != nullptr && IsSkinOfKind(g_skinSettings->skinName, kind);
}

bool IsKindWord(const DString& name, const char* kind) {
  if (name.IsEmpty() || kind[0] == '\0') return false;
  const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  const char* text = name.Get_str();
  return lower(text[0]) == lower(kind[0]) && std::strcmp(text + 1, kind + 1) == 0;
}

DString LandscapeFileOf(const DString& stem, const char* extension) {
  DString file(stem);
  file << kLandscapeVariant << "." << extension;
  return file;
}

bool IsNightTheme(const DString& theme) {
  return theme.strstr(kNightSuffix) >= 0;
}

DString NightVariantOf(const DString& theme) {
  DString night(theme);
  night << kNightSuffix;
  return night;
}

// Only a trailing suffix is cut: "bluedark" gives "blue", but "darkblue" comes back unchanged
// although IsNightTheme accepts it.
DString DayThemeOf(const DString& theme) {
  const int length = theme.Length();
  if (length <= kNightSuffixLength) return theme;
  if (theme.SubString(length - kNightSuffixLength).Strcmp(kNightSuffix) != 0) return theme;
  return theme.SubString(0, length - kNightSuffixLength);
}

}  // namespace skin_names
