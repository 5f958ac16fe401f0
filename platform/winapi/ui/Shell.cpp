// Message boxes, the shell's dialog and full-screen calls, and the kernel's
// I/O control: their effect is recorded (zw_display).
#include "Backend.h"
#include "Recorders.h"
#include "State.h"
#include "Text.h"
#include "aygshell.h"
#include "winerror_.h"
#include "winproc.h"

using zw_ui::State;
using zw_ui::TheState;

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  const std::u16string body = zw_ui::text::FromWide(text);
  const std::u16string title = zw_ui::text::FromWide(caption);
  // Never blocks without a desktop: a scripted answer, else OK.
  int answer = IDOK;
  // The scripted answer comes first, then the backend's own box, and OK stands when neither gives
  // one. The state lock isn't taken here, so an open box doesn't hold it against other threads.
  if (!zw_ui::rec::NextAnswer(answer)) {
    zw_ui::Backend* backend = zw_ui::ChosenBackend();
    // The answer is set again because a backend that fails may already have written to it.
    if (!backend || !backend->ShowMessageBox(body, title, type, answer)) answer = IDOK;
  }
  // Recorded only once the answer is known, so the record holds the value returned.
  zw_ui::rec::MessageBox(zw_display::MessageBoxRecord{owner, body, title, type, answer});
  return answer;
}

BOOL SHInitDialog(PSHINITDLGINFO info) {
  if (!info) return FALSE;
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  const auto window = zw_ui::FindOrFailLocked(state, info->hDlg);
  if (!window) return FALSE;
  window->shell.dialogInitialised = true;
  // Without SHIDIM_FLAGS in the mask, the flags from an earlier call stay.
  if (info->dwMask & SHIDIM_FLAGS) window->shell.dialogFlags = info->dwFlags;
  return TRUE;
}

BOOL SHFullScreen(HWND handle, DWORD state) {
  State& ui = TheState();
  std::lock_guard<std::mutex> guard(ui.lock);
  const auto window = zw_ui::FindOrFailLocked(ui, handle);
  if (!window) return FALSE;
  zw_display::ShellState& shell = window->shell;
  ++shell.fullScreenCalls;
  shell.lastFullScreen = state;
  // Hide is tested before show, so show wins if both bits are set, and a part with neither bit
  // keeps its state.
  if (state & SHFS_HIDETASKBAR) shell.taskbarHidden = true;
  if (state & SHFS_SHOWTASKBAR) shell.taskbarHidden = false;
  if (state & SHFS_HIDESTARTICON) shell.startIconHidden = true;
  if (state & SHFS_SHOWSTARTICON) shell.startIconHidden = false;
  if (state & SHFS_HIDESIPBUTTON) shell.sipButtonHidden = true;
  if (state & SHFS_SHOWSIPBUTTON) shell.sipButtonHidden = false;
  return TRUE;
}

BOOL KernelIoControl(DWORD code, LPVOID, DWORD inSize, LPVOID, DWORD outSize, LPDWORD returned) {
  // Recorded before the code is judged, so refused codes are listed too. A reboot request reports
  // success and does nothing more.
  zw_ui::rec::IoControl(code, inSize, outSize);
  if (returned) *returned = 0;
  if (code == IOCTL_HAL_REBOOT) return TRUE;
  SetLastError(ERROR_NOT_SUPPORTED);
  return FALSE;
}
