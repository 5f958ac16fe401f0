// Critical sections, atomic counters, thread identity and the handle table.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "windows.h"

namespace {

// Exercises recursive locking, atomic counting, thread and process ids, and a table that shares
// ownership of the objects behind its handles. Section ties a critical section to a scope, so it
// is deleted on leaving the test, also after a fatal assertion. Probe counts its living instances
// through a counter the test owns, which shows when the table and other holders have let go.
// Worker threads are joined before their results are read, so plain locals can carry those
// results.
class Section {
 public:
  Section() { InitializeCriticalSection(&cs); }
  ~Section() { DeleteCriticalSection(&cs); }
  CRITICAL_SECTION cs;
};

TEST(CriticalSection, IsRecursiveAndExcludesOtherThreads) {
  Section section;
  EnterCriticalSection(&section.cs);
  EnterCriticalSection(&section.cs);
  EXPECT_TRUE(TryEnterCriticalSection(&section.cs));  // the owner may enter again

  // The attempt has to come from a fresh thread, because a try by the owner would succeed through
  // recursion. A successful attempt is undone on that same thread, since only the owner may leave
  // the section.
  auto otherThreadEnters = [&section] {
    BOOL entered = FALSE;
    std::thread([&] {
      entered = TryEnterCriticalSection(&section.cs);
      if (entered) LeaveCriticalSection(&section.cs);
    }).join();
    return entered != FALSE;
  };
  // Two enters and the successful try make three holds. These two leaves bring that to one, and
  // the third leave frees the section.
  LeaveCriticalSection(&section.cs);
  LeaveCriticalSection(&section.cs);
  EXPECT_FALSE(otherThreadEnters());  // still held once
  LeaveCriticalSection(&section.cs);
  EXPECT_TRUE(otherThreadEnters());
}

TEST(CriticalSection, SerialisesNestedUpdatesFromManyThreads) {
  Section section;
  long counter = 0;  // deliberately not atomic: the section protects it
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        EnterCriticalSection(&section.cs);
        EnterCriticalSection(&section.cs);
        // Reading and writing are split so that a lost update would show: two threads that both
        // saw 5 would both store 6.
        const long seen = counter;
        counter = seen + 1;
        LeaveCriticalSection(&section.cs);
        LeaveCriticalSection(&section.cs);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(16000, counter);
}

TEST(Interlocked, CountsFromManyThreads) {
  LONG volatile value = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&value, t] {
      for (int i = 0; i < 1000; ++i) {
        // The four odd threads add 2000 each and the four even ones take away 1000 each: 8000 -
        // 4000 = 4000.
        if (t % 2) {
          InterlockedIncrement(&value);
          InterlockedIncrement(&value);
        } else {
          InterlockedDecrement(&value);
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(4000, value);
  EXPECT_EQ(4001, InterlockedIncrement(&value));
  EXPECT_EQ(4000, InterlockedDecrement(&value));
}

TEST(Identity, ThreadsDifferTheProcessDoesNot) {
  const DWORD main = GetCurrentThreadId();
  EXPECT_EQ(main, GetCurrentThreadId());
  DWORD other = main, otherProcess = 0;
  std::thread([&] {
    other = GetCurrentThreadId();
    otherProcess = GetCurrentProcessId();
  }).join();
  EXPECT_NE(main, other);
  EXPECT_EQ(GetCurrentProcessId(), otherProcess);
}

class Probe : public zw_handle::Object {
 public:
  explicit Probe(std::atomic<int>* alive) : alive_(alive) { ++*alive_; }
  ~Probe() override { --*alive_; }

 private:
  // Borrowed, not owned: the counter must outlive the probe, whose destructor still writes to it.
  std::atomic<int>* alive_;
};

TEST(Handles, LiveUntilClosedAndTheLastUserLetsGo) {
  std::atomic<int> alive{0};
  HANDLE a = zw_handle::Insert(std::make_shared<Probe>(&alive));
  HANDLE b = zw_handle::Insert(std::make_shared<Probe>(&alive));
  EXPECT_NE(a, b);
  EXPECT_NE(nullptr, a);
  EXPECT_NE(INVALID_HANDLE_VALUE, a);
  EXPECT_EQ(2, alive.load());

  // This second owner keeps the probe alive after CloseHandle has removed it from the table, so
  // the count drops from 2 to 1 only at the reset.
  std::shared_ptr<Probe> inUse = zw_handle::FindAs<Probe>(a);
  ASSERT_TRUE(inUse);
  EXPECT_TRUE(CloseHandle(a));
  EXPECT_EQ(2, alive.load());  // still in use
  EXPECT_FALSE(zw_handle::Find(a));
  inUse.reset();
  EXPECT_EQ(1, alive.load());

  EXPECT_FALSE(CloseHandle(a));
  EXPECT_EQ(ERROR_INVALID_HANDLE, GetLastError());
  EXPECT_FALSE(CloseHandle(nullptr));
  EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
  HANDLE c = zw_handle::Insert(std::make_shared<Probe>(&alive));
  EXPECT_NE(a, c);  // values are not reused
  EXPECT_TRUE(CloseHandle(b));
  EXPECT_TRUE(CloseHandle(c));
  EXPECT_EQ(0, alive.load());
}

}  // namespace
