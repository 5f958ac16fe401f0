// The registry calls over the registry file of the application-data folder.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <unordered_map>

#include "RegistryFile.h"
#include "winerror_.h"
#include "winfile.h"
#include "winreg.h"

namespace reg = zw_ui::registry;

namespace {

constexpr LONG kErrorKeyDeleted = 1018;
// Starting at 2^32 keeps handles apart from every value that fits in 32 bits.
constexpr uintptr_t kFirstHandle = uintptr_t{1} << 32;
constexpr uintptr_t kHandleStep = 8;

// Tells whether the file on disk is still the one that was read. The default size of -1 stands for
// a missing file: no real file has it, and two missing files compare equal.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = -1;
  timespec modified{};

  bool operator==(const FileStamp& o) const {
    return device == o.device && inode == o.inode && size == o.size &&
           modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
  }
};

// The state of the registry in this process, guarded by lock. Handles map to paths and not to Key
// pointers, because each reload rebuilds the tree and would leave pointers dangling.
struct Store {
  std::mutex lock;
  reg::Tree tree;
  bool loaded = false;
  bool foreign = false;  // the file is not a registry file: every call is refused
  std::string loadedFrom;
  FileStamp stamp;
  std::unordered_map<uintptr_t, std::u16string> handles;  // open keys: folded paths
  // Only ever grows, so a closed handle's value is not given to another key.
  uintptr_t next = kFirstHandle;
};

Store& TheStore() {
  static Store* store = new Store;
  return *store;
}

std::string FilePath() {
  return zw_path::ToNative((zw_platform::AppDataFolder() + u"\\registry.txt").c_str());
}

FileStamp StampOf(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return FileStamp{};
  return FileStamp{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

// Reads the file again when it is another one than the one in memory, or
// another process changed it.
void SyncLocked(Store& store) {
  const std::string path = FilePath();
  // Taken before reading. If another process replaces the file in between, the older stamp no
  // longer matches and the next call reads again.
  const FileStamp stamp = StampOf(path);
  if (store.loaded && path == store.loadedFrom && stamp == store.stamp) return;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  // A missing file adds nothing, and Parse takes the empty text as a new, empty registry.
  content << in.rdbuf();
  store.foreign = !reg::Parse(content.str(), store.tree);
  store.loaded = true;
  store.loadedFrom = path;
  store.stamp = stamp;
}

// Writes a new file and renames it over the old one, so that a reader
// never sees half a registry.
LONG SaveLocked(Store& store) {
  const std::string path = FilePath();
  // In the same folder, since rename replaces a file atomically only within one file system. The
  // pid keeps two processes from writing to the same temporary file.
  const std::string temporary = path + "." + std::to_string(getpid()) + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << reg::Format(store.tree);
    // Write errors such as a full disk may show only at the flush, so it is checked before the old
    // file is replaced.
    if (!out.flush()) {
      std::remove(temporary.c_str());
      return ERROR_WRITE_PROTECT;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return ERROR_WRITE_PROTECT;
  }
  store.loadedFrom = path;
  // Remembers our own write, so that the next SyncLocked does not read it back.
  store.stamp = StampOf(path);
  return ERROR_SUCCESS;
}

// Serialises the changes of all processes: held from reading the file to
// writing it back.
class ChangeLock {
 public:
  // The lock sits on a separate file because SaveLocked replaces the registry file: a lock on that
  // one would stay with the old inode while others locked the new one.
  ChangeLock()
      : fd_(open((FilePath() + ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644)) {
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~ChangeLock() {
    // Closing the descriptor also releases the flock.
    if (fd_ >= 0) close(fd_);
  }

 private:
  int fd_;
};

std::u16string RootName(HKEY key) {
  if (key == HKEY_CLASSES_ROOT) return u"HKEY_CLASSES_ROOT";
  if (key == HKEY_CURRENT_USER) return u"HKEY_CURRENT_USER";
  if (key == HKEY_LOCAL_MACHINE) return u"HKEY_LOCAL_MACHINE";
  if (key == HKEY_USERS) return u"HKEY_USERS";
  return u"";
}

// The path of an open or predefined key; false for an unknown handle.
bool KeyPathLocked(const Store& store, HKEY key, std::u16string& path) {
  // Predefined keys are never in the handle table, so they are tried first.
  path = RootName(key);
  if (!path.empty()) return true;
  const auto it = store.handles.find(reinterpret_cast<uintptr_t>(key));
  if (it == store.handles.end()) return false;
  path = it->second;
  return true;
}

// The key path below parent: empty names (doubled or outer "\") are dropped.
std::u16string Child(const std::u16string& parent, LPCWSTR subKey) {
  std::u16string path = parent;
  std::u16string part;
  for (const WCHAR* p = subKey; p; ++p) {
    if (*p && *p != u'\\') {
      part += *p;
      continue;
    }
    if (!part.empty()) path += u"\\" + part;
    part.clear();
    // The end is tested only after the last part has been added.
    if (!*p) break;
  }
  return path;
}

bool ExistsLocked(const Store& store, const std::u16string& folded) {
  // The four roots exist even while the tree has no entry for them.
  return reg::IsRootName(folded) || store.tree.count(folded) > 0;
}

// The pointer is good only while the lock is held and the entry stays in the tree.
reg::Key* FindKeyLocked(Store& store, const std::u16string& folded) {
  const auto it = store.tree.find(folded);
  return it == store.tree.end() ? nullptr : &it->second;
}

HKEY NewHandleLocked(Store& store, const std::u16string& folded) {
  const uintptr_t value = store.next;
  store.next += kHandleStep;
  store.handles.emplace(value, folded);
  return reinterpret_cast<HKEY>(value);
}

// Creates the key and every missing key above it; true when any was new.
bool CreatePathLocked(Store& store, const std::u16string& path) {
  bool created = false;
  // The root itself gets no entry. For HKEY_CURRENT_USER\Software\App the first backslash is at 17
  // and the next at 26, so the turns handle HKEY_CURRENT_USER\Software and then the whole path.
  size_t slash = path.find(u'\\');
  while (slash != std::u16string::npos) {
    const size_t next = path.find(u'\\', slash + 1);
    const std::u16string prefix = path.substr(0, next);
    reg::Key& key = store.tree[reg::Fold(prefix)];
    // operator[] has just added an entry if there was none, and an empty path marks it as new.
    // Existing keys keep the spelling they were first written with.
    if (key.path.empty()) {
      key.path = prefix;
      created = true;
    }
    slash = next;
  }
  return created;
}

// Runs fn(store, path of the key) with the store in step with the file; a
// change holds the file lock of all processes from reading to writing.
template <class Fn>
LONG WithKey(HKEY key, bool change, Fn fn) {
  Store& store = TheStore();
  std::lock_guard<std::mutex> guard(store.lock);
  std::u16string path;
  // An unknown handle is refused before the file or its lock is touched.
  if (!KeyPathLocked(store, key, path)) return ERROR_INVALID_HANDLE;
  // Taken after store.lock and, being declared later, released before it. It must precede
  // SyncLocked: a change by another process after our read would otherwise be overwritten.
  std::optional<ChangeLock> changing;
  if (change) changing.emplace();
  SyncLocked(store);
  // A file that is not ours is neither half-read nor overwritten.
  if (store.foreign) return ERROR_BADDB;
  return fn(store, path);
}

}  // namespace

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM,
                     SECURITY_ATTRIBUTES*, PHKEY result, LPDWORD disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  return WithKey(key, true, [&](Store& store, const std::u16string& parent) {
    const reg::Key* parentKey = FindKeyLocked(store, reg::Fold(parent));
    // A handle outlives its key, so the parent may have been deleted since it was opened. A root
    // without an entry is fine.
    if (!reg::IsRootName(reg::Fold(parent)) && !parentKey) return kErrorKeyDeleted;
    // The handle holds only the folded path. The stored spelling is used, so that new keys are not
    // written with their parents in capitals.
    const std::u16string path = Child(parentKey ? parentKey->path : parent, subKey);
    const bool created = CreatePathLocked(store, path);
    if (created) {
      // Saved before a handle is given out, so a failed write returns none. Opening an existing
      // key writes nothing.
      const LONG saved = SaveLocked(store);
      if (saved != ERROR_SUCCESS) return saved;
    }
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = NewHandleLocked(store, reg::Fold(path));
    return LONG{ERROR_SUCCESS};
  });
}

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  // Reading needs no file lock: the rename in SaveLocked shows either the old file or the new one.
  return WithKey(key, false, [&](Store& store, const std::u16string& parent) {
    const std::u16string folded = reg::Fold(Child(parent, subKey));
    if (!ExistsLocked(store, folded)) return LONG{ERROR_FILE_NOT_FOUND};
    *result = NewHandleLocked(store, folded);
    return LONG{ERROR_SUCCESS};
  });
}

LONG RegCloseKey(HKEY key) {
  // Closing a root succeeds and does nothing, since it has no entry to erase.
  if (!RootName(key).empty()) return ERROR_SUCCESS;
  Store& store = TheStore();
  std::lock_guard<std::mutex> guard(store.lock);
  return store.handles.erase(reinterpret_cast<uintptr_t>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegFlushKey(HKEY key) {
  Store& store = TheStore();
  std::lock_guard<std::mutex> guard(store.lock);
  std::u16string path;
  if (!KeyPathLocked(store, key, path)) return ERROR_INVALID_HANDLE;
  return ERROR_SUCCESS;  // every change is on disk already
}

LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size) {
  if (!data && size) return ERROR_INVALID_PARAMETER;
  return WithKey(key, true, [&](Store& store, const std::u16string& path) {
    const std::u16string folded = reg::Fold(path);
    if (reg::IsRootName(folded)) {
      // A root gets its entry with its first value; without it the lookup below would find
      // nothing.
      reg::Key& root = store.tree[folded];
      if (root.path.empty()) root.path = path;
    }
    reg::Key* target = FindKeyLocked(store, folded);
    // Writing through a handle does not bring a deleted key back.
    if (!target) return kErrorKeyDeleted;
    reg::Value value;
    // A null name means the key's default value, stored under the empty name.
    value.name = valueName ? valueName : u"";
    value.type = type;
    value.data.assign(data, data + size);
    reg::SetValue(*target, std::move(value));
    return SaveLocked(store);
  });
}

LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD, LPDWORD type, BYTE* data,
                      LPDWORD size) {
  if (data && !size) return ERROR_INVALID_PARAMETER;
  return WithKey(key, false, [&](Store& store, const std::u16string& path) {
    reg::Key* target = FindKeyLocked(store, reg::Fold(path));
    // A deleted key and a missing value give the same error.
    const reg::Value* value = target ? reg::FindValue(*target, valueName ? valueName : u"") : nullptr;
    if (!value) return LONG{ERROR_FILE_NOT_FOUND};
    if (type) *type = value->type;
    const DWORD needed = static_cast<DWORD>(value->data.size());
    // size is the buffer's length on entry and the value's length on return: 10 bytes asked for
    // with room for 4 sets it to 10, copies nothing and gives ERROR_MORE_DATA. With null data only
    // type and size are reported.
    if (data && *size < needed) {
      *size = needed;
      return LONG{ERROR_MORE_DATA};
    }
    if (data) std::copy(value->data.begin(), value->data.end(), data);
    if (size) *size = needed;
    return LONG{ERROR_SUCCESS};
  });
}

LONG RegDeleteValueW(HKEY key, LPCWSTR valueName) {
  return WithKey(key, true, [&](Store& store, const std::u16string& path) {
    reg::Key* target = FindKeyLocked(store, reg::Fold(path));
    const std::u16string folded = reg::Fold(valueName ? valueName : u"");
    if (!target) return LONG{ERROR_FILE_NOT_FOUND};
    auto& values = target->values;
    const auto it = std::find_if(values.begin(), values.end(),
                                 [&](const reg::Value& v) { return reg::Fold(v.name) == folded; });
    // Leaves before saving, so the file is not rewritten when nothing changed.
    if (it == values.end()) return LONG{ERROR_FILE_NOT_FOUND};
    values.erase(it);
    return SaveLocked(store);
  });
}

LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
  if (!subKey || !*subKey) return ERROR_INVALID_PARAMETER;
  return WithKey(key, true, [&](Store& store, const std::u16string& parent) {
    const std::u16string folded = reg::Fold(Child(parent, subKey));
    if (reg::IsRootName(folded) || !store.tree.count(folded)) return LONG{ERROR_FILE_NOT_FOUND};
    const std::u16string below = folded + u"\\";
    for (auto it = store.tree.begin(); it != store.tree.end();) {
      const bool gone = it->first == folded || it->first.compare(0, below.size(), below) == 0;
      // Subkeys go with their key. erase returns the next entry, as the erased iterator may not be
      // advanced.
      it = gone ? store.tree.erase(it) : std::next(it);
    }
    return SaveLocked(store);
  });
}

namespace zw_registry {

void Reload() {
  Store& store = TheStore();
  std::lock_guard<std::mutex> guard(store.lock);
  // Only marks the tree as stale; the next call that uses the file reads it, whatever its stamp.
  // Open handles stay valid.
  store.loaded = false;
}

}  // namespace zw_registry
