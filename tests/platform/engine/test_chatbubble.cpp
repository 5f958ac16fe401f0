// Chat bubbles: measuring against painting, the two sides, attachments,
// the delivery state, the cached skin bitmaps, and hostile messages.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "CacheBMP.h"
#include "DibIG.h"
#include "DrawPictures.h"
#include "ElementosGPS.h"
#include "IDC.h"

namespace {

// The backdrop that Ink measures against. A bubble pixel of exactly this colour would not count as
// ink.
const TColorIG kGrey(40, 40, 40);
const TColorIG kRead(52, 152, 219);
const char* const kLong =
    "This is a rather long message that surely needs more than one line in a bubble of this width";

// Tests measure or paint a message on a 300 by 400 canvas and then inspect its pixels. Ink and
// Count see whatever has been painted since the last fill, so a test that paints twice refills
// with kGrey in between. The bitmap cache is static and outlives the fixture, hence the Clear in
// TearDown.
class BubbleCanvas : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas.Crea(300, -400, 32);
    canvas.SetAllPixels(kGrey);
    dc.SetTarget(&canvas);
    dc.scale = 1.0;
  }
  void TearDown() override { TCacheBMP::Clear(); }
  static TFrMessage Message(const char* text, bool mine, int estado = 0) {
    TFrMessage m;
    m.text = text;
    m.mio = mine;
    // 14:05 UTC, as seconds: 50400 + 300.
    m.time = 3600 * 14 + 60 * 5;
    m.estado = estado;
    return m;
  }
  // The last argument asks for measuring only. The rectangle has no height because the width alone
  // decides how the text wraps, and the result is the height needed.
  int Measure(TFrMessage& m, int width = 300) {
    return m.PintaGloboChat(dc, TRectIG(0, 0, width, 0), false, nullptr, true);
  }
  TRectIG Ink() const { return draw_test::InkBox(canvas, kGrey); }
  int Count(const TColorIG& colour) const { return draw_test::CountColour(canvas, colour); }

  TDibIG canvas;
  IDC dc;
};

TEST_F(BubbleCanvas, TheMeasuredHeightIsThePaintedOneAndGrowsWithTheText) {
  struct Case {
    const char* text;
    bool mine;
  };
  // The empty text is here because such a message still gets a bubble of real height.
  const Case cases[] = {{"Hi", true}, {"Hi", false}, {kLong, true}, {kLong, false}, {"", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    canvas.SetAllPixels(kGrey);
    TFrMessage m = Message(c.text, c.mine);
    const int height = Measure(m);
    ASSERT_GT(height, 10) << "the default font must be installed";
    // The measured height sizes the rectangle, and painting has to return the same number.
    // Starting at 20 rather than 0 shows up code that ignores the rectangle's top.
    EXPECT_EQ(m.PintaGloboChat(dc, TRectIG(0, 20, 300, 20 + height), false, nullptr, false), height);
    const TRectIG ink = Ink();
    EXPECT_GE(ink.top, 20);
    EXPECT_LE(ink.bottom, 20 + height);
    // Together with the check above, the lowest ink has to fall within the last 5 pixels, so the
    // measure is neither short nor generous.
    EXPECT_GE(ink.bottom, 20 + height - 5) << "the bubble reaches its margin";
  }
  TFrMessage shortOne = Message("Hi", true), longOne = Message(kLong, true);
  EXPECT_GT(Measure(longOne), Measure(shortOne));
  EXPECT_GT(Measure(longOne, 150), Measure(longOne, 300)) << "narrower: more lines";
}

TEST_F(BubbleCanvas, OwnMessagesSitRightAndTheFriendsLeft) {
  TFrMessage mine = Message("Hello there", true), theirs = Message("Hello there", false);
  mine.PintaGloboChat(dc, TRectIG(0, 0, 300, 200), false, nullptr, false);
  const TRectIG right = Ink();
  canvas.SetAllPixels(kGrey);
  theirs.PintaGloboChat(dc, TRectIG(0, 0, 300, 200), false, nullptr, false);
  const TRectIG left = Ink();
  // 150 is the middle of the 300 wide rectangle: each bubble stays in its own half and comes
  // within 10 pixels of its side.
  EXPECT_GT(right.left, 150);
  EXPECT_GE(right.right, 290);
  EXPECT_LT(left.right, 150);
  EXPECT_LE(left.left, 10);
  // Same content, mirrored places: the same size.
  EXPECT_EQ(right.Width(), left.Width());
  EXPECT_EQ(right.Height(), left.Height());
}

TEST_F(BubbleCanvas, AttachmentRectanglesLieInsideTheBubble) {
  TFrMessage m = Message("Look at these", false);
  m.adjuntos[0] = "photo.jpg";
  m.adjuntos[1] = "track.gpx";
  // A marker in an unused slot. Measuring has to leave it alone, while painting has to replace it,
  // which the last check of this test sees.
  m.rectAdjunto[2] = TRectIG(5, 5, 6, 6);
  TFrMessage plain = Message("Look at these", false);
  const int height = Measure(m);
  EXPECT_GT(height, Measure(plain));
  EXPECT_EQ(m.rectAdjunto[2], TRectIG(5, 5, 6, 6)) << "measuring records nothing";

  // With the rectangle starting at x = 10, a used slot has a left edge above 0, so a left of 0 or
  // less can stand for an unused one.
  m.PintaGloboChat(dc, TRectIG(10, 30, 290, 30 + height), false, nullptr, false);
  const TRectIG ink = Ink();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const TRectIG& r = m.rectAdjunto[i];
    EXPECT_GT(r.left, 0);
    EXPECT_FALSE(r.IsEmpty());
    EXPECT_GE(r.left, ink.left);
    EXPECT_GE(r.top, ink.top);
    EXPECT_LE(r.right, ink.right);
    EXPECT_LE(r.bottom, ink.bottom);
  }
  // The attachments are stacked in slot order without overlapping.
  EXPECT_LE(m.rectAdjunto[0].bottom, m.rectAdjunto[1].top);
  EXPECT_LE(m.rectAdjunto[2].left, 0) << "not in use";
}

TEST_F(BubbleCanvas, TheDeliveryStateShowsOnOwnMessagesOnly) {
  struct Case {
    bool mine;
    int estado;
    bool blue;
  };
  // Only state 2 on an own message shows the read colour. The last case has the same state on a
  // friend's message, which shows no mark.
  const Case cases[] = {{true, 0, false}, {true, 1, false}, {true, 2, true}, {false, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.estado);
    canvas.SetAllPixels(kGrey);
    TFrMessage m = Message("Ok", c.mine, c.estado);
    m.PintaGloboChat(dc, TRectIG(0, 0, 300, 200), false, nullptr, false);
    EXPECT_EQ(Count(kRead) > 0, c.blue);
  }
}

TEST_F(BubbleCanvas, TheCachedSkinBitmapsReplaceThePlainShapes) {
  // Flat colours tell which part of a skin was used: each bitmap is cut into equal cells side by
  // side, two of 30 pixels here and three of 10 in the next one.
  TDibIG bubble;  // the friend's half red, the user's blue
  bubble.Crea(60, -30, 32);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) bubble.SetPixel(x, y, x < 30 ? TColorIG(255, 0, 0) : TColorIG(0, 0, 255));
  TDibIG states;  // sent red, delivered green, read yellow
  states.Crea(30, -10, 32);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 30; ++x)
      states.SetPixel(x, y, x < 10 ? TColorIG(255, 0, 0) : x < 20 ? TColorIG(0, 255, 0) : TColorIG(255, 255, 0));
  ASSERT_TRUE(TCacheBMP::SetDIB("chat_bubble", &bubble));
  ASSERT_TRUE(TCacheBMP::SetDIB("chat_messages_status", &states));
  bubble.SetAllPixels(TColorIG(1, 1, 1));  // the cache holds its own copy

  // State 1 picks the second cell, x from 10 to 19, which is green.
  TFrMessage mine = Message("Hello", true, 1);
  mine.PintaGloboChat(dc, TRectIG(0, 0, 300, 200), false, nullptr, false);
  EXPECT_GT(Count(TColorIG(0, 0, 255)), 100);
  // Red is both the friend's half and the first state cell, so a count of 0 rules out both
  // mistakes at once.
  EXPECT_EQ(Count(TColorIG(255, 0, 0)), 0);
  EXPECT_GT(Count(TColorIG(0, 255, 0)), 10) << "delivered";
  EXPECT_EQ(Count(TColorIG(255, 255, 0)), 0);

  canvas.SetAllPixels(kGrey);
  TFrMessage theirs = Message("Hello", false);
  theirs.PintaGloboChat(dc, TRectIG(0, 0, 300, 200), false, nullptr, false);
  EXPECT_GT(Count(TColorIG(255, 0, 0)), 100);
  EXPECT_EQ(Count(TColorIG(0, 0, 255)), 0);

  // Removed: plain shapes again.
  TCacheBMP::SetDIB("chat_bubble", nullptr);
  EXPECT_EQ(TCacheBMP::GetDIB("chat_bubble"), nullptr);
  canvas.SetAllPixels(kGrey);
  theirs.PintaGloboChat(dc, TRectIG(0, 0, 300, 200), false, nullptr, false);
  // The friend's bubble was red only through the skin, so no red may be left once the entry is
  // gone.
  EXPECT_EQ(Count(TColorIG(255, 0, 0)), 0);
}

TEST_F(BubbleCanvas, SelectionScaleAndTheContextsState) {
  TFrMessage m = Message("Hello", false);
  m.PintaGloboChat(dc, TRectIG(0, 0, 300, 200), true, nullptr, false);
  EXPECT_GT(Count(TColorIG(255, 160, 0)), 10) << "selected";
  const int plain = Measure(m);
  dc.scale = 2.0;
  // The bound is one and a half times rather than exactly double, since font rounding and line
  // breaks need not scale evenly.
  EXPECT_GT(Measure(m), plain * 3 / 2);
  dc.scale = 1.0;
  // Painting has to leave the context as it found it: no clip left pushed, no font selected and
  // the background mode still opaque. Otherwise the next drawing with this context would inherit
  // the bubble's settings.
  EXPECT_EQ(dc.GetClipDepth(), 0);
  EXPECT_EQ(dc.GetFont(), nullptr);
  EXPECT_EQ(dc.GetBkMode(), IDC::kBkOpaque);
}

TEST_F(BubbleCanvas, HostileMessagesAndRectanglesNeverBreakIt) {
  std::string huge;
  // 150000 characters with many places to break, against a single word of 20000 with none.
  for (int i = 0; i < 30000; ++i) huge += "word ";
  const std::string longWord(20000, 'W');
  const double scales[] = {1.0, 100.0, 0.0, -1.0, std::nan("")};
  // In order: an ordinary rectangle, an empty one, one with its right edge left of its left edge,
  // one whose width of 4294967295 does not fit an int, one 3 pixels wide at the far end of the
  // range, and one partly at negative coordinates.
  const TRectIG rects[] = {TRectIG(0, 0, 300, 400),     TRectIG(0, 0, 0, 0),
                           TRectIG(10, 0, -10, 0),      TRectIG(INT_MIN, INT_MIN, INT_MAX, INT_MAX),
                           TRectIG(INT_MAX - 3, 0, INT_MAX, 10), TRectIG(-200, -200, 100, 100)};
  // The third text is not valid UTF-8 and the last is nothing but line breaks.
  for (const char* text : {huge.c_str(), longWord.c_str(), "\xff\xfe", "\n\n\n"}) {
    // State 99 lies outside the 0 to 2 used elsewhere, and the attachment below goes in slot 1
    // while slot 0 stays empty.
    TFrMessage m = Message(text, true, 99);
    m.adjuntos[1] = longWord.c_str();
    for (double scale : scales) {
      dc.scale = scale;
      for (const TRectIG& r : rects) {
        const int measured = m.PintaGloboChat(dc, r, true, nullptr, true);
        // Even for these inputs painting has to return what measuring did, and never a negative
        // height, since callers use the result to lay out the list.
        EXPECT_EQ(m.PintaGloboChat(dc, r, true, nullptr, false), measured);
        EXPECT_GE(measured, 0);
      }
    }
  }
  TFrMessage empty = Message("x", true);
  // Without width there is no bubble, whatever the rectangle's height.
  EXPECT_EQ(empty.PintaGloboChat(dc, TRectIG(0, 0, 0, 100), false, nullptr, true), 0);
}

// The time under a bubble is the user's local time: two hours east of UTC,
// a message shows what one sent two hours later shows in UTC.
TEST_F(BubbleCanvas, TheTimeIsTheLocalOne) {
  const char* zone = getenv("TZ");
  // Copied because setenv may invalidate the pointer getenv returned. Afterwards zone serves only
  // to tell whether the variable existed.
  const std::string saved = zone != nullptr ? zone : "";
  // Sets the zone, paints one message on a fresh backdrop and returns the pixels, so two times can
  // be compared by how they look. tzset is needed for the C library to take up the changed
  // variable.
  auto paint = [&](const char* tz, int64_t time) {
    setenv("TZ", tz, 1);
    tzset();
    TFrMessage m = Message("Hi", false);
    m.time = time;
    canvas.SetAllPixels(kGrey);
    m.PintaGloboChat(dc, TRectIG(0, 0, 300, 200), false, nullptr, false);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < canvas.AbsHeight(); ++y)
      for (int x = 0; x < canvas.Width(); ++x) pixels.push_back(canvas.GetPixel(x, y).GetRGB());
    return pixels;
  };
  const int64_t noon = 3600 * 12;
  // POSIX zones count westwards, so the -2 means two hours east of UTC and 12:00 UTC reads 14:00.
  const std::vector<uint32_t> east = paint("ZWT-2", noon);
  const std::vector<uint32_t> utcLater = paint("UTC0", noon + 2 * 3600);
  const std::vector<uint32_t> utcSame = paint("UTC0", noon);
  // The zone belongs to the whole process, so it is restored before the checks. An unset variable
  // is removed again rather than set to an empty string, which is a different setting.
  if (zone != nullptr) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
  EXPECT_EQ(east, utcLater) << "14:00 local either way";
  // Guards the check above: if the time were not drawn at all, the three pictures would be equal
  // and the first comparison would prove nothing.
  EXPECT_NE(east, utcSame);
}

}  // namespace
