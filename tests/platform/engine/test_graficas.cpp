// The track profile chart: the curve follows the track's altitudes, the
// sliders sit at their distance or time, points are found under the
// pointer, and zoom, pan, selection and the saved state behave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "DatosZuntemap.h"
#include "DibIG.h"
#include "Graficas_2011B.h"
#include "IDC.h"

namespace {

constexpr TColorIG kCurve{30, 80, 170};
constexpr TColorIG kSlider{220, 40, 40};
const TRectIG kRect(10, 20, 210, 120);  // 200 x 100 inside a bigger frame

// A straight climb: 0 m at 100 m altitude to 1000 m at 200 m, 100 s apart per 100 m.
class Chart : public ::testing::Test {
 protected:
  Chart() : track(kTipoTrack, "climb") {
    for (int i = 0; i <= 10; ++i)
      track.AnyadePunto(TPuntoCoord(1.0, 40.0 + i * 100.0 / 111195.0, 100.0 + i * 10.0), 1000 + i * 100);
    chart.setActualTrack(&track);
    frame.Crea(220, -140, 32);
  }
  int Paint() {
    IDC dc(&frame);
    return chart.Pinta(dc, kRect);
  }
  TTrackRutaBase track;
  TGraficas_2011B chart;
  TDibIG frame;
};

}  // namespace

TEST_F(Chart, TheCurveRisesWithTheTrack) {
  EXPECT_EQ(Paint(), TGraficas_2011B::kPintado);
  EXPECT_EQ(chart.getWidth(), 200);
  // Find the curve's row in the first and last columns: it climbs.
  auto curveRow = [this](int x) {
    for (int y = kRect.top; y < kRect.bottom; ++y)
      if (frame.GetPixel(x, y).SameRGB(kCurve)) return y;
    return -1;
  };
  const int left = curveRow(kRect.left + 2), right = curveRow(kRect.right - 3);
  ASSERT_GE(left, 0);
  ASSERT_GE(right, 0);
  EXPECT_GT(left, right + 50);
  // Nothing outside the rectangle.
  EXPECT_TRUE(frame.GetPixel(5, 5).SameRGB(TColorIG(0, 0, 0)));
  EXPECT_TRUE(frame.GetPixel(215, 130).SameRGB(TColorIG(0, 0, 0)));
}

TEST_F(Chart, WithoutATrackThereIsNoData) {
  chart.setActualTrack(nullptr);
  EXPECT_EQ(Paint(), TGraficas_2011B::kSinDatos);
  TElementoGPS folder(kTipoCarpeta, "not a track");
  chart.setActualTrack(&folder);
  EXPECT_EQ(Paint(), TGraficas_2011B::kSinDatos);
  EXPECT_FALSE(chart.findPuntoCoords(50, 50, true).Valido());
}

TEST_F(Chart, SlidersByDistanceAndByTime) {
  chart.setDeslizador(&track, 500.0, false);
  Paint();
  EXPECT_TRUE(frame.GetPixel(kRect.left + 100, kRect.top + 5).SameRGB(kSlider));
  chart.setDeslizador(&track, 1250.0, true);  // a quarter of the way
  Paint();
  EXPECT_TRUE(frame.GetPixel(kRect.left + 50, kRect.top + 5).SameRGB(kSlider));
  EXPECT_FALSE(frame.GetPixel(kRect.left + 100, kRect.top + 5).SameRGB(kSlider));
  // Another track's slider is not this chart's.
  TTrackRutaBase other(kTipoTrack, "other");
  chart.setDeslizador(&other, 900.0, false);
  Paint();
  EXPECT_TRUE(frame.GetPixel(kRect.left + 50, kRect.top + 5).SameRGB(kSlider));
}

TEST_F(Chart, FindsThePointUnderThePointer) {
  Paint();
  const TPuntoGraf p = chart.findPuntoCoords(kRect.left + 100, 0, false);
  ASSERT_TRUE(p.Valido());
  EXPECT_NEAR(p.distancia, 502.5, 3.0);
  EXPECT_NEAR(p.tiempo, 1502.5, 3.0);
  EXPECT_NEAR(p.x, kRect.left + 100.5, 0.6);
  // Left of the curve: nothing, or the start when clamped.
  EXPECT_FALSE(chart.findPuntoCoords(kRect.left - 20, 0, false).Valido());
  EXPECT_EQ(chart.findPuntoCoords(kRect.left - 20, 0, true).distancia, 0.0);
}

TEST_F(Chart, ZoomPanSelectionAndState) {
  Paint();
  const GraficasState whole = chart.getState();
  EXPECT_FALSE(whole.zoomed);
  chart.setZoomMode(1);  // distance only
  chart.setZoom(-35, -35, false, -1, -1);
  GraficasState zoomed = chart.getState();
  EXPECT_TRUE(zoomed.zoomed);
  EXPECT_LT(zoomed.x1 - zoomed.x0, (whole.x1 - whole.x0) * 0.6);
  EXPECT_EQ(zoomed.y0, whole.y0);
  chart.setMove(-100, 0);  // half the width to the right along the track
  EXPECT_NEAR(chart.getState().x0 - zoomed.x0, (zoomed.x1 - zoomed.x0) / 2, 1e-6);
  chart.resetZoom(false);
  EXPECT_EQ(chart.getState().x1, whole.x1);

  chart.setSelIniPos(kRect.left + 50, 0);
  chart.setSelFinPos(kRect.left + 100, 0);
  chart.zoomToSelection();
  EXPECT_NEAR(chart.getState().x0, 252.5, 3.0);
  EXPECT_NEAR(chart.getState().x1, 502.5, 3.0);

  const GraficasState saved = chart.getState();
  chart.resetZoom(true);
  chart.setState(saved);
  EXPECT_EQ(chart.getState().x0, saved.x0);
  GraficasState broken = saved;
  broken.x1 = std::nan("");
  chart.setState(broken);
  EXPECT_EQ(chart.getState().x1, saved.x1);
  chart.setZoomMode(3);
  EXPECT_EQ(chart.getState().x1, whole.x1);
  chart.setZoomMode(6);
  EXPECT_EQ(chart.getState().zoomMode, 3);
}

TEST_F(Chart, PointerBallHintAndPivot) {
  chart.setPintaBolita(true);
  chart.setActualCoords(kRect.left + 100, 0);
  Paint();
  const TPuntoGraf p = chart.findPuntoCoords(kRect.left + 100, 0, false);
  EXPECT_TRUE(frame.GetPixel(int(p.x), int(p.y)).SameRGB(TColorIG(255, 140, 0)));
  chart.activaHint({3, 4}, true);
  chart.activaPivot({3, 4}, true);
  chart.mouseLeave();
  EXPECT_FALSE(chart.HintActivo());
  EXPECT_TRUE(chart.PivotActivo());
  chart.resetZoom(true);
  EXPECT_FALSE(chart.PivotActivo());
}

// Gestures that take the window far off the track or out to any size: the
// window stays a finite one and the points found under the pointer keep
// pixels an int holds.
TEST_F(Chart, FarPansAndZoomsKeepTheWindowAndItsPixelsFinite) {
  struct Case {
    const char* name;
    void (*gesture)(TGraficas_2011B& chart, const TElementoGPS& track);
  };
  const Case cases[] = {
      {"zoomed out without end",
       [](TGraficas_2011B& c, const TElementoGPS&) {
         for (int i = 0; i < 400; ++i) c.setZoom(200, 200, false, -1, -1);
       }},
      {"zoomed out, panned away, zoomed in there",
       [](TGraficas_2011B& c, const TElementoGPS&) {
         for (int i = 0; i < 8; ++i) c.setZoom(200, 200, false, -1, -1);
         for (int i = 0; i < 50; ++i) c.setMove(-200, 100);
         for (int i = 0; i < 40; ++i) c.setZoom(-200, -200, false, -1, -1);
       }},
      {"a slider far beyond the end, followed",
       [](TGraficas_2011B& c, const TElementoGPS& charted) {
         c.setZoomMode(4);
         c.setDeslizador(&charted, 1e300, false);
       }},
      {"a saved window far away",
       [](TGraficas_2011B& c, const TElementoGPS&) {
         GraficasState far;
         far.x0 = 1e15, far.x1 = 1e15 + 1, far.y0 = -1e15, far.y1 = -1e15 + 1;
         c.setState(far);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chart.resetZoom(true);
    Paint();
    c.gesture(chart, track);
    chart.setZoomMode(0);
    const GraficasState s = chart.getState();
    for (double v : {s.x0, s.x1, s.y0, s.y1}) EXPECT_TRUE(std::isfinite(v)) << v;
    EXPECT_GE(s.x1 - s.x0, 1.0);
    EXPECT_GE(s.y1 - s.y0, 1.0);
    EXPECT_EQ(Paint(), TGraficas_2011B::kPintado);
    for (int x : {kRect.left - 50, kRect.left + 100, kRect.right + 50}) {
      const TPuntoGraf p = chart.findPuntoCoords(x, 0, true);
      ASSERT_TRUE(p.Valido());
      EXPECT_LT(std::fabs(p.x), 2147483647.0);
      EXPECT_LT(std::fabs(p.y), 2147483647.0);
    }
  }
}

// The area under the curve, for curves that zigzag, dip, stay flat, leave
// the chart at the top or the bottom or end inside it: every column is
// filled from the curve's pixel (or the top) down to the bottom, and
// nothing above it; the curve's own line may lie over the fill.
TEST(ChartArea, FillsEveryColumnFromTheCurveDown) {
  constexpr TColorIG kArea{180, 210, 240};
  struct Case {
    const char* name;
    std::vector<double> altitudes;  // one every 100 m
    void (*gesture)(TGraficas_2011B& chart);
  };
  const auto none = [](TGraficas_2011B&) {};
  const std::vector<double> kHills = {100, 180, 90, 200, 95, 170};
  const Case cases[] = {
      {"zigzag", {100, 180, 90, 200, 95, 170, 120, 210, 100}, none},
      {"valley", {200, 150, 100, 100, 150, 200}, none},
      {"flat", {100, 100, 100}, none},
      {"zoomed in past the top and the bottom", kHills,
       [](TGraficas_2011B& c) { c.setZoom(0, -60, false, -1, -1); }},
      {"panned partly below the bottom", kHills, [](TGraficas_2011B& c) { c.setMove(0, 60); }},
      {"ending inside the chart", kHills, [](TGraficas_2011B& c) { c.setMove(-70, 0); }},
      {"starting inside the chart", kHills, [](TGraficas_2011B& c) { c.setMove(70, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTrackRutaBase track(kTipoTrack, c.name);
    for (size_t i = 0; i < c.altitudes.size(); ++i)
      track.AnyadePunto(TPuntoCoord(1.0, 40.0 + double(i) * 100.0 / 111195.0, c.altitudes[i]),
                        1000 + int(i) * 100);
    TGraficas_2011B chart;
    chart.setActualTrack(&track);
    TDibIG frame;
    frame.Crea(220, -140, 32);
    IDC dc(&frame);
    chart.Pinta(dc, kRect);
    c.gesture(chart);
    ASSERT_EQ(chart.Pinta(dc, kRect), TGraficas_2011B::kPintado);
    int filled = 0;
    for (int x = kRect.left; x < kRect.right; ++x) {
      const TPuntoGraf p = chart.findPuntoCoords(x, 0, false);
      const int from = p.Valido() ? std::max(kRect.top, int(std::lround(p.y))) : kRect.bottom;
      for (int y = kRect.top; y < kRect.bottom; ++y) {
        const TColorIG pixel = frame.GetPixel(x, y);
        if (y >= from) {
          ASSERT_TRUE(pixel.SameRGB(kArea) || pixel.SameRGB(kCurve)) << x << "," << y;
          ++filled;
        } else {
          ASSERT_FALSE(pixel.SameRGB(kArea)) << x << "," << y;
        }
      }
    }
    EXPECT_GT(filled, 0);
  }
}
