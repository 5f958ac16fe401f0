// The real application object on the headless display with the stand-in
// engine library and the shipped skins, in a fresh application-data folder.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "CamposGlobal.h"
#include "EngineAnswers.h"
#include "PDAUIEngine.h"
#include "ReferencePictures.h"
#include "TempFolder.h"
#include "TestPeer.h"
#include "WayfenAppWinCE.h"
#include "ZuntemapEngineInterface.h"
#include "elements/PDAUIEngineElementPage.h"
#include "pages/dialogs/PageChooseLanguage.h"
#include "pages/map/PageMain.h"
#include "pages/map/PageMap.h"
#include "widgets/GadgetVisor2D.h"
#include "windows.h"
#include "wintime.h"
#include "zw_display.h"

// A page that records the events it receives.
class RecordingPage : public TPDAUIEngineElementPage {
 public:
  RecordingPage(TPDAUIEngine* owner, const char* name) : TPDAUIEngineElementPage(owner, DString(name)) {}
  // Like any page, it knows none of the events: they stay unhandled.
  void OnCommand(TPDAUIEngineCommand& event) override {
    events.push_back(event);
    event.handled = 0;
    if (onEvent) onEvent(event);
  }
  const TPDAUIEngineCommand* Find(const char* name) const {
    for (const TPDAUIEngineCommand& e : events) {
      if (e.name.Strcmp(name) == 0) return &e;
    }
    return nullptr;
  }
  int Count(const char* name) const {
    int n = 0;
    for (const TPDAUIEngineCommand& e : events) n += e.name.Strcmp(name) == 0 ? 1 : 0;
    return n;
  }
  std::vector<TPDAUIEngineCommand> events;
  std::function<void(TPDAUIEngineCommand&)> onEvent;
};

// The application with the engine's modal loops switched off when asked.
class TestApp : public TWayfenAppWinCE {
 public:
  TestApp(const char16_t* line, bool modal = true) : TWayfenAppWinCE(nullptr, line), m_modal(modal) {}
  using TWayfenApp::CheckBattery;
  using TWayfenApp::CheckDiskSpace;

 protected:
  void CreateUiEngine(bool compileSkins, bool inchVersion) override {
    TWayfenAppWinCE::CreateUiEngine(compileSkins, inchVersion);
    if (!m_modal) Engine()->modalLoop = 0;
  }

 private:
  bool m_modal;
};

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zw_display::Reset();
    ASSERT_TRUE(zw_display::UseBackend("headless"));
    setenv("XDG_DATA_HOME", data.native().c_str(), 1);
    TEngineAnswers::Global().Reset();
    saved = TZuntemapEngineInterface::Compat();
    const char* zone = std::getenv("TZ");
    savedZone = zone != nullptr ? std::make_unique<std::string>(zone) : nullptr;
  }
  void TearDown() override {
    app.reset();
    zw_clock::UseFake(false);
    TZuntemapEngineInterface::Compat() = saved;
    zw_display::Reset();
    if (savedZone != nullptr) {
      setenv("TZ", savedZone->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

  // Moves the process's time zone so that the real clock reads the given
  // local hour now, as a user in that zone would see it; the engine library
  // tells day from night by the local hour.
  static void LocalHourNow(int hour) {
    const time_t now = time(nullptr);
    tm utc{};
    gmtime_r(&now, &utc);
    int ahead = (hour - utc.tm_hour + 24) % 24;
    if (ahead > 12) ahead -= 24;
    // A POSIX zone counts hours west of UTC.
    const std::string zone = "ZWT" + std::to_string(-ahead);
    setenv("TZ", zone.c_str(), 1);
    tzset();
  }

  // Runs the program on the test clock from here on: the clock starts at
  // this moment of the real clock, read as the process's local time, so that
  // the date, the hour and day or night are the ones a user meets now; only
  // the waiting goes, as the test moves the clock on.
  static void UseTestClock() { zw_clock::UseFake(true, LocalWallClockNow(), GetTickCount()); }

  // The real clock's time now as the local wall clock reads it, in
  // milliseconds from 1970 (the test clock reads its own time as local).
  static uint64_t LocalWallClockNow() {
    const uint64_t now = zw_clock::NowUnixMs();
    const time_t seconds = static_cast<time_t>(now / 1000);
    tm local{};
    localtime_r(&seconds, &local);
    return now + static_cast<uint64_t>(static_cast<int64_t>(local.tm_gmtoff) * 1000);
  }

  // Start-up up to the end of the splash page; the run step is the test's.
  TestApp& Start(const char16_t* line = u"", bool modal = true) {
    // A modal loop waits for messages that only the real clock brings.
    if (testClock && !modal) UseTestClock();
    app = std::make_unique<TestApp>(line, modal);
    started = app->Init();
    return *app;
  }

  // Starts without modal loops and runs until the main page is on top:
  // the first start's language question is answered with the language
  // offered, by a tap on its button.
  void StartToMainPage() {
    Start(u"", false);
    ASSERT_EQ(started, 1);
    ASSERT_EQ(app->Run(), 0);
    PassTime(startUpMs);
    ASSERT_NO_FATAL_FAILURE(AnswerFirstStartLanguage());
    ASSERT_EQ(Engine().TopPage(), app->MainPage());
  }

  // The first start's language question, when it is on top, answered with
  // the language offered by a tap on its button.
  void AnswerFirstStartLanguage() {
    auto* languages = dynamic_cast<TPageChooseLanguage*>(Engine().TopPage());
    if (languages == nullptr) return;
    ASSERT_NE(TTestPeer::BtnOk(*languages), nullptr);
    Tap(*TTestPeer::BtnOk(*languages));
  }

  // The distinct colours of the frame buffer inside the main page's map,
  // sampled every third pixel; 0 without a map.
  size_t MainMapColours() {
    TPageMap* map = app->MainPage() != nullptr ? app->MainPage()->MapPage() : nullptr;
    if (map == nullptr || map->Gadget() == nullptr) return 0;
    const zw_display::Frame frame = zw_display::ReadFrame(app->mainWindow);
    const TRectIG& r = map->Gadget()->screenRect;
    std::set<uint32_t> colours;
    for (int y = std::max(0, r.top); y < std::min(frame.height, r.bottom); y += 3) {
      for (int x = std::max(0, r.left); x < std::min(frame.width, r.right); x += 3) {
        colours.insert(frame.pixels[static_cast<size_t>(y) * frame.width + x]);
      }
    }
    return colours.size();
  }

  TPDAUIEngine& Engine() { return *app->Engine(); }

  static void PumpFor(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    do {
      zw_display::RunPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < end);
  }

  // Runs the window's pending messages (ticks, queued events, paints) for a
  // while, then until one engine tick has started after that while: what was
  // due by then (timers, queued events, pages flagged to close) has run, however
  // late a loaded machine delivers the tick.
  // On the test clock the while passes at once, in steps.
  void Pump(int milliseconds = 250) {
    if (zw_clock::IsFake()) {
      PumpTestClock(static_cast<uint32_t>(milliseconds));
      return;
    }
    PumpFor(std::chrono::milliseconds(milliseconds));
    TPDAUIEngine* engine = app != nullptr ? app->Engine() : nullptr;
    if (engine == nullptr || app->mainWindow == nullptr) return;
    const uint32_t before = TTestPeer::LastTick(*engine);
    const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (TTestPeer::LastTick(*engine) == before) {
      if (std::chrono::steady_clock::now() >= cap) {
        ADD_FAILURE() << "no engine tick came within 3 s";
        return;
      }
      PumpFor(std::chrono::milliseconds(5));
    }
  }

  void PumpTestClock(uint32_t milliseconds) {
    Advance(milliseconds);
    TPDAUIEngine* engine = app != nullptr ? app->Engine() : nullptr;
    if (engine == nullptr || app->mainWindow == nullptr) return;
    const uint32_t before = TTestPeer::LastTick(*engine);
    for (uint32_t spent = 0; TTestPeer::LastTick(*engine) == before; spent += kStepMs) {
      if (spent >= 3000) {
        ADD_FAILURE() << "no engine tick came within 3 s of the test clock";
        return;
      }
      Advance(kStepMs);
    }
  }

  // Moves the test clock on in steps of 10 ms, running what each step made
  // due (timers, engine ticks, queued events, paints).
  static constexpr uint32_t kStepMs = 10;
  static void Advance(uint32_t milliseconds) {
    zw_display::RunPending();
    for (uint32_t spent = 0; spent < milliseconds; spent += kStepMs) {
      zw_clock::Advance(kStepMs);
      zw_display::RunPending();
    }
  }

  // Lets time pass for the program: the real clock, or the test clock when
  // the test runs on it.
  virtual void PassTime(int milliseconds) { Pump(milliseconds); }

  // A tap in the middle of the element: pressed for 50 ms, then settleMs for
  // what it set going.
  void Tap(TPDAUIEngineElement& element, int settleMs = 300) {
    TRectIG r;
    element.GetAbsoluteRect(r);
    ASSERT_GT(r.Width(), 0);
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    zw_display::PointerDown(app->mainWindow, x, y);
    PassTime(50);
    zw_display::PointerUp(app->mainWindow, x, y);
    PassTime(settleMs);
  }

  // Pushes a recording page without waiting; the engine owns it.
  RecordingPage* Open(const char* name) {
    auto ownedPage = std::make_unique<RecordingPage>(&Engine(), name);
    RecordingPage* page = ownedPage.get();
    Engine().OpenPage(std::move(ownedPage));
    return page;
  }

  // Set by scenarios that need neither other threads' real time nor a
  // moved time zone: started without modal loops, they run on the test clock.
  bool testClock = false;
  int startUpMs = 600;  // from the run step to the main page on top
  TempFolder data;
  std::unique_ptr<std::string> savedZone;
  TEngineCompat saved;
  std::unique_ptr<TestApp> app;
  int started = 0;
};

// Scenarios whose frames are compared with the pictures under
// tests/app/references/. The test clock stands still between the steps the
// test takes, so that what follows it (the time of day, the simulated GPS
// position, countdowns, the engine's ticks and timers) is the same on every
// run. The references are headless frames; write them again with
//   ZW_UPDATE_REFERENCES=1 ctest -R app_
//
// With ZW_DISPLAY=sdl the same scenarios run in a desktop window, whose own
// pixels must match the frame buffer and the headless references (skipped
// without a display unless ZW_SDL_REQUIRED is set); with ZW_SCREENSHOTS set
// to a folder, each picture the window shows is also saved there as
// <name>.png.
class PictureTest : public AppTest {
 protected:
  // A June morning (10:00 UTC) in the demo world: daylight, so that the
  // automatic day and night switch keeps the day theme.
  static constexpr uint64_t kWallClock = 1718445600000ULL;
  static constexpr uint32_t kStartTick = 5000;

  void SetUp() override {
    AppTest::SetUp();
    if (InWindow()) {
      zw_display::Reset();
      // The window system may fall back to a display of its own without a
      // desktop: a real one is asked for.
      if (!DesktopDisplay() || !zw_display::UseBackend("sdl")) {
        if (std::getenv("ZW_SDL_REQUIRED") != nullptr) FAIL() << "the desktop display could not be opened";
        GTEST_SKIP() << "no desktop display can be opened";
      }
    }
    zw_clock::UseFake(true, kWallClock, kStartTick);
    startUpMs = 1000;
  }
  void TearDown() override {
    AppTest::TearDown();
    zw_clock::UseFake(false);
  }

  static bool DesktopDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != 0) || (wayland != nullptr && *wayland != 0);
  }
  static bool InWindow() {
    const char* display = std::getenv("ZW_DISPLAY");
    return display != nullptr && std::string(display) == "sdl";
  }

  void PassTime(int milliseconds) override { Advance(static_cast<uint32_t>(milliseconds)); }

  // The whole window painted again and compared with the reference of that
  // name.
  void ExpectPicture(const std::string& name) {
    ASSERT_NE(app, nullptr);
    Engine().Invalidate(1);
    zw_display::RunPending();
    const zw_display::Frame frame = zw_display::ReadFrame(app->mainWindow);
    ASSERT_EQ(frame.width, 480);
    ASSERT_EQ(frame.height, 800);
    // The references are headless frames: a window compares, never writes.
    if (!InWindow() || !zw_pictures::UpdatingReferences()) {
      zw_pictures::ExpectReference(app->mainWindow, frame, ZW_REFERENCES, name);
    }
    if (InWindow()) ExpectWindowShows(frame, name);
  }

  // The window's own pixels are the frame's; the screenshot, when asked
  // for, is then that frame.
  void ExpectWindowShows(const zw_display::Frame& frame, const std::string& name) {
    const zw_display::Frame presented = zw_display::ReadPresented(app->mainWindow);
    const size_t differing = zw_pictures::DifferingPixels(presented, frame, 0);
    EXPECT_EQ(differing, 0u) << name << ": the window shows its frame buffer";
    const char* folder = std::getenv("ZW_SCREENSHOTS");
    if (folder == nullptr || differing != 0) return;
    EXPECT_TRUE(zw_display::SaveFramePng(app->mainWindow, std::string(folder) + "/" + name + ".png"));
  }
};
