/*
 * Forwards dialog set-up and full-screen requests to the Windows Mobile shell.
 */
#include "PocketSH.h"

BOOL PocketSH_InitDialog(HWND window, DWORD flags) {
  SHINITDLGINFO info{SHIDIM_FLAGS, window, flags};
  return SHInitDialog(&info);
}

BOOL PocketSH_FullScreen(HWND window, DWORD state) {
  return SHFullScreen(window, state);
}
