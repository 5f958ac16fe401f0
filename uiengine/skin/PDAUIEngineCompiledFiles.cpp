#include "PDAUIEngineCompiledFiles.h"

#include <windows.h>

#include "FitxUtils.h"

namespace {

// A file larger than this is read on every load and never kept.
constexpr uint64_t kMaxKeptFile = 1024 * 1024;
// The most bytes kept at once; the files used least recently go first.
constexpr size_t kMaxHeldBytes = 8 * 1024 * 1024;
// A file changed less than this long before it was read is read again on
// every load: a change within the file system's clock step could leave its
// times as they were. File times advance in steps of a few milliseconds at
// most. In file-time units of 100 ns.
constexpr uint64_t kSettleUnits = 50 * 10000;

uint64_t Units(const FILETIME& time) {
  return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Closes the handle on every way out.
class TOpenFile {
 public:
  explicit TOpenFile(const WCHAR* path)
      : m_handle(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                             nullptr)) {}
  ~TOpenFile() {
    if (IsOpen()) CloseHandle(m_handle);
  }
  TOpenFile(const TOpenFile&) = delete;
  TOpenFile& operator=(const TOpenFile&) = delete;
  bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
  HANDLE handle() const { return m_handle; }

 private:
  HANDLE m_handle;
};

}  // namespace

bool TPDAUIEngineCompiledFiles::TStatus::operator==(const TStatus& other) const {
  return attributes == other.attributes && size == other.size && lastWrite == other.lastWrite &&
         creation == other.creation;
}

bool TPDAUIEngineCompiledFiles::TStatus::Read(const char16_t* path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data)) return false;
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;
  attributes = data.dwFileAttributes;
  size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  lastWrite = Units(data.ftLastWriteTime);
  creation = Units(data.ftCreationTime);
  return true;
}

bool TPDAUIEngineCompiledFiles::TStatus::IsOfOpenFile(void* file) const {
  FILETIME fileCreation{}, fileLastWrite{};
  DWORD high = 0;
  const DWORD low = GetFileSize(file, &high);
  const uint64_t fileSize = (static_cast<uint64_t>(high) << 32) | low;
  return GetFileTime(file, &fileCreation, nullptr, &fileLastWrite) && fileSize == size &&
         Units(fileLastWrite) == lastWrite && Units(fileCreation) == creation;
}

bool TPDAUIEngineCompiledFiles::TStatus::IsSettled() const {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const uint64_t changed = lastWrite > creation ? lastWrite : creation;
  return Units(now) >= changed && Units(now) - changed >= kSettleUnits;
}

TPDAUIEngineCompiledFiles& TPDAUIEngineCompiledFiles::Shared() {
  static TPDAUIEngineCompiledFiles files;
  return files;
}

TPDAUIEngineCompiledFiles::TRead TPDAUIEngineCompiledFiles::Read(const DString& path, int32_t maxSize,
                                                                 std::shared_ptr<const TCompiledFileBytes>& bytes) {
  bytes.reset();
  const TWideText wide(path);
  const std::string key(path.Get_str());
  std::lock_guard<std::mutex> lock(m_mutex);
  TStatus status;
  if (!status.Read(wide.c_str())) {
    Forget(key);
    return TRead::kAbsent;
  }
  const auto found = m_entries.find(key);
  if (found == m_entries.end() || !(found->second.status == status)) {
    Forget(key);
    return ReadFromDisk(wide.c_str(), key, status, maxSize, bytes);
  }
  if (status.size > static_cast<uint64_t>(maxSize)) return TRead::kUnreadable;
  found->second.lastUse = ++m_uses;
  bytes = found->second.bytes;
  return TRead::kRead;
}

size_t TPDAUIEngineCompiledFiles::HeldBytes() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_heldBytes;
}

TPDAUIEngineCompiledFiles::TRead TPDAUIEngineCompiledFiles::ReadFromDisk(
    const char16_t* wide, const std::string& key, const TStatus& status, int32_t maxSize,
    std::shared_ptr<const TCompiledFileBytes>& bytes) {
  // Opening decides what the entry is, as every other read of a skin file
  // does: a pipe or an unreadable file does not open, a device reads as
  // an empty file.
  const TOpenFile file(wide);
  if (!file.IsOpen()) return TRead::kAbsent;
  DWORD high = 0;
  const DWORD low = GetFileSize(file.handle(), &high);
  if (low == INVALID_FILE_SIZE || high != 0 || low == 0 || low > static_cast<DWORD>(maxSize)) {
    return TRead::kUnreadable;
  }
  auto read = std::make_shared<TCompiledFileBytes>(low);
  DWORD done = 0;
  if (!ReadFile(file.handle(), read->data(), low, &done, nullptr) || done != low) return TRead::kUnreadable;
  bytes = read;
  if (low <= kMaxKeptFile && status.IsOfOpenFile(file.handle()) && status.IsSettled()) Keep(key, status, bytes);
  return TRead::kRead;
}

void TPDAUIEngineCompiledFiles::Forget(const std::string& key) {
  const auto found = m_entries.find(key);
  if (found == m_entries.end()) return;
  m_heldBytes -= found->second.bytes->size();
  m_entries.erase(found);
}

void TPDAUIEngineCompiledFiles::Keep(const std::string& key, const TStatus& status,
                                     const std::shared_ptr<const TCompiledFileBytes>& bytes) {
  MakeRoom(bytes->size());
  m_entries[key] = TEntry{status, bytes, ++m_uses};
  m_heldBytes += bytes->size();
}

void TPDAUIEngineCompiledFiles::MakeRoom(size_t needed) {
  while (!m_entries.empty() && m_heldBytes + needed > kMaxHeldBytes) {
    auto oldest = m_entries.begin();
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
      if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    }
    m_heldBytes -= oldest->second.bytes->size();
    m_entries.erase(oldest);
  }
}
