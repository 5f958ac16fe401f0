/*
 * Checks date values against instants worked out by hand: conversion to and from seconds since
 * 1970, differences, carrying of overflowing fields, text output and parsing, and the step from
 * UTC to local time. Most tests walk a table of cases, build a value with Make and compare all six
 * fields with ExpectFields, while SCOPED_TRACE names the row that failed. The parsing tests start
 * from a filled date, which shows that a refused text leaves it untouched. The test that asks for
 * the current time puts a fake clock in place first.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "DString.h"
#include "Temps.h"

namespace {

// Kept an aggregate so that table rows can be written in braces, in the argument order of the
// TTemps constructor.
struct Fields {
  int32_t year, month, day, hour, minute;
  float seconds;
};

TTemps Make(const Fields& f) {
  return TTemps(f.year, f.month, f.day, f.hour, f.minute, f.seconds);
}

void ExpectFields(const TTemps& t, const Fields& f) {
  EXPECT_EQ(t.year, f.year);
  EXPECT_EQ(t.month, f.month);
  EXPECT_EQ(t.day, f.day);
  EXPECT_EQ(t.hour, f.hour);
  EXPECT_EQ(t.minute, f.minute);
  // A float cannot hold 31.123 exactly, so seconds get a tolerance; 1e-4 is still fine enough to
  // catch an error of one millisecond.
  EXPECT_NEAR(t.seconds, f.seconds, 1e-4);
}

std::string Text(const DString& s) {
  return s.Get_str();
}

// Leaves the real clocks in place however a test ends.
struct FakeClock {
  // The clock stands at unixMs until Advance moves it, so two readings in a row agree.
  explicit FakeClock(uint64_t unixMs) { zw_clock::UseFake(true, unixMs); }
  ~FakeClock() { zw_clock::UseFake(false); }
};

TEST(Temps, EmptyDateAndEpoch) {
  TTemps empty;
  EXPECT_TRUE(empty.IsNull());
  // Zero seconds is the answer for an empty date as well as for 1970-01-01, so only IsNull tells
  // the two apart.
  EXPECT_EQ(empty.Segs1970(), 0.0);
  TTemps epoch(1970, 1, 1);
  EXPECT_FALSE(epoch.IsNull());
  EXPECT_EQ(epoch.Segs1970(), 0.0);
  // With all other fields zero, half a millisecond still counts as empty and two milliseconds do
  // not.
  EXPECT_TRUE(TTemps(0, 0, 0, 0, 0, 0.0005f).IsNull());
  EXPECT_FALSE(TTemps(0, 0, 0, 0, 0, 0.002f).IsNull());
}

TEST(Temps, SecondsSince1970BothWays) {
  struct Case {
    Fields fields;
    double segs;
  };
  // The rows cover both sides of 1970, the first instant of 1601, and 2^31 seconds, one more than
  // a signed 32-bit count holds.
  const Case kCases[] = {
      {{2024, 3, 5, 9, 7, 31.25f}, 1709629651.25},
      {{2000, 1, 1, 0, 0, 0}, 946684800.0},
      {{1969, 12, 31, 23, 59, 59}, -1.0},
      {{1601, 1, 1, 0, 0, 0}, -11644473600.0},
      {{2038, 1, 19, 3, 14, 8}, 2147483648.0},
      {{2100, 2, 28, 23, 59, 59.5f}, 4107542399.5},
      {{2024, 2, 29, 12, 0, 31.123f}, 1709208031.123},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.segs);
    EXPECT_NEAR(Make(c.fields).Segs1970(), c.segs, 1e-5);
    TTemps back;
    // Must stop the test on failure, since the fields of back would then mean nothing.
    ASSERT_TRUE(back.FromSegs1970(c.segs));
    ExpectFields(back, c.fields);
  }
}

TEST(Temps, DatesTheSystemRefusesGiveZero) {
  // Each row has one thing wrong. Year 67536 is 65536 + 2000, so a year cut to 16 bits would
  // wrongly pass as 2000, and 1600-12-31 is the day before the earliest date accepted.
  const Fields kCases[] = {
      {2023, 2, 29, 0, 0, 0},   {2100, 2, 29, 0, 0, 0},     {2023, 13, 1, 0, 0, 0},     {2023, 0, 1, 0, 0, 0},
      {2023, 1, 0, 0, 0, 0},    {2023, 4, 31, 0, 0, 0},     {2023, 1, 1, 24, 0, 0},
      {2023, 1, 1, 0, 60, 0},   {2023, 1, 1, 0, 0, 60.5f},  {2023, 1, 1, 0, 0, -1.0f},
      {1600, 12, 31, 0, 0, 0},  {67536, 1, 1, 0, 0, 0},     {-1, 1, 1, 0, 0, 0},
  };
  for (const Fields& f : kCases) {
    SCOPED_TRACE(testing::Message() << f.year << "-" << f.month << "-" << f.day << " " << f.hour
                                    << ":" << f.minute << ":" << f.seconds);
    EXPECT_EQ(Make(f).Segs1970(), 0.0);
  }
}

TEST(Temps, InstantsBefore1601CannotBeRepresented) {
  TTemps t(2024, 3, 5);
  // One second before 1601-01-01 00:00:00. The failure also empties t, unlike the text readers,
  // which keep the old value on failure.
  EXPECT_FALSE(t.FromSegs1970(-11644473601.0));
  EXPECT_TRUE(t.IsNull());
}

TEST(Temps, Difference) {
  TTemps empty;
  TTemps a(2024, 3, 5, 9, 7, 31.5f);
  TTemps b(2024, 3, 4, 9, 7, 30.0f);
  EXPECT_EQ(empty - empty, 0.0);
  // With one side empty the result is a fixed number, not a distance: negative when the left side
  // is empty, positive when the right one is.
  EXPECT_EQ(empty - a, -268435455.0);
  EXPECT_EQ(a - empty, 268435455.0);
  EXPECT_NEAR(a - b, 86401.5, 1e-6);
  EXPECT_NEAR(b - a, -86401.5, 1e-6);
}

TEST(Temps, Normalize) {
  struct Case {
    Fields in, out;
  };
  // Excess is carried upwards from seconds to years. In the first row 61 minutes become 1 hour and
  // 1 minute, hour 24 becomes hour 0 of day 32, and that becomes 1 January 2024. Hours borrow
  // downwards too: -25 takes two days and leaves 23.
  const Case kCases[] = {
      {{2023, 12, 31, 23, 61, 0}, {2024, 1, 1, 0, 1, 0}},
      {{2024, 2, 30, 0, 0, 0}, {2024, 3, 1, 0, 0, 0}},
      {{2023, 2, 29, 0, 0, 0}, {2023, 3, 1, 0, 0, 0}},
      {{2100, 2, 29, 0, 0, 0}, {2100, 2, 29, 0, 0, 0}},
      {{2024, 3, 5, 9, 7, 125.5f}, {2024, 3, 5, 9, 9, 5.5f}},
      {{2024, 3, 5, 49, 0, 0}, {2024, 3, 7, 1, 0, 0}},
      {{2024, 3, 1, -1, 0, 0}, {2024, 2, 29, 23, 0, 0}},
      {{2024, 3, 5, -25, 0, 0}, {2024, 3, 3, 23, 0, 0}},
      {{2024, 1, 0, 0, 0, 0}, {2023, 12, 31, 0, 0, 0}},
      {{2024, 12, 32, 0, 0, 0}, {2025, 1, 1, 0, 0, 0}},
      {{2024, 13, 5, 0, 0, 0}, {2025, 1, 5, 0, 0, 0}},
      {{2024, 0, 5, 0, 0, 0}, {2023, 12, 5, 0, 0, 0}},
      // Overflow by more than one month lands on the right day.
      {{2023, 1, 65, 0, 0, 0}, {2023, 3, 6, 0, 0, 0}},
      {{2023, 3, -30, 0, 0, 0}, {2023, 1, 29, 0, 0, 0}},
      {{2001, 1, 1, 0, 0, 0}, {2001, 1, 1, 0, 0, 0}},
      {{2000, 1, 366 + 365 + 365 + 365 + 1, 0, 0, 0}, {2004, 1, 1, 0, 0, 0}},
      // Negative minutes and seconds stay as they are.
      {{2024, 3, 5, 9, -5, -3.0f}, {2024, 3, 5, 9, -5, -3.0f}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.in.year << "-" << c.in.month << "-" << c.in.day << " "
                                    << c.in.hour << ":" << c.in.minute);
    TTemps t = Make(c.in);
    t.Normalize();
    ExpectFields(t, c.out);
  }
}

TEST(Temps, TimeAndDateText) {
  TTemps t(2024, 3, 5, 9, 7, 31.123f);
  struct Case {
    bool h, m, s, ms;
    const char* text;
  };
  const Case kCases[] = {
      {true, true, false, false, "09:07"},   {true, true, true, false, "09:07:31"},
      {true, true, true, true, "09:07:31.123"}, {false, true, true, false, "07:31"},
      {false, false, true, true, "31.123"},  {false, false, false, false, ""},
  };
  // Starts filled and is reused for every row, so text left over from an earlier call would show.
  DString text("old");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    t.TimeText(text, c.h, c.m, c.s, c.ms);
    EXPECT_EQ(Text(text), c.text);
  }
  t.DateText(text, false);
  EXPECT_EQ(Text(text), "2024-03-05 09:07");
  t.DateText(text, true);
  EXPECT_EQ(Text(text), "2024-03-05 09:07:31");
  // Milliseconds are cut off, not rounded: 0.9999 would round to 1000, which does not fit three
  // digits.
  TTemps(2024, 3, 5, 0, 0, 0.9999f).TimeText(text, false, false, true, true);
  EXPECT_EQ(Text(text), "00.999");
}

TEST(Temps, ReadTimeOfDay) {
  struct Case {
    const char* text;
    bool ok;
    int32_t hour, minute;
    float seconds;
  };
  const Case kCases[] = {
      {"9:07", true, 9, 7, 0},          {"23:59:59", true, 23, 59, 59},
      {" 08:30:15.25 ", true, 8, 30, 15.25f}, {"24:00", false, 0, 0, 0},
      {"12:60", false, 0, 0, 0},        {"12:30:60", false, 0, 0, 0},
      {"12", false, 0, 0, 0},           {"12:3x", false, 0, 0, 0},
      {"123:00", false, 0, 0, 0},       {"", false, 0, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    // The seconds start at 3 so that "9:07", which names none, shows that a successful read sets
    // them to 0.
    TTemps t(1970, 1, 1, 1, 2, 3);
    EXPECT_EQ(t.Lee_Hora(c.text), c.ok);
    if (c.ok) {
      ExpectFields(t, {1970, 1, 1, c.hour, c.minute, c.seconds});
    } else {
      ExpectFields(t, {1970, 1, 1, 1, 2, 3});
    }
  }
  TTemps t(1970, 1, 1);
  ASSERT_TRUE(t.Lee_Hora("01:30"));
  EXPECT_EQ(t.Segs1970(), 5400.0);
}

TEST(Temps, ReadDate) {
  struct Case {
    const char* text;
    bool ok;
    int32_t day, month, year;
  };
  // The day comes first, the year needs exactly four digits, and the day must exist in that month
  // and year: 29.02.2024 passes, 29/02/2023 does not.
  const Case kCases[] = {
      {"05/03/2024", true, 5, 3, 2024}, {"5-3-2024", true, 5, 3, 2024},
      {"29.02.2024", true, 29, 2, 2024}, {"29/02/2023", false, 0, 0, 0},
      {"31/04/2024", false, 0, 0, 0},   {"00/01/2024", false, 0, 0, 0},
      {"01/13/2024", false, 0, 0, 0},   {"01/01/24", false, 0, 0, 0},
      {"01/01/20245", false, 0, 0, 0},  {"2024-03-05", false, 0, 0, 0},
      {"01/01/2024x", false, 0, 0, 0},  {"", false, 0, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    // The time of day is set to 8:09:10 because reading a date must leave it alone.
    TTemps t(2000, 6, 7, 8, 9, 10);
    EXPECT_EQ(t.Lee_Fecha_dd_mm_aaaa(c.text), c.ok);
    if (c.ok) {
      ExpectFields(t, {c.year, c.month, c.day, 8, 9, 10});
    } else {
      ExpectFields(t, {2000, 6, 7, 8, 9, 10});
    }
  }
}

TEST(Temps, LocalFromUtc) {
  TTemps utc(2024, 1, 1, 0, 30, 15.5f);
  // The second argument is subtracted from UTC, so positive values lie west: 00:30:15.5 less 3600
  // seconds is 23:30:15.5 on the day before, while -7200 moves the time two hours ahead.
  ExpectFields(TTempsLocal::FromUTC(utc, 3600.0), {2023, 12, 31, 23, 30, 15.5f});
  ExpectFields(TTempsLocal::FromUTC(utc, -7200.0), {2024, 1, 1, 2, 30, 15.5f});
  EXPECT_TRUE(TTempsLocal::FromUTC(TTemps(), 3600.0).IsNull());
  TTempsLocal local(2020, 5, 5);
  // An empty UTC value is not shifted into a real date; it empties the target, even one that held
  // a date.
  local.SetFromUTC(TTemps(), 0.0);
  EXPECT_TRUE(local.IsNull());
}

TEST(Temps, NowFollowsTheClock) {
  FakeClock clock(1709629651250ULL);  // 2024-03-05 09:07:31.250 UTC
  TTempsUTC utc;
  utc.SetNow();
  ExpectFields(utc, {2024, 3, 5, 9, 7, 31.25f});
  EXPECT_NEAR(utc.Segs1970(), 1709629651.25, 1e-6);
  zw_clock::Advance(1500);
  TTempsLocal local;
  local.SetNow();
  // The 1.5 is just the 1500 ms advanced between the two readings; no offset between local time
  // and UTC enters it.
  EXPECT_NEAR(local - utc, 1.5, 1e-6);
}

}  // namespace
