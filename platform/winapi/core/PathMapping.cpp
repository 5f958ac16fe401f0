#include <dirent.h>
#include <sys/stat.h>

#include <ctime>
#include <mutex>
#include <unordered_map>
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

// A name's code points under the case fold, four bytes each: two names
// match ignoring case exactly when their keys are equal. Code points past
// the 16-bit range match only themselves.
std::string FoldedKey(const std::string& name) {
  auto p = reinterpret_cast<const unsigned char*>(name.data());
  const auto end = p + name.size();
  std::string key;
  key.reserve(name.size() * 4);
  while (p != end) {
    char32_t c = zw_utf::NextFromUtf8(p, end, zw_utf::Invalid::Escape);
    if (c <= 0xFFFF) c = FoldCase(static_cast<char16_t>(c));
    key.append(reinterpret_cast<const char*>(&c), sizeof c);
  }
  return key;
}

// The names of one folder by folded key, each key with the first matching
// name in byte order, as the folder stood when it was read.
struct FolderListing {
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  timespec changed{};
  std::unordered_map<std::string, std::string> byKey;
};

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool Matches(const FolderListing& listing, const struct stat& st) {
  return listing.device == st.st_dev && listing.inode == st.st_ino && SameTime(listing.modified, st.st_mtim) &&
         SameTime(listing.changed, st.st_ctim);
}

// A folder whose entries changed this recently may change again within the
// same tick of the file system's clock without its times moving: it is
// read every time rather than remembered.
constexpr time_t kSettledSeconds = 2;
// Folders remembered at once; past that the listings start afresh. Very
// large folders are read every time rather than held in memory.
constexpr size_t kListingsKept = 128;
constexpr size_t kLargestListingKept = 20000;

bool Settled(const struct stat& st) {
  const time_t now = std::time(nullptr);
  return st.st_mtim.tv_sec + kSettledSeconds < now && st.st_ctim.tv_sec + kSettledSeconds < now;
}

bool ReadListing(const std::string& folder, FolderListing& listing) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return false;
  while (const dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    std::string& best = listing.byKey[FoldedKey(name)];
    if (best.empty() || name < best) best = std::move(name);
  }
  closedir(dir);
  return true;
}

// Looking a name up ignoring case reads the whole folder: start-up and
// page loads ask for many files that are not there (compiled pages, style
// variants, optional images), so the listings of settled folders are kept
// and checked against the folder's times at every lookup.
class ListingCache {
 public:
  std::string Find(const std::string& folder, const std::string& name) {
    struct stat st;
    if (stat(folder.empty() ? "." : folder.c_str(), &st) != 0) return {};
    const std::string key = FoldedKey(name);
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      auto kept = m_listings.find(folder);
      if (kept != m_listings.end() && Matches(kept->second, st)) return Lookup(kept->second, key);
    }
    FolderListing listing;
    listing.device = st.st_dev;
    listing.inode = st.st_ino;
    listing.modified = st.st_mtim;
    listing.changed = st.st_ctim;
    if (!ReadListing(folder, listing)) return {};
    const std::string found = Lookup(listing, key);
    if (Settled(st) && listing.byKey.size() <= kLargestListingKept) Keep(folder, std::move(listing));
    return found;
  }

 private:
  static std::string Lookup(const FolderListing& listing, const std::string& key) {
    auto it = listing.byKey.find(key);
    return it != listing.byKey.end() ? it->second : std::string();
  }
  void Keep(const std::string& folder, FolderListing&& listing) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_listings.size() >= kListingsKept) m_listings.clear();
    m_listings[folder] = std::move(listing);
  }

  std::mutex m_mutex;
  std::unordered_map<std::string, FolderListing> m_listings;
};

// The entry of the folder whose name equals name ignoring case (the first in
// byte order when several do); empty when none does.
std::string FindIgnoringCase(const std::string& folder, const std::string& name) {
  static ListingCache* const cache = new ListingCache();  // outlives every static user
  return cache->Find(folder, name);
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
