/*
 * Checks clipboard text and the Pocket shell calls against a headless display backend, chosen
 * before each test and reset after it. Text is put in and read back through the engine's own
 * functions, and the last block is also read through the Win32 calls. The shell test sends calls
 * to a real window handle and reads their effect from the state the backend keeps for that window.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <zw_display.h>

#include <string>

#include "Clipboard.h"
#include "PocketSH.h"

namespace {

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override { zw_display::UseBackend("headless"); }
  void TearDown() override { zw_display::Reset(); }

  // The caller owns the window and has to destroy it.
  HWND MakeWindow() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = u"ShellTestWindow";
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, u"ShellTestWindow", u"", WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  }
};

TEST_F(ShellTest, ClipboardTextRoundTripsThroughTheSystemClipboard) {
  // Has to come before the first SetTextBuf, since it checks that an unused clipboard reads as an
  // empty text.
  EXPECT_STREQ(Clipboard_GetTextBuf().Get_str(), "");
  struct Case {
    const char* name;
    const char* bytes;
    int codePage;
    const char* utf8;  // what comes back, in the default code page
  };
  const Case cases[] = {
      {"ascii", "Wayfen 12", 65001, "Wayfen 12"},
      {"utf-8 stays exact", "\xD8\xA8\xD8\xA8 \xE2\x82\xAC", 65001, "\xD8\xA8\xD8\xA8 \xE2\x82\xAC"},
      {"1252 is widened", "caf\xE9", 1252, "caf\xC3\xA9"},
      {"empty", "", 65001, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DString text(c.bytes);
    text.SetCodepage(c.codePage);
    ASSERT_TRUE(Clipboard::SetTextBuf(text));
    const DString back = Clipboard_GetTextBuf();
    EXPECT_STREQ(back.Get_str(), c.utf8);
  }
  // Relies on the empty case being last in the table: an empty text must leave a real block
  // holding just a terminator, not a missing one.
  ASSERT_TRUE(OpenClipboard(nullptr));
  // The block belongs to the clipboard, so it is read while the clipboard is open and is unlocked
  // but not freed.
  HANDLE block = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(LocalLock(block))), u"");
  LocalUnlock(block);
  CloseClipboard();
}

TEST_F(ShellTest, ShellCallsReachTheWindow) {
  HWND window = MakeWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(PocketSH_InitDialog(window, SHIDIF_FULLSCREENNOMENUBAR));
  EXPECT_TRUE(PocketSH_FullScreen(window, SHFS_HIDETASKBAR | SHFS_HIDESTARTICON));
  zw_display::ShellState state = zw_display::GetShellState(window);
  EXPECT_TRUE(state.dialogInitialised);
  EXPECT_EQ(state.dialogFlags, SHIDIF_FULLSCREENNOMENUBAR);
  EXPECT_TRUE(state.taskbarHidden);
  EXPECT_TRUE(state.startIconHidden);
  EXPECT_TRUE(PocketSH_FullScreen(window, SHFS_SHOWTASKBAR));
  // The state is a copy taken at the time of the call, so it must be fetched again after each
  // change.
  state = zw_display::GetShellState(window);
  EXPECT_FALSE(state.taskbarHidden);
  EXPECT_EQ(state.fullScreenCalls, 2);
  DestroyWindow(window);
  // A destroyed window must make the call fail.
  EXPECT_FALSE(PocketSH_FullScreen(window, SHFS_SHOWTASKBAR));
}

}  // namespace
