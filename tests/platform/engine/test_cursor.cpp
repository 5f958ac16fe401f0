/*
 * Records four drawn characters and checks which caret index a point gives, with InitCalcCursor
 * emptying the record before and after.
 */
#include "CursorTTF.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(CursorTTFTest, RecordsDrawnCharactersAndPlacesTheCaret) {
  TCursorTTF::InitCalcCursor();
  EXPECT_EQ(TCursorTTF::CaretIndexAt(0, 0), -1);
  // Two lines: "ab" at y 0-10 and "cd" at y 10-20, ten pixels per character.
  const char16_t chars[] = u"abcd";
  for (int i = 0; i < 4; ++i) {
    const int x = (i % 2) * 10;
    const int y = (i / 2) * 10;
    TCursorTTF::CalcCursor(i, chars[i], TRectIG(x, y, x + 10, y + 10));
  }
  ASSERT_EQ(TCursorTTF::Count(), 4);
  TCursorChar c;
  ASSERT_TRUE(TCursorTTF::GetChar(2, c));
  EXPECT_EQ(c.ch, u'c');
  EXPECT_EQ(c.rect, TRectIG(0, 10, 10, 20));
  EXPECT_FALSE(TCursorTTF::GetChar(4, c));

  struct Case {
    int x, y, index;
  };
  // Left of a character's middle gives its index, right of it the next: x 4 gives 0, x 6 gives 1.
  // Points above or below use the nearest line.
  const Case cases[] = {{-5, 5, 0}, {4, 5, 0}, {6, 5, 1}, {15, 5, 2}, {99, 5, 2},
                        {2, 15, 2}, {16, 15, 4}, {12, 300, 3}, {3, -40, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.x << "," << k.y);
    EXPECT_EQ(TCursorTTF::CaretIndexAt(k.x, k.y), k.index);
  }
  int seenElsewhere = -1;
  // The record is kept per thread: another thread sees none of the four characters.
  std::thread([&seenElsewhere] { seenElsewhere = TCursorTTF::Count(); }).join();
  EXPECT_EQ(seenElsewhere, 0);
  TCursorTTF::InitCalcCursor();
  EXPECT_EQ(TCursorTTF::Count(), 0);
}

}  // namespace
