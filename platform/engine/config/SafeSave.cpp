#include "SafeSave.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "FitxUtils.h"
#include "winfile.h"

namespace {

std::atomic<long> g_failAfter{-1};

void SetError(DString& error, const char* what, const std::string& path, int code) {
  error = what;
  error << " \"" << path.c_str() << "\": " << strerror(code);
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
    code = ENOSPC;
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

}  // namespace

std::string EngineNativePath(const char* path) {
  TWideText wide(path != nullptr ? path : "");
  return zw_path::ToNative(wide.c_str());
}

bool SaveFileSafely(const std::string& nativePath, const std::string& content, DString& error) {
  // A temporary name of its own per save: two saves of one file at once
  // must not write into the same temporary file and publish it torn.
  std::string temp = nativePath + ".XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    SetError(error, "Cannot create", temp, errno);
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
    SetError(error, "Cannot write", temp, code);
    return false;
  }
  if (rename(temp.c_str(), nativePath.c_str()) != 0) {
    code = errno;
    unlink(temp.c_str());
    SetError(error, "Cannot replace", nativePath, code);
    return false;
  }
  SyncFolderOf(nativePath);
  return true;
}

bool ReadWholeFile(const std::string& nativePath, std::string& content, size_t maxBytes,
                   DString& error) {
  content.clear();
  FILE* file = fopen(nativePath.c_str(), "rb");
  if (file == nullptr) {
    SetError(error, "Cannot open", nativePath, errno);
    return false;
  }
  char buffer[8192];
  size_t n = 0;
  bool ok = true;
  while ((n = fread(buffer, 1, sizeof buffer, file)) > 0) {
    if (content.size() + n > maxBytes) {
      error = "File too large: \"";
      error << nativePath.c_str() << "\"";
      ok = false;
      break;
    }
    content.append(buffer, n);
  }
  if (ok && ferror(file)) {
    SetError(error, "Cannot read", nativePath, EIO);
    ok = false;
  }
  fclose(file);
  if (!ok) content.clear();
  return ok;
}

bool KeepDamagedFile(const std::string& nativePath) {
  return rename(nativePath.c_str(), (nativePath + ".damaged").c_str()) == 0;
}

void SetSaveFailureAfterBytes(long bytes) {
  g_failAfter.store(bytes);
}
