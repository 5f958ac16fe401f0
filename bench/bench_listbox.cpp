// A 1,000-item list box filling a 480 x 800 screen, painted frame by frame
// while it scrolls: the per-frame cost of a kinetic scroll. No font renderer
// is registered, so the figure is that of the item layout, backgrounds,
// borders and the bar. Then the bar alone, in each of its looks, and the
// fill of a long list.
#include <benchmark/benchmark.h>

#include "DibIG.h"
#include "PDAUIEngine.h"
#include "WindowlessEngine.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "elements/PDAUIEngineElementPage.h"
#include "elements/PDAUIEngineElementVScrollBar.h"

namespace {

using BenchEngine = zw_support::WindowlessEngine;
using zw_support::kHeight;
using zw_support::kWidth;

constexpr int kItems = 1000;

void BM_ListScrollFrame(benchmark::State& state) {
  BenchEngine engine;
  TPDAUIEngineElementPage page(&engine, DString("bench"));
  page.OnLoad(&engine, &page, nullptr, nullptr, nullptr);
  auto* list = new TPDAUIEngineElementListBox;
  page.AddChild(list);
  list->SetAttribute("scrollmode", "iscroll");
  list->SetAttribute("minimumItemHeight", "48");
  list->SetAttribute("borderItem", "Bottom 1 #808080");
  list->SetAttribute("backgroundItemFocus", "#0000A0");
  for (int i = 0; i < kItems; ++i) {
    auto* item = new TPDAUIEngineElementListBox::ListBoxItem;
    item->label << "Item " << i;
    list->AddItem(item);
  }
  list->SetBounds(0, 0, kWidth, kHeight);
  list->selectedIndex = 10;
  float position = 0.0f;
  for (auto _ : state) {
    position += 17.0f;
    if (position > list->scrollBar.MaximumPosition()) position = 0.0f;
    list->scrollBar.position = position;
    list->Paint(engine.backBuffer, 0, 0);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["rows"] = list->scrollBar.viewExtent / list->rowHeight;
}
BENCHMARK(BM_ListScrollFrame);

// A page filling a list one item at a time, at two sizes: the time per item
// stays the same when the fill is linear.
void BM_ListFill(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TPDAUIEngineElementListBox list;
    for (int i = 0; i < count; ++i) list.AddItem(new TPDAUIEngineElementListBox::ListBoxItem(i));
    benchmark::DoNotOptimize(list.items.Count());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ListFill)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One frame of a stand-alone bar 800 pixels high in each look (the mode is
// the argument), with every face a small solid bitmap: arrows, groove,
// thumb slices and shadows.
void BM_ScrollBarFrame(benchmark::State& state) {
  BenchEngine engine;
  TPDAUIEngineElementPage page(&engine, DString("bench"));
  page.OnLoad(&engine, &page, nullptr, nullptr, nullptr);
  auto* bar = new TPDAUIEngineElementVScrollBar;
  bar->scrollMode = static_cast<int32_t>(state.range(0));
  bar->SetAttribute("iscrollShadowMode", "black");
  page.AddChild(bar);
  TDibIG face;
  face.Crea(24, -24, 32);
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) face.SetPixel(x, y, TColorIG(40, 80, static_cast<uint8_t>(x * 10)));
  }
  for (TDibIG*& bitmap : bar->bitmaps) bitmap = &face;
  bar->visible = true;
  bar->SetBounds(kWidth - 24, 0, 24, kHeight);
  bar->contentExtent = 48000;
  bar->viewExtent = kHeight;
  float position = 0.0f;
  for (auto _ : state) {
    position += 17.0f;
    if (position > bar->MaximumPosition()) position = 0.0f;
    bar->position = position;
    bar->Paint(engine.backBuffer, 0, 0);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScrollBarFrame)->DenseRange(TPDAUIEngineElementVScrollBar::kDefault,
                                         TPDAUIEngineElementVScrollBar::kSimpleTrackBar);

}  // namespace

BENCHMARK_MAIN();
