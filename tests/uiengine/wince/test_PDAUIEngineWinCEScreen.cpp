// Screen modes, UI scale changes, display rotation and the small-screen and
// calibration queries of the window engine.
#include <filesystem>

#include "TempFolder.h"
#include "WinCETestEngine.h"

namespace {

// The rectangle is in screen coordinates, with right and bottom exclusive.
RECT WindowRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

TEST_F(WinCETest, SettingTheCurrentScreenModeWithoutForceChangesNothing) {
  RecordingEngine& e = Open();
  const zw_display::ShellState before = zw_display::GetShellState(Window());
  // Puts the window where the mode would not leave it, so any rearranging shows in the rectangle.
  MoveWindow(Window(), 5, 5, 100, 100, TRUE);
  e.SetScreenMode(2, false);
  EXPECT_EQ(e.previousScreenMode, 0);
  EXPECT_EQ(zw_display::GetShellState(Window()).fullScreenCalls, before.fullScreenCalls);
  EXPECT_TRUE(SameRect(WindowRect(Window()), RECT{5, 5, 105, 105}));

  // Forced, the same mode is applied again, and the previous mode then equals the current one:
  // both are 2.
  e.SetScreenMode(2, true);
  EXPECT_EQ(e.previousScreenMode, 2);
  EXPECT_EQ(zw_display::GetShellState(Window()).fullScreenCalls, before.fullScreenCalls + 1);
}

TEST_F(WinCETest, ScreenModesArrangeTheWindow) {
  // The screen is 480 x 800; the window starts covering it.
  struct Case {
    const char* name;
    int mode;
    int extraWidth;
    int extraHeight;
    int forcedX;
    int forcedY;
    RECT rect;
    bool visible;
    bool taskbarHidden;
    bool topmostStyle;
  };
  // An extra size of 0 leaves the window at 480 x 800, and a forced coordinate of -1 leaves that
  // side at 0. Each coordinate counts by itself: forced x 10 with y -1 and size 240 x 320 gives
  // (10, 0) to (250, 320).
  const Case kCases[] = {
      {"1 plain", 1, 0, 0, -1, -1, {0, 0, 480, 800}, true, false, false},
      {"2 extra size", 2, 200, 300, -1, -1, {0, 0, 200, 300}, true, false, false},
      {"1 forced position", 1, 200, 300, 15, 25, {15, 25, 215, 325}, true, false, false},
      {"3 whole screen", 3, 0, 0, -1, -1, {0, 0, 480, 800}, true, true, true},
      {"3 extra size and forced x", 3, 240, 320, 10, -1, {10, 0, 250, 320}, true, true, true},
      {"5 above all", 5, 0, 0, -1, -1, {0, 0, 480, 800}, true, true, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each row gets a fresh engine and display by running the fixture's steps by hand. The
    // framework's own SetUp and TearDown still enclose the loop, so the calls stay paired.
    TearDown();
    SetUp();
    EngineOptions options;
    // Starts in the mode that hides the window, so the visibility checked below is the work of the
    // mode under test.
    options.screenMode = 4;
    RecordingEngine& e = Open(options);
    e.extraWidth = c.extraWidth;
    e.extraHeight = c.extraHeight;
    e.forcedX = c.forcedX;
    e.forcedY = c.forcedY;
    // Gives the window a known size first, since rows without an extra size keep it.
    MoveWindow(Window(), 0, 0, 480, 800, TRUE);
    e.SetScreenMode(c.mode, true);
    EXPECT_EQ(e.screenMode, c.mode);
    EXPECT_TRUE(SameRect(WindowRect(Window()), c.rect));
    EXPECT_EQ(IsWindowVisible(Window()) != FALSE, c.visible);
    const zw_display::ShellState shell = zw_display::GetShellState(Window());
    EXPECT_EQ(shell.dialogFlags, SHIDIF_FULLSCREENNOMENUBAR);
    EXPECT_EQ(shell.taskbarHidden, c.taskbarHidden);
    // The constant has its top bit set and GetWindowLongW returns a signed LONG, so it is cast
    // before the comparison.
    EXPECT_EQ(GetWindowLongW(Window(), GWL_STYLE) == static_cast<LONG>(0x90000080u), c.topmostStyle);
  }
}

TEST_F(WinCETest, ScreenModeFourHidesTheWindow) {
  RecordingEngine& e = Open();
  // No force is needed because the mode differs from the current 2, which then becomes the
  // previous mode.
  e.SetScreenMode(4, false);
  EXPECT_FALSE(IsWindowVisible(Window()));
  EXPECT_EQ(e.previousScreenMode, 2);
}

TEST_F(WinCETest, RotationBelowZeroTogglesBetweenTheSupportedOnes) {
  zw_display::SetSupportedRotations(DMDO_90);
  RecordingEngine& e = Open();
  struct Step {
    int rotationAfter;
    int current;
    int degrees;
  };
  // Both arguments are passed by reference. A rotation of -1 asks for the other supported one and
  // receives the rotation chosen, while current receives the one in force before the turn. The
  // steps go 0 to 90, 90 to 0 and 0 to 90 degrees.
  const Step kSteps[] = {{DMDO_90, DMDO_0, 90}, {DMDO_0, DMDO_90, 0}, {DMDO_90, DMDO_0, 90}};
  for (const Step& s : kSteps) {
    int rotation = -1;
    // A value that is no rotation, so the check below fails if the call does not fill it in.
    int current = -7;
    EXPECT_EQ(e.SetDisplayOrientation(rotation, current), 1);
    EXPECT_EQ(rotation, s.rotationAfter);
    EXPECT_EQ(current, s.current);
    EXPECT_EQ(e.skinSettings.displayRotation, s.degrees);
    EXPECT_EQ(e.screenMode, 3);
    // Still 2 after the second and third turn, though the mode is already 3 by then.
    EXPECT_EQ(e.previousScreenMode, 2);
  }
  // A quarter turn swapped the screen, and the window follows it.
  EXPECT_TRUE(SameRect(WindowRect(Window()), RECT{0, 0, 800, 480}));
}

TEST_F(WinCETest, RotationToTheCurrentOneOrToAnUnsupportedOne) {
  zw_display::SetSupportedRotations(DMDO_90);
  RecordingEngine& e = Open();
  int rotation = DMDO_0;
  int current = -7;
  // Asking for the rotation already in force counts as success but leaves the screen mode alone; a
  // real turn switches it to 3.
  EXPECT_EQ(e.SetDisplayOrientation(rotation, current), 1);
  EXPECT_EQ(current, static_cast<int>(DMDO_0));
  EXPECT_EQ(e.screenMode, 2);

  rotation = DMDO_180;
  // A refused rotation answers 0 and keeps the caller's value, the stored rotation and the screen
  // mode as they were.
  EXPECT_EQ(e.SetDisplayOrientation(rotation, current), 0);
  EXPECT_EQ(rotation, static_cast<int>(DMDO_180));
  EXPECT_EQ(e.skinSettings.displayRotation, 0);
  EXPECT_EQ(e.screenMode, 2);
}

TEST_F(WinCETest, SmallScreenFollowsTheSizeModeAndA240SquareScreen) {
  struct Case {
    int sizeMode;
    int width;
    int height;
    bool small;
  };
  // Size mode 2 is small even at 480 x 800, and mode 1 is not small even at 240 x 240. Only mode 0
  // looks at the size, and there 240 x 320 does not count as small.
  const Case kCases[] = {
      {2, 480, 800, true}, {0, 240, 240, true}, {0, 240, 320, false}, {1, 240, 240, false},
  };
  RecordingEngine& e = Open();
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.sizeMode << ": " << c.width << " x " << c.height);
    e.screenSizeMode = c.sizeMode;
    e.skinSettings.screenWidth = c.width;
    e.skinSettings.screenHeight = c.height;
    EXPECT_EQ(e.IsSmallScreenDevice(), c.small);
  }
}

TEST_F(WinCETest, SetScaleZeroTakesTheScreenDpiAndResizesTheWindowInModeOne) {
  zw_display::SetDpi(192);
  EngineOptions options;
  options.fixedScale = 1.0f;
  options.screenMode = 1;
  options.extraWidth = 200;
  options.extraHeight = 300;
  RecordingEngine& e = Open(options);
  ASSERT_FLOAT_EQ(e.skinSettings.uiScale, 1.0f);
  // Overwrites the 192 that the engine took from the display when it was built, so the 192 seen
  // afterwards must have been read again by SetScale.
  e.skinSettings.dpi = 96.0f;
  e.SetScale(0.0f);
  EXPECT_FLOAT_EQ(e.skinSettings.dpi, 192.0f);
  // The scale becomes 192 / 96 = 2, and the extra size 200 x 300 is multiplied by it.
  EXPECT_TRUE(SameRect(WindowRect(Window()), RECT{0, 0, 400, 600}));
}

TEST_F(WinCETest, SetScaleWithTheCurrentScaleChangesNothing) {
  EngineOptions options;
  options.fixedScale = 1.5f;
  options.screenMode = 1;
  RecordingEngine& e = Open(options);
  const RECT before = WindowRect(Window());
  zw_display::RunPending();
  // Empties the update region after the start's painting, so an area found below could only come
  // from SetScale.
  ValidateRect(Window(), nullptr);
  e.SetScale(1.5f);
  EXPECT_TRUE(SameRect(WindowRect(Window()), before));
  RECT update{};
  EXPECT_FALSE(GetUpdateRect(Window(), &update, FALSE) && update.right > update.left);
}

TEST_F(WinCETest, SetScaleNotAboveOneHalvesTheWindow) {
  EngineOptions options;
  options.fixedScale = 2.0f;
  options.screenMode = 5;
  RecordingEngine& e = Open(options);
  MoveWindow(Window(), 0, 0, 480, 800, TRUE);
  e.SetScale(0.5f);
  // The size is halved from 480 x 800. The old scale of 2 does not enter into it: a ratio of 0.5 /
  // 2 would give 120 x 200.
  EXPECT_TRUE(SameRect(WindowRect(Window()), RECT{0, 0, 240, 400}));
}

TEST_F(WinCETest, AScaleChangeLoadsTheSkinAgain) {
  TempFolder skins;
  std::filesystem::create_directories(skins.Native("default"));
  skins.Write("default/skin.xml", "<skin version=\"440\" title=\"Scaled\"/>");
  RecordingEngine& e = Open();
  // Set only after the engine is built, so the version and title below can only come from the load
  // that the scale change starts.
  e.skinsFolder = DString(skins.Path().c_str());
  e.SetScale(2.0f);
  EXPECT_EQ(e.skinSettings.skinVersion, 440);
  EXPECT_STREQ(e.skinSettings.title.Get_str(), "Scaled");
}

TEST_F(WinCETest, CalibrationWithoutTheSystemEntryFails) {
  RecordingEngine& e = Open();
  // 0 reports the failure; the call returns it instead of waiting for touches.
  EXPECT_EQ(e.CalibrateTouch(), 0);
}
