/*
 * Turns registry text into a tree of keys and back, and holds the rules for comparing names. Parse
 * reads line by line: a key line selects the current key, and the value lines after it go through
 * ParseValue and SetValue into that key. Format writes the same form, so its output can be parsed
 * again. Tree entries are found by folded path, while each key also keeps its readable spelling
 * for writing. Nothing here locks or touches files; that is left to the caller.
 */
#include "RegistryFile.h"

#include <cstdlib>
#include <sstream>

#include "HexDigit.h"
#include "Text.h"

namespace zw_ui::registry {
namespace {

constexpr char kHeader[] = "ZunteWayfen registry 1";
constexpr const char16_t* kRoots[] = {u"HKEY_CLASSES_ROOT", u"HKEY_CURRENT_USER",
                                      u"HKEY_LOCAL_MACHINE", u"HKEY_USERS"};

// A name between quotes (quotes inside are escaped); the position after
// it, or npos.
size_t ReadQuoted(const std::string& line, size_t start, std::string& out) {
  if (start >= line.size() || line[start] != '"') return std::string::npos;
  // The next quote is surely the closing one, because quotes in a name are written as escapes.
  const size_t close = line.find('"', start + 1);
  if (close == std::string::npos) return std::string::npos;
  out = text::Unescape(line.substr(start + 1, close - start - 1));
  return close + 1;
}

bool ReadHex(const std::string& hex, std::vector<uint8_t>& out) {
  // Two digits make a byte, so an odd count is refused. "0aff" gives 10 and 255; empty text gives
  // empty data.
  if (hex.size() % 2) return false;
  out.clear();
  out.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = zw_text::HexDigitValue(hex[i]);
    const int low = zw_text::HexDigitValue(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    out.push_back(static_cast<uint8_t>(high * 16 + low));
  }
  return true;
}

// "Size"=4:10000000 gives the name Size, type 4 and the bytes 16, 0, 0, 0. On false the value may
// be partly filled and must be dropped.
bool ParseValue(const std::string& line, Value& value) {
  std::string name;
  const size_t after = ReadQuoted(line, 0, name);
  if (after == std::string::npos || after >= line.size() || line[after] != '=') return false;
  const std::string rest = line.substr(after + 1);
  const size_t colon = rest.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  char* end = nullptr;
  const unsigned long type = std::strtoul(rest.c_str(), &end, 10);
  // The number must end exactly at the colon, so "4x:" is refused.
  if (end != rest.c_str() + colon || type > 0xFFFFFFFFul) return false;
  value.name = text::FromUtf8(name);
  value.type = static_cast<DWORD>(type);
  return ReadHex(rest.substr(colon + 1), value.data);
}

std::string Quoted(const std::string& text) { return "\"" + text::Escape(text) + "\""; }

}  // namespace

std::u16string Fold(const std::u16string& text) {
  std::u16string folded = text;
  for (char16_t& c : folded) {
    // Folds only ASCII letters; others, such as ä and Ä, stay different.
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  }
  return folded;
}

bool IsRootName(const std::u16string& folded) {
  for (const char16_t* root : kRoots) {
    if (folded == root) return true;
  }
  return false;
}

// The pointer holds until the key's values are next added to or removed.
Value* FindValue(Key& key, const std::u16string& name) {
  const std::u16string folded = Fold(name);
  for (Value& value : key.values) {
    if (Fold(value.name) == folded) return &value;
  }
  return nullptr;
}

void SetValue(Key& key, Value value) {
  // A replaced value keeps its place in the list but takes the new spelling of its name.
  if (Value* existing = FindValue(key, value.name)) {
    *existing = std::move(value);
  } else {
    key.values.push_back(std::move(value));
  }
}

bool Parse(const std::string& content, Tree& tree) {
  tree.clear();
  std::istringstream lines(content);
  std::string line;
  if (!std::getline(lines, line)) return true;  // empty: a new registry
  // Accepts files saved with Windows line ends.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line != kHeader) return false;
  Key* current = nullptr;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      const std::u16string path = text::FromUtf8(text::Unescape(line.substr(1, line.size() - 2)));
      const std::u16string folded = Fold(path);
      const size_t slash = folded.find(u'\\');
      // Reset first, so that values below a key with an unknown root are skipped instead of
      // landing in the key before it.
      current = nullptr;
      if (!IsRootName(folded.substr(0, slash))) continue;
      // A key listed twice is merged, later values replacing earlier ones of the same name.
      Key& key = tree[folded];
      if (key.path.empty()) key.path = path;
      current = &key;
      continue;
    }
    Value value;
    if (current && ParseValue(line, value)) SetValue(*current, std::move(value));
  }
  return true;
}

std::string Format(const Tree& tree) {
  static const char kHex[] = "0123456789abcdef";
  std::string out = std::string(kHeader) + "\n";
  for (const auto& entry : tree) {
    const Key& key = entry.second;
    // Written even for a key without values, which would otherwise be lost on the next read.
    out += "[" + text::Escape(text::ToUtf8(key.path)) + "]\n";
    for (const Value& value : key.values) {
      out += Quoted(text::ToUtf8(value.name)) + "=" + std::to_string(value.type) + ":";
      for (const uint8_t byte : value.data) {
        // High half first, as ReadHex expects: 175 becomes "af".
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
      }
      out += "\n";
    }
  }
  return out;
}

}  // namespace zw_ui::registry
