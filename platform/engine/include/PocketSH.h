// The handheld shell's calls, as the engine window uses them.
#pragma once

#include "windows.h"

// Lays the window out as the shell's dialog flags ask (SHIDIF_*).
BOOL PocketSH_InitDialog(HWND window, DWORD flags);
// Shows or hides the shell's task bar, start icon and input button for the
// window (SHFS_*).
BOOL PocketSH_FullScreen(HWND window, DWORD state);
