// The window procedure, painting and the message loop of the window engine.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "TestPeer.h"
#include "WinCETestEngine.h"
#include "elements/PDAUIEngineElementBox.h"
#include "wintime.h"

namespace {

// Ends a message loop that hangs, so that a fault fails the test instead of
// stopping the run: after five real seconds the window is told it is gone.
class LoopWatchdog {
 public:
  // The thread starts waiting as soon as it is built, and it uses the other three members. They
  // are therefore declared before it, because members are initialised in the order of declaration.
  explicit LoopWatchdog(HWND window)
      : m_thread([this, window] {
          std::unique_lock<std::mutex> lock(m_mutex);
          // The predicate covers wake-ups without cause and a finish announced before the wait
          // begins. The result is false only if the five seconds pass with m_finished still unset.
          if (!m_done.wait_for(lock, std::chrono::seconds(5), [this] { return m_finished; })) {
            // Posted, not sent: the message goes into the queue of the window's own thread, where
            // it also wakes a loop that is waiting, and the watchdog does not block on the answer.
            PostMessageW(window, WM_DESTROY, 0, 0);
          }
        }) {}
  ~LoopWatchdog() {
    {
      // The lock is given up before the join, because the thread needs the mutex to return from
      // its wait. Joining while holding it would hang.
      std::lock_guard<std::mutex> lock(m_mutex);
      m_finished = true;
    }
    m_done.notify_all();
    m_thread.join();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_done;
  bool m_finished = false;
  // Must stay the last member, so that the mutex, the condition and the flag exist before the
  // thread runs.
  std::thread m_thread;
};

// Stands in for the user activity hook. The engine passes userData back as user, so a test sets
// both fields of the hooks. Kinds keeps the message numbers in order of arrival, and answer 1
// tells the engine that the input only woke the device.
struct WakeHook {
  int answer = 0;
  std::vector<int> kinds;
  static int Call(void* user, HWND, int kind) {
    auto* self = static_cast<WakeHook*>(user);
    self->kinds.push_back(kind);
    return self->answer;
  }
};

// Records each saved placement as an EngineCall, so it can be compared like the engine's own
// calls. The last two arguments are dropped.
struct PlacementHook {
  std::vector<EngineCall> calls;
  static void Call(void* user, int mode, int x, int y, int, int) {
    static_cast<PlacementHook*>(user)->calls.push_back(EngineCall{"place", mode, x, y});
  }
};

uint32_t PixelAt(HWND window, int x, int y) {
  const zw_display::Frame frame = zw_display::ReadFrame(window);
  return frame.pixels[static_cast<size_t>(y) * frame.width + x];
}

constexpr uint32_t kRedPixel = 0xFFFF0000;

}  // namespace

TEST_F(WinCETest, UiScaleFollowsTheScreenDpiAndTheFixedScale) {
  // afterResize 0: the resize itself rescales in these modes.
  struct Case {
    int dpi;
    float fixedScale;
    float atConstruction;
    uint8_t byDpi;
    uint8_t byScreenSize;
    float afterResize;
  };
  // Without a fixed scale the factor is dpi / 96: 192 gives 2. At construction it does not go
  // below 1, so 72 dpi starts at 1 and reaches 72 / 96 = 0.75 only with the resize. A positive
  // fixed scale wins over the dpi; -1 and -2 switch on scaling by dpi and by screen size, both
  // starting from 1.
  const Case kCases[] = {
      {192, 0.0f, 2.0f, 0, 0, 2.0f},  {72, 0.0f, 1.0f, 0, 0, 0.75f}, {96, 1.5f, 1.5f, 0, 0, 1.5f},
      {192, -1.0f, 1.0f, 1, 0, 0.0f}, {192, -2.0f, 1.0f, 0, 1, 0.0f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.dpi << " dpi, fixed scale " << c.fixedScale);
    TearDown();
    SetUp();
    // Has to come before Open, since the engine takes the dpi while it is being built.
    zw_display::SetDpi(c.dpi);
    EngineOptions options;
    options.fixedScale = c.fixedScale;
    RecordingEngine& e = Open(options);
    ASSERT_NE(Window(), nullptr);
    EXPECT_FLOAT_EQ(e.skinSettings.uiScale, c.atConstruction);
    EXPECT_EQ(e.skinSettings.scaleByDpi, c.byDpi);
    EXPECT_EQ(e.skinSettings.scaleByScreenSize, c.byScreenSize);
    EXPECT_FLOAT_EQ(e.skinSettings.dpi, static_cast<float>(c.dpi));
    if (c.afterResize == 0.0f) continue;
    // The size is packed into lParam, width in the low word and height in the high word. The
    // window itself is not moved, so only the handling of the message is tested.
    SendMessageW(Window(), WM_SIZE, 0, MAKELPARAM(480, 800));
    EXPECT_FLOAT_EQ(e.skinSettings.uiScale, c.afterResize);
  }
}

TEST_F(WinCETest, AResizedWindowLaysItsPagesOutAtItsNewClientSize) {
  // The size of the start (as a stored configuration gives it) places the
  // window once; every later size is the one the user drags it to.
  EngineOptions options;
  options.screenMode = 1;
  options.extraWidth = 480;
  options.extraHeight = 800;
  RecordingEngine& e = Open(options);
  RecordingPage& page = PushPage();
  zw_display::RunPending();
  struct Case {
    int width;
    int height;
    uint8_t landscape;
  };
  // Landscape means wider than high: 800 x 480 gives 1, 640 x 700 gives 0. The last row goes back
  // to the starting size and must be laid out like any other change.
  const Case kCases[] = {{800, 480, 1}, {640, 700, 0}, {480, 800, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    // Forgets the events of earlier sizes, so the pageSizeChanged found below belongs to this
    // resize.
    page.events.clear();
    MoveWindow(Window(), 0, 0, c.width, c.height, TRUE);
    zw_display::RunPending();
    EXPECT_EQ(e.skinSettings.screenWidth, c.width);
    EXPECT_EQ(e.skinSettings.screenHeight, c.height);
    EXPECT_EQ(e.skinSettings.landscape, c.landscape);
    EXPECT_EQ(page.width, c.width);
    EXPECT_EQ(page.height, c.height);
    // Looks for the event anywhere in the list, because a resize may bring other events too.
    // Strcmp gives 0 for equal names.
    EXPECT_TRUE(std::any_of(page.events.begin(), page.events.end(),
                            [](TPDAUIEngineCommand& event) { return event.name.Strcmp("pageSizeChanged") == 0; }));
  }
}

TEST_F(WinCETest, FirstTickRunsAtOnceThenTimerSixBeatsEveryHundredMilliseconds) {
  RecordingEngine& e = Open();
  // The constructor's timer message (and the activation's wake-up) need no
  // time to pass.
  zw_display::RunPending();
  EXPECT_GE(e.ticks, 1);
  // The second wake-up came within the ticks' spacing: it ticks once the
  // spacing is over.
  zw_clock::Advance(11);
  zw_display::RunPending();
  e.ticks = 0;
  // The 11 ms already advanced count towards the first beat, so with a period of 100 ms it is due
  // after another 89.
  uint32_t untilBeat = TPDAUIEngineWinCE::kTickPeriodMs - 11;
  for (int beat = 1; beat <= 5; ++beat) {
    // Stops one millisecond short of the beat, where the count must not have moved yet. The single
    // millisecond added afterwards makes it due, which fixes the period exactly.
    zw_clock::Advance(untilBeat - 1);
    untilBeat = TPDAUIEngineWinCE::kTickPeriodMs;
    zw_display::RunPending();
    EXPECT_EQ(e.ticks, beat - 1);
    zw_clock::Advance(1);
    zw_display::RunPending();
    EXPECT_EQ(e.ticks, beat);
  }
  // Other timers of the window are not the tick.
  SendMessageW(Window(), WM_TIMER, 7, 0);
  EXPECT_EQ(e.ticks, 5);
}

TEST_F(WinCETest, PointerAndKeyInputReachTheEngineWithTheirButtonsAndFlags) {
  RecordingEngine& e = Open();
  const HWND w = Window();
  // Handles what opening the window left in the queue, so the list below holds just the input of
  // this test.
  zw_display::RunPending();
  zw_display::PointerDown(w, 10, 20, 0);
  zw_display::PointerMove(w, 11, 21);
  zw_display::PointerUp(w, 12, 22, 0);
  zw_display::PointerMove(w, 13, 23);
  zw_display::PointerDown(w, 1, 2, 1);
  zw_display::PointerUp(w, 1, 2, 1);
  zw_display::PointerDown(w, 3, 4, 2);
  zw_display::PointerUp(w, 3, 4, 2);
  zw_display::KeyDown(w, 'A', u"a");
  zw_display::KeyUp(w, 'A');
  // The system key messages are posted by hand, straight to the queue.
  PostMessageW(w, WM_SYSKEYDOWN, VK_F10, 0);
  PostMessageW(w, WM_SYSKEYUP, VK_F10, 0);
  zw_display::RunPending();
  // The engine numbers the left button 0, the right 1 and the middle 15; a move with nothing held
  // has -1. For keys the second number holds flags: 0 for a press, 2 for a character, 1 for a
  // release and 5 for the release of a system key. The press of a system key carries 0 like an
  // ordinary one.
  const std::vector<EngineCall> expected = {
      {"down", 10, 20, 0}, {"move", 11, 21, 0},  {"up", 12, 22, 0},    {"move", 13, 23, -1},
      {"down", 1, 2, 1},   {"up", 1, 2, 1},      {"down", 3, 4, 15},   {"up", 3, 4, 15},
      {"keydown", 'A', 0, 0}, {"char", 'a', 2, 0}, {"keyup", 'A', 1, 0}, {"keydown", VK_F10, 0, 0},
      {"keyup", VK_F10, 5, 0},
  };
  EXPECT_EQ(e.calls, expected);
}

TEST_F(WinCETest, MoveReportsOneButtonMiddleBeforeRightBeforeLeft) {
  struct Case {
    WPARAM keys;
    int button;
  };
  // Several buttons can be held at once but one is reported: with left and right it is 1, with all
  // three 15. Shift shares the same flag word and does not count as a button.
  const Case kCases[] = {
      {0, -1},
      {MK_LBUTTON, 0},
      {MK_LBUTTON | MK_RBUTTON, 1},
      {MK_MBUTTON | MK_RBUTTON | MK_LBUTTON, 15},
      {MK_SHIFT, -1},
  };
  RecordingEngine& e = Open();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.keys);
    e.calls.clear();
    // The x of -5 travels in 16 bits and has to be read back as signed; read as unsigned it would
    // arrive as 65531.
    EXPECT_EQ(SendMessageW(Window(), WM_MOUSEMOVE, c.keys, MAKELPARAM(-5, 7)), 0);
    ASSERT_EQ(e.calls.size(), 1u);
    EXPECT_EQ(e.calls[0], (EngineCall{"move", -5, 7, c.button}));
  }
}

TEST_F(WinCETest, WheelPointIsTurnedFromScreenToClientCoordinates) {
  EngineOptions options;
  options.forcedX = 10;
  options.forcedY = 20;
  RecordingEngine& e = Open(options);
  RECT rect{};
  GetWindowRect(Window(), &rect);
  // The forced position matters: with the window at (0, 0) screen and client coordinates would be
  // equal and a missing conversion would not show.
  ASSERT_EQ(rect.left, 10);
  ASSERT_EQ(rect.top, 20);
  zw_display::Wheel(Window(), 5, 6, 120);
  zw_display::Wheel(Window(), 0, 1, -240);
  zw_display::RunPending();
  // Client point (5, 6) is (15, 26) on the screen, and the engine must get (5, 6) back. The second
  // turn shows that a negative distance keeps its sign.
  const std::vector<EngineCall> expected = {{"wheel", 5, 6, 120}, {"wheel", 0, 1, -240}};
  EXPECT_EQ(e.calls, expected);
}

TEST_F(WinCETest, TapThatOnlyWakesTheDeviceIsConsumedWhole) {
  RecordingEngine& e = Open();
  WakeHook hook;
  e.hooks.userData = &hook;
  e.hooks.userActivity = &WakeHook::Call;
  const HWND w = Window();
  zw_display::RunPending();

  // With answer 1 the press is swallowed: the procedure returns 1, takes no capture and tells the
  // engine nothing.
  hook.answer = 1;
  EXPECT_EQ(SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)), 1);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(SendMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(6, 6)), 1);
  // From here the hook would let input through, yet the release is still swallowed. The press
  // decides for the whole tap, so the engine never sees a release without its press.
  hook.answer = 0;
  EXPECT_EQ(SendMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(7, 7)), 1);
  EXPECT_TRUE(e.calls.empty());

  // The next tap is an ordinary one, with the capture held while pressed.
  zw_display::PointerDown(w, 8, 8, 0);
  zw_display::RunPending();
  EXPECT_EQ(GetCapture(), w);
  zw_display::PointerUp(w, 9, 9, 0);
  zw_display::RunPending();
  EXPECT_EQ(GetCapture(), nullptr);
  const std::vector<EngineCall> expected = {{"down", 8, 8, 0}, {"up", 9, 9, 0}};
  EXPECT_EQ(e.calls, expected);
  // Two entries for two taps: the hook is asked about the press, not about the move or the
  // release.
  EXPECT_EQ(hook.kinds, (std::vector<int>{WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
}

TEST_F(WinCETest, KeyThatOnlyWakesTheDeviceIsConsumed) {
  RecordingEngine& e = Open();
  WakeHook hook;
  hook.answer = 1;
  e.hooks.userData = &hook;
  e.hooks.userActivity = &WakeHook::Call;
  // Here the return value 1 marks the key as used up. Ordinary and system keys both ask the hook
  // first, each with its own message number.
  EXPECT_EQ(SendMessageW(Window(), WM_KEYDOWN, 'B', 0), 1);
  EXPECT_EQ(SendMessageW(Window(), WM_SYSKEYDOWN, 'B', 0), 1);
  EXPECT_TRUE(e.calls.empty());
  EXPECT_EQ(hook.kinds, (std::vector<int>{WM_KEYDOWN, WM_SYSKEYDOWN}));
}

TEST_F(WinCETest, ProcedureResultsOfThePointerButtons) {
  struct Case {
    UINT message;
    LRESULT result;
    EngineCall call;
  };
  // Releasing the middle button is the one case that returns 1; the others return 0. The messages
  // are sent with no button flags in wParam, so the button number must come from the message
  // itself.
  const Case kCases[] = {
      {WM_RBUTTONDOWN, 0, {"down", 1, 2, 1}},  {WM_RBUTTONUP, 0, {"up", 1, 2, 1}},
      {WM_MBUTTONDOWN, 0, {"down", 1, 2, 15}}, {WM_MBUTTONUP, 1, {"up", 1, 2, 15}},
      {WM_LBUTTONDOWN, 0, {"down", 1, 2, 0}},  {WM_LBUTTONUP, 0, {"up", 1, 2, 0}},
  };
  RecordingEngine& e = Open();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.message);
    e.calls.clear();
    EXPECT_EQ(SendMessageW(Window(), c.message, 0, MAKELPARAM(1, 2)), c.result);
    EXPECT_EQ(e.calls, std::vector<EngineCall>{c.call});
  }
}

TEST_F(WinCETest, DestroyingTheWindowShutsDownAndPostsQuit) {
  RecordingEngine& e = Open();
  // Empties the queue first, so the message taken out below is the one the destruction posted and
  // not a leftover of the start.
  zw_display::RunPending();
  DestroyWindow(Window());
  // DestroyWindow delivers WM_DESTROY before it returns, so the flag is already set without
  // running the queue.
  EXPECT_EQ(e.shuttingDown, 1);
  MSG msg{};
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 0u);
}

TEST_F(WinCETest, MoveFocusAndActivationUpdateTheEngine) {
  RecordingEngine& e = Open();
  PlacementHook hook;
  e.hooks.userData = &hook;
  e.hooks.saveWindowPlacement = &PlacementHook::Call;
  MoveWindow(Window(), 30, 40, 480, 800, TRUE);
  EXPECT_EQ(e.skinSettings.windowX, 30);
  EXPECT_EQ(e.skinSettings.windowY, 40);
  ASSERT_FALSE(hook.calls.empty());
  // The last call is compared, since one move may save the placement more than once. It carries
  // the screen mode 2 and the new position.
  EXPECT_EQ(hook.calls.back(), (EngineCall{"place", 2, 30, 40}));

  SendMessageW(Window(), WM_KILLFOCUS, 0, 0);
  EXPECT_FALSE(e.HasFocus());
  SendMessageW(Window(), WM_SETFOCUS, 0, 0);
  EXPECT_TRUE(e.HasFocus());
}

TEST_F(WinCETest, ActivationRestoresAHiddenWindowAndWakesTheTick) {
  struct Case {
    WORD state;
    int modeAfter;
    bool visible;
  };
  // Only WA_ACTIVE brings the window back, from mode 4 to the mode 2 it had before hiding.
  // Activation by a click and deactivation leave it hidden, but all three states wake the tick.
  const Case kCases[] = {{WA_ACTIVE, 2, true}, {WA_CLICKACTIVE, 4, false}, {WA_INACTIVE, 4, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.state);
    TearDown();
    SetUp();
    RecordingEngine& e = Open();
    zw_display::RunPending();
    e.SetScreenMode(4, false);
    ASSERT_FALSE(IsWindowVisible(Window()));
    // The count is taken after the start's own ticks have run, so a higher one below is due to the
    // activation.
    const int ticks = e.ticks;
    SendMessageW(Window(), WM_ACTIVATE, MAKEWPARAM(c.state, 0), 0);
    EXPECT_EQ(e.screenMode, c.modeAfter);
    EXPECT_EQ(IsWindowVisible(Window()) != FALSE, c.visible);
    zw_display::RunPending();
    EXPECT_GT(e.ticks, ticks);
  }
}

TEST_F(WinCETest, ActivationArrangesAFullScreenWindowAgain) {
  RecordingEngine& e = Open();
  e.SetScreenMode(3, false);
  const int calls = zw_display::GetShellState(Window()).fullScreenCalls;
  SendMessageW(Window(), WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
  EXPECT_EQ(e.screenMode, 3);
  // Going from mode 2 to 3 leaves 2 as the previous mode; the activation resets it to 0 while the
  // mode stays 3. The one extra full screen call shows that the window was arranged again.
  EXPECT_EQ(e.previousScreenMode, 0);
  EXPECT_EQ(zw_display::GetShellState(Window()).fullScreenCalls, calls + 1);
}

TEST_F(WinCETest, NativeMessageCommandsReachTheirTargetWhilePagesAreOpen) {
  RecordingEngine& e = Open();
  RecordingPage& page = PushPage();
  // A row ties a message number to an event name and a target. When the message arrives, the
  // target gets an event of that name.
  e.AddNativeMessageCommand(5202, "WM_POSTIEMPOREAL", &page);
  e.AddNativeMessageCommand(6050, "WM_ITV_RELOADMENU", &page);
  EXPECT_EQ(SendMessageW(Window(), 5202, 7, 9), 0);
  EXPECT_EQ(SendMessageW(Window(), 6050, 1, -2), 0);
  ASSERT_EQ(page.events.size(), 2u);
  const struct {
    const char* name;
    // The parameters go in crosswise: wParam becomes y and lParam becomes x, so (7, 9) arrives as
    // y 7 and x 9. The -2 shows that x keeps its sign.
    int y;
    int x;
  } kExpected[] = {{"WM_POSTIEMPOREAL", 7, 9}, {"WM_ITV_RELOADMENU", 1, -2}};
  for (size_t i = 0; i < 2; ++i) {
    const TPDAUIEngineCommand& event = page.events[i];
    EXPECT_STREQ(event.name.Get_str(), kExpected[i].name);
    EXPECT_EQ(event.sender, nullptr);
    EXPECT_EQ(event.y, kExpected[i].y);
    EXPECT_EQ(event.x, kExpected[i].x);
    EXPECT_EQ(event.result, 0);
  }
}

TEST_F(WinCETest, MessagesWithoutARowOrWithoutPagesGoToTheDefaultProcedure) {
  // WM_SETTEXT shows whether the default procedure ran: it sets the title.
  struct Case {
    bool pageOpen;
    bool row;
    bool defaultRan;
  };
  // A row alone is not enough: in the last case it exists and has a target, but with no page on
  // the stack the message still goes to the default procedure. When a row is served, the default
  // procedure does not run and the title stays as it was.
  const Case kCases[] = {{true, true, false}, {true, false, true}, {false, true, true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "page " << c.pageOpen << ", row " << c.row);
    TearDown();
    SetUp();
    RecordingEngine& e = Open();
    RecordingPage page(&e, "target");
    if (c.pageOpen) e.StackPage(&page);
    if (c.row) e.AddNativeMessageCommand(WM_SETTEXT, "setText", &page);
    SendMessageW(Window(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"changed"));
    WCHAR title[16] = {};
    GetWindowTextW(Window(), title, 16);
    EXPECT_EQ(std::u16string(title) == u"changed", c.defaultRan);
    EXPECT_EQ(page.events.size(), c.defaultRan ? 0u : 1u);
    // The page is a local object, so it must leave the engine's stack before it goes out of scope.
    // The call is also made in the case where it was never stacked.
    e.UnstackPage(&page);
  }
}

TEST_F(WinCETest, RowsRemovedByAReceiverAreNotServed) {
  RecordingEngine& e = Open();
  RecordingPage& first = PushPage("first");
  RecordingPage& second = PushPage("second");
  e.AddNativeMessageCommand(6103, "frame", &first);
  e.AddNativeMessageCommand(6103, "frame", &second);
  // The first receiver removes the second row while the same message is still being handed out.
  // The second page must then get nothing, so the engine cannot work from a list fixed at the
  // start.
  first.onEvent = [&](TPDAUIEngineCommand&) { e.RemoveNativeMessageCommand(6103, &second); };
  SendMessageW(Window(), 6103, 0, 0);
  EXPECT_EQ(first.events.size(), 1u);
  EXPECT_TRUE(second.events.empty());
}

TEST_F(WinCETest, DestroyedTargetTakesItsNativeRowsWithIt) {
  RecordingEngine& e = Open();
  RecordingPage& page = PushPage();
  auto* doomed = new TPDAUIEngineElementBox;
  auto* deletedMeanwhile = new RecordingPage(&e, "deleted meanwhile");
  e.AddNativeMessageCommand(6113, "demo", doomed);
  e.AddNativeMessageCommand(6114, "repaint", doomed);
  e.AddNativeMessageCommand(6113, "demo", &page);
  // Added after the page's row for the same message, so it is still waiting its turn when the
  // page's receiver deletes its target.
  e.AddNativeMessageCommand(6113, "demo", deletedMeanwhile);
  delete doomed;
  // Four rows were added and the two aimed at the deleted box are gone, whatever their message
  // number.
  ASSERT_EQ(e.nativeMessageCommands.Count(), 2);

  // A receiver that deletes a later row's target: that row is not served.
  page.onEvent = [&](TPDAUIEngineCommand&) {
    delete deletedMeanwhile;
    // Cleared so that a second run of the receiver would delete a null pointer, which does
    // nothing.
    deletedMeanwhile = nullptr;
  };
  EXPECT_EQ(SendMessageW(Window(), 6113, 0, 0), 0);
  EXPECT_EQ(page.events.size(), 1u);
  ASSERT_EQ(e.nativeMessageCommands.Count(), 1);
  EXPECT_EQ(e.nativeMessageCommands.At(0)->target, &page);
  // Without a row left the message goes to the default procedure.
  SendMessageW(Window(), 6114, 0, 0);
  EXPECT_EQ(page.events.size(), 1u);
}

TEST_F(WinCETest, PaintGoesThroughTheBackBufferOnlyWithPagesOpen) {
  RecordingEngine& e = Open();
  zw_display::RunPending();
  e.Invalidate(1);
  EXPECT_EQ(e.paints, 0);

  PushPage();
  // The paint has happened by the time the call returns; no RunPending is needed before reading
  // the pixels.
  e.Invalidate(1);
  EXPECT_EQ(e.paints, 1);
  EXPECT_EQ(PixelAt(Window(), 5, 5), kRedPixel);
  // The last column and row are at size - 1. Together with the point near the origin this shows
  // that the buffer covers the whole window.
  EXPECT_EQ(PixelAt(Window(), e.skinSettings.screenWidth - 1, e.skinSettings.screenHeight - 1),
            kRedPixel);
}

TEST_F(WinCETest, BusyIndicatorIsDrawnStraightOnTheWindowInsteadOfThePages) {
  RecordingEngine& e = Open();
  PushPage();
  zw_display::RunPending();
  e.paints = 0;
  // Replaces the pages as long as it is set: the paint count stays at 0 although a page is open.
  e.busyIndicator = 1;
  zw_display::StartGdiRecording();
  e.Invalidate(1);
  const std::vector<zw_display::GdiRecord> records = zw_display::TakeGdiRecording();
  EXPECT_EQ(e.paints, 0);
  RECT client{};
  GetClientRect(Window(), &client);
  // The indicator is a square of 48 pixels centred in the client area. At 480 x 800 it starts at
  // ((480 - 48) / 2, (800 - 48) / 2) = (216, 376).
  const LONG left = (client.right - 48) / 2;
  const LONG top = (client.bottom - 48) / 2;
  bool drawn = false;
  for (const zw_display::GdiRecord& r : records) {
    if (std::string(r.op) != "Rectangle") continue;
    // Overwritten for each rectangle recorded, so the last one drawn decides the result.
    drawn = r.dest.left == left && r.dest.top == top && r.dest.right == left + 48 &&
            r.dest.bottom == top + 48;
  }
  EXPECT_TRUE(drawn);

  // With the shared sand clock at hand it fills the square, stretched.
  TDibIG clock;
  ASSERT_TRUE(clock.Crea(16, -16, 32));
  clock.SetAllPixels(TColorIG(0, 0, 255));
  e.sandClock = &clock;
  e.Invalidate(1);
  EXPECT_EQ(e.paints, 0);
  EXPECT_EQ(PixelAt(Window(), left, top), 0xFF0000FFu);
  // The clock is 16 pixels wide, so blue at offset 47 proves the stretching to 48. Offset 48 is
  // the first column outside the square and must not be blue.
  EXPECT_EQ(PixelAt(Window(), left + 47, top + 47), 0xFF0000FFu);
  EXPECT_NE(PixelAt(Window(), left + 48, top + 24), 0xFF0000FFu);
}

TEST_F(WinCETest, HeldPointerOrAnimationRepaintsContinuouslyAndDropsPaintMessages) {
  struct Case {
    const char* name;
    bool pointerHeld;
    bool animating;
  };
  const Case kCases[] = {{"pointer held", true, false}, {"animating page", false, true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    RecordingEngine& e = Open();
    RecordingPage& page = PushPage();
    zw_display::RunPending();
    page.animating = c.animating;
    // The held state is set through the test peer, so the loop sees a held pointer without any
    // pointer message having been sent.
    TTestPeer::Pointer(e).held = c.pointerHeld;
    e.paints = e.paintsFromMessages = 0;
    // A paint message waits in the queue; the loop must drop it.
    InvalidateRect(Window(), nullptr, FALSE);
    // Ends the loop after three paints; with the pointer held or the page animating it would
    // otherwise go on repainting.
    e.stopAfterPaints = 3;
    {
      // The inner scope ends the watchdog, and joins its thread, before the next row destroys the
      // window it posts to.
      LoopWatchdog watchdog(Window());
      EXPECT_EQ(e.RunMessageLoop(0), 1);
    }
    EXPECT_EQ(e.paints, 3);
    EXPECT_EQ(e.paintsFromMessages, 0);
  }
}

TEST_F(WinCETest, IdleLoopWaitsForMessagesAndEndsAtItsDepth) {
  RecordingEngine& e = Open();
  PushPage("below");
  RecordingPage& top = PushPage("top");
  const UINT closeMessage = WM_APP + 1;
  e.AddNativeMessageCommand(static_cast<int>(closeMessage), "closeTop", &top);
  // Taking the top page off lowers the count from 2 to 1, which is the depth given to
  // RunMessageLoop below, and that ends the loop.
  top.onEvent = [&](TPDAUIEngineCommand&) { e.UnstackPage(e.TopPage()); };
  // Posted before the loop starts, so it waits in the queue and is handled inside the loop.
  PostMessageW(Window(), closeMessage, 0, 0);
  {
    LoopWatchdog watchdog(Window());
    EXPECT_EQ(e.RunMessageLoop(1), 1);
  }
  EXPECT_EQ(e.PageCount(), 1);
  EXPECT_EQ(top.events.size(), 1u);
  // Shows that the loop ended by its depth: the watchdog's WM_DESTROY would have set this flag.
  EXPECT_EQ(e.shuttingDown, 0);
}
