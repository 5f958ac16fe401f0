// Painting the page stack into a 480 x 800 back buffer: one full page of
// filled elements, the same page under two dimmed popups, and the repaint
// of one element of the page under the popups (clipped to its rectangle).
#include <benchmark/benchmark.h>

#include "DibIG.h"
#include "PDAUIEngine.h"
#include "WindowlessEngine.h"
#include "elements/PDAUIEngineElementPage.h"

namespace {

using BenchEngine = zw_support::WindowlessEngine;
using zw_support::kHeight;
using zw_support::kWidth;


// An element that fills its bounds, standing for a label or a button face.
class Fill : public TPDAUIEngineElement {
 public:
  explicit Fill(TColorIG colour) : m_colour(colour) {}
  void Paint(IDC& dc, int ox, int oy) override {
    dc.SetBrush(m_colour);
    dc.Rectangle(TRectIG(ox + x, oy + y, ox + x + width, oy + y + height));
  }

 private:
  TColorIG m_colour;
};

class Page : public TPDAUIEngineElementPage {
 public:
  Page(TPDAUIEngine* owner, TColorIG colour, int maxWidth, int maxHeight, int rows)
      : TPDAUIEngineElementPage(owner, DString("benchPage")), m_colour(colour), m_rows(rows) {
    maximumWidth = maxWidth;
    maximumHeight = maxHeight;
  }
  void OnCommand(TPDAUIEngineCommand& event) override {
    if (event.name.Strcmp("load") != 0) return;
    UpdateLayout();
    // Rows of two cells, as a menu page lays out its entries.
    const int rowHeight = height / m_rows;
    for (int r = 0; r < m_rows; ++r) {
      for (int c = 0; c < 2; ++c) {
        auto* cell = new Fill(TColorIG(static_cast<uint8_t>(40 * r), static_cast<uint8_t>(120 + 60 * c), 90));
        AddChild(cell);
        cell->SetBounds(4 + c * (width / 2), 4 + r * rowHeight, width / 2 - 8, rowHeight - 8);
      }
    }
  }
  void Paint(IDC& dc, int ox, int oy) override {
    if (relayoutRequested) UpdateLayout();
    if (!visible || closing) return;
    dc.SetBrush(m_colour);
    dc.Rectangle(TRectIG(ox + x, oy + y, ox + x + width, oy + y + height));
    TPDAUIEngineElementBox::Paint(dc, ox, oy);
  }

 private:
  TColorIG m_colour;
  int m_rows;
};

void BM_PaintOnePage(benchmark::State& state) {
  BenchEngine engine;
  engine.OpenPage(std::make_unique<Page>(&engine, TColorIG(30, 30, 30), 5000, 5000, 8));
  for (auto _ : state) engine.PaintPages();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PaintOnePage);

void BM_PaintPageUnderTwoPopups(benchmark::State& state) {
  BenchEngine engine;
  engine.OpenPage(std::make_unique<Page>(&engine, TColorIG(30, 30, 30), 5000, 5000, 8));
  engine.OpenPage(std::make_unique<Page>(&engine, TColorIG(200, 200, 200), 400, 600, 5));
  engine.OpenPage(std::make_unique<Page>(&engine, TColorIG(250, 250, 250), 300, 200, 2));
  for (auto _ : state) engine.PaintPages();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PaintPageUnderTwoPopups);

void BM_RepaintOneElementUnderTwoPopups(benchmark::State& state) {
  BenchEngine engine;
  engine.OpenPage(std::make_unique<Page>(&engine, TColorIG(30, 30, 30), 5000, 5000, 8));
  engine.OpenPage(std::make_unique<Page>(&engine, TColorIG(200, 200, 200), 400, 600, 5));
  engine.OpenPage(std::make_unique<Page>(&engine, TColorIG(250, 250, 250), 300, 200, 2));
  engine.PaintPages();
  // A cell of the top popup, as its invalidation marks it.
  const TPDAUIEngineElement* cell = engine.TopPage()->ChildAt(0);
  const TPDAUIEngineElement* popup = engine.TopPage();
  const int left = popup->x + cell->x;
  const int top = popup->y + cell->y;
  engine.backBuffer.PushClipRect(TRectIG(left, top, left + cell->width, top + cell->height));
  for (auto _ : state) engine.PaintPages();
  engine.backBuffer.PopClipRect();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RepaintOneElementUnderTwoPopups);

}  // namespace

BENCHMARK_MAIN();
