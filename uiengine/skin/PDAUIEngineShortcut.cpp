/*
 * Turns shortcut text into modifier flags and a key code, and moves that text through a stream.
 * Parse does the work: it splits the text at "+" and tests each part as a modifier, then as a key
 * name, then as a number or character. Read goes through Parse as well, so flags and key are
 * derived again from the stored text.
 */
#include "PDAUIEngineShortcut.h"

#include "FicheroITV.h"
#include "Vectors.h"

namespace {

struct KeyName {
  const char* name;
  int code;
};

// VK_CANCEL is the Escape code here, as the skins expect.
const KeyName kKeyNames[] = {
    {"VK_ADD", 107},     {"VK_SUBTRACT", 109}, {"VK_RETURN", 13},   {"VK_ESCAPE", 27},  {"VK_RIGHT", 39},
    {"VK_LEFT", 37},     {"VK_UP", 38},        {"VK_DOWN", 40},     {"VK_CLEAR", 12},   {"VK_NUMPAD0", 96},
    {"VK_NUMPAD1", 97},  {"VK_NUMPAD2", 98},   {"VK_NUMPAD3", 99},  {"VK_NUMPAD4", 100}, {"VK_NUMPAD5", 101},
    {"VK_NUMPAD6", 102}, {"VK_NUMPAD7", 103},  {"VK_NUMPAD8", 104}, {"VK_NUMPAD9", 105}, {"VK_MULTIPLY", 106},
    {"VK_DECIMAL", 110}, {"VK_F1", 112},       {"VK_F2", 113},      {"VK_F3", 114},     {"VK_F4", 115},
    {"VK_F5", 116},      {"VK_F6", 117},       {"VK_F7", 118},      {"VK_F8", 119},     {"VK_F9", 120},
    {"VK_F10", 121},     {"VK_F11", 122},      {"VK_END", 35},      {"VK_HOME", 36},    {"VK_ACCEPT", 30},
    {"VK_PRIOR", 33},    {"VK_NEXT", 34},      {"VK_CANCEL", 27},
};

}  // namespace

int TPDAUIEngineShortcut::KeyCodeOfName(const char* name) {
  const DString key(name);
  for (const KeyName& k : kKeyNames) {
    if (key.Strcmp(k.name) == 0) return k.code;
  }
  // Parse takes 0 as "no such name" and goes on to the number or character test, so no table entry
  // may have code 0.
  return 0;
}

void TPDAUIEngineShortcut::Parse(const DString& shortcutText) {
  text = shortcutText;
  if (text.IsEmpty()) return;
  VectorS<DString> parts;
  text.Separa_En_Palabras("+", parts);
  for (int i = 0; i < parts.Count(); ++i) {
    // Upper-casing a copy lets "ctrl" and "vk_f5" match the exact comparisons, while text keeps
    // its original case.
    DString part(*parts.At(i));
    part.A_Mayusculas();
    if (part.Strcmp("CTRL") == 0) {
      ctrl = 1;
    } else if (part.Strcmp("SHIFT") == 0) {
      shift = 1;
    } else if (part.Strcmp("ALT") == 0) {
      alt = 1;
    } else if (const int code = KeyCodeOfName(part.Get_str())) {
      key = code;
    } else if (!part.IsEmpty()) {
      // "65" gives key 65; "a", upper-cased by now, has no numeric value and gives the code of
      // "A", also 65.
      const int value = part.atoi();
      key = value != 0 ? value : static_cast<int>(static_cast<signed char>(part[0]));
    }
  }
}

void TPDAUIEngineShortcut::Write(TFicheroITV& stream) const {
  stream << text.Get_str();
}

void TPDAUIEngineShortcut::Read(TFicheroITV& stream) {
  DString stored;
  stream >> stored;
  // Most elements have no shortcut: nothing to parse and nothing to clear.
  if (stored.IsEmpty() && text.IsEmpty()) return;
  Parse(stored);
}
