// Draws the demo world and the data tree's shown objects for one paint.
#pragma once

#include <vector>

#include "PuntoCoord.h"
#include "RectIG.h"
#include "VistaMapa.h"

class IDC;
class TCapaMapa;
class TDatos_Zuntemap;
class TElementoGPS;
class TRotulosVista;

// What one paint shows besides the world itself.
struct TEscenaMapa {
  const TDatos_Zuntemap* datos = nullptr;
  const TElementoGPS* seleccionado = nullptr;  // live, or null
  bool hayPosicion = false;
  TPuntoCoord posicion;
  double rumbo = 0.0;  // degrees clockwise from north
  bool hayCursor = false;
  TPuntoCoord cursor;
  bool rapido = false;  // leaves out the points of interest
  bool noche = false;   // the night colours of the ground, areas and streets
  std::vector<demo::TLonLat> ruta;  // the route still ahead; empty: none
};

// The ground of a paint: the bare land, the active raster maps and the
// vector map's areas and streets, all opaque, what depends on the view,
// the maps shown and day or night alone. Into rect of dc (clipped to it);
// the clip stack is left as found.
void PintaFondo(IDC& dc, const TRectIG& rect, const TVistaMapa& vista, const TDatos_Zuntemap* datos, bool noche);

// Paints into rect of dc (clipped to it); the clip stack is left as found.
// With a layer, the ground comes from it; with kept street names, the names
// come from them (the same pixels).
void PintaMapa(IDC& dc, const TRectIG& rect, const TVistaMapa& vista, const TEscenaMapa& escena,
               TCapaMapa* capa = nullptr, TRotulosVista* rotulos = nullptr);
