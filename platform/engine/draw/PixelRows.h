// The drawing row loops of PixelOps.h, once per instruction set. Every set
// answers the same pixels as the portable one, which stays the reference the
// others are tested against.
//
// Kept free of inline functions: the files that implement the sets are
// compiled for their instruction set, and an inline function emitted there
// could be the copy the linker keeps for the whole library.
#pragma once

#include <cstdint>

namespace zw_draw {

struct RowOps {
  void (*fill)(uint32_t* d, int n, uint32_t px);
  void (*overConst)(uint32_t* d, int n, uint32_t premultiplied);
  void (*copy)(uint32_t* d, const uint32_t* s, int n);
  void (*over)(uint32_t* d, const uint32_t* s, int n);
  void (*overOpacity)(uint32_t* d, const uint32_t* s, int n, uint32_t opacity);
  void (*blendOpacity)(uint32_t* d, const uint32_t* s, int n, uint32_t opacity);
  void (*coverage)(uint32_t* d, const uint8_t* cov, int n, uint32_t px, uint32_t alpha);
  void (*maskCoverage)(uint32_t* d, const uint8_t* grey, int n, uint32_t px, uint32_t alpha);
};

const RowOps& PortableRows();
// Null where the build leaves the set out; whether the processor runs it is
// the caller's question.
const RowOps* Sse2Rows();
const RowOps* Avx2Rows();
// AVX-512 with its byte and word instructions (BW) on 256-bit registers
// too (VL).
const RowOps* Avx512Rows();
const RowOps* NeonRows();

}  // namespace zw_draw
