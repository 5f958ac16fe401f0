#include "Temps.h"

#include <atomic>
#include <cmath>
#include <cstdio>

#include "DString.h"

namespace {

constexpr int64_t kEpochOffset = 11644473600;  // seconds from 1601 to 1970
constexpr int64_t kUnitsPerSecond = 10000000;  // file-time units
constexpr double kNullGap = 268435455.0;
constexpr int32_t kDaysIn4Years = 1461;
// Float seconds hold a millisecond fraction only approximately (31.123 is
// stored as 31.12299...). Milliseconds are truncated after adding this much
// of a millisecond, so that what was set is what is read back.
constexpr double kMsTolerance = 0.005;

std::atomic<double> g_timeZoneBias{0.0};

int32_t WholeSeconds(float seconds) {
  return static_cast<int32_t>(std::floor(seconds));
}

int32_t Milliseconds(float seconds) {
  double fraction = static_cast<double>(seconds) - std::floor(seconds);
  int32_t ms = static_cast<int32_t>(std::floor(fraction * 1000.0 + kMsTolerance));
  return ms > 999 ? 999 : ms;
}

// A field that does not fit the system record becomes a value the system
// refuses, rather than wrapping round to a valid but different date.
WORD ToWord(int32_t value) {
  return value >= 0 && value <= 0xFFFF ? static_cast<WORD>(value) : 0xFFFF;
}

// Reads 1..maxDigits decimal digits at p; advances p.
bool ReadNumber(const char*& p, int maxDigits, int32_t& value) {
  int digits = 0;
  value = 0;
  while (*p >= '0' && *p <= '9' && digits < maxDigits) {
    value = value * 10 + (*p++ - '0');
    ++digits;
  }
  return digits > 0 && !(*p >= '0' && *p <= '9');
}

const char* SkipBlanks(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

bool IsDateSeparator(char c) {
  return c == '/' || c == '-' || c == '.';
}

void AppendPart(DString& text, bool& first, const char* format, int32_t value) {
  if (!first) text << ':';
  first = false;
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, format, static_cast<int>(value));
  text << buffer;
}

// Months outside 1..12 go into the year.
void CarryMonths(TTemps& t) {
  if (t.month >= 1 && t.month <= 12) return;
  int32_t m0 = t.month - 1;
  int32_t years = m0 >= 0 ? m0 / 12 : -((-m0 + 11) / 12);
  t.year += years;
  t.month = m0 - 12 * years + 1;
}

// Days outside the month move into the months after or before it, one month
// at a time, so that any overflow lands on the right date; the months are
// carried first so that every month looked up exists.
void CarryDays(TTemps& t) {
  CarryMonths(t);
  // Four years are always 1461 days: whole cycles are carried at once so
  // that the month walk stays short for any day count.
  if (t.day > kDaysIn4Years || t.day < 1 - kDaysIn4Years) {
    int32_t cycles = (t.day - 1) / kDaysIn4Years;
    t.day -= cycles * kDaysIn4Years;
    t.year += 4 * cycles;
  }
  while (t.day > TTemps::DaysInMonth(t.month, t.year)) {
    t.day -= TTemps::DaysInMonth(t.month, t.year);
    ++t.month;
    CarryMonths(t);
  }
  while (t.day < 1) {
    --t.month;
    CarryMonths(t);
    t.day += TTemps::DaysInMonth(t.month, t.year);
  }
}

}  // namespace

TTemps::TTemps(int32_t year_, int32_t month_, int32_t day_, int32_t hour_, int32_t minute_,
               float seconds_)
    : day(day_), month(month_), year(year_), hour(hour_), minute(minute_), seconds(seconds_) {}

bool TTemps::IsNull() const {
  return day == 0 && month == 0 && year == 0 && hour == 0 && minute == 0 &&
         std::fabs(seconds) < 0.001f;
}

double TTemps::Segs1970() const {
  if (IsNull()) return 0.0;
  SYSTEMTIME st = ToSystemTime();
  st.wMilliseconds = 0;  // whole seconds here; the exact fraction is added below
  FILETIME ft;
  if (!SystemTimeToFileTime(&st, &ft)) return 0.0;
  uint64_t units = (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  int64_t whole = static_cast<int64_t>(units / kUnitsPerSecond) - kEpochOffset;
  return static_cast<double>(whole) + (static_cast<double>(seconds) - std::floor(seconds));
}

bool TTemps::FromSegs1970(double secs) {
  // The system record holds milliseconds: round to the nearest one so that
  // Segs1970 and FromSegs1970 give each other back.
  double ms = std::round((secs + static_cast<double>(kEpochOffset)) * 1000.0);
  SYSTEMTIME st;
  if (!(ms >= 0.0 && ms < 1.8e18)) {
    *this = TTemps();
    return false;
  }
  uint64_t units = static_cast<uint64_t>(ms) * (kUnitsPerSecond / 1000);
  FILETIME ft{static_cast<DWORD>(units & 0xFFFFFFFFu), static_cast<DWORD>(units >> 32)};
  if (!FileTimeToSystemTime(&ft, &st)) {
    *this = TTemps();
    return false;
  }
  SetFromSystemTime(st);
  return true;
}

SYSTEMTIME TTemps::ToSystemTime() const {
  SYSTEMTIME st;
  st.wYear = ToWord(year);
  st.wMonth = ToWord(month);
  st.wDayOfWeek = 0;
  st.wDay = ToWord(day);
  st.wHour = ToWord(hour);
  st.wMinute = ToWord(minute);
  st.wSecond = ToWord(WholeSeconds(seconds));
  st.wMilliseconds = static_cast<WORD>(Milliseconds(seconds));
  return st;
}

double TTemps::operator-(const TTemps& other) const {
  bool leftNull = IsNull();
  bool rightNull = other.IsNull();
  if (leftNull && rightNull) return 0.0;
  if (leftNull) return -kNullGap;
  if (rightNull) return kNullGap;
  return Segs1970() - other.Segs1970();
}

void TTemps::Normalize() {
  // Beyond any representable date; carrying it would overflow the minutes.
  if (!(seconds < 6e10f)) return;
  if (seconds >= 60.0f) {
    int32_t m = static_cast<int32_t>(std::floor(seconds / 60.0));
    minute += m;
    seconds -= 60.0f * static_cast<float>(m);
  }
  if (minute >= 60) {
    hour += minute / 60;
    minute %= 60;
  }
  if (hour >= 24) {
    day += hour / 24;
    hour %= 24;
  } else if (hour < 0) {
    int32_t back = (-hour + 23) / 24;
    hour += 24 * back;
    day -= back;
  }
  CarryDays(*this);
}

void TTemps::TimeText(DString& text, bool withHours, bool withMinutes, bool withSeconds,
                      bool withMilliseconds) const {
  text = "";
  bool first = true;
  if (withHours) AppendPart(text, first, "%02d", hour);
  if (withMinutes) AppendPart(text, first, "%02d", minute);
  if (withSeconds) AppendPart(text, first, "%02d", WholeSeconds(seconds));
  if (withMilliseconds) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, ".%03d", static_cast<int>(Milliseconds(seconds)));
    text << buffer;
  }
}

void TTemps::DateText(DString& text, bool withSeconds) const {
  DString time;
  TimeText(time, true, true, withSeconds, false);
  text.Dsprintf("%d-%02d-%02d ", static_cast<int>(year), static_cast<int>(month),
                static_cast<int>(day));
  text << time;
}

bool TTemps::Lee_Hora(const char* text) {
  if (text == nullptr) return false;
  const char* p = SkipBlanks(text);
  int32_t h = 0, m = 0, s = 0;
  double fraction = 0.0;
  if (!ReadNumber(p, 2, h) || *p++ != ':' || !ReadNumber(p, 2, m)) return false;
  if (*p == ':') {
    ++p;
    if (!ReadNumber(p, 2, s)) return false;
    if (*p == '.') {
      double scale = 0.1;
      for (++p; *p >= '0' && *p <= '9'; ++p, scale /= 10) fraction += (*p - '0') * scale;
    }
  }
  if (*SkipBlanks(p) != 0 || h > 23 || m > 59 || s > 59) return false;
  hour = h;
  minute = m;
  seconds = static_cast<float>(s + fraction);
  return true;
}

bool TTemps::Lee_Fecha_dd_mm_aaaa(const char* text) {
  if (text == nullptr) return false;
  const char* p = SkipBlanks(text);
  int32_t d = 0, m = 0, y = 0;
  if (!ReadNumber(p, 2, d) || !IsDateSeparator(*p++)) return false;
  if (!ReadNumber(p, 2, m) || !IsDateSeparator(*p++)) return false;
  const char* yearStart = p;
  if (!ReadNumber(p, 4, y) || p - yearStart != 4 || *SkipBlanks(p) != 0) return false;
  if (m < 1 || m > 12 || d < 1 || d > DaysInMonth(m, y)) return false;
  day = d;
  month = m;
  year = y;
  return true;
}

int32_t TTemps::DaysInMonth(int32_t m, int32_t y) {
  switch (m) {
    case 4: case 6: case 9: case 11: return 30;
    case 2: return y % 4 == 0 ? 29 : 28;
    default: return 31;
  }
}

void TTemps::SetFromSystemTime(const SYSTEMTIME& st) {
  day = st.wDay;
  month = st.wMonth;
  year = st.wYear;
  hour = st.wHour;
  minute = st.wMinute;
  seconds = static_cast<float>(st.wSecond + st.wMilliseconds * 0.001);
}

void TTempsUTC::SetNow() {
  SYSTEMTIME st;
  GetSystemTime(&st);
  SetFromSystemTime(st);
}

void TTempsLocal::SetNow() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  SetFromSystemTime(st);
}

TTempsLocal TTempsLocal::FromUTC(const TTemps& utc, double biasSeconds) {
  TTempsLocal local;
  local.SetFromUTC(utc, biasSeconds);
  return local;
}

void TTempsLocal::SetFromUTC(const TTemps& utc, double biasSeconds) {
  static_cast<TTemps&>(*this) = TTemps();
  if (utc.IsNull()) return;
  FromSegs1970(utc.Segs1970() - biasSeconds);
  Normalize();
}

double LocalClockLead() {
  constexpr double kMinute = 60.0;
  TTempsUTC utc;
  utc.SetNow();
  TTempsLocal local;
  local.SetNow();
  // The two readings lie a moment apart: the zones differ by whole minutes.
  return std::round((local.Segs1970() - utc.Segs1970()) / kMinute) * kMinute;
}

void SetTimeZoneBias(double seconds) {
  g_timeZoneBias.store(seconds);
}

double GetTimeZoneBias() {
  return g_timeZoneBias.load();
}
