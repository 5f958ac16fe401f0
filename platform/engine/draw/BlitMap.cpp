#include "BlitMap.h"

#include <algorithm>

namespace zw_draw {

bool AxisMap::Build(int64_t dLo, int64_t dHi, int64_t sLo, int64_t sHi, int visLo, int visHi,
                    int srcSize) {
  m_count = 0;
  m_src.clear();
  const int64_t dw = dHi - dLo;
  const int64_t sw = sHi - sLo;
  m_contiguous = dw == sw;
  if (m_contiguous) {
    // Source index = x - dLo + sLo, inside [0, srcSize).
    const int64_t lo = std::max<int64_t>(visLo, dLo - sLo);
    const int64_t hi = std::min<int64_t>(visHi, dLo - sLo + srcSize);
    if (hi <= lo) return false;
    m_first = static_cast<int>(lo);
    m_count = static_cast<int>(hi - lo);
    m_srcFirst = static_cast<int>(lo - dLo + sLo);
    return true;
  }
  // Sample at pixel centres: the source index of x is
  // sLo + floor((x - dLo + 1/2) * sw / dw), in 128 bits where the
  // rectangles may span the whole int range, else in 64.
  const bool narrow = Narrow(sw) && Narrow(dw) && Narrow(visLo - dLo) && Narrow(visHi - dLo);
  if (narrow) {
    Sample<int64_t>(dLo, dw, sLo, sw, visLo, visHi, srcSize);
  } else {
    Sample<__int128>(dLo, dw, sLo, sw, visLo, visHi, srcSize);
  }
  m_count = static_cast<int>(m_src.size());
  return m_count > 0;
}

template <typename Wide>
void AxisMap::Sample(int64_t dLo, int64_t dw, int64_t sLo, int64_t sw, int visLo, int visHi, int srcSize) {
  for (int x = visLo; x < visHi; ++x) {
    const Wide num = (Wide(2) * (x - dLo) + 1) * sw;
    const int64_t s = sLo + static_cast<int64_t>(num / (Wide(2) * dw));
    if (s < 0) continue;
    if (s >= srcSize) break;
    if (m_src.empty()) m_first = x;
    m_src.push_back(static_cast<int>(s));
  }
}

}  // namespace zw_draw
