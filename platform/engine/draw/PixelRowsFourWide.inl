// The row loops that the sets of four pixels a vector (SSE2, NEON) share:
// the vector loop runs while four pixels are left, the portable loops take
// the rest. Included inside a set's anonymous namespace, after the set has
// defined, for its type Pixels of four pixels:
//   Pixels Load4(const uint32_t*), void Store4(uint32_t*, Pixels),
//   Pixels Splat4(uint32_t), Pixels Opaque4(Pixels) (alpha set to 255),
//   Factor4(uint32_t k) and Scale4(Pixels, that factor) (every channel
//   times k / 255, k 0-255), Pixels Over4(Pixels d, Pixels s),
//   Fill and Copy as in RowOps, and the vector loops of the other rows,
//   which answer how many pixels they did (a multiple of four):
//   int OverFours(d, s, n), int CoverFours<kGrey>(d, p, n, px, alpha).
// It defines kFourWideRows. Its functions are thus the set's file's own,
// compiled for its instruction set (see PixelRows.h).

void OverConst(uint32_t* d, int n, uint32_t premultiplied) {
  const Pixels s = Splat4(premultiplied);
  int i = 0;
  for (; i + 4 <= n; i += 4) Store4(d + i, Over4(Load4(d + i), s));
  if (i < n) PortableRows().overConst(d + i, n - i, premultiplied);
}

void OverPixels(uint32_t* d, const uint32_t* s, int n) {
  const int i = OverFours(d, s, n);
  if (i < n) PortableRows().over(d + i, s + i, n - i);
}

void OverOpacity(uint32_t* d, const uint32_t* s, int n, uint32_t opacity) {
  const auto k = Factor4(opacity);
  int i = 0;
  for (; i + 4 <= n; i += 4) Store4(d + i, Over4(Load4(d + i), Scale4(Load4(s + i), k)));
  if (i < n) PortableRows().overOpacity(d + i, s + i, n - i, opacity);
}

void BlendOpacity(uint32_t* d, const uint32_t* s, int n, uint32_t opacity) {
  const auto k = Factor4(opacity);
  int i = 0;
  for (; i + 4 <= n; i += 4) Store4(d + i, Over4(Load4(d + i), Scale4(Opaque4(Load4(s + i)), k)));
  if (i < n) PortableRows().blendOpacity(d + i, s + i, n - i, opacity);
}

// Coverage bytes p, or grey levels where kGrey (coverage 255 - p[i]).
template <bool kGrey>
void CoverPixels(uint32_t* d, const uint8_t* p, int n, uint32_t px, uint32_t alpha) {
  const int i = CoverFours<kGrey>(d, p, n, px, alpha);
  const auto tail = kGrey ? PortableRows().maskCoverage : PortableRows().coverage;
  if (i < n) tail(d + i, p + i, n - i, px, alpha);
}

void Coverage(uint32_t* d, const uint8_t* cov, int n, uint32_t px, uint32_t alpha) {
  CoverPixels<false>(d, cov, n, px, alpha);
}

void MaskCoverage(uint32_t* d, const uint8_t* grey, int n, uint32_t px, uint32_t alpha) {
  CoverPixels<true>(d, grey, n, px, alpha);
}

constexpr RowOps kFourWideRows = {Fill,        OverConst,    Copy,     OverPixels,
                                  OverOpacity, BlendOpacity, Coverage, MaskCoverage};
