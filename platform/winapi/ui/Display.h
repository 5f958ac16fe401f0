// The screen the windows stand on: its size (after rotation), dots per
// inch, rotations and power. A handheld's 480 x 800 portrait at 96 dpi,
// switched on, unless a test says otherwise.
#pragma once
#include "wintypes.h"

namespace zw_ui {

int ScreenWidth();
int ScreenHeight();
int ScreenDpi();
// The unrotated size; the rotation goes back to DMDO_0.
void SetScreen(int width, int height);
void SetScreenDpi(int dpi);
void SetSupportedRotations(DWORD mask);
// Whether the screen shows anything: switched off, the backends show every
// window dark while the windows go on drawing into their frame buffers.
void SetScreenPowered(bool on);
bool ScreenPowered();
void ResetScreen();
// The program's handler for the display's end (zw_display::SetDisplayLostHandler);
// RunDisplayLostHandler calls it, once, when there is one.
void SetDisplayLostHandler(void (*fn)(void* user), void* user);
void RunDisplayLostHandler();

}  // namespace zw_ui
