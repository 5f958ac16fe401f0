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

}  // namespace

std::string EngineNativePath(const char* path) {
  TWideText wide(path != nullptr ? path : "");
  return zw_path::ToNative(wide.c_str());
}

bool SaveFileSafely(const std::string& nativePath, const std::string& content, DString& error) {
  const std::string temp = nativePath + ".new";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    SetError(error, "Cannot create", temp, errno);
    return false;
  }
  int code = 0;
  bool ok = WriteAll(fd, content, code);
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
