// What an opaque fill of one colour left on the drawing target, kept while
// the paints that follow it go over it in a known order. The box that filled
// hands the note to each child in turn; a child that drew only inside a
// rectangle hands it back with that rectangle, and any other paint ends the
// note. A kept face painted under the note then knows the pixel beneath it
// without reading the target. A note lives inside one paint of its box: the
// box ends it before its paint returns. Holders are only names (never
// followed).
#pragma once

#include <cstdint>
#include <vector>

#include "RectIG.h"

class TDibIG;

class TPDAUIEngineGroundNote {
 public:
  // The pixels from left to right (not included) of a row, from the fill's corner.
  struct Span {
    int left = 0;
    int right = 0;
  };

  // The rows of target from corner down, spans.size() of them, hold pixel
  // within their spans; holder paints next. Any note before is ended.
  void Open(const void* holder, const TDibIG* target, int cornerX, int cornerY, uint32_t pixel,
            const std::vector<Span>& spans);
  // The same for a rectangle of target filled but for the rectangles left
  // out.
  void Open(const void* holder, const TDibIG* target, const TRectIG& filled, uint32_t pixel,
            const std::vector<TRectIG>& leftOut);
  void End() { m_holder = nullptr; }
  bool HeldBy(const void* element) const { return m_holder != nullptr && m_holder == element; }

  // The holder paints child next: child holds the note until it gives it
  // back through Drew.
  void HandTo(const void* child);
  // The holder drew inside area only (nothing when area is empty) and is done.
  void Drew(const void* holder, const TRectIG& area);
  // After child's paint: parent holds the note again when child gave it
  // back, else the note ends (child may have drawn anywhere).
  void TakeBack(const void* child, const void* parent);

  // The pixel that lies everywhere in area of target when holder holds the
  // note and nothing drawn since the fill reaches area; else null.
  const uint32_t* EvenUnder(const void* holder, const TDibIG* target, const TRectIG& area) const;

 private:
  bool InsideSpans(const TRectIG& area) const;

  const void* m_holder = nullptr;
  bool m_givenBack = false;
  const TDibIG* m_target = nullptr;
  int m_cornerX = 0;
  int m_cornerY = 0;
  uint32_t m_pixel = 0;
  std::vector<Span> m_spans;
  // What the fill left out, and where the paints since the fill drew.
  std::vector<TRectIG> m_drawn;
};
