/*
 * Guides a vehicle along a route through a list of stops. Inicia computes the route, and each
 * position given to Actualiza is projected onto it to move m_avance, the metres covered, from
 * which stops passed, remaining time, next manoeuvre and cameras ahead are derived. After enough
 * readings in a row off the route, a new one is computed to the stops still pending. The methods
 * that callers use on the shared state take m_lock, which is not recursive, so the helpers they
 * call rely on it being held and must not lock it again.
 */
#include "Navegacion.h"

#include <algorithm>
#include <cmath>

namespace {

// A camera this close to the route stands on it.
constexpr double kRadarEnRuta = 15.0;
// The position is looked for from this many metres behind the progress, so
// that a vehicle stopping short is not taken back along a loop.
constexpr double kAtras = 30.0;
// A street this close to a point gives its speed limit.
constexpr double kCalleCerca = 25.0;

std::vector<TNavegacion::TRadar> CamarasDemo() {
  std::vector<TNavegacion::TRadar> out;
  for (const demo::TSpeedCamera& c : demo::World().cameras) out.push_back({c.position, c.limitKmh});
  return out;
}

// The nearest point of the route from metres `from` on: metres along it and away.
void Proyecta(const TRutaCalculada& route, double from, const demo::TLonLat& p, double& along, double& away) {
  // A negative away means that no piece has qualified yet; along falls back to `from`.
  along = from;
  away = -1.0;
  for (size_t i = 1; i < route.puntos.size(); ++i) {
    // Relies on metrosEn holding one entry for each point, rising along the route.
    if (route.metrosEn[i] < from) continue;
    const std::vector<demo::TLonLat> piece{route.puntos[i - 1], route.puntos[i]};
    double a = 0.0, d = 0.0;
    ProyectaEnPolilinea(piece, p, a, d);
    const double at = route.metrosEn[i - 1] + a;
    // A piece may straddle `from`; if its nearest point lies before `from`, the whole piece is
    // passed over.
    if (at < from) continue;
    // The strict comparison keeps the earlier of two equally near places, which matters where the
    // route passes the same spot twice.
    if (away < 0.0 || d < away) {
      away = d;
      along = at;
    }
  }
  // With nothing found from `from` on, the distance is taken to the route's end. An empty route
  // leaves away at -1, which LocalizaRadares checks for.
  if (away < 0.0 && !route.puntos.empty()) away = demo::DistanceMetres(route.puntos.back(), p);
}

// The seconds from the route's start at metres along it, between its points.
double SegundosEn(const TRutaCalculada& route, double metres) {
  // The first point strictly beyond metres, so point i - 1 is at or before it. With points at 0,
  // 100 and 200 metres and 0, 10 and 30 seconds, metres 150 gives i = 2, t = 0.5 and 20 seconds.
  const auto it = std::upper_bound(route.metrosEn.begin(), route.metrosEn.end(), metres);
  if (it == route.metrosEn.begin()) return 0.0;
  if (it == route.metrosEn.end()) return route.segundos;
  const size_t i = size_t(it - route.metrosEn.begin());
  const double span = route.metrosEn[i] - route.metrosEn[i - 1];
  const double t = span > 0.0 ? (metres - route.metrosEn[i - 1]) / span : 0.0;
  return route.segundosEn[i - 1] + t * (route.segundosEn[i] - route.segundosEn[i - 1]);
}

}  // namespace

TNavegacion::TNavegacion(const TGrafoCalles& graph, std::vector<TRadar> cameras)
    : m_router(graph), m_radares(std::move(cameras)) {}

TNavegacion& TNavegacion::Global() {
  // Built on first use. The demo graph is finished before this object is, so it is also destroyed
  // after it.
  static TNavegacion guidance(TGrafoCalles::Demo(), CamarasDemo());
  return guidance;
}

const char* TNavegacion::TextoError(TEnrutador::TResultado result) {
  switch (result) {
    case TEnrutador::kHecho: return "";
    case TEnrutador::kOrigenFuera: return "The starting point is too far from any road";
    case TEnrutador::kDestinoFuera: return "The destination is too far from any road";
    default: return "No route to the destination";
  }
}

TEnrutador::TResultado TNavegacion::Inicia(const demo::TLonLat& from, double heading,
                                            const std::vector<TParada>& stops, std::string& error) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_paradas = stops;
  m_primeraPendiente = 0;
  m_recalculos = 0;
  m_llegado = false;
  const TEnrutador::TResultado result =
      stops.empty() ? TEnrutador::kDestinoFuera : CalculaDesde(from, heading);
  error = TextoError(result);
  // CalculaDesde leaves the previous route in place when it fails, so a failed start has to clear
  // it here. The new stops are kept.
  if (result != TEnrutador::kHecho) {
    m_activa = false;
    m_ruta = TRutaCalculada();
    m_maniobras.clear();
  }
  return result;
}

TEnrutador::TResultado TNavegacion::CalculaDesde(const demo::TLonLat& from, double heading) {
  // Only stops not yet passed are routed to, so a recalculation does not lead back to those
  // already visited.
  std::vector<demo::TLonLat> points{from};
  for (size_t i = m_primeraPendiente; i < m_paradas.size(); ++i) points.push_back(m_paradas[i].punto);
  // Computed into a local, so that a failure leaves the current route, its manoeuvres and the
  // progress untouched.
  TRutaCalculada route;
  const TEnrutador::TResultado result = m_router.CalculaPorParadas(points, heading, route);
  if (result != TEnrutador::kHecho) return result;
  m_ruta = std::move(route);
  m_maniobras = Maniobras(m_router.Grafo(), m_ruta);
  // Progress is measured along the new route, so it starts again from zero.
  m_avance = 0.0;
  m_lecturasFuera = 0;
  m_activa = true;
  // Must follow the change of m_ruta, because the cameras' places are metres along it.
  LocalizaRadares();
  return result;
}

void TNavegacion::Para() {
  std::lock_guard<std::mutex> lock(m_lock);
  m_activa = false;
  m_llegado = false;
  m_ruta = TRutaCalculada();
  m_maniobras.clear();
  m_paradas.clear();
}

bool TNavegacion::Activa() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_activa;
}

void TNavegacion::Actualiza(const demo::TLonLat& position, double heading) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (!m_activa) return;
  double away = 0.0;
  Avanza(position, away);
  if (away > kFueraDeRuta) {
    // A few stray readings are tolerated. Once the count is reached, each further reading off the
    // route tries again, until a new route or a reading back on the route resets it.
    if (++m_lecturasFuera < kLecturasFuera) return;
    // Off the route: a new one from here to the stops still ahead, once the
    // vehicle is on a street. Off the streets (a car park) a new route would
    // start at the nearest one, as far off as this one, and be made again on
    // every reading. When none can be found the old one stays and the next
    // position tries again.
    if (EnUnaCalle(position) && CalculaDesde(position, heading) == TEnrutador::kHecho) ++m_recalculos;
    return;
  }
  m_lecturasFuera = 0;
  PasaParadas();
}

void TNavegacion::Avanza(const demo::TLonLat& position, double& away) {
  double along = 0.0;
  // With m_avance at 500 the search starts at 470; a position nearest to 480 is on the route, yet
  // the progress stays at 500.
  Proyecta(m_ruta, std::max(0.0, m_avance - kAtras), position, along, away);
  if (away <= kFueraDeRuta) m_avance = std::max(m_avance, along);
}

bool TNavegacion::EnUnaCalle(const demo::TLonLat& position) const {
  TGrafoCalles::TEnganche hook;
  // Uses the same distance as the test for being off the route.
  return m_router.Grafo().Engancha(position, hook) && hook.distancia <= kFueraDeRuta;
}

void TNavegacion::PasaParadas() {
  // The route's stops are those from m_primeraPendiente on, in order.
  while (m_primeraPendiente < m_paradas.size()) {
    // paradasEn holds just the stops that were pending when the route was made, so it is indexed
    // from its end. With three stops and one passed before a recalculation, it has two entries and
    // k = 2 - (3 - 1) = 0.
    const size_t k = m_ruta.paradasEn.size() - (m_paradas.size() - m_primeraPendiente);
    // If paradasEn were shorter than the pending stops, the unsigned subtraction would wrap to a
    // huge k, which the first test catches. A stop counts as reached from kLlegada metres before
    // it, and one reading can pass several.
    if (k >= m_ruta.paradasEn.size() || m_avance < m_ruta.paradasEn[k] - kLlegada) break;
    ++m_primeraPendiente;
  }
  if (m_primeraPendiente >= m_paradas.size()) {
    m_activa = false;
    m_llegado = true;
  }
}

void TNavegacion::LocalizaRadares() {
  // Kept parallel to m_radares, with -1 for a camera off the route, so that Estado can use one
  // index for both.
  m_radarEn.clear();
  for (const TRadar& r : m_radares) {
    double along = 0.0, away = 0.0;
    Proyecta(m_ruta, 0.0, r.punto, along, away);
    m_radarEn.push_back(away >= 0.0 && away <= kRadarEnRuta ? along : -1.0);
  }
}

int TNavegacion::LimiteEn(double metres) const {
  double start = 0.0;
  for (const TRutaCalculada::TTramo& t : m_ruta.tramos) {
    const double length = t.hasta - t.desde;
    // At a joint the earlier stretch still applies: with stretches of 300 and 200 metres, 300
    // takes the first limit and 301 the second. Past the last stretch the result is 0.
    if (metres <= start + length) {
      const int street = m_router.Grafo().Aristas()[size_t(TGrafoCalles::Arista(t.dirigida))].calle;
      return m_router.Grafo().Calles()[size_t(street)].speedKmh;
    }
    start += length;
  }
  return 0;
}

TNavegacion::TEstado TNavegacion::Estado() const {
  std::lock_guard<std::mutex> lock(m_lock);
  TEstado s;
  s.activa = m_activa;
  s.llegado = m_llegado;
  s.recalculos = m_recalculos;
  // After arrival or a stop of the guidance, only the flags and the recalculation count are filled
  // in.
  if (!m_activa) return s;
  s.metrosDestino = std::max(0.0, m_ruta.metros - m_avance);
  const double now = SegundosEn(m_ruta, m_avance);
  s.segundosDestino = std::max(0.0, m_ruta.segundos - now);
  s.limite = LimiteEn(m_avance);
  s.paradaSiguiente = static_cast<int>(m_primeraPendiente);
  if (m_primeraPendiente < m_paradas.size()) {
    s.proximaParada = m_paradas[m_primeraPendiente].nombre;
    s.objetoParada = m_paradas[m_primeraPendiente].objeto;
  }
  for (size_t i = 0; i < m_maniobras.size(); ++i) {
    // Manoeuvres are sorted by metres, so the first one not behind the progress is the next, and
    // its neighbour is the one after.
    if (m_maniobras[i].metros < m_avance) continue;
    s.hayManiobra = true;
    s.siguiente = m_maniobras[i];
    s.metrosManiobra = m_maniobras[i].metros - m_avance;
    s.segundosManiobra = std::max(0.0, m_maniobras[i].segundos - now);
    s.hayOtra = i + 1 < m_maniobras.size();
    if (s.hayOtra) s.despues = m_maniobras[i + 1];
    break;
  }
  for (size_t i = 0; i < m_radarEn.size(); ++i) {
    const double ahead = m_radarEn[i] - m_avance;
    if (m_radarEn[i] < 0.0 || ahead < 0.0 || ahead > kAvisoRadar) continue;
    // A negative metrosRadar stands for no camera so far; of those within kAvisoRadar ahead, the
    // nearest wins.
    if (s.metrosRadar < 0.0 || ahead < s.metrosRadar) {
      s.metrosRadar = ahead;
      s.limiteRadar = m_radares[i].limite;
    }
  }
  return s;
}

std::vector<demo::TLonLat> TNavegacion::FormaPendiente() const {
  std::lock_guard<std::mutex> lock(m_lock);
  std::vector<demo::TLonLat> out;
  if (!m_activa) return out;
  // Starts at the vehicle's place on the route, then takes only points strictly beyond it, so a
  // point exactly at the progress is not repeated.
  out.push_back(PuntoEnPolilinea(m_ruta.puntos, m_avance));
  for (size_t i = 0; i < m_ruta.puntos.size(); ++i)
    if (m_ruta.metrosEn[i] > m_avance) out.push_back(m_ruta.puntos[i]);
  return out;
}

std::vector<TNavegacion::TParada> TNavegacion::Paradas() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_paradas;
}

TRutaCalculada TNavegacion::Ruta() const {
  std::lock_guard<std::mutex> lock(m_lock);
  // A copy made under the lock, which the caller can go on reading while another thread replaces
  // the route.
  return m_ruta;
}

int LimiteVelocidadEn(const TGrafoCalles& graph, const demo::TLonLat& point) {
  TGrafoCalles::TEnganche hook;
  // Gives 0 for no known limit: either the graph has no edge, or the nearest is more than
  // kCalleCerca away.
  if (!graph.Engancha(point, hook) || hook.distancia > kCalleCerca) return 0;
  const int street = graph.Aristas()[size_t(hook.arista)].calle;
  return graph.Calles()[size_t(street)].speedKmh;
}
