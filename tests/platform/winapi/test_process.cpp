// Processes and libraries: a started program gets its arguments, reports
// its exit code, can be ended; a library loads and its function is found by
// name; the platform's own library is refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "TempFolder.h"
#include "windows.h"

namespace {

std::u16string HelperPath() { return zw_path::FromNative(ZW_HELPER_PROGRAM); }

// Keeps a path with spaces together as one argument. Quotes inside the text are not escaped, so
// the text must not contain any.
std::u16string Quoted(const std::u16string& text) { return u"\"" + text + u"\""; }

// Starts the helper with the words after the program name; waits for it.
DWORD RunHelper(const std::u16string& words, const std::u16string& program = HelperPath()) {
  // With no separate program name, CreateProcessW takes the first word of the line as the program,
  // hence the quotes. The line is a local string because the call wants a writable buffer.
  std::u16string line = Quoted(program) + u" " + words;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                      &process)) {
    // Stands for a program that did not start; the tests expect small codes, so it cannot pass for
    // one of them.
    return 0xFFFFFFFF;
  }
  // The exit code is final only after the process has ended; before that, GetExitCodeProcess would
  // give STILL_ACTIVE.
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.hProcess, INFINITE));
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(process.hProcess, &code));
  EXPECT_TRUE(CloseHandle(process.hProcess));
  return code;
}

TEST(Processes, StartedProgramGetsItsArguments) {
  TempFolder folder;
  const std::u16string out = Quoted(zw_path::FromNative(folder.Native("args.txt")));
  ASSERT_EQ(0u, RunHelper(u"args " + out + u" plain \"two words\" a\\\\b \"quote\\\"d\" \"\""));
  // The helper writes one argument a line. Backslashes not followed by a quote stay as they are,
  // so both in a\\b survive; \" inside quotes gives a plain quote. The empty pair of quotes is an
  // argument of its own and makes the last, blank line.
  EXPECT_EQ("plain\ntwo words\na\\\\b\nquote\"d\n\n", folder.Read("args.txt"));
}

TEST(Processes, ExitCodesAndTheExeFallback) {
  EXPECT_EQ(7u, RunHelper(u"exit 7"));
  // The helper has no such extension on disk, so the start must fall back to the name without
  // ".exe".
  EXPECT_EQ(3u, RunHelper(u"exit 3", HelperPath() + u".exe"));
  std::u16string line = u"\\no\\such\\program.exe";
  PROCESS_INFORMATION process{};
  EXPECT_FALSE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              nullptr, &process));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
}

TEST(Processes, RunningProcessCanBeEnded) {
  // With this word the helper keeps running until it is ended, so the checks below do not race
  // against its exit.
  std::u16string line = Quoted(HelperPath()) + u" wait";
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             nullptr, &process));
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(process.hProcess, &code));
  EXPECT_EQ(STILL_ACTIVE, code);
  // A timeout of 0 only asks for the state and returns at once.
  EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(process.hProcess, 0));
  ASSERT_TRUE(TerminateProcess(process.hProcess, 5));
  // Again without waiting: the process must already be over when TerminateProcess returns, and its
  // second argument becomes the exit code.
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.hProcess, 0));
  ASSERT_TRUE(GetExitCodeProcess(process.hProcess, &code));
  EXPECT_EQ(5u, code);
  EXPECT_TRUE(CloseHandle(process.hProcess));
  EXPECT_EQ(WAIT_FAILED, WaitForSingleObject(process.hProcess, 0));
}

TEST(Processes, ShellStartsAProgramWithParameters) {
  TempFolder folder;
  const std::u16string parameters =
      u"args " + Quoted(zw_path::FromNative(folder.Native("shell.txt"))) + u" one two";
  const std::u16string file = HelperPath();
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // Asks for the process handle in hProcess. The caller then has to close it.
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpVerb = u"Open";
  info.lpFile = file.c_str();
  info.lpParameters = parameters.c_str();
  info.nShow = SW_SHOWNORMAL;
  ASSERT_TRUE(ShellExecuteExW(&info));
  // By the old ShellExecute convention a value above 32 means success, and smaller ones are error
  // codes such as SE_ERR_FNF.
  EXPECT_GT(reinterpret_cast<intptr_t>(info.hInstApp), 32);
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(info.hProcess, INFINITE));
  CloseHandle(info.hProcess);
  EXPECT_EQ("one\ntwo\n", folder.Read("shell.txt"));

  // The structure is used again with only the file changed, so hInstApp must be overwritten with
  // the new result.
  const std::u16string missing = folder.Path(u"ZunteWayfen.exe");
  info.lpFile = missing.c_str();
  EXPECT_FALSE(ShellExecuteExW(&info));
  EXPECT_EQ(SE_ERR_FNF, reinterpret_cast<intptr_t>(info.hInstApp));
}

// Global because the handler is passed as a plain function pointer, and a lambda converted to one
// cannot capture anything.
UINT g_terminated = 0;

TEST(Processes, EndingItselfCallsTheInstalledHandler) {
  // This handler only stores the code and returns, so the test program survives its own
  // TerminateProcess. It is removed again before the check, so that later tests do not run into
  // it.
  zw_process::SetSelfTerminateHandler([](UINT code, void*) { g_terminated = code; }, nullptr);
  EXPECT_TRUE(TerminateProcess(GetCurrentProcess(), static_cast<UINT>(-1)));
  zw_process::SetSelfTerminateHandler(nullptr, nullptr);
  EXPECT_EQ(0xFFFFFFFFu, g_terminated);
}

TEST(Libraries, LoadsByWindowsNameAndFindsFunctionsByName) {
  const std::filesystem::path library(ZW_HELPER_LIBRARY);  // .../libzwhelper.so
  // The name has the Windows form: ".dll", no "lib" in front and another case. The loader must
  // still arrive at libzwhelper.so in that folder.
  const std::u16string name =
      zw_path::FromNative(library.parent_path().string()) + u"\\ZWHELPER.dll";
  HMODULE module = LoadLibraryW(name.c_str());
  ASSERT_NE(nullptr, module);
  using Add = int (*)(int, int);
  const auto add = reinterpret_cast<Add>(GetProcAddress(module, "zw_helper_add"));
  ASSERT_NE(nullptr, add);
  EXPECT_EQ(5, add(2, 3));
  EXPECT_EQ(reinterpret_cast<FARPROC>(add), GetProcAddressW(module, u"zw_helper_add"));
  EXPECT_EQ(nullptr, GetProcAddress(module, "zw_helper_missing"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_PROC_NOT_FOUND), GetLastError());
  EXPECT_TRUE(FreeLibrary(module));
}

TEST(Libraries, ModulesKnowTheirFileAndStrangeHandlesAreRefused) {
  const std::filesystem::path library(ZW_HELPER_LIBRARY);
  const std::u16string file = zw_path::FromNative(library.string());
  HMODULE module = LoadLibraryW(file.c_str());
  ASSERT_NE(nullptr, module);
  // Larger than MAX_PATH, because a build folder can lie deep in the file system.
  WCHAR buffer[MAX_PATH * 4];
  ASSERT_EQ(file.size(), GetModuleFileNameW(module, buffer, MAX_PATH * 4));
  EXPECT_EQ(file, std::u16string(buffer));
  // A bare name in lower case must find the module that is already loaded and give the same
  // handle.
  EXPECT_EQ(module, GetModuleHandleW(u"zwhelper.dll"));
  ASSERT_NE(0u, GetModuleFileNameW(GetModuleHandleW(nullptr), buffer, MAX_PATH * 4));
  EXPECT_EQ(zw_path::FromNative(std::filesystem::read_symlink("/proc/self/exe").string()),
            std::u16string(buffer));

  int local = 0;
  // One is a valid address that belongs to no loaded library, the other is no usable address. Both
  // must be turned down without being followed as a module.
  const HMODULE strangers[] = {reinterpret_cast<HMODULE>(&local),
                               reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x1234))};
  for (HMODULE stranger : strangers) {
    EXPECT_EQ(nullptr, GetProcAddress(stranger, "zw_helper_add"));
    EXPECT_EQ(0u, GetModuleFileNameW(stranger, buffer, MAX_PATH));
    EXPECT_EQ(static_cast<DWORD>(ERROR_MOD_NOT_FOUND), GetLastError());
    EXPECT_FALSE(FreeLibrary(stranger));
  }
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_FALSE(FreeLibrary(module));  // its only reference is gone
  // The handle's value has not changed, but after its last reference it must be treated like a
  // stranger.
  EXPECT_EQ(nullptr, GetProcAddress(module, "zw_helper_add"));
}

TEST(Libraries, PlatformLibraryAndMissingOnesFail) {
  // The platform's own library is refused in any case and with a folder in front, with the same
  // error as a library that does not exist.
  for (const WCHAR* name : {u"coredll.dll", u"CoreDll.DLL", u"\\windows\\coredll.dll", u"NoSuchLib.dll"}) {
    EXPECT_EQ(nullptr, LoadLibraryW(name));
    EXPECT_EQ(static_cast<DWORD>(ERROR_MOD_NOT_FOUND), GetLastError());
  }
  EXPECT_NE(nullptr, GetModuleHandleW(nullptr));
}

}  // namespace
