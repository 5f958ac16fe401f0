// The updater stand-in: it updates nothing. It records how it was started
// (its own path, its arguments, the working folder and the time) by adding
// one record to "ZUpdater.txt" in the application-data folder, so that the
// program's update check can be seen, and exits 0.
//
// A record, one field a line, tab between name and value:
//   start <UTC time, 2026-12-12T14:50:01.250Z>
//   program <argv[0]>
//   folder <working folder, Windows form>
//   argument <each argument in order>
//   end
// Values escape "%", tab, carriage return and line feed as %25, %09, %0D, %0A.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

#include "winfile.h"
#include "winnls.h"

namespace {

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '%': out += "%25"; break;
      case '\t': out += "%09"; break;
      case '\r': out += "%0D"; break;
      case '\n': out += "%0A"; break;
      default: out += c;
    }
  }
  return out;
}

std::string UtcNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}

std::string WorkingFolder() {
  std::string folder(4096, '\0');
  while (!getcwd(&folder[0], folder.size())) {
    if (errno != ERANGE) return {};
    folder.resize(folder.size() * 2);
  }
  folder.resize(folder.find('\0'));
  const std::u16string windows = zw_path::FromNative(folder);
  const int length = static_cast<int>(windows.size());
  const int size = WideCharToMultiByte(CP_UTF8, 0, windows.data(), length, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) WideCharToMultiByte(CP_UTF8, 0, windows.data(), length, &utf8[0], size, nullptr, nullptr);
  return utf8;
}

// One write with O_APPEND, so records of updaters started together do not mix.
bool Append(const std::string& file, const std::string& record) {
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const ssize_t written = write(fd, record.data(), record.size());
  return close(fd) == 0 && written == static_cast<ssize_t>(record.size());
}

}  // namespace

int main(int argc, char** argv) {
  std::string record = "start\t" + UtcNow() + "\n";
  record += "program\t" + Escaped(argc > 0 ? argv[0] : "") + "\n";
  record += "folder\t" + Escaped(WorkingFolder()) + "\n";
  for (int i = 1; i < argc; ++i) record += "argument\t" + Escaped(argv[i]) + "\n";
  record += "end\n";
  const std::string folder = zw_path::ToNative(zw_platform::AppDataFolder().c_str());
  if (!Append(folder + "/ZUpdater.txt", record)) {
    std::fprintf(stderr, "ZUpdater: cannot write %s/ZUpdater.txt\n", folder.c_str());
  }
  return 0;
}
