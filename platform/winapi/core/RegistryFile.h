// The registry's keys and values, and their file form: UTF-8 lines, a key
// as "[path]", each of its values below it as "\"name\"=type:hex bytes";
// control characters, '%' and '"' in paths and names are percent escapes.
// The first line names the format; a file without it is not ours and is
// refused whole. Below it, reading takes what is well-formed and skips the
// rest.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "wintypes.h"

namespace zw_ui::registry {

struct Value {
  std::u16string name;
  DWORD type = 0;
  std::vector<uint8_t> data;
};

struct Key {
  std::u16string path;  // "HKEY_LOCAL_MACHINE\SOFTWARE\..." as first written
  std::vector<Value> values;
};

// Keys by their folded path, so that lookups ignore case.
using Tree = std::map<std::u16string, Key>;

std::u16string Fold(const std::u16string& text);
bool IsRootName(const std::u16string& folded);
// Value names compare without regard to case.
Value* FindValue(Key& key, const std::u16string& name);
void SetValue(Key& key, Value value);
// False (tree empty) when a non-empty text lacks the header line.
bool Parse(const std::string& text, Tree& tree);
std::string Format(const Tree& tree);

}  // namespace zw_ui::registry
