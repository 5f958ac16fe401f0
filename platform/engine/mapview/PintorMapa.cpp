#include "PintorMapa.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "CapaMapa.h"
#include "DatosZuntemap.h"
#include "IDC.h"
#include "RecorreArbol.h"
#include "RotulosCalles.h"
#include "VisorZuntemap.h"

namespace {

// The map's own style.
// The colours of the ground, its areas and its streets, by day and by
// night (dark and low in contrast, so that the map does not dazzle).
struct TPaleta {
  TColorIG tierra, foto, agua, parque, edificado, borde, carretera, avenida, calle;
};
constexpr TPaleta kDia{{242, 239, 233}, {232, 228, 216}, {170, 211, 223}, {200, 230, 190}, {222, 214, 206},
                       {150, 150, 150}, {245, 170, 80},  {250, 225, 120}, {255, 255, 255}};
constexpr TPaleta kNoche{{34, 38, 44},  {44, 48, 54},   {24, 46, 66},   {32, 56, 40}, {48, 50, 56},
                         {20, 22, 26},  {160, 100, 40}, {130, 115, 60}, {92, 98, 108}};
constexpr TColorIG kTrack{220, 40, 40};
constexpr TColorIG kRuta{120, 60, 200};
constexpr TColorIG kBaliza{200, 30, 60};
constexpr TColorIG kBlanco{255, 255, 255};
constexpr TColorIG kFlecha{30, 90, 220};
// The furthest the arrow's outline reaches from its centre (16 pixels grown
// by its white rim), and a little room round it.
constexpr int kRadioFlecha = 24;
constexpr TColorIG kCursor{20, 20, 20};
constexpr TColorIG kSeleccion{255, 200, 0};
constexpr TColorIG kGuia{40, 120, 230};
constexpr TColorIG kGuiaBorde{20, 60, 140};
constexpr TColorIG kPoi[] = {{128, 128, 128}, {230, 120, 30}, {200, 60, 140}, {60, 110, 200},
                             {70, 130, 180}, {40, 160, 80}, {150, 90, 40}};

constexpr double kPi = 3.14159265358979323846;
// Points of interest show from this scale closer in.
constexpr double kEscalaPOIS = 2.5;

int Clamp(double v) { return static_cast<int>(std::lround(std::clamp(v, -1e6, 1e6))); }

class TPintor {
 public:
  TPintor(IDC& dc, const TRectIG& rect, const TVistaMapa& vista, const TPaleta& paleta)
      : m_dc(dc), m_rect(rect), m_vista(vista), m_paleta(paleta) {}

  TPointIG P(const demo::TLonLat& p) const {
    double x, y;
    m_vista.ToScreen(p, x, y);
    return {Clamp(x), Clamp(y)};
  }
  bool Cerca(const TPointIG& p, int margin) const {
    return p.x >= m_rect.left - margin && p.x < m_rect.right + margin &&
           p.y >= m_rect.top - margin && p.y < m_rect.bottom + margin;
  }
  // Metres of ground as pixels, at least minimum.
  int Pixeles(double metres, int minimum) const {
    return std::max(minimum, static_cast<int>(std::lround(metres / m_vista.metresPerPixel)));
  }

  void Rellena(const std::vector<demo::TLonLat>& outline, TColorIG colour) {
    std::vector<TPointIG> points;
    for (const demo::TLonLat& p : outline) points.push_back(P(p));
    m_dc.SetBrush(colour);
    m_dc.Polygon(points.data(), static_cast<int>(points.size()));
  }

  void Circulo(const TPointIG& c, int radius, TColorIG colour) {
    m_dc.SetBrush(colour);
    m_dc.SetPen(colour);
    m_dc.Ellipse(TRectIG(c.x - radius, c.y - radius, c.x + radius + 1, c.y + radius + 1));
  }

  void Segmento(const TPointIG& a, const TPointIG& b, int width, TColorIG colour) {
    if (width <= 2) {
      m_dc.SetPen(colour, width);
      m_dc.Line(a.x, a.y, b.x, b.y);
      m_dc.SetPixel(b.x, b.y, colour);
      return;
    }
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    if (len > 0.0) {
      const double nx = -dy / len * width / 2.0, ny = dx / len * width / 2.0;
      const TPointIG quad[4] = {{Clamp(a.x + nx), Clamp(a.y + ny)}, {Clamp(b.x + nx), Clamp(b.y + ny)},
                                {Clamp(b.x - nx), Clamp(b.y - ny)}, {Clamp(a.x - nx), Clamp(a.y - ny)}};
      m_dc.SetBrush(colour);
      m_dc.Polygon(quad, 4);
    }
    Circulo(a, width / 2, colour);
    Circulo(b, width / 2, colour);
  }

  void Polilinea(const std::vector<TPointIG>& points, int width, TColorIG colour) {
    for (size_t i = 1; i < points.size(); ++i) Segmento(points[i - 1], points[i], width, colour);
  }

  IDC& m_dc;
  TRectIG m_rect;
  const TVistaMapa& m_vista;
  const TPaleta& m_paleta;
};

bool Activo(const TElementoGPS* obj) { return obj != nullptr && obj->IsActive(); }

// Whether an active vector map shows.
bool VectorActivo(const TDatos_Zuntemap& datos) {
  const TElementoGPS* maps = datos.GetCarpetaMapas();
  for (int i = 0; maps != nullptr && i < maps->NumHijos(); ++i) {
    const TElementoGPS* m = maps->Hijo(i);
    if (m->GetTipo() == kTipoMapa && Activo(m) && !static_cast<const TMapaFichero*>(m)->EsRaster()) return true;
  }
  return false;
}

// Pass 0: the active raster maps, under everything else: the tiles of
// those opened through a plug-in, a flat fill for the demo's own.
void PintaRasters(TPintor& p, const TDatos_Zuntemap& datos) {
  const TElementoGPS* maps = datos.GetCarpetaMapas();
  for (int i = 0; maps != nullptr && i < maps->NumHijos(); ++i) {
    const TElementoGPS* m = maps->Hijo(i);
    if (m->GetTipo() != kTipoMapa || !Activo(m)) continue;
    const TMapaFichero* map = static_cast<const TMapaFichero*>(m);
    if (!map->EsRaster()) continue;
    if (map->Raster() != nullptr) {
      map->Raster()->Pinta(p.m_dc, p.m_rect, p.m_vista);
    } else {
      const demo::TLonLat sw = map->SurOeste(), ne = map->NorEste();
      p.Rellena({sw, {ne.lon, sw.lat}, ne, {sw.lon, ne.lat}}, p.m_paleta.foto);
    }
  }
}

// Pass 1: the ground, the areas and the streets of the vector map.
void PintaMundo(TPintor& p, bool vectorShown) {
  const demo::TDemoWorld& world = demo::World();
  if (!vectorShown) return;
  for (const demo::TArea& area : world.areas) {
    const TColorIG colour = area.kind == demo::TAreaKind::kWater  ? p.m_paleta.agua
                            : area.kind == demo::TAreaKind::kPark ? p.m_paleta.parque
                                                                  : p.m_paleta.edificado;
    p.Rellena(area.outline, colour);
  }
  // Casings first, then the fills from the smallest kind up, so that
  // bigger roads run over the smaller ones at crossings.
  static const demo::TStreetKind kOrder[] = {demo::TStreetKind::kStreet, demo::TStreetKind::kAvenue,
                                             demo::TStreetKind::kMainRoad};
  static const double kWidth[] = {8.0, 11.0, 14.0};
  const TColorIG kFill[] = {p.m_paleta.calle, p.m_paleta.avenida, p.m_paleta.carretera};
  for (int pass = 0; pass < 2; ++pass) {
    for (int k = 0; k < 3; ++k) {
      for (const demo::TStreet& street : world.streets) {
        if (street.kind != kOrder[k]) continue;
        std::vector<TPointIG> points;
        for (const demo::TLonLat& ll : street.points) points.push_back(p.P(ll));
        const int width = p.Pixeles(kWidth[k], 2 + k / 2);
        if (pass == 0)
          p.Polilinea(points, width + 2, p.m_paleta.borde);
        else
          p.Polilinea(points, width, kFill[k]);
      }
    }
  }
}

// Pass 2: tracks or routes of the data tree that are active.
void PintaTrayectos(TPintor& p, const TElementoGPS* root, TTipoObjetoGPS kind, int width, TColorIG colour,
                    const TElementoGPS* selected) {
  RecorreArbol(root, [&](const TElementoGPS* obj) {
    if (obj->GetTipo() != kind || !Activo(obj)) return;
    std::vector<TPointIG> points;
    for (const TTrackRutaBase::TPunto& pt : static_cast<const TTrackRutaBase*>(obj)->Puntos())
      points.push_back(p.P(pt.coord.LonLat()));
    if (obj == selected) p.Polilinea(points, width + 4, kSeleccion);
    p.Polilinea(points, width, colour);
  });
}

// Pass 2b: the route guidance follows, over the streets and the tracks,
// with its destination flag.
void PintaRuta(TPintor& p, const std::vector<demo::TLonLat>& route) {
  if (route.size() < 2) return;
  std::vector<TPointIG> points;
  for (const demo::TLonLat& ll : route) points.push_back(p.P(ll));
  const int width = p.Pixeles(7.0, 5);
  p.Polilinea(points, width + 2, kGuiaBorde);
  p.Polilinea(points, width, kGuia);
  const TPointIG end = points.back();
  p.Circulo(end, width / 2 + 5, kBlanco);
  p.Circulo(end, width / 2 + 3, kGuiaBorde);
}

// Pass 3: points of interest, close in only.
void PintaPOIS(TPintor& p) {
  if (p.m_vista.metresPerPixel > kEscalaPOIS) return;
  for (const demo::TPoi& poi : demo::World().pois) {
    const TPointIG c = p.P(poi.position);
    if (!p.Cerca(c, 6)) continue;
    p.m_dc.SetBrush(kBlanco);
    p.m_dc.Rectangle_Arrodonit(TRectIG(c.x - 5, c.y - 5, c.x + 6, c.y + 6), 3);
    p.m_dc.SetBrush(kPoi[poi.category % 7]);
    p.m_dc.Rectangle_Arrodonit(TRectIG(c.x - 4, c.y - 4, c.x + 5, c.y + 5), 2);
  }
}

// Pass 4: waypoints and friends that are shown.
void PintaBalizas(TPintor& p, const TElementoGPS* root) {
  RecorreArbol(root, [&](const TElementoGPS* obj) {
    TPuntoCoord at;
    if (!EsPuntoVisible(obj) || !TVisor_Zuntemap_Comun::PosicionObjeto(obj, at)) return;
    const TPointIG c = p.P(at.LonLat());
    if (!p.Cerca(c, 8)) return;
    p.Circulo(c, 6, kBlanco);
    const TColorIG colour = obj->GetTipo() == kTipoAmigo   ? kFlecha
                            : obj->GetTipo() == kTipoBaliza ? static_cast<const TBaliza*>(obj)->ColorSimbolo()
                                                            : kBaliza;
    p.Circulo(c, 4, colour);
  });
}

void PintaSeleccion(TPintor& p, const TElementoGPS* selected) {
  TPuntoCoord at;
  // Lines are marked along their length, and a map is the ground itself.
  if (selected == nullptr || selected->GetTipo() == kTipoTrack || selected->GetTipo() == kTipoRuta ||
      selected->GetTipo() == kTipoMapa)
    return;
  if (!TVisor_Zuntemap_Comun::PosicionObjeto(selected, at)) return;
  const TPointIG c = p.P(at.LonLat());
  p.m_dc.SetPen(kSeleccion, 3);
  p.m_dc.SetBrush(kSeleccion);
  p.m_dc.Rectangle_Arrodonit_Vacio(TRectIG(c.x - 11, c.y - 11, c.x + 12, c.y + 12), 11);
}

void PintaCursor(TPintor& p, const TPuntoCoord& cursor) {
  const TPointIG c = p.P(cursor.LonLat());
  p.m_dc.SetPen(kCursor, 2);
  p.m_dc.Line(c.x - 10, c.y, c.x + 11, c.y);
  p.m_dc.Line(c.x, c.y - 10, c.x, c.y + 11);
}

// The square the position arrow may cover, whatever its course.
TRectIG CajaFlecha(const TPintor& p, const TPuntoCoord& position) {
  const TPointIG c = p.P(position.LonLat());
  return TRectIG(c.x - kRadioFlecha, c.y - kRadioFlecha, c.x + kRadioFlecha + 1, c.y + kRadioFlecha + 1);
}

// Pass 5: the position arrow, pointing along the course as the map turns.
void PintaFlecha(TPintor& p, const TPuntoCoord& position, double course) {
  const TPointIG c = p.P(position.LonLat());
  const double a = (course - p.m_vista.rotation) * kPi / 180.0;
  const double s = std::sin(a), co = std::cos(a);
  // The arrow's outline around its centre, pointing up, in pixels.
  static const double kShape[4][2] = {{0, -16}, {11, 12}, {0, 5}, {-11, 12}};
  for (int layer = 0; layer < 2; ++layer) {
    const double grow = layer == 0 ? 1.3 : 1.0;
    TPointIG points[4];
    for (int i = 0; i < 4; ++i) {
      const double x = kShape[i][0] * grow, y = kShape[i][1] * grow;
      points[i] = {Clamp(c.x + x * co - y * s), Clamp(c.y + x * s + y * co)};
    }
    p.m_dc.SetBrush(layer == 0 ? kBlanco : kFlecha);
    p.m_dc.Polygon(points, 4);
  }
}

}  // namespace

void PintaFondo(IDC& dc, const TRectIG& rect, const TVistaMapa& vista, const TDatos_Zuntemap* datos, bool noche) {
  if (rect.Width() <= 0 || rect.Height() <= 0) return;
  dc.PushClipRect(rect);
  const TPaleta& paleta = noche ? kNoche : kDia;
  TPintor p(dc, rect, vista, paleta);
  dc.SetBrush(paleta.tierra);
  dc.Rectangle(rect);
  if (datos != nullptr) PintaRasters(p, *datos);
  PintaMundo(p, datos != nullptr && VectorActivo(*datos));
  dc.PopClipRect();
}

void PintaMapa(IDC& dc, const TRectIG& rect, const TVistaMapa& vista, const TEscenaMapa& escena, TCapaMapa* capa,
               TRotulosVista* rotulos) {
  if (rect.Width() <= 0 || rect.Height() <= 0) return;
  if (capa != nullptr) {
    capa->Pinta(dc, rect, vista, escena.datos, escena.noche);
  } else {
    PintaFondo(dc, rect, vista, escena.datos, escena.noche);
  }
  dc.PushClipRect(rect);
  TPintor p(dc, rect, vista, escena.noche ? kNoche : kDia);
  const bool vectorShown = escena.datos != nullptr && VectorActivo(*escena.datos);
  if (escena.datos != nullptr) {
    const TElementoGPS* root = escena.datos->GetRaiz();
    PintaTrayectos(p, root, kTipoRuta, p.Pixeles(6.0, 4), kRuta, escena.seleccionado);
    PintaTrayectos(p, root, kTipoTrack, p.Pixeles(3.0, 2), kTrack, escena.seleccionado);
  }
  PintaRuta(p, escena.ruta);
  // The names keep clear of the position arrow, which is drawn over them.
  const TRectIG arrow = escena.hayPosicion ? CajaFlecha(p, escena.posicion) : TRectIG();
  if (vectorShown && rotulos != nullptr) {
    rotulos->Pinta(dc, rect, vista, escena.noche, arrow);
  } else if (vectorShown) {
    TRotulosCalles::Global().Pinta(dc, rect, vista, escena.noche, arrow);
  }
  if (!escena.rapido) PintaPOIS(p);
  if (escena.datos != nullptr) PintaBalizas(p, escena.datos->GetRaiz());
  PintaSeleccion(p, escena.seleccionado);
  if (escena.hayCursor) PintaCursor(p, escena.cursor);
  if (escena.hayPosicion) PintaFlecha(p, escena.posicion, escena.rumbo);
  dc.PopClipRect();
}
