// Draws the demo world and the data tree's shown objects for one paint.
#pragma once

#include <vector>

#include "PuntoCoord.h"
#include "RectIG.h"
#include "VistaMapa.h"

class IDC;
class TDatos_Zuntemap;
class TElementoGPS;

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

// Paints into rect of dc (clipped to it); the clip stack is left as found.
void PintaMapa(IDC& dc, const TRectIG& rect, const TVistaMapa& vista, const TEscenaMapa& escena);
