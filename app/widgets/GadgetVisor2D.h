// The element that shows the moving map. The engine library's map view
// draws its whole content and takes its pointer and wheel input; the gadget
// owns no map state. It turns element coordinates into screen coordinates,
// raises its command for a tap and its context-menu command for a context
// request, and tells the engine where the vehicle mark sits after every
// layout. Owned by the box it is added to; the application (and through it
// the engine's interface and map view) outlives it.
#pragma once

#include <cstdint>

#include "AppWidget.h"
#include "RectIG.h"
#include "elements/PDAUIEngineElementCanvas.h"

class TWayfenApp;

class TGadgetVisor2D : public TAppWidget<TPDAUIEngineElementCanvas> {
 public:
  explicit TGadgetVisor2D(TWayfenApp* app);

  void SetBounds(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void Paint(IDC& dc, int x, int y) override;
  // With a map view and no frame or padding round the map: the map's
  // ground covers the whole rectangle (and the canvas's own background is
  // not painted under it).
  bool PaintsOpaqueRect() override;
  void OnMouseDown(int x, int y, int button, int a, int b) override;
  void OnMouseMove(int x, int y, int button, bool& handled, int a, int b) override;
  void OnMouseWheel(int x, int y, int delta) override;
  void OnMouseUp(int x, int y, int button, bool& handled) override;
  void OnMouseDoubleClick(int x, int y, int button, uint32_t flags) override;
  void OnContextMenu(int x, int y, bool& handled) override;
  bool OnDrop(int x, int y, const VectorS<DString>& names, const DString& text, bool queryOnly) override;

  // Where the vehicle goes inside rect for a position setting ("x;y" or
  // "portrait x;portrait y;landscape x;landscape y", percentages); (0, 0)
  // for any other form.
  static TPointIG VehiclePoint(const DString& setting, const TRectIG& rect, bool landscape);

  // Set by the map page while the map is shown full screen.
  uint8_t fullScreen = 0;
  // The element's rectangle on the screen as of the last layout.
  TRectIG screenRect;

 private:
  // The map view's state of command 269: the map is in 3D view.
  bool Is3D() const;
  const DString& PositionSetting() const;
  // Tells the engine where the vehicle mark sits in screenRect, by the
  // setting of the view's mode, and keeps which mode that was.
  void PlaceVehicle();
  bool IsTap(int sx, int sy, int button) const;
  // Set by a move and a wheel turn, cleared by a press; a left release
  // reports it as handled.
  uint8_t moved = 0;
  int32_t downX = 0;
  int32_t downY = 0;
  // The 3D state the vehicle was last placed for; -1 before any layout. A
  // command may switch the view between layouts (menus, keys, tool bars):
  // the next paint places the vehicle again first.
  int8_t placed3D = -1;
};
