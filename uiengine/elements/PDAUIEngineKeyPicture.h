// The pictures one key of the on-screen keyboard drew, each kept with a
// description of the key's look (size, state, text, colours, font) and the
// pixels it was drawn over. A key drawn again in a look it has a picture
// of, over the same pixels, puts the picture back instead of drawing its
// rounded frame and its text anew: the same pixels, for a copy's cost.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "IDC.h"
#include "RectIG.h"

class TPDAUIEngineKeyPicture {
 public:
  // A key is mostly normal, disabled or pressed.
  static constexpr int kMaxLooks = 3;
  // Larger keys are drawn without keeping pictures.
  static constexpr int64_t kMaxPixels = 256 * 256;

  // Draws through paint, or puts back the picture of look at rect. paint
  // must draw inside rect only: while a picture is taken it is clipped
  // there. Nothing is kept when the rectangle is not wholly drawable (clipped,
  // off the target) or the drawing context records its calls.
  template <typename Paint>
  void Draw(IDC& dc, const TRectIG& rect, const std::string& look, Paint&& paint) {
    if (!CanKeep(dc, rect)) {
      paint();
      return;
    }
    if (PutBack(dc, rect, look)) return;
    Picture& picture = Take(rect, look);
    Read(dc, rect, picture.beneath);
    dc.PushClipRect(rect);
    paint();
    dc.PopClipRect();
    Read(dc, rect, picture.drawn);
  }
  // Forgets every picture.
  void Clear() { m_pictures.clear(); }
  int Count() const { return static_cast<int>(m_pictures.size()); }

 private:
  struct Picture {
    std::string look;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> beneath;
    std::vector<uint32_t> drawn;
    uint32_t lastUse = 0;
  };

  static bool CanKeep(const IDC& dc, const TRectIG& rect);
  bool PutBack(IDC& dc, const TRectIG& rect, const std::string& look);
  // A picture for look at rect's size: the one to overwrite when all are taken.
  Picture& Take(const TRectIG& rect, const std::string& look);
  static void Read(const IDC& dc, const TRectIG& rect, std::vector<uint32_t>& out);
  static bool Same(const IDC& dc, const TRectIG& rect, const std::vector<uint32_t>& pixels);
  static void Write(IDC& dc, const TRectIG& rect, const std::vector<uint32_t>& pixels);

  std::vector<Picture> m_pictures;
  uint32_t m_uses = 0;
};
