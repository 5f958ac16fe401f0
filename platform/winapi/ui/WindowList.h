// The list of live top-level windows that every process of one
// application-data folder shares ("windows.txt"), so that a program finds
// the windows of another instance by class. Each line names its process and
// that process's start time; lines of processes that are gone (or whose id
// was reused) are ignored and dropped on the next change.
#pragma once
#include <string>

#include "wintypes.h"

namespace zw_ui::window_list {

// Returns the file the window went into ("" when it could not be written).
std::string Register(HWND window, const std::u16string& className, const std::u16string& title);
void Retitle(const std::string& file, HWND window, const std::u16string& title);
void Unregister(const std::string& file, HWND window);
// A window of another live process, by class and (when given) title, both
// without regard to case; null when none.
HWND Find(const std::u16string* className, const std::u16string* title);
// Whether a window of another process is listed and its process lives.
bool IsLive(HWND window);

}  // namespace zw_ui::window_list
