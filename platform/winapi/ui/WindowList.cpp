#include "WindowList.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "State.h"
#include "Text.h"
#include "winfile.h"

namespace zw_ui::window_list {
namespace {

struct Entry {
  long pid = 0;
  unsigned long long started = 0;
  uintptr_t handle = 0;
  std::u16string className;
  std::u16string title;
};

// The start time of a process in clock ticks since boot (field 22 of its
// stat line), 0 when unreadable. Together with the id it names one process
// even after the id is reused.
unsigned long long StartTime(long pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return 0;
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
    if (i == 22) return std::strtoull(field.c_str(), nullptr, 10);
  }
  return 0;
}

// A line lives only while its process still has the start time it recorded:
// a process that is gone, a reused id, an unreadable or unknown start time
// (0) all end it, whatever kill() would answer for the id.
bool Alive(const Entry& entry) {
  return entry.started != 0 && StartTime(entry.pid) == entry.started;
}

// The list lives in the application-data folder. When that folder cannot
// be written (read-only, or not there at all), the processes of that folder
// share a list in the user's runtime folder instead, named after the data
// folder, so that one instance per folder still holds.
std::string FilePath() {
  const std::string folder = zw_path::ToNative(zw_platform::AppDataFolder().c_str());
  if (access(folder.c_str(), W_OK) == 0) return folder + "/windows.txt";
  const char* runtime = getenv("XDG_RUNTIME_DIR");
  const std::string base = runtime != nullptr && runtime[0] == '/' ? runtime : "/tmp";
  char name[64];
  std::snprintf(name, sizeof name, "/zw-windows-%lu-%zx.txt", static_cast<unsigned long>(getuid()),
                std::hash<std::string>()(folder));
  return base + name;
}

bool ParseLine(const std::string& line, Entry& entry) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  if (fields.size() != 5) return false;
  char* end = nullptr;
  entry.pid = std::strtol(fields[0].c_str(), &end, 10);
  // A process id beyond pid_t would reach kill() as a process group.
  if (*end || entry.pid <= 0 || entry.pid > std::numeric_limits<pid_t>::max()) return false;
  entry.started = std::strtoull(fields[1].c_str(), &end, 10);
  if (*end) return false;
  entry.handle = static_cast<uintptr_t>(std::strtoull(fields[2].c_str(), &end, 16));
  if (*end || entry.handle == 0) return false;
  entry.className = text::FromUtf8(text::Unescape(fields[3]));
  entry.title = text::FromUtf8(text::Unescape(fields[4]));
  return true;
}

std::string FormatLine(const Entry& entry) {
  char head[96];
  std::snprintf(head, sizeof head, "%ld\t%llu\t%llx\t", entry.pid, entry.started,
                static_cast<unsigned long long>(entry.handle));
  return head + text::Escape(text::ToUtf8(entry.className)) + "\t" +
         text::Escape(text::ToUtf8(entry.title)) + "\n";
}

// The file, open and locked for as long as the object lives.
class LockedList {
 public:
  explicit LockedList(const std::string& path, bool create)
      : fd_(open(path.c_str(), (create ? O_CREAT : 0) | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0644)) {
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~LockedList() {
    if (fd_ >= 0) close(fd_);  // also releases the lock
  }
  bool Ok() const { return fd_ >= 0; }

  std::vector<Entry> Read() const {
    std::string content;
    char buffer[4096];
    ssize_t got;
    lseek(fd_, 0, SEEK_SET);
    while ((got = read(fd_, buffer, sizeof buffer)) > 0) content.append(buffer, got);
    std::vector<Entry> entries;
    std::istringstream lines(content);
    std::string line;
    Entry entry;
    while (std::getline(lines, line)) {
      if (ParseLine(line, entry)) entries.push_back(entry);
    }
    return entries;
  }

  // Keeps the live entries only.
  void Write(const std::vector<Entry>& entries) const {
    std::string content;
    for (const Entry& entry : entries) {
      if (Alive(entry)) content += FormatLine(entry);
    }
    if (ftruncate(fd_, 0) != 0) return;
    size_t done = 0;
    while (done < content.size()) {
      const ssize_t put = pwrite(fd_, content.data() + done, content.size() - done, done);
      if (put <= 0) return;
      done += static_cast<size_t>(put);
    }
  }

 private:
  int fd_;
};

long OwnPid() { return static_cast<long>(getpid()); }

}  // namespace

std::string Register(HWND window, const std::u16string& className, const std::u16string& title) {
  const std::string path = FilePath();
  LockedList list(path, true);
  if (!list.Ok()) return "";
  std::vector<Entry> entries = list.Read();
  static const unsigned long long started = StartTime(OwnPid());
  entries.push_back(Entry{OwnPid(), started, reinterpret_cast<uintptr_t>(window), className, title});
  list.Write(entries);
  return path;
}

void Retitle(const std::string& file, HWND window, const std::u16string& title) {
  if (file.empty()) return;
  LockedList list(file, false);
  if (!list.Ok()) return;
  std::vector<Entry> entries = list.Read();
  for (Entry& entry : entries) {
    if (entry.handle == reinterpret_cast<uintptr_t>(window)) entry.title = title;
  }
  list.Write(entries);
}

void Unregister(const std::string& file, HWND window) {
  if (file.empty()) return;
  LockedList list(file, false);
  if (!list.Ok()) return;
  std::vector<Entry> entries = list.Read();
  std::vector<Entry> kept;
  for (const Entry& entry : entries) {
    if (entry.handle != reinterpret_cast<uintptr_t>(window)) kept.push_back(entry);
  }
  list.Write(kept);
}

HWND Find(const std::u16string* className, const std::u16string* title) {
  LockedList list(FilePath(), false);
  if (!list.Ok()) return nullptr;
  for (const Entry& entry : list.Read()) {
    if (entry.pid == OwnPid() || !Alive(entry)) continue;
    if (className && !SameText(entry.className, *className)) continue;
    if (title && !SameText(entry.title, *title)) continue;
    return reinterpret_cast<HWND>(entry.handle);
  }
  return nullptr;
}

bool IsLive(HWND window) {
  LockedList list(FilePath(), false);
  if (!list.Ok()) return false;
  for (const Entry& entry : list.Read()) {
    if (entry.handle == reinterpret_cast<uintptr_t>(window)) return entry.pid != OwnPid() && Alive(entry);
  }
  return false;
}

}  // namespace zw_ui::window_list
