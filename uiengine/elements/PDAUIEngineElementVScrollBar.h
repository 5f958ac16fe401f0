// The vertical scroll bar that a VerticalScroll box embeds: how much of the
// box's content is scrolled away, how much shows, and the thumb the user
// drags. The box owns it, lays it out and hands it the wheel and drags.
#pragma once

#include "PDAUIEngineElement.h"

class TPDAUIEngineElementVScrollBar : public TPDAUIEngineElement {
 public:
  // Values of scrollMode ("scrollmode").
  enum Mode : int32_t { kAuto, kDefault, kSimple, kSimpleUpDown, kIScroll, kIScroll3, kImages, kSimpleTrackBar };

  TPDAUIEngineElementVScrollBar();

  void Paint(IDC& dc, int x, int y) override;
  void SetAttribute(const char* name, const char* value) override;
  void OnMouseDown(int x, int y, int button, int a, int b) override;
  void OnMouseMove(int x, int y, int button, bool& handled, int a, int b) override;
  void OnMouseUp(int x, int y, int button, bool& handled) override;
  void OnMouseWheel(int x, int y, int delta) override;

  // Keeps the position inside the content for this frame.
  void UpdateScroll();
  // Whether the point (in the bar's coordinates) lies on the drawn bar.
  bool IsInBar(int px, int py) const;
  // The largest position the content allows.
  float MaximumPosition() const;
  // The fields the owning box keeps in the compiled cache.
  void WriteFields(TFicheroITV& stream) const;
  void ReadFields(TFicheroITV& stream);

  float position = 0.0f;
  int32_t contentExtent = 0;
  int32_t viewExtent = 0;
  int32_t minimumContentExtent = 0;
  // Pixels a wheel notch or a key moves; the box sets it when it shows the bar.
  int32_t step = 0;
  // 2 lets the bar take the focus in a box with fewer than two children.
  int32_t dragState = 0;
  int32_t scrollMode = kDefault;
  bool scrollTrackVisible = true;
  int32_t scrollTimeout = 0;
  bool autoScroll = false;
  bool smothScroll = false;
  int32_t autoScrollPixelsPerSecond = 0;
  bool scrollAvoidMarginRescale = false;
  int32_t iscrollShadowMode = 0;
  // Whether the current press moved the content.
  bool dragged = false;

 private:
  // The thumb in the bar's coordinates.
  TRectIG ThumbRect() const;
  int m_dragStartY = 0;
  float m_dragStartPosition = 0.0f;
  bool m_dragging = false;
};
