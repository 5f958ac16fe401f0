// The font an element draws its text with: the family name that selects a
// renderer of the font manager, the pixel size and the style flags. A new
// description takes the font manager's default font name.
#pragma once

#include <cstdint>

#include "DString.h"

class IDC;
class TFicheroITV;
class TFontIG;

class TPDAUIEngineFontDescription {
 public:
  // The largest pixel size a skin's "fontSize" gives; larger ones read as it.
  static constexpr int32_t kMaxSize = 1000;

  TPDAUIEngineFontDescription();
  TPDAUIEngineFontDescription(const TPDAUIEngineFontDescription& other) = default;
  TPDAUIEngineFontDescription& operator=(const TPDAUIEngineFontDescription& other) = default;

  // Creates the engine's stock font for name, size and bold and keeps it.
  void CreateFont(IDC* dc);
  // One sub-attribute ("Bold", "Size" ...: an element's "font..." attribute
  // without its prefix); false for an unknown name. The stock font is not remade.
  bool SetAttribute(const char* subName, const char* value);
  // The value of a sub-attribute as the element's getter gives it; false
  // for an unknown name.
  bool GetAttribute(const char* subName, DString& out) const;
  // The compiled skin cache form. Read takes the default font name whatever
  // was stored, turns the stored size into the screen's with toScreen (when
  // given) and makes the stock font at that size.
  void Write(TFicheroITV& stream) const;
  void Read(TFicheroITV& stream, int32_t (*toScreen)(int32_t) = nullptr);
  // Names (case-sensitive), size, flags, ellipsis padding and orientation.
  bool operator==(const TPDAUIEngineFontDescription& other) const;
  bool operator!=(const TPDAUIEngineFontDescription& other) const { return !(*this == other); }

  DString name;
  int32_t size = 12;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool upperCase = false;
  bool lowercase = false;
  bool simplifyCharacters = false;
  bool bordered = false;
  bool shadowed = false;
  bool richText = false;
  // Pixels kept free before "...".
  int16_t paddingEllipsis = 0;
  // Degrees: 0, 90 or -90.
  int16_t orientation = 0;
  // The stock font of the engine library; it lives for the whole process.
  int32_t stockFontId = 0;
  TFontIG* stockFont = nullptr;

 private:
  bool* FlagNamed(const char* subName);
};
