#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "NativeFs.h"
#include "PathInternal.h"
#include "Utf8Codec.h"
#include "winerror_.h"
#include "winfile.h"

namespace {

struct FoundName {
  std::string native;  // the entry's name on disk
  std::u16string name;
};

// A search in progress: the matching names, taken when the search started,
// handed out one by one (their details read as each is handed out).
class Search : public zw_handle::Object {
 public:
  Search(std::string folder, std::vector<FoundName> names)
      : folder_(std::move(folder)), names_(std::move(names)) {}

  // Fills data with the next entry that still exists; false when none is left.
  bool Next(WIN32_FIND_DATAW& data);

 private:
  std::string folder_;
  std::vector<FoundName> names_;
  size_t next_ = 0;
};

bool Search::Next(WIN32_FIND_DATAW& data) {
  while (next_ < names_.size()) {
    const FoundName& found = names_[next_++];
    const std::string path = folder_ + '/' + found.native;
    struct stat st;
    if (stat(path.c_str(), &st) != 0 && lstat(path.c_str(), &st) != 0) continue;
    data = WIN32_FIND_DATAW{};
    data.dwFileAttributes = zw_fs::AttributesOf(st);
    data.ftCreationTime = zw_fs::ToFileTime(st.st_mtim);
    data.ftLastAccessTime = zw_fs::ToFileTime(st.st_atim);
    data.ftLastWriteTime = zw_fs::ToFileTime(st.st_mtim);
    const uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(size);
    std::copy(found.name.begin(), found.name.end(), data.cFileName);
    return true;
  }
  return false;
}

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool FoldedLess(const std::u16string& a, const std::u16string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char16_t x, char16_t y) {
    return zw_path::detail::FoldCase(x) < zw_path::detail::FoldCase(y);
  });
}

// The names of the folder that match the pattern, in case-insensitive order
// (byte order between names that differ only in case). Names too long for
// WIN32_FIND_DATAW are left out.
std::vector<FoundName> MatchingNames(DIR* dir, std::u16string_view pattern) {
  std::vector<FoundName> names;
  while (const dirent* entry = readdir(dir)) {
    const std::string native = entry->d_name;
    if (native == "." || native == "..") continue;
    std::u16string name = zw_utf::Utf8ToUtf16(native, zw_utf::Invalid::Escape);
    if (name.size() >= MAX_PATH || !zw_path::MatchesPattern(name, pattern)) continue;
    names.push_back(FoundName{native, std::move(name)});
  }
  std::sort(names.begin(), names.end(), [](const FoundName& a, const FoundName& b) {
    if (FoldedLess(a.name, b.name)) return true;
    if (FoldedLess(b.name, a.name)) return false;
    return a.native < b.native;
  });
  return names;
}

// The folder part of a search pattern in native form ("." when the pattern
// names no folder); false, with the last error set, when it is not a folder.
bool SearchFolder(std::u16string_view pattern, size_t nameStart, std::string& folder) {
  if (nameStart == 0) {
    folder = ".";
    return true;
  }
  const std::u16string part(pattern.substr(0, nameStart == 1 ? 1 : nameStart - 1));
  return zw_fs::MapPath(part.c_str(), folder);
}

}  // namespace

HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
  if (!pattern || !data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const std::u16string_view text(pattern);
  size_t nameStart = text.size();
  while (nameStart > 0 && !IsSeparator(text[nameStart - 1])) --nameStart;
  std::string folder;
  if (!SearchFolder(text, nameStart, folder)) return INVALID_HANDLE_VALUE;
  DIR* dir = opendir(folder.c_str());
  if (!dir) {
    SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : zw_error::FromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  const std::u16string_view namePattern = text.substr(nameStart);
  std::vector<FoundName> names;
  if (!namePattern.empty()) names = MatchingNames(dir, namePattern);
  closedir(dir);
  auto search = std::make_shared<Search>(folder, std::move(names));
  if (!search->Next(*data)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  return zw_handle::Insert(std::move(search));
}

BOOL FindNextFileW(HANDLE search, LPWIN32_FIND_DATAW data) {
  const std::shared_ptr<Search> object = zw_handle::FindAs<Search>(search);
  if (!object || !data) {
    SetLastError(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!object->Next(*data)) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  return TRUE;
}

BOOL FindClose(HANDLE search) {
  if (!zw_handle::FindAs<Search>(search) || !zw_handle::Erase(search)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
