// A screen of text (40 lines of 40 characters, 16 pixels, 480 x 800) measured
// and drawn through the TrueType renderer with its size and glyph caches,
// beside the same text measured and drawn by calling FreeType directly
// with no cache: every glyph loaded and rendered again on every pass.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

#include "DibIG.h"
#include "IDC.h"
#include "fonts/PDAUIEngineFontDescription.h"
#include "fonts/PDAUIEngineFontRendererTTF.h"
#include "fonts/PDAUIEngineTextFlags.h"

namespace {

constexpr int kLines = 40;
constexpr int kSize = 16;
const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::vector<std::string> ScreenLines() {
  const std::string words = "Next turn left onto Main Street in 300 m, then keep right at the fork towards ";
  std::vector<std::string> lines;
  for (int i = 0; i < kLines; ++i) lines.push_back(words.substr(static_cast<size_t>(i) % 30, 40));
  return lines;
}

void BM_TextScreenRendererCached(benchmark::State& state) {
  TPDAUIEngineFontRendererTTF font(DString("\\windows\\fonts\\DejaVuSans.ttf"), DString(), DString());
  TPDAUIEngineFontDescription description;
  description.size = kSize;
  TDibIG screen;
  screen.Crea(480, -800, 32);
  IDC dc(&screen);
  std::vector<DString> lines;
  for (const std::string& line : ScreenLines()) lines.emplace_back(line.c_str());
  for (auto _ : state) {
    for (int i = 0; i < kLines; ++i) {
      TPointIG extent;
      font.GetTextExtent(extent, description, lines[i], 480, 0);
      TRectIG rect(0, i * 20, 480, i * 20 + 20);
      font.DrawText(&dc, description, TColorIG(0, 0, 0), nullptr, lines[i], &rect, 0, -1);
      benchmark::DoNotOptimize(extent);
    }
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_TextScreenRendererCached)->Unit(benchmark::kMicrosecond);

// A long text without a break character wrapped into a 100-pixel column:
// one soft break per line, inserted in passing. The time grows linearly
// with the text (compare the 20,000 and the 40,000 character run).
void BM_WrapUnbrokenText(benchmark::State& state) {
  TPDAUIEngineFontRendererTTF font(DString("\\windows\\fonts\\DejaVuSans.ttf"), DString(), DString());
  TPDAUIEngineFontDescription description;
  description.size = kSize;
  const DString text(std::string(static_cast<size_t>(state.range(0)), 'm').c_str());
  for (auto _ : state) {
    TPointIG extent;
    font.GetTextExtent(extent, description, text, 100, kTextWordBreak);
    benchmark::DoNotOptimize(extent);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WrapUnbrokenText)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

// Glyph coverage blended straight into the 32-bit screen.
void BlendGlyph(TDibIG& screen, const FT_Bitmap& bitmap, int left, int top) {
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    const int y = top + static_cast<int>(row);
    if (y < 0 || y >= screen.AbsHeight()) continue;
    uint8_t* out = screen.Row(y);
    for (unsigned col = 0; col < bitmap.width; ++col) {
      const int x = left + static_cast<int>(col);
      if (x < 0 || x >= screen.Width()) continue;
      const int a = bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + col];
      for (int c = 0; c < 3; ++c) out[4 * x + c] = static_cast<uint8_t>(out[4 * x + c] * (255 - a) / 255);
    }
  }
}

void BM_TextScreenFreeTypeDirect(benchmark::State& state) {
  FT_Library library;
  FT_Init_FreeType(&library);
  FT_Face face;
  FT_New_Face(library, kFontFile, 0, &face);
  TDibIG screen;
  screen.Crea(480, -800, 32);
  const std::vector<std::string> lines = ScreenLines();
  for (auto _ : state) {
    FT_Set_Pixel_Sizes(face, 0, kSize);
    for (int i = 0; i < kLines; ++i) {
      int width = 0;
      for (char c : lines[i]) {
        FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_DEFAULT);
        width += static_cast<int>(face->glyph->advance.x >> 6);
      }
      int x = 0;
      const int baseline = i * 20 + static_cast<int>(face->size->metrics.ascender >> 6);
      for (char c : lines[i]) {
        FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_RENDER);
        BlendGlyph(screen, face->glyph->bitmap, x + face->glyph->bitmap_left, baseline - face->glyph->bitmap_top);
        x += static_cast<int>(face->glyph->advance.x >> 6);
      }
      benchmark::DoNotOptimize(width);
    }
  }
  state.SetItemsProcessed(state.iterations() * kLines);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}
BENCHMARK(BM_TextScreenFreeTypeDirect)->Unit(benchmark::kMicrosecond);

// A label of a whole file (1 MB of words, wrapped) painted again into a
// 480 x 800 screen, as a page repaints: the layout made at the first paint
// is drawn again, and only the lines that show.
void BM_RepaintLongLabel(benchmark::State& state) {
  TPDAUIEngineFontRendererTTF font(DString("\\windows\\fonts\\DejaVuSans.ttf"), DString(), DString());
  TPDAUIEngineFontDescription description;
  description.size = kSize;
  std::string words;
  while (words.size() < (1u << 20)) words += "Next turn left onto Main Street in 300 m, then keep right. ";
  const DString text(words.c_str());
  TDibIG screen;
  screen.Crea(480, -800, 32);
  IDC dc(&screen);
  TRectIG first(0, 0, 480, 800);
  font.DrawText(&dc, description, TColorIG(0, 0, 0), nullptr, text, &first, kTextWordBreak, -1);
  for (auto _ : state) {
    TRectIG rect(0, 0, 480, 800);
    font.DrawText(&dc, description, TColorIG(0, 0, 0), nullptr, text, &rect, kTextWordBreak, -1);
  }
  state.counters["layouts"] = font.DrawLayoutsRun();
}
BENCHMARK(BM_RepaintLongLabel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
