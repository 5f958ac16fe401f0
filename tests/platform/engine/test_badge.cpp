// Number badges over icons.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "AppIcon.h"
#include "DibIG.h"
#include "DrawPictures.h"
#include "IDC.h"

namespace {

const TColorIG kGrey(40, 40, 40);
const TColorIG kRed(255, 128, 128);

class BadgeCanvas : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas.Crea(120, -40, 32);
    canvas.SetAllPixels(kGrey);
    dc.SetTarget(&canvas);
  }
  TRectIG Ink() const { return draw_test::InkBox(canvas, kGrey); }
  // A digest of every pixel's colour.
  uint64_t Pixels() const {
    // Each pixel's colour is mixed in by xor and then by a multiplication that wraps modulo 2^64,
    // so the result depends on where the colours are, not just on which ones occur.
    uint64_t digest = 1469598103934665603ULL;
    for (int y = 0; y < canvas.AbsHeight(); ++y)
      for (int x = 0; x < canvas.Width(); ++x) digest = (digest ^ canvas.GetPixel(x, y).GetRGB()) * 1099511628211ULL;
    return digest;
  }
  bool Draw(const char* text, const TRectIG& rect, bool ring = true) {
    // Starting again from grey makes Ink and Pixels tell of this one drawing.
    canvas.SetAllPixels(kGrey);
    return TAppIcon::GetThis()->Pinta_IconoBadgeNumber(dc, rect, text, kRed, ring);
  }

  TDibIG canvas;
  IDC dc;
};

TEST_F(BadgeCanvas, TheBadgeHoldsItsNumberInTheTopRightCorner) {
  ASSERT_TRUE(Draw("7", TRectIG(20, 0, 120, 40)));
  // The rectangle is 40 high and ends at 120, so a round badge starts at 120 - 40 = 80, not at the
  // rectangle's left edge of 20.
  const TRectIG ink = Ink();
  EXPECT_EQ(ink, TRectIG(80, 0, 120, 40)) << "a circle as high as the rectangle, at its right";
  EXPECT_TRUE(canvas.GetPixel(100, 3).SameRGB(kRed) || canvas.GetPixel(100, 3).SameRGB(TColorIG(255, 255, 255)));
  const uint64_t seven = Pixels();
  Draw("8", TRectIG(20, 0, 120, 40));
  EXPECT_NE(Pixels(), seven) << "the number is drawn";
  Draw("7", TRectIG(20, 0, 120, 40), false);
  EXPECT_NE(Pixels(), seven) << "the ring";

  ASSERT_TRUE(Draw("1234", TRectIG(20, 0, 120, 40)));
  EXPECT_LT(Ink().left, 80) << "a longer number makes a pill";
  EXPECT_EQ(Ink().right, 120);
  ASSERT_TRUE(Draw("123456789012345678901234567890", TRectIG(20, 0, 120, 40)));
  EXPECT_GE(Ink().left, 20) << "never wider than the rectangle";
}

TEST_F(BadgeCanvas, NothingIsDrawnWithoutATextOrARoom) {
  EXPECT_EQ(TAppIcon::GetThis(), TAppIcon::GetThis());
  struct Case {
    const char* text;
    TRectIG rect;
    bool drawn;
  };
  // The fifth rectangle's width, INT_MAX - INT_MIN, does not fit in an int, yet the call has to
  // report a badge drawn. The last one starts at -30, so part of it lies outside the canvas.
  const Case cases[] = {{nullptr, TRectIG(0, 0, 40, 40), false},
                        {"", TRectIG(0, 0, 40, 40), false},
                        {"3", TRectIG(0, 0, 0, 40), false},
                        {"3", TRectIG(40, 40, 0, 0), false},
                        {"3", TRectIG(INT_MIN, INT_MIN, INT_MAX, INT_MAX), true},
                        {"3", TRectIG(-30, -30, 10, 10), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text == nullptr ? "null" : c.text);
    EXPECT_EQ(Draw(c.text, c.rect), c.drawn);
    // A refused call must leave the grey canvas untouched, which gives an empty ink box.
    if (!c.drawn) {
      EXPECT_EQ(Ink(), TRectIG());
    }
  }
}

}  // namespace
