#include <dirent.h>
#include <sys/stat.h>

#include <vector>

#include "PathInternal.h"
#include "Utf8Codec.h"
#include "winfile.h"

namespace zw_path {
namespace {

using detail::FoldCase;

constexpr char kFontsFolder[] = "/usr/share/fonts/truetype/dejavu";

// A path split into the folder it starts from and the names below it (UTF-8).
struct NativeParts {
  std::string base;  // "/", the fonts folder, or "" for a relative path
  std::vector<std::string> names;
};

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

// Windows drops trailing dots and blanks of a name; "." and ".." keep theirs.
std::u16string_view TrimName(std::u16string_view name) {
  if (name == u"." || name == u"..") return name;
  while (!name.empty() && (name.back() == u'.' || name.back() == u' ')) name.remove_suffix(1);
  return name;
}

std::vector<std::u16string_view> SplitNames(std::u16string_view path) {
  std::vector<std::u16string_view> names;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    const std::u16string_view name = TrimName(path.substr(start, end - start));
    if (!name.empty()) names.push_back(name);
    start = end + 1;
  }
  return names;
}

NativeParts MapLexically(std::u16string_view path) {
  NativeParts parts;
  std::vector<std::u16string_view> names = SplitNames(path);
  size_t first = 0;
  if (!path.empty() && IsSeparator(path[0])) {
    parts.base = "/";
    if (names.size() >= 2 && EqualsIgnoringCase(names[0], u"windows") &&
        EqualsIgnoringCase(names[1], u"fonts")) {
      parts.base = kFontsFolder;
      first = 2;
    }
  }
  for (size_t i = first; i < names.size(); ++i) {
    parts.names.push_back(zw_utf::Utf16ToUtf8(names[i], zw_utf::Invalid::Escape));
  }
  return parts;
}

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + '/' + name;
}

std::string JoinFirst(const NativeParts& parts, size_t count) {
  std::string path = parts.base;
  for (size_t i = 0; i < count; ++i) path = Join(path, parts.names[i]);
  return path;
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.empty() ? "." : path.c_str(), &st) == 0;
}

// Compares two native names code point by code point under the case fold,
// without building wide copies (a folder scan compares every entry).
bool NativeNamesEqualIgnoringCase(const std::string& a, const std::string& b) {
  auto p = reinterpret_cast<const unsigned char*>(a.data());
  auto q = reinterpret_cast<const unsigned char*>(b.data());
  const auto pEnd = p + a.size();
  const auto qEnd = q + b.size();
  while (p != pEnd && q != qEnd) {
    const char32_t x = zw_utf::NextFromUtf8(p, pEnd, zw_utf::Invalid::Escape);
    const char32_t y = zw_utf::NextFromUtf8(q, qEnd, zw_utf::Invalid::Escape);
    if (x == y) continue;
    if (x > 0xFFFF || y > 0xFFFF) return false;
    if (FoldCase(static_cast<char16_t>(x)) != FoldCase(static_cast<char16_t>(y))) return false;
  }
  return p == pEnd && q == qEnd;
}

// The entry of the folder whose name equals name ignoring case (the first in
// byte order when several do); empty when none does.
std::string FindIgnoringCase(const std::string& folder, const std::string& name) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return {};
  std::string best;
  while (const dirent* entry = readdir(dir)) {
    const std::string candidate = entry->d_name;
    if (!best.empty() && candidate >= best) continue;
    if (NativeNamesEqualIgnoringCase(candidate, name)) best = candidate;
  }
  closedir(dir);
  return best;
}

// The path as written when it exists; else, from the deepest folder that
// exists as written, each further name as written or matched ignoring case,
// and the rest as written from the first name that matches nothing.
std::string Resolve(const NativeParts& parts) {
  std::string path = JoinFirst(parts, parts.names.size());
  if (parts.names.empty() || Exists(path)) return path;
  size_t known = parts.names.size() - 1;
  while (known > 0 && !Exists(JoinFirst(parts, known))) --known;
  path = JoinFirst(parts, known);
  for (size_t i = known; i < parts.names.size(); ++i) {
    const std::string exact = Join(path, parts.names[i]);
    if (Exists(exact)) {
      path = exact;
      continue;
    }
    const std::string match = FindIgnoringCase(path, parts.names[i]);
    if (match.empty()) {
      for (size_t j = i; j < parts.names.size(); ++j) path = Join(path, parts.names[j]);
      return path;
    }
    path = Join(path, match);
  }
  return path;
}

bool EndsWithExe(const std::string& name) {
  if (name.size() <= 4) return false;
  const std::u16string tail = zw_utf::Utf8ToUtf16(name.substr(name.size() - 4), zw_utf::Invalid::Escape);
  return EqualsIgnoringCase(tail, u".exe");
}

// Classic wildcard matching with one backtracking point: the last "*" seen.
bool Glob(std::u16string_view name, std::u16string_view pattern) {
  size_t n = 0, p = 0;
  size_t starP = std::u16string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == u'*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == u'?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::u16string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

}  // namespace

namespace detail {

// Lower case for the letters of Latin-1, Latin Extended-A, Greek and
// Cyrillic: the names a handheld's file system would meet.
char16_t FoldCase(char16_t c) {
  if (c < 0x80) return c >= u'A' && c <= u'Z' ? c + 32 : c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c == 0x130 || c == 0x131) return c;  // Turkish dotted and dotless i have no pair
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c | 1;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c & 1 ? c + 1 : c;
  if (c == 0x178) return 0xFF;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

std::string LastNameAsWritten(const WCHAR* path) {
  if (!path) return {};
  const std::vector<std::u16string_view> names = SplitNames(path);
  if (names.empty()) return {};
  return zw_utf::Utf16ToUtf8(names.back(), zw_utf::Invalid::Escape);
}

}  // namespace detail

std::string ToNative(const WCHAR* path) {
  if (!path) return {};
  NativeParts parts = MapLexically(path);
  const std::string native = Resolve(parts);
  if (parts.names.empty() || !EndsWithExe(parts.names.back()) || Exists(native)) return native;
  std::string& program = parts.names.back();
  program.resize(program.size() - 4);
  const std::string bare = Resolve(parts);
  return Exists(bare) ? bare : native;
}

std::u16string FromNative(const std::string& native) {
  std::u16string path = zw_utf::Utf8ToUtf16(native, zw_utf::Invalid::Escape);
  for (char16_t& c : path) {
    if (c == u'/') c = u'\\';
  }
  return path;
}

bool MatchesPattern(std::u16string_view name, std::u16string_view pattern) {
  if (Glob(name, pattern)) return true;
  return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == u".*" &&
         Glob(name, pattern.substr(0, pattern.size() - 2));
}

const char* FontsFolder() { return kFontsFolder; }

}  // namespace zw_path
