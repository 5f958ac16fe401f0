// The names of the demo world's streets, written along them where they fit:
// each name at most once, upright, never over another name, in the map's
// day or night colours. The names are rendered once and kept; TRotulosVista
// keeps where they went for the last view too.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "DibIG.h"
#include "RectIG.h"
#include "VistaMapa.h"

class IDC;

class TRotulosCalles {
 public:
  // Names show from this scale (metres per pixel) closer in.
  static constexpr double kEscalaMaxima = 4.0;

  // Where one name went on the screen: its centre, its turn (degrees
  // clockwise, upright) and the box it covers.
  struct TRotulo {
    std::string nombre;
    double x = 0.0, y = 0.0;
    double grados = 0.0;
    TRectIG caja;
  };

  // A name placed, with its pictures (kept as long as the names are): the
  // halo to draw first, then the text, each turned by the placement.
  struct TColocado {
    TRotulo rotulo;
    const TDibIG* halo = nullptr;
    const TDibIG* texto = nullptr;
  };

  static TRotulosCalles& Global();

  // Writes the names into rect of dc; returns where they went. No name
  // covers libre (the vehicle's mark; empty: nothing to keep clear): a
  // name moves along its street away from it, or is left out.
  std::vector<TRotulo> Pinta(IDC& dc, const TRectIG& rect, const TVistaMapa& vista, bool noche,
                             const TRectIG& libre = TRectIG());
  // Where the names go in rect for vista, in the order they are drawn.
  std::vector<TColocado> Coloca(const TRectIG& rect, const TVistaMapa& vista, const TRectIG& libre = TRectIG());

 private:
  // A name as coverage (dark on white), and the same grown by a pixel for
  // the halo that keeps it readable over any street.
  struct TImagen {
    std::unique_ptr<TDibIG> texto;
    std::unique_ptr<TDibIG> halo;
    int ancho = 0;
    int alto = 0;
  };
  const TImagen* Imagen(const std::string& name);

  std::mutex m_lock;
  std::map<std::string, TImagen> m_imagenes;
};

// The street names of one map view as placed for the last view it painted:
// placed anew after any change of the view (scale, turn, the point it is
// anchored to and the pixel that point is drawn at) or of the rectangle,
// and drawn from what was kept while they stay. Each name is kept as the
// coverage its turned pictures lay on the pixels of its box, so that a kept
// name costs two plain coverage blits and paints the same pixels as the
// turned ones; the ink (day or night) is chosen at each paint.
class TRotulosVista {
 public:
  // The names into rect of dc, as TRotulosCalles::Pinta writes them.
  std::vector<TRotulosCalles::TRotulo> Pinta(IDC& dc, const TRectIG& rect, const TVistaMapa& vista, bool noche,
                                             const TRectIG& libre = TRectIG());
  // Forgets the placement: the next paint places the names anew.
  void Descarta() { m_valida = false; }
  // Whether the last Pinta placed the names anew.
  bool UltimaColocada() const { return m_colocada; }

 private:
  struct TMascaras {
    TRotulosCalles::TColocado colocado;
    // Empty when no mask could be made: the picture is drawn turned.
    TDibIG halo, texto;
  };
  void Coloca(const TRectIG& rect, const TVistaMapa& vista, const TRectIG& libre);
  // Draws the mask, or the picture turned when there is none.
  static void DibujaMascara(IDC& dc, const TDibIG& mask, const TDibIG& image, const TRotulosCalles::TRotulo& label,
                            TColorIG ink);

  bool m_valida = false;
  bool m_colocada = false;
  TRectIG m_rect;
  TRectIG m_libre;
  TVistaMapa m_vista;
  std::vector<std::unique_ptr<TMascaras>> m_rotulos;
};
