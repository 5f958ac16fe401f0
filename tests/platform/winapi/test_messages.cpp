// The message-loop semantics a Windows program relies on: posting order,
// sending at once, quitting, other threads, the default procedure, stale
// windows, peeking, and input turned into messages.
#include <atomic>
#include <thread>

#include "WindowTesting.h"

namespace {

using zw_test::Log;
using zw_test::Messages;
using zw_test::Seen;

// Adds nothing to the shared fixture; it only gives these tests their own suite name.
class MessageLoop : public zw_test::WindowTest {};

// Runs GetMessageW until WM_QUIT; returns its exit code.
int RunLoop() {
  MSG msg;
  BOOL got;
  // GetMessageW returns 0 for WM_QUIT but -1 on an error, so a plain truth test would keep
  // dispatching after a failure. Comparing with 0 ends the loop on both, and the check after it
  // tells them apart.
  while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  EXPECT_EQ(0, got);
  return static_cast<int>(msg.wParam);
}

TEST_F(MessageLoop, PostedMessagesArriveInOrderAndQuitComesAfterThem) {
  HWND window = MakeWindow();
  // An invalid area would make the queue yield WM_PAINT, which would be logged between the posted
  // messages. Validating first and then clearing the log leaves only what the test posts.
  ValidateRect(window, nullptr);
  Log().clear();
  for (WPARAM i = 0; i < 5; ++i) ASSERT_TRUE(PostMessageW(window, WM_USER + 10, i, 0));
  PostQuitMessage(7);
  // Posted after the quit request yet still delivered: WM_QUIT is held back until the posted
  // messages are used up. The log therefore holds 5 + 1 entries, and WM_QUIT is not among them
  // because it ends the loop undispatched.
  ASSERT_TRUE(PostMessageW(window, WM_USER + 11, 0, 0));

  EXPECT_EQ(7, RunLoop());
  ASSERT_EQ(6u, Log().size());
  for (WPARAM i = 0; i < 5; ++i) EXPECT_EQ(i, Log()[i].wParam);
  EXPECT_EQ(WM_USER + 11, Log()[5].message);
}

TEST_F(MessageLoop, SentMessageRunsAtOnceAndQueuesNothing) {
  HWND window = MakeWindow();
  ValidateRect(window, nullptr);
  Log().clear();
  // The window answers this message with twice its wParam, 21 giving 42. On the window's own
  // thread the procedure runs inside the call, so the log is filled without any loop.
  EXPECT_EQ(42, SendMessageW(window, WM_USER + 1, 21, 0));
  ASSERT_EQ(1u, Log().size());
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageLoop, MessagesPostedFromOtherThreadsArriveInTheirOrder) {
  HWND window = MakeWindow();
  ValidateRect(window, nullptr);
  Log().clear();
  constexpr int kThreads = 4;
  constexpr int kEach = 200;
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    // Captured by value, because t changes and goes out of scope while the threads still run.
    posters.emplace_back([=] {
      for (int i = 0; i < kEach; ++i) PostMessageW(window, WM_USER + 20, t, i);
    });
  }
  // next[t] is the lParam expected next from thread t. The threads may interleave freely, but each
  // one's own numbers must come as 0, 1, 2 and so on.
  std::vector<int> next(kThreads, 0);
  MSG msg;
  // Only matching messages count towards the 4 * 200 = 800, so the increment sits in the body,
  // after the skip.
  for (int received = 0; received < kThreads * kEach;) {
    ASSERT_GT(GetMessageW(&msg, nullptr, 0, 0), 0);
    if (msg.message != WM_USER + 20) continue;
    EXPECT_EQ(next[msg.wParam]++, msg.lParam);
    ++received;
  }
  for (auto& poster : posters) poster.join();
}

TEST_F(MessageLoop, MessageSentFromAnotherThreadRunsOnTheWindowsThread) {
  HWND window = MakeWindow();
  const DWORD loopThread = GetCurrentThreadId();
  std::atomic<LRESULT> answer{0};
  std::thread sender([&] {
    // Blocks until the window's thread has handled the message, so the answer is stored before
    // WM_QUIT is posted and the loop can end.
    answer = SendMessageW(window, WM_USER + 1, 50, 0);
    PostThreadMessageW(loopThread, WM_QUIT, 3, 0);
  });
  // The loop must run before the join: the sender waits for this thread to handle its message, and
  // joining first would deadlock.
  EXPECT_EQ(3, RunLoop());
  sender.join();
  EXPECT_EQ(100, answer.load());
}

TEST_F(MessageLoop, UnknownMessagesGoToTheDefaultProcedure) {
  HWND window = MakeWindow();
  EXPECT_EQ(0, SendMessageW(window, WM_USER + 77, 1, 2));
  EXPECT_EQ(0, SendMessageW(window, WM_CLOSE, 0, 0));  // the default closes it
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(1u, zw_test::Count(window, WM_DESTROY));
}

TEST_F(MessageLoop, MessagesToADestroyedWindowAreDropped) {
  HWND window = MakeWindow();
  ASSERT_TRUE(PostMessageW(window, WM_USER + 30, 0, 0));
  // Built by hand to stand for a message already taken from the queue when its window dies.
  MSG stale{window, WM_USER + 31, 0, 0, 0, {}};
  ASSERT_TRUE(DestroyWindow(window));
  Log().clear();

  EXPECT_FALSE(PostMessageW(window, WM_USER + 32, 0, 0));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE), GetLastError());
  EXPECT_EQ(0, SendMessageW(window, WM_USER + 1, 5, 0));
  EXPECT_EQ(0, DispatchMessageW(&stale));
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));  // the queued one went with it
  EXPECT_TRUE(Log().empty());
}

// The queue starts as 40 for a, then 41 and 42 for b (offsets from WM_USER). Peeking without
// removal leaves 40 in place, the window filter passes over it to take 41, the message range takes
// 42, and 40 is still there for the last removal.
TEST_F(MessageLoop, PeekCanLeaveMessagesAndFilterThem) {
  HWND a = MakeWindow();
  HWND b = MakeWindow();
  ValidateRect(a, nullptr);
  ValidateRect(b, nullptr);
  PostMessageW(a, WM_USER + 40, 0, 0);
  PostMessageW(b, WM_USER + 41, 0, 0);
  PostMessageW(b, WM_USER + 42, 0, 0);

  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(WM_USER + 40, msg.message);
  ASSERT_TRUE(PeekMessageW(&msg, b, 0, 0, PM_REMOVE));
  EXPECT_EQ(WM_USER + 41, msg.message);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 42, WM_USER + 42, PM_REMOVE));
  EXPECT_EQ(b, msg.hwnd);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(WM_USER + 40, msg.message);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageLoop, ThreadMessagesAndAWindowFilterThatIsGone) {
  ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_USER + 50, 3, 0));
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(nullptr, msg.hwnd);
  EXPECT_EQ(3u, msg.wParam);
  HWND window = MakeWindow();
  DestroyWindow(window);
  // A window filter that is no longer valid is an error, not a quit, hence -1 instead of 0.
  EXPECT_EQ(-1, GetMessageW(&msg, window, 0, 0));
}

struct KeyCase {
  const char* name;
  UINT vk;
  std::u16string characters;
  std::vector<WPARAM> chars;  // the WM_CHAR units expected
};

TEST_F(MessageLoop, KeyPressArrivesAsKeyDownCharactersAndKeyUp) {
  // The last case needs two WM_CHAR messages: U+1F600 less 0x10000 is 0xF600, whose upper ten bits
  // 0x3D give 0xD83D and lower ten bits 0x200 give 0xDE00.
  const KeyCase cases[] = {
      {"letter", 'A', u"a", {u'a'}},
      {"no character", VK_LEFT, u"", {}},
      {"surrogate pair", 'E', u"\U0001F600", {0xD83D, 0xDE00}},
  };
  HWND window = MakeWindow();
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    zw_display::RunPending();
    Log().clear();
    zw_display::KeyDown(window, c.vk, c.characters);
    zw_display::KeyUp(window, c.vk);
    zw_display::RunPending();
    std::vector<Seen> keys;
    for (const auto& seen : Log()) {
      // WM_KEYDOWN, WM_KEYUP and WM_CHAR are consecutive values, so this range keeps just those
      // three.
      if (seen.message >= WM_KEYDOWN && seen.message <= WM_CHAR) keys.push_back(seen);
    }
    // One key down and one key up surround the characters, which is why character i is found at
    // keys[i + 1].
    ASSERT_EQ(c.chars.size() + 2, keys.size());
    EXPECT_EQ(WM_KEYDOWN, keys.front().message);
    EXPECT_EQ(c.vk, keys.front().wParam);
    for (size_t i = 0; i < c.chars.size(); ++i) {
      EXPECT_EQ(WM_CHAR, keys[i + 1].message);
      EXPECT_EQ(c.chars[i], keys[i + 1].wParam);
    }
    EXPECT_EQ(WM_KEYUP, keys.back().message);
    EXPECT_FALSE(GetKeyState(static_cast<int>(c.vk)) & 0x8000);
  }
}

// These messages carry no text, so the character has to be derived from the virtual key: 'B'
// without Shift becomes a small b, and Return becomes a carriage return.
TEST_F(MessageLoop, KeysPostedByTheProgramTranslateToTheirPlainCharacter) {
  HWND window = MakeWindow();
  zw_display::RunPending();
  Log().clear();
  PostMessageW(window, WM_KEYDOWN, 'B', 1);
  PostMessageW(window, WM_KEYDOWN, VK_RETURN, 1);
  zw_display::RunPending();
  std::vector<WPARAM> chars;
  for (const auto& seen : Log()) {
    if (seen.message == WM_CHAR) chars.push_back(seen.wParam);
  }
  EXPECT_EQ((std::vector<WPARAM>{u'b', u'\r'}), chars);
}

TEST_F(MessageLoop, PointerInputArrivesAtClientCoordinates) {
  HWND window = MakeWindow(200, 100, WS_POPUP | WS_VISIBLE, nullptr, 30, 40);
  zw_display::RunPending();
  Log().clear();
  zw_display::PointerDown(window, 10, 20);
  // A negative x lies left of the client area. It survives because GET_X_LPARAM reads the low word
  // as signed; an unsigned read would give 65531.
  zw_display::PointerMove(window, -5, 25);
  zw_display::PointerUp(window, 12, 22);
  zw_display::Wheel(window, 1, 2, -WHEEL_DELTA);
  zw_display::RunPending();

  const auto& log = Log();
  ASSERT_EQ(4u, log.size());
  EXPECT_EQ(WM_LBUTTONDOWN, log[0].message);
  EXPECT_EQ(MK_LBUTTON, log[0].wParam);
  EXPECT_EQ(10, GET_X_LPARAM(log[0].lParam));
  EXPECT_EQ(20, GET_Y_LPARAM(log[0].lParam));
  EXPECT_EQ(WM_MOUSEMOVE, log[1].message);
  EXPECT_EQ(MK_LBUTTON, log[1].wParam);
  EXPECT_EQ(-5, GET_X_LPARAM(log[1].lParam));
  EXPECT_EQ(WM_LBUTTONUP, log[2].message);
  EXPECT_EQ(0u, log[2].wParam);
  EXPECT_EQ(WM_MOUSEWHEEL, log[3].message);
  EXPECT_EQ(-WHEEL_DELTA, GET_WHEEL_DELTA_WPARAM(log[3].wParam));
  // The window stands at (30, 40), so the wheel at client (1, 2) reports (31, 42), and
  // ScreenToClient turns 42 back into 2.
  POINT screen{GET_X_LPARAM(log[3].lParam), GET_Y_LPARAM(log[3].lParam)};
  EXPECT_EQ(31, screen.x);  // the wheel carries screen coordinates
  ScreenToClient(window, &screen);
  EXPECT_EQ(2, screen.y);
}

TEST_F(MessageLoop, CapturedPointerGoesToTheCapturingWindow) {
  HWND left = MakeWindow(100, 100, WS_POPUP | WS_VISIBLE, nullptr, 0, 0);
  HWND right = MakeWindow(100, 100, WS_POPUP | WS_VISIBLE, nullptr, 100, 0);
  zw_display::RunPending();
  Log().clear();
  // SetCapture returns the window that held the capture before, here none.
  EXPECT_EQ(nullptr, SetCapture(left));
  EXPECT_EQ(left, GetCapture());
  zw_display::PointerMove(right, 5, 5);
  zw_display::RunPending();
  ASSERT_EQ(1u, Log().size());
  EXPECT_EQ(left, Log()[0].hwnd);
  // The position is converted to the capturing window's coordinates: x 5 in the right window,
  // which starts at 100, is 105 from the left one's origin.
  EXPECT_EQ(105, GET_X_LPARAM(Log()[0].lParam));
  ReleaseCapture();
  EXPECT_EQ(nullptr, GetCapture());
}

}  // namespace
