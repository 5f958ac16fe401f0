#include "RejillaAristas.h"

#include <cmath>
#include <limits>

namespace {

using TCaja = TGrafoCalles::TCaja;

constexpr double kMaxLatitud = 90.0;
// Longitudes a point may lie from every box for the grid's bounds to hold:
// beyond, the nearer way round the globe could be the other one.
constexpr double kMediaVuelta = 180.0;
constexpr double kVuelta = 360.0;
constexpr double kInfinito = std::numeric_limits<double>::infinity();
// About as many cells as edges; a grid whose boxes would need more entries
// than this many an edge on average (long edges over small cells) is made
// coarser, so memory stays a few words an edge.
constexpr double kCeldasPorArista = 1.0;
constexpr size_t kEntradasPorArista = 8;
constexpr double kMaxLado = 1024.0;  // cells in a row or column at most

// The degrees every box spans, with the least cosine of their latitudes.
TCaja Extension(const std::vector<TCaja>& boxes) {
  TCaja all = boxes.front();
  for (const TCaja& b : boxes) {
    all.lonMin = std::min(all.lonMin, b.lonMin);
    all.lonMax = std::max(all.lonMax, b.lonMax);
    all.latMin = std::min(all.latMin, b.latMin);
    all.latMax = std::max(all.latMax, b.latMax);
    all.cosMin = std::min(all.cosMin, b.cosMin);
  }
  return all;
}

// Columns and rows for about kCeldasPorArista cells an edge, the cells near
// square in metres as far as the spans allow.
void Dimensiones(const TCaja& all, size_t edges, int& columns, int& rows) {
  const double cells = std::max(1.0, double(edges) * kCeldasPorArista);
  const double wide = (all.lonMax - all.lonMin) * all.cosMin, tall = all.latMax - all.latMin;
  const double across = wide <= 0.0 ? 1.0 : tall <= 0.0 ? cells : std::sqrt(cells * wide / tall);
  columns = int(std::clamp(std::round(across), 1.0, kMaxLado));
  rows = tall <= 0.0 ? 1 : int(std::clamp(std::round(cells / columns), 1.0, kMaxLado));
}

}  // namespace

std::shared_ptr<const TRejillaAristas> TRejillaAristas::Para(const std::vector<TCaja>& boxes) {
  if (boxes.empty()) return nullptr;
  for (const TCaja& b : boxes)
    if (!b.valida) return nullptr;
  const TCaja all = Extension(boxes);
  if (!(all.lonMax - all.lonMin <= kVuelta)) return nullptr;
  int columns = 1, rows = 1;
  Dimensiones(all, boxes.size(), columns, rows);
  for (;;) {
    std::shared_ptr<TRejillaAristas> grid(new TRejillaAristas(boxes, columns, rows));
    if (grid->Entradas() <= kEntradasPorArista * boxes.size() || (columns == 1 && rows == 1)) {
      grid->Llena();
      return grid;
    }
    columns = (columns + 1) / 2;
    rows = (rows + 1) / 2;
  }
}

bool TRejillaAristas::Cubre(const demo::TLonLat& p) const {
  return std::isfinite(p.lon) && std::fabs(p.lat) <= kMaxLatitud &&
         std::fabs(p.lon - m_lonMin) <= kMediaVuelta && std::fabs(p.lon - m_lonMax) <= kMediaVuelta;
}

int TRejillaAristas::TEje::Celda(double degrees) const {
  // The last cell whose border is no more than degrees, found from the
  // nearest guess by the same comparisons a box's range was made with.
  const int last = Celdas() - 1;
  int i = int(std::clamp((degrees - origen) * porGrado, 0.0, double(last)));
  while (i > 0 && degrees < bordes[size_t(i)]) --i;
  while (i < last && degrees >= bordes[size_t(i + 1)]) ++i;
  return i;
}

double TRejillaAristas::TEje::Hasta(double degrees, int i) const {
  return std::max({0.0, bordes[size_t(i)] - degrees, degrees - bordes[size_t(i) + 1]});
}

TRejillaAristas::TRejillaAristas(const std::vector<TCaja>& boxes, int columns, int rows) {
  const TCaja all = Extension(boxes);
  m_lonMin = all.lonMin;
  m_lonMax = all.lonMax;
  m_cosMin = all.cosMin;
  const auto axis = [](double from, double to, int cells) {
    TEje e;
    e.origen = from;
    e.porGrado = to > from ? cells / (to - from) : 0.0;
    // Rising, however the rounding falls, and all within the span.
    for (int i = 0; i < cells; ++i) e.bordes.push_back(std::min(to, from + (to - from) * i / cells));
    e.bordes.push_back(to);
    return e;
  };
  m_lon = axis(all.lonMin, all.lonMax, all.lonMax > all.lonMin ? columns : 1);
  m_lat = axis(all.latMin, all.latMax, all.latMax > all.latMin ? rows : 1);
  m_rangos.reserve(boxes.size());
  for (const TCaja& b : boxes) {
    m_rangos.push_back({uint16_t(m_lon.Celda(b.lonMin)), uint16_t(m_lon.Celda(b.lonMax)),
                        uint16_t(m_lat.Celda(b.latMin)), uint16_t(m_lat.Celda(b.latMax))});
  }
}

size_t TRejillaAristas::Entradas() const {
  size_t total = 0;
  for (const TRango& r : m_rangos) total += size_t(r.x1 - r.x0 + 1) * size_t(r.y1 - r.y0 + 1);
  return total;
}

void TRejillaAristas::Llena() {
  const size_t columns = size_t(m_lon.Celdas());
  m_inicio.assign(columns * size_t(m_lat.Celdas()) + 1, 0);
  const auto forEachCell = [&](const TRango& r, auto&& f) {
    for (size_t y = r.y0; y <= r.y1; ++y)
      for (size_t x = r.x0; x <= r.x1; ++x) f(y * columns + x);
  };
  for (const TRango& r : m_rangos) forEachCell(r, [&](size_t cell) { ++m_inicio[cell + 1]; });
  for (size_t i = 1; i < m_inicio.size(); ++i) m_inicio[i] += m_inicio[i - 1];
  m_aristas.resize(m_inicio.back());
  std::vector<uint32_t> next(m_inicio.begin(), m_inicio.end() - 1);
  for (size_t e = 0; e < m_rangos.size(); ++e)
    forEachCell(m_rangos[e], [&](size_t cell) { m_aristas[next[cell]++] = uint32_t(e); });
}

TRejillaAristas::TAnillos::TAnillos(const TRejillaAristas& grid, const demo::TLonLat& p, double cosP)
    : m_grid(grid),
      m_p(p),
      m_cosCos(grid.m_cosMin * cosP),
      m_c{grid.m_lon.Celda(p.lon), grid.m_lat.Celda(p.lat)} {}

bool TRejillaAristas::TAnillos::Siguiente(double metres) {
  double sides[kLados];
  Fuera(m_k, sides);
  const double beyond = *std::min_element(sides, sides + kLados);
  if (beyond == kInfinito || beyond > metres) return false;
  ++m_k;
  std::copy(sides, sides + kLados, m_lados);
  return true;
}

void TRejillaAristas::TAnillos::Fuera(int k, double (&sides)[kLados]) const {
  // An edge beyond ring k on a side has its box wholly past the ring's
  // border there, so at least that far in longitude or latitude from the
  // point, at a latitude whose cosine is no less than the least of all boxes.
  const TEje& lon = m_grid.m_lon;
  const TEje& lat = m_grid.m_lat;
  const int east = m_c.x + k + 1, west = m_c.x - k - 1, north = m_c.y + k + 1, south = m_c.y - k - 1;
  const auto across = [&](double degrees) { return CotaGrados(0.0, degrees, m_cosCos); };
  const auto along = [&](double degrees) { return CotaGrados(degrees, 0.0, m_cosCos); };
  sides[kEste] = east < lon.Celdas() ? across(lon.Hasta(m_p.lon, east)) : kInfinito;
  sides[kOeste] = west >= 0 ? across(lon.Hasta(m_p.lon, west)) : kInfinito;
  sides[kNorte] = north < lat.Celdas() ? along(lat.Hasta(m_p.lat, north)) : kInfinito;
  sides[kSur] = south >= 0 ? along(lat.Hasta(m_p.lat, south)) : kInfinito;
}

bool TRejillaAristas::TAnillos::Lejos(int x, int y, double metres) const {
  // The cell holds its edges' nearest points to the point (see the class).
  return CotaGrados(m_grid.m_lat.Hasta(m_p.lat, y), m_grid.m_lon.Hasta(m_p.lon, x), m_cosCos) > metres;
}
