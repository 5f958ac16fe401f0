// Compiled pages kept in memory by the path the engine asks for, so that
// opening a page again reads nothing but the file's attribute data: an entry
// is used only while the file's attributes, size, last-write and creation
// times are those it was read with.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "DString.h"

using TCompiledFileBytes = std::vector<char>;

class TPDAUIEngineCompiledFiles {
 public:
  enum class TRead { kAbsent, kUnreadable, kRead };

  // The files kept by every engine of the program.
  static TPDAUIEngineCompiledFiles& Shared();

  // The contents of the file at path. kAbsent when no file opens there
  // (missing, a folder, not readable); kUnreadable when it is empty, larger
  // than maxSize or its reading fails. The bytes stay valid while the
  // caller holds them, whatever happens to the file or to this cache.
  TRead Read(const DString& path, int32_t maxSize, std::shared_ptr<const TCompiledFileBytes>& bytes);
  // Bytes held in memory now.
  size_t HeldBytes() const;

 private:
  // What the file system tells of a file without opening it.
  struct TStatus {
    uint32_t attributes = 0;
    uint64_t size = 0;
    uint64_t lastWrite = 0;
    uint64_t creation = 0;
    bool operator==(const TStatus& other) const;
    // Reads the status of the entry at path; false when there is none, or
    // a folder, which no page is read from.
    bool Read(const char16_t* path);
    // Whether the open file (a handle) still has this size and these times:
    // it is the one whose status was read, and nothing wrote it since.
    bool IsOfOpenFile(void* file) const;
    // Whether the file's last change lies far enough behind the clock that
    // any later change gives it other times. A clock behind the file's times
    // (the test clock) keeps nothing.
    bool IsSettled() const;
  };
  struct TEntry {
    TStatus status;
    std::shared_ptr<const TCompiledFileBytes> bytes;
    uint64_t lastUse = 0;
  };

  TRead ReadFromDisk(const char16_t* wide, const std::string& key, const TStatus& status, int32_t maxSize,
                     std::shared_ptr<const TCompiledFileBytes>& bytes);
  void Forget(const std::string& key);
  void Keep(const std::string& key, const TStatus& status, const std::shared_ptr<const TCompiledFileBytes>& bytes);
  void MakeRoom(size_t needed);

  mutable std::mutex m_mutex;
  std::unordered_map<std::string, TEntry> m_entries;
  size_t m_heldBytes = 0;
  uint64_t m_uses = 0;
};
