// Which instruction set the drawing row loops take: the fastest one the
// build has and the processor runs, chosen once on first use, or the one a
// test or the environment asks for. The row loops of PixelOps.h call
// through here.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

#include "PixelOps.h"
#include "PixelRows.h"

namespace zw_draw {

namespace {

constexpr PixelPath kPaths[] = {PixelPath::Portable, PixelPath::Sse2, PixelPath::Avx2,
                                PixelPath::Neon, PixelPath::Avx512};
// From the fastest to the slowest.
constexpr PixelPath kPreference[] = {PixelPath::Avx512, PixelPath::Avx2, PixelPath::Sse2,
                                     PixelPath::Neon, PixelPath::Portable};

std::atomic<const RowOps*> g_active{nullptr};
std::atomic<PixelPath> g_activePath{PixelPath::Portable};

bool ProcessorRuns(PixelPath path) {
#if defined(__x86_64__) || defined(__i386__)
  if (path == PixelPath::Avx2) return __builtin_cpu_supports("avx2");
  if (path == PixelPath::Avx512)
    return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
#endif
  // SSE2 and NEON are built in only where the build's target has them.
  (void)path;
  return true;
}

// The processor is asked first: a set's table is not touched on a
// processor without the set.
const RowOps* RowsOf(PixelPath path) {
  if (!ProcessorRuns(path)) return nullptr;
  switch (path) {
    case PixelPath::Portable: return &PortableRows();
    case PixelPath::Sse2: return Sse2Rows();
    case PixelPath::Avx2: return Avx2Rows();
    case PixelPath::Neon: return NeonRows();
    case PixelPath::Avx512: return Avx512Rows();
  }
  return nullptr;
}

// The path ZW_PIXEL_PATH names when it is available, else the fastest one.
PixelPath FirstChoice() {
  const char* wanted = std::getenv("ZW_PIXEL_PATH");
  for (PixelPath path : kPaths) {
    if (wanted != nullptr && std::strcmp(wanted, PixelPathName(path)) == 0 && RowsOf(path))
      return path;
  }
  for (PixelPath path : kPreference) {
    if (RowsOf(path)) return path;
  }
  return PixelPath::Portable;
}

void Activate(PixelPath path) {
  g_activePath.store(path, std::memory_order_relaxed);
  g_active.store(RowsOf(path), std::memory_order_release);
}

// The loops of the active path.
const RowOps& ActiveRows() {
  const RowOps* rows = g_active.load(std::memory_order_acquire);
  if (rows != nullptr) return *rows;
  Activate(FirstChoice());
  return *g_active.load(std::memory_order_acquire);
}

template <class T>
T* Advance(T* row, ptrdiff_t step, int rows) {
  using Byte = std::conditional_t<std::is_const_v<T>, const uint8_t, uint8_t>;
  return reinterpret_cast<T*>(reinterpret_cast<Byte*>(row) + step * rows);
}

// Rows of w pixels step bytes apart lie end to end: the rectangle is one
// row, as long as its pixel count fits the loops' int.
bool EndToEnd(ptrdiff_t step, int w, int h) {
  return step == ptrdiff_t(w) * ptrdiff_t(sizeof(uint32_t)) &&
         int64_t(w) * h <= std::numeric_limits<int>::max();
}

}  // namespace

void FillRow(uint32_t* d, int n, uint32_t px) {
  ActiveRows().fill(d, n, px);
}

void OverConstRow(uint32_t* d, int n, uint32_t premultiplied) {
  ActiveRows().overConst(d, n, premultiplied);
}

void CopyRow(uint32_t* d, const uint32_t* s, int n) {
  ActiveRows().copy(d, s, n);
}

void OverRow(uint32_t* d, const uint32_t* s, int n) {
  ActiveRows().over(d, s, n);
}

void OverRowOpacity(uint32_t* d, const uint32_t* s, int n, uint32_t opacity) {
  ActiveRows().overOpacity(d, s, n, opacity);
}

void BlendRowOpacity(uint32_t* d, const uint32_t* s, int n, uint32_t opacity) {
  ActiveRows().blendOpacity(d, s, n, opacity);
}

void CoverageRow(uint32_t* d, const uint8_t* cov, int n, uint32_t px, uint32_t alpha) {
  ActiveRows().coverage(d, cov, n, px, alpha);
}

void MaskCoverageRow(uint32_t* d, const uint8_t* grey, int n, uint32_t px, uint32_t alpha) {
  ActiveRows().maskCoverage(d, grey, n, px, alpha);
}

void FillRect(uint32_t* d, ptrdiff_t dStep, int w, int h, uint32_t px) {
  const RowOps& rows = ActiveRows();
  if (EndToEnd(dStep, w, h)) {
    rows.fill(d, w * h, px);
    return;
  }
  for (int y = 0; y < h; ++y) rows.fill(Advance(d, dStep, y), w, px);
}

void CopyRect(uint32_t* d, ptrdiff_t dStep, const uint32_t* s, ptrdiff_t sStep, int w, int h) {
  const RowOps& rows = ActiveRows();
  if (EndToEnd(dStep, w, h) && sStep == dStep) {
    rows.copy(d, s, w * h);
    return;
  }
  for (int y = 0; y < h; ++y) rows.copy(Advance(d, dStep, y), Advance(s, sStep, y), w);
}

void OverRect(uint32_t* d, ptrdiff_t dStep, const uint32_t* s, ptrdiff_t sStep, int w, int h) {
  const RowOps& rows = ActiveRows();
  if (EndToEnd(dStep, w, h) && sStep == dStep) {
    rows.over(d, s, w * h);
    return;
  }
  for (int y = 0; y < h; ++y) rows.over(Advance(d, dStep, y), Advance(s, sStep, y), w);
}

void MaskCoverageRect(uint32_t* d, ptrdiff_t dStep, const uint8_t* grey, ptrdiff_t gStep, int w, int h,
                      uint32_t px, uint32_t alpha) {
  const RowOps& rows = ActiveRows();
  for (int y = 0; y < h; ++y) rows.maskCoverage(Advance(d, dStep, y), Advance(grey, gStep, y), w, px, alpha);
}

const char* PixelPathName(PixelPath path) {
  switch (path) {
    case PixelPath::Sse2: return "sse2";
    case PixelPath::Avx2: return "avx2";
    case PixelPath::Neon: return "neon";
    case PixelPath::Avx512: return "avx512";
    default: return "portable";
  }
}

bool PixelPathAvailable(PixelPath path) {
  return RowsOf(path) != nullptr;
}

PixelPath ActivePixelPath() {
  ActiveRows();
  return g_activePath.load(std::memory_order_relaxed);
}

bool UsePixelPath(PixelPath path) {
  if (!PixelPathAvailable(path)) return false;
  Activate(path);
  return true;
}

}  // namespace zw_draw
