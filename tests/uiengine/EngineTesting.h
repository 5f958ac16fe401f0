// What the engine tests share: an engine bound to a headless window whose
// modal loop runs the thread's real message queue (time passes only while
// the loop idles, on the test clock), pages that paint one colour and record
// the events that reach them, and an element that runs a timer.
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DibIG.h"
#include "PDAUIEngine.h"
#include "elements/PDAUIEngineElementPage.h"
#include "windows.h"
#include "zw_display.h"

namespace zw_uitest {

constexpr uint32_t kStartTick = 5000;

// An element that fills the whole of its parent box with one colour and
// counts its paints: the backdrop of a test page.
class Backdrop : public TPDAUIEngineElement {
 public:
  Backdrop(TColorIG colour, int* paints) : m_colour(colour), m_paints(paints) {}
  void Paint(IDC& dc, int ox, int oy) override {
    ++*m_paints;
    dc.SetBrush(m_colour);
    dc.Rectangle(TRectIG(ox, oy, ox + parent->width, oy + parent->height));
  }

 private:
  TColorIG m_colour;
  int* m_paints;
};

// A page painted as one colour over its bounds; records the events it gets.
class ColourPage : public TPDAUIEngineElementPage {
 public:
  ColourPage(TPDAUIEngine* owner, const char* name, TColorIG colour, int* deletions = nullptr)
      : TPDAUIEngineElementPage(owner, DString(name)), m_colour(colour), m_deletions(deletions) {}
  ~ColourPage() override {
    if (m_deletions != nullptr) ++*m_deletions;
  }

  // It paints through the page's own paint: the colour is its backdrop,
  // put back after every rebuild (the "load" event). The test's callback
  // may delete the page: nothing of it is touched afterwards.
  void OnCommand(TPDAUIEngineCommand& event) override {
    if (event.name.Strcmp("load") == 0 && IndexOfChild(m_backdrop) < 0) m_backdrop = AddBackdrop();
    received.push_back(event.name.Get_str());
    senders.push_back(event.sender);
    results.push_back(event.result);
    if (onCommand) {
      Watch alive(this);
      // A copy: the callback lives in the page it may delete.
      const std::function<void(TPDAUIEngineCommand&)> callback = onCommand;
      callback(event);
      if (!alive.PageAlive()) return;
    }
    if (!handles) TPDAUIEngineElementPage::OnCommand(event);
  }

  // Paints of the page's contents, counted by its backdrop.
  int paints = 0;
  std::vector<std::string> received;
  std::vector<TPDAUIEngineElement*> senders;
  std::vector<uint8_t> results;
  std::function<void(TPDAUIEngineCommand&)> onCommand;
  // Whether the page keeps the events it gets marked handled.
  bool handles = true;

 private:
  Backdrop* AddBackdrop() {
    auto* backdrop = new Backdrop(m_colour, &paints);
    AddChild(backdrop);
    return backdrop;
  }

  TColorIG m_colour;
  int* m_deletions;
  // The page's first child from its construction on.
  Backdrop* m_backdrop = AddBackdrop();
};

// A page that another of its class replaces, or refuses, by its rule.
template <int Rule>
class RulePage : public ColourPage {
 public:
  RulePage(TPDAUIEngine* owner, const void* target, int* deletions = nullptr)
      : ColourPage(owner, "rulePage", TColorIG(0, 0, 255), deletions), m_target(target) {}
  int ClosedByReplace() const override { return Rule; }
  const void* ReplaceTarget() const override { return m_target; }

 private:
  const void* m_target;
};

// A plain element that records its timer calls and the events it gets.
class ProbeElement : public TPDAUIEngineElement {
 public:
  void Paint(IDC&, int, int) override {}
  void OnTimer(uint32_t interval, uint32_t now) override {
    timerCalls.push_back(now);
    lastInterval = interval;
    if (onTimer) onTimer();
  }
  void OnCommand(TPDAUIEngineCommand& event) override { received.push_back(event.name.Get_str()); }

  std::vector<uint32_t> timerCalls;
  uint32_t lastInterval = 0;
  std::function<void()> onTimer;
  std::vector<std::string> received;
};

// A probe added to parent with its timer started at the interval.
inline ProbeElement* AddTimer(TPDAUIEngineElementBox* parent, uint32_t interval) {
  auto* element = new ProbeElement;
  element->timerInterval = interval;
  parent->AddChild(element);
  element->StartTimer();
  return element;
}

class TestEngine : public TPDAUIEngine {
 public:
  TestEngine(int width = 480, int height = 800) {
    skinSettings.screenWidth = width;
    skinSettings.screenHeight = height;
    WNDCLASSW wc{};
    wc.lpfnWndProc = &TestEngine::Proc;
    wc.lpszClassName = u"ZwEngineTest";
    RegisterClassW(&wc);
    window = CreateWindowExW(0, u"ZwEngineTest", u"engine", WS_POPUP, 0, 0, width, height, nullptr,
                             nullptr, nullptr, nullptr);
    Current() = this;
  }
  ~TestEngine() override {
    StopBackgroundWork();
    ReleasePages();
    Current() = nullptr;
    DestroyWindow(window);
  }

  // Takes the thread's messages; when none is waiting, time passes by one
  // idle step and the window timer's tick runs.
  int RunMessageLoop(int depth) override {
    ++loopsEntered;
    MSG msg;
    int idle = 0;
    while (PageCount() > depth && !shuttingDown) {
      if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        continue;
      }
      if (++idle > idleLimit) {
        ADD_FAILURE() << "the modal loop did not end";
        break;
      }
      zw_clock::Advance(idleStepMs);
      if (onIdle) onIdle();
      OnTimerTick();
    }
    return 1;
  }
  int MessageBox(const DString&, const DString&) override { return 1; }
  void Invalidate(int kind, bool) override {
    ++invalidations;
    if (kind >= 1 && !Painting()) PaintNow();
  }
  void WakeUp() override {
    ++wakeUps;
    PostMessageW(window, WM_TIMER, 6, 0);
  }
  void InvalidateElement(TPDAUIEngineElement*) override { ++elementInvalidations; }
  int ShowMenuAsWindow(TPDAUIEngineElement*, int, int) override { return 0; }
  bool IsSmallScreenDevice() override { return false; }
  int IsKeyComposing() override { return 0; }
  int OpenPlatformInput(TPDAUIEngineElement*) override { return platformInputAnswer; }
  int IsPlatformQueryA() override { return 1; }
  int IsPlatformQueryB() override { return 1; }
  int IsPlatformQueryC() override { return 0; }
  void SetScreenMode(int mode, bool) override { screenMode = mode; }
  void OnSize(int x, int y, int width, int height) override { sizes.push_back({x, y, width, height}); }
  // The shared bitmaps a test hands in by name; not owned.
  TDibIG* GetCommonBitmap(const char* name) override {
    const auto found = commonBitmaps.find(name);
    return found != commonBitmaps.end() ? found->second : nullptr;
  }

  // One window paint: the back buffer is made at the screen's size and the
  // page stack painted into it, as the window's paint message does.
  void PaintNow() {
    backBuffer.logicalWidth = skinSettings.screenWidth;
    backBuffer.logicalHeight = skinSettings.screenHeight;
    ASSERT_TRUE(backBuffer.BeginPaintDBuffer(nullptr, nullptr, backBufferOption, 1));
    Paint();
    backBuffer.EndPaintDBuffer(TRectIG(0, 0, skinSettings.screenWidth, skinSettings.screenHeight));
    ++windowPaints;
    if (onFrame) onFrame();
  }
  // The last painted frame.
  TColorIG Pixel(int px, int py) const {
    TDibIG frame;
    if (!backBuffer.SavePaintDBuffer(frame)) return TColorIG(1, 2, 3);
    return frame.GetPixel(px, py);
  }
  // Runs what the message queue holds, and the ticks it asks for.
  void Pump() { zw_display::RunPending(); }

  HWND window = nullptr;
  int invalidations = 0;
  int elementInvalidations = 0;
  int windowPaints = 0;
  std::atomic<int> wakeUps{0};
  int loopsEntered = 0;
  int platformInputAnswer = 0;
  int idleLimit = 2000;
  uint32_t idleStepMs = 10;
  std::function<void()> onIdle;
  std::function<void()> onFrame;
  std::map<std::string, TDibIG*> commonBitmaps;
  // The OnSize calls: x, y, width, height.
  std::vector<std::vector<int>> sizes;

 private:
  static TestEngine*& Current() {
    static TestEngine* engine = nullptr;
    return engine;
  }
  static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == 6 && Current() != nullptr) {
      Current()->OnTimerTick();
      return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
};

// Fresh headless display and test clock per test.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zw_clock::UseFake(true, 1700000000000ULL, kStartTick);
    zw_display::Reset();
    ASSERT_TRUE(zw_display::UseBackend("headless"));
    engine.reset(new TestEngine());
  }
  void TearDown() override {
    // Pages opened without waiting belong to the engine's owner at the end.
    while (engine->PageCount() > 0) {
      TPDAUIEngineElementPage* top = engine->TopPage();
      top->closeBlocked = 0;
      if (!engine->ClosePage(top, !(top->modal || top->keepAlive))) break;
    }
    engine.reset();
    zw_display::Reset();
    zw_clock::UseFake(false);
  }
  // Advances the test clock and runs one tick.
  int TickAfter(uint32_t ms) {
    zw_clock::Advance(ms);
    return engine->OnTimerTick();
  }

  std::unique_ptr<TestEngine> engine;
};

// The last frame painted through backBuffer as a list of pixel values, top
// row first; empty before any.
inline std::vector<uint32_t> FramePixels(const IDC& backBuffer) {
  TDibIG frame;
  std::vector<uint32_t> pixels;
  if (!backBuffer.SavePaintDBuffer(frame)) return pixels;
  for (int y = 0; y < frame.AbsHeight(); ++y) {
    for (int x = 0; x < frame.Width(); ++x) pixels.push_back(frame.GetPixel(x, y).GetRGB());
  }
  return pixels;
}

inline bool SameColour(TColorIG a, TColorIG b, int tolerance = 2) {
  return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
         std::abs(a.blue - b.blue) <= tolerance;
}

}  // namespace zw_uitest
