// The drawing context's blits: scaled copies with clipping on both sides,
// transparency colour, opacity, source alpha, coverage and rotation, checked
// pixel by pixel.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>

#include "DrawPictures.h"
#include "IDC.h"
#include "Matriz3RodAdv.h"

using draw_test::Picture;

namespace {

// One letter is one pixel: # is white, h half grey, a dot black, and r, g, b, m, y are red, green,
// blue, magenta and yellow. Neighbouring rows are shifted by one, so a copy that is off by one row
// or one column changes the picture.
const Picture kSource = {"rgbm", "#rgb", "y#rg"};
const Picture kEmpty = {"........", "........", "........", "........", "........", "........"};

struct Case {
  const char* name;
  std::function<void(IDC&, const TDibIG&)> draw;
  Picture expected;
};

// Each case draws the source picture onto a black 8 x 6 canvas.
void RunCases(const Picture& source, const Case* cases, size_t n, int bitsPerPixel = 32) {
  // The source is made once at the depth asked for, while each case gets a new 32-bit canvas, so
  // no case can lean on what an earlier one drew.
  TDibIG src;
  draw_test::Make(src, source, bitsPerPixel);
  for (size_t i = 0; i < n; ++i) {
    SCOPED_TRACE(cases[i].name);
    TDibIG canvas;
    canvas.Crea(8, -6, 32);
    IDC dc(&canvas);
    cases[i].draw(dc, src);
    EXPECT_EQ(draw_test::Read(canvas), cases[i].expected);
  }
}

// A case that draws the source turned by angle from src into dst.
std::function<void(IDC&, const TDibIG&)> Rotated(const TRectIG& dst, const TRectIG& src,
                                                 double angle) {
  // The rectangles are captured by value because callers pass temporaries. The matrix is made
  // inside because data holds just a pointer to it, which must stay valid during the call.
  return [dst, src, angle](IDC& dc, const TDibIG& b) {
    const TMatriz3RodAdv m(dst, src, angle);
    TAdvStetchDIBitsData data;
    data.rotacion = &m;
    dc.StretchDIBits_Adv(dst, src, &b, data);
  };
}

TEST(Blit, CopiesClippedOnEverySide) {
  // The last case spans the whole int range, a width that does not fit in an int. Both spans are
  // equally wide, so canvas column x reads source column x, while three rows are stretched over
  // the full height: the canvas lies at its middle, 1.5 of 3, and takes row 1.
  struct CopyCase {
    const char* name;
    TRectIG dst;
    TRectIG src;
    Picture expected;
  };
  const TRectIG all(0, 0, 4, 3);
  // Positions map by rounding down. Over the left edge, x 0 lies 2 inside the rectangle and takes
  // column 2, the b. Scaled and clipped makes 8 x 6 of 4 x 3: the canvas corner lies 2,2 inside
  // and takes column 1 of row 1, an r. Source columns outside the bitmap leave the canvas black
  // instead of repeating an edge.
  const CopyCase cases[] = {
      {"one to one",
       TRectIG(1, 1, 5, 4),
       all,
       {"........", ".rgbm...", ".#rgb...", ".y#rg...", "........", "........"}},
      {"over the left edge",
       TRectIG(-2, 0, 2, 3),
       all,
       {"bm......", "gb......", "rg......", "........", "........", "........"}},
      {"over the top edge",
       TRectIG(0, -1, 4, 2),
       all,
       {"#rgb....", "y#rg....", "........", "........", "........", "........"}},
      {"over the right edge",
       TRectIG(6, 0, 10, 3),
       all,
       {"......rg", "......#r", "......y#", "........", "........", "........"}},
      {"over the bottom edge",
       TRectIG(0, 4, 4, 7),
       all,
       {"........", "........", "........", "........", "rgbm....", "#rgb...."}},
      {"source starting left of the bitmap",
       TRectIG(0, 0, 4, 3),
       TRectIG(-1, 0, 3, 3),
       {".rgb....", ".#rg....", ".y#r....", "........", "........", "........"}},
      {"source reaching past the bitmap",
       TRectIG(0, 0, 4, 3),
       TRectIG(2, 1, 6, 4),
       {"gb......", "rg......", "........", "........", "........", "........"}},
      {"scaled up twice",
       TRectIG(0, 0, 4, 4),
       TRectIG(0, 0, 2, 2),
       {"rrgg....", "rrgg....", "##rr....", "##rr....", "........", "........"}},
      {"scaled down twice",
       TRectIG(0, 0, 2, 1),
       TRectIG(0, 0, 4, 2),
       {"rb......", "........", "........", "........", "........", "........"}},
      {"scaled and clipped",
       TRectIG(-2, -2, 6, 4),
       all,
       {"rrggbb..", "rrggbb..", "##rrgg..", "##rrgg..", "........", "........"}},
      {"empty destination", TRectIG(1, 1, 1, 4), all, kEmpty},
      {"inverted destination", TRectIG(5, 4, 1, 1), all, kEmpty},
      {"inverted source", TRectIG(1, 1, 5, 4), TRectIG(4, 3, 0, 0), kEmpty},
      {"source wholly outside the bitmap", TRectIG(0, 0, 4, 3), TRectIG(10, 10, 14, 13), kEmpty},
      {"whole int range",
       TRectIG(INT_MIN, INT_MIN, INT_MAX, INT_MAX),
       TRectIG(INT_MIN, 0, INT_MAX, 3),
       {"#rgb....", "#rgb....", "#rgb....", "#rgb....", "#rgb....", "#rgb...."}},
  };
  TDibIG src;
  draw_test::Make(src, kSource);
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.name);
    TDibIG canvas;
    canvas.Crea(8, -6, 32);
    IDC dc(&canvas);
    dc.StretchDIBits(c.dst, c.src, &src);
    dc.StretchDIBits(c.dst, c.src, nullptr);  // no bitmap: nothing
    EXPECT_EQ(draw_test::Read(canvas), c.expected);
  }
}

TEST(Blit, EveryModeIsCutAtEveryEdge) {
  TDibIG picture, glyph;
  draw_test::Make(picture, {"rgbmy", "#rgbm", "y#rgb", "my#rg"});
  picture.SetTieneAlphas(true);
  // One pixel gets an alpha of 128, so that the plain copies blend too and a cut that starts at
  // the wrong place moves it visibly.
  picture.SetPixel(1, 1, TColorIG(30, 60, 90, 128));
  glyph.Crea(4, -3, 8);
  // The twelve levels all differ, so a shifted row or column shows; the last is 3 * 80 + 2 * 10 =
  // 260, which the cast wraps to 4.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) glyph.Row(y)[x] = uint8_t(x * 80 + y * 10);
  // The returned function keeps a reference to bitmap, so picture and glyph have to outlive the
  // modes. The position stays a parameter because the helper that tests the edges chooses it.
  auto blit = [](const TDibIG& bitmap, uint32_t modo, int w, int h) {
    return [&bitmap, modo, w, h](IDC& dc, int x, int y) {
      TAdvStetchDIBitsData data;
      // The colours and the alpha are filled in for each mode alike; the bits of modo decide which
      // of them count, as the case of an alpha word without the opacity bit shows for alpha.
      data.modo = modo;
      data.colorTransparente = TColoresIG::F_Magenta.GetRGB();
      data.colorTinta = TColorIG(20, 200, 120).GetRGB();
      data.alpha = 170;
      dc.StretchDIBits_Adv(TRectIG(x, y, x + w, y + h),
                           TRectIG(0, 0, bitmap.Width(), bitmap.AbsHeight()), &bitmap, data);
    };
  };
  struct Mode {
    const char* name;
    std::function<void(IDC&, int, int)> draw;
  };
  const Mode modes[] = {
      {"copy", blit(picture, 0, 5, 4)},
      {"scaled up", blit(picture, 0, 7, 6)},
      {"scaled down", blit(picture, 0, 3, 2)},
      {"transparency colour and opacity", blit(picture, kAdvTransparente | kAdvOpacidad, 6, 5)},
      {"coverage", blit(glyph, kAdvCobertura, 6, 5)},
      {"rotated",
       [&picture](IDC& dc, int x, int y) {
         // A quarter turn swaps width and height, so the 5 x 4 source gets a box of 4 x 5; acos(0)
         // is half of pi.
         const TRectIG dst(x, y, x + 4, y + 5), src(0, 0, 5, 4);
         const TMatriz3RodAdv m(dst, src, -std::acos(0.0));
         TAdvStetchDIBitsData data;
         data.rotacion = &m;
         dc.StretchDIBits_Adv(dst, src, &picture, data);
       }},
  };
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.name);
    draw_test::ExpectCutAtEveryEdge(mode.draw);
  }
}

TEST(Blit, ASourceLargerThanTheTargetFillsIt) {
  TDibIG big;
  big.Crea(300, 200, 32);
  big.SetAllPixels(TColorIG(0, 255, 0));
  TDibIG canvas;
  canvas.Crea(8, 6, 32);
  IDC dc(&canvas);
  // Source and destination are both 300 x 200, so nothing is scaled and the 8 x 6 canvas shows
  // source columns 100 to 107 and rows 100 to 105. The rest lies off the target and must be
  // dropped.
  dc.StretchDIBits(TRectIG(-100, -100, 200, 100), TRectIG(0, 0, 300, 200), &big);
  EXPECT_EQ(draw_test::Read(canvas),
            (Picture{"gggggggg", "gggggggg", "gggggggg", "gggggggg", "gggggggg", "gggggggg"}));
}

TEST(Blit, TheTargetCopiesOntoItself) {
  TDibIG canvas;
  draw_test::Make(canvas, {"rgbm..", "#rgb..", "y#rg.."});
  IDC dc(&canvas);
  // Source and target overlap, so pixels must be read before they are overwritten: the row rgbm..
  // moved right by one gives rrgbm., whereas a plain copy from left to right would spread the
  // first r.
  dc.StretchDIBits(TRectIG(1, 0, 5, 3), TRectIG(0, 0, 4, 3), &canvas);
  // Reads row 0 as the first copy left it, rrg, and doubles it to rrrrgg in the last row.
  dc.StretchDIBits(TRectIG(0, 2, 6, 3), TRectIG(0, 0, 3, 1), &canvas);
  EXPECT_EQ(draw_test::Read(canvas), (Picture{"rrgbm.", "##rgb.", "rrrrgg"}));
}

TEST(Blit, EveryDepthAndRowOrderGivesTheSamePicture) {
  const Picture source = {"rgbm", "#rgb", "y#rg"};
  const Picture expected = {"rgbm....", "#rgb....", "y#rg....", "........", "........", "........"};
  for (int bpp : {16, 24, 32}) {
    for (bool topDown : {false, true}) {
      SCOPED_TRACE(bpp);
      SCOPED_TRACE(topDown);
      TDibIG src;
      // Depth and row order change how the source lies in memory, not its coordinates, so one
      // expected picture serves the six combinations.
      draw_test::Make(src, source, bpp, topDown);
      TDibIG canvas;
      canvas.Crea(8, -6, 32);
      IDC(&canvas).StretchDIBits(TRectIG(0, 0, 4, 3), TRectIG(0, 0, 4, 3), &src);
      EXPECT_EQ(draw_test::Read(canvas), expected);
    }
  }
  TDibIG grey;
  // An 8-bit bitmap holds grey levels, so the coloured source cannot be used and white, half grey
  // and black take its place.
  draw_test::Make(grey, {"#h.", ".h#"}, 8);
  TDibIG canvas;
  canvas.Crea(8, -6, 32);
  IDC(&canvas).StretchDIBits(TRectIG(0, 0, 3, 2), TRectIG(0, 0, 3, 2), &grey);
  EXPECT_EQ(draw_test::Read(canvas)[0], "#h......");
  EXPECT_EQ(draw_test::Read(canvas)[1], ".h#.....");
}

TEST(Blit, TransparencyColourIsSkippedInEveryDepth) {
  // At 16 bits the source's magenta has been through RGB565 and still has to match the full-depth
  // key, so the comparison must not trip over lost low bits.
  for (int bpp : {16, 24, 32}) {
    SCOPED_TRACE(bpp);
    const Case cases[] = {
        {"magenta skipped",
         [](IDC& dc, const TDibIG& b) {
           dc.StretchDIBits_Transparent(TRectIG(0, 0, 4, 2), TRectIG(0, 0, 4, 2), &b,
                                        TColoresIG::F_Magenta);
         },
         {"rg.#....", "...y....", "........", "........", "........", "........"}},
        {"scaled, magenta skipped",
         [](IDC& dc, const TDibIG& b) {
           dc.StretchDIBits_Transparent(TRectIG(0, 0, 8, 2), TRectIG(0, 0, 4, 1), &b,
                                        TColoresIG::F_Magenta);
         },
         {"rrgg..##", "rrgg..##", "........", "........", "........", "........"}},
        {"key and opacity (mode 3)",
         [](IDC& dc, const TDibIG& b) {
           TAdvStetchDIBitsData data;
           data.modo = kAdvTransparente | kAdvOpacidad;
           data.colorTransparente = TColoresIG::F_Magenta.GetRGB();
           data.alpha = 128;
           // Pixel 3 is white and becomes half grey at opacity 128; pixel 2 is magenta and stays
           // undrawn, so the key holds while blending is on.
           dc.StretchDIBits_Adv(TRectIG(3, 0, 4, 1), TRectIG(3, 0, 4, 1), &b, data);
           dc.StretchDIBits_Adv(TRectIG(2, 0, 3, 1), TRectIG(2, 0, 3, 1), &b, data);
         },
         {"...h....", "........", "........", "........", "........", "........"}},
    };
    RunCases({"rgm#", "mmmy"}, cases, sizeof(cases) / sizeof(cases[0]), bpp);
  }
}

TEST(Blit, OpacityAndSourceAlphaBlend) {
  const Picture white = {"##", "##"};
  auto opacity = [](uint32_t modo, uint32_t alpha) {
    TAdvStetchDIBitsData data;
    data.modo = modo;
    data.alpha = alpha;
    return data;
  };
  // Over black, white at opacity 128 gives 255 * 128 / 255 = 128, the letter h. In the last case
  // alpha 10 is set without kAdvOpacidad, so it is ignored and the white arrives in full.
  const Case cases[] = {
      {"opacity 128",
       [&](IDC& dc, const TDibIG& b) {
         dc.StretchDIBits_Adv(TRectIG(0, 0, 2, 1), TRectIG(0, 0, 2, 1), &b,
                              opacity(kAdvOpacidad, 128));
       },
       {"hh......", "........", "........", "........", "........", "........"}},
      {"opacity 0",
       [&](IDC& dc, const TDibIG& b) {
         dc.StretchDIBits_Adv(TRectIG(0, 0, 2, 2), TRectIG(0, 0, 2, 2), &b,
                              opacity(kAdvOpacidad, 0));
       },
       kEmpty},
      {"alpha word without the opacity bit",
       [&](IDC& dc, const TDibIG& b) {
         dc.StretchDIBits_Adv(TRectIG(0, 0, 2, 1), TRectIG(0, 0, 2, 1), &b,
                              opacity(kAdvTransparente, 10));
       },
       {"##......", "........", "........", "........", "........", "........"}},
  };
  RunCases(white, cases, sizeof(cases) / sizeof(cases[0]));

  // White at opacity 128 in the source itself, straight or premultiplied,
  // 32 bits or RGB565 with a transparency plane: half grey over black
  // (premultiplied RGB565 keeps only 5 or 6 bits of the product).
  for (int form = 0; form < 4; ++form) {
    const int tolerance = form == 3 ? 4 : 0;
    SCOPED_TRACE(form);
    TDibIG src;
    src.Crea(2, 1, 32);
    src.SetTieneAlphas(true);
    src.SetPixel(0, 0, TColorIG(255, 255, 255, 128));
    // Full red with alpha 0 must add nothing; a blend that took the colour without its alpha would
    // show red here.
    src.SetPixel(1, 0, TColorIG(255, 0, 0, 0));
    if (form >= 2) src.ConvertDIB_16xAlpha();
    if (form % 2 == 1) src.Set_PreMultiplied();
    TDibIG canvas;
    canvas.Crea(2, 1, 32);
    IDC dc(&canvas);
    dc.StretchDIBits(TRectIG(0, 0, 2, 1), TRectIG(0, 0, 2, 1), &src);
    EXPECT_NEAR(canvas.GetPixel(0, 0).red, 128, tolerance);
    EXPECT_NEAR(canvas.GetPixel(0, 0).green, 128, tolerance);
    EXPECT_EQ(canvas.GetPixel(1, 0), TColorIG(0, 0, 0));
    // Blends the same pixel over the 128 left by the first blit: an opacity of 255 must leave the
    // source's own alpha in force. The tolerance doubles because source and background each carry
    // the rounding.
    dc.StretchDIBits_Adv(TRectIG(0, 0, 1, 1), TRectIG(0, 0, 1, 1), &src,
                         opacity(kAdvOpacidad, 255));
    EXPECT_NEAR(canvas.GetPixel(0, 0).red, 192, 2 * tolerance);  // 128 + 127 * 128 / 255
  }
}

// RGB565 keeps 5 or 6 bits of each premultiplied colour: over any
// background the blend stays within that step of the 32-bit one.
TEST(Blit, PremultipliedRgb565BlendsLikeThirtyTwoBits) {
  const uint8_t alphas[] = {1, 77, 130, 200, 254};
  const TColorIG colours[] = {TColorIG(255, 255, 255), TColorIG(255, 130, 0), TColorIG(9, 60, 250)};
  const TColorIG backgrounds[] = {TColorIG(255, 255, 255), TColorIG(0, 0, 0), TColorIG(255, 0, 255)};
  for (uint8_t a : alphas) {
    for (const TColorIG& colour : colours) {
      for (const TColorIG& background : backgrounds) {
        SCOPED_TRACE(testing::Message() << "alpha " << int(a) << ", colour " << colour.GetRGB()
                                        << ", background " << background.GetRGB());
        TColorIG results[2];
        // Builds the same source at both depths; results[0] holds the 32-bit blend and results[1]
        // the RGB565 one.
        for (int bpp : {32, 16}) {
          TDibIG src, canvas;
          src.Crea(5, 1, 32);
          src.SetTieneAlphas(true);
          src.SetAllPixels(TColorIG(colour.red, colour.green, colour.blue, a));
          if (bpp == 16) src.ConvertDIB_16xAlpha();
          src.Set_PreMultiplied();
          canvas.Crea(5, 1, 32);
          canvas.SetAllPixels(background);
          IDC(&canvas).StretchDIBits(TRectIG(0, 0, 5, 1), TRectIG(0, 0, 5, 1), &src);
          // Pixel 4 lies past the first group of four, so the group and the tail are compared as
          // well.
          for (int x = 1; x < 5; ++x) EXPECT_EQ(canvas.GetPixel(x, 0), canvas.GetPixel(0, 0));
          results[bpp == 16] = canvas.GetPixel(4, 0);
        }
        // One step of 5 bits is 256 / 32 = 8 levels for red and blue; one step of green's 6 bits
        // is 256 / 64 = 4.
        EXPECT_NEAR(results[1].red, results[0].red, 8);
        EXPECT_NEAR(results[1].green, results[0].green, 4);
        EXPECT_NEAR(results[1].blue, results[0].blue, 8);
      }
    }
  }
}

// Rows are blended four pixels at a time with a one-by-one tail: every
// pixel of a row of equal pixels must come out the same.
TEST(Blit, EqualPixelsBlendAlikeAcrossTheRow) {
  const uint8_t levels[] = {0, 1, 77, 128, 200, 254, 255};
  for (uint8_t a : levels) {
    for (uint8_t k : levels) {
      SCOPED_TRACE(testing::Message() << "alpha " << int(a) << ", opacity or coverage " << int(k));
      TDibIG src, glyph, canvas;
      // Five pixels make one group of four and a tail of one. Row 0 tests source alpha with
      // opacity, row 1 the RectangleA fill and row 2 coverage. Each row is compared with its own
      // first pixel, so the test holds no expected colour.
      src.Crea(5, 1, 32);
      src.SetTieneAlphas(true);
      src.SetAllPixels(TColorIG(250, 120, 3, a));
      src.Set_PreMultiplied();
      glyph.Crea(5, 1, 8);
      // Level 255 is paper, so 255 - k lays down a coverage of k.
      std::memset(glyph.Row(0), 255 - k, 5);
      canvas.Crea(5, 3, 32);
      canvas.SetAllPixels(TColorIG(17, 99, 230));
      IDC dc(&canvas);
      TAdvStetchDIBitsData data;
      data.modo = kAdvOpacidad;
      data.alpha = k;
      dc.StretchDIBits_Adv(TRectIG(0, 0, 5, 1), TRectIG(0, 0, 5, 1), &src, data);
      dc.RectangleA(TRectIG(0, 1, 5, 2), a);
      data.modo = kAdvCobertura;
      data.colorTinta = TColorIG(5, 180, 90).GetRGB();
      data.alpha = a;
      dc.StretchDIBits_Adv(TRectIG(0, 2, 5, 3), TRectIG(0, 0, 5, 1), &glyph, data);
      for (int y = 0; y < 3; ++y)
        for (int x = 1; x < 5; ++x)
          EXPECT_EQ(canvas.GetPixel(x, y), canvas.GetPixel(0, y)) << x << "," << y;
    }
  }
}

TEST(Blit, CoveragePaintsTheInkColour) {
  // 8-bit glyph bitmap: 255 is paper, 0 full ink.
  TDibIG glyph;
  glyph.Crea(3, -2, 8);
  // Coverage is 255 minus the level: 0 gives full ink and 127 gives 128, which for white ink over
  // black is the letter h. With alpha 128 the same pixel falls to 128 * 128 / 255, about 64, which
  // the expected picture shows as a question mark.
  const uint8_t levels[2][3] = {{255, 0, 127}, {0, 0, 255}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) glyph.Row(y)[x] = levels[y][x];
  auto ink = [](uint32_t alpha) {
    TAdvStetchDIBitsData data;
    data.modo = kAdvCobertura;
    data.colorTinta = TColorIG(255, 255, 255).GetRGB();
    data.alpha = alpha;
    return data;
  };
  struct CoverageCase {
    const char* name;
    TRectIG dst;
    uint32_t alpha;
    Picture expected;
  };
  const CoverageCase cases[] = {
      {"full alpha",
       TRectIG(1, 1, 4, 3),
       255,
       {"........", "..#h....", ".##.....", "........", "........", "........"}},
      {"half alpha",
       TRectIG(1, 1, 4, 3),
       128,
       {"........", "..h?....", ".hh.....", "........", "........", "........"}},
      {"clipped left",
       TRectIG(-1, 0, 2, 2),
       255,
       {"#h......", "#.......", "........", "........", "........", "........"}},
      {"clipped right and bottom",
       TRectIG(6, 5, 9, 7),
       255,
       {"........", "........", "........", "........", "........", ".......#"}},
  };
  for (const CoverageCase& c : cases) {
    SCOPED_TRACE(c.name);
    TDibIG canvas;
    canvas.Crea(8, -6, 32);
    IDC(&canvas).StretchDIBits_Adv(c.dst, TRectIG(0, 0, 3, 2), &glyph, ink(c.alpha));
    EXPECT_EQ(draw_test::Read(canvas), c.expected);
  }
}

TEST(Blit, RotationTurnsAboutTheCentre) {
  const Picture source = {"rgb", "#y."};
  const TRectIG src(0, 0, 3, 2);
  // acos(0) is half of pi, a quarter turn, and positive angles turn clockwise. The 3 x 2 source
  // then fills a 2 x 3 box whose top row is the source's left column read from the bottom: # and
  // r.
  const double quarter = std::acos(0.0);
  TDibIG turned;
  draw_test::Make(turned, source);
  // Here the orientation is kept in the bitmap itself; the case that uses it passes no matrix and
  // expects the same picture as the clockwise one.
  turned.SetRotacion(1);
  const Case cases[] = {
      {"clockwise",
       Rotated(TRectIG(0, 0, 2, 3), src, quarter),
       {"#r......", "yg......", ".b......", "........", "........", "........"}},
      {"anticlockwise, moved and clipped",
       Rotated(TRectIG(7, 4, 9, 7), src, -quarter),
       {"........", "........", "........", "........", ".......b", ".......g"}},
      {"half turn, scaled twice",
       Rotated(TRectIG(0, 0, 6, 4), src, 2 * quarter),
       {"..yy##..", "..yy##..", "bbggrr..", "bbggrr..", "........", "........"}},
      {"the bitmap's own orientation",
       [&](IDC& dc, const TDibIG&) {
         TAdvStetchDIBitsData data = {kAdvRotacionPropia, 0, 0, 255, 0, 0, 0};
         // The destination is the box RectRot gives for the turned bitmap, while src stays in
         // unturned 3 x 2 coordinates.
         dc.StretchDIBits_Adv(turned.RectRot(), src, &turned, data);
       },
       {"#r......", "yg......", ".b......", "........", "........", "........"}},
      {"rotated coverage",
       [&](IDC& dc, const TDibIG&) {
         // The two-pixel glyph is ink and then paper; a clockwise turn puts the ink on top, so one
         // red pixel appears with black below it.
         TDibIG glyph;
         glyph.Crea(2, -1, 8);
         glyph.Row(0)[0] = 0;
         glyph.Row(0)[1] = 255;
         const TMatriz3RodAdv m(TRectIG(0, 0, 1, 2), TRectIG(0, 0, 2, 1), quarter);
         TAdvStetchDIBitsData data;
         data.modo = kAdvCobertura;
         data.colorTinta = TColorIG(255, 0, 0).GetRGB();
         data.rotacion = &m;
         dc.StretchDIBits_Adv(TRectIG(0, 0, 1, 2), TRectIG(0, 0, 2, 1), &glyph, data);
       },
       {"r.......", "........", "........", "........", "........", "........"}},
  };
  RunCases(source, cases, sizeof(cases) / sizeof(cases[0]));
}

// A turned source is read whole when it is small beside what it covers and
// sample by sample when it is far larger (shrunk while turned): both give
// the pixels the samples pick, and coverage reads the same from 8 and 32
// bits.
TEST(Blit, TurnedSourcesOfEverySizeAndDepth) {
  const double quarter = std::acos(0.0);
  // 400 x 300, red on the left half and blue on the right, shrunk into 8 x 6
  // and turned half round: blue on the left, red on the right.
  TDibIG big;
  big.Crea(400, -300, 32);
  IDC paint(&big);
  paint.SetBrush(TColorIG(255, 0, 0));
  paint.Rectangle(TRectIG(0, 0, 200, 300));
  paint.SetBrush(TColorIG(0, 0, 255));
  paint.Rectangle(TRectIG(200, 0, 400, 300));
  // Shrinks 400 columns to 8, or 50 to one, so the source is far larger than what it covers. The
  // glyph further down is enlarged instead, from 11 x 5 into a box of 16 x 14, and covers the
  // other way of reading.
  const TMatriz3RodAdv halfTurn(TRectIG(0, 0, 8, 6), TRectIG(0, 0, 400, 300), 2 * quarter);
  TAdvStetchDIBitsData turned;
  turned.rotacion = &halfTurn;
  TDibIG canvas;
  canvas.Crea(8, -6, 32);
  IDC(&canvas).StretchDIBits_Adv(TRectIG(0, 0, 8, 6), TRectIG(0, 0, 400, 300), &big, turned);
  EXPECT_EQ(draw_test::Read(canvas), Picture(6, "bbbbrrrr"));
  // A glyph of 11 x 5 with gaps, as 8-bit grey and as 32-bit pixels, turned
  // by several angles onto a larger canvas.
  TDibIG grey, rgb;
  grey.Crea(11, -5, 8);
  rgb.Crea(11, -5, 32);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 11; ++x) {
      // Pixels whose sum divides by 7 become paper and make the gaps. Both bitmaps get the same
      // level, as one byte or as equal red, green and blue, so any difference later comes from the
      // reading.
      const uint8_t level = uint8_t((x * 53 + y * 97) % 7 == 0 ? 255 : (x * 31 + y * 17) % 256);
      grey.Row(y)[x] = level;
      rgb.SetPixel(x, y, TColorIG(level, level, level));
    }
  }
  for (const double angle : {0.3, -1.1, 2.0, 3.0}) {
    SCOPED_TRACE(angle);
    const TRectIG dst(2, 1, 18, 15);
    const TMatriz3RodAdv m(dst, TRectIG(0, 0, 11, 5), angle);
    TAdvStetchDIBitsData data;
    data.modo = kAdvCobertura;
    data.colorTinta = TColorIG(250, 20, 90).GetRGB();
    data.alpha = 200;
    data.rotacion = &m;
    TDibIG fromGrey, fromRgb;
    for (TDibIG* target : {&fromGrey, &fromRgb}) {
      target->Crea(20, -16, 32);
      IDC dc(target);
      dc.SetBrush(TColorIG(10, 120, 30));
      dc.Rectangle(TRectIG(0, 0, 20, 16));
      dc.StretchDIBits_Adv(dst, TRectIG(0, 0, 11, 5), target == &fromGrey ? &grey : &rgb, data);
    }
    bool inked = false;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 20; ++x) {
        ASSERT_TRUE(fromGrey.GetPixel(x, y).SameRGB(fromRgb.GetPixel(x, y))) << x << "," << y;
        // Guards against the two canvases being equal because neither was drawn on.
        inked = inked || !fromGrey.GetPixel(x, y).SameRGB(TColorIG(10, 120, 30));
      }
    }
    EXPECT_TRUE(inked);
  }
}

// A turned coverage blit kept as its mask: the mask drawn unturned paints
// the colours the turned blit paints, at any angle and fraction of a pixel,
// from 8 and 32 bits, faded or not, and where the clip or the target cut
// the box.
TEST(Blit, ATurnedCoverageKeptAsAMaskPaintsTheSamePixels) {
  TDibIG grey, rgb;
  // The two sources differ in the sign of their height as well as in depth, so the mask is built
  // from both forms.
  grey.Crea(13, -6, 8);
  rgb.Crea(13, 6, 32);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 13; ++x) {
      const uint8_t level = uint8_t((x * 41 + y * 83) % 5 == 0 ? 255 : (x * 29 + y * 61) % 256);
      grey.Row(y)[x] = level;
      rgb.SetPixel(x, y, TColorIG(level, level, level));
    }
  }
  struct MaskCase {
    const char* name;
    double angle;
    TRectIG dst;
    TRectIG clip;
    const TDibIG* source;
    uint32_t alpha;
  };
  const TRectIG all(0, 0, 24, 20);
  const MaskCase cases[] = {
      {"upright", 0.0, TRectIG(3, 4, 16, 10), all, &grey, 255},
      {"a quarter turn", std::acos(0.0), TRectIG(5, 2, 11, 15), all, &rgb, 255},
      {"turned back a little, faded", -0.35, TRectIG(2, 1, 19, 13), all, &grey, 140},
      {"steep, from 32 bits", 1.1, TRectIG(4, 0, 17, 16), all, &rgb, 255},
      {"cut by the clip", 0.6, TRectIG(1, 2, 18, 17), TRectIG(6, 5, 12, 11), &grey, 255},
      {"past the target's corner", -0.8, TRectIG(14, 12, 30, 27), all, &rgb, 200},
      {"half a turn", 3.0, TRectIG(-4, -3, 11, 9), all, &grey, 255},
  };
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TRectIG src(0, 0, 13, 6);
    const TMatriz3RodAdv m(c.dst, src, c.angle);
    TAdvStetchDIBitsData data;
    data.modo = kAdvCobertura;
    data.colorTinta = TColorIG(240, 30, 100).GetRGB();
    data.alpha = c.alpha;
    TDibIG mask;
    ASSERT_TRUE(IDC::MascaraGirada(c.dst, src, *c.source, m, mask));
    // The mask has the size of the full box even where the box leaves the target, as in the case
    // that starts at -4,-3 and is 15 x 12. Cutting is left to the blit that draws it.
    ASSERT_EQ(mask.Width(), c.dst.Width());
    ASSERT_EQ(mask.AbsHeight(), c.dst.Height());
    TDibIG turned, kept;
    for (TDibIG* target : {&turned, &kept}) {
      target->Crea(24, -20, 32);
      IDC dc(target);
      dc.SetBrush(TColorIG(20, 110, 40));
      dc.Rectangle(all);
      // Pushed after the background is filled; if it came earlier, pixels outside the clip would
      // miss the background colour and count as inked below.
      dc.PushClipRect(c.clip);
      if (target == &turned) {
        // A copy, so that data itself keeps no matrix: the other target uses it with a mask that
        // is already turned, and a matrix there would turn it again.
        TAdvStetchDIBitsData rotated = data;
        rotated.rotacion = &m;
        dc.StretchDIBits_Adv(c.dst, src, c.source, rotated);
      } else {
        dc.StretchDIBits_Adv(c.dst, TRectIG(0, 0, mask.Width(), mask.AbsHeight()), &mask, data);
      }
    }
    int inked = 0;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 24; ++x) {
        ASSERT_TRUE(turned.GetPixel(x, y).SameRGB(kept.GetPixel(x, y))) << x << "," << y;
        inked += turned.GetPixel(x, y).SameRGB(TColorIG(20, 110, 40)) ? 0 : 1;
      }
    }
    // Asks for a few painted pixels, since two targets without ink would pass the comparison too.
    EXPECT_GT(inked, 4);
  }
  // No mask for an empty or a huge box; a degenerate placement lays no
  // coverage anywhere.
  TDibIG mask;
  const TMatriz3RodAdv upright(TRectIG(0, 0, 13, 6), TRectIG(0, 0, 13, 6), 0.0);
  EXPECT_FALSE(IDC::MascaraGirada(TRectIG(4, 4, 4, 9), TRectIG(0, 0, 13, 6), grey, upright, mask));
  EXPECT_TRUE(mask.IsEmpty());
  EXPECT_FALSE(IDC::MascaraGirada(TRectIG(INT_MIN, 0, INT_MAX, 4), TRectIG(0, 0, 13, 6), grey, upright, mask));
  TMatriz3RodAdv flat;
  // With a matrix of zeros no useful source position can be found, yet the call succeeds and has
  // to fill the mask with 255, which is paper, so that drawing it leaves the target as it was.
  flat.m[0][0] = flat.m[1][1] = flat.m[0][1] = flat.m[1][0] = 0.0;
  ASSERT_TRUE(IDC::MascaraGirada(TRectIG(0, 0, 5, 3), TRectIG(0, 0, 13, 6), grey, flat, mask));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(mask.Row(y)[x], 255);
}

TEST(Blit, HostileArgumentsDrawOnlyInsideTheTarget) {
  const TRectIG src(0, 0, 3, 2);
  const TRectIG whole(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  // At angle 0 the canvas lies at the middle of the int range and so reads the middle of the 3 x 2
  // source: 1.5 gives column 1 and 1.0 gives row 1, the y.
  const Picture allY = {"yyyyyyyy", "yyyyyyyy", "yyyyyyyy", "yyyyyyyy", "yyyyyyyy", "yyyyyyyy"};
  const Case cases[] = {
      // The centre of the source, blown up over everything.
      {"rotation over the whole int range", Rotated(whole, src, 0), allY},
      {"rotation by no number", Rotated(TRectIG(0, 0, 3, 2), src, std::nan("")), kEmpty},
      {"rotation onto an empty rectangle", Rotated(TRectIG(2, 2, 2, 5), src, 1.0), kEmpty},
      {"rotation of a source outside the bitmap",
       Rotated(TRectIG(0, 0, 3, 2), TRectIG(-50, INT_MIN, -40, -10), 0), kEmpty},
      {"rotation of a source reaching past the bitmap",
       Rotated(TRectIG(0, 0, 4, 2), TRectIG(1, 0, 5, 2), 0),
       {"gb......", "y.......", "........", "........", "........", "........"}},
      {"empty bitmap",
       [](IDC& dc, const TDibIG&) {
         // This bitmap was not given a size or pixels; both blit calls must return without
         // drawing, the second one with default data.
         const TDibIG empty;
         dc.StretchDIBits(TRectIG(0, 0, 8, 6), TRectIG(0, 0, 8, 6), &empty);
         dc.StretchDIBits_Adv(TRectIG(0, 0, 8, 6), TRectIG(0, 0, 8, 6), &empty,
                              TAdvStetchDIBitsData());
       },
       kEmpty},
      // The target lies right of the destination's centre: the glyph's
      // right half, which is all ink.
      {"coverage over the whole int range",
       [&whole](IDC& dc, const TDibIG&) {
         TDibIG glyph;
         glyph.Crea(2, -1, 8);
         glyph.Row(0)[0] = 255;
         glyph.Row(0)[1] = 0;
         TAdvStetchDIBitsData data;
         data.modo = kAdvCobertura;
         data.colorTinta = TColorIG(255, 0, 0).GetRGB();
         dc.StretchDIBits_Adv(whole, TRectIG(0, 0, 2, 1), &glyph, data);
       },
       {"rrrrrrrr", "rrrrrrrr", "rrrrrrrr", "rrrrrrrr", "rrrrrrrr", "rrrrrrrr"}},
  };
  RunCases({"rgb", "#y."}, cases, sizeof(cases) / sizeof(cases[0]));
}

}  // namespace
