// The nearest-pixel map of a scaled copy along one axis: which source
// column (or row) each destination column (row) takes, limited to the
// destination pixels whose source lies inside the source bitmap.
#pragma once

#include <cstdint>
#include <vector>

namespace zw_draw {

class AxisMap {
 public:
  // Destination span [dLo, dHi) shows source span [sLo, sHi) (both not
  // empty); only destination pixels in [visLo, visHi) are wanted, and only
  // source indices in [0, srcSize) exist. False when nothing is left.
  bool Build(int64_t dLo, int64_t dHi, int64_t sLo, int64_t sHi, int visLo, int visHi, int srcSize);

  // The first destination index drawn and how many follow it.
  int First() const { return m_first; }
  int Count() const { return m_count; }
  // Whether source indices run one by one (no scaling on this axis).
  bool Contiguous() const { return m_contiguous; }
  // The source index of the i-th drawn destination index.
  int At(int i) const { return m_contiguous ? m_srcFirst + i : m_src[i]; }
  // The smallest and largest source index used.
  int SrcMin() const { return At(0); }
  int SrcMax() const { return At(m_count - 1); }
  // For a scaled axis, the source indices (Count of them).
  const int* Indices() const { return m_src.data(); }

 private:
  // Whether a term stays so small that the sampling's products fit in 64 bits.
  static bool Narrow(int64_t v) { return v > -kNarrowBound && v < kNarrowBound; }
  static constexpr int64_t kNarrowBound = int64_t{1} << 30;
  template <typename Wide>
  void Sample(int64_t dLo, int64_t dw, int64_t sLo, int64_t sw, int visLo, int visHi, int srcSize);

  int m_first = 0;
  int m_count = 0;
  bool m_contiguous = true;
  int m_srcFirst = 0;
  std::vector<int> m_src;
};

}  // namespace zw_draw
