// The Windows stand-in's window services on a full 480 x 800 frame: the
// back-buffer copy into a window (top-down and bottom-up 32-bit, and a
// doubled 16-bit source) beside a plain memcpy, and one message's trip
// through the queue.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "windows.h"
#include "zw_display.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 800;

// WM_USER is answered here at once, so BM_PostPeekDispatch times the queue and the dispatch and
// not the default window procedure.
LRESULT CALLBACK QuietProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return message == WM_USER ? 0 : DefWindowProcW(hwnd, message, wParam, lParam);
}

// One headless full-screen window for the whole run.
HWND Window() {
  static HWND window = [] {
    // mkdtemp writes the generated name over the X's, hence an array and not a pointer to a
    // literal. The folder and the backend are set before the window is created.
    char folder[] = "/tmp/zw-bench-ui-XXXXXX";
    if (mkdtemp(folder)) setenv("XDG_DATA_HOME", folder, 1);
    zw_display::UseBackend("headless");
    WNDCLASSW wc{};
    wc.lpfnWndProc = QuietProc;
    wc.lpszClassName = u"ZwBench";
    RegisterClassW(&wc);
    HWND made = CreateWindowExW(0, u"ZwBench", u"", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight,
                                nullptr, nullptr, nullptr, nullptr);
    zw_display::RunPending();
    return made;
  }();
  return window;
}

struct Dib {
  // Info() presents the header's address as a BITMAPINFO, whose colour data follows the header
  // directly, so masks must stay right behind it.
  BITMAPINFOHEADER header{};
  // Five bits of red, six of green and five of blue, which apply when the compression is
  // BI_BITFIELDS.
  DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
  std::vector<uint8_t> bits;

  Dib(int width, int height, int bitsPerPixel, DWORD compression) {
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitsPerPixel);
    header.biCompression = compression;
    // Rows are padded to four bytes: 240 pixels of 16 bits give (3840 + 31) / 32 = 120 words, so
    // 480 bytes.
    const size_t stride = ((static_cast<size_t>(width) * bitsPerPixel + 31) / 32) * 4;
    // A negative height marks top-down rows; the storage needs its absolute value.
    bits.resize(stride * static_cast<size_t>(height < 0 ? -height : height));
    for (size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<uint8_t>(i * 7);
  }
  const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(&header); }
};

void BlitFrame(benchmark::State& state, const Dib& dib, int srcWidth, int srcHeight) {
  HWND window = Window();
  HDC dc = GetDC(window);
  for (auto _ : state) {
    StretchDIBits(dc, 0, 0, kWidth, kHeight, 0, 0, srcWidth, srcHeight, dib.bits.data(), dib.Info(),
                  DIB_RGB_COLORS, SRCCOPY);
    benchmark::ClobberMemory();
  }
  ReleaseDC(window, dc);
  // Counts the bytes of a 32-bit target frame whatever the source is, so the 16-bit run, with
  // 192000 source bytes, is rated on the same 1536000 bytes as the memcpy.
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}

void BM_Memcpy(benchmark::State& state) {
  std::vector<uint32_t> from(static_cast<size_t>(kWidth) * kHeight, 0x12345678), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK(BM_Memcpy);

void BM_StretchDIBits32TopDown(benchmark::State& state) {
  BlitFrame(state, Dib(kWidth, -kHeight, 32, BI_RGB), kWidth, kHeight);
}
BENCHMARK(BM_StretchDIBits32TopDown);

void BM_StretchDIBits32BottomUp(benchmark::State& state) {
  BlitFrame(state, Dib(kWidth, kHeight, 32, BI_RGB), kWidth, kHeight);
}
BENCHMARK(BM_StretchDIBits32BottomUp);

void BM_StretchDIBits16Doubled(benchmark::State& state) {
  // Stretches 240 x 400 source pixels to 480 x 800. The temporary Dib lives until BlitFrame
  // returns.
  BlitFrame(state, Dib(kWidth / 2, -kHeight / 2, 16, BI_BITFIELDS), kWidth / 2, kHeight / 2);
}
BENCHMARK(BM_StretchDIBits16Doubled);

void BM_PostPeekDispatch(benchmark::State& state) {
  HWND window = Window();
  MSG msg;
  for (auto _ : state) {
    PostMessageW(window, WM_USER, 1, 2);
    // PM_REMOVE takes the message off the queue, so the queue does not grow from one iteration to
    // the next.
    PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
    DispatchMessageW(&msg);
  }
}
BENCHMARK(BM_PostPeekDispatch);

}  // namespace

BENCHMARK_MAIN();
