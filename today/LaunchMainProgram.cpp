// Starting the main program from the Today item, or bringing it forward.
#include <string>

#include "TodayItem.h"

namespace wayfen_today {
namespace {

constexpr const WCHAR* kMainWindowClass = u"ZUNTEPOCKETMAINW";
constexpr const WCHAR* kSettingsKey = u"SOFTWARE\\Zuntemap\\General";
constexpr const WCHAR* kProgramPathValue = u"Path_EXE";
constexpr const WCHAR* kProgramFile = u"\\ZunteWayfen.exe";
// The registry value is read into 260 bytes; a longer path is refused
// rather than cut short.
constexpr DWORD kPathBytes = 260;

// The program path from the registry; empty when missing, not a text, or
// too long for the buffer.
std::u16string ProgramPathSetting() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSettingsKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return {};
  WCHAR buffer[kPathBytes / sizeof(WCHAR)] = {};
  DWORD size = sizeof buffer;
  DWORD type = REG_NONE;
  const LONG read = RegQueryValueExW(key, kProgramPathValue, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(key);
  if (read != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
  const size_t units = size / sizeof(WCHAR);
  std::u16string path(buffer, units);
  const size_t end = path.find(u'\0');
  if (end != std::u16string::npos) {
    path.resize(end);
  } else if (units == sizeof buffer / sizeof(WCHAR)) {
    return {};  // no room left for the terminator
  }
  return path;
}

// "<folder of path>\ZunteWayfen.exe"; a path without a "\" after its first
// character is taken whole as the folder. Empty when it would not fit a path.
std::u16string ProgramBeside(std::u16string path) {
  for (size_t i = path.size(); i-- > 1;) {
    if (path[i] == u'\\') {
      path.resize(i);
      break;
    }
  }
  path += kProgramFile;
  return path.size() < MAX_PATH ? path : std::u16string();
}

}  // namespace

void LaunchMainProgram(HWND owner) {
  if (HWND main = FindWindowW(kMainWindowClass, nullptr)) {
    // The lowest bit brings the window's owned windows forward with it.
    SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(main) | 1));
    return;
  }
  const std::u16string setting = ProgramPathSetting();
  if (setting.empty()) return;
  const std::u16string program = ProgramBeside(setting);
  if (program.empty()) return;
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = 0;
  info.hwnd = owner;
  info.lpVerb = u"Open";
  info.lpFile = program.c_str();
  info.lpParameters = nullptr;
  info.nShow = SW_SHOWNORMAL;
  ShellExecuteExW(&info);
  Sleep(500);
}

}  // namespace wayfen_today
