// System and file times, and the test clock that drives them in tests.
#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <thread>
#include <vector>

#include "windows.h"

namespace {

// Checks the conversion between calendar fields and file times, the real clock, and a fake clock
// that tests set and advance by hand. A file time counts units of 100 nanoseconds in two 32-bit
// halves; the helpers join and split them so that tests can do arithmetic on one number. The clock
// is shared by the whole process, so the FakeClock fixture switches the fake on before each of its
// tests and off afterwards, and the real-clock tests first assert that no fake is active.
uint64_t Units(const FILETIME& ft) { return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime; }

// The first cast keeps the low 32 bits and the shift brings down the high ones: 0x8000000000000000
// becomes low 0 and high 0x80000000.
FILETIME FromUnits(uint64_t units) { return FILETIME{static_cast<DWORD>(units), static_cast<DWORD>(units >> 32)}; }

// Leaves out the day of the week, which follows from the date; tests that care about it compare it
// separately.
bool SameTime(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour &&
         a.wMinute == b.wMinute && a.wSecond == b.wSecond && a.wMilliseconds == b.wMilliseconds;
}

TEST(SystemTime, InvalidFieldsAreRejected) {
  // The third value is the day of the week, so the day of the month comes fourth. Most cases go
  // one step past a limit: 2100 is no leap year, being divisible by 100 but not by 400, and the
  // years 1600 and 30828 lie on either side of the accepted range.
  const SYSTEMTIME kCases[] = {
      {2024, 0, 0, 1, 0, 0, 0, 0},     {2024, 13, 0, 1, 0, 0, 0, 0},   {2024, 1, 0, 0, 0, 0, 0, 0},
      {2024, 4, 0, 31, 0, 0, 0, 0},    {2023, 2, 0, 29, 0, 0, 0, 0},   {2100, 2, 0, 29, 0, 0, 0, 0},
      {2024, 1, 0, 32, 0, 0, 0, 0},    {2024, 1, 0, 1, 24, 0, 0, 0},   {2024, 1, 0, 1, 0, 60, 0, 0},
      {2024, 1, 0, 1, 0, 0, 60, 0},    {2024, 1, 0, 1, 0, 0, 0, 1000}, {1600, 12, 0, 31, 0, 0, 0, 0},
      {30828, 1, 0, 1, 0, 0, 0, 0},
  };
  for (const SYSTEMTIME& st : kCases) {
    SCOPED_TRACE(::testing::Message() << st.wYear << "-" << st.wMonth << "-" << st.wDay << " " << st.wHour
                                      << ":" << st.wMinute << ":" << st.wSecond << "." << st.wMilliseconds);
    FILETIME ft{1, 2};
    SetLastError(0);
    EXPECT_FALSE(SystemTimeToFileTime(&st, &ft));
    EXPECT_EQ(ERROR_INVALID_PARAMETER, GetLastError());
  }
}

TEST(SystemTime, ValidDatesRoundTrip) {
  struct Case {
    SYSTEMTIME st;
    uint64_t units;  // 0: only the round trip is checked
  };
  // Units count from the start of 1601, and the value for 1970 is the distance to the Unix epoch.
  // The 2023 case adds 1700000000 seconds of 10000000 units each to that.
  const Case kCases[] = {
      {{1601, 1, 1, 1, 0, 0, 0, 0}, 0},
      {{1970, 1, 4, 1, 0, 0, 0, 0}, 116444736000000000ULL},
      {{2000, 2, 2, 29, 23, 59, 59, 999}, 0},
      {{2024, 2, 4, 29, 12, 34, 56, 789}, 0},
      {{2023, 11, 2, 14, 22, 13, 20, 0}, 116444736000000000ULL + 1700000000ULL * 10000000ULL},
      {{30827, 12, 5, 31, 23, 59, 59, 999}, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.st.wYear << "-" << c.st.wMonth << "-" << c.st.wDay);
    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(&c.st, &ft));
    if (c.units) {
      EXPECT_EQ(c.units, Units(ft));
    }
    SYSTEMTIME back{};
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    EXPECT_TRUE(SameTime(c.st, back));
    EXPECT_EQ(c.st.wDayOfWeek, back.wDayOfWeek);
  }
  // The day of the week given in is ignored.
  SYSTEMTIME odd{1970, 1, 6, 1, 0, 0, 0, 0};
  // 1 January 1970 was a Thursday, day 4. The 6 passed in claims a Saturday, yet the units come
  // out the same.
  FILETIME ft;
  EXPECT_TRUE(SystemTimeToFileTime(&odd, &ft));
  EXPECT_EQ(116444736000000000ULL, Units(ft));
}

TEST(SystemTime, FileTimesWithTheTopBitAreRejected) {
  SYSTEMTIME st;
  const FILETIME top = FromUnits(0x8000000000000000ULL);
  EXPECT_FALSE(FileTimeToSystemTime(&top, &st));
  EXPECT_EQ(ERROR_INVALID_PARAMETER, GetLastError());
  // The largest accepted value falls in the year 30828, which SystemTimeToFileTime refuses, so
  // file times at this far end cannot make the round trip.
  const FILETIME largest = FromUnits(0x7FFFFFFFFFFFFFFFULL);
  EXPECT_TRUE(FileTimeToSystemTime(&largest, &st));
  EXPECT_EQ(30828, st.wYear);
}

TEST(SystemTime, RealClockIsNow) {
  ASSERT_FALSE(zw_clock::IsFake());
  const uint64_t before = static_cast<uint64_t>(time(nullptr));
  SYSTEMTIME st;
  GetSystemTime(&st);
  FILETIME ft;
  ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
  const uint64_t seconds = (Units(ft) - 116444736000000000ULL) / 10000000ULL;
  // The two clocks are read one after the other and cut to whole seconds, so one second of slack
  // is allowed below and five above for a slow run.
  EXPECT_GE(seconds + 1, before);
  EXPECT_LE(seconds, before + 5);
  const DWORD tick = GetTickCount();
  EXPECT_LT(GetTickCount() - tick, 5000u);
}

// The real clock as a file time: now, never going back, and finer than the
// millisecond (some reading of a few shows the units below it).
TEST(SystemTime, RealClockAsFileTimeIsNowToTheUnit) {
  ASSERT_FALSE(zw_clock::IsFake());
  const uint64_t before = static_cast<uint64_t>(time(nullptr));
  FILETIME ft{};
  GetSystemTimeAsFileTime(&ft);
  const uint64_t seconds = (Units(ft) - 116444736000000000ULL) / 10000000ULL;
  EXPECT_GE(seconds + 1, before);
  EXPECT_LE(seconds, before + 5);
  bool finer = false;
  uint64_t last = Units(ft);
  for (int i = 0; i < 100 && !finer; ++i) {
    GetSystemTimeAsFileTime(&ft);
    EXPECT_GE(Units(ft), last);
    last = Units(ft);
    // A millisecond has 10000 units, so any remainder shows a finer reading. One reading may fall
    // on a whole millisecond by chance, which is why up to 100 are tried.
    finer = last % 10000 != 0;
  }
  EXPECT_TRUE(finer);
}

class FakeClock : public ::testing::Test {
 protected:
  // The tests below count from these values: 1700000000000 ms of Unix time, which is 2023-11-14
  // 22:13:20 UTC, and a tick count of 1000.
  void SetUp() override { zw_clock::UseFake(true, 1700000000000ULL, 1000); }
  void TearDown() override { zw_clock::UseFake(false); }
};

TEST_F(FakeClock, DrivesTicksSleepAndWallClock) {
  SYSTEMTIME st;
  GetSystemTime(&st);
  EXPECT_TRUE(SameTime(SYSTEMTIME{2023, 11, 2, 14, 22, 13, 20, 0}, st));
  EXPECT_EQ(2, st.wDayOfWeek);
  EXPECT_EQ(1000u, GetTickCount());

  // Sleep moves the fake clock, and ticks and wall time go together: 1000 + 1500 = 2500, and
  // 20.000 seconds become 21.500.
  Sleep(1500);
  EXPECT_EQ(2500u, GetTickCount());
  GetSystemTime(&st);
  EXPECT_TRUE(SameTime(SYSTEMTIME{2023, 11, 2, 14, 22, 13, 21, 500}, st));
  SYSTEMTIME local;
  GetLocalTime(&local);
  EXPECT_TRUE(SameTime(st, local));  // local time is UTC under the test clock
  EXPECT_EQ(1700000001500ULL, zw_clock::NowUnixMs());
  FILETIME asFileTime{}, fromSystemTime{};
  GetSystemTimeAsFileTime(&asFileTime);
  ASSERT_TRUE(SystemTimeToFileTime(&st, &fromSystemTime));
  EXPECT_EQ(Units(fromSystemTime), Units(asFileTime));

  zw_clock::UseFake(false);
  zw_clock::Advance(100000);  // ignored by the real clock
  // The tolerance of 5000 ms covers the whole-second rounding of time(), but is far smaller than
  // the 100000 ms advance, which would show if the real clock had taken it.
  EXPECT_NEAR(static_cast<double>(zw_clock::NowUnixMs()), static_cast<double>(time(nullptr)) * 1000.0, 5000.0);
}

TEST_F(FakeClock, TickWrapsAround) {
  // Adding 0x20 to 0xFFFFFFF0 wraps to 0x10. Unsigned subtraction wraps as well, so the elapsed
  // time still comes out as 0x20.
  zw_clock::SetTick(0xFFFFFFF0u);
  const DWORD start = GetTickCount();
  zw_clock::Advance(0x20);
  EXPECT_EQ(0x10u, GetTickCount());
  EXPECT_EQ(0x20u, GetTickCount() - start);
}

struct Seen {
  std::vector<DWORD> ticks;
  // The default of -1 matches no call count, so such a listener stays until someone else removes
  // it.
  int removeAfter = -1;  // the listener removes itself after this many calls
  int id = 0;
};

// Runs as a clock listener, with user pointing to the Seen it was registered with. It may remove
// itself from inside its own call, so seen->id must be set before the advance that reaches
// removeAfter.
void Record(void* user) {
  Seen* seen = static_cast<Seen*>(user);
  seen->ticks.push_back(GetTickCount());
  if (static_cast<int>(seen->ticks.size()) == seen->removeAfter) zw_clock::RemoveListener(seen->id);
}

TEST_F(FakeClock, ListenersRunAfterEachAdvance) {
  Seen first, second;
  first.id = zw_clock::AddListener(Record, &first);
  second.removeAfter = 2;
  second.id = zw_clock::AddListener(Record, &second);

  zw_clock::Advance(10);
  Sleep(5);
  zw_clock::Advance(1);
  zw_clock::SetTick(5000);  // not an advance
  zw_clock::RemoveListener(first.id);
  zw_clock::Advance(1);

  // The advances of 10, 5 and 1 lead from 1000 to 1010, 1015 and 1016, with Sleep counting as an
  // advance. SetTick calls nobody, and the last advance comes after both listeners are gone.
  EXPECT_EQ((std::vector<DWORD>{1010, 1015, 1016}), first.ticks);
  EXPECT_EQ((std::vector<DWORD>{1010, 1015}), second.ticks);
}

TEST_F(FakeClock, AdvancesFromManyThreadsAddUp) {
  std::atomic<int> calls{0};
  // A lambda without captures can serve as a plain function pointer, so the counter travels
  // through the user argument. It is atomic because the sleeping threads may run the listener at
  // the same time.
  const int id = zw_clock::AddListener([](void* user) { ++*static_cast<std::atomic<int>*>(user); }, &calls);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 250; ++i) Sleep(2);
    });
  }
  for (std::thread& thread : threads) thread.join();
  // The listener points at a local counter, so it has to go before the test returns.
  zw_clock::RemoveListener(id);
  // Four threads times 250 sleeps make 1000 advances of 2 ms, or 2000 ms on top of the starting
  // 1000.
  EXPECT_EQ(1000u + 2000u, GetTickCount());
  EXPECT_EQ(1000, calls.load());
}

}  // namespace
