// Stand-in declarations: processes, dynamic libraries, local memory blocks
// and the kernel's I/O control.
#pragma once
#include "winuser.h"

struct SECURITY_ATTRIBUTES;

// Cast to the function's real type before calling. void() is the one
// function type that casts to any other without a warning.
typedef void (*FARPROC)();

struct STARTUPINFOW {
  DWORD cb;
  LPWSTR lpReserved;
  LPWSTR lpDesktop;
  LPWSTR lpTitle;
  DWORD dwFlags;
  WORD wShowWindow;
};
typedef STARTUPINFOW* LPSTARTUPINFOW;

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;  // always null: threads of other processes are not handled
  DWORD dwProcessId;
  DWORD dwThreadId;
};
typedef PROCESS_INFORMATION* LPPROCESS_INFORMATION;

struct SHELLEXECUTEINFOW {
  DWORD cbSize;
  ULONG fMask;
  HWND hwnd;
  LPCWSTR lpVerb;
  LPCWSTR lpFile;
  LPCWSTR lpParameters;
  LPCWSTR lpDirectory;
  int nShow;
  HINSTANCE hInstApp;  // above 32 on success, else an SE_ERR_ code
  LPVOID lpIDList;
  LPCWSTR lpClass;
  HKEY hkeyClass;
  DWORD dwHotKey;
  HANDLE hIcon;
  HANDLE hProcess;  // with SEE_MASK_NOCLOSEPROCESS
};
typedef SHELLEXECUTEINFOW* LPSHELLEXECUTEINFOW;

constexpr ULONG SEE_MASK_NOCLOSEPROCESS = 0x00000040;
constexpr ULONG SEE_MASK_FLAG_NO_UI = 0x00000400;
constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_NOASSOC = 31;

constexpr DWORD STILL_ACTIVE = 259;
constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

// ---- Processes ----
// The program is the application name, else the first word of the command
// line; it is a Windows path (zw_path::ToNative; "X.exe" runs "X" when only
// that exists), and a bare name is looked for beside the running program,
// then in PATH. The command line splits into arguments by the Windows rules
// (blanks separate, quotes group, backslashes escape only quotes); its first
// word is the new program's argv[0]. Close hProcess with CloseHandle.
BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine,
                    SECURITY_ATTRIBUTES* processAttributes, SECURITY_ATTRIBUTES* threadAttributes,
                    BOOL inheritHandles, DWORD creationFlags, LPVOID environment,
                    LPCWSTR currentDirectory, LPSTARTUPINFOW startupInfo,
                    LPPROCESS_INFORMATION processInformation);
// Starts a program (verb null or "open"), with lpParameters as its command
// line; anything that is not a program fails with SE_ERR_NOASSOC.
BOOL ShellExecuteExW(LPSHELLEXECUTEINFOW info);
// The pseudo-handle of the running process.
HANDLE GetCurrentProcess();
// Another process is killed and reports the exit code. The running process
// ends with the exit code (-1 gives 255), unless a handler is installed
// (zw_process::SetSelfTerminateHandler), which is then called instead.
BOOL TerminateProcess(HANDLE process, UINT exitCode);
// STILL_ACTIVE while the process runs.
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
// Process handles only: WAIT_OBJECT_0 once the process ended, WAIT_TIMEOUT,
// or WAIT_FAILED for any other handle.
DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs);

namespace zw_process {
// Instead of ending the running process, TerminateProcess(GetCurrentProcess())
// calls fn; null restores ending it. Tests install one.
void SetSelfTerminateHandler(void (*fn)(UINT exitCode, void* user), void* user);
}  // namespace zw_process

// ---- Dynamic libraries ----
// "name.dll" loads "libname.so" or "name.so" (or the name as given) from the
// folder of the name, else beside the running program, else the system's
// search path. The module handle is the dlopen handle. "coredll.dll" names
// the platform's own library, which does not exist here: it fails with
// ERROR_MOD_NOT_FOUND.
HMODULE LoadLibraryW(LPCWSTR name);
// Drops one LoadLibraryW reference. This and the calls below refuse a module
// handle that LoadLibraryW or GetModuleHandleW did not hand out (or whose
// last reference is gone) with ERROR_INVALID_HANDLE.
BOOL FreeLibrary(HMODULE module);
// By name only (ERROR_PROC_NOT_FOUND when missing).
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
FARPROC GetProcAddressW(HMODULE module, LPCWSTR name);
// Null: the running program.
HMODULE GetModuleHandleW(LPCWSTR name);

// ---- Local memory blocks (the clipboard's currency) ----
constexpr UINT LMEM_FIXED = 0x0000;
constexpr UINT LMEM_MOVEABLE = 0x0002;
constexpr UINT LMEM_ZEROINIT = 0x0040;
constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;
HLOCAL LocalAlloc(UINT flags, size_t size);
// Null on success, as on Windows; a value LocalAlloc did not hand out (or
// one freed already) is refused and handed back with ERROR_INVALID_HANDLE.
HLOCAL LocalFree(HLOCAL block);
LPVOID LocalLock(HLOCAL block);
BOOL LocalUnlock(HLOCAL block);
size_t LocalSize(HLOCAL block);

// ---- Kernel I/O control ----
// The hardware-abstraction reboot request: recorded (zw_display) and
// answered TRUE; the machine is not rebooted. Other codes fail with
// ERROR_NOT_SUPPORTED (and are recorded too).
constexpr DWORD IOCTL_HAL_REBOOT = 0x0101003C;
BOOL KernelIoControl(DWORD code, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize,
                     LPDWORD returned);
