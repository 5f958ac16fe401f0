// What each part of the window services forgets when a test starts afresh
// (zw_display::Reset).
#pragma once

namespace zw_ui {

void ClearResources();
void ClearClipboard();

}  // namespace zw_ui
