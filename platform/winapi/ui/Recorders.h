// What the window services record for tests and hosts: calls whose real
// effect lies outside this process, scripted message-box answers, and the
// drawing calls. Read through zw_display.
#pragma once
#include "zw_display.h"

namespace zw_ui::rec {

void MessageBox(const zw_display::MessageBoxRecord& record);
// The next scripted answer, if any.
bool NextAnswer(int& answer);
void Broadcast(UINT message, WPARAM wParam, LPARAM lParam);
void IoControl(DWORD code, DWORD inSize, DWORD outSize);
void Foreground(HWND window);
void Dialog(HWND dialog, INT_PTR result);
bool GdiRecording();
void Gdi(const zw_display::GdiRecord& record);
void Clear();

}  // namespace zw_ui::rec
