// Colours, rectangles and font values of the engine.
#include <gtest/gtest.h>

#include "ColorIG.h"
#include "FontIG.h"
#include "RectIG.h"

namespace {

// Six hex digits give alpha 255; eight carry the alpha last, so "#00ff0080" ends in hex 80, which
// is 128. Names match in any case, and spaces around the text are ignored.
TEST(ColorIG, DecodesSkinColourTexts) {
  struct Case {
    const char* text;
    TColorIG expected;
  };
  const Case cases[] = {
      {"#FF0000", TColorIG(255, 0, 0, 255)},
      {"#00ff0080", TColorIG(0, 255, 0, 128)},
      {"#0A0B0C", TColorIG(10, 11, 12, 255)},
      {"  #123456 ", TColorIG(0x12, 0x34, 0x56, 255)},
      {"red", TColorIG(255, 0, 0, 255)},
      {"DarkSlateGray", TColorIG(0x2F, 0x4F, 0x4F, 255)},
      {"YELLOWGREEN", TColorIG(0x9A, 0xCD, 0x32, 255)},
      {"aliceblue", TColorIG(0xF0, 0xF8, 0xFF, 255)},
      {"transparent", TColorIG(0, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Neither starting value is expected by any case, so a decoder that returned true without
    // writing both outputs would fail.
    TColorIG colour(1, 2, 3, 4);
    int alpha = -1;
    EXPECT_TRUE(colour.DecodeFromString(c.text, &alpha));
    EXPECT_EQ(colour, c.expected);
    EXPECT_EQ(alpha, c.expected.alpha);
  }
}

TEST(ColorIG, UnreadableTextsChangeNothing) {
  const char* texts[] = {"",
                         "   ",
                         "#FF00",
                         "#FF00000",
                         "#GG0000",
                         "#FF0000FF00",
                         "notacolour",
                         "red blue",
                         "#",
                         "aliceblue1",
                         "averyveryverylongcolourname"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    TColorIG colour(1, 2, 3, 4);
    int alpha = 77;
    EXPECT_FALSE(colour.DecodeFromString(text, &alpha));
    EXPECT_EQ(colour, TColorIG(1, 2, 3, 4));
    EXPECT_EQ(alpha, 77);
  }
  TColorIG colour;
  // Null is refused like an unreadable text, and the alpha pointer may be left out.
  EXPECT_FALSE(colour.DecodeFromString(nullptr));
}

TEST(ColorIG, ValuesNegativeAndAlpha) {
  const TColorIG c(0x11, 0x22, 0x33, 200);
  EXPECT_EQ(c.GetRGB(), 0x332211u);  // red in the low byte
  EXPECT_EQ(TColorIG(0x332211u), TColorIG(0x11, 0x22, 0x33, 255));
  EXPECT_EQ(c.Negative(), TColorIG(0xEE, 0xDD, 0xCC, 200));
  TColorIG a = c;
  // SetAlpha clamps to 0..255 instead of wrapping: 300 would otherwise end as 44 in a byte.
  a.SetAlpha(300);
  EXPECT_EQ(a.alpha, 255);
  a.SetAlpha(-4);
  EXPECT_EQ(a.alpha, 0);
}

TEST(RectIG, InflateMoveAndIntersect) {
  TRectIG r(10, 20, 30, 40);
  // A negative amount shrinks every side: left 10 + 2 = 12, top 20 + 3 = 23, right 30 - 2 = 28,
  // bottom 40 - 3 = 37.
  r.Inflate(-2, -3);
  EXPECT_EQ(r, TRectIG(12, 23, 28, 37));
  r.Desplaza(5, -5);
  EXPECT_EQ(r, TRectIG(17, 18, 33, 32));
  EXPECT_EQ(r.Width(), 16);
  EXPECT_EQ(r.Height(), 14);
  EXPECT_EQ(r.Intersect(TRectIG(0, 0, 20, 20)), TRectIG(17, 18, 20, 20));
  EXPECT_TRUE(r.Intersect(TRectIG(40, 40, 50, 50)).IsEmpty());
  // One reversed axis is enough to be empty, although the height here is 4.
  EXPECT_TRUE(TRectIG(5, 5, 1, 9).IsEmpty());
}

TEST(FontIG, CreateScalesAndCompares) {
  TFontIG f;
  EXPECT_TRUE(f.IsEmpty());
  // The size is multiplied by the scale, 12 * 1.5 = 18, and the comparison below ignores the case
  // of the face name.
  f.Create("Tahoma", 12, TFontIG::kBold, 1.5);
  EXPECT_EQ(f.Size(), 18);
  EXPECT_TRUE(f.Bold());
  EXPECT_FALSE(f.Italic());
  EXPECT_TRUE(f == TFontIG("tahoma", 18, true));
  EXPECT_FALSE(f == TFontIG("tahoma", 18, false));
  f.Create("Tahoma", 1, 0, 0.1);
  EXPECT_EQ(f.Size(), 1);  // a visible font never shrinks to nothing
}

}  // namespace
