// The engine's own pictures that are redrawn on every paint: the signpost
// control rebuilds and draws its sign each time, and a chat list measures
// and paints every visible bubble.
#include <benchmark/benchmark.h>

#include "DibIG.h"
#include "ElementosGPS.h"
#include "IDC.h"
#include "SignPostPaint.h"

namespace {

void BM_SignPostBuildAndPaint(benchmark::State& state) {
  TDibIG frame;
  frame.Crea(480, -800, 32);
  IDC dc(&frame);
  dc.SetBkColor(TColorIG(0, 70, 160));
  TSignPostPaint sign;
  const DString text("A-7 Barcelona Tarragona N-340 Castellon de la Plana Vinaros");
  for (auto _ : state) {
    sign.NewSignPost(dc, text, nullptr, 16, true, TColorIG(255, 255, 255), 768, 2);
    sign.Pinta(dc, TPointIG(10, 10), true, false, 16, true, TColorIG(255, 255, 255), 5, 2);
    benchmark::DoNotOptimize(sign.Height());
  }
}
BENCHMARK(BM_SignPostBuildAndPaint);

void BM_ChatBubbleMeasureAndPaint(benchmark::State& state) {
  TDibIG frame;
  frame.Crea(480, -800, 32);
  IDC dc(&frame);
  dc.scale = 1.0;
  TFrMessage message;
  message.text = "See you at the old bridge over the river at six, then we walk to the market together";
  message.mio = state.range(0) != 0;
  message.time = 50000;
  for (auto _ : state) {
    const int height = message.PintaGloboChat(dc, TRectIG(0, 100, 480, 100), false, nullptr, true);
    benchmark::DoNotOptimize(message.PintaGloboChat(dc, TRectIG(0, 100, 480, 100 + height), false, nullptr, false));
  }
}
BENCHMARK(BM_ChatBubbleMeasureAndPaint)->Arg(0)->Arg(1);

}  // namespace
BENCHMARK_MAIN();
