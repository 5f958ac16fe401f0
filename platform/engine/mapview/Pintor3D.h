// The 3D modes' picture: the plain view's drawing of the scene (ground,
// streets, names, objects, vehicle) painted flat into bitmaps of the ground
// ahead, then laid onto the screen through the projection, row by row,
// under a sky with its horizon and a haze over the far ground. The near
// ground is painted at full size; the far ground, which shows at half size
// or less, at half size, so that neither costs more pixels than it shows.
#pragma once

#include <memory>

#include "RectIG.h"

class IDC;
class TProyeccion3D;
struct TEscenaMapa;
struct TVistaMapa;

class TPintor3D {
 public:
  TPintor3D();
  ~TPintor3D();
  TPintor3D(const TPintor3D&) = delete;
  TPintor3D& operator=(const TPintor3D&) = delete;

  // Paints rect of dc (clipped to it and to dc's clip): vista is the plain
  // view whose ground the projection lays back.
  void Pinta(IDC& dc, const TRectIG& rect, const TVistaMapa& vista, const TProyeccion3D& proyeccion,
             const TEscenaMapa& escena);
  // Forgets the kept ground and names of the bands.
  void Descarta();

 private:
  struct TBanda;
  std::unique_ptr<TBanda> m_cerca;
  std::unique_ptr<TBanda> m_lejos;
};
