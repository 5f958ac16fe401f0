// The window engine on the headless display and the test clock, with the
// engine operations that the window layer calls recorded instead of run.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DibIG.h"
#include "elements/PDAUIEngineElementPage.h"
#include "wince/PDAUIEngineWinCE.h"
#include "windows.h"
#include "zw_display.h"

struct EngineCall {
  std::string op;
  int a;
  int b;
  int c;
  bool operator==(const EngineCall& o) const { return op == o.op && a == o.a && b == o.b && c == o.c; }
};

inline std::ostream& operator<<(std::ostream& out, const EngineCall& call) {
  return out << call.op << "(" << call.a << ", " << call.b << ", " << call.c << ")";
}

class RecordingEngine : public TPDAUIEngineWinCE {
 public:
  using TPDAUIEngineWinCE::TPDAUIEngineWinCE;
  // Pages stacked without the opening and closing work.
  using TPDAUIEngine::StackPage;
  using TPDAUIEngine::UnstackPage;

  int OnPointerDown(int x, int y, int button, int, int) override { return Record("down", x, y, button); }
  int OnPointerMove(int x, int y, int button, int, int) override { return Record("move", x, y, button); }
  int OnPointerUp(int x, int y, int button) override { return Record("up", x, y, button); }
  int OnMouseWheel(int x, int y, int delta) override { return Record("wheel", x, y, delta); }
  int OnKeyDown(int key) override { return Record("keydown", key, 0, 0); }
  int OnChar(int character, int flags) override { return Record("char", character, flags, 0); }
  int OnKeyUp(int key, int flags) override { return Record("keyup", key, flags, 0); }
  int OnTimerTick() override {
    ++ticks;
    return TPDAUIEngineWinCE::OnTimerTick();
  }
  // Fills the back buffer with paintColour so that a test sees the paint
  // reach the window; inInvalidate tells a repaint asked by Invalidate from
  // one that a paint message brought.
  void Paint() override {
    ++paints;
    if (!inInvalidate) ++paintsFromMessages;
    TRectIG all;
    backBuffer.GetClientRect(all);
    backBuffer.SetBrush(paintColour);
    backBuffer.Rectangle(all);
    if (stopAfterPaints > 0 && paints >= stopAfterPaints) shuttingDown = 1;
  }
  // Records how many message boxes were shown when each notice came.
  void OnMessageBox() override { boxesAtNotice.push_back(zw_display::MessageBoxes().size()); }
  void Invalidate(int kind, bool force = false) override {
    inInvalidate = true;
    TPDAUIEngineWinCE::Invalidate(kind, force);
    inInvalidate = false;
  }
  // The shared bitmap a test hands in as the sand clock; not owned.
  TDibIG* GetCommonBitmap(const char* name) override {
    return std::string(name) == "commonSandClock" ? sandClock : nullptr;
  }

  std::vector<EngineCall> calls;
  std::vector<size_t> boxesAtNotice;
  int ticks = 0;
  int paints = 0;
  int paintsFromMessages = 0;
  int stopAfterPaints = 0;
  bool inInvalidate = false;
  TColorIG paintColour{255, 0, 0};
  TDibIG* sandClock = nullptr;

 private:
  int Record(const char* op, int a, int b, int c) {
    calls.push_back(EngineCall{op, a, b, c});
    return 0;
  }
};

// A page that records the events it receives and can claim an animation.
class RecordingPage : public TPDAUIEngineElementPage {
 public:
  RecordingPage(TPDAUIEngine* owner, const char* name) : TPDAUIEngineElementPage(owner, DString(name)) {
    opened = 1;
  }
  void OnCommand(TPDAUIEngineCommand& event) override {
    events.push_back(event);
    if (onEvent) onEvent(event);
  }
  int HasAnimation() override { return animating ? 1 : 0; }

  std::vector<TPDAUIEngineCommand> events;
  std::function<void(TPDAUIEngineCommand&)> onEvent;
  bool animating = false;
};

struct EngineOptions {
  float fixedScale = 0.0f;
  int screenMode = 2;
  int extraWidth = 0;
  int extraHeight = 0;
  int forcedX = -1;
  int forcedY = -1;
  int screenSizeMode = 0;
};

class WinCETest : public ::testing::Test {
 protected:
  void SetUp() override {
    zw_display::Reset();
    ASSERT_TRUE(zw_display::UseBackend("headless"));
    zw_clock::UseFake(true);
  }

  void TearDown() override {
    // The pages leave the engine's stack as they go.
    pages.clear();
    engine.reset();
    zw_display::Reset();
    zw_clock::UseFake(false);
  }

  RecordingEngine& Open(const EngineOptions& o = EngineOptions()) {
    engine = std::make_unique<RecordingEngine>(nullptr, u"ZWTESTWINDOW", u"Test", o.screenMode, 0,
                                               o.fixedScale, o.extraWidth, o.extraHeight, o.forcedX,
                                               o.forcedY, o.screenSizeMode);
    return *engine;
  }

  // A page pushed on the engine's stack without the page-opening work.
  RecordingPage& PushPage(const char* name = "page") {
    pages.push_back(std::make_unique<RecordingPage>(engine.get(), name));
    engine->StackPage(pages.back().get());
    return *pages.back();
  }

  HWND Window() const { return engine->mainWindow; }

  std::unique_ptr<RecordingEngine> engine;
  std::vector<std::unique_ptr<RecordingPage>> pages;
};
