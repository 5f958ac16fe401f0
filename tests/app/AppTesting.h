// The real application object on the headless display with the stand-in
// engine library and the shipped skins, in a fresh application-data folder.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EngineAnswers.h"
#include "PDAUIEngine.h"
#include "TempFolder.h"
#include "WayfenAppWinCE.h"
#include "ZuntemapEngineInterface.h"
#include "elements/PDAUIEngineElementPage.h"
#include "windows.h"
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
    if (!m_modal) uiEngine->modalLoop = 0;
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
  }
  void TearDown() override {
    app.reset();
    TZuntemapEngineInterface::Compat() = saved;
    zw_display::Reset();
  }

  // Start-up up to the end of the splash page; the run step is the test's.
  TestApp& Start(const char16_t* line = u"", bool modal = true) {
    app = std::make_unique<TestApp>(line, modal);
    started = app->Init();
    return *app;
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
  void Pump(int milliseconds = 250) {
    PumpFor(std::chrono::milliseconds(milliseconds));
    TPDAUIEngine* engine = app != nullptr ? app->Engine() : nullptr;
    if (engine == nullptr || app->mainWindow == nullptr) return;
    const uint32_t before = engine->lastTick;
    const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (engine->lastTick == before && std::chrono::steady_clock::now() < cap) {
      PumpFor(std::chrono::milliseconds(5));
    }
  }

  // Pushes a recording page without waiting; the engine owns it.
  RecordingPage* Open(const char* name) {
    auto* page = new RecordingPage(&Engine(), name);
    Engine().OpenPage(page);
    return page;
  }

  TempFolder data;
  TEngineCompat saved;
  std::unique_ptr<TestApp> app;
  int started = 0;
};
