// Strings and code-page conversion: DString appends and formatting beside
// std::string and snprintf, and UTF-8 to UTF-16 conversion beside iconv.
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CodePages.h"
#include "DString.h"

namespace {

// A few KB of mixed ASCII, Latin and Greek text, as skins and data carry it.
const std::string& SampleText() {
  static const std::string text = [] {
    const char* lines[] = {
        "Route to Stra\xC3\x9F" "e des 17. Juni, 10623 Berlin: turn left in 300 m.\n",
        "Caf\xC3\xA9 r\xC3\xA9sum\xC3\xA9 na\xC3\xAFve fa\xC3\xA7" "ade, \xC3\xB1" "and\xC3\xBA, S\xC3\xA3o Paulo.\n",
        "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1, \xCE\x98\xCE\xB5\xCF\x83\xCF\x83\xCE\xB1\xCE\xBB\xCE\xBF"
        "\xCE\xBD\xCE\xAF\xCE\xBA\xCE\xB7 45 km, \xCE\xB4\xCF\x81\xCF\x8C\xCE\xBC\xCE\xBF\xCF\x82 E75.\n",
        "<label id=\"lblSpeed\" text=\"{H837}\" font=\"arial\" fontSize=\"14\" align=\"center\"/>\n",
    };
    // Whole rounds of the four lines are added, so no UTF-8 sequence is ever cut; the text ends at
    // the first full round that reaches 4096 bytes.
    std::string t;
    while (t.size() < 4096) {
      for (const char* line : lines) t += line;
    }
    return t;
  }();
  return text;
}

// Builds one text of `pieces` small appends; 8 is a typical message or path,
// 1500 a long list (the length is found from the terminator at every append).
void BM_DStringAppend(benchmark::State& state) {
  // Each round makes three appends, so the argument counts appends: 9 gives 3 rounds and the text
  // "item0;item1;item2;", 1500 gives 500 rounds.
  const int pieces = static_cast<int>(state.range(0)) / 3;
  for (auto _ : state) {
    DString s;
    for (int i = 0; i < pieces; ++i) s << "item" << i << ';';
    benchmark::DoNotOptimize(s.Get_str());
  }
  state.SetItemsProcessed(state.iterations() * pieces * 3);
}
BENCHMARK(BM_DStringAppend)->Arg(9)->Arg(1500);

void BM_StdStringAppend(benchmark::State& state) {
  const int pieces = static_cast<int>(state.range(0)) / 3;
  for (auto _ : state) {
    std::string s;
    // Builds the same text as the DString loop. push_back returns nothing, so it has to close the
    // chain.
    for (int i = 0; i < pieces; ++i) s.append("item").append(std::to_string(i)).push_back(';');
    benchmark::DoNotOptimize(s.data());
  }
  state.SetItemsProcessed(state.iterations() * pieces * 3);
}
BENCHMARK(BM_StdStringAppend)->Arg(9)->Arg(1500);

void BM_DStringDsprintf(benchmark::State& state) {
  // The one string lives across iterations, so its construction is not part of the timing.
  DString s;
  int i = 0;
  for (auto _ : state) {
    ++i;
    // The number changes each time, so the text does too: i = 3 gives "node 3: 0.750 (label)".
    s.Dsprintf("%s %d: %.3f (%s)", "node", i, i * 0.25, "label");
    benchmark::DoNotOptimize(s.Get_str());
  }
}
BENCHMARK(BM_DStringDsprintf);

void BM_Snprintf(benchmark::State& state) {
  // Even the largest int gives fewer than 40 characters with this format, so the output is never
  // truncated.
  char buffer[128];
  int i = 0;
  for (auto _ : state) {
    ++i;
    std::snprintf(buffer, sizeof buffer, "%s %d: %.3f (%s)", "node", i, i * 0.25, "label");
    benchmark::DoNotOptimize(buffer);
  }
}
BENCHMARK(BM_Snprintf);

template <bool shaping>
void BM_Utf8ToUtf16Table(benchmark::State& state) {
  const std::string& text = SampleText();
  // Plain decoding needs at most one UTF-16 unit per UTF-8 byte (four bytes become two units), so
  // the input's size is enough; one unit is added on top.
  std::vector<WCHAR> wide(text.size() + 1);
  TCodePageTable& table = CodePageTable();
  const int n = static_cast<int>(text.size());
  for (auto _ : state) {
    // 65001 is the Windows code page number of UTF-8. The template argument fixes the choice at
    // compile time.
    const int units = shaping ? table.ToUnicode(65001, text.data(), n, wide.data(), static_cast<int>(wide.size()))
                              : table.ToUnicodeNoShaping(65001, text.data(), n, wide.data(),
                                                         static_cast<int>(wide.size()));
    benchmark::DoNotOptimize(units);
  }
  // Throughput counts UTF-8 bytes read, as in the iconv benchmark, so the two rates compare
  // directly.
  state.SetBytesProcessed(state.iterations() * n);
}
BENCHMARK(BM_Utf8ToUtf16Table<true>)->Name("BM_Utf8ToUtf16_Display");
BENCHMARK(BM_Utf8ToUtf16Table<false>)->Name("BM_Utf8ToUtf16_Plain");

void BM_Utf8ToUtf16_Iconv(benchmark::State& state) {
  const std::string& text = SampleText();
  std::vector<WCHAR> wide(text.size() + 1);
  // The target encoding comes first. Naming the byte order keeps iconv from writing a byte order
  // mark.
  iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    state.SkipWithError("iconv_open failed");
    return;
  }
  for (auto _ : state) {
    // iconv advances both pointers and lowers both counts, so all four are set anew for every
    // pass.
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* out = reinterpret_cast<char*>(wide.data());
    size_t outLeft = wide.size() * sizeof(WCHAR);
    // Null buffers put the descriptor back in its initial state before it is reused.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const size_t r = iconv(cd, &in, &inLeft, &out, &outLeft);
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(wide.data());
  }
  iconv_close(cd);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Utf8ToUtf16_Iconv);

}  // namespace

BENCHMARK_MAIN();
