// A photo viewer: the element's bitmap turned as the photo records, zoomed
// and panned inside the content area. The pointer pans, the wheel and a
// double tap zoom; in mark mode a tap stores a mark point in the photo.
#pragma once

#include "base/PDAUIEngineElement.h"

class TPDAUIEngineElementImageZoomeableBox : public TPDAUIEngineElement {
 public:
  static constexpr double kMinimumZoom = 0.1;
  static constexpr double kMaximumZoom = 3.0;

  TPDAUIEngineElementImageZoomeableBox();

  void Paint(IDC& dc, int x, int y) override;
  void OnMouseDown(int x, int y, int button, int a, int b) override;
  void OnMouseMove(int x, int y, int button, bool& handled, int a, int b) override;
  void OnMouseWheel(int x, int y, int delta) override;
  void OnMouseUp(int x, int y, int button, bool& handled) override;
  void OnMouseDoubleClick(int x, int y, int button, uint32_t flags) override;

  // The whole picture in the area.
  void ViewFull();
  // The picture at its own size (at most 2048 pixels on its longer side).
  void ViewOriginal();
  void ZoomIn();
  void ZoomOut();
  // Keeps zoom and pan within their limits, then raises the command.
  void Clamp();

  int32_t panX = 0;
  int32_t panY = 0;
  double zoom = 1.0;
  // Where the picture was last drawn, relative to the paint origin.
  TRectIG imageRect;
  bool markMode = false;

 private:
  int ContentWidth();
  int ContentHeight();
  // Clamps one axis: extent of the picture, of the area, and the pan.
  static void ClampAxis(int extent, int area, int32_t& pan);
  void PaintMark(IDC& dc, const TRectIG& place);
  void Changed();

  int32_t lastX = 0;
  int32_t lastY = 0;
};
