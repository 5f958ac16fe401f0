// Where the bytes of one download go (internal to the download service).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "DString.h"
#include "wintypes.h"

// With no local file the bytes stay in memory (up to kMaxMemoryBytes). With
// one they go to a temporary file beside it, which takes the local file's
// place only when the download succeeds; whatever ends otherwise deletes it,
// so a failed or cancelled download never leaves a partial file behind.
// Either way no more than the limit is kept: a write past it fails.
class DownloadSink {
 public:
  static constexpr size_t kMaxMemoryBytes = 16u << 20;

  // limit: the most bytes a file may take (memory: never more than
  // kMaxMemoryBytes either).
  DownloadSink(const DString& localFile, uint64_t limit);
  ~DownloadSink();
  DownloadSink(const DownloadSink&) = delete;
  DownloadSink& operator=(const DownloadSink&) = delete;

  // False with the reason in error when the temporary file cannot be made.
  bool Open(DString& error);
  // False with the reason in error when the bytes cannot be kept.
  bool Write(const void* data, size_t size, DString& error);
  // Puts the local file in place (memory: nothing to do).
  bool Commit(DString& error);
  // Deletes the temporary file; safe to call more than once.
  void Discard();

  bool ToMemory() const { return m_localFile.IsEmpty(); }
  uint64_t Limit() const { return m_limit; }
  const std::string& Memory() const { return m_memory; }

 private:
  void CloseFile();

  DString m_localFile;
  uint64_t m_limit;
  uint64_t m_written = 0;
  DString m_tempFile;
  HANDLE m_file = nullptr;
  std::string m_memory;
};
