/*
 * Converts between Unix milliseconds, FILETIME counts of 100 ns units since 1601, and the calendar
 * fields of SYSTEMTIME, and supplies the current time in the last two forms. Both directions of
 * the calendar conversion go through a day number: a date becomes days since 1970 and is shifted
 * to 1601, or the reverse. The current time comes from zw_clock, so a fake clock reaches these
 * calls too. With the real clock, GetSystemTimeAsFileTime reads the system clock itself to keep
 * fractions of a millisecond.
 */
#include <ctime>

#include "winerror_.h"
#include "wintime.h"

namespace {

constexpr int64_t kDaysFrom1601To1970 = 134774;
constexpr uint64_t kUnitsPerMs = 10000;
constexpr uint64_t kNanosecondsPerUnit = 100;
constexpr uint64_t kMsPerDay = 86400000;
constexpr uint64_t kLargestFileTime = 0x7FFFFFFFFFFFFFFFULL;

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (era arithmetic, valid
// for any year).
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day) {
  // The year is taken to start in March, which puts the leap day last. 1970-01-01 becomes month 10
  // of year 1969: era 4, yearOfEra 369, dayOfYear 306, dayOfEra 135080, and 4 * 146097 + 135080 -
  // 719468 = 0.
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<int64_t>(dayOfEra) - 719468;
}

// Inverse of DaysFromCivil. Sets year, month and day alone; FileTimeToSystemTime fills in the
// weekday and the time of day.
void CivilFromDays(int64_t days, SYSTEMTIME& st) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
  // Leap days are taken out before dividing by 365. On the last day of an era, 146096 - 100 + 4 -
  // 1 = 145999 gives year 399; without the final term it would be 146000 and spill into year 400.
  const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned mp = (5 * dayOfYear + 2) / 153;
  const unsigned month = mp < 10 ? mp + 3 : mp - 9;
  st.wDay = static_cast<WORD>(dayOfYear - (153 * mp + 2) / 5 + 1);
  st.wMonth = static_cast<WORD>(month);
  st.wYear = static_cast<WORD>(static_cast<int64_t>(yearOfEra) + era * 400 + (month <= 2));
}

// The month is checked before the day because DaysInMonth indexes its table with month - 1.
// wDayOfWeek is not looked at, so callers may leave it unset.
bool IsValid(const SYSTEMTIME& st) {
  if (st.wYear < 1601 || st.wYear > 30827 || st.wMonth < 1 || st.wMonth > 12) return false;
  return st.wDay >= 1 && st.wDay <= DaysInMonth(st.wYear, st.wMonth) && st.wHour < 24 &&
         st.wMinute < 60 && st.wSecond < 60 && st.wMilliseconds < 1000;
}

FILETIME FileTimeOfUnixMs(uint64_t unixMs) {
  // Moves the origin from 1970 back to 1601, then counts in 100 ns units.
  const uint64_t units = unixMs * kUnitsPerMs + static_cast<uint64_t>(kDaysFrom1601To1970) * kMsPerDay * kUnitsPerMs;
  return FILETIME{static_cast<DWORD>(units), static_cast<DWORD>(units >> 32)};
}

uint64_t Units(const FILETIME& ft) {
  return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

// Goes through FILETIME so that the calendar arithmetic exists once. If that conversion refuses
// the value, the result stays all zero.
SYSTEMTIME FromUnixMs(uint64_t unixMs) {
  const FILETIME ft = FileTimeOfUnixMs(unixMs);
  SYSTEMTIME st{};
  FileTimeToSystemTime(&ft, &st);
  return st;
}

}  // namespace

void GetSystemTime(SYSTEMTIME* st) {
  if (st) *st = FromUnixMs(zw_clock::NowUnixMs());
}

void GetSystemTimeAsFileTime(FILETIME* ft) {
  if (!ft) return;
  if (zw_clock::IsFake()) {
    *ft = FileTimeOfUnixMs(zw_clock::NowUnixMs());
    return;
  }
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // Seconds and nanoseconds are converted apart, since going through milliseconds would drop the
  // finer digits: 1,234,567 ns adds 12345 units.
  const uint64_t wholeMs = static_cast<uint64_t>(now.tv_sec) * 1000;
  const uint64_t units = Units(FileTimeOfUnixMs(wholeMs)) + static_cast<uint64_t>(now.tv_nsec) / kNanosecondsPerUnit;
  ft->dwLowDateTime = static_cast<DWORD>(units);
  ft->dwHighDateTime = static_cast<DWORD>(units >> 32);
}

void GetLocalTime(SYSTEMTIME* st) {
  if (!st) return;
  const uint64_t now = zw_clock::NowUnixMs();
  // Under the fake clock local time equals UTC, so the result does not depend on the machine's
  // time zone.
  if (zw_clock::IsFake()) {
    *st = FromUnixMs(now);
    return;
  }
  const time_t seconds = static_cast<time_t>(now / 1000);
  tm local{};
  localtime_r(&seconds, &local);
  st->wYear = static_cast<WORD>(local.tm_year + 1900);
  st->wMonth = static_cast<WORD>(local.tm_mon + 1);
  st->wDayOfWeek = static_cast<WORD>(local.tm_wday);
  st->wDay = static_cast<WORD>(local.tm_mday);
  st->wHour = static_cast<WORD>(local.tm_hour);
  st->wMinute = static_cast<WORD>(local.tm_min);
  // tm_sec can be 60 in a leap second, a value IsValid would reject.
  st->wSecond = static_cast<WORD>(local.tm_sec > 59 ? 59 : local.tm_sec);
  // Taken from the same reading as the seconds, so the two cannot straddle a second boundary.
  st->wMilliseconds = static_cast<WORD>(now % 1000);
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft) {
  if (!st || !ft || !IsValid(*st)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // IsValid admits no year before 1601, so the sum is not negative and the cast below keeps its
  // value. For 1970-01-01 it is 134774, giving 116444736000000000 units.
  const int64_t days = DaysFromCivil(st->wYear, st->wMonth, st->wDay) + kDaysFrom1601To1970;
  const uint64_t ms = static_cast<uint64_t>(days) * kMsPerDay +
                      ((st->wHour * 60u + st->wMinute) * 60u + st->wSecond) * 1000u + st->wMilliseconds;
  const uint64_t units = ms * kUnitsPerMs;
  ft->dwLowDateTime = static_cast<DWORD>(units);
  ft->dwHighDateTime = static_cast<DWORD>(units >> 32);
  return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st) {
  if (!ft || !st) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const uint64_t units = (static_cast<uint64_t>(ft->dwHighDateTime) << 32) | ft->dwLowDateTime;
  // Counts with the top bit set would be negative as a signed 64-bit value and are refused,
  // leaving *st untouched.
  if (units > kLargestFileTime) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The remainder below one millisecond is dropped, so a round trip through SYSTEMTIME can return
  // a slightly earlier FILETIME.
  const uint64_t ms = units / kUnitsPerMs;
  const uint64_t days = ms / kMsPerDay;
  uint64_t rest = ms % kMsPerDay;
  CivilFromDays(static_cast<int64_t>(days) - kDaysFrom1601To1970, *st);
  // Sunday is 0. For 1970-01-01, (134774 + 1) % 7 = 4, a Thursday.
  st->wDayOfWeek = static_cast<WORD>((days + 1) % 7);  // 1601-01-01 was a Monday
  st->wMilliseconds = static_cast<WORD>(rest % 1000);
  rest /= 1000;
  st->wSecond = static_cast<WORD>(rest % 60);
  rest /= 60;
  st->wMinute = static_cast<WORD>(rest % 60);
  st->wHour = static_cast<WORD>(rest / 60);
  return TRUE;
}
