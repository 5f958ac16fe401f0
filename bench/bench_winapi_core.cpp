// The stand-in's code-page conversions (a single-byte table and UTF-8) beside
// a plain iconv call, and the path mapping that every file call goes through.
#include <benchmark/benchmark.h>
#include <iconv.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "windows.h"

namespace {

// About 4 KB of Latin text in code page 1252 and the same text in UTF-8.
const std::string& Latin1252() {
  static const std::string text = [] {
    // The literals in the loop are split after \xdf and \xe7 because a hex escape swallows the hex
    // digits behind it, so \xdfe would be read as one escape. Whole phrases are added, so the
    // length passes 4096 by less than one phrase.
    std::string t;
    while (t.size() < 4096) t += "Caf\xe9 r\xe9sum\xe9, Stra\xdf" "e 17, na\xefve fa\xe7" "ade \x80 12,50; ";
    return t;
  }();
  return text;
}

const std::string& Utf8Text() {
  static const std::string text = [] {
    const std::string& latin = Latin1252();
    // Code page 1252 is single-byte, so one unit per input byte is enough.
    std::vector<WCHAR> wide(latin.size());
    const int n = MultiByteToWideChar(1252, 0, latin.data(), static_cast<int>(latin.size()), wide.data(),
                                      static_cast<int>(wide.size()));
    // Three bytes is the most that one UTF-16 unit needs in UTF-8: the euro sign, byte 0x80,
    // becomes U+20AC and then E2 82 AC. The string is then cut to the count really written.
    std::string utf8(static_cast<size_t>(n) * 3, '\0');
    utf8.resize(static_cast<size_t>(
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr)));
    return utf8;
  }();
  return text;
}

void ToWide(benchmark::State& state, UINT codePage, const std::string& text) {
  // Neither encoding yields more UTF-16 units than it has bytes, so text.size() units suffice.
  std::vector<WCHAR> wide(text.size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()),
                                                 wide.data(), static_cast<int>(wide.size())));
  }
  // Counts input bytes, so the UTF-8 run is credited with more bytes than the 1252 run for the
  // same characters.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_MultiByteToWideChar1252(benchmark::State& state) { ToWide(state, 1252, Latin1252()); }
BENCHMARK(BM_MultiByteToWideChar1252);

void BM_MultiByteToWideCharUtf8(benchmark::State& state) { ToWide(state, CP_UTF8, Utf8Text()); }
BENCHMARK(BM_MultiByteToWideCharUtf8);

void BM_Iconv1252(benchmark::State& state) {
  const std::string& text = Latin1252();
  std::vector<char> out(text.size() * 2);
  iconv_t cd = iconv_open("UTF-16LE", "CP1252");
  for (auto _ : state) {
    // iconv moves these pointers and lowers the counts as it converts, so all four are set afresh
    // each time; otherwise the second pass would find no input left.
    char* in = const_cast<char*>(text.data());
    char* o = out.data();
    size_t inLeft = text.size(), outLeft = out.size();
    benchmark::DoNotOptimize(iconv(cd, &in, &inLeft, &o, &outLeft));
  }
  iconv_close(cd);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Iconv1252);

void BM_WideCharToMultiByte1252(benchmark::State& state) {
  const std::string& text = Latin1252();
  std::vector<WCHAR> wide(text.size());
  // Prepared once outside the loop, so only the conversion back to 1252 is timed.
  const int n = MultiByteToWideChar(1252, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                    static_cast<int>(wide.size()));
  std::string bytes(text.size(), '\0');
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        WideCharToMultiByte(1252, 0, wide.data(), n, bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_WideCharToMultiByte1252);

// A skin file five folders down, named as written (argument 0) or in another
// case (argument 1), which makes every folder a directory scan.
void BM_ToNative(benchmark::State& state) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "zw-bench-paths";
  const std::filesystem::path folder = root / "Symbols" / "Skins" / "Default" / "Pages" / "Map";
  std::filesystem::create_directories(folder);
  // Both spellings below name page7.xml, one of the 40 files page0 to page39 that a scan of this
  // folder has to go through.
  for (int i = 0; i < 40; ++i) std::ofstream(folder / ("page" + std::to_string(i) + ".xml")) << "x";
  const std::string written = state.range(0) ? "symbols\\skins\\default\\pages\\map\\PAGE7.XML"
                                             : "Symbols\\Skins\\Default\\Pages\\Map\\page7.xml";
  // The path is plain ASCII, so widening it char by char gives valid UTF-16.
  const std::u16string path = zw_path::FromNative(root.string()) + u"\\" + std::u16string(written.begin(), written.end());
  for (auto _ : state) benchmark::DoNotOptimize(zw_path::ToNative(path.c_str()));
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_ToNative)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
