// The engine's text paths: a data label drawn with the default TrueType
// family (glyphs cached after the first frame), measuring a wrapped
// paragraph, the language-key substitution every translated text goes
// through, and reading a data field's value as every data item's paint does.
#include <benchmark/benchmark.h>

#include "CamposGlobal.h"
#include "DibIG.h"
#include "GPSSimulado.h"
#include "IDC.h"
#include "Idioma.h"

namespace {

void BM_DrawLabel(benchmark::State& state) {
  TDibIG frame;
  frame.Crea(480, -800, 32);
  IDC dc(&frame);
  TFontIG font("Tahoma", static_cast<int>(state.range(0)));
  dc.SetFont(&font);
  dc.SetBkMode(IDC::kBkTransparent);
  for (auto _ : state) {
    TRectIG rect(10, 10, 470, 100);
    benchmark::DoNotOptimize(dc.DrawTextA("Speed 50 km/h  Heading 90\xC2\xBA", -1, rect, IDC::kDtCenter));
  }
  state.SetItemsProcessed(state.iterations() * 25);
}
BENCHMARK(BM_DrawLabel)->Arg(16)->Arg(40);

void BM_MeasureParagraph(benchmark::State& state) {
  IDC dc;
  const char* text =
      "The route to the town centre follows the main street for two kilometres, then turns "
      "left at the square and continues past the market to the old bridge over the river.";
  for (auto _ : state) {
    TRectIG rect(0, 0, 300, 0);
    benchmark::DoNotOptimize(dc.DrawTextA(text, -1, rect, IDC::kDtWordBreak | IDC::kDtCalcRect));
  }
}
BENCHMARK(BM_MeasureParagraph);

void BM_SubstituteKeys(benchmark::State& state) {
  const DString source("{R109}: {H9} - {E7} 12 km, {G156} / plain text without keys");
  for (auto _ : state) {
    DString text(source);
    benchmark::DoNotOptimize(TIdiomas::Global().Sustituye_Id_Idioma(text));
  }
}
BENCHMARK(BM_SubstituteKeys);

// A data item reads its field on every paint.
void BM_FieldValue(benchmark::State& state) {
  TGPSSimulado::Global().Start();
  TValCampo value;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TTablaCampos::Global().Valor(static_cast<int32_t>(state.range(0)), value));
  }
  TGPSSimulado::Global().Stop();
}
BENCHMARK(BM_FieldValue)->Arg(kCampoVelocidad)->Arg(kCampoHora);

}  // namespace

BENCHMARK_MAIN();
