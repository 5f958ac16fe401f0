#include "PDAUIEngineElementVScrollBar.h"

#include <algorithm>
#include <cstring>

#include "FicheroITV.h"
#include "IDC.h"

namespace {

const char* const kModeWords[] = {"auto", "default", "simple", "simpleupdown",
                                  "iscroll", "iscroll3", "images", "defaultSimpleTrackBar"};

}  // namespace

TPDAUIEngineElementVScrollBar::TPDAUIEngineElementVScrollBar() {
  tagName = "vscrollbar";
  minimumWidth = static_cast<int32_t>(8 * UiScale());
  visible = false;
  style.backgrounds[kStateNormal].kind = TPDAUIEngineBackground::kNone;
  style.foregrounds[kStateNormal] = TColoresIG::F_Gray;
}

void TPDAUIEngineElementVScrollBar::Paint(IDC& dc, int ox, int oy) {
  if (!visible) return;
  const TRectIG outer(ox + x, oy + y, ox + x + width, oy + y + height);
  if (scrollTrackVisible) PaintStateFrame(dc, outer, kStateNormal);
  TRectIG thumb = ThumbRect();
  dc.SetBrush(style.foregrounds[kStateNormal]);
  dc.Rectangle(TRectIG(outer.left + thumb.left, outer.top + thumb.top, outer.left + thumb.right,
                       outer.top + thumb.bottom));
}

void TPDAUIEngineElementVScrollBar::SetAttribute(const char* name, const char* value) {
  if (name == nullptr || value == nullptr) return;
  const bool flag = std::strcmp(value, "true") == 0;
  const int number = DString(value).atoi();
  if (std::strcmp(name, "scrollTrackVisible") == 0) scrollTrackVisible = flag;
  else if (std::strcmp(name, "scrollTimeout") == 0) scrollTimeout = number;
  else if (std::strcmp(name, "autoScroll") == 0) autoScroll = flag;
  else if (std::strcmp(name, "smothScroll") == 0) smothScroll = flag;
  else if (std::strcmp(name, "autoScrollPixelsPerSecond") == 0) autoScrollPixelsPerSecond = number;
  else if (std::strcmp(name, "scrollAvoidMarginRescale") == 0) scrollAvoidMarginRescale = flag;
  else if (std::strcmp(name, "iscrollShadowMode") == 0) iscrollShadowMode = number;
  else if (std::strcmp(name, "scrollmode") == 0) {
    for (int i = 0; i < 8; ++i) {
      if (std::strcmp(value, kModeWords[i]) == 0) scrollMode = i;
    }
  } else {
    TPDAUIEngineElement::SetAttribute(name, value);
  }
}

void TPDAUIEngineElementVScrollBar::OnMouseDown(int, int py, int button, int, int) {
  if (button != 0) return;
  m_dragging = true;
  dragged = false;
  m_dragStartY = py;
  m_dragStartPosition = position;
}

void TPDAUIEngineElementVScrollBar::OnMouseMove(int, int py, int, bool& handled, int, int) {
  if (!m_dragging || height <= 0) return;
  handled = true;
  // The thumb follows the pointer: a bar's height of movement spans the content.
  const float perPixel = static_cast<float>(std::max(contentExtent, 1)) / static_cast<float>(height);
  const float next = std::clamp(m_dragStartPosition + (py - m_dragStartY) * perPixel, 0.0f, MaximumPosition());
  if (next != position) dragged = true;
  position = next;
  if (parent != nullptr) parent->Invalidate();
}

void TPDAUIEngineElementVScrollBar::OnMouseUp(int, int, int, bool& handled) {
  if (m_dragging) handled = true;
  m_dragging = false;
}

void TPDAUIEngineElementVScrollBar::OnMouseWheel(int, int, int delta) {
  const int notch = step > 0 ? step : 10;
  const float moved = delta > 0 ? static_cast<float>(notch) : delta < 0 ? -static_cast<float>(notch) : 0.0f;
  position = std::clamp(position + moved, 0.0f, MaximumPosition());
  if (parent != nullptr) parent->Invalidate();
}

void TPDAUIEngineElementVScrollBar::UpdateScroll() {
  position = std::clamp(position, 0.0f, MaximumPosition());
}

bool TPDAUIEngineElementVScrollBar::IsInBar(int px, int py) const {
  return px >= 0 && px < width && py >= 0 && py < height;
}

float TPDAUIEngineElementVScrollBar::MaximumPosition() const {
  return static_cast<float>(std::max(contentExtent - viewExtent, 0));
}

TRectIG TPDAUIEngineElementVScrollBar::ThumbRect() const {
  if (contentExtent <= 0 || height <= 0) return TRectIG(0, 0, width, height);
  const int thumb = std::max(height * std::min(viewExtent, contentExtent) / contentExtent, 4);
  const float range = MaximumPosition();
  const int top = range > 0 ? static_cast<int>((height - thumb) * (position / range)) : 0;
  return TRectIG(0, top, width, top + thumb);
}

void TPDAUIEngineElementVScrollBar::WriteFields(TFicheroITV& stream) const {
  stream << scrollTrackVisible << static_cast<int>(scrollTimeout) << autoScroll << smothScroll;
  stream << static_cast<int>(autoScrollPixelsPerSecond) << scrollAvoidMarginRescale;
  stream << static_cast<int>(iscrollShadowMode) << static_cast<int>(scrollMode);
  style.margin.Write(stream);
  stream << static_cast<unsigned long>(style.foregrounds[kStateNormal].GetRGB());
  style.backgrounds[kStateNormal].Write(stream);
}

void TPDAUIEngineElementVScrollBar::ReadFields(TFicheroITV& stream) {
  int timeout = 0, pixelsPerSecond = 0, shadow = 0, mode = 0;
  unsigned long colour = 0;
  stream >> scrollTrackVisible >> timeout >> autoScroll >> smothScroll >> pixelsPerSecond;
  stream >> scrollAvoidMarginRescale >> shadow >> mode;
  style.margin.Read(stream);
  stream >> colour;
  style.backgrounds[kStateNormal].Read(stream);
  scrollTimeout = timeout;
  autoScrollPixelsPerSecond = pixelsPerSecond;
  iscrollShadowMode = shadow;
  scrollMode = mode >= kAuto && mode <= kSimpleTrackBar ? mode : kDefault;
  style.foregrounds[kStateNormal] = TColorIG(static_cast<uint32_t>(colour));
}
