// Timers fire from the message loop when the tick count says they are due,
// driven by the test clock; nothing here sleeps.
#include <chrono>
#include <future>
#include <thread>

#include "WindowTesting.h"

namespace {

using zw_test::Count;
using zw_test::Log;

// Checks when timers become due and how their messages rank in the loop. The fixture switches to
// the fake clock, makes a window, handles the messages left from its creation and clears the log,
// so that later entries come from the test's own steps. A typical test sets a timer, advances the
// clock, and then runs the loop, because a due timer is only delivered when messages are fetched.
// The last step reads the WM_TIMER entries from the log or from the fetched message.
class Timers : public zw_test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    zw_clock::UseFake(true);
    window_ = MakeWindow();
    zw_display::RunPending();
    Log().clear();
  }

  size_t Fired() { return Count(window_, WM_TIMER); }

  HWND window_ = nullptr;
};

TEST_F(Timers, FireOnceWhenDueAndRestartFromThere) {
  ASSERT_EQ(6u, SetTimer(window_, 6, 100, nullptr));
  zw_display::RunPending();
  EXPECT_EQ(0u, Fired());
  // One millisecond short of the period must not fire; the next advance of 1 reaches it exactly.
  zw_clock::Advance(99);
  zw_display::RunPending();
  EXPECT_EQ(0u, Fired());
  zw_clock::Advance(1);
  zw_display::RunPending();
  ASSERT_EQ(1u, Fired());
  EXPECT_EQ(6u, Log().back().wParam);
  zw_clock::Advance(50);
  zw_display::RunPending();
  EXPECT_EQ(1u, Fired());
  // A late timer fires once, not once per missed period.
  zw_clock::Advance(1000);
  // The 1000 ms span ten periods, yet the count rises by one only, from 1 to 2.
  zw_display::RunPending();
  EXPECT_EQ(2u, Fired());
}

TEST_F(Timers, ComeAfterPostedMessagesAndPaints) {
  SetTimer(window_, 1, 100, nullptr);
  // The timer is due before the message is posted and the paint requested, yet it is delivered
  // last, so the order comes from rank and not from time.
  zw_clock::Advance(100);
  PostMessageW(window_, WM_USER + 5, 0, 0);
  InvalidateRect(window_, nullptr, FALSE);
  zw_display::RunPending();
  EXPECT_EQ((std::vector<UINT>{WM_USER + 5, WM_PAINT, WM_TIMER}), zw_test::Messages(window_));
}

TEST_F(Timers, KilledOrDestroyedTimersStayQuiet) {
  SetTimer(window_, 1, 100, nullptr);
  SetTimer(window_, 2, 100, nullptr);
  EXPECT_TRUE(KillTimer(window_, 1));
  EXPECT_FALSE(KillTimer(window_, 1));
  zw_clock::Advance(100);
  zw_display::RunPending();
  ASSERT_EQ(1u, Fired());
  EXPECT_EQ(2u, Log().back().wParam);
  // Timer 2 is still set when its window goes. Another 500 ms would make it due, but the loop
  // finds nothing to handle.
  DestroyWindow(window_);
  zw_clock::Advance(500);
  EXPECT_EQ(0, zw_display::RunPending());
}

TEST_F(Timers, SettingAnExistingTimerRestartsIt) {
  SetTimer(window_, 3, 100, nullptr);
  zw_clock::Advance(80);
  // Setting the same id again moves the due time from 100 to 180. The next advance only reaches
  // 160, and the 20 after it reach 180.
  SetTimer(window_, 3, 100, nullptr);
  zw_clock::Advance(80);
  zw_display::RunPending();
  EXPECT_EQ(0u, Fired());
  zw_clock::Advance(20);
  zw_display::RunPending();
  EXPECT_EQ(1u, Fired());
}

TEST_F(Timers, SurviveTheTickCountWrapping) {
  zw_clock::SetTick(0xFFFFFFF0u);
  // The due time wraps to 0x54, which is smaller than the current tick. A plain comparison of the
  // two would fire the timer at once.
  SetTimer(window_, 4, 100, nullptr);
  zw_clock::Advance(99);
  zw_display::RunPending();
  EXPECT_EQ(0u, Fired());
  zw_clock::Advance(1);
  zw_display::RunPending();
  EXPECT_EQ(1u, Fired());
}

TEST_F(Timers, AShortTimerDueAtEveryLookDoesNotStarveALongerOne) {
  SetTimer(window_, 1, 10, nullptr);
  SetTimer(window_, 2, 100, nullptr);
  MSG msg;
  // The 30 looks cover 300 ms, three periods of the longer timer. Each look takes one message, and
  // the short timer is due again every time, so serving it first each time would leave the longer
  // one out.
  for (int look = 0; look < 30; ++look) {
    zw_clock::Advance(10);  // handling each message takes a whole short period
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    DispatchMessageW(&msg);
  }
  size_t longer = 0;
  for (const auto& seen : Log()) longer += seen.message == WM_TIMER && seen.wParam == 2;
  EXPECT_GE(longer, 2u);
}

TEST_F(Timers, LeavingTheTestClockWakesALoopThatWaitsForIt) {
  SetTimer(window_, 5, 1000, nullptr);  // due at once on the real clock
  // Tells the helper thread that GetMessageW has returned. If that takes over five seconds, the
  // helper posts a message of its own, so a missed wake-up fails the last check instead of hanging
  // the test.
  std::promise<void> woken;
  std::thread other([window = window_, done = woken.get_future()] {
    zw_clock::UseFake(false);
    // Only when the loop slept through the switch: ends the wait, failing below.
    if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      PostMessageW(window, WM_USER + 99, 0, 0);
    }
  });
  MSG msg;
  const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
  woken.set_value();
  // Joined before the assertion, because ASSERT_GT returns from the test on failure, and
  // destroying a thread that is still joinable ends the process.
  other.join();
  ASSERT_GT(got, 0);
  EXPECT_EQ(static_cast<UINT>(WM_TIMER), msg.message);
}

// Global because a timer procedure gets no user pointer. The test clears it first, so a repeated
// run does not see old ticks.
std::vector<DWORD> g_procTicks;
void CALLBACK TimerProc(HWND, UINT message, UINT_PTR, DWORD tick) {
  if (message == WM_TIMER) g_procTicks.push_back(tick);
}

TEST_F(Timers, ThreadTimerCallsItsProcedure) {
  g_procTicks.clear();
  // Without a window the system picks the id, so the returned value is needed to kill the timer
  // later.
  const UINT_PTR id = SetTimer(nullptr, 0, 250, TimerProc);
  ASSERT_NE(0u, id);
  zw_clock::Advance(250);
  zw_display::RunPending();
  ASSERT_EQ(1u, g_procTicks.size());
  EXPECT_EQ(GetTickCount(), g_procTicks[0]);
  EXPECT_TRUE(KillTimer(nullptr, id));
}

TEST_F(Timers, AdvanceFromAnotherThreadWakesAWaitingLoop) {
  SetTimer(window_, 9, 1000, nullptr);
  // Both orders work: if the advance comes before the wait, the timer is already due when
  // GetMessageW looks; otherwise the advance has to wake it.
  std::thread clock([] { zw_clock::Advance(1000); });
  MSG msg;
  ASSERT_GT(GetMessageW(&msg, nullptr, 0, 0), 0);  // blocks until the advance
  clock.join();
  EXPECT_EQ(static_cast<UINT>(WM_TIMER), msg.message);
  EXPECT_EQ(9u, msg.wParam);
}

}  // namespace
