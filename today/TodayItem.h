// The Today-screen item: what its exports, its window procedure, its
// painting and its program start share inside the library.
#pragma once
#include "windows.h"

#define WAYFEN_EXPORT extern "C" __attribute__((visibility("default")))

// The item's exports (ordinals 240 and 241 on the handheld).
WAYFEN_EXPORT HWND InitializeCustomItem(TODAYLISTITEM* item, HWND parent);
WAYFEN_EXPORT BOOL CustomItemOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

namespace wayfen_today {

constexpr UINT kIconId = 101;
constexpr UINT kBadgeBitmapId = 104;
constexpr UINT kNameBitmapId = 191;
constexpr COLORREF kTransparent = 0xFF00FF;
constexpr int kIconSize = 32;  // and the item's height, both at scale 1

// Set by InitializeCustomItem, read by the window procedure. The Today
// screen holds one item of the library at a time.
struct ItemState {
  HINSTANCE instance = nullptr;
  int screenWidth = 0;
  int screenHeight = 0;
  int scale = 1;
  bool refresh = true;   // the Today screen must ask for the height again
  bool selected = false;
  bool pressed = false;  // the stylus is down on the item
  HWND window = nullptr;
};
ItemState& State();

// Logical pixels per inch over 96, never below 1.
int ScaleFactor(int dpi);

LRESULT CALLBACK TodayItemWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// WM_PAINT: highlight, icon and the two pictures.
void PaintItem(HWND window, const ItemState& state);
// Brings the running main program forward, or starts it from the folder the
// registry names.
void LaunchMainProgram(HWND owner);

}  // namespace wayfen_today
