// The drawing context's primitives, clip stack, recording and double buffer,
// checked pixel by pixel on an 8 x 6 canvas.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "DrawPictures.h"
#include "IDC.h"
#include "zw_display.h"

using draw_test::Picture;

namespace {

// In the expected pictures '#' stands for white, 'r' for red, '.' for the black canvas and 'h' for
// white at about half opacity over black.
const TColorIG kWhite(255, 255, 255);
const TColorIG kRed(255, 0, 0);

// A black 8 x 6 canvas with a white 1-pixel pen and a white brush.
class Canvas : public ::testing::Test {
 protected:
  void SetUp() override {
    bitmap.Crea(8, 6, 32);
    bitmap.SetAllPixels(TColorIG(0, 0, 0));
    dc.SetTarget(&bitmap);
    dc.SetPen(kWhite, 1);
    dc.SetBrush(kWhite);
  }
  // Reads the bitmap itself rather than asking the context, so what is compared is the pixels that
  // really arrived.
  Picture Read() const { return draw_test::Read(bitmap); }

  TDibIG bitmap;
  IDC dc;
};

// One drawing and the picture it must leave on a fresh canvas: six strings of eight characters,
// top row first.
struct Case {
  const char* name;
  std::function<void(IDC&)> draw;
  Picture expected;
};

// Each case gets its own bitmap and context, so a pen, hatch or clip set by one case cannot leak
// into the next. The check is an EXPECT, so a failing case does not stop the ones after it.
void RunCases(const Case* cases, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    // Adds the case's name to a failure message, which would otherwise point at the same EXPECT_EQ
    // line for every case.
    SCOPED_TRACE(cases[i].name);
    TDibIG bitmap;
    bitmap.Crea(8, 6, 32);  // bottom-up on purpose: rows are counted from the top
    bitmap.SetAllPixels(TColorIG(0, 0, 0));
    IDC dc(&bitmap);
    dc.SetPen(kWhite, 1);
    dc.SetBrush(kWhite);
    cases[i].draw(dc);
    EXPECT_EQ(draw_test::Read(bitmap), cases[i].expected);
  }
}

const Picture kEmpty = {"........", "........", "........", "........", "........", "........"};
const Picture kFull = {"########", "########", "########", "########", "########", "########"};

// Filled rectangles leave out their right and bottom edges: (1, 1, 4, 3) covers columns 1 to 3 and
// rows 1 to 2. The case over every edge has a width and height that do not fit in an int, so
// clipping has to come before any such subtraction or be done in a wider type. Opacity above 255
// counts as fully opaque.
TEST(DrawRectangles, FillsClipsAndIgnoresEmptyOnes) {
  const Case cases[] = {
      {"inside",
       [](IDC& dc) { dc.Rectangle(TRectIG(1, 1, 4, 3)); },
       {"........", ".###....", ".###....", "........", "........", "........"}},
      {"over the left edge",
       [](IDC& dc) { dc.Rectangle(TRectIG(-3, 1, 2, 3)); },
       {"........", "##......", "##......", "........", "........", "........"}},
      {"over the top edge",
       [](IDC& dc) { dc.Rectangle(TRectIG(1, -3, 3, 2)); },
       {".##.....", ".##.....", "........", "........", "........", "........"}},
      {"over the right edge",
       [](IDC& dc) { dc.Rectangle(TRectIG(6, 1, 12, 3)); },
       {"........", "......##", "......##", "........", "........", "........"}},
      {"over the bottom edge",
       [](IDC& dc) { dc.Rectangle(TRectIG(1, 4, 3, 9)); },
       {"........", "........", "........", "........", ".##.....", ".##....."}},
      {"over every edge",
       [](IDC& dc) { dc.Rectangle(TRectIG(INT_MIN, INT_MIN, INT_MAX, INT_MAX)); }, kFull},
      {"empty", [](IDC& dc) { dc.Rectangle(TRectIG(2, 2, 2, 5)); }, kEmpty},
      {"inverted", [](IDC& dc) { dc.Rectangle(TRectIG(5, 5, 2, 2)); }, kEmpty},
      {"far outside", [](IDC& dc) { dc.Rectangle(TRectIG(100, 100, 200, 200)); }, kEmpty},
      {"at opacity 128",
       [](IDC& dc) { dc.RectangleA(TRectIG(0, 0, 2, 1), 128); },
       {"hh......", "........", "........", "........", "........", "........"}},
      {"at opacity 0", [](IDC& dc) { dc.RectangleA(TRectIG(0, 0, 8, 6), 0); }, kEmpty},
      {"at opacity above 255", [](IDC& dc) { dc.RectangleA(TRectIG(0, 0, 8, 6), 300); }, kFull},
      {"hatched",
       [](IDC& dc) {
         // Hatch style 0 paints only rows 0 and 4 of the six covered here; the rows between keep
         // the canvas colour.
         dc.SetHatchBrush(kWhite, 0);
         dc.Rectangle(TRectIG(0, 0, 3, 6));
       },
       {"###.....", "........", "........", "........", "###.....", "........"}},
  };
  RunCases(cases, sizeof(cases) / sizeof(cases[0]));
}

// Unlike a filled rectangle, a frame draws on its right and bottom coordinates: (1, 1, 4, 3)
// reaches column 4 and row 3. That is why equal left and right give a one-pixel column instead of
// nothing, while an inverted rectangle still draws nothing.
TEST(DrawFrames, IncludeTheirRightAndBottomEdges) {
  const Case cases[] = {
      {"one pixel pen",
       [](IDC& dc) { dc.Rectangle_Vacio(TRectIG(1, 1, 4, 3)); },
       {"........", ".####...", ".#..#...", ".####...", "........", "........"}},
      {"two pixel pen",
       [](IDC& dc) {
         // The second pixel of the pen grows inward. The outer edge stays at columns 0 to 5 and
         // rows 0 to 4, which leaves a hole of columns 2 to 3 in row 2.
         dc.SetPen(kWhite, 2);
         dc.Rectangle_Vacio(TRectIG(0, 0, 5, 4));
       },
       {"######..", "######..", "##..##..", "######..", "######..", "........"}},
      {"single column",
       [](IDC& dc) { dc.Rectangle_Vacio(TRectIG(2, 1, 2, 3)); },
       {"........", "..#.....", "..#.....", "..#.....", "........", "........"}},
      {"inverted", [](IDC& dc) { dc.Rectangle_Vacio(TRectIG(4, 4, 1, 1)); }, kEmpty},
      {"dotted by the hatch brush",
       [](IDC& dc) {
         // With hatch style 2 only the frame pixels whose x + y is a multiple of 4 are drawn, for
         // example (4, 0), (7, 1) and (3, 5).
         dc.SetHatchBrush(kWhite, 2);
         dc.Rectangle_Vacio(TRectIG(0, 0, 7, 5));
       },
       {"#...#...", ".......#", "........", "........", "#.......", "...#...#"}},
      {"solid again after a new pen",
       [](IDC& dc) {
         // The order matters: a hatch brush also dots the frames, and the SetPen that follows
         // makes them solid again.
         dc.SetHatchBrush(kWhite, 2);
         dc.SetPen(kWhite, 1);
         dc.Rectangle_Vacio(TRectIG(0, 0, 2, 2));
       },
       {"###.....", "#.#.....", "###.....", "........", "........", "........"}},
      {"half outside",
       [](IDC& dc) { dc.Rectangle_Vacio(TRectIG(-2, -2, 2, 2)); },
       {"..#.....", "..#.....", "###.....", "........", "........", "........"}},
  };
  RunCases(cases, sizeof(cases) / sizeof(cases[0]));
}

// A line leaves out its end point, so direction matters: (1, 2) to (5, 2) covers columns 1 to 4,
// and the reverse covers 5 down to 2. The shallow line steps along x and rounds y: at x = 2 the
// exact y is 0.67, so the pixel goes to row 1. With no steps at all, a zero-length line draws
// nothing.
TEST(DrawLines, StopBeforeTheirEndPoint) {
  const Case cases[] = {
      {"horizontal",
       [](IDC& dc) { dc.Line(1, 2, 5, 2); },
       {"........", "........", ".####...", "........", "........", "........"}},
      {"leftward",
       [](IDC& dc) { dc.Line(5, 2, 1, 2); },
       {"........", "........", "..####..", "........", "........", "........"}},
      {"vertical",
       [](IDC& dc) { dc.Line(3, 0, 3, 4); },
       {"...#....", "...#....", "...#....", "...#....", "........", "........"}},
      {"diagonal",
       [](IDC& dc) { dc.Line(0, 0, 4, 4); },
       {"#.......", ".#......", "..#.....", "...#....", "........", "........"}},
      {"shallow",
       [](IDC& dc) { dc.Line(0, 0, 6, 2); },
       {"##......", "..###...", ".....#..", "........", "........", "........"}},
      {"two pixel pen",
       [](IDC& dc) {
         // A two pixel pen covers the step's own pixel and the one above and to the left of it.
         // Steps 1 to 3 on row 2 therefore fill columns 0 to 3 of rows 1 and 2.
         dc.SetPen(kWhite, 2);
         dc.Line(1, 2, 4, 2);
       },
       {"........", "####....", "####....", "........", "........", "........"}},
      {"three pixel pen, diagonal",
       [](IDC& dc) {
         // An odd pen is centred: each of the steps (1, 1), (2, 2) and (3, 3) stamps a 3 x 3
         // block, and the picture is their union.
         dc.SetPen(kWhite, 3);
         dc.Line(1, 1, 4, 4);
       },
       {"###.....", "####....", "#####...", ".####...", "..###...", "........"}},
      {"two pixel pen, steep",
       [](IDC& dc) {
         // The line steps along y here. The exact x passes 1.5 between rows 2 and 3, so the block
         // moves one column right there, and row 2, touched by both blocks, is three pixels wide.
         dc.SetPen(kWhite, 2);
         dc.Line(1, 0, 2, 5);
       },
       {"##......", "##......", "###.....", ".##.....", ".##.....", "........"}},
      {"pen wider than the int range",
       [](IDC& dc) {
         // Both the pen's reach and the line's length are at the limit of int, so adding or
         // doubling them in int would overflow.
         dc.SetPen(kWhite, INT_MAX);
         dc.Line(0, 0, INT_MAX, 1);
       },
       kFull},
      {"zero length", [](IDC& dc) { dc.Line(3, 3, 3, 3); }, kEmpty},
      {"across the whole int range",
       [](IDC& dc) { dc.Line(INT_MIN, 3, INT_MAX, 3); },
       {"........", "........", "........", "########", "........", "........"}},
      {"steep from far away",
       [](IDC& dc) { dc.Line(2, INT_MIN, 2, INT_MAX); },
       {"..#.....", "..#.....", "..#.....", "..#.....", "..#.....", "..#....."}},
      {"three pixel pen, leftward",
       [](IDC& dc) {
         // Steps 6, 5 and 4 are drawn and 3 is left out, but the centred pen reaches one pixel
         // further each way, giving columns 3 to 7.
         dc.SetPen(kWhite, 3);
         dc.Line(6, 3, 3, 3);
       },
       {"........", "........", "...#####", "...#####", "...#####", "........"}},
      {"two pixel pen, upward",
       [](IDC& dc) {
         // Steps run over rows 4, 3 and 2; the pen's extra pixel lies above each step, so row 1 is
         // covered although the end point itself is not drawn.
         dc.SetPen(kWhite, 2);
         dc.Line(5, 4, 5, 1);
       },
       {"........", "....##..", "....##..", "....##..", "....##..", "........"}},
      {"horizontal, half outside",
       [](IDC& dc) {
         // The pen's upper row falls on row -1 and is cut off, leaving one visible row.
         dc.SetPen(kWhite, 2);
         dc.Line(-3, 0, 3, 0);
       },
       {"###.....", "........", "........", "........", "........", "........"}},
      {"vertical, past the bottom",
       [](IDC& dc) { dc.Line(7, 3, 7, 40); },
       {"........", "........", "........", ".......#", ".......#", ".......#"}},
      {"two pixel pen, steep, past the top and the bottom",
       [](IDC& dc) {
         // Cutting the line must not change its slope or rounding. Over the whole line x is 2 + (y
         // + 3) / 5, so row 5 gives 3.6 and lands on column 4; a line restarted at the canvas edge
         // could round differently.
         dc.SetPen(kWhite, 2);
         dc.Line(2, -3, 5, 12);
       },
       {"..##....", "..##....", "..##....", "..##....", "..###...", "...##..."}},
      {"three pixel pen, shallow, past both sides",
       [](IDC& dc) {
         dc.SetPen(kWhite, 3);
         dc.Line(-4, 1, 12, 4);
       },
       {"........", "#####...", "########", "########", "...#####", "........"}},
      {"zero-width pen draws one pixel wide",
       [](IDC& dc) {
         dc.SetPen(kWhite, 0);
         dc.Line(1, 1, 6, 1);
       },
       {"........", ".#####..", "........", "........", "........", "........"}},
  };
  RunCases(cases, sizeof(cases) / sizeof(cases[0]));
}

// Rounded shapes, gradients and ellipses all leave out the right and bottom edges, the rounded
// frame included: (0, 0, 8, 6) ends at column 7 and row 5, unlike the square frame. A radius
// larger than the shape allows is cut down, so 50 on a height of 4 still gives an ordinary rounded
// shape.
TEST(DrawShapes, RoundedGradientsEllipsesPolygonsAndPixels) {
  const Case cases[] = {
      {"rounded, filled",
       [](IDC& dc) { dc.Rectangle_Arrodonit(TRectIG(0, 0, 8, 6), 2); },
       {".######.", "########", "########", "########", "########", ".######."}},
      {"rounded, radius 0 is square",
       [](IDC& dc) { dc.Rectangle_Arrodonit(TRectIG(1, 1, 4, 3), 0); },
       {"........", ".###....", ".###....", "........", "........", "........"}},
      {"rounded frame",
       [](IDC& dc) { dc.Rectangle_Arrodonit_Vacio(TRectIG(0, 0, 8, 6), 2); },
       {".######.", "#......#", "#......#", "#......#", "#......#", ".######."}},
      {"rounded frame, pen wider than the radius",
       [](IDC& dc) {
         // The hole is what remains after taking two pixels off each side: columns 2 to 5 of rows
         // 2 and 3.
         dc.SetPen(kWhite, 2);
         dc.Rectangle_Arrodonit_Vacio(TRectIG(0, 0, 8, 6), 3);
       },
       {".######.", "########", "##....##", "##....##", "########", ".######."}},
      {"rounded frame, corners of the hole below those of the frame",
       [](IDC& dc) {
         // The hole has round corners of its own, so pixels such as (2, 1), inside the hole's
         // bounding box, still belong to the frame.
         dc.SetPen(kWhite, 1);
         dc.Rectangle_Arrodonit_Vacio(TRectIG(1, 0, 7, 6), 5);
       },
       {"..####..", ".##..##.", ".#....#.", ".#....#.", ".##..##.", "..####.."}},
      {"rounded, hatched",
       [](IDC& dc) {
         // Hatch style 5 crosses both diagonals: a pixel is drawn where x + y or x - y is a
         // multiple of 4. The corner (0, 0) is drawn, so a radius of 1 cuts nothing off.
         dc.SetHatchBrush(kWhite, 5);
         dc.Rectangle_Arrodonit(TRectIG(0, 0, 8, 6), 1);
       },
       {"#...#...", ".#.#.#.#", "..#...#.", ".#.#.#.#", "#...#...", ".#.#.#.#"}},
      {"rounded, radius beyond half the height",
       [](IDC& dc) { dc.Rectangle_Arrodonit(TRectIG(0, 0, 8, 4), 50); },
       {".######.", "########", "########", ".######.", "........", "........"}},
      {"rounded over the whole int range",
       [](IDC& dc) { dc.Rectangle_Arrodonit(TRectIG(INT_MIN, INT_MIN, INT_MAX, INT_MAX), 3); },
       kFull},
      {"rounded frame over the whole int range",
       [](IDC& dc) {
         // The border lies far outside the canvas and the hole covers all of it, so nothing is
         // drawn, whereas the filled shape of the same size fills everything.
         dc.Rectangle_Arrodonit_Vacio(TRectIG(INT_MIN, INT_MIN, INT_MAX, INT_MAX), 3);
       },
       kEmpty},
      {"ellipse over the whole int range",
       [](IDC& dc) { dc.Ellipse(TRectIG(INT_MIN, INT_MIN, INT_MAX, INT_MAX)); }, kFull},
      {"gradient over the whole int range",
       [](IDC& dc) {
         // Both ends are white, so the result does not depend on the position within the gradient;
         // only the arithmetic on the huge extent is at stake.
         dc.RectangleGradient(TRectIG(INT_MIN, INT_MIN, INT_MAX, INT_MAX), true, kWhite, kWhite);
       },
       kFull},
      {"vertical gradient",
       [](IDC& dc) { dc.RectangleGradient(TRectIG(0, 0, 2, 3), false, TColorIG(0, 0, 0), kWhite); },
       {"........", "hh......", "##......", "........", "........", "........"}},
      {"horizontal gradient",
       [](IDC& dc) { dc.RectangleGradient(TRectIG(0, 0, 3, 1), true, TColorIG(0, 0, 0), kWhite); },
       {".h#.....", "........", "........", "........", "........", "........"}},
      {"gradient of opacity",
       [](IDC& dc) {
         // Opacity is interpolated like the colour channels. The first row is exactly the start
         // colour, here fully transparent, the last exactly the end colour, and the middle one is
         // half way.
         dc.RectangleGradient(TRectIG(0, 0, 1, 3), false, TColorIG(255, 255, 255, 0), kWhite);
       },
       {"........", "h.......", "#.......", "........", "........", "........"}},
      {"ellipse with a red pen",
       [](IDC& dc) {
         // The pen draws the outline inside the rectangle and the brush fills what is left, here
         // the 3 x 3 middle.
         dc.SetPen(kRed, 1);
         dc.Ellipse(TRectIG(0, 0, 5, 5));
       },
       {".rrr....", "r###r...", "r###r...", "r###r...", ".rrr....", "........"}},
      {"triangle",
       [](IDC& dc) {
         // Row y gets 6 - y pixels: the pixels along the sloping edge are left out, as are the
         // ones at the vertices (6, 0) and (0, 6).
         const TPointIG points[] = {{0, 0}, {6, 0}, {0, 6}};
         dc.Polygon(points, 3);
       },
       {"######..", "#####...", "####....", "###.....", "##......", "#......."}},
      {"pixels at opacity, outside ignored",
       [](IDC& dc) {
         // Without the last argument a pixel is drawn fully opaque. Column -1 and column 8 are the
         // nearest ones outside the canvas on either side.
         dc.SetPixel(0, 0, kWhite, 128);
         dc.SetPixel(1, 0, kRed);
         dc.SetPixel(-1, 0, kWhite);
         dc.SetPixel(8, 5, kWhite);
       },
       {"hr......", "........", "........", "........", "........", "........"}},
  };
  RunCases(cases, sizeof(cases) / sizeof(cases[0]));
}

// Every shape is drawn relative to an origin passed in, so the shared helper can choose where it
// lies. The lambdas capture the two colours by reference, so they must not be kept beyond this
// test.
TEST(DrawClipping, EveryShapeIsCutAtEveryEdge) {
  // The three channels of the first colour all differ, so a mix-up between them would show. The
  // second one is partly transparent, which makes the gradients blend opacity as well as colour.
  const TColorIG grey(90, 160, 30), blue(0, 0, 255, 100);
  struct Shape {
    const char* name;
    std::function<void(IDC&, int, int)> draw;
  };
  const Shape shapes[] = {
      {"rectangle", [&](IDC& dc, int x, int y) { dc.Rectangle(TRectIG(x, y, x + 5, y + 4)); }},
      {"rectangle at an opacity",
       [&](IDC& dc, int x, int y) {
         dc.SetBrush(grey);
         dc.RectangleA(TRectIG(x, y, x + 5, y + 4), 100);
       }},
      {"hatched rectangle",
       [&](IDC& dc, int x, int y) {
         dc.SetHatchBrush(grey, 5);
         dc.Rectangle(TRectIG(x, y, x + 7, y + 5));
       }},
      {"frame",
       [&](IDC& dc, int x, int y) {
         dc.SetPen(grey, 2);
         dc.Rectangle_Vacio(TRectIG(x, y, x + 5, y + 4));
       }},
      {"rounded", [&](IDC& dc, int x, int y) { dc.Rectangle_Arrodonit(TRectIG(x, y, x + 7, y + 5), 2); }},
      {"rounded frame",
       [&](IDC& dc, int x, int y) {
         dc.SetPen(grey, 2);
         dc.Rectangle_Arrodonit_Vacio(TRectIG(x, y, x + 7, y + 5), 3);
       }},
      {"vertical gradient",
       [&](IDC& dc, int x, int y) { dc.RectangleGradient(TRectIG(x, y, x + 5, y + 5), false, grey, blue); }},
      {"horizontal gradient",
       [&](IDC& dc, int x, int y) { dc.RectangleGradient(TRectIG(x, y, x + 5, y + 5), true, grey, blue); }},
      {"ellipse",
       [&](IDC& dc, int x, int y) {
         dc.SetPen(grey, 1);
         dc.Ellipse(TRectIG(x, y, x + 7, y + 5));
       }},
      {"triangle",
       [&](IDC& dc, int x, int y) {
         // None of the three edges is horizontal or vertical, so a cut at any side crosses a
         // sloping edge.
         const TPointIG points[] = {{x, y}, {x + 6, y + 1}, {x + 2, y + 5}};
         dc.Polygon(points, 3);
       }},
      {"wide line",
       [&](IDC& dc, int x, int y) {
         dc.SetPen(grey, 3);
         dc.Line(x, y + 4, x + 6, y);
       }},
      {"pixels",
       [&](IDC& dc, int x, int y) {
         // The two pixels lie apart, so near an edge one can be inside while the other is outside.
         dc.SetPixel(x, y, grey);
         dc.SetPixel(x + 2, y + 1, grey, 90);
       }},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    draw_test::ExpectCutAtEveryEdge(shape.draw);
  }
}

// Pushing narrows the clip to the overlap with the one below it; popping brings the previous one
// back, and clearing drops them all, after which the clip is the whole target.
TEST_F(Canvas, ClipStackIntersectsPopsAndClears) {
  dc.PushClipRect(TRectIG(2, 1, 6, 5));
  dc.PushClipRect(TRectIG(0, 0, 4, 3));
  // The overlap takes the larger left and top and the smaller right and bottom: (2, 1) and (4, 3).
  EXPECT_EQ(dc.GetClipRect(), TRectIG(2, 1, 4, 3));
  EXPECT_EQ(dc.GetClipDepth(), 2);
  dc.Rectangle(TRectIG(0, 0, 8, 6));
  dc.PopClipRect();
  dc.SetPen(kRed, 1);
  // After the pop the first clip, (2, 1, 6, 5), applies again, so of the full-width line only
  // columns 2 to 5 appear.
  dc.Line(0, 4, 8, 4);
  dc.ClearClipRect();
  EXPECT_EQ(dc.GetClipRect(), TRectIG(0, 0, 8, 6));
  // This pixel lies outside both earlier clips, so it shows only if clearing really removed them.
  dc.SetPixel(0, 5, kRed);
  EXPECT_EQ(Read(),
            (Picture{"........", "..##....", "..##....", "........", "..rrrr..", "r......."}));
  dc.PopClipRect();  // popping an empty stack changes nothing
  EXPECT_EQ(dc.GetClipDepth(), 0);
}

// The clip and the target have no overlap at all; that empty result must not be taken for having
// no clip.
TEST_F(Canvas, AClipOutsideTheTargetDrawsNothing) {
  dc.PushClipRect(TRectIG(20, 20, 30, 30));
  dc.Rectangle(TRectIG(0, 0, 8, 6));
  dc.Line(0, 0, 8, 6);
  dc.SetPixel(1, 1, kWhite);
  EXPECT_EQ(Read(), kEmpty);
}

TEST_F(Canvas, OnlyThirtyTwoBitTargetsAreDrawnOn) {
  TDibIG grey;
  grey.Crea(8, 6, 8);
  // A refused target also drops the earlier one: the context does not go on drawing on the
  // fixture's bitmap. Each drawing call below must then cope with a null target.
  EXPECT_FALSE(dc.SetTarget(&grey));
  EXPECT_EQ(dc.GetTarget(), nullptr);
  dc.Rectangle(TRectIG(0, 0, 8, 6));
  dc.Line(0, 0, 5, 5);
  const TPointIG points[] = {{0, 0}, {6, 0}, {0, 6}};
  dc.Polygon(points, 3);
  // The source is a valid 32-bit bitmap, so the lack of a target is the only reason for nothing to
  // be copied.
  dc.StretchDIBits(TRectIG(0, 0, 8, 6), TRectIG(0, 0, 8, 6), &bitmap);
  EXPECT_EQ(grey.GetPixel(0, 0), TColorIG(0, 0, 0));
}

// SetTarget is not called again here, so the context has to look up the bitmap's size, pixels and
// depth when it draws; values remembered from the 8 x 6 bitmap would be stale.
TEST_F(Canvas, ATargetCreatedAgainIsDrawnAtItsNewSize) {
  // A negative height makes the bitmap top-down, the opposite row order to the fixture's, and
  // still means two rows.
  bitmap.Crea(3, -2, 32);
  dc.Rectangle(TRectIG(0, 0, 8, 6));
  EXPECT_EQ(Read(), (Picture{"###", "###"}));
  bitmap.Crea(10, 7, 32);
  // Row 6 and columns 8 and 9 did not exist in the earlier sizes, so an old clip or size would cut
  // this line short.
  dc.Line(0, 6, 10, 6);
  EXPECT_EQ(Read()[6], "##########");
  TRectIG client;
  dc.GetClientRect(client);
  EXPECT_EQ(client, TRectIG(0, 0, 10, 7));
  bitmap.ConvertDIB_32_24();  // no longer a depth the context draws on
  dc.Rectangle(TRectIG(0, 0, 10, 7));
  EXPECT_EQ(Read()[0], "..........");
}

// The recording has one line per call with the arguments as given, before any clipping. The pen
// and brush set by the fixture are missing because recording starts after them.
TEST_F(Canvas, RecordingListsTheCallsAndStillDraws) {
  dc.SetRecording(true);
  dc.SetPen(kRed, 2);
  dc.Line(0, 5, 3, 5);
  dc.PushClipRect(TRectIG(0, 0, 4, 4));
  dc.RectangleA(TRectIG(1, 1, 2, 2), 128);
  EXPECT_EQ(dc.GetRecording(),
            "SetPen #FF0000 2\nLine 0 5 3 5\nPushClipRect 0,0,4,4\nRectangleA 1,1,2,2 128\n");
  // The line runs along row 5, and the two pixel pen also covers row 4 above it.
  EXPECT_EQ(draw_test::Read(bitmap)[4], "rrr.....");
  dc.ClearRecording();
  EXPECT_EQ(dc.GetRecording(), "");
}

// A font name is matched without regard to case, while a different size makes a separate font.
// Valid numbers start at 1; 0 and numbers never handed out give null.
TEST(DrawStockFonts, EqualRequestsShareOneFont) {
  const int a = IDC::CreateStockFont("arial", 12, 0, true, 1);
  const int b = IDC::CreateStockFont("Arial", 12, 0, true, 1);
  const int c = IDC::CreateStockFont("arial", 14, 0, true, 1);
  EXPECT_GE(a, 1);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  ASSERT_NE(IDC::GetStockFont(c), nullptr);
  EXPECT_EQ(IDC::GetStockFont(c)->Size(), 14);
  EXPECT_TRUE(IDC::GetStockFont(a)->Bold());
  EXPECT_EQ(IDC::GetStockFont(0), nullptr);
  EXPECT_EQ(IDC::GetStockFont(100000), nullptr);
}

TEST(DrawDoubleBuffer, PaintsKeepsAndSavesTheBackBuffer) {
  IDC dc;
  TDibIG saved;
  EXPECT_FALSE(dc.SavePaintDBuffer(saved));
  EXPECT_FALSE(dc.BeginPaintDBuffer(nullptr, nullptr, -1, 1));  // no size, no window
  // With neither a window nor a device context, the logical size is what gives the back buffer its
  // dimensions; without it the call above fails.
  dc.logicalWidth = 4;
  dc.logicalHeight = 3;
  ASSERT_TRUE(dc.BeginPaintDBuffer(nullptr, nullptr, -1, 1));
  TRectIG client;
  dc.GetClientRect(client);
  EXPECT_EQ(client, TRectIG(0, 0, 4, 3));
  dc.SetBrush(kRed);
  dc.Rectangle(TRectIG(0, 0, 2, 3));
  EXPECT_TRUE(dc.EndPaintDBuffer(TRectIG(0, 0, 4, 3)));
  // If this were drawn, column 2 would be red in the saved picture below instead of black.
  dc.Rectangle(TRectIG(0, 0, 4, 3));  // between paints there is no target
  // The second paint starts from the pixels the first one left: only column 3 is drawn now, yet
  // the red columns 0 and 1 are still there when saved.
  ASSERT_TRUE(dc.BeginPaintDBuffer(nullptr, nullptr, -1, 1));
  dc.SetBrush(kWhite);
  dc.Rectangle(TRectIG(3, 0, 4, 3));
  dc.EndPaintDBuffer(TRectIG(0, 0, 4, 3));
  ASSERT_TRUE(dc.SavePaintDBuffer(saved, 1));
  EXPECT_EQ(draw_test::Read(saved), (Picture{"rr.#", "rr.#", "rr.#"}));
}

// A fresh headless display with one window of the given client size; null
// when the display or the window cannot be had.
HWND FreshHeadlessWindow(int width, int height) {
  // The same class name is registered each time, and RegisterClassW fails on a name already taken,
  // so the state left by an earlier test has to go first.
  zw_display::Reset();
  if (!zw_display::UseBackend("headless")) return nullptr;
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"DrawTestWindow";
  if (RegisterClassW(&wc) == 0) return nullptr;
  // A popup without border or caption has a client area as large as the window, so the size passed
  // in is the client size.
  return CreateWindowExW(0, u"DrawTestWindow", u"", WS_POPUP, 0, 0, width, height, nullptr, nullptr, nullptr,
                         nullptr);
}

TEST(DrawDoubleBuffer, EndPaintCopiesToTheWindowFrameBuffer) {
  HWND hwnd = FreshHeadlessWindow(6, 4);
  ASSERT_NE(hwnd, nullptr);
  IDC dc;
  HDC hdc = GetDC(hwnd);
  ASSERT_TRUE(dc.BeginPaintDBuffer(hdc, hwnd, -1, 1));  // the window's size: 6 x 4
  EXPECT_EQ(dc.Obten_hdc(), hdc);
  TRectIG client;
  dc.GetClientRect(client);
  EXPECT_EQ(client, TRectIG(0, 0, 6, 4));
  dc.SetBrush(kRed);
  dc.Rectangle(TRectIG(0, 0, 6, 4));
  dc.SetBrush(kWhite);
  dc.Rectangle(TRectIG(1, 1, 3, 2));
  // The back buffer is red beyond this rectangle too, so the pixels checked at column 4 and row 3
  // show that only the presented part was copied.
  EXPECT_TRUE(dc.EndPaintDBuffer(TRectIG(0, 0, 4, 2)));  // only this part reaches the window
  ReleaseDC(hwnd, hdc);
  const zw_display::Frame frame = zw_display::ReadFrame(hwnd);
  ASSERT_EQ(frame.width, 6);
  ASSERT_EQ(frame.height, 4);
  // Pixels are stored row by row, at y * width + x. The mask drops the top byte, so only red,
  // green and blue are compared.
  EXPECT_EQ(frame.pixels[0] & 0xFFFFFF, 0xFF0000u);      // (0, 0) red
  EXPECT_EQ(frame.pixels[6 + 1] & 0xFFFFFF, 0xFFFFFFu);  // (1, 1) white
  EXPECT_EQ(frame.pixels[6 + 3] & 0xFFFFFF, 0xFF0000u);  // (3, 1) red
  EXPECT_NE(frame.pixels[6 + 4] & 0xFFFFFF, 0xFF0000u);  // (4, 1) outside the copied part
  EXPECT_NE(frame.pixels[6 * 3] & 0xFFFFFF, 0xFF0000u);  // (0, 3) outside the copied part
  zw_display::Reset();
}

// A headless window of the given client size, and what its frame shows.
class WindowPaint : public ::testing::Test {
 protected:
  // A fatal failure here skips the test body, but TearDown still runs, possibly with the device
  // context never obtained.
  void SetUp() override {
    hwnd = FreshHeadlessWindow(4, 3);
    ASSERT_NE(hwnd, nullptr);
    hdc = GetDC(hwnd);
  }
  void TearDown() override {
    // Null when SetUp stopped early or when a test has already released the device context itself.
    if (hdc != nullptr) ReleaseDC(hwnd, hdc);
    zw_display::Reset();
  }
  // Turns the window's frame into a picture by way of a bitmap, so both can be compared in the
  // same form. With no frame to read, the result is an empty picture, which matches no expected
  // one.
  Picture Shown() const {
    const zw_display::Frame frame = zw_display::ReadFrame(hwnd);
    TDibIG bitmap;
    if (frame.pixels.empty() || !bitmap.Crea(frame.width, -frame.height, 32)) return {};
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        const uint32_t p = frame.pixels[static_cast<size_t>(y) * frame.width + x];
        bitmap.SetPixel(x, y, TColorIG(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF));
      }
    }
    return draw_test::Read(bitmap);
  }
  // Gives an empty picture when there is nothing to save, so a comparison fails plainly instead of
  // reading an unfilled bitmap.
  Picture Saved() const {
    TDibIG saved;
    return dc.SavePaintDBuffer(saved) ? draw_test::Read(saved) : Picture{};
  }
  // Paints a red column at x in the window's frame or in a back buffer.
  void PaintColumn(int x, int option, const TRectIG& presented) {
    // A failed ASSERT leaves only this helper, not the test that called it; the checks after the
    // call still run.
    ASSERT_TRUE(dc.BeginPaintDBuffer(hdc, hwnd, option, 1));
    dc.SetBrush(kRed);
    dc.Rectangle(TRectIG(x, 0, x + 1, 3));
    ASSERT_TRUE(dc.EndPaintDBuffer(presented));
  }

  HWND hwnd = nullptr;
  HDC hdc = nullptr;
  IDC dc;
};

TEST_F(WindowPaint, PaintsStraightIntoTheWindowFrameBufferAndKeepsItForTheNextPaint) {
  ASSERT_TRUE(dc.BeginPaintDBuffer(hdc, hwnd, IDC::kPaintInWindow, 1));
  // The whole frame is painted black first, so the pixels not drawn later have a known colour.
  dc.SetBrush(TColorIG(0, 0, 0));
  dc.Rectangle(TRectIG(0, 0, 4, 3));
  dc.SetBrush(kRed);
  dc.Rectangle(TRectIG(0, 0, 1, 3));
  // Drawn in place: the window's frame holds it before the paint ends.
  EXPECT_EQ(Shown(), (Picture{"r...", "r...", "r..."}));
  EXPECT_EQ(Saved(), (Picture{"r...", "r...", "r..."}));
  // Only one pixel is presented, yet the whole column stays: for a paint made in place, the
  // rectangle does not limit what the window keeps.
  ASSERT_TRUE(dc.EndPaintDBuffer(TRectIG(0, 0, 1, 1)));
  EXPECT_EQ(Saved(), (Picture{"r...", "r...", "r..."}));
  PaintColumn(1, IDC::kPaintInWindow, TRectIG(0, 0, 4, 3));
  EXPECT_EQ(Shown(), (Picture{"rr..", "rr..", "rr.."}));
  // A back buffer of the context's own starts from the frame the window shows,
  // and the window then takes only the part presented.
  PaintColumn(2, -1, TRectIG(0, 0, 4, 1));
  EXPECT_EQ(Shown(), (Picture{"rrr.", "rr..", "rr.."}));
  // The back buffer has column 2 in full although only its first row was presented; this is how
  // the two come to differ before the next paint.
  EXPECT_EQ(Saved(), (Picture{"rrr.", "rrr.", "rrr."}));
  // Back in the window, the frame is what the window shows.
  PaintColumn(3, IDC::kPaintInWindow, TRectIG(3, 0, 4, 3));
  EXPECT_EQ(Saved(), (Picture{"rrrr", "rr.r", "rr.r"}));
}

TEST_F(WindowPaint, AWindowResizedOrDestroyedDuringThePaintKeepsThePixelsUntilItEnds) {
  ASSERT_TRUE(dc.BeginPaintDBuffer(hdc, hwnd, IDC::kPaintInWindow, 1));
  dc.SetBrush(kRed);
  // The window becomes 6 x 2 while its 4 x 3 frame is still lent out, so the change has to wait
  // until the paint ends.
  ASSERT_TRUE(SetWindowPos(hwnd, nullptr, 0, 0, 6, 2, SWP_NOZORDER | SWP_NOMOVE));
  dc.Rectangle(TRectIG(0, 0, 4, 3));  // still the 4 x 3 frame lent
  ASSERT_TRUE(dc.EndPaintDBuffer(TRectIG(0, 0, 4, 3)));
  EXPECT_EQ(Shown(), (Picture{"rrrr##", "rrrr##"}));  // resized now, what fits kept
  // The frame now has another size than the paint's: a back buffer of the
  // context's own takes the paint.
  dc.logicalWidth = 4;
  dc.logicalHeight = 3;
  PaintColumn(0, IDC::kPaintInWindow, TRectIG(0, 0, 1, 2));
  // The 4 x 3 back buffer starts from a frame with just two rows. Rows 0 and 1 come over red,
  // while row 2 has nothing to copy and holds only the column just painted.
  EXPECT_EQ(Saved(), (Picture{"rrrr", "rrrr", "r..."}));
  // A logical size of zero lets the window's own size count again, so the next paint can go
  // straight into its frame.
  dc.logicalWidth = dc.logicalHeight = 0;
  ASSERT_TRUE(dc.BeginPaintDBuffer(hdc, hwnd, IDC::kPaintInWindow, 1));
  ReleaseDC(hwnd, hdc);
  // Keeps TearDown from releasing the device context a second time, for a window that no longer
  // exists.
  hdc = nullptr;
  ASSERT_TRUE(DestroyWindow(hwnd));
  // The window is already destroyed, but the lent pixels must stay valid until the paint ends, or
  // this would write to freed memory.
  dc.Rectangle(TRectIG(0, 0, 6, 2));
  EXPECT_TRUE(dc.EndPaintDBuffer(TRectIG(0, 0, 6, 2)));
  TDibIG saved;
  EXPECT_FALSE(dc.SavePaintDBuffer(saved));  // no window left to read
}

TEST(FrameLoan, LendsAFrameOnceAtATime) {
  HWND hwnd = FreshHeadlessWindow(5, 2);
  ASSERT_NE(hwnd, nullptr);
  zw_display::FrameLoan first;
  zw_display::FrameLoan second;
  EXPECT_FALSE(first.Borrow(nullptr));
  ASSERT_TRUE(first.Borrow(hwnd));
  EXPECT_EQ(first.Width(), 5);
  EXPECT_EQ(first.Height(), 2);
  EXPECT_FALSE(second.Borrow(hwnd));
  // With a width of 5, index 6 is column 1 of row 1.
  first.Pixels()[6] = 0xFF00FF00u;
  first.Return();
  EXPECT_EQ(first.Pixels(), nullptr);
  // The frame can be borrowed again once it is returned, and the new loan sees the pixel written
  // through the first, so loans share the window's pixels instead of working on a fresh copy.
  ASSERT_TRUE(second.Borrow(hwnd));
  EXPECT_EQ(second.Pixels()[6], 0xFF00FF00u);
  second.Return();
  EXPECT_EQ(zw_display::ReadFrame(hwnd).pixels[6], 0xFF00FF00u);
  zw_display::Reset();
}

}  // namespace
