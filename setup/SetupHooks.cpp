// The installer hooks: the package installer calls them before and after it
// installs or removes the program. Before files change, the Today item is
// switched off so that the Today screen lets go of its library; after an
// installation the user is offered a device reset.
#include "windows.h"
#include "wince_setup.h"

#define SETUP_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr const WCHAR* kTodayItemKey = u"SOFTWARE\\Microsoft\\Today\\Items\\\"Wayfen\"";
// wParam of the settings change that makes the Today screen reload its items.
constexpr WPARAM kTodayItemsChanged = 0xF2;

// Missing key: nothing to switch off; the broadcast goes out all the same.
void SwitchTodayItemOff() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kTodayItemKey, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
    const DWORD off = 0;
    RegSetValueExW(key, u"Enabled", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&off), sizeof off);
    RegCloseKey(key);
  }
  Sleep(100);
  SendMessageW(HWND_BROADCAST, WM_WININICHANGE, kTodayItemsChanged, 0);
  Sleep(100);
}

template <class Fn>
void Guarded(Fn fn) {
  try {
    fn();
  } catch (...) {
    // The installer carries on: the hooks only ever answer continue or done.
  }
}

}  // namespace

SETUP_EXPORT codeINSTALL_INIT Install_Init(HWND, BOOL, BOOL, LPCWSTR) {
  Guarded(SwitchTodayItemOff);
  return codeINSTALL_INIT_CONTINUE;
}

SETUP_EXPORT codeUNINSTALL_INIT Uninstall_Init(HWND, LPCWSTR) {
  Guarded(SwitchTodayItemOff);
  return codeUNINSTALL_INIT_CONTINUE;
}

SETUP_EXPORT codeINSTALL_EXIT Install_Exit(HWND parent, LPCWSTR, WORD, WORD, WORD, WORD, WORD) {
  Guarded([parent] {
    Sleep(500);
    if (MessageBoxW(parent, u"Reset PDA ?", u"Wayfen Pocket", MB_YESNO) == IDYES) {
      KernelIoControl(IOCTL_HAL_REBOOT, nullptr, 0, nullptr, 0, nullptr);
    }
    Sleep(500);
  });
  return codeINSTALL_EXIT_DONE;
}

SETUP_EXPORT codeUNINSTALL_EXIT Uninstall_Exit(HWND) { return codeUNINSTALL_EXIT_DONE; }

// The library's entry point: nothing to set up or tear down.
SETUP_EXPORT BOOL DllMain(HANDLE, DWORD, LPVOID) { return TRUE; }
