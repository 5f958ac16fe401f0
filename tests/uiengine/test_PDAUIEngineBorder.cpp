/*
 * Checks how a border text is parsed, painted, measured and cached. The fixture points the global
 * skin settings at its own copy, so a test sets the UI scale there before it calls Parse, Write or
 * Read. Painting tests parse a text, draw it on a small white canvas and probe single pixels by
 * letter. The others read the parsed fields, compare side widths with the deflated rectangle, or
 * send a border through a file written at one scale and read at another.
 */
#include "PDAUIEngineBorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DibIG.h"
#include "FicheroITV.h"
#include "IDC.h"
#include "PDAUIEngineSkinSettings.h"
#include "TempFolder.h"

namespace {

const TColorIG kRed(255, 0, 0);
const TColorIG kBlue(0, 0, 255);
const TColorIG kWhite(255, 255, 255);

class Border : public ::testing::Test {
 protected:
  // The global holds a bare pointer into this fixture, so the destructor clears it; otherwise it
  // would point at dead settings after the test.
  Border() { g_skinSettings = &settings; }
  ~Border() override { g_skinSettings = nullptr; }

  // Paints the border on a white 13 x 13 bitmap over (1, 1, 11, 11).
  void PaintOn(const TPDAUIEngineBorder& border) {
    // A failed ASSERT_TRUE leaves only this helper, so the calling test still goes on to its
    // probes.
    ASSERT_TRUE(canvas.Crea(13, -13, 32));
    // The canvas is shared by all cases of a loop, so it is whitened on each call to keep lines of
    // the previous case out of the probes.
    canvas.SetAllPixels(kWhite);
    IDC dc(&canvas);
    border.Paint(dc, TRectIG(1, 1, 11, 11));
  }
  char At(int x, int y) const {
    const TColorIG c = canvas.GetPixel(x, y);
    // A colour other than the three, such as a blended one, reads as '?' and so fails every probe.
    return c == kRed ? 'r' : c == kBlue ? 'b' : c == kWhite ? 'w' : '?';
  }

  TPDAUIEngineSkinSettings settings;
  TDibIG canvas;
};

TEST_F(Border, EveryKindPaintsItsLines) {
  struct Probe {
    int x, y;
    char colour;
  };
  struct Case {
    const char* text;
    std::vector<Probe> probes;
  };
  // The edges differ by kind. Solid 2 fills columns 1 and 2 and, on the right, 9 and 10, leaving
  // 11 white, while Right 2 fills 10 and 11. Some combined kinds draw a side one pixel thick
  // whatever the width: LeftTop 2 has column 1 red and column 2 white, but rows 1 and 2 both red.
  const Case kCases[] = {
      {"Solid 2 red blue", {{1, 1, 'r'}, {2, 5, 'r'}, {3, 5, 'w'}, {10, 5, 'r'}, {9, 5, 'r'}, {8, 5, 'w'}, {11, 5, 'w'}}},
      {"Round 2 red 8", {{6, 1, 'r'}, {6, 2, 'r'}, {6, 6, 'w'}, {0, 6, 'w'}}},
      {"Outset 2 red blue", {{1, 5, 'r'}, {5, 1, 'r'}, {2, 5, 'r'}, {10, 5, 'b'}, {9, 5, 'b'}, {5, 10, 'b'}, {5, 5, 'w'}}},
      {"Groove 2 red blue", {{1, 5, 'r'}, {2, 5, 'b'}, {3, 5, 'w'}}},
      {"Top 2 red blue", {{5, 1, 'r'}, {5, 2, 'r'}, {5, 3, 'w'}, {5, 10, 'w'}}},
      {"Left 2 red blue", {{1, 5, 'r'}, {2, 5, 'r'}, {3, 5, 'w'}}},
      {"Right 2 red blue", {{11, 5, 'r'}, {10, 5, 'r'}, {9, 5, 'w'}}},
      {"Bottom 2 red blue", {{5, 11, 'r'}, {5, 10, 'r'}, {5, 9, 'w'}}},
      {"BottomOutset 2 red blue", {{5, 10, 'r'}, {5, 9, 'r'}, {5, 8, 'b'}, {5, 7, 'w'}}},
      {"LeftRightBottom 2 red blue", {{1, 5, 'r'}, {11, 5, 'r'}, {5, 11, 'r'}, {5, 1, 'w'}}},
      {"LeftRightTop 2 red blue", {{5, 1, 'r'}, {5, 2, 'w'}, {2, 5, 'r'}, {10, 5, 'r'}}},
      {"RightBottom 2 red blue", {{10, 5, 'r'}, {5, 10, 'r'}, {1, 5, 'w'}}},
      {"LeftBottom 2 red blue", {{1, 5, 'r'}, {2, 5, 'w'}, {5, 10, 'r'}, {5, 11, 'r'}}},
      {"LeftTop 2 red blue", {{1, 5, 'r'}, {5, 1, 'r'}, {5, 2, 'r'}, {5, 3, 'w'}, {2, 5, 'w'}, {5, 0, 'w'}}},
      {"None", {{1, 1, 'w'}, {5, 5, 'w'}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    TPDAUIEngineBorder border;
    border.Parse(DString(c.text));
    PaintOn(border);
    for (const Probe& p : c.probes) {
      SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
      EXPECT_EQ(At(p.x, p.y), p.colour);
    }
  }
}

TEST_F(Border, DottedFramesWithTheHatch) {
  TPDAUIEngineBorder border;
  border.Parse(DString("Dotted 1 red"));
  PaintOn(border);
  int red = 0;
  // Counts the ten pixels of the top line; a dotted line must colour some of them but not all.
  for (int x = 1; x <= 10; ++x) red += At(x, 1) == 'r';
  EXPECT_GT(red, 0);
  EXPECT_LT(red, 10);
  EXPECT_EQ(At(5, 5), 'w');
}

TEST_F(Border, ParsesAtTheUiScale) {
  settings.uiScale = 1.5f;
  TPDAUIEngineBorder border;
  border.Parse(DString("Solid 2 #FF0000"));
  EXPECT_EQ(border.kind, TPDAUIEngineBorder::kSolid);
  // 2 at scale 1.5 is 3.
  EXPECT_EQ(border.width, 3);
  // With one colour in the text, color2 comes out as its inverse: 255 - 255 = 0 and 255 - 0 = 255,
  // so red gives (0, 255, 255).
  EXPECT_EQ(border.color2, TColorIG(0, 255, 255));
  EXPECT_EQ(border.GetBottomWidth(), 3);

  TPDAUIEngineBorder dashed;
  dashed.Parse(DString("Dashed 1 #000000"));
  EXPECT_EQ(dashed.kind, TPDAUIEngineBorder::kSolid);

  TPDAUIEngineBorder round;
  round.Parse(DString("Round 1 #000000 5"));
  // 5 at 1.5 is 7.5, and the fraction is dropped rather than rounded up to 8.
  EXPECT_EQ(round.radius, 7);
  EXPECT_EQ(round.kind, TPDAUIEngineBorder::kRound);

  TPDAUIEngineBorder radius;
  radius.Parse(DString("Radius 4"));
  EXPECT_EQ(radius.radius, 6);
  EXPECT_EQ(radius.kind, TPDAUIEngineBorder::kNone);
  EXPECT_EQ(radius.width, 0);
  // A kind without a colour, an empty text and an unknown word leave the radius and kind from the
  // earlier Parse in place.
  for (const char* ignored : {"Solid 2", "", "Thick"}) {
    radius.Parse(DString(ignored));
    EXPECT_EQ(radius.radius, 6);
    EXPECT_EQ(radius.kind, TPDAUIEngineBorder::kNone);
  }
  TPDAUIEngineBorder translucent;
  translucent.Parse(DString("Solid 1 #FF000080"));
  // The last two hex digits are the alpha: 80 is 128.
  EXPECT_EQ(translucent.alpha, 128);
  translucent.Parse(DString("None"));
  EXPECT_EQ(translucent.kind, TPDAUIEngineBorder::kNone);
  // None resets the kind but keeps the old width, so a width above 0 does not mean that there is a
  // border.
  EXPECT_EQ(translucent.width, 1);
}

TEST_F(Border, SideWidthsAndDeflate) {
  struct Case {
    const char* kind;
    int top, bottom, left, right;
    TRectIG deflated;  // of (0, 0, 20, 20) at width 2
  };
  // Side widths and the deflated rectangle follow separate rules per kind. Top 2 reports a top
  // width of 2 yet leaves the rectangle alone, and RightBottom 2 reports nothing on the left but
  // still moves the left side in by 1. BottomOutset reports twice its width.
  const Case kCases[] = {
      {"Solid", 2, 2, 2, 2, {1, 1, 19, 19}},        {"Top", 2, 0, 0, 0, {0, 0, 20, 20}},
      {"Left", 0, 0, 2, 0, {1, 0, 20, 20}},         {"Right", 0, 0, 0, 2, {0, 0, 19, 20}},
      {"Bottom", 0, 2, 0, 0, {0, 0, 20, 19}},       {"BottomOutset", 0, 4, 0, 0, {1, 1, 19, 19}},
      {"LeftRightBottom", 0, 2, 2, 2, {1, 1, 19, 19}}, {"LeftRightTop", 2, 0, 2, 2, {0, 1, 20, 20}},
      {"RightBottom", 0, 2, 0, 2, {1, 1, 19, 19}},  {"LeftBottom", 0, 2, 2, 0, {1, 0, 20, 19}},
      {"LeftTop", 2, 0, 2, 0, {0, 0, 20, 20}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.kind);
    TPDAUIEngineBorder border;
    border.Parse(DString(c.kind) + " 2 red");
    EXPECT_EQ(border.GetTopWidth(), c.top);
    EXPECT_EQ(border.GetBottomWidth(), c.bottom);
    EXPECT_EQ(border.GetLeftWidth(), c.left);
    EXPECT_EQ(border.GetRightWidth(), c.right);
    TRectIG rect(0, 0, 20, 20);
    border.Deflate(rect);
    EXPECT_EQ(rect, c.deflated);
  }
  TPDAUIEngineBorder wide;
  wide.Parse(DString("Solid 8 red"));
  TRectIG rect(0, 0, 20, 20);
  wide.Deflate(rect);
  // Width 8 leaves a 20 x 20 rectangle untouched, which is why the same rect can serve for width 6
  // below.
  EXPECT_EQ(rect, TRectIG(0, 0, 20, 20));
  wide.Parse(DString("Solid 6 red"));
  wide.Deflate(rect);
  EXPECT_EQ(rect, TRectIG(4, 4, 16, 16));
}

TEST_F(Border, CacheKeepsWidthAndRadiusAtUnitScale) {
  TempFolder folder;
  const DString path(folder.Path(u"border.bin").c_str());
  settings.uiScale = 1.5f;
  TPDAUIEngineBorder written;
  written.Parse(DString("Round 2 #FF0000 #0000FF80"));
  EXPECT_EQ(written.radius, 0);  // a colour word read as the radius
  // Set by hand, because the text left the radius at 0 and a zero would show no scaling.
  written.radius = 9;
  TFicheroITV out;
  ASSERT_TRUE(out.Abre(path, kFitxWrite | kFitxBinary));
  written.Write(out);
  // The file is closed before the same path is opened for reading.
  ASSERT_TRUE(out.CierraEx());
  // The scale changes between writing and reading, so values stored in scaled pixels would come
  // back wrong.
  settings.uiScale = 2.0f;
  TFicheroITV in;
  ASSERT_TRUE(in.Abre(path, kFitxRead | kFitxBinary));
  TPDAUIEngineBorder read;
  read.Read(in);
  EXPECT_FALSE(in.Failed());
  EXPECT_EQ(read.kind, TPDAUIEngineBorder::kRound);
  EXPECT_EQ(read.width, 4);   // 3 at 1.5 is 2 at 1, 4 at 2
  EXPECT_EQ(read.radius, 12);  // 9 at 1.5 is 6 at 1
  EXPECT_EQ(read.color, kRed);
  EXPECT_EQ(read.color2, kBlue);
  EXPECT_EQ(read.alpha, 128);
}

}  // namespace
