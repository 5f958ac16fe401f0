#include "SafeSave.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "FitxUtils.h"
#include "Idioma.h"
#include "winfile.h"

namespace {

std::atomic<long> g_failAfter{-1};
std::atomic<int> g_failCode{ENOSPC};

// What the user can do about a failed write, by the system's error.
const char* AdviceKey(int code) {
  switch (code) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return "{K337}";
    case EROFS:
    case EACCES:
    case EPERM: return "{K338}";
    default: return "{K339}";
  }
}

// The reason in the user's language: the key's sentence with the file and
// the system's own words for the error.
void SetError(DString& error, const char* key, const std::string& path, int code) {
  error = TIdiomas::Global().Rellena(key, {DString(path.c_str()), DString(strerror(code))});
}

// A write's failure, followed by what the user can do about it.
void SetWriteError(DString& error, const char* key, const std::string& path, int code) {
  SetError(error, key, path, code);
  error << ". " << TIdiomas::Global().Rellena(AdviceKey(code), {});
}

// Writes all of content to fd, honouring the simulated full disk.
bool WriteAll(int fd, const std::string& content, int& code) {
  size_t limit = content.size();
  const long failAfter = g_failAfter.load();
  if (failAfter >= 0 && static_cast<size_t>(failAfter) < limit) limit = static_cast<size_t>(failAfter);
  size_t done = 0;
  while (done < limit) {
    const ssize_t n = write(fd, content.data() + done, limit - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      code = n < 0 ? errno : EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  if (limit < content.size()) {
    code = g_failCode.load();
    return false;
  }
  return true;
}

// Makes the rename itself survive a power cut. The new contents are in
// place already; a folder that cannot be synced changes nothing.
void SyncFolderOf(const std::string& nativePath) {
  const size_t slash = nativePath.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : nativePath.substr(0, slash);
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

constexpr const char* kDamagedSuffix = ".damaged";
constexpr size_t kTempSuffixLength = 6;
constexpr const char* kFileLayerTempSuffix = ".$$$";

std::string FolderOf(const std::string& nativePath) {
  const size_t slash = nativePath.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : nativePath.substr(0, slash);
}

std::string NameOf(const std::string& nativePath) {
  const size_t slash = nativePath.rfind('/');
  return slash == std::string::npos ? nativePath : nativePath.substr(slash + 1);
}

std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
  closedir(dir);
  return names;
}

// The number of a kept copy of name: 1 for "<name>.damaged", n for
// "<name>.damaged.<n>"; 0 for any other file.
long CopyNumber(const std::string& entry, const std::string& name) {
  const std::string stem = name + kDamagedSuffix;
  if (entry.compare(0, stem.size(), stem) != 0) return 0;
  if (entry.size() == stem.size()) return 1;
  if (entry[stem.size()] != '.' || entry.size() > stem.size() + 9) return 0;
  const std::string digits = entry.substr(stem.size() + 1);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::strtol(digits.c_str(), nullptr, 10);
}

std::string CopyPath(const std::string& nativePath, long number) {
  std::string path = nativePath + kDamagedSuffix;
  if (number > 1) path += "." + std::to_string(number);
  return path;
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Whether six characters are a suffix of our temporary files: letters and
// digits of at least two of the three kinds (lower case, upper case,
// digits), so that a word or a number a user ends a name with ("backup",
// "202401") is not taken for one. CreateTemporary always mixes them.
bool IsDrawnSuffix(const std::string& suffix) {
  bool lower = false, upper = false, digit = false;
  for (const char c : suffix) {
    if (c >= 'a' && c <= 'z') lower = true;
    else if (c >= 'A' && c <= 'Z') upper = true;
    else if (c >= '0' && c <= '9') digit = true;
    else return false;
  }
  return int(lower) + int(upper) + int(digit) >= 2;
}

// A name our temporary files take: SaveFileSafely's "<stem>.XXXXXX", the
// stem a file name with an extension of its own, and the file layer's
// "<name>.$$$".
bool IsTemporaryName(const std::string& name) {
  const std::string fileLayer = kFileLayerTempSuffix;
  if (name.size() > fileLayer.size() && name.compare(name.size() - fileLayer.size(), fileLayer.size(), fileLayer) == 0)
    return true;
  if (name.size() < kTempSuffixLength + 4) return false;
  const size_t dot = name.size() - kTempSuffixLength - 1;
  if (name[dot] != '.' || !IsDrawnSuffix(name.substr(dot + 1))) return false;
  const std::string stem = name.substr(0, dot);
  const size_t extension = stem.rfind('.');
  return extension != std::string::npos && extension > 0 && extension + 1 < stem.size();
}

// Creates "<path>.XXXXXX" anew: six letters or digits drawn so that they
// always mix an upper-case letter and a digit, which is how the start tells
// these files from a user's (RemoveInterruptedSaves).
int CreateTemporary(const std::string& nativePath, std::string& temp) {
  static const char kUpper[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  static const char kDigits[] = "0123456789";
  static const char kAny[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937_64 random(std::random_device{}() ^ (uint64_t(getpid()) << 32));
  constexpr int kTries = 100;
  for (int i = 0; i < kTries; ++i) {
    std::string suffix(kTempSuffixLength, ' ');
    for (char& c : suffix) c = kAny[random() % (sizeof kAny - 1)];
    const size_t upper = random() % kTempSuffixLength;
    const size_t digit = (upper + 1 + random() % (kTempSuffixLength - 1)) % kTempSuffixLength;
    suffix[upper] = kUpper[random() % (sizeof kUpper - 1)];
    suffix[digit] = kDigits[random() % (sizeof kDigits - 1)];
    temp = nativePath + "." + suffix;
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

std::string EngineNativePath(const char* path) {
  TWideText wide(path != nullptr ? path : "");
  return zw_path::ToNative(wide.c_str());
}

bool SaveFileSafely(const std::string& nativePath, const std::string& content, DString& error) {
  // A temporary name of its own per save: two saves of one file at once
  // must not write into the same temporary file and publish it torn.
  std::string temp;
  const int fd = CreateTemporary(nativePath, temp);
  if (fd < 0) {
    SetWriteError(error, "{K308}", nativePath, errno);
    return false;
  }
  int code = 0;
  bool ok = fchmod(fd, 0644) == 0 && WriteAll(fd, content, code);
  if (!ok && code == 0) code = errno;
  if (ok && fsync(fd) != 0) {
    code = errno;
    ok = false;
  }
  if (close(fd) != 0 && ok) {
    code = errno;
    ok = false;
  }
  if (!ok) {
    unlink(temp.c_str());
    SetWriteError(error, "{K309}", nativePath, code);
    return false;
  }
  if (rename(temp.c_str(), nativePath.c_str()) != 0) {
    code = errno;
    unlink(temp.c_str());
    SetWriteError(error, "{K310}", nativePath, code);
    return false;
  }
  SyncFolderOf(nativePath);
  return true;
}

bool SaveFileSafely(const std::string& nativePath, const std::string& content, size_t maxBytes,
                    DString& error) {
  if (content.size() > maxBytes) {
    DString size;
    DString limit;
    size << static_cast<int64_t>(content.size());
    limit << static_cast<int64_t>(maxBytes);
    error = TIdiomas::Global().Rellena("{K313}", {DString(nativePath.c_str()), size, limit});
    return false;
  }
  return SaveFileSafely(nativePath, content, error);
}

bool ReadWholeFile(const std::string& nativePath, std::string& content, size_t maxBytes,
                   DString& error) {
  content.clear();
  FILE* file = fopen(nativePath.c_str(), "rb");
  if (file == nullptr) {
    SetError(error, "{K311}", nativePath, errno);
    return false;
  }
  char buffer[8192];
  size_t n = 0;
  bool ok = true;
  while ((n = fread(buffer, 1, sizeof buffer, file)) > 0) {
    if (content.size() + n > maxBytes) {
      error = TIdiomas::Global().Rellena("{K314}", {DString(nativePath.c_str())});
      ok = false;
      break;
    }
    content.append(buffer, n);
  }
  if (ok && ferror(file)) {
    SetError(error, "{K312}", nativePath, EIO);
    ok = false;
  }
  fclose(file);
  if (!ok) content.clear();
  return ok;
}

bool KeepDamagedFile(const std::string& nativePath, std::string* keptAs) {
  const std::string name = NameOf(nativePath);
  std::vector<long> kept;
  for (const std::string& entry : NamesIn(FolderOf(nativePath))) {
    if (const long number = CopyNumber(entry, name)) kept.push_back(number);
  }
  std::sort(kept.begin(), kept.end());
  const long next = kept.empty() ? 1 : kept.back() + 1;
  for (size_t i = 0; kept.size() - i >= static_cast<size_t>(kMaxDamagedCopies); ++i) {
    unlink(CopyPath(nativePath, kept[i]).c_str());
  }
  const std::string copy = CopyPath(nativePath, next);
  if (rename(nativePath.c_str(), copy.c_str()) != 0) return false;
  if (keptAs != nullptr) *keptAs = copy;
  return true;
}

int RemoveInterruptedSaves(const std::string& nativeFolder) {
  int removed = 0;
  for (const std::string& entry : NamesIn(nativeFolder)) {
    if (!IsTemporaryName(entry)) continue;
    const std::string path = nativeFolder + "/" + entry;
    if (IsRegularFile(path) && unlink(path.c_str()) == 0) ++removed;
  }
  return removed;
}

void SetSaveFailureAfterBytes(long bytes, int code) {
  g_failCode.store(code);
  g_failAfter.store(bytes);
}
