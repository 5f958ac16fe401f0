// What the Today item and installer tests share: a fresh application-data
// folder (and so a fresh registry), the headless display, the test clock (the
// waits of the item and the hooks take no real time), the item registered
// for the Today screen, and helpers to read frame buffers and the updater's
// records.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "TempFolder.h"
#include "windows.h"
#include "zw_display.h"
#include "zw_today.h"

namespace today_test {

inline const std::u16string kItemKey = u"\"Wayfen\"";

inline std::u16string TodayLibrary() { return zw_path::FromNative(ZW_TODAY_LIBRARY); }

inline void SetString(const WCHAR* keyPath, const WCHAR* name, const std::u16string& value) {
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                           &key, nullptr));
  ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                          static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR))));
  RegCloseKey(key);
}

inline void SetDword(const WCHAR* keyPath, const WCHAR* name, DWORD value) {
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                           &key, nullptr));
  ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4));
  RegCloseKey(key);
}

// -1 when the value (or its key) is missing.
inline long long ReadDword(const WCHAR* keyPath, const WCHAR* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return -1;
  DWORD value = 0;
  DWORD size = sizeof value;
  const LONG read = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  return read == ERROR_SUCCESS ? static_cast<long long>(value) : -1;
}

inline std::u16string ItemKeyPath() { return std::u16string(zw_today::kItemsKey) + u"\\" + kItemKey; }

// The Today item as its installer registers it.
inline void RegisterTodayItem(DWORD enabled = 1) {
  SetString(ItemKeyPath().c_str(), u"DLL", TodayLibrary());
  SetDword(ItemKeyPath().c_str(), u"Enabled", enabled);
  SetDword(ItemKeyPath().c_str(), u"Options", 1);
}

// A COLORREF (0x00BBGGRR) as a frame-buffer pixel's colour (0x..RRGGBB).
inline uint32_t Pixel(COLORREF colour) {
  return (uint32_t{GetRValue(colour)} << 16) | (uint32_t{GetGValue(colour)} << 8) | GetBValue(colour);
}

inline uint32_t At(const zw_display::Frame& frame, int x, int y) {
  return frame.pixels[static_cast<size_t>(y) * frame.width + x] & 0xFFFFFF;
}

class TodayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_DATA_HOME", folder_.native().c_str(), 1);
    zw_registry::Reload();
    zw_clock::UseFake(true);
    zw_display::Reset();
    ASSERT_TRUE(zw_display::UseBackend("headless"));
  }

  void TearDown() override {
    screen_.reset();
    zw_display::Reset();
    zw_clock::UseFake(false);
  }

  zw_today::Screen& OpenScreen() {
    screen_.reset();
    screen_ = std::make_unique<zw_today::Screen>(std::vector<std::u16string>{kItemKey}, colours_);
    return *screen_;
  }

  // The records the updater stand-in wrote (it stands in for the program).
  std::string UpdaterRecords() const { return folder_.Read("ZunteWayfen/ZUpdater.txt"); }
  size_t UpdaterStarts() const {
    const std::string records = UpdaterRecords();
    size_t count = 0;
    for (size_t at = records.find("end\n"); at != std::string::npos; at = records.find("end\n", at + 1)) ++count;
    return count;
  }
  // Waits (real time: another process writes) until `count` starts are
  // recorded, then a moment more so that an unexpected extra start shows.
  size_t WaitForStarts(size_t count) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (UpdaterStarts() < count && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return UpdaterStarts();
  }

  TempFolder folder_;
  zw_today::Colours colours_;
  std::unique_ptr<zw_today::Screen> screen_;
};

}  // namespace today_test
