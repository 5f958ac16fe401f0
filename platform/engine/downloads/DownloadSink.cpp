/*
 * Collects a download's bytes up to a size limit, in memory or in a ".part" file beside the
 * target. For a file, Open must come before Write, and Commit then puts the finished file in the
 * target's place. Without a successful Commit, the destructor deletes the partial file.
 */
#include "DownloadSink.h"

#include "FitxUtils.h"
#include "windows.h"

DownloadSink::DownloadSink(const DString& localFile, uint64_t limit)
    : m_localFile(localFile), m_limit(localFile.IsEmpty() && limit > kMaxMemoryBytes ? kMaxMemoryBytes : limit) {}

DownloadSink::~DownloadSink() {
  Discard();
}

bool DownloadSink::Open(DString& error) {
  if (ToMemory()) return true;
  m_tempFile = m_localFile + ".part";
  const TWideText name(m_tempFile);
  HANDLE file = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = "cannot create ";
    error << m_tempFile;
    m_tempFile = "";
    return false;
  }
  m_file = file;
  return true;
}

bool DownloadSink::Write(const void* data, size_t size, DString& error) {
  // Comparing with the room left avoids the overflow that m_written + size could have: with a
  // limit of 100 and 90 written, 10 more bytes pass and 11 are refused.
  if (size > m_limit - m_written) {
    error = "reply too large";
    return false;
  }
  m_written += size;
  if (ToMemory()) {
    m_memory.append(static_cast<const char*>(data), size);
    return true;
  }
  DWORD done = 0;
  if (m_file == nullptr || WriteFile(m_file, data, static_cast<DWORD>(size), &done, nullptr) == FALSE ||
      done != size) {
    error = "cannot write ";
    error << m_tempFile;
    return false;
  }
  return true;
}

bool DownloadSink::Commit(DString& error) {
  if (ToMemory()) return true;
  CloseFile();
  if (m_tempFile.IsEmpty() || !TFitxUtils::Replace_File(m_tempFile, m_localFile)) {
    error = "cannot replace ";
    error << m_localFile;
    Discard();
    return false;
  }
  // Forgotten once it has become the target, so the Discard in the destructor has nothing to
  // delete.
  m_tempFile = "";
  return true;
}

void DownloadSink::Discard() {
  CloseFile();
  if (!m_tempFile.IsEmpty()) TFitxUtils::Delete_File(m_tempFile);
  m_tempFile = "";
  m_memory.clear();
  m_written = 0;
}

void DownloadSink::CloseFile() {
  if (m_file != nullptr) CloseHandle(m_file);
  m_file = nullptr;
}
