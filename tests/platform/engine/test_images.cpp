// The lane pictures: which characters have one, their sizes, colours by
// lane state, the arrows' directions, and clear ground around them.
#include <gtest/gtest.h>

#include <string>

#include "DibIG.h"
#include "ImagenesCarril.h"

namespace {

// Where the picture's drawn pixels lie: their mean x, and the brightest grey.
void Drawn(const TDibIG& dib, double& meanX, int& brightest, int& count) {
  double sum = 0;
  count = 0;
  brightest = 0;
  for (int y = 0; y < dib.AbsHeight(); ++y) {
    for (int x = 0; x < dib.Width(); ++x) {
      const TColorIG c = dib.GetPixel(x, y);
      if (c.alpha == 0) continue;
      sum += x;
      ++count;
      brightest = std::max(brightest, int(c.red));
    }
  }
  meanX = count > 0 ? sum / count : -1;
}

}  // namespace

TEST(LanePictures, EachCharacterOfTheLaneAlphabet) {
  struct Case {
    char c;
    int width;  // 0: no picture
    int brightest;
  };
  const Case cases[] = {{'L', 32, 255}, {'s', 32, 120}, {'R', 32, 255}, {'u', 32, 120},
                        {'1', 4, 255},  {'9', 4, 255},  {'(', 4, 255},  {')', 4, 255},
                        {'0', 0, 0},    {'X', 0, 0},    {' ', 0, 0},    {'\xE9', 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.c));
    const TDibIG* dib = TImagenesCarril::GetDibLaneInfoChar(c.c);
    if (c.width == 0) {
      EXPECT_EQ(dib, nullptr);
      continue;
    }
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->Width(), c.width);
    EXPECT_EQ(dib->AbsHeight(), TImagenesCarril::kAlto);
    EXPECT_TRUE(dib->Tiene_Alphas());
    EXPECT_EQ(dib->GetPixel(0, 0).alpha, 0);  // clear ground
    double meanX;
    int brightest, count;
    Drawn(*dib, meanX, brightest, count);
    EXPECT_GT(count, 0);
    EXPECT_EQ(brightest, c.brightest);
  }
  // The same picture every time.
  EXPECT_EQ(TImagenesCarril::GetDibLaneInfoChar('L'), TImagenesCarril::GetDibLaneInfoChar('L'));
}

TEST(LanePictures, ArrowsPointTheirWay) {
  double left, straight, right;
  int brightest, count;
  Drawn(*TImagenesCarril::GetDibLaneInfoChar('L'), left, brightest, count);
  Drawn(*TImagenesCarril::GetDibLaneInfoChar('S'), straight, brightest, count);
  Drawn(*TImagenesCarril::GetDibLaneInfoChar('R'), right, brightest, count);
  EXPECT_LT(left, straight - 2);
  EXPECT_GT(right, straight + 2);
  EXPECT_NEAR(straight, 15.5, 1.0);
}
