// Windows and what surrounds them: life cycle, geometry, activation, the
// screen and its rotation, finding windows across processes, and the
// recorded shell, message-box, broadcast and clipboard calls.
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "WindowTesting.h"

namespace {

using zw_test::Count;
using zw_test::Log;
using zw_test::Messages;

// Drives windows through their public calls and reads the effects back from the message log, the
// geometry, the frame buffers and the records kept by zw_display. Tests often clear the log just
// before the step they check, so counts and positions refer to that step alone. Most work stays in
// this process; the tests for finding windows also use a helper program and a text file that lists
// the windows of several processes. There a process is identified by its id together with its
// start time, since ids are reused.
class Windows : public zw_test::WindowTest {};

// A process's start time in clock ticks since boot (field 22 of its stat line).
unsigned long long StartTimeOf(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The program name in field 2 stands in parentheses and may itself hold spaces or parentheses,
  // so the split starts after the last closing one.
  std::istringstream fields(line.substr(line.rfind(')') + 1));
  std::string field;
  // What is left begins with field 3, so the counter starts there to match the numbering of the
  // stat line.
  for (int i = 3; i <= 22 && fields >> field; ++i) {
    if (i == 22) return std::stoull(field);
  }
  // Reached when the process is gone or the line is too short. An unreadable file leaves the line
  // empty, rfind finds nothing, and adding 1 to that result wraps to 0, so the loop has no fields
  // to read.
  return 0;
}

void* g_createParam = nullptr;

// Keeps the creation parameter; refuses to be created without one.
LRESULT CALLBACK ParamProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_CREATE) return DefWindowProcW(hwnd, message, wParam, lParam);
  g_createParam = reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams;
  // Answering WM_CREATE with -1 cancels the creation and makes CreateWindowExW return null; 0 lets
  // it go on.
  return g_createParam ? 0 : -1;
}

TEST_F(Windows, LifeCycleMessagesAndClassBookkeeping) {
  // This lower-case spelling and the upper-case one in the FindWindow test name the same class, so
  // the case of class names does not count.
  HWND parent = CreateWindowExW(0, u"zwtestwindow", u"p", WS_POPUP, 5, 6, 70, 30, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(nullptr, parent);
  HWND child = MakeWindow(10, 10, WS_CHILD | WS_VISIBLE, parent);
  ASSERT_NE(nullptr, child);
  const auto& log = Log();
  // Three entries are only the minimum, since the child adds its own after those of the parent,
  // which was created first.
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(WM_CREATE, log[0].message);
  EXPECT_EQ(WM_SIZE, log[1].message);
  EXPECT_EQ(MAKELPARAM(70, 30), log[1].lParam);
  EXPECT_EQ(WM_MOVE, log[2].message);

  // Refused while windows of the class exist. The same call succeeds further down, once destroying
  // the parent has taken the child with it.
  EXPECT_FALSE(UnregisterClassW(zw_test::kClass, nullptr));
  Log().clear();
  ASSERT_TRUE(DestroyWindow(parent));
  ASSERT_EQ(2u, Log().size());
  EXPECT_EQ(parent, Log()[0].hwnd);  // the parent hears it first
  EXPECT_EQ(child, Log()[1].hwnd);
  EXPECT_FALSE(IsWindow(child));
  EXPECT_TRUE(UnregisterClassW(zw_test::kClass, nullptr));

  WNDCLASSW withParam{};
  withParam.lpfnWndProc = ParamProc;
  withParam.lpszClassName = u"ZwParam";
  ASSERT_NE(0, RegisterClassW(&withParam));
  // The name is already taken, so a second registration returns 0.
  EXPECT_EQ(0, RegisterClassW(&withParam));
  // Only the address matters: it must reach ParamProc unchanged through the creation data.
  int param = 0;
  EXPECT_NE(nullptr, CreateWindowExW(0, u"ZwParam", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                     nullptr, &param));
  EXPECT_EQ(&param, g_createParam);
  // The null parameter makes ParamProc answer -1, so this checks that a refused creation yields no
  // handle.
  EXPECT_EQ(nullptr, CreateWindowExW(0, u"ZwParam", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                     nullptr, nullptr));
  EXPECT_EQ(nullptr, CreateWindowExW(0, u"NoSuchClass", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                     nullptr, nullptr));
}

TEST_F(Windows, WindowsEndWithTheirThread) {
  HWND made = nullptr;
  // The join waits until the thread has ended, which destroys the windows it made. The handle
  // value survives in made, but no longer names a window.
  std::thread([&made] { made = MakeWindow(); }).join();
  ASSERT_NE(nullptr, made);
  EXPECT_FALSE(IsWindow(made));
  EXPECT_FALSE(PostMessageW(made, WM_USER, 0, 0));
  EXPECT_EQ(nullptr, FindWindowW(zw_test::kClass, nullptr));
  // Succeeds only because no window of the class is left.
  EXPECT_TRUE(UnregisterClassW(zw_test::kClass, nullptr));
}

TEST_F(Windows, GeometryAndCoordinates) {
  // With default values for position and size, the window covers the whole screen of 480 x 800.
  HWND screen = CreateWindowExW(0, zw_test::kClass, u"", WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  RECT rect{};
  GetWindowRect(screen, &rect);
  EXPECT_EQ(480, rect.right);
  EXPECT_EQ(800, rect.bottom);

  HWND parent = MakeWindow(200, 100, WS_POPUP | WS_VISIBLE, nullptr, 30, 40);
  // The child's position counts from its parent: 30 + 10 = 40 across and 40 + 20 = 60 down on the
  // screen.
  HWND child = MakeWindow(50, 20, WS_CHILD | WS_VISIBLE, parent, 10, 20);
  GetWindowRect(child, &rect);
  EXPECT_EQ(40, rect.left);
  EXPECT_EQ(60, rect.top);
  GetClientRect(child, &rect);
  EXPECT_EQ(0, rect.left);
  EXPECT_EQ(50, rect.right);
  // The point 1, 2 in the child is 41, 62 on the screen. Taking off the parent's corner at 30, 40
  // leaves 11, 22.
  POINT point{1, 2};
  ClientToScreen(child, &point);
  EXPECT_EQ(41, point.x);
  ScreenToClient(parent, &point);
  EXPECT_EQ(11, point.x);
  EXPECT_EQ(22, point.y);

  Log().clear();
  // Only the position changes here, so WM_MOVE comes alone; the next call keeps the position and
  // changes the size.
  MoveWindow(parent, 35, 40, 200, 100, FALSE);
  EXPECT_EQ((std::vector<UINT>{WM_MOVE}), Messages(parent));
  MoveWindow(parent, 35, 40, 120, 90, FALSE);
  ASSERT_EQ(1u, Count(parent, WM_SIZE));
  EXPECT_EQ(MAKELPARAM(120, 90), Log().back().lParam);
  // The frame buffer has to follow the window's new size, not just the rectangle.
  EXPECT_EQ(120, zw_display::ReadFrame(parent).width);
  MoveWindow(parent, 35, 40, -10, 90, FALSE);  // a negative size is none
  EXPECT_EQ(MAKELPARAM(0, 90), Log().back().lParam);
  MoveWindow(parent, 35, 40, 120, 90, FALSE);
  // SWP_NOMOVE and SWP_NOSIZE make the four zeros meaningless. If they were taken literally, the
  // window would jump to the corner and shrink to nothing.
  SetWindowPos(parent, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_FRAMECHANGED);
  GetWindowRect(parent, &rect);
  EXPECT_EQ(35, rect.left);
  EXPECT_EQ(90, rect.bottom - rect.top);
}

TEST_F(Windows, TitleAndLongValues) {
  HWND window = MakeWindow();
  ASSERT_TRUE(SetWindowTextW(window, u"Wayfen"));
  WCHAR buffer[4];
  // The room of 4 includes the terminator, so three letters fit, while the length query still
  // reports all six.
  EXPECT_EQ(3, GetWindowTextW(window, buffer, 4));
  EXPECT_EQ(std::u16string(u"Way"), buffer);
  EXPECT_EQ(6, GetWindowTextLengthW(window));

  int data = 0;
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&data));
  EXPECT_EQ(&data, reinterpret_cast<int*>(GetWindowLongPtrW(window, GWLP_USERDATA)));
  // The value contains WS_VISIBLE, 0x10000000, which IsWindowVisible reports. Its top bit makes
  // the LONG negative, so it is cast back to DWORD for the comparison.
  SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(0x90000080));
  EXPECT_EQ(0x90000080u, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)));
  EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(Windows, ActivationIsSentOnceAndForegroundIgnoresTheLowBit) {
  HWND first = MakeWindow(10, 10, WS_POPUP);
  HWND second = MakeWindow(10, 10, WS_POPUP);
  ShowWindow(first, SW_SHOWNORMAL);
  // Showing the window that is already active must not send a second WM_ACTIVATE.
  ShowWindow(first, SW_SHOWNORMAL);
  EXPECT_EQ(1u, Count(first, WM_ACTIVATE));
  EXPECT_EQ(first, GetActiveWindow());
  EXPECT_EQ(first, GetFocus());

  ShowWindow(second, SW_SHOWNORMAL);
  // A set lowest bit is ignored: the call acts on the window itself, and the request is recorded
  // without the bit.
  const auto odd = reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(first) | 1);
  Log().clear();
  EXPECT_TRUE(SetForegroundWindow(odd));
  EXPECT_EQ(first, GetForegroundWindow());
  // The window that loses activation hears of it first, so its WA_INACTIVE, held in the low word,
  // opens the log.
  ASSERT_EQ(1u, Count(second, WM_ACTIVATE));
  EXPECT_EQ(WA_INACTIVE, LOWORD(Log()[0].wParam));
  EXPECT_EQ(first, zw_display::ForegroundRequests().back());
}

TEST_F(Windows, RotationSwapsTheScreenAndSendsSizes) {
  HWND full = CreateWindowExW(0, zw_test::kClass, u"", WS_POPUP | WS_VISIBLE, CW_USEDEFAULT, 0,
                              CW_USEDEFAULT, 0, nullptr, nullptr, nullptr, nullptr);
  HWND small = MakeWindow(50, 60);
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  mode.dmFields = DM_DISPLAYQUERYORIENTATION;
  // With CDS_TEST nothing is changed. The query fills in the rotations the screen supports,
  // combined as bits.
  ASSERT_EQ(DISP_CHANGE_SUCCESSFUL, ChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_TEST, nullptr));
  EXPECT_EQ(DMDO_90 | DMDO_180 | DMDO_270, mode.dmDisplayOrientation);

  Log().clear();
  mode.dmFields = DM_DISPLAYORIENTATION;
  mode.dmDisplayOrientation = DMDO_90;
  ASSERT_EQ(DISP_CHANGE_SUCCESSFUL, ChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_RESET, nullptr));
  EXPECT_EQ(800, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(480, GetSystemMetrics(SM_CYSCREEN));
  ASSERT_EQ(1u, Count(full, WM_SIZE));
  ASSERT_EQ(1u, Count(small, WM_SIZE));
  RECT rect{};
  GetClientRect(full, &rect);
  EXPECT_EQ(800, rect.right);
  EXPECT_EQ(480, rect.bottom);
  // Both windows get WM_SIZE after the turn, but only the covering one takes a new size. The small
  // one is told its old 50 x 60 again.
  for (const auto& seen : Log()) {
    if (seen.hwnd == small && seen.message == WM_SIZE) {
      EXPECT_EQ(MAKELPARAM(50, 60), seen.lParam);
    }
  }

  mode.dmFields = DM_DISPLAYORIENTATION;
  ASSERT_EQ(DISP_CHANGE_SUCCESSFUL, ChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_TEST, nullptr));
  EXPECT_EQ(DMDO_90, mode.dmDisplayOrientation);

  // Leaves a quarter turn as the only rotation. The half turn is then refused, while going back to
  // the unturned screen still works.
  zw_display::SetSupportedRotations(DMDO_90);
  mode.dmDisplayOrientation = DMDO_180;
  EXPECT_EQ(DISP_CHANGE_BADMODE, ChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_RESET, nullptr));
  mode.dmDisplayOrientation = DMDO_0;
  ASSERT_EQ(DISP_CHANGE_SUCCESSFUL, ChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_RESET, nullptr));
  GetClientRect(full, &rect);
  EXPECT_EQ(480, rect.right);
}

// A new size for the screen: a window that covered it follows, a turned
// screen keeps its turn, and a size no screen has is refused unchanged.
TEST_F(Windows, TheScreenTakesANewSizeAndItsCoveringWindowFollows) {
  // Default values make this window cover the screen, which is what lets it follow each change of
  // size.
  HWND full = CreateWindowExW(0, zw_test::kClass, u"", WS_POPUP | WS_VISIBLE, CW_USEDEFAULT, 0,
                              CW_USEDEFAULT, 0, nullptr, nullptr, nullptr, nullptr);
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
  struct Case {
    DWORD width, height;
    LONG result;
    int screenWidth, screenHeight;
  };
  // The cases run in order and build on each other: the three refused sizes must leave the 800 x
  // 480 of the first case in place. A width of 63 is too small and one of 8193 too large.
  const Case kCases[] = {
      {800, 480, DISP_CHANGE_SUCCESSFUL, 800, 480},
      {0, 480, DISP_CHANGE_BADMODE, 800, 480},
      {63, 480, DISP_CHANGE_BADMODE, 800, 480},
      {8193, 480, DISP_CHANGE_BADMODE, 800, 480},
      {480, 800, DISP_CHANGE_SUCCESSFUL, 480, 800},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.width);
    mode.dmPelsWidth = c.width;
    mode.dmPelsHeight = c.height;
    EXPECT_EQ(c.result, ChangeDisplaySettingsEx(nullptr, &mode, nullptr, 0, nullptr));
    EXPECT_EQ(c.screenWidth, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(c.screenHeight, GetSystemMetrics(SM_CYSCREEN));
    RECT rect{};
    GetClientRect(full, &rect);
    EXPECT_EQ(c.screenWidth, rect.right);
    EXPECT_EQ(c.screenHeight, rect.bottom);
  }
  // Turned a quarter, then given 480 x 800 as seen: turned back, 800 x 480.
  mode.dmFields = DM_DISPLAYORIENTATION;
  mode.dmDisplayOrientation = DMDO_90;
  ASSERT_EQ(DISP_CHANGE_SUCCESSFUL, ChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_RESET, nullptr));
  // The last case left the screen at 480 x 800, so a quarter turn makes it 800 wide.
  ASSERT_EQ(800, GetSystemMetrics(SM_CXSCREEN));
  mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
  mode.dmPelsWidth = 480;
  mode.dmPelsHeight = 800;
  ASSERT_EQ(DISP_CHANGE_SUCCESSFUL, ChangeDisplaySettingsEx(nullptr, &mode, nullptr, 0, nullptr));
  mode.dmFields = DM_DISPLAYORIENTATION;
  mode.dmDisplayOrientation = DMDO_0;
  ASSERT_EQ(DISP_CHANGE_SUCCESSFUL, ChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_RESET, nullptr));
  EXPECT_EQ(800, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(480, GetSystemMetrics(SM_CYSCREEN));
}

TEST_F(Windows, ScreenMetricsAndDotsPerInch) {
  struct Case {
    int width, height, dpi;
  };
  for (const Case& c : {Case{480, 800, 96}, Case{240, 320, 192}, Case{640, 480, 72}}) {
    SCOPED_TRACE(c.dpi);
    zw_display::SetScreenSize(c.width, c.height);
    zw_display::SetDpi(c.dpi);
    // A null window gives a device context for the whole screen, which has to be released again.
    HDC dc = GetDC(nullptr);
    EXPECT_EQ(c.width, GetDeviceCaps(dc, HORZRES));
    EXPECT_EQ(c.height, GetDeviceCaps(dc, VERTRES));
    EXPECT_EQ(c.dpi, GetDeviceCaps(dc, LOGPIXELSX));
    EXPECT_EQ(c.dpi, GetDeviceCaps(dc, LOGPIXELSY));
    EXPECT_EQ(1, ReleaseDC(nullptr, dc));
    EXPECT_EQ(c.width, GetSystemMetrics(SM_CXSCREEN));
  }
  zw_display::SetDpi(0);  // no such screen: the dots per inch stay
  EXPECT_EQ(72, GetDeviceCaps(nullptr, LOGPIXELSX));
  // 640 pixels at 72 per inch are about 8.89 inches or 225.8 mm, cut to whole millimetres.
  EXPECT_EQ(225, GetDeviceCaps(nullptr, HORZSIZE));
}

// A screen switched off shows every window dark; the window goes on drawing
// into its frame buffer, and the screen shows the latest picture once it is
// on again. A fresh start has it on.
TEST_F(Windows, ScreenPowerDarkensWhatTheWindowsShow) {
  HWND window = MakeWindow(40, 30);
  zw_test::FillWindow(window, RECT{0, 0, 40, 30}, RGB(255, 0, 0));
  EXPECT_TRUE(zw_display::ScreenPower());
  // Frame pixels hold red in bits 16 to 23, while RGB() puts it in the lowest byte, so RGB(255, 0,
  // 0) reads back as 0xFF0000. The mask drops the top byte, which is no part of the colour.
  EXPECT_EQ(0xFF0000u, zw_display::ReadPresented(window).pixels[0] & 0xFFFFFF);
  zw_display::SetScreenPower(false);
  EXPECT_FALSE(zw_display::ScreenPower());
  zw_test::FillWindow(window, RECT{0, 0, 40, 30}, RGB(0, 0, 255));
  const zw_display::Frame dark = zw_display::ReadPresented(window);
  // The size is checked first, because the loop below would pass on an empty picture.
  ASSERT_EQ(40u * 30u, dark.pixels.size());
  for (uint32_t pixel : dark.pixels) ASSERT_EQ(0u, pixel & 0xFFFFFF);
  EXPECT_EQ(0x0000FFu, zw_display::ReadFrame(window).pixels[0] & 0xFFFFFF) << "drawn behind the dark screen";
  zw_display::SetScreenPower(true);
  EXPECT_EQ(0x0000FFu, zw_display::ReadPresented(window).pixels[0] & 0xFFFFFF);
  // Switched off once more so that Reset has something to undo.
  zw_display::SetScreenPower(false);
  zw_display::Reset();
  EXPECT_TRUE(zw_display::ScreenPower());
}

// Waits (for real: another process is starting) until a file exists.
bool WaitForFile(const TempFolder& folder, const std::string& name) {
  // Looks up to 1000 times, 10 ms apart, so it gives up after about ten seconds. The return looks
  // once more, which counts a file that appeared during the last pause.
  for (int i = 0; i < 1000 && !folder.Exists(name); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return folder.Exists(name);
}

TEST_F(Windows, FindWindowSeesOwnWindowsAndThoseOfOtherProcesses) {
  HWND own = MakeWindow();
  // A null argument matches anything, so the class and the title are each tested alone, both in a
  // different case from the window's own.
  EXPECT_EQ(own, FindWindowW(u"ZWTESTWINDOW", nullptr));
  EXPECT_EQ(own, FindWindowW(nullptr, u"TITLE"));
  // Nothing may be found before the helper starts; otherwise the later find would not prove that
  // the window is the helper's.
  EXPECT_EQ(nullptr, FindWindowW(u"ZUNTEPOCKETMAINW", nullptr));

  // Paths are quoted because they may contain spaces. The line is a modifiable string, since
  // CreateProcessW takes a writable buffer.
  std::u16string line = u"\"" + zw_path::FromNative(ZW_HELPER_PROGRAM) + u"\" window ZUNTEPOCKETMAINW \"" +
                        folder_.Path(u"ready") + u"\"";
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             nullptr, &process));
  // The process starts on its own time, so the search waits for the file whose path it was given.
  ASSERT_TRUE(WaitForFile(folder_, "ready"));
  HWND other = FindWindowW(u"ZUNTEPOCKETMAINW", nullptr);
  ASSERT_NE(nullptr, other);
  EXPECT_FALSE(IsWindow(other));  // not a window of this process
  const auto odd = reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(other) | 1);
  // A window of another process can be asked to the foreground too, and again the request is
  // recorded without the lowest bit.
  EXPECT_TRUE(SetForegroundWindow(odd));
  EXPECT_EQ(other, zw_display::ForegroundRequests().back());

  ASSERT_TRUE(TerminateProcess(process.hProcess, 1));
  CloseHandle(process.hProcess);
  EXPECT_EQ(nullptr, FindWindowW(u"ZUNTEPOCKETMAINW", nullptr));  // its process is gone
  EXPECT_FALSE(SetForegroundWindow(other));
}

TEST_F(Windows, BrokenWindowListFindsOnlyWellFormedLinesOfLiveProcesses) {
  zw_platform::AppDataFolder();  // made on first use
  // The parent of the test lives on; its line carries its real start time.
  const std::string parent = std::to_string(getppid());
  const std::string started = std::to_string(StartTimeOf(getppid()));
  // StartTimeOf returns 0 when it cannot read the process. Stopping here keeps that from looking
  // like a fault in the window list.
  ASSERT_NE("0", started);
  // The tab-separated fields are process id, start time, handle in hexadecimal, class and title.
  // In the title, %09 stands for a tab. The OTHERSTART line has the parent's real id but a 1 put
  // before its start time, so only the time gives it away.
  folder_.Write("ZunteWayfen/windows.txt",
                "garbage\n" + parent + "\t" + started + "\t1a2b0\tLIVECLASS\tt%09itle\n" +
                parent + "\t1" + started + "\t5678\tOTHERSTART\tt\n"  // the id reused since
                "1\t0\t5678\tUNKNOWNSTART\tt\n"            // a stale line of a process we may not signal
                "4294967295\t0\t5678\tPIDTOOLARGE\tt\n"    // would name every process
                "-1\t0\t5678\tNEGATIVEPID\tt\n"
                "1\t0\t0\tNULLHANDLE\tt\n"
                "1\t0\tzz\tBADHANDLE\tt\n"
                "1\t0\t5678\tMISSINGFIELD\n"
                "1\tx\t5678\tBADSTART\tt\n"
                "1\t0\t5678\t\xff\xfe%\t%zz\n");
  // Class and title are both compared without regard to case, and the title only after its escape
  // has been decoded.
  EXPECT_EQ(reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1a2b0)), FindWindowW(u"liveclass", u"t\tITLE"));
  for (const WCHAR* name : {u"OTHERSTART", u"UNKNOWNSTART", u"PIDTOOLARGE", u"NEGATIVEPID", u"NULLHANDLE",
                            u"BADHANDLE", u"MISSINGFIELD", u"BADSTART"}) {
    EXPECT_EQ(nullptr, FindWindowW(name, nullptr));
  }
  HWND own = MakeWindow();  // rewrites the list: the broken lines go
  ASSERT_NE(nullptr, own);
  const std::string list = folder_.Read("ZunteWayfen/windows.txt");
  EXPECT_EQ(std::string::npos, list.find("garbage"));
  // The entry of another live process must survive the rewrite; if it were dropped, that process's
  // window could no longer be found from here.
  EXPECT_NE(std::string::npos, list.find("LIVECLASS"));
  EXPECT_EQ(std::string::npos, list.find("UNKNOWNSTART"));
  EXPECT_EQ(std::string::npos, list.find("OTHERSTART"));
}

TEST_F(Windows, MessageBoxesAreRecordedAndAnswered) {
  // Answers are queued and used up one by one. The first box takes IDYES, and the second finds the
  // queue empty and gets IDOK.
  zw_display::PushMessageBoxAnswer(IDYES);
  EXPECT_EQ(IDYES, MessageBoxW(nullptr, u"Reset PDA ?", u"Wayfen Pocket", MB_YESNO));
  EXPECT_EQ(IDOK, MessageBoxW(nullptr, u"text", u"caption", MB_ICONHAND));
  const auto boxes = zw_display::MessageBoxes();
  ASSERT_EQ(2u, boxes.size());
  EXPECT_EQ(u"Reset PDA ?", boxes[0].text);
  EXPECT_EQ(u"Wayfen Pocket", boxes[0].caption);
  EXPECT_EQ(MB_YESNO, boxes[0].type);
  EXPECT_EQ(IDOK, boxes[1].answer);
}

TEST_F(Windows, ShellBroadcastAndIoControlCallsAreRecorded) {
  HWND window = MakeWindow();
  SHINITDLGINFO info{SHIDIM_FLAGS, window, SHIDIF_FULLSCREENNOMENUBAR};
  ASSERT_TRUE(SHInitDialog(&info));
  ASSERT_TRUE(SHFullScreen(window, SHFS_HIDETASKBAR | SHFS_HIDESTARTICON));
  zw_display::ShellState shell = zw_display::GetShellState(window);
  EXPECT_TRUE(shell.dialogInitialised);
  EXPECT_EQ(SHIDIF_FULLSCREENNOMENUBAR, shell.dialogFlags);
  EXPECT_TRUE(shell.taskbarHidden);
  EXPECT_TRUE(shell.startIconHidden);
  // Only the part named by the flag changes: the taskbar comes back while the start icon stays
  // hidden. The state is fetched again after the call to see this.
  SHFullScreen(window, SHFS_SHOWTASKBAR);
  shell = zw_display::GetShellState(window);
  EXPECT_FALSE(shell.taskbarHidden);
  EXPECT_TRUE(shell.startIconHidden);
  EXPECT_EQ(2, shell.fullScreenCalls);

  Log().clear();
  // A broadcast is recorded once and also delivered to the window, so both places are checked.
  SendMessageW(HWND_BROADCAST, WM_WININICHANGE, 0xF2, 0);
  ASSERT_EQ(1u, zw_display::Broadcasts().size());
  EXPECT_EQ(0xF2u, zw_display::Broadcasts()[0].wParam);
  EXPECT_EQ(1u, Count(window, WM_WININICHANGE));

  EXPECT_TRUE(KernelIoControl(IOCTL_HAL_REBOOT, nullptr, 0, nullptr, 0, nullptr));
  // An unknown code fails but is still recorded, which is why two entries are expected below.
  EXPECT_FALSE(KernelIoControl(0x1234, nullptr, 0, nullptr, 0, nullptr));
  ASSERT_EQ(2u, zw_display::IoControls().size());
  EXPECT_EQ(IOCTL_HAL_REBOOT, zw_display::IoControls()[0].code);
}

TEST_F(Windows, ClipboardHoldsUnicodeText) {
  const std::u16string text = u"añ€";
  ASSERT_TRUE(OpenClipboard(nullptr));
  // The clipboard is already open, so a second open fails until it has been closed.
  EXPECT_FALSE(OpenClipboard(nullptr));
  EmptyClipboard();
  // One unit more than the text has, so that c_str()'s terminator is copied too; the reader below
  // relies on it to find the end.
  HLOCAL block = LocalAlloc(LMEM_MOVEABLE, (text.size() + 1) * sizeof(WCHAR));
  std::memcpy(LocalLock(block), text.c_str(), (text.size() + 1) * sizeof(WCHAR));
  LocalUnlock(block);
  // On success the clipboard takes over the block, so the test must not free it.
  ASSERT_EQ(block, SetClipboardData(CF_UNICODETEXT, block));
  CloseClipboard();

  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  ASSERT_TRUE(OpenClipboard(nullptr));
  // The returned block still belongs to the clipboard: it may be read while the clipboard is open,
  // but not freed.
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(nullptr, data);
  EXPECT_EQ(text, static_cast<const WCHAR*>(LocalLock(data)));
  EXPECT_EQ(nullptr, GetClipboardData(CF_TEXT));
  CloseClipboard();
}

TEST_F(Windows, LocalBlocksNotHandedOutAreRefused) {
  EXPECT_EQ(nullptr, LocalAlloc(LPTR, SIZE_MAX));
  // So close to the maximum, adding even a few bytes of bookkeeping would wrap to a tiny size. The
  // request must fail rather than hand out a block that is too small.
  EXPECT_EQ(nullptr, LocalAlloc(LPTR, SIZE_MAX - 4));
  HLOCAL block = LocalAlloc(LPTR, 6);
  ASSERT_NE(nullptr, block);
  EXPECT_EQ(6u, LocalSize(block));
  WCHAR stack[3] = {u'x', u'y', 0};
  // Neither address was returned by LocalAlloc: one is a stack array, the other lies two bytes
  // inside a real block. A block is therefore known by its exact start, not by falling within an
  // allocated range.
  const HLOCAL strangers[] = {stack, static_cast<char*>(block) + 2};
  ASSERT_TRUE(OpenClipboard(nullptr));
  for (HLOCAL stranger : strangers) {
    EXPECT_EQ(nullptr, SetClipboardData(CF_UNICODETEXT, stranger));
    EXPECT_EQ(0u, LocalSize(stranger));
    EXPECT_EQ(stranger, LocalFree(stranger));  // failure hands the value back
  }
  CloseClipboard();
  // LocalFree returns null on success, the reverse of the failure case in the loop above. The
  // block is still valid here, because the attempts with the inner pointer did not touch it.
  EXPECT_EQ(nullptr, LocalFree(block));
  EXPECT_EQ(block, LocalFree(block));  // freed twice
}

}  // namespace
