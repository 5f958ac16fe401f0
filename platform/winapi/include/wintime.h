// Stand-in declarations: system time, file time, tick count, sleep, and the
// test clock that drives all of them in tests.
#pragma once
#include "wintypes.h"

struct SYSTEMTIME {
  WORD wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds;
};
struct FILETIME {
  DWORD dwLowDateTime, dwHighDateTime;
};
typedef SYSTEMTIME* LPSYSTEMTIME;
typedef FILETIME* LPFILETIME;

void GetSystemTime(SYSTEMTIME* st);
void GetLocalTime(SYSTEMTIME* st);
// The system time (UTC) as a file time: to 100 ns from the real clock, to
// the millisecond under the test clock.
void GetSystemTimeAsFileTime(FILETIME* ft);
BOOL SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft);
BOOL FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st);
DWORD GetTickCount();
void Sleep(DWORD ms);

// The test clock. While it is on, GetTickCount, Sleep, GetSystemTime,
// GetSystemTimeAsFileTime and GetLocalTime follow it instead of the real
// clocks: Sleep advances it, and nothing waits for real. Local time equals
// UTC under the test clock.
namespace zw_clock {
void UseFake(bool on, uint64_t unixMs = 1700000000000ULL, uint32_t tick = 0);
bool IsFake();
void Advance(uint32_t ms);          // fake clock only; runs the listeners
void SetTick(uint32_t tick);        // fake clock only (to test the wrap)
uint64_t NowUnixMs();               // the clock's current wall time
// Called after every fake advance and after UseFake (the message loops use
// it to wake up and fire due timers). Returns an id for RemoveListener.
int AddListener(void (*fn)(void*), void* user);
void RemoveListener(int id);
}  // namespace zw_clock
