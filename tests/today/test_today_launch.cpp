// A tap on the Today item (or its action key) brings the running program
// forward, or starts "ZunteWayfen.exe" from the folder the registry names.
// The updater stand-in, copied in as "ZunteWayfen", records each start.
#include <filesystem>

#include "TodayTesting.h"

namespace {

constexpr const WCHAR* kSettingsKey = u"SOFTWARE\\Zuntemap\\General";

class TodayLaunch : public today_test::TodayTest {
 protected:
  void SetUp() override {
    TodayTest::SetUp();
    std::filesystem::create_directories(folder_.Native("Program Files/Wayfen"));
    std::filesystem::copy_file(ZW_UPDATER_PROGRAM, folder_.Native("Program Files/Wayfen/ZunteWayfen"));
    today_test::RegisterTodayItem();
  }

  std::u16string ProgramFolder() const { return folder_.Path(u"Program Files\\Wayfen"); }

  void Tap() {
    const HWND item = screen_->items().at(0).window;
    zw_display::PointerDown(item, 100, 10);
    zw_display::PointerUp(item, 100, 10);
    zw_display::RunPending();
  }
};

TEST_F(TodayLaunch, TapStartsTheProgramBesideThePathInTheRegistry) {
  today_test::SetString(kSettingsKey, u"Path_EXE", ProgramFolder() + u"\\Other.exe");
  OpenScreen();
  Tap();
  ASSERT_EQ(1u, WaitForStarts(1));
  const std::u16string program = ProgramFolder() + u"\\ZunteWayfen.exe";
  const std::string ascii(program.begin(), program.end());
  EXPECT_NE(std::string::npos, UpdaterRecords().find("program\t" + ascii + "\n")) << UpdaterRecords();
  EXPECT_EQ(std::string::npos, UpdaterRecords().find("argument\t"));
  EXPECT_TRUE(zw_display::ForegroundRequests().empty());

  screen_->Select(0);  // the action key starts it the same way
  screen_->Action();
  EXPECT_EQ(2u, WaitForStarts(2));
}

TEST_F(TodayLaunch, RunningProgramIsBroughtForwardInstead) {
  today_test::SetString(kSettingsKey, u"Path_EXE", ProgramFolder() + u"\\ZunteWayfen.exe");
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"ZUNTEPOCKETMAINW";
  ASSERT_NE(0, RegisterClassW(&wc));
  const HWND main = CreateWindowExW(0, u"ZUNTEPOCKETMAINW", u"Wayfen", WS_POPUP | WS_VISIBLE, 0, 0, 480, 800,
                                    nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, main);
  OpenScreen();
  SetActiveWindow(screen_->window());
  Tap();
  EXPECT_EQ(std::vector<HWND>{main}, zw_display::ForegroundRequests());
  EXPECT_EQ(main, GetActiveWindow());
  EXPECT_EQ(0u, WaitForStarts(0));
}

TEST_F(TodayLaunch, ProgramRunningInAnotherProcessIsBroughtForward) {
  today_test::SetString(kSettingsKey, u"Path_EXE", ProgramFolder() + u"\\ZunteWayfen.exe");
  const std::u16string ready = folder_.Path(u"ready.txt");
  std::u16string line = u"\"" + zw_path::FromNative(ZW_HELPER_PROGRAM) + u"\" window ZUNTEPOCKETMAINW \"" + ready + u"\"";
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &process));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!std::filesystem::exists(folder_.Native("ready.txt")) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const HWND main = FindWindowW(u"ZUNTEPOCKETMAINW", nullptr);
  EXPECT_NE(nullptr, main);
  OpenScreen();
  Tap();
  TerminateProcess(process.hProcess, 0);
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hProcess);
  EXPECT_EQ(std::vector<HWND>{main}, zw_display::ForegroundRequests());
  EXPECT_EQ(0u, WaitForStarts(0));
}

TEST_F(TodayLaunch, UnusablePathsStartNothing) {
  // 129 characters fill the 260 bytes the value is read into, with its
  // terminator; anything longer is refused rather than cut short (cut short,
  // this one would name the program's own folder).
  const std::u16string tooLong = ProgramFolder() + u"\\" + std::u16string(200, u'y');
  const std::u16string kPaths[] = {u"", tooLong};
  OpenScreen();
  Tap();  // no value at all
  for (const std::u16string& path : kPaths) {
    today_test::SetString(kSettingsKey, u"Path_EXE", path);
    Tap();
  }
  today_test::SetDword(kSettingsKey, u"Path_EXE", 7);  // not a text
  Tap();
  EXPECT_EQ(0u, WaitForStarts(0));
  // A path just inside the limit still works.
  std::u16string fits = ProgramFolder() + u"\\";
  fits += std::u16string(128 - fits.size(), u'y');
  ASSERT_EQ(128u, fits.size());
  today_test::SetString(kSettingsKey, u"Path_EXE", fits);
  Tap();
  EXPECT_EQ(1u, WaitForStarts(1));
}

}  // namespace
