// What the window-service tests share: a fresh start per test (own
// application-data folder, headless display, no windows, real clock), a
// window class whose procedure records every message, and small helpers.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <vector>

#include "TempFolder.h"
#include "windows.h"
#include "zw_display.h"

namespace zw_test {

struct Seen {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

inline std::vector<Seen>& Log() {
  static std::vector<Seen> log;
  return log;
}

// Answers WM_USER + 1 with wParam * 2; everything else goes on to the
// default procedure.
inline LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Log().push_back(Seen{hwnd, message, wParam, lParam});
  if (message == WM_USER + 1) return static_cast<LRESULT>(wParam * 2);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

inline std::vector<UINT> Messages(HWND hwnd) {
  std::vector<UINT> messages;
  for (const Seen& seen : Log()) {
    if (seen.hwnd == hwnd) messages.push_back(seen.message);
  }
  return messages;
}

inline size_t Count(HWND hwnd, UINT message) {
  const auto messages = Messages(hwnd);
  return static_cast<size_t>(std::count(messages.begin(), messages.end(), message));
}

// Fills a rectangle of the window's frame buffer with one colour.
inline void FillWindow(HWND window, const RECT& rect, COLORREF colour) {
  HDC dc = GetDC(window);
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  ReleaseDC(window, dc);
  DeleteObject(brush);
}

inline constexpr const WCHAR* kClass = u"ZwTestWindow";

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_DATA_HOME", folder_.native().c_str(), 1);
    zw_clock::UseFake(false);
    zw_display::Reset();
    ASSERT_TRUE(zw_display::UseBackend("headless"));
    WNDCLASSW wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = RecordingProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kClass;
    ASSERT_NE(0, RegisterClassW(&wc));
    Log().clear();
  }

  void TearDown() override {
    zw_display::Reset();
    zw_clock::UseFake(false);
    Log().clear();
  }

  static HWND MakeWindow(int width = 100, int height = 80, DWORD style = WS_POPUP | WS_VISIBLE,
                         HWND parent = nullptr, int x = 0, int y = 0) {
    return CreateWindowExW(0, kClass, u"title", style, x, y, width, height, parent, nullptr,
                           nullptr, nullptr);
  }

  TempFolder folder_;
};

}  // namespace zw_test
