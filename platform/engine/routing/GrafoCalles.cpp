#include "GrafoCalles.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "RejillaAristas.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMetresPerDegree = 6371008.8 * kPi / 180.0;
// Points closer than this are one node; a street that ends this close to
// another meets it.
constexpr double kMismoNodo = 1.0;
// Twice the earth's radius, as demo::DistanceMetres takes it.
constexpr double kDosRadios = 2.0 * kMetresPerDegree * 180.0 / kPi;
constexpr double kMaxLatitud = 90.0;
constexpr double kInfinito = std::numeric_limits<double>::infinity();
// What a lower bound of a distance gives away to rounding: a part of it and
// a few micrometres.
constexpr double kHolgura = 1e-9;
constexpr double kHolguraMetros = 1e-6;

// Turn costs in seconds (driving on the right: a left turn crosses traffic).
constexpr double kGiroRecto = 30.0;    // degrees counted as straight on
constexpr double kGiroSuave = 60.0;    // up to this a slight turn
constexpr double kGiroFuerte = 150.0;  // beyond this a turn back
constexpr double kCosteSuave = 2.0;
constexpr double kCosteDerecha = 5.0;
constexpr double kCosteIzquierda = 12.0;
constexpr double kCosteVuelta = 60.0;

struct TPlano {
  double x, y;
};

// Metres east and north of origin, in a plane that is close enough at
// town scale.
TPlano Plano(const demo::TLonLat& origin, const demo::TLonLat& p) {
  const double k = std::cos(origin.lat * kPi / 180.0);
  return {(p.lon - origin.lon) * k * kMetresPerDegree, (p.lat - origin.lat) * kMetresPerDegree};
}

demo::TLonLat Entre(const demo::TLonLat& a, const demo::TLonLat& b, double t) {
  return {a.lon + (b.lon - a.lon) * t, a.lat + (b.lat - a.lat) * t};
}

// Where segment a-b meets segment c-d: t along a-b; false when they miss
// each other by more than kMismoNodo (ends that touch do meet).
bool Corte(const demo::TLonLat& a, const demo::TLonLat& b, const demo::TLonLat& c,
           const demo::TLonLat& d, double& t) {
  const TPlano pb = Plano(a, b), pc = Plano(a, c), pd = Plano(a, d);
  const double rx = pb.x, ry = pb.y, sx = pd.x - pc.x, sy = pd.y - pc.y;
  const double lenR = std::hypot(rx, ry), lenS = std::hypot(sx, sy);
  const double cross = rx * sy - ry * sx;
  if (lenR <= 0.0 || lenS <= 0.0 || std::fabs(cross) < 1e-9 * lenR * lenS) return false;
  t = (pc.x * sy - pc.y * sx) / cross;
  const double u = (pc.x * ry - pc.y * rx) / cross;
  const double slackT = kMismoNodo / lenR, slackU = kMismoNodo / lenS;
  if (t < -slackT || t > 1.0 + slackT || u < -slackU || u > 1.0 + slackU) return false;
  t = std::clamp(t, 0.0, 1.0);
  return true;
}

// A place on a street where it is cut: metres from its first point.
struct TCorte {
  double along;
  demo::TLonLat punto;
};

std::vector<TCorte> Cortes(const std::vector<demo::TStreet>& streets, size_t s) {
  const std::vector<demo::TLonLat>& pts = streets[s].points;
  std::vector<TCorte> cuts{{0.0, pts.front()}, {LongitudPolilinea(pts), pts.back()}};
  double along = 0.0;
  for (size_t i = 1; i < pts.size(); ++i) {
    const double piece = demo::DistanceMetres(pts[i - 1], pts[i]);
    for (size_t o = 0; o < streets.size(); ++o) {
      if (o == s) continue;
      const std::vector<demo::TLonLat>& other = streets[o].points;
      for (size_t j = 1; j < other.size(); ++j) {
        double t = 0.0;
        if (Corte(pts[i - 1], pts[i], other[j - 1], other[j], t))
          cuts.push_back({along + t * piece, Entre(pts[i - 1], pts[i], t)});
      }
    }
    along += piece;
  }
  std::sort(cuts.begin(), cuts.end(), [](const TCorte& a, const TCorte& b) { return a.along < b.along; });
  std::vector<TCorte> unique;
  for (const TCorte& c : cuts)
    if (unique.empty() || c.along - unique.back().along > kMismoNodo) unique.push_back(c);
  if (unique.size() > 1 && unique.back().along < cuts.back().along) unique.back() = cuts.back();
  return unique;
}

// The street's points strictly between two distances along it.
std::vector<demo::TLonLat> Tramo(const std::vector<demo::TLonLat>& pts, const TCorte& a, const TCorte& b) {
  std::vector<demo::TLonLat> out{a.punto};
  double along = 0.0;
  for (size_t i = 1; i + 1 < pts.size(); ++i) {
    along += demo::DistanceMetres(pts[i - 1], pts[i]);
    if (along > a.along + kMismoNodo && along < b.along - kMismoNodo) out.push_back(pts[i]);
  }
  out.push_back(b.punto);
  return out;
}

// An edge and how near its box can be.
struct TAcotada {
  size_t arista;
  double cota;
};
// Edges of a ring of cells kept with their bounds (a cell holds a few).
constexpr size_t kAcotadas = 32;

// No more than sin(x) for x in [0, pi/2].
double SenoPorDebajo(double x) { return x >= 0.0 && x <= kPi / 2.0 ? x - x * x * x / 6.0 : 0.0; }

double Normaliza(double degrees) {
  while (degrees > 180.0) degrees -= 360.0;
  while (degrees <= -180.0) degrees += 360.0;
  return degrees;
}

}  // namespace

TGrafoCalles::TGrafoCalles(std::vector<demo::TStreet> streets) : m_calles(std::move(streets)) {
  Construye();
  m_rejilla = TRejillaAristas::Para(m_cajas);
}

const TGrafoCalles& TGrafoCalles::Demo() {
  static const TGrafoCalles graph(demo::World().streets);
  return graph;
}

int TGrafoCalles::NodoEn(const demo::TLonLat& point) {
  for (size_t i = 0; i < m_nodos.size(); ++i)
    if (demo::DistanceMetres(m_nodos[i].punto, point) <= kMismoNodo) return static_cast<int>(i);
  m_nodos.push_back({point, {}});
  return static_cast<int>(m_nodos.size() - 1);
}

void TGrafoCalles::Construye() {
  for (size_t s = 0; s < m_calles.size(); ++s) {
    const demo::TStreet& street = m_calles[s];
    if (street.points.size() < 2) continue;
    const std::vector<TCorte> cuts = Cortes(m_calles, s);
    const double speed = std::max(1, street.speedKmh) / 3.6;
    for (size_t i = 1; i < cuts.size(); ++i) {
      TArista edge;
      edge.desde = NodoEn(cuts[i - 1].punto);
      edge.hasta = NodoEn(cuts[i].punto);
      if (edge.desde == edge.hasta) continue;
      edge.calle = static_cast<int>(s);
      edge.puntos = Tramo(street.points, cuts[i - 1], cuts[i]);
      edge.metros = LongitudPolilinea(edge.puntos);
      edge.segundos = edge.metros / speed;
      edge.adelante = street.oneWay != demo::TOneWay::kBackward;
      edge.atras = street.oneWay != demo::TOneWay::kForward;
      const int id = static_cast<int>(m_aristas.size());
      m_cajas.push_back(CajaDe(edge.puntos));
      m_cajasValidas = m_cajasValidas && m_cajas.back().valida;
      m_aristas.push_back(std::move(edge));
      m_nodos[size_t(m_aristas.back().desde)].salidas.push_back(2 * id);
      m_nodos[size_t(m_aristas.back().hasta)].salidas.push_back(2 * id + 1);
    }
  }
}

int TGrafoCalles::Origen(int dirigida) const {
  const TArista& e = m_aristas[size_t(Arista(dirigida))];
  return Adelante(dirigida) ? e.desde : e.hasta;
}

int TGrafoCalles::Destino(int dirigida) const {
  const TArista& e = m_aristas[size_t(Arista(dirigida))];
  return Adelante(dirigida) ? e.hasta : e.desde;
}

bool TGrafoCalles::Permitida(int dirigida) const {
  const TArista& e = m_aristas[size_t(Arista(dirigida))];
  return Adelante(dirigida) ? e.adelante : e.atras;
}

double TGrafoCalles::RumboSalida(int dirigida) const {
  const std::vector<demo::TLonLat>& p = m_aristas[size_t(Arista(dirigida))].puntos;
  return Adelante(dirigida) ? Rumbo(p[0], p[1]) : Rumbo(p[p.size() - 1], p[p.size() - 2]);
}

double TGrafoCalles::RumboLlegada(int dirigida) const {
  const std::vector<demo::TLonLat>& p = m_aristas[size_t(Arista(dirigida))].puntos;
  return Adelante(dirigida) ? Rumbo(p[p.size() - 2], p[p.size() - 1]) : Rumbo(p[1], p[0]);
}

double TGrafoCalles::Giro(int llegada, int salida) const {
  // On one edge: going on (a stop part way along it) or turning back.
  if (Arista(llegada) == Arista(salida)) return llegada == salida ? 0.0 : 180.0;
  return Normaliza(RumboSalida(salida) - RumboLlegada(llegada));
}

double TGrafoCalles::CosteGiro(double grados) {
  const double a = std::fabs(grados);
  if (a < kGiroRecto) return 0.0;
  if (a > kGiroFuerte) return kCosteVuelta;
  if (a < kGiroSuave) return kCosteSuave;
  return grados > 0.0 ? kCosteDerecha : kCosteIzquierda;
}

double TGrafoCalles::Distancia(size_t i, const demo::TLonLat& point, double& along) const {
  double away = 0.0;
  ProyectaEnPolilinea(m_aristas[i].puntos, point, along, away);
  return away;
}

bool TGrafoCalles::Engancha(const demo::TLonLat& point, TEnganche& out) const {
  if (!m_rejilla || !m_rejilla->Cubre(point)) return EnganchaEnTodas(point, out);
  return Rellena(MasCercanaEnRejilla(point), out);
}

bool TGrafoCalles::EnganchaEnTodas(const demo::TLonLat& point, TEnganche& out) const {
  return Rellena(MasCercanaEnTodas(point), out);
}

TGrafoCalles::TMejor TGrafoCalles::MasCercanaEnTodas(const demo::TLonLat& point) const {
  TMejor best;
  if (m_aristas.empty()) return best;
  // The edge whose box is nearest gives a first bound; every edge that
  // cannot come within it, or within the nearest found so far, is passed
  // by. The rest are measured in order, so the first of equally near edges
  // still wins. Points off the globe pass none by (their distances may be
  // no number, which the order of the comparisons below decides).
  const bool passBy = m_cajasValidas && std::isfinite(point.lon) && std::fabs(point.lat) <= kMaxLatitud;
  const double cosP = std::cos(point.lat * kPi / 180.0);
  const auto bound = [&](size_t i) { return passBy ? CotaCaja(m_cajas[i], point, cosP) : -kInfinito; };
  size_t closest = 0;
  double closestBound = bound(0);
  for (size_t i = 1; i < m_aristas.size(); ++i) {
    const double b = bound(i);
    if (b < closestBound) closest = i, closestBound = b;
  }
  double along = 0.0;
  const double limit = Distancia(closest, point, along);
  for (size_t i = 0; i < m_aristas.size(); ++i) {
    const double b = bound(i);
    // The edge that set the limit is always measured, whatever rounding did
    // to its own bound.
    if ((b > limit && i != closest) || (best.arista >= 0 && b >= best.distancia)) continue;
    const double away = Distancia(i, point, along);
    if (best.arista >= 0 && away >= best.distancia) continue;
    best = {static_cast<int>(i), away, along};
  }
  return best;
}

TGrafoCalles::TMejor TGrafoCalles::MasCercanaEnRejilla(const demo::TLonLat& point) const {
  // Ring by ring of cells outwards from the point's, each ring's nearest box
  // first, until no edge beyond can come as near as the nearest found. An
  // edge as near as that still wins when it comes earlier among the edges,
  // so the answer is MasCercanaEnTodas's.
  const double cosP = std::cos(point.lat * kPi / 180.0);
  TRejillaAristas::TAnillos rings(*m_rejilla, point, cosP);
  TMejor best;
  const auto nearer = [&](double metres, size_t i) {
    return best.arista < 0 || metres < best.distancia || (metres == best.distancia && int(i) < best.arista);
  };
  const auto measure = [&](size_t i, double bound) {
    if (!nearer(bound, i)) return;
    double along = 0.0;
    const double away = Distancia(i, point, along);
    if (nearer(away, i)) best = {static_cast<int>(i), away, along};
  };
  do {
    // The ring's edges are bounded once; the nearest box is measured first
    // and its edge bounds the rest. Edges past what is kept are measured
    // straight away.
    TAcotada kept[kAcotadas];
    size_t count = 0;
    rings.Visita(best.arista < 0 ? kInfinito : best.distancia, [&](size_t i) {
      const double b = CotaCaja(m_cajas[i], point, cosP);
      if (count < kAcotadas) kept[count++] = {i, b};
      else measure(i, b);
    });
    const auto byBound = [](const TAcotada& a, const TAcotada& b) { return a.cota < b.cota; };
    if (count > 0) std::iter_swap(kept, std::min_element(kept, kept + count, byBound));
    for (size_t j = 0; j < count; ++j) measure(kept[j].arista, kept[j].cota);
  } while (rings.Siguiente(best.arista < 0 ? kInfinito : best.distancia));
  return best;
}

bool TGrafoCalles::Rellena(const TMejor& best, TEnganche& out) const {
  out = TEnganche();
  if (best.arista < 0) return false;
  const TArista& e = m_aristas[size_t(best.arista)];
  out.arista = best.arista;
  out.distancia = best.distancia;
  out.fraccion = e.metros > 0.0 ? best.along / e.metros : 0.0;
  out.punto = PuntoEnPolilinea(e.puntos, best.along);
  return true;
}

TGrafoCalles::TCaja CajaDe(const std::vector<demo::TLonLat>& points) {
  TGrafoCalles::TCaja box;
  if (points.empty()) return box;
  box.lonMin = box.lonMax = points.front().lon;
  box.latMin = box.latMax = points.front().lat;
  for (const demo::TLonLat& p : points) {
    if (!std::isfinite(p.lon) || !std::isfinite(p.lat) || std::fabs(p.lat) > kMaxLatitud) return {};
    box.lonMin = std::min(box.lonMin, p.lon);
    box.lonMax = std::max(box.lonMax, p.lon);
    box.latMin = std::min(box.latMin, p.lat);
    box.latMax = std::max(box.latMax, p.lat);
  }
  // The cosine falls away from the equator: least at one of the ends.
  box.cosMin = std::min(std::cos(box.latMin * kPi / 180.0), std::cos(box.latMax * kPi / 180.0));
  box.valida = true;
  return box;
}

double CotaCaja(const TGrafoCalles::TCaja& box, const demo::TLonLat& p, double cosP) {
  if (!box.valida || !std::isfinite(p.lon) || !(std::fabs(p.lat) <= kMaxLatitud) || !(cosP >= 0.0)) return 0.0;
  const double farLon = std::max(std::fabs(p.lon - box.lonMin), std::fabs(p.lon - box.lonMax));
  const double dLat = std::max({0.0, box.latMin - p.lat, p.lat - box.latMax});
  const double dLon = farLon > 180.0 ? 0.0 : std::max({0.0, box.lonMin - p.lon, p.lon - box.lonMax});
  return CotaGrados(dLat, dLon, box.cosMin * cosP);
}

double CotaGrados(double dLat, double dLon, double cosCos) {
  // demo::DistanceMetres is 2R asin(sqrt(h)) with h = sin^2(dLat/2) +
  // cos(lat1) cos(lat2) sin^2(dLon/2); asin(x) >= x and sin(x) >= x - x^3/6
  // on [0, pi/2], where sin^2 grows, give a bound without a sine.
  const double sLat = SenoPorDebajo(dLat * kPi / 360.0), sLon = SenoPorDebajo(dLon * kPi / 360.0);
  const double h = sLat * sLat + cosCos * sLon * sLon;
  // Rounding of both sides is far below this slack.
  return std::max(0.0, kDosRadios * std::sqrt(h) * (1.0 - kHolgura) - kHolguraMetros);
}

double LongitudPolilinea(const std::vector<demo::TLonLat>& points) {
  double total = 0.0;
  for (size_t i = 1; i < points.size(); ++i) total += demo::DistanceMetres(points[i - 1], points[i]);
  return total;
}

demo::TLonLat PuntoEnPolilinea(const std::vector<demo::TLonLat>& points, double metres) {
  if (points.empty()) return {};
  for (size_t i = 1; i < points.size(); ++i) {
    const double piece = demo::DistanceMetres(points[i - 1], points[i]);
    if (metres <= piece && piece > 0.0) return Entre(points[i - 1], points[i], std::max(0.0, metres) / piece);
    metres -= piece;
  }
  return points.back();
}

void ProyectaEnPolilinea(const std::vector<demo::TLonLat>& points, const demo::TLonLat& p, double& along,
                         double& away) {
  along = 0.0;
  away = points.empty() ? 0.0 : demo::DistanceMetres(points.front(), p);
  double start = 0.0;
  for (size_t i = 1; i < points.size(); ++i) {
    const TPlano b = Plano(points[i - 1], points[i]), q = Plano(points[i - 1], p);
    const double len2 = b.x * b.x + b.y * b.y;
    const double t = len2 > 0.0 ? std::clamp((q.x * b.x + q.y * b.y) / len2, 0.0, 1.0) : 0.0;
    const double piece = demo::DistanceMetres(points[i - 1], points[i]);
    const double d = demo::DistanceMetres(Entre(points[i - 1], points[i], t), p);
    if (d < away) {
      away = d;
      along = start + t * piece;
    }
    start += piece;
  }
}

double Rumbo(const demo::TLonLat& a, const demo::TLonLat& b) {
  const TPlano d = Plano(a, b);
  const double degrees = std::atan2(d.x, d.y) * 180.0 / kPi;
  return degrees < 0.0 ? degrees + 360.0 : degrees;
}
