// Construction, destruction and the device services of the window engine.
#include "TestPeer.h"
#include "WinCETestEngine.h"
#include "elements/PDAUIEngineElementBox.h"
#include "wintime.h"

namespace {

// Stands in for ending the process: the static function matches a plain callback and finds its
// record through the user pointer, so a test can go on after the call.
struct TerminateRecord {
  int calls = 0;
  UINT exitCode = 0;
  static void Call(UINT exitCode, void* user) {
    auto* self = static_cast<TerminateRecord*>(user);
    ++self->calls;
    self->exitCode = exitCode;
  }
};

struct OrientationHook {
  std::vector<EngineCall> calls;
  static void Call(void* user, int rotation, int n) {
    static_cast<OrientationHook*>(user)->calls.push_back(EngineCall{"orientation", rotation, n, 0});
  }
};

// GetUpdateRect leaves the update region as it is, so asking does not change the result of a later
// check. An empty rectangle counts as nothing pending.
bool UpdatePending(HWND window) {
  RECT rect{};
  return GetUpdateRect(window, &rect, FALSE) != FALSE && rect.right > rect.left;
}

// The message stays in the queue. Windows also reports WM_PAINT when a window merely has an update
// region, so a true result alone does not prove that a message was posted.
bool PaintPosted(HWND window) {
  MSG msg{};
  return PeekMessageW(&msg, window, WM_PAINT, WM_PAINT, PM_NOREMOVE) != FALSE;
}

// Leaves the window with nothing to paint and nothing queued.
void Settle(HWND window) {
  // The queue runs first because handling a message may invalidate the window again; validating
  // afterwards clears whatever area is left.
  zw_display::RunPending();
  ValidateRect(window, nullptr);
}

}  // namespace

TEST_F(WinCETest, FailedWindowClassLeavesTheEngineWithoutWindowScaleModeOrTimer) {
  WNDCLASSW taken{};
  taken.lpfnWndProc = &DefWindowProcW;
  taken.lpszClassName = u"ZWTESTWINDOW";
  // Taking the class name that Open uses makes the engine's own registration fail, since a name
  // can be registered once.
  ASSERT_NE(RegisterClassW(&taken), 0);
  // At 192 DPI the ratio to the usual 96 is 2, so a scale still at 1 shows that the failed start
  // did not adopt the display's scale.
  zw_display::SetDpi(192);
  RecordingEngine& e = Open();
  EXPECT_EQ(e.mainWindow, nullptr);
  EXPECT_FLOAT_EQ(e.skinSettings.uiScale, 1.0f);
  EXPECT_EQ(e.screenMode, 0);
  zw_clock::Advance(500);
  zw_display::RunPending();
  EXPECT_EQ(e.ticks, 0);
  // A modal loop has nothing to wait for: it returns instead of hanging.
  PushPage();
  EXPECT_EQ(e.RunMessageLoop(0), 1);
}

TEST_F(WinCETest, ModalPageWithoutAWindowLeavesTheStackWhenShowModalReturns) {
  WNDCLASSW taken{};
  taken.lpfnWndProc = &DefWindowProcW;
  taken.lpszClassName = u"ZWTESTWINDOW";
  ASSERT_NE(RegisterClassW(&taken), 0);
  RecordingEngine& e = Open();
  ASSERT_EQ(e.mainWindow, nullptr);
  RecordingPage& main = PushPage("main");
  {
    // The page lives in this block and is destroyed at its end. Were it still on the stack when
    // ShowModal returns, the engine would be left with a dangling pointer.
    RecordingPage modal(&e, "modal");
    e.ShowModal(&modal);
    EXPECT_EQ(e.IndexOfPage(&modal), -1) << "its caller may delete it now";
  }
  EXPECT_EQ(e.PageCount(), 1);
  EXPECT_EQ(e.TopPage(), &main);
}

TEST_F(WinCETest, DestructionStopsTheTickAndDestroysTheWindow) {
  RecordingEngine& e = Open();
  // The handle is copied because the engine, and e with it, is gone after the reset.
  const HWND window = e.mainWindow;
  // Draining the queue beforehand means that the WM_QUIT found below was posted by the
  // destruction. It belongs to the thread and not to a window, hence the null handle in the peek.
  zw_display::RunPending();
  EXPECT_EQ(g_engineWinCE, &e);
  engine.reset();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(g_engineWinCE, nullptr);
  EXPECT_EQ(g_splashWindow, nullptr);
  MSG msg{};
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
}

TEST_F(WinCETest, ScreenModesZeroAndFourStartAsTwo) {
  for (int mode : {0, 4}) {
    SCOPED_TRACE(mode);
    // Each mode gets a new display and engine, so the second round does not start from the first
    // one's window or class.
    TearDown();
    SetUp();
    EngineOptions options;
    options.screenMode = mode;
    RecordingEngine& e = Open(options);
    EXPECT_EQ(e.screenMode, 2);
    // The replaced mode is not kept as the previous one: with 4 requested, this is still 0.
    EXPECT_EQ(e.previousScreenMode, 0);
    EXPECT_TRUE(IsWindowVisible(Window()));
  }
}

TEST_F(WinCETest, MessageBoxShowsTheTextsAndNeverWaits) {
  RecordingEngine& e = Open();
  // A single answer is queued. The first box takes IDCANCEL and the second falls back to IDOK,
  // while MessageBox returns 1 both times, so its result says nothing about the button.
  zw_display::PushMessageBoxAnswer(IDCANCEL);
  EXPECT_EQ(e.MessageBox(DString("P\xC3\xA1gina no encontrada"), DString("Open page")), 1);
  EXPECT_EQ(e.MessageBox(DString("second"), DString("")), 1);
  const std::vector<zw_display::MessageBoxRecord> boxes = zw_display::MessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].owner, nullptr);
  // The UTF-8 bytes C3 A1 must arrive as the one UTF-16 unit 00E1; a byte-by-byte widening would
  // give two characters.
  EXPECT_EQ(boxes[0].text, u"P\u00E1gina no encontrada");
  EXPECT_EQ(boxes[0].caption, u"Open page");
  EXPECT_EQ(boxes[0].type, MB_ICONHAND);
  EXPECT_EQ(boxes[0].answer, IDCANCEL);
  EXPECT_EQ(boxes[1].answer, IDOK);
  // The notice comes when 0 boxes have been shown and then when 1 has, so each one precedes its
  // box.
  EXPECT_EQ(e.boxesAtNotice, (std::vector<size_t>{0, 1})) << "the engine is told before each box";
}

TEST_F(WinCETest, TitleAndClipboardCarryTheTextWhole) {
  RecordingEngine& e = Open();
  e.SetTitle(DString("Wayfen \xE2\x82\xAC 2"));
  WCHAR title[32] = {};
  GetWindowTextW(Window(), title, 32);
  // Three UTF-8 bytes, E2 82 AC, become the single unit 20AC in the title. The clipboard check
  // below covers the way back to UTF-8 too.
  EXPECT_EQ(std::u16string(title), u"Wayfen \u20AC 2");

  EXPECT_EQ(e.IsClipboardAvailable(), 1);
  e.SetClipboardText(DString("calle \xC3\xB1u"));
  EXPECT_STREQ(e.GetClipboardText().Get_str(), "calle \xC3\xB1u");
}

TEST_F(WinCETest, AbortEndsTheProcessWithMinusOne) {
  RecordingEngine& e = Open();
  TerminateRecord record;
  // With the handler installed Abort returns here instead of ending the test run. It is taken out
  // again straight after, because it points to a local record.
  zw_process::SetSelfTerminateHandler(&TerminateRecord::Call, &record);
  e.Abort();
  zw_process::SetSelfTerminateHandler(nullptr, nullptr);
  EXPECT_EQ(record.calls, 1);
  EXPECT_EQ(record.exitCode, static_cast<UINT>(-1));
  EXPECT_EQ(e.shuttingDown, 1);
}

TEST_F(WinCETest, InvalidateRepaintsAtOnceOnlyForKindsOneAndTwo) {
  struct Case {
    int kind;
    uint8_t held;
    bool pending;
    int paints;
  };
  // Kind 0 just marks the window, so an update stays pending and nothing is painted. Kinds 1 and 2
  // paint within the call and leave nothing pending. While painting is held neither happens, for
  // kind 0 and kind 1 alike.
  const Case kCases[] = {
      {0, 0, true, 0}, {1, 0, false, 1}, {2, 0, false, 1}, {0, 1, false, 0}, {1, 1, false, 0},
  };
  RecordingEngine& e = Open();
  PushPage();
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", held " << int(c.held));
    // An area left pending by the row before would otherwise be taken for the result of this one.
    Settle(Window());
    e.paints = 0;
    TTestPeer::Paint(e).held = c.held;
    TTestPeer::Paint(e).missed = 0;
    e.Invalidate(c.kind, true);
    EXPECT_EQ(UpdatePending(Window()), c.pending);
    EXPECT_EQ(e.paints, c.paints);
    // The two flags are compared directly: missed was cleared above, so it must be 1 in the held
    // rows and stay 0 in the others.
    EXPECT_EQ(TTestPeer::Paint(e).missed, c.held) << "a repaint asked while held is remembered";
  }
}

TEST_F(WinCETest, InvalidateElementRepaintsOnlyForTheTopPage) {
  struct Case {
    const char* name;
    bool onTopPage;
    bool topClosing;
    uint8_t held;
    bool pending;
    bool posted;
  };
  // In the third row the top page is closing: no area is invalidated, but a paint message is
  // posted all the same. The held row does neither and is remembered as missed.
  const Case kCases[] = {
      {"element of the top page", true, false, 0, true, false},
      {"element of a lower page", false, false, 0, false, false},
      {"top page closing", true, true, 0, false, true},
      {"painting held", true, false, 1, false, false},
  };
  RecordingEngine& e = Open();
  RecordingPage& lower = PushPage("lower");
  RecordingPage& top = PushPage("top");
  TPDAUIEngineElementBox onLower;
  // The elements are not added to a page's children; the page pointer alone tells the engine where
  // they belong.
  onLower.page = &lower;
  TPDAUIEngineElementBox onTop;
  onTop.page = &top;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Settle(Window());
    top.closing = c.topClosing;
    TTestPeer::Paint(e).held = c.held;
    TTestPeer::Paint(e).missed = 0;
    e.InvalidateElement(c.onTopPage ? &onTop : &onLower);
    EXPECT_EQ(UpdatePending(Window()), c.pending);
    // A pending area makes PaintPosted true by itself, so those rows are masked out and what
    // remains is a message posted explicitly.
    EXPECT_EQ(PaintPosted(Window()) && !c.pending, c.posted);
    EXPECT_EQ(TTestPeer::Paint(e).missed, c.held);
  }
  // The last row leaves painting held, so it is released before the fixture takes the engine down.
  TTestPeer::Paint(e).held = 0;
  top.closing = 0;
}

TEST_F(WinCETest, WakeUpRunsATickAndRefreshIfAnimatingWakesOnlyWhileAnimating) {
  RecordingEngine& e = Open();
  RecordingPage& page = PushPage();
  zw_display::RunPending();
  const int ticks = e.ticks;
  e.WakeUp();
  zw_display::RunPending();
  // The recording engine counts a tick before passing it on, so this counts ticks requested,
  // including any that the engine then skips for coming too soon. Tests about the spacing read
  // LastTick instead.
  EXPECT_EQ(e.ticks, ticks + 1);

  // Ticks closer than 10 ms apart are skipped by the tick itself; the
  // messages are what the window layer owes.
  MSG msg{};
  e.RefreshIfAnimating();
  // Peeking without removing is enough here, as no timer message is expected; the second peek
  // takes its message out to check the timer id.
  EXPECT_FALSE(PeekMessageW(&msg, Window(), WM_TIMER, WM_TIMER, PM_NOREMOVE));
  page.animating = true;
  e.RefreshIfAnimating();
  ASSERT_TRUE(PeekMessageW(&msg, Window(), WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(msg.wParam, TPDAUIEngineWinCE::kTickTimerId);
}

// A wake-up refused for coming within 10 ms of the last tick is owed, not
// dropped until the next 100 ms period: it ticks once the spacing is over,
// and only once.
TEST_F(WinCETest, AWakeUpTooSoonAfterATickTicksOnceTheSpacingIsOver) {
  RecordingEngine& e = Open();
  zw_display::RunPending();
  const uint32_t first = TTestPeer::LastTick(e);
  // The test clock stands still, so both wake-ups come 0 ms after the last tick and are refused.
  // Together they leave one tick owed, not two.
  e.WakeUp();
  e.WakeUp();
  zw_display::RunPending();
  EXPECT_EQ(TTestPeer::LastTick(e), first) << "two ticks closer than 10 ms";
  zw_clock::Advance(11);
  zw_display::RunPending();
  // 11 ms is just past the spacing of 10, so the owed tick runs and moves the time of the last
  // tick to first + 11.
  EXPECT_EQ(TTestPeer::LastTick(e), first + 11);
  const int ticks = e.ticks;
  // This ends 61 ms after the first tick, short of the 100 ms period, so any tick in between could
  // come from nothing but a second owed one.
  zw_clock::Advance(50);
  zw_display::RunPending();
  EXPECT_EQ(e.ticks, ticks) << "the owed tick ran once; the period comes later";
}

// A tick that runs while one is owed pays the debt: the owed timer, when it
// comes, starts no further tick of its own.
TEST_F(WinCETest, ATickThatRunsWhileOneIsOwedPaysIt) {
  RecordingEngine& e = Open();
  zw_display::RunPending();
  const uint32_t first = TTestPeer::LastTick(e);
  e.WakeUp();
  zw_display::RunPending();
  // Confirms that the wake-up was refused and a tick is now owed; without that the rest of the
  // test would prove nothing.
  ASSERT_EQ(TTestPeer::LastTick(e), first);
  // A wake-up posted once the spacing is over runs before the owed timer.
  zw_clock::Advance(12);
  e.WakeUp();
  zw_display::RunPending();
  ASSERT_EQ(TTestPeer::LastTick(e), first + 12);
  // Another 11 ms puts the clock beyond the spacing again, so the spacing rule would no longer
  // stop an unpaid owed tick. It would show as first + 23.
  zw_clock::Advance(11);
  zw_display::RunPending();
  EXPECT_EQ(TTestPeer::LastTick(e), first + 12) << "the owed tick ran a second time";
}

TEST_F(WinCETest, RemovingANativeRowTakesOnlyTheFirstMatch) {
  RecordingEngine& e = Open();
  RecordingPage& page = PushPage();
  RecordingPage& other = PushPage("other");
  e.AddNativeMessageCommand(6113, "first", &page);
  e.AddNativeMessageCommand(6113, "second", &page);
  e.AddNativeMessageCommand(6113, "other", &other);
  // Message number and target must both match. Of the two rows for page the first goes, "second"
  // moves up to index 0, and the row for other keeps its place behind it.
  e.RemoveNativeMessageCommand(6113, &page);
  ASSERT_EQ(e.nativeMessageCommands.Count(), 2);
  EXPECT_STREQ(e.nativeMessageCommands.At(0)->commandName.Get_str(), "second");
  EXPECT_EQ(e.nativeMessageCommands.At(1)->target, &other);
  // A number without a row is no error and changes nothing.
  e.RemoveNativeMessageCommand(6114, &page);
  EXPECT_EQ(e.nativeMessageCommands.Count(), 2);
}

TEST_F(WinCETest, RowsLeftAfterOthersWentStillGoWithTheirDestroyedTarget) {
  RecordingEngine& e = Open();
  RecordingPage& page = PushPage();
  // Created on its own and never given to a page, so the test itself deletes it below.
  auto* doomed = new TPDAUIEngineElementBox;
  e.AddNativeMessageCommand(6113, "kept", &page);
  e.AddNativeMessageCommand(6114, "removed", &page);
  e.AddNativeMessageCommand(6113, "doomed", doomed);
  e.RemoveNativeMessageCommand(6114, &page);
  // The repeated call finds no row any more and must leave the other two alone. The first removal
  // has moved the doomed row from index 2 to 1, so its target's destruction has to find it at the
  // new place.
  e.RemoveNativeMessageCommand(6114, &page);
  // A row that outlived its target would send a later message to a freed element.
  delete doomed;
  ASSERT_EQ(e.nativeMessageCommands.Count(), 1);
  EXPECT_EQ(e.nativeMessageCommands.At(0)->target, &page);
}

TEST_F(WinCETest, SaveDisplayOrientationTellsTheApplicationAndSucceeds) {
  RecordingEngine& e = Open();
  // Without a hook the call still reports success, so the result does not tell whether anyone was
  // informed.
  EXPECT_EQ(e.SaveDisplayOrientation(90, 3), 1);
  OrientationHook hook;
  // The engine hands userData back as the first argument of the hook, which is how the static
  // function reaches this record. The trailing 0 in the expected entry is a filler, as the hook
  // receives two numbers.
  e.hooks.userData = &hook;
  e.hooks.saveDisplayOrientation = &OrientationHook::Call;
  EXPECT_EQ(e.SaveDisplayOrientation(270, 1), 1);
  EXPECT_EQ(hook.calls, (std::vector<EngineCall>{{"orientation", 270, 1, 0}}));
}
