// The one way a paint narrows the drawing context's clip: the guard pushes
// the clip for its lifetime and, when it goes (also when the paint throws),
// gives the clip stack back the depth it found, whatever a hook painting
// under it pushed and left.
#pragma once

#include "IDC.h"
#include "RectIG.h"

namespace zw_paint {

class ClipTo {
 public:
  ClipTo(IDC& dc, const TRectIG& rect) : m_dc(dc), m_depth(dc.GetClipDepth()) { m_dc.PushClipRect(rect); }
  ~ClipTo() {
    while (m_dc.GetClipDepth() > m_depth) m_dc.PopClipRect();
  }
  ClipTo(const ClipTo&) = delete;
  ClipTo& operator=(const ClipTo&) = delete;

 private:
  IDC& m_dc;
  int m_depth;
};

}  // namespace zw_paint
