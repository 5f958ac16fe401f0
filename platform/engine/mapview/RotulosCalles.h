// The names of the demo world's streets, written along them where they fit:
// each name at most once, upright, never over another name, in the map's
// day or night colours. The names are rendered once and kept.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "RectIG.h"
#include "VistaMapa.h"

class IDC;
class TDibIG;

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

  static TRotulosCalles& Global();

  // Writes the names into rect of dc; returns where they went.
  std::vector<TRotulo> Pinta(IDC& dc, const TRectIG& rect, const TVistaMapa& vista, bool noche);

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
