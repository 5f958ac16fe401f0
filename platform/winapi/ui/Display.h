// The screen the windows stand on: its size (after rotation), dots per
// inch and rotations. A handheld's 480 x 800 portrait at 96 dpi unless a
// test says otherwise.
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
void ResetScreen();

}  // namespace zw_ui
