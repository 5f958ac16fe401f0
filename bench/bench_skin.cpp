// Skin resources on their hot paths: styling a freshly parsed page with a
// skin-sized style sheet, and painting one screen of element backgrounds
// and borders into a 480 x 800 bitmap.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "DibIG.h"
#include "IDC.h"
#include "PDAUIEngineBackground.h"
#include "PDAUIEngineBorder.h"
#include "PDAUIEngineXml.h"
#include "skin/PDAUIEngineResourceManager.h"
#include "skin/PDAUIEngineStyleSheet.h"

namespace {

// About the size of a shipped skin's sheet: 40 tags, 40 classes, 20 ids,
// 20 descendant chains.
std::string StyleText() {
  std::string css;
  for (int i = 0; i < 40; ++i) css += "tag" + std::to_string(i) + " { size: " + std::to_string(i) + "; color: red }\n";
  for (int i = 0; i < 40; ++i) css += ".class" + std::to_string(i) + " { background: #102030 }\n";
  for (int i = 0; i < 20; ++i) css += "#id" + std::to_string(i) + " { border: Solid 1 red !important }\n";
  for (int i = 0; i < 20; ++i) css += "page box label.class" + std::to_string(i) + " { padding: 4 }\n";
  return css;
}

// A page of 200 labels in 20 boxes.
std::string PageText() {
  std::string xml = "<page>";
  for (int b = 0; b < 20; ++b) {
    xml += "<box class=\"class" + std::to_string(b) + "\">";
    for (int l = 0; l < 10; ++l) {
      xml += "<label id=\"id" + std::to_string(l) + "\" class=\"class" + std::to_string(l) + "\" text=\"x\"/>";
    }
    xml += "</box>";
  }
  return xml + "</page>";
}

void BM_ApplyStyles(benchmark::State& state) {
  TPDAUIEngineStyleSheet sheet;
  sheet.Parse(StyleText().c_str());
  const std::string page = PageText();
  for (auto _ : state) {
    std::vector<char> buffer(page.begin(), page.end());
    buffer.push_back(0);
    TPDAUIEngineXml root;
    root.Parse(buffer.data());
    sheet.ApplyStyles(&root);
    benchmark::DoNotOptimize(root.children.Count());
  }
}
BENCHMARK(BM_ApplyStyles);

void BM_ParseStyleSheet(benchmark::State& state) {
  const std::string css = StyleText();
  for (auto _ : state) {
    TPDAUIEngineStyleSheet sheet;
    sheet.Parse(css.c_str());
    benchmark::DoNotOptimize(sheet.RuleCount());
  }
}
BENCHMARK(BM_ParseStyleSheet);

// A hostile sheet of the given size in KB: one comma group of selectors
// that all match a label, with a few declarations, and a long tail of
// single rules. Parsing it and styling a page of 20 labels grows linearly
// with the sheet (compare the 25 KB and the 50 KB run).
std::string HostileStyleText(size_t bytes) {
  std::string css;
  while (css.size() < bytes / 2) css += "page box label.c" + std::to_string(css.size() % 97) + ", ";
  css += "label { x: 1; y: 2; z: 3 }\n";
  for (int i = 0; css.size() < bytes; ++i) css += "label.c" + std::to_string(i % 20) + " { d: 4 }\n";
  return css;
}

void BM_HostileStyleSheetParseAndApply(benchmark::State& state) {
  const std::string css = HostileStyleText(static_cast<size_t>(state.range(0)) * 1024);
  std::string page = "<page><box>";
  for (int i = 0; i < 20; ++i) page += "<label class=\"c" + std::to_string(i) + "\"/>";
  page += "</box></page>";
  for (auto _ : state) {
    TPDAUIEngineStyleSheet sheet;
    sheet.Parse(css.c_str());
    std::vector<char> buffer(page.begin(), page.end());
    buffer.push_back(0);
    TPDAUIEngineXml root;
    root.Parse(buffer.data());
    sheet.ApplyStyles(&root);
    benchmark::DoNotOptimize(root.children.Count());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(css.size()));
}
BENCHMARK(BM_HostileStyleSheetParseAndApply)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);

// Forty 480 x 60 rows: a nine-slice face and a solid border each, as a list
// of buttons paints them.
void BM_PaintBackgroundsAndBorders(benchmark::State& state) {
  TDibIG target;
  target.Crea(480, -800, 32);
  TDibIG face;
  face.Crea(48, -48, 32);
  face.SetAllPixels(TColorIG(30, 90, 160));
  TPDAUIEngineResourceManager resources(nullptr);
  const DString name = resources.RegisterPointerName(&face);
  TPDAUIEngineBackground background;
  background.Parse(DString("=") + name + "(0 0 12 12)", &resources);
  TPDAUIEngineBorder border;
  border.Parse(DString("Solid 2 #FFFFFF"));
  IDC dc(&target);
  for (auto _ : state) {
    for (int row = 0; row < 40; ++row) {
      const TRectIG rect(0, row * 20, 480, row * 20 + 60);
      background.Paint(dc, rect, -1);
      border.Paint(dc, rect);
    }
  }
  state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_PaintBackgroundsAndBorders);

}  // namespace

BENCHMARK_MAIN();
