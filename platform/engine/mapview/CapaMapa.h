// The map's ground (see PintaFondo) as last painted, kept in a bitmap of
// the target's size at the target's own pixels: copied while the view
// stays, shifted while the view only moved by whole pixels (the strips that
// came into view painted), and painted anew after any other change: scale,
// rotation, the world point the view is anchored to, day or night, the maps
// shown or a tile of theirs, the rectangle or the target's size.
#pragma once

#include <cstdint>
#include <vector>

#include "DibIG.h"
#include "RectIG.h"
#include "VistaMapa.h"

class IDC;
class TDatos_Zuntemap;
class TElementoGPS;
class TMapaRaster;

class TCapaMapa {
 public:
  // How the last Pinta got its ground.
  enum TOrigen { kNada, kPintada, kCopiada, kDesplazada };

  // The ground of rect into dc, as PintaFondo paints it.
  void Pinta(IDC& dc, const TRectIG& rect, const TVistaMapa& vista, const TDatos_Zuntemap* datos, bool noche);
  // Forgets the ground: the next paint draws it whole.
  void Descarta() { m_valida = false; }
  TOrigen UltimoOrigen() const { return m_origen; }

 private:
  // A map of the data tree as it showed: the ground changes with any of it.
  struct TMapaVisto {
    const TElementoGPS* mapa = nullptr;
    const TMapaRaster* raster = nullptr;
    bool esRaster = false;
    demo::TLonLat surOeste, norEste;
    uint64_t generacion = 0;
    bool operator==(const TMapaVisto& o) const;
  };
  // Everything the ground depends on but the view's anchor pixel.
  struct TClave {
    int ancho = 0, alto = 0;  // the target's
    TRectIG rect;
    demo::TLonLat anchor;
    double metresPerPixel = 0.0;
    double rotation = 0.0;
    bool noche = false;
    bool hayDatos = false;
    std::vector<TMapaVisto> mapas;
    bool operator==(const TClave& o) const;
  };
  static TClave Clave(const TDibIG& target, const TRectIG& rect, const TVistaMapa& vista,
                      const TDatos_Zuntemap* datos, bool noche);
  // Moves the kept pixels of rect by (dx, dy) and paints the strips left
  // bare with vista.
  void Desplaza(const TRectIG& rect, int dx, int dy, const TVistaMapa& vista, const TDatos_Zuntemap* datos,
                bool noche);
  void PintaTrozo(const TRectIG& trozo, const TRectIG& rect, const TVistaMapa& vista, const TDatos_Zuntemap* datos,
                  bool noche);

  TDibIG m_imagen;
  TClave m_clave;
  TVistaMapa m_vista;
  bool m_valida = false;
  TOrigen m_origen = kNada;
};
