// An element's keyboard shortcut: modifier flags and a virtual-key code
// parsed from skin text such as "ctrl+shift+a" or "alt+VK_F5". The element
// owns its record and copies it whole.
#pragma once

#include <cstdint>

#include "DString.h"
#include "FontIG.h"

class TFicheroITV;

class TPDAUIEngineShortcut {
 public:
  // Stores the text and sets the flags and key from it. An empty text ends
  // the parse; flags are only ever set, a later key overrides an earlier one.
  void Parse(const DString& shortcutText);
  // The compiled skin cache keeps the text only and parses it again on read.
  void Write(TFicheroITV& stream) const;
  void Read(TFicheroITV& stream);

  // The code of a key name such as "VK_F5" (upper case), or 0.
  static int KeyCodeOfName(const char* name);

  uint8_t ctrl = 0;
  uint8_t alt = 0;
  uint8_t shift = 0;
  int32_t key = 0;
  DString text;
  // Not used by the parser.
  TFontIG font;
};
