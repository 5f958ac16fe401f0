/*
 * Turns a number and a unit kind into pixels and text, and checks margins, paddings and their
 * binary cache form on top of that. The fixture fixes the sizes of the screen, the element and its
 * parent, so the expected numbers can be worked out by hand. The tests then change the scale or
 * the screen width on the engine itself and ask again, because results must follow the current
 * settings. The cache test writes at one scale and reads at another.
 */
#include "PDAUIEngineLength.h"

#include <gtest/gtest.h>

#include "EngineTesting.h"
#include "FicheroITV.h"
#include "TempFolder.h"
#include "TestPeer.h"

namespace {

class Lengths : public ::testing::Test {
 protected:
  Lengths() : engine(240, 320) {
    // 254 dots per inch: 10 dots per millimetre, so one unit is 7 x 10 pixels.
    TTestPeer::PhysicalWidth(engine) = 254;
    TTestPeer::PhysicalHeight(engine) = 254;
    parentElement.SetBounds(0, 0, 200, 100);
    element.SetBounds(0, 0, 100, 60);
    element.parent = &parentElement;
  }

  zw_uitest::TestEngine engine;
  zw_uitest::ProbeElement parentElement;
  zw_uitest::ProbeElement element;
};

TEST_F(Lengths, EveryUnitKindInPixelsAndTextAtScalesOneAndTwo) {
  struct Case {
    int n;
    int kind;
    int pixels;
    const char* textAt1;
    const char* textAt2;
  };
  // Kinds 4 to 6 measure the element (100 x 60), 7 to 9 the screen (240 x 320) and 10 to 12 the
  // parent (200 x 100). Each trio takes the mean of both sides, then the width, then the height:
  // 50% is half of (240 + 320) / 2, so 140. Kinds 13 and -1 are out of range and give -1 and an
  // empty text.
  const Case kCases[] = {
      {15, 0, 15, "15.0", "7.5"},         {3, 1, 210, "3mpa", "3mpa"},     {3, 2, 105, "3hmpa", "3hmpa"},
      {8, 3, 64, "8ompa", "8ompa"},   {50, 4, 40, "50#", "50#"},       {50, 5, 50, "50#w", "50#w"},
      {50, 6, 30, "50#h", "50#h"},    {50, 7, 140, "50%", "50%"},      {50, 8, 120, "50%w", "50%w"},
      {50, 9, 160, "50%h", "50%h"},   {10, 10, 15, "10@", "10@"},      {25, 11, 50, "25@w", "25@w"},
      {25, 12, 25, "25@h", "25@h"},   {-50, 8, -120, "-50%w", "-50%w"}, {5, 13, -1, "", ""},
      {5, -1, -1, "", ""},
  };
  for (float scale : {1.0f, 2.0f}) {
    // Pixels stay the same at both scales. The text of kind 0 alone is divided by the scale: 15 /
    // 2 gives 7.5.
    engine.skinSettings.uiScale = scale;
    for (const Case& c : kCases) {
      SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at scale " << scale);
      EXPECT_EQ(engine.LengthToPixels(c.n, c.kind, &element), c.pixels);
      EXPECT_STREQ(engine.LengthToText(c.n, c.kind).Get_str(), scale == 1.0f ? c.textAt1 : c.textAt2);
    }
  }
  EXPECT_EQ(engine.PhysicalToPixels(3, 0), -1);
  EXPECT_EQ(engine.LengthToPixels(10, 10, nullptr), 0);  // no element, no geometry
  engine.ResetPhysicalScreenSize();
  EXPECT_EQ(engine.PhysicalToPixels(3, 1), 0);
}

TEST_F(Lengths, MarginsAndPaddings) {
  TPDAUIEngineMargin margin;
  margin.top = 10;
  margin.topPercent = true;
  margin.left = 7;
  EXPECT_EQ(margin.GetTop(), 32);  // 10% of 320
  EXPECT_EQ(margin.GetLeft(), 7);
  margin.Clear();
  // Clear zeroes the value but leaves the percent flag set.
  EXPECT_EQ(margin.GetTop(), 0);
  EXPECT_TRUE(margin.topPercent);

  TPDAUIEnginePadding padding(&engine, &element);
  padding.raw[TPDAUIEnginePadding::kLeft] = 10;
  padding.unit[TPDAUIEnginePadding::kLeft] = kUnitScreenWidth;
  padding.pixels[TPDAUIEnginePadding::kTop] = 4;
  EXPECT_EQ(padding.GetLeft(), 24);
  engine.skinSettings.screenWidth = 480;  // follows the screen with no setter
  EXPECT_EQ(padding.GetLeft(), 48);
  padding.AddToAll(5);
  EXPECT_EQ(padding.GetTop(), 9);
  EXPECT_EQ(padding.GetLeft(), 48);  // a side with a unit converts again
  EXPECT_TRUE(RectContainsPoint(TRectIG(0, 0, 2, 2), TPointIG(0, 0)));
  // The right and bottom edges are outside the rectangle: x = 2 already fails.
  EXPECT_FALSE(RectContainsPoint(TRectIG(0, 0, 2, 2), TPointIG(2, 1)));
}

TEST_F(Lengths, CacheStoresPixelsAtScaleOne) {
  TempFolder folder;
  const DString path(folder.Path(u"lengths.bin").c_str());
  engine.skinSettings.uiScale = 1.5f;
  TPDAUIEngineMargin margin;
  margin.left = 7;     // 5 is the least that gives 7 at 1.5; read at 2: 10
  margin.top = 30;     // a percentage is kept
  margin.topPercent = true;
  margin.right = 300;  // beyond a byte: 200 wraps to -56, read at 2: -112
  TPDAUIEnginePadding padding(&engine, &element);
  padding.pixels[0] = 9;  // 6, read at 2: 12
  padding.raw[0] = 9;
  padding.unit[1] = kUnitScreenHeight;
  padding.raw[1] = 25;
  padding.pixels[1] = 80;
  TFicheroITV out;
  ASSERT_TRUE(out.Abre(path, kFitxWrite | kFitxBinary));
  margin.Write(out);
  padding.Write(out);
  ASSERT_TRUE(out.CierraEx());

  // Reading at a scale other than the one used for writing shows that the file holds neither
  // scale's pixels.
  engine.skinSettings.uiScale = 2.0f;
  TFicheroITV in;
  ASSERT_TRUE(in.Abre(path, kFitxRead | kFitxBinary));
  TPDAUIEngineMargin readMargin;
  TPDAUIEnginePadding readPadding(&engine, &element);
  // The margin was written first, so it must be read first.
  readMargin.Read(in);
  readPadding.Read(in);
  EXPECT_FALSE(in.Failed());
  EXPECT_EQ(readMargin.left, 10);
  EXPECT_EQ(readMargin.top, 30);
  EXPECT_TRUE(readMargin.topPercent);
  EXPECT_EQ(readMargin.right, -112);
  EXPECT_EQ(readPadding.pixels[0], 12);
  EXPECT_EQ(readPadding.raw[0], 12);
  EXPECT_EQ(readPadding.unit[1], kUnitScreenHeight);
  EXPECT_EQ(readPadding.raw[1], 25);
  EXPECT_EQ(readPadding.GetTop(), 80);  // 25% of 320
}

}  // namespace
