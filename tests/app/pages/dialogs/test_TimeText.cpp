// The duration fields: splitting "h:m:s", the load's padding and the checks.
#include <gtest/gtest.h>

#include "pages/dialogs/TimeText.h"

// Checks the text rules of a duration of hours, minutes and seconds: strings go in, and the parts,
// padded fields or error text that come back are compared.
TEST(TimeText, OnlyThreePartsFillTheFields) {
  EXPECT_TRUE(TTimeText::Split("1:02:03").filled);
  EXPECT_EQ(TTimeText::Split("1:02:03").parts[2], "03");
  EXPECT_FALSE(TTimeText::Split("1:02").filled);
  EXPECT_FALSE(TTimeText::Split("1:2:3:4").filled);
  // Two colons make three parts, so empty ones still count as filled.
  EXPECT_TRUE(TTimeText::Split("::").filled);
}

TEST(TimeText, HoursKeepTheirSignInFrontAndTheOthersArePadded) {
  EXPECT_EQ(TTimeText::PadHours("-5", 3), "-5");
  EXPECT_EQ(TTimeText::PadHours("1-2", 3), "-02");
  EXPECT_EQ(TTimeText::PadHours("", 3), "0");
  // Text longer than the width loses its end: "12345" at width 3 keeps "123".
  EXPECT_EQ(TTimeText::PadHours("12345", 3), "123");
  EXPECT_EQ(TTimeText::PadField("5", 2), "05");
  EXPECT_EQ(TTimeText::PadField("", 2), "00");
  EXPECT_EQ(TTimeText::PadField("123", 2), "12");
}

TEST(TimeText, MinutesAndSecondsAreDigitsUpTo59) {
  struct Case {
    const char* h;
    const char* m;
    const char* s;
    // Empty means accepted. With minutes 75 and seconds 60 both wrong, the seconds are the ones
    // reported.
    const char* error;
  } cases[] = {
      {"1", "59", "59", ""},     {"-12", "00", "00", ""},        {"1", "75", "00", "error in minutes"},
      {"1", "-5", "00", "error in minutes"}, {"1", "00", "60", "error in seconds"},
      {"1", "75", "60", "error in seconds"}, {"1-2", "00", "00", "error in hours"},
      {"1", "99999999999", "00", "error in minutes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(TTimeText::Join(c.h, c.m, c.s));
    EXPECT_EQ(TTimeText::Check(c.h, c.m, c.s), c.error);
  }
}
