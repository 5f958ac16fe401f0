// The status page with the track recorder, and the battery, lock, shutdown
// and volume pages, on the real application object.
#include <algorithm>
#include <string>

#include "AppTesting.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "EngineDevice.h"
#include "GrabadorTrack.h"
#include "VisorPocket.h"
#include "elements/PDAUIEngineElementProgressBar.h"
#include "elements/PDAUIEngineElementTrackBar.h"
#include "pages/dialogs/PageBatteryLow.h"
#include "pages/dialogs/PageBlocker.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/dialogs/PageShutdown.h"
#include "pages/dialogs/PageStatus.h"
#include "pages/dialogs/PageVolume.h"
#include "pages/menu/PageToolsMenu.h"

namespace {

// The device's volume keys.
constexpr UINT kVolumeUpKey = VK_F1 + 5;
constexpr UINT kVolumeDownKey = VK_F1 + 6;
// The status and power keys of the shipped key file.
constexpr UINT kStatusKey = VK_F1 + 1;
constexpr UINT kPowerKey = VK_F1 + 2;

bool Says(const TPDAUIEngineElement* element, const char* text) {
  return element != nullptr && element->label.Strcmp(text) == 0;
}

// What the lock page says under its title: its text and how to unlock.
std::string LockSays(TPDAUIEngineElementPage& page) {
  std::string said;
  for (const char* id : {"lblText", "lblSubtext"}) {
    const TPDAUIEngineElement* label = page.FindElementById(DString(id));
    if (label != nullptr) said += std::string(label->label.Get_str()) + "|";
  }
  return said;
}

}  // namespace

class StatusPageTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    testClock = true;
    StartToMainPage();
  }

  template <class TPage>
  TPage* Top() { return dynamic_cast<TPage*>(Engine().TopPage()); }

  TConfig& Config() { return app->engineInterface.Config(); }
  TGrabadorTrack& Recorder() { return *app->engineInterface.visor->Grabador(); }
  size_t RecordedPoints() {
    auto* track = dynamic_cast<TTrackRutaBase*>(Recorder().Track());
    return track != nullptr ? track->Puntos().size() : 0;
  }
};

// Record, pause and stop a track on the status page while the simulated
// receiver moves: points come only while recording.
TEST_F(StatusPageTest, RecordsPausesAndStopsATrack) {
  ASSERT_EQ(app->ExecuteAppCommand(kCmdStatus, nullptr, -1, nullptr), 0);
  auto* page = Top<TPageStatus>();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(Says(TTestPeer::LblTrackStatus(*page), "Stopped"));
  EXPECT_FALSE(TTestPeer::BtnTrackStop(*page)->IsEnabled());
  EXPECT_TRUE(TTestPeer::BtnMap(*page)->visible);
  EXPECT_FALSE(TTestPeer::BtnCancel(*page)->visible) << "over the main page the way back is the map";

  Tap(*TTestPeer::BtnTrackRecord(*page));
  EXPECT_EQ(Config().recordingState.GetValor(), 1);
  EXPECT_TRUE(Says(TTestPeer::LblTrackStatus(*page), "Recording"));
  EXPECT_TRUE(Says(TTestPeer::BtnTrackPause(*page), "Pause"));
  PassTime(5000);
  const size_t recorded = RecordedPoints();
  EXPECT_GE(recorded, 3u);
  Tap(*TTestPeer::BtnTrackRecord(*page));  // already recording: nothing new
  EXPECT_EQ(Config().recordingState.GetValor(), 1);

  Tap(*TTestPeer::BtnTrackPause(*page));
  EXPECT_EQ(Config().recordingState.GetValor(), -1);
  EXPECT_TRUE(Says(TTestPeer::LblTrackStatus(*page), "Paused"));
  EXPECT_TRUE(Says(TTestPeer::BtnTrackPause(*page), "Resume"));
  const size_t paused = RecordedPoints();
  PassTime(5000);
  EXPECT_EQ(RecordedPoints(), paused);

  Tap(*TTestPeer::BtnTrackPause(*page));
  PassTime(3000);
  EXPECT_GT(RecordedPoints(), paused);
  Tap(*TTestPeer::BtnTrackStop(*page));
  EXPECT_EQ(Config().recordingState.GetValor(), 0);
  const size_t stopped = RecordedPoints();
  PassTime(3000);
  EXPECT_EQ(RecordedPoints(), stopped);
  EXPECT_TRUE(Says(TTestPeer::LblTrackStatus(*page), "Stopped"));
  EXPECT_NE(Recorder().Track(), nullptr) << "the recorded track stays in the data";
}

// Stopped, the green button says "Start" and starts a recording, which
// its next tap pauses.
TEST_F(StatusPageTest, WhileStoppedTheStartButtonStartsARecording) {
  ASSERT_EQ(app->ExecuteAppCommand(kCmdStatus, nullptr, -1, nullptr), 0);
  auto* page = Top<TPageStatus>();
  ASSERT_NE(page, nullptr);
  const struct {
    const char* button;
    int32_t stateAfter;
    const char* status;
  } taps[] = {{"Start", 1, "Recording"}, {"Pause", -1, "Paused"}, {"Resume", 1, "Recording"}};
  for (const auto& tap : taps) {
    SCOPED_TRACE(tap.button);
    ASSERT_TRUE(Says(TTestPeer::BtnTrackPause(*page), tap.button));
    Tap(*TTestPeer::BtnTrackPause(*page));
    EXPECT_EQ(Config().recordingState.GetValor(), tap.stateAfter);
    EXPECT_TRUE(Says(TTestPeer::LblTrackStatus(*page), tap.status));
  }
  PassTime(5000);
  EXPECT_GE(RecordedPoints(), 2u);
}

// The tools button of the status page opens the tools menu once (the
// tools command would only send the event back to the page on top).
TEST_F(StatusPageTest, TheToolsButtonOpensTheToolsMenuOnce) {
  ASSERT_EQ(app->ExecuteAppCommand(kCmdStatus, nullptr, -1, nullptr), 0);
  auto* status = Top<TPageStatus>();
  ASSERT_NE(status, nullptr);
  const int pages = Engine().PageCount();
  TPDAUIEngineCommand tools(nullptr, "showToolsMenu");
  status->OnCommand(tools);
  PassTime(300);
  ASSERT_NE(Top<TPageToolsMenu>(), nullptr);
  EXPECT_EQ(Engine().PageCount(), pages + 1);
}

// On the map the shipped status key opens the status page, and the power
// key the switch-off page.
TEST_F(StatusPageTest, TheStatusAndPowerKeysOpenTheirPages) {
  ASSERT_TRUE(Engine().keysManager.LoadKeyDefinitions(DString(ZW_SHIPPED_KEYS)));
  zw_display::KeyDown(app->mainWindow, kStatusKey);
  zw_display::KeyUp(app->mainWindow, kStatusKey);
  PassTime(300);
  ASSERT_NE(Top<TPageStatus>(), nullptr);
  Engine().ClosePagesUntilFirst();
  PassTime(300);
  zw_display::KeyDown(app->mainWindow, kPowerKey);
  zw_display::KeyUp(app->mainWindow, kPowerKey);
  PassTime(300);
  EXPECT_NE(Top<TPageShutdown>(), nullptr);
}

// The refresh reads the receiver, the battery and the device every second.
TEST_F(StatusPageTest, ShowsTheDeviceAndReceiverValues) {
  Engine().SetSoundVolume(35);
  app->ExecuteAppCommand(kCmdStatus, nullptr, -1, nullptr);
  auto* page = Top<TPageStatus>();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(Says(TTestPeer::LblVolume(*page), "35 %"));
  Engine().SetSoundVolume(60);
  PassTime(1100);
  EXPECT_TRUE(Says(TTestPeer::LblVolume(*page), "60 %"));
  EXPECT_EQ(TTestPeer::LblSatellite(*page)->label.strstr(" %") > 0, true);
  Config().recordDisable.SetValor(3);
  PassTime(1100);
  EXPECT_FALSE(TTestPeer::BtnTrackRecord(*page)->IsEnabled());
  EXPECT_FALSE(TTestPeer::BtnTrackPause(*page)->IsEnabled());
}

// Lock and unlock: the lock page sets the lock and goes after a second;
// unlocking clears it.
TEST_F(StatusPageTest, LocksAndUnlocks) {
  app->ExecuteAppCommand(kCmdLockKeys, nullptr, -1, nullptr);
  auto* blocker = Top<TPageBlocker>();
  ASSERT_NE(blocker, nullptr);
  EXPECT_EQ(blocker->GetMode(), TPageBlocker::kLock);
  EXPECT_EQ(Engine().locked, 1);
  EXPECT_TRUE(Says(TTestPeer::LblText(*blocker), "Keys locked"));
  // The engine keeps ticking while it shows, so that its second runs out.
  EXPECT_TRUE(Engine().IsAnyPageAnimating());
  PassTime(1500);
  EXPECT_EQ(Top<TPageBlocker>(), nullptr);
  EXPECT_EQ(Engine().locked, 1);

  app->ExecuteAppCommand(kCmdLockedInput, nullptr, -1, nullptr);
  ASSERT_NE(Top<TPageBlocker>(), nullptr);
  EXPECT_EQ(Top<TPageBlocker>()->GetMode(), TPageBlocker::kNotice);
  PassTime(1500);

  app->ExecuteAppCommand(kCmdLockUnlock, nullptr, -1, nullptr);
  ASSERT_NE(Top<TPageBlocker>(), nullptr);
  EXPECT_EQ(Top<TPageBlocker>()->GetMode(), TPageBlocker::kUnlock);
  EXPECT_EQ(Engine().locked, 0);
  PassTime(1500);

  // The screen goes dark with the lock and comes back with the unlock.
  app->ExecuteAppCommand(kCmdScreenOff, nullptr, -1, nullptr);
  EXPECT_EQ(Engine().screenOff, 1);
  EXPECT_FALSE(TEngineDevice::Global().GetVideoPower());
  EXPECT_TRUE(Engine().IsAnyPageAnimating()) << "the dark screen still ticks";
  PassTime(1500);
  app->ExecuteAppCommand(kCmdLockUnlock, nullptr, -1, nullptr);
  EXPECT_EQ(Engine().screenOff, 0);
  EXPECT_EQ(Engine().locked, 0);
  EXPECT_TRUE(TEngineDevice::Global().GetVideoPower());
}

// Change the volume with the keys: steps of 5 kept within 0..100, muted
// keys change nothing, and the page goes a second after the last key.
TEST_F(StatusPageTest, ChangesTheVolume) {
  Engine().SetSoundVolume(90);
  app->ExecuteAppCommand(kCmdVolumeUp, nullptr, -1, nullptr);
  auto* page = Top<TPageVolume>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(TEngineDevice::Global().GetVolume(), 95);
  app->ExecuteAppCommand(kCmdVolumeUp, nullptr, -1, nullptr);
  app->ExecuteAppCommand(kCmdVolumeUp, nullptr, -1, nullptr);
  EXPECT_EQ(Top<TPageVolume>(), page) << "one page for all the keys";
  EXPECT_EQ(Engine().GetSoundVolume(), 100);
  EXPECT_FALSE(TTestPeer::BtnVolumeUp(*page)->IsEnabled());
  EXPECT_TRUE(Says(TTestPeer::BtnVolumeIcon(*page), "100 %"));
  EXPECT_EQ(Config().soundVolume.GetValor(), 100) << "the volume is kept";

  Tap(*TTestPeer::BtnVolumeIcon(*page), 50);
  EXPECT_NE(Engine().GetSoundMute(), 0);
  EXPECT_TRUE(Says(TTestPeer::BtnVolumeIcon(*page), "Muted"));
  app->ExecuteAppCommand(kCmdVolumeDown, nullptr, -1, nullptr);
  EXPECT_EQ(Engine().GetSoundVolume(), 100);
  Tap(*TTestPeer::BtnVolumeIcon(*page), 50);
  app->ExecuteAppCommand(kCmdVolumeDown, nullptr, -1, nullptr);
  EXPECT_EQ(Engine().GetSoundVolume(), 95);
  PassTime(500);
  EXPECT_EQ(Top<TPageVolume>(), page);
  PassTime(800);
  EXPECT_EQ(Top<TPageVolume>(), nullptr);

  // The device's volume keys of the shipped key file reach the same page.
  ASSERT_TRUE(Engine().keysManager.LoadKeyDefinitions(DString(ZW_SHIPPED_KEYS)));
  zw_display::KeyDown(app->mainWindow, kVolumeDownKey);
  zw_display::KeyUp(app->mainWindow, kVolumeDownKey);
  PassTime(200);
  ASSERT_NE(Top<TPageVolume>(), nullptr);
  EXPECT_EQ(Engine().GetSoundVolume(), 90);
  zw_display::KeyDown(app->mainWindow, kVolumeUpKey);
  zw_display::KeyUp(app->mainWindow, kVolumeUpKey);
  PassTime(200);
  EXPECT_EQ(Engine().GetSoundVolume(), 95);
  PassTime(1500);
  ASSERT_EQ(Top<TPageVolume>(), nullptr);

  // Opened without auto-close it stays until cancelled.
  auto ownedKept = std::make_unique<TPageVolume>(app.get(), false);
  TPageVolume* kept = ownedKept.get();
  Engine().OpenPage(std::move(ownedKept));
  PassTime(3000);
  EXPECT_EQ(Top<TPageVolume>(), kept);
  Tap(*TTestPeer::BtnCancel(*kept));
  EXPECT_EQ(Top<TPageVolume>(), nullptr);
}

// The battery page by level: critical below 5, low up to 10, closing once
// the level is back; charging keeps it open.
TEST_F(StatusPageTest, BatteryPageFollowsTheLevel) {
  TEngineDevice& device = TEngineDevice::Global();
  const int kept = device.GetBattery();
  const struct {
    int level;
    bool critical;
    bool stays;
  } cases[] = {{3, true, true}, {5, false, true}, {0, false, true}, {-40, false, true}, {50, false, false}};
  for (const auto& c : cases) {
    device.SetBattery(c.level);
    PassTime(1100);
    // The program's own battery check opens the page for a low level.
    auto* page = Top<TPageBatteryLow>();
    if (page == nullptr) {
      auto opened = std::make_unique<TPageBatteryLow>(app.get());
      page = opened.get();
      Engine().OpenPage(std::move(opened));
    }
    PassTime(1100);
    if (c.stays) {
      ASSERT_EQ(Top<TPageBatteryLow>(), page) << c.level;
      EXPECT_EQ(TTestPeer::ImgImageCritical(*page)->visible, c.critical) << c.level;
      EXPECT_EQ(TTestPeer::ImgImageLow(*page)->visible, !c.critical) << c.level;
      Tap(*TTestPeer::BtnOk(*page));
    }
    EXPECT_EQ(Top<TPageBatteryLow>(), nullptr) << c.level;
  }
  device.SetBattery(kept);
}

// Brightness from the shutdown page is applied and kept; switching off
// there asks the quit question first.
// The user's way to the lock: the power key's switch-off page locks the
// keys with the screen dark, and the power key again, on that page, closes
// it and unlocks.
TEST_F(StatusPageTest, ThePowerKeyLocksThroughItsPageAndUnlocks) {
  ASSERT_TRUE(Engine().keysManager.LoadKeyDefinitions(DString(ZW_SHIPPED_KEYS)));
  auto press = [this](UINT key) {
    zw_display::KeyDown(app->mainWindow, key);
    PassTime(80);
    zw_display::KeyUp(app->mainWindow, key);
    PassTime(300);
  };
  press(kPowerKey);
  auto* shutdown = Top<TPageShutdown>();
  ASSERT_NE(shutdown, nullptr);
  TPDAUIEngineElement* block = shutdown->FindElementById(DString("btnBlock"));
  ASSERT_NE(block, nullptr);
  Tap(*block);
  auto* blocker = Top<TPageBlocker>();
  ASSERT_NE(blocker, nullptr);
  EXPECT_EQ(blocker->GetMode(), TPageBlocker::kLockScreenOff);
  EXPECT_EQ(Engine().locked, 1);
  EXPECT_EQ(Engine().screenOff, 1);
  EXPECT_EQ(LockSays(*blocker), "Keys locked|To unlock, press F3.|");
  PassTime(1500);
  // The switch-off page went with the lock: nothing is left on the way
  // that a locked screen would not let the user leave.
  ASSERT_EQ(Top<TPageShutdown>(), nullptr);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  // The first touch wakes the screen; the next one says that the keys are
  // locked and how to unlock them, and goes through to nothing below.
  for (int touch = 0; touch < 2; ++touch) {
    zw_display::PointerDown(app->mainWindow, 240, 400);
    PassTime(50);
    zw_display::PointerUp(app->mainWindow, 240, 400);
    PassTime(100);
  }
  auto* notice = Top<TPageBlocker>();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->GetMode(), TPageBlocker::kNotice);
  EXPECT_EQ(LockSays(*notice), "Keys locked|To unlock, press F3.|");
  PassTime(1500);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_EQ(Engine().locked, 1);

  // The power key unlocks.
  press(kPowerKey);
  ASSERT_NE(Top<TPageBlocker>(), nullptr);
  EXPECT_EQ(Top<TPageBlocker>()->GetMode(), TPageBlocker::kUnlockScreenOn);
  EXPECT_EQ(Engine().locked, 0);
  EXPECT_EQ(Engine().screenOff, 0);
  EXPECT_TRUE(TEngineDevice::Global().GetVideoPower());
  PassTime(1500);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
}

// The brightness knob dragged to either end stops at the end of its bar:
// the card beside the bar shows nothing of it, and the knob does reach the
// end it was dragged to.
TEST_F(StatusPageTest, TheBrightnessKnobStaysOnItsBarAtEitherEnd) {
  app->ExecuteAppCommand(kCmdShutDown, nullptr, -1, nullptr);
  auto* page = Top<TPageShutdown>();
  ASSERT_NE(page, nullptr);
  PassTime(300);
  auto* slider = TTestPeer::TkbBrightness(*page);
  ASSERT_NE(slider, nullptr);
  TRectIG bar;
  slider->GetAbsoluteRect(bar);
  const int y = (bar.top + bar.bottom) / 2;
  // A drag of the knob to the far end of the screen, as a finger does.
  const auto dragTo = [&](int x) {
    const int from = slider->value > 50 ? bar.right - 20 : bar.left + 20;
    zw_display::PointerDown(app->mainWindow, from, y);
    PassTime(50);
    zw_display::PointerMove(app->mainWindow, (from + x) / 2, y);
    PassTime(50);
    zw_display::PointerMove(app->mainWindow, x, y);
    PassTime(50);
    zw_display::PointerUp(app->mainWindow, x, y);
    PassTime(300);
    Engine().Invalidate(1);
    PassTime(100);
    return zw_display::ReadFrame(app->mainWindow);
  };
  constexpr int kBeside = 24;
  const zw_display::Frame low = dragTo(0);
  EXPECT_EQ(slider->value, slider->minimumValue);
  const zw_display::Frame high = dragTo(bar.right + 200);
  EXPECT_EQ(slider->value, slider->maximumValue);
  EXPECT_EQ(TEngineDevice::Global().GetBrightness(), slider->maximumValue);
  // How many pixels of a strip of the screen differ between the two ends.
  const auto differing = [&](int left, int right, int top, int bottom) {
    int n = 0;
    for (int py = std::max(top, 0); py < std::min(bottom, low.height); ++py) {
      for (int px = std::max(left, 0); px < std::min(right, low.width); ++px) {
        n += low.pixels[py * low.width + px] != high.pixels[py * high.width + px] ? 1 : 0;
      }
    }
    return n;
  };
  EXPECT_EQ(differing(bar.right, bar.right + kBeside, bar.top, bar.bottom), 0) << "right of the bar";
  EXPECT_EQ(differing(bar.left - kBeside, bar.left, bar.top, bar.bottom), 0) << "left of the bar";
  EXPECT_GT(differing(bar.right - kBeside, bar.right - 2, bar.top + 2, bar.bottom - 2), 0)
      << "the knob reaches the bar's end";
}

TEST_F(StatusPageTest, ShutsDownFromTheShutdownPage) {
  app->ExecuteAppCommand(kCmdShutDown, nullptr, -1, nullptr);
  auto* page = Top<TPageShutdown>();
  ASSERT_NE(page, nullptr);
  auto* slider = TTestPeer::TkbBrightness(*page);
  ASSERT_NE(slider, nullptr);
  slider->value = 30;
  TPDAUIEngineCommand changed(slider, "brightnessChanged");
  page->OnCommand(changed);
  EXPECT_EQ(TEngineDevice::Global().GetBrightness(), 30);
  EXPECT_EQ(Config().dayBrightness.GetValor() + Config().nightBrightness.GetValor() - 30,
            Config().nightMode.IsOn() ? Config().dayBrightness.GetValor() : Config().nightBrightness.GetValor());

  TPDAUIEngineCommand shutdown(page, "shutdown");
  page->OnCommand(shutdown);
  PassTime(300);
  auto* question = Top<TPageMessageBox>();
  ASSERT_NE(question, nullptr);
  // The quit question; its yes ends the program (the start-up tests run
  // that to the end of the process).
  EXPECT_EQ(question->type, 5);
}

namespace {

class SystemPictures : public PictureTest {
 protected:
  // A key pressed and let go as a hand does it, through the window's input.
  void Press(UINT key) {
    zw_display::KeyDown(app->mainWindow, key);
    Advance(80);
    zw_display::KeyUp(app->mainWindow, key);
    Advance(300);
  }
  // What the screen shows: dark everywhere while the window's own frame
  // holds a page (the program goes on painting behind a dark screen).
  bool ScreenIsDark() {
    const zw_display::Frame shown = zw_display::ReadPresented(app->mainWindow);
    const zw_display::Frame frame = zw_display::ReadFrame(app->mainWindow);
    if (shown.pixels.empty() || shown.width != frame.width || shown.height != frame.height) return false;
    const auto lit = [](uint32_t pixel) { return (pixel & 0xFFFFFFu) != 0; };
    return std::none_of(shown.pixels.begin(), shown.pixels.end(), lit) &&
           std::count_if(frame.pixels.begin(), frame.pixels.end(), lit) > 0;
  }
  // The screen shows the window's frame as it is.
  bool ScreenShowsTheFrame() {
    Engine().Invalidate(1);
    zw_display::RunPending();
    const zw_display::Frame shown = zw_display::ReadPresented(app->mainWindow);
    return !shown.pixels.empty() &&
           zw_pictures::DifferingPixels(shown, zw_display::ReadFrame(app->mainWindow), 0) == 0;
  }
};

}  // namespace

// The status page over the map, and the volume, lock, shutdown and battery
// pages, each as the user sees it.
TEST_F(SystemPictures, TheStatusAndSystemPages) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  Engine().SetSoundVolume(70);
  app->ExecuteAppCommand(kCmdStatus, nullptr, -1, nullptr);
  Advance(300);
  ASSERT_NE(dynamic_cast<TPageStatus*>(Engine().TopPage()), nullptr);
  ExpectPicture("status");
  TPDAUIEngineCommand record(Engine().TopPage(), "trackRecord");
  Engine().TopPage()->OnCommand(record);
  Advance(1100);
  ExpectPicture("status-recording");
  TPDAUIEngineCommand stop(Engine().TopPage(), "trackStop");
  Engine().TopPage()->OnCommand(stop);
  Engine().ClosePagesUntilFirst();
  Advance(300);

  app->ExecuteAppCommand(kCmdVolumeUp, nullptr, -1, nullptr);
  Advance(100);
  ASSERT_NE(dynamic_cast<TPageVolume*>(Engine().TopPage()), nullptr);
  ExpectPicture("volume");
  Advance(1500);

  app->ExecuteAppCommand(kCmdShutDown, nullptr, -1, nullptr);
  Advance(300);
  ASSERT_NE(dynamic_cast<TPageShutdown*>(Engine().TopPage()), nullptr);
  ExpectPicture("shutdown");
  Engine().ClosePagesUntilFirst();
  Advance(300);

  app->ExecuteAppCommand(kCmdLockKeys, nullptr, -1, nullptr);
  Advance(100);
  ASSERT_NE(dynamic_cast<TPageBlocker*>(Engine().TopPage()), nullptr);
  ExpectPicture("lock");
  Advance(1500);
  app->ExecuteAppCommand(kCmdLockUnlock, nullptr, -1, nullptr);
  Advance(1500);

  const int kept = TEngineDevice::Global().GetBattery();
  TEngineDevice::Global().SetBattery(4);
  Engine().OpenPage(std::make_unique<TPageBatteryLow>(app.get()));
  Advance(1100);
  ASSERT_NE(dynamic_cast<TPageBatteryLow*>(Engine().TopPage()), nullptr);
  ExpectPicture("battery-low");
  TEngineDevice::Global().SetBattery(kept);
}

// The user's way through the lock on the screen itself: "Keys locked" on
// the switch-off page closes it and switches the screen off, and it stays
// dark (the notice gone) until a key. That first key only wakes the screen,
// which shows the map with the keys still locked; the power key then
// unlocks. Run in a desktop window too (ZW_DISPLAY=sdl), where the
// window's own pixels are read.
TEST_F(SystemPictures, TheLockedScreenStaysDarkUntilAKeyWakesIt) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  ASSERT_TRUE(Engine().keysManager.LoadKeyDefinitions(DString(ZW_SHIPPED_KEYS)));
  EXPECT_FALSE(ScreenIsDark());
  Press(kPowerKey);
  auto* shutdown = dynamic_cast<TPageShutdown*>(Engine().TopPage());
  ASSERT_NE(shutdown, nullptr);
  TPDAUIEngineElement* block = shutdown->FindElementById(DString("btnBlock"));
  ASSERT_NE(block, nullptr);
  Tap(*block);
  Advance(1500);
  ASSERT_EQ(Engine().TopPage(), app->MainPage());
  ASSERT_EQ(Engine().locked, 1);
  EXPECT_TRUE(ScreenIsDark()) << "the lock switched the screen off";
  Advance(5000);
  EXPECT_TRUE(ScreenIsDark()) << "nothing but a key or a tap switches it on";

  Press(kPowerKey);
  EXPECT_TRUE(ScreenShowsTheFrame()) << "the key woke the screen";
  EXPECT_EQ(Engine().TopPage(), app->MainPage()) << "and did nothing else";
  EXPECT_EQ(Engine().locked, 1);

  Press(kPowerKey);
  auto* unlock = dynamic_cast<TPageBlocker*>(Engine().TopPage());
  ASSERT_NE(unlock, nullptr);
  EXPECT_EQ(unlock->GetMode(), TPageBlocker::kUnlockScreenOn);
  EXPECT_EQ(Engine().locked, 0);
  Advance(1500);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_TRUE(ScreenShowsTheFrame());
}
