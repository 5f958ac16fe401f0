// Processes: starting programs with posix_spawn, waiting for them, their
// exit codes, and ending them.
#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Library.h"
#include "Text.h"
#include "winerror_.h"
#include "winfile.h"
#include "winproc.h"

extern char** environ;

namespace {

// SE_ERR_NOASSOC goes into hInstApp for callers that read the old result code; this one is what
// GetLastError returns for the same failure.
constexpr DWORD kErrorNoAssociation = 1155;
// The fixed value GetCurrentProcess hands out. It is never inserted into the handle table, so
// IsSelf has to compare against it before any lookup.
constexpr intptr_t kCurrentProcess = 0x42;
// ShellExecute callers take an hInstApp above 32 as success, so 33 is the smallest value that
// qualifies.
constexpr int kShellSuccess = 33;

// Collects a child nobody will wait for, so it does not stay a zombie.
void ReapLater(pid_t pid) {
  // The pid is captured by value because the detached thread outlives this call. A signal may
  // interrupt waitpid, hence the retry on EINTR; any other result ends the thread.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

// One spawned child, from its start until its exit status is collected. lock_ guards everything
// but the constant pid_. Once a child is reaped the kernel may give its pid to another process, so
// under lock_ each use of waitpid or kill is preceded by a check that reaped_ is still false.
class ProcessObject : public zw_handle::Object {
 public:
  explicit ProcessObject(pid_t pid) : pid_(pid) {}
  ~ProcessObject() override {
    std::lock_guard<std::mutex> guard(lock_);
    // Destroying the object does not end the program. If it still runs, a background thread takes
    // over the duty to reap it.
    if (!reaped_ && !PollLocked()) ReapLater(pid_);
  }

  pid_t Pid() const { return pid_; }

  // True once the process ended.
  bool Wait(DWORD timeoutMs) {
    // INFINITE is a marker and not a number of milliseconds, so it must be handled before the
    // deadline is computed.
    if (timeoutMs == INFINITE) {
      // Waits without reaping and without the lock, so that another thread
      // may still end the process meanwhile.
      siginfo_t info{};
      // WNOWAIT leaves the ended child as a zombie, so its pid stays reserved until PollLocked
      // collects it under the lock. If another thread reaps it first, waitid fails with ECHILD,
      // the loop ends, and reaped_ gives the answer below.
      while (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
      }
      std::lock_guard<std::mutex> guard(lock_);
      return reaped_ || PollLocked();
    }
    // The steady clock keeps the timeout right when the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      {
        std::lock_guard<std::mutex> guard(lock_);
        // Polling comes before the deadline check, so a timeout of 0 still looks at the process
        // once.
        if (reaped_ || PollLocked()) return true;
      }
      if (std::chrono::steady_clock::now() >= deadline) return false;
      // The lock is released while sleeping, which lets Kill and ExitCode in between two polls.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  DWORD ExitCode() {
    std::lock_guard<std::mutex> guard(lock_);
    // Polling here makes the code current even when nobody called Wait. Until the child is reaped
    // the result is STILL_ACTIVE.
    if (!reaped_) PollLocked();
    return exitCode_;
  }

  bool Kill(UINT exitCode) {
    std::lock_guard<std::mutex> guard(lock_);
    // Checked under the lock, so the signal cannot reach a stranger that was given the pid after a
    // reap. An ended process yields false, which TerminateProcess reports as ERROR_ACCESS_DENIED.
    if (reaped_ || PollLocked()) return false;
    // SIGKILL carries no exit code, so the wanted one is kept here and Reaped reports it;
    // otherwise the caller would see 128 + 9 = 137.
    killed_ = true;
    killCode_ = exitCode;
    return kill(pid_, SIGKILL) == 0;
  }

 private:
  // The caller holds lock_ and has seen reaped_ false. With WNOHANG waitpid gives 0 for a running
  // child and the pid for one just reaped; everything but the pid counts as not ended.
  bool PollLocked() {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    Reaped(status);
    return true;
  }

  void Reaped(int status) {
    reaped_ = true;
    if (killed_) {
      exitCode_ = killCode_;
    } else if (WIFEXITED(status)) {
      // Linux passes on only the low 8 bits of an exit code: a child that calls exit(256) reports
      // 0.
      exitCode_ = static_cast<DWORD>(WEXITSTATUS(status));
    } else {
      // Ended by a signal this object did not send: as in shells, 128 plus its number, so SIGSEGV
      // (11) gives 139.
      exitCode_ = static_cast<DWORD>(128 + WTERMSIG(status));
    }
  }

  std::mutex lock_;
  pid_t pid_;
  bool reaped_ = false;
  bool killed_ = false;
  UINT killCode_ = 0;
  DWORD exitCode_ = STILL_ACTIVE;
};

struct SelfTerminate {
  std::mutex lock;
  void (*fn)(UINT, void*) = nullptr;
  void* user = nullptr;
};

SelfTerminate& TheSelfTerminate() {
  // Never deleted, so it can still be used while static objects are destroyed at exit.
  static SelfTerminate* self = new SelfTerminate;
  return *self;
}

bool Blank(char16_t c) { return c == u' ' || c == u'\t'; }

// The program name: up to the closing quote, or the first blank; no escapes.
std::u16string FirstWord(const std::u16string& line, size_t& i) {
  // Backslashes are plain characters here, since they belong to the path. For "C:\My App\a.exe"
  // -x, quotes included, the word is C:\My App\a.exe and i stops at the blank before -x. A missing
  // closing quote takes the rest of the line.
  std::u16string word;
  if (i < line.size() && line[i] == u'"') {
    for (++i; i < line.size() && line[i] != u'"'; ++i) word += line[i];
    if (i < line.size()) ++i;
  } else {
    for (; i < line.size() && !Blank(line[i]); ++i) word += line[i];
  }
  return word;
}

// One argument by the Windows rules: quotes group, 2n backslashes before a
// quote give n, 2n+1 give n and a literal quote, others stay as they are.
std::u16string NextWord(const std::u16string& line, size_t& i) {
  std::u16string word;
  bool quoted = false;
  // A blank ends the word only outside quotes. A bare pair of quotes therefore gives an empty
  // argument, which SplitArguments keeps.
  while (i < line.size() && (quoted || !Blank(line[i]))) {
    if (line[i] == u'\\') {
      size_t count = 0;
      while (i < line.size() && line[i] == u'\\') ++count, ++i;
      // Three backslashes and a quote give one backslash and a literal quote. With four, two are
      // added and the quote is left for the next turn, where it opens or closes quoting.
      if (i < line.size() && line[i] == u'"') {
        word.append(count / 2, u'\\');
        if (count % 2) word += line[i++];
      } else {
        word.append(count, u'\\');
      }
    } else if (line[i] == u'"') {
      // Inside quotes a doubled quote is one literal quote and quoting goes on: "a""b" gives a"b.
      if (quoted && i + 1 < line.size() && line[i + 1] == u'"') {
        word += u'"';
        i += 2;
        continue;
      }
      quoted = !quoted;
      ++i;
    } else {
      word += line[i++];
    }
  }
  return word;
}

// Both word readers advance the shared i by at least one character, since they start on a
// non-blank, so the loop ends. An empty or blank line gives no words.
std::vector<std::u16string> SplitArguments(const std::u16string& line, bool programFirst) {
  std::vector<std::u16string> words;
  size_t i = 0;
  for (;;) {
    while (i < line.size() && Blank(line[i])) ++i;
    if (i >= line.size()) break;
    words.push_back(programFirst && words.empty() ? FirstWord(line, i) : NextWord(line, i));
  }
  return words;
}

bool Executable(const std::string& path) { return !path.empty() && access(path.c_str(), X_OK) == 0; }

std::string SearchPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path) return "";
  std::string folders = path;
  size_t start = 0;
  // The comparison includes the end, so that a PATH ending in ':' yields its last, empty entry,
  // which means the current folder.
  while (start <= folders.size()) {
    const size_t colon = folders.find(':', start);
    // Without a further colon the length is huge and substr stops at the end of the text.
    const std::string folder = folders.substr(start, colon - start);
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
    if (Executable(candidate)) return candidate;
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return "";
}

// The Linux path of a program named as the system names it ("" when none).
std::string ResolveProgram(const std::u16string& name) {
  // A name with a separator is only translated, not searched for or tested; the callers check the
  // result.
  if (name.find(u'\\') != std::u16string::npos || name.find(u'/') != std::u16string::npos) {
    return zw_path::ToNative(name.c_str());
  }
  // The folder of the running program comes before PATH.
  const std::string beside = zw_path::ToNative((zw_ui::ProgramFolder() + u"\\" + name).c_str());
  if (Executable(beside)) return beside;
  std::string bare = zw_ui::text::ToUtf8(name);
  std::string found = SearchPath(bare);
  // Lets "tool.exe" find a Linux program called "tool". The length test keeps a bare ".exe" from
  // becoming an empty name.
  if (found.empty() && bare.size() > 4 && strcasecmp(bare.c_str() + bare.size() - 4, ".exe") == 0) {
    found = SearchPath(bare.substr(0, bare.size() - 4));
  }
  return found;
}

// Starts the program; 0 (with the error set) on failure.
pid_t Spawn(const std::string& program, const std::vector<std::u16string>& arguments,
            LPCWSTR folder) {
  std::vector<std::string> texts;
  for (const auto& argument : arguments) texts.push_back(zw_ui::text::ToUtf8(argument));
  std::vector<char*> argv;
  // Pointers are taken only after texts is complete, because growing the vector would move the
  // strings and leave argv dangling.
  for (auto& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string directory = folder && *folder ? zw_path::ToNative(folder) : "";
  // The change of folder happens in the child, so this process keeps its own.
  if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  pid_t pid = 0;
  // posix_spawn returns the error number instead of setting errno, so it is passed on explicitly.
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) {
    zw_error::SetFromErrno(failed);
    return 0;
  }
  return pid;
}

bool IsSelf(HANDLE process) {
  if (reinterpret_cast<intptr_t>(process) == kCurrentProcess) return true;
  const auto object = zw_handle::FindAs<ProcessObject>(process);
  return object && object->Pid() == getpid();
}

bool OpenVerb(LPCWSTR verb) {
  // No verb means the default action, which here is the same as "open".
  if (!verb || !*verb) return true;
  const std::u16string text = verb;
  static const std::u16string kOpen = u"open";
  if (text.size() != kOpen.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    // Folds ASCII capitals only: 'O' is 79, and 79 + 32 = 111 is 'o'.
    const char16_t c = text[i] >= u'A' && text[i] <= u'Z' ? static_cast<char16_t>(text[i] + 32) : text[i];
    if (c != kOpen[i]) return false;
  }
  return true;
}

}  // namespace

BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, SECURITY_ATTRIBUTES*,
                    SECURITY_ATTRIBUTES*, BOOL, DWORD, LPVOID, LPCWSTR currentDirectory,
                    LPSTARTUPINFOW, LPPROCESS_INFORMATION information) {
  // Without an application name the first word is both the program and argv[0], so it is read by
  // the rules for program names. The unnamed parameters are ignored; the child gets this process's
  // environment.
  std::vector<std::u16string> arguments =
      SplitArguments(commandLine ? commandLine : u"", applicationName == nullptr);
  const std::u16string program = applicationName ? applicationName
                                                 : (arguments.empty() ? u"" : arguments.front());
  if (program.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // An application name with a blank command line still needs an argv[0].
  if (arguments.empty()) arguments.push_back(program);
  const std::string path = ResolveProgram(program);
  if (!Executable(path)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  const pid_t pid = Spawn(path, arguments, currentDirectory);
  if (!pid) return FALSE;
  const HANDLE handle = zw_handle::Insert(std::make_shared<ProcessObject>(pid));
  // There is no thread object to offer, so the thread handle is null and the thread id 0.
  if (information) {
    *information = PROCESS_INFORMATION{handle, nullptr, static_cast<DWORD>(pid), 0};
  } else {
    CloseHandle(handle);
  }
  return TRUE;
}

BOOL ShellExecuteExW(LPSHELLEXECUTEINFOW info) {
  // hInstApp is written on success and failure alike, so cbSize must reach its end before anything
  // else is done.
  if (!info || !info->lpFile ||
      info->cbSize < offsetof(SHELLEXECUTEINFOW, hInstApp) + sizeof info->hInstApp) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto fail = [info](int code, DWORD error) {
    info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(code));
    SetLastError(error);
    return FALSE;
  };
  if (!OpenVerb(info->lpVerb)) return fail(SE_ERR_NOASSOC, kErrorNoAssociation);
  const std::string path = ResolveProgram(info->lpFile);
  // Missing and not executable are told apart: a document that exists but cannot be run gives
  // SE_ERR_NOASSOC below.
  if (access(path.c_str(), F_OK) != 0) return fail(SE_ERR_FNF, ERROR_FILE_NOT_FOUND);
  if (!Executable(path)) return fail(SE_ERR_NOASSOC, kErrorNoAssociation);
  // lpParameters holds no program name, so the file becomes argv[0] and all the words are split as
  // ordinary arguments.
  std::vector<std::u16string> arguments{info->lpFile};
  for (auto& word : SplitArguments(info->lpParameters ? info->lpParameters : u"", false)) {
    arguments.push_back(std::move(word));
  }
  const pid_t pid = Spawn(path, arguments, info->lpDirectory);
  // GetLastError runs before fail sets the error again, so the reason from Spawn is kept.
  if (!pid) return fail(SE_ERR_FNF, GetLastError());
  info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(kShellSuccess));
  // hProcess is filled only if the caller asked for it and its structure is large enough to
  // contain it.
  const bool keep = (info->fMask & SEE_MASK_NOCLOSEPROCESS) &&
                    info->cbSize >= offsetof(SHELLEXECUTEINFOW, hProcess) + sizeof info->hProcess;
  if (keep) {
    info->hProcess = zw_handle::Insert(std::make_shared<ProcessObject>(pid));
  } else {
    ReapLater(pid);
  }
  return TRUE;
}

HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(kCurrentProcess); }

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
  if (IsSelf(process)) {
    SelfTerminate& self = TheSelfTerminate();
    void (*fn)(UINT, void*) = nullptr;
    void* user = nullptr;
    {
      // The pair is copied under the lock and called without it, so the handler may itself call
      // SetSelfTerminateHandler without a deadlock.
      std::lock_guard<std::mutex> guard(self.lock);
      fn = self.fn;
      user = self.user;
    }
    if (fn) {
      fn(exitCode, user);
      return TRUE;
    }
    // _exit runs no destructors or exit handlers and does not flush stdio, so buffered output is
    // written first.
    std::fflush(nullptr);
    _exit(static_cast<int>(exitCode & 0xFF));
  }
  const auto object = zw_handle::FindAs<ProcessObject>(process);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!object->Kill(exitCode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // Returns only after the child has ended, so a following GetExitCodeProcess already gives
  // exitCode and not STILL_ACTIVE.
  object->Wait(INFINITE);
  return TRUE;
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
  const auto object = zw_handle::FindAs<ProcessObject>(process);
  if (!object || !exitCode) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *exitCode = object->ExitCode();
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs) {
  const auto object = zw_handle::FindAs<ProcessObject>(handle);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  return object->Wait(timeoutMs) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

namespace zw_process {

void SetSelfTerminateHandler(void (*fn)(UINT exitCode, void* user), void* user) {
  SelfTerminate& self = TheSelfTerminate();
  // Both fields change under one lock, so TerminateProcess never pairs one handler with the user
  // pointer of another. A null fn brings back the plain _exit.
  std::lock_guard<std::mutex> guard(self.lock);
  self.fn = fn;
  self.user = user;
}

}  // namespace zw_process
