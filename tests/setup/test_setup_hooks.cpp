// The installer hooks as the package installer calls them: the Today item is
// switched off and the Today screen told to reload before files change, and
// the end of an installation offers a device reset.
#include "TodayTesting.h"
#include "wince_setup.h"

namespace {

// Loads the setup library for each test and looks its four hooks up by exported name, so a renamed
// or unexported hook fails in SetUp and not in the middle of a test.
class SetupHooks : public today_test::TodayTest {
 protected:
  void SetUp() override {
    TodayTest::SetUp();
    library_ = LoadLibraryW(zw_path::FromNative(ZW_SETUP_LIBRARY).c_str());
    ASSERT_NE(nullptr, library_);
    installInit_ = reinterpret_cast<InstallInitFn>(GetProcAddress(library_, "Install_Init"));
    uninstallInit_ = reinterpret_cast<UninstallInitFn>(GetProcAddress(library_, "Uninstall_Init"));
    installExit_ = reinterpret_cast<InstallExitFn>(GetProcAddress(library_, "Install_Exit"));
    uninstallExit_ = reinterpret_cast<UninstallExitFn>(GetProcAddress(library_, "Uninstall_Exit"));
    // A fatal failure in SetUp keeps the test body from running, so no test calls through a null
    // pointer.
    ASSERT_TRUE(installInit_ && uninstallInit_ && installExit_ && uninstallExit_);
  }
  void TearDown() override {
    TodayTest::TearDown();
    // TearDown runs even when SetUp failed, so the handle may still be null here.
    if (library_) FreeLibrary(library_);
  }

  // The installer's call before files are installed or removed.
  int Init(bool removing) {
    if (removing) return uninstallInit_(nullptr, u"\\Program Files\\Wayfen");
    return installInit_(nullptr, TRUE, FALSE, u"\\Program Files\\Wayfen");
  }

  static bool ReloadWasBroadcast() {
    for (const auto& b : zw_display::Broadcasts()) {
      // All three fields have to match; the same message with another wParam does not count as the
      // reload.
      if (b.message == WM_WININICHANGE && b.wParam == 0xF2 && b.lParam == 0) return true;
    }
    return false;
  }

  HMODULE library_ = nullptr;
  InstallInitFn installInit_ = nullptr;
  UninstallInitFn uninstallInit_ = nullptr;
  InstallExitFn installExit_ = nullptr;
  UninstallExitFn uninstallExit_ = nullptr;
};

TEST_F(SetupHooks, InstallAndRemovalSwitchTheTodayItemOffAndTheScreenLetsItGo) {
  for (const bool removing : {false, true}) {
    SCOPED_TRACE(removing ? "removal" : "installation");
    // The second round must not see the first one's screen or broadcasts. The item is registered
    // again because the first round left Enabled at 0.
    screen_.reset();
    zw_display::Reset();
    today_test::RegisterTodayItem();
    const zw_today::Screen& screen = OpenScreen();
    // The window has to exist first, or finding it gone at the end would prove nothing.
    ASSERT_NE(nullptr, screen.items().at(0).window);
    // Read right before the hook so that only its own time counts; the unsigned difference stays
    // right if the counter wraps.
    const uint32_t before = GetTickCount();
    EXPECT_EQ(0, Init(removing));
    EXPECT_EQ(0, today_test::ReadDword(today_test::ItemKeyPath().c_str(), u"Enabled"));
    EXPECT_TRUE(ReloadWasBroadcast());
    EXPECT_EQ(200u, GetTickCount() - before);  // a pause before and after the broadcast
    // The Today screen reloads its items on its next turn.
    EXPECT_NE(nullptr, screen.items().at(0).window);
    zw_display::RunPending();
    EXPECT_EQ(nullptr, screen.items().at(0).window);
    EXPECT_EQ(nullptr, screen.items().at(0).library);
    EXPECT_TRUE(zw_display::MessageBoxes().empty());
  }
}

TEST_F(SetupHooks, DeviceWithoutTheTodayItemCarriesOn) {
  EXPECT_EQ(0, Init(false));
  EXPECT_TRUE(ReloadWasBroadcast());
  // The hook must not create what it would switch off: an Enabled value written here would read 0,
  // and a new key would open below.
  EXPECT_EQ(-1, today_test::ReadDword(today_test::ItemKeyPath().c_str(), u"Enabled"));
  HKEY key = nullptr;
  EXPECT_NE(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, today_test::ItemKeyPath().c_str(), 0, KEY_READ, &key));
  EXPECT_TRUE(zw_display::MessageBoxes().empty());
}

TEST_F(SetupHooks, EndOfInstallationResetsOnlyOnYes) {
  struct Case { int answer; size_t resets; };
  const Case kCases[] = {{IDYES, 1}, {IDNO, 0}, {IDCANCEL, 0}};
  const HWND parent = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1230));
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.answer);
    // Without the reset, the one device reset of the IDYES case would still be counted under IDNO,
    // which expects none.
    zw_display::Reset();
    // Queued before the call, because the hook asks its question while it runs.
    zw_display::PushMessageBoxAnswer(c.answer);
    EXPECT_EQ(0, installExit_(parent, u"\\Program Files\\Wayfen", 0, 0, 0, 0, 0));
    const auto boxes = zw_display::MessageBoxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(u"Reset PDA ?", boxes[0].text);
    EXPECT_EQ(u"Wayfen Pocket", boxes[0].caption);
    // The mask leaves only the set of buttons to compare, so an icon or default button flag would
    // not fail the test.
    EXPECT_EQ(MB_YESNO, boxes[0].type & MB_TYPEMASK);
    EXPECT_EQ(parent, boxes[0].owner);
    const auto controls = zw_display::IoControls();
    ASSERT_EQ(c.resets, controls.size());
    for (const auto& control : controls) {
      EXPECT_EQ(0x0101003Cu, control.code);
      EXPECT_EQ(0u, control.inSize);
      EXPECT_EQ(0u, control.outSize);
    }
  }
}

TEST_F(SetupHooks, EndOfRemovalDoesNothing) {
  // Registered with Enabled at 1, so the last check can show that the end of removal leaves the
  // value alone.
  today_test::RegisterTodayItem();
  EXPECT_EQ(0, uninstallExit_(nullptr));
  EXPECT_TRUE(zw_display::MessageBoxes().empty());
  EXPECT_TRUE(zw_display::Broadcasts().empty());
  EXPECT_TRUE(zw_display::IoControls().empty());
  EXPECT_EQ(1, today_test::ReadDword(today_test::ItemKeyPath().c_str(), u"Enabled"));
}

}  // namespace
