#include "GadgetVisor2D.h"

#include <cstdlib>
#include <typeinfo>

#include "ComandasZuntemap.h"
#include "IDC.h"
#include "MapCommandState.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineSkinSettings.h"
#include "StringNomFitx.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementPage.h"

namespace {

// The map view, null before the engine's second stage and after its close.
TVisor_ZuntemapPocket* Visor(TWayfenApp* app) {
  return app != nullptr ? app->EngineDoor().MapView() : nullptr;
}

const TvarConfig& Loaded(const TvarConfig& setting) {
  if (!setting.IsLoaded()) const_cast<TvarConfig&>(setting).ReadVal2();
  return setting;
}

}  // namespace

TGadgetVisor2D::TGadgetVisor2D(TWayfenApp* appIn) : TAppWidget(appIn) {
  onContextMenuCommand = "";
  isFocusable = true;
}

TPointIG TGadgetVisor2D::VehiclePoint(const DString& setting, const TRectIG& rect, bool landscape) {
  VectorS<DString> parts;
  setting.Separa_En_Palabras(";", parts, -1, true);
  int first = 0;
  if (parts.Count() == 4) {
    first = landscape ? 2 : 0;
  } else if (parts.Count() != 2) {
    return TPointIG(0, 0);
  }
  const long long w = rect.right - rect.left;
  const long long h = rect.bottom - rect.top;
  const long long px = parts.At(first)->atoi();
  const long long py = parts.At(first + 1)->atoi();
  return TPointIG(static_cast<int>(rect.left + (px * w) / 100), static_cast<int>(rect.top + (py * h) / 100));
}

bool TGadgetVisor2D::Is3D() const {
  return MapViewCommandChecked(Visor(app), TCommandZuntemapadv(kCmdView3D));
}

const DString& TGadgetVisor2D::PositionSetting() const {
  const TPDAUIEngineSkinSettings& skin = *g_skinSettings;
  const bool threeD = Is3D();
  if (fullScreen) return threeD ? skin.carMapPosition3DFullScreen : skin.carMapPositionFullScreen;
  return threeD ? skin.carMapPosition3D : skin.carMapPosition;
}

void TGadgetVisor2D::SetBounds(int32_t px, int32_t py, int32_t w, int32_t h) {
  TPDAUIEngineElementCanvas::SetBounds(px, py, w, h);
  GetAbsoluteRect(screenRect);
  PlaceVehicle();
}

void TGadgetVisor2D::PlaceVehicle() {
  if (screenRect.Width() < 1 || screenRect.Height() < 1 || app == nullptr || g_skinSettings == nullptr) return;
  const bool threeD = Is3D();
  const TPointIG vehicle = VehiclePoint(PositionSetting(), screenRect, g_skinSettings->landscape != 0);
  const TPointIG centreLine(vehicle.x, screenRect.top + screenRect.Height() / 2);
  app->EngineDoor().SetPixelPosMobile(centreLine, vehicle);
  placed3D = threeD ? 1 : 0;
}

bool TGadgetVisor2D::PaintsOpaqueRect() {
  if (typeid(*this) != typeid(TGadgetVisor2D) || Visor(app) == nullptr || !visible || width <= 0 || height <= 0)
    return false;
  const TPDAUIEngineBorder& border = style.borders[VisualState()];
  TPDAUIEnginePadding& padding = style.padding;
  return border.kind == TPDAUIEngineBorder::kNone && border.width == 0 && BorderWidth() == 0 &&
         padding.GetLeft() == 0 && padding.GetTop() == 0 && padding.GetRight() == 0 && padding.GetBottom() == 0;
}

// Writes: places the vehicle anew when the view turned to or from 3D since the last frame.
void TGadgetVisor2D::Paint(IDC& dc, int ox, int oy) {
  if (!PaintsOpaqueRect()) TPDAUIEngineElementCanvas::Paint(dc, ox, oy);
  TVisor_ZuntemapPocket* visor = Visor(app);
  if (!visible || visor == nullptr) return;
  if (placed3D >= 0 && (placed3D != 0) != Is3D()) PlaceVehicle();
  const int border = BorderWidth();
  TPDAUIEnginePadding& padding = style.padding;
  const TRectIG content(ox + x + border + padding.GetLeft(), oy + y + border + padding.GetTop(),
                        ox + x + width - border - padding.GetRight(), oy + y + height - border - padding.GetBottom());
  dc.scale = UiScale() * elementScale;
  const bool quick = engine != nullptr && engine->QuickFrame();
  visor->RepintateI(dc, content, quick);
}

void TGadgetVisor2D::OnMouseDown(int px, int py, int button, int a, int) {
  moved = 0;
  const int sx = px + screenRect.left;
  const int sy = py + screenRect.top;
  TVisor_ZuntemapPocket* visor = Visor(app);
  if (visor == nullptr) return;
  if (button == 0 && visor->contextTap != 0) {
    bool handled = false;
    OnContextMenu(px, py, handled);
  } else {
    visor->pointerPos = TPointIG(sx, sy);
    visor->MouseDown(sx, sy, button + 1, a);
    Invalidate();
  }
  downX = sx;
  downY = sy;
}

void TGadgetVisor2D::OnMouseMove(int px, int py, int button, bool& handled, int a, int) {
  moved = 1;
  TVisor_ZuntemapPocket* visor = Visor(app);
  if (visor != nullptr) visor->MouseMove(px + screenRect.left, py + screenRect.top, button + 1, a);
  handled = true;
  Invalidate();
}

void TGadgetVisor2D::OnMouseWheel(int px, int py, int delta) {
  moved = 1;
  TPointIG centre(px + screenRect.left, py + screenRect.top);
  // A wheel turned below the map (the pointer over a bar under it) zooms
  // about the map's vertical middle.
  if (centre.y > height + style.margin.top) centre.y = height / 2;
  if (app != nullptr) app->EngineDoor().ZoomWheel(-delta, centre);
  Invalidate();
}

bool TGadgetVisor2D::IsTap(int sx, int sy, int button) const {
  if (button != 0 || onCommand.IsEmpty()) return false;
  const int tolerance = Loaded(app->EngineDoor().Config().tapTolerance).GetValor();
  if (std::abs(downX - sx) >= 2 * tolerance || std::abs(downY - sy) >= 2 * tolerance) return false;
  if (engine != nullptr && engine->mapToolMode != 0) return false;
  return Visor(app)->toolMode != 26;
}

void TGadgetVisor2D::OnMouseUp(int px, int py, int button, bool& handled) {
  const int sx = px + screenRect.left;
  const int sy = py + screenRect.top;
  TVisor_ZuntemapPocket* visor = Visor(app);
  if (visor == nullptr) {
    handled = false;
    moved = 0;
    return;
  }
  visor->pointerPos = TPointIG(sx, sy);
  const bool wasMoved = moved != 0;
  moved = 0;
  // The command may close the page and delete this gadget: nothing of it
  // is read after the raise.
  TPDAUIEngineElementPage::Watch alive(GetPage());
  if (IsTap(sx, sy, button)) {
    // The command may switch the views and move the map with its frame:
    // the map view marks the point after that, so that the mark lies under
    // the finger on the map as it is shown from now on.
    // The map view outlives the pages; the gesture ends even when the
    // command closed this one.
    // A page that picks a point on the map reads it in its command: there
    // the point is marked first (its map does not switch views).
    TWayfenApp* const application = app;
    const bool picking = visor->toolMode != 0;
    if (picking) visor->MouseUp(sx, sy, 1);
    const DString command(onCommand);
    RaiseCommand(command, sx, sy, false);
    visor = Visor(application);
    if (!picking && visor != nullptr) visor->MouseUp(sx, sy, 1);
  } else if (visor->toolMode == 19) {
    const DString command(onCommand);
    RaiseCommand(command, sx, sy, false);
  } else {
    visor->MouseUp(sx, sy, button + 1);
  }
  handled = button == 0 && wasMoved;
  if (alive.PageAlive()) Invalidate();
}

void TGadgetVisor2D::OnMouseDoubleClick(int px, int py, int, uint32_t) {
  if (app == nullptr || Visor(app) == nullptr) return;
  const TvarConfig& setting = Loaded(app->EngineDoor().Config().doubleClickOnMap);
  if (!setting.IsOn()) return;
  Visor(app)->MouseDblClick(px + screenRect.left, py + screenRect.top);
}

void TGadgetVisor2D::OnContextMenu(int px, int py, bool& handled) {
  SetPressed(true);
  const int sx = px + screenRect.left;
  const int sy = py + screenRect.top;
  const DString command(onContextMenuCommand);
  TVisor_ZuntemapPocket* visor = Visor(app);
  TPDAUIEngineElementPage::Watch alive(GetPage());
  if ((sx == 0 && sy == 0) || visor == nullptr) {
    RaiseCommand(command, screenRect.left, screenRect.top, false);
  } else {
    visor->contextTap = 0;
    visor->pointerPos = TPointIG(sx, sy);
    RaiseCommand(command, sx, sy, false);
  }
  handled = true;
  if (alive.PageAlive()) pressed = 0;
}

bool TGadgetVisor2D::OnDrop(int px, int py, const VectorS<DString>& names, const DString&, bool queryOnly) {
  if (queryOnly) return true;
  if (names.Count() == 0 || app == nullptr) return false;
  VectorS<TStringNomFitx> files;
  for (int i = 0; i < names.Count(); ++i) files.Insert(TStringNomFitx(*names.At(i)));
  const TPointIG point(px + screenRect.left, py + screenRect.top);
  app->EngineDoor().Abre_Archivos(files, &point, 0);
  return true;
}
