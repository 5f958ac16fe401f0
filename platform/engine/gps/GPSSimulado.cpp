/*
 * Turns the system tick clock into a made-up GPS position, speed and satellite list. Posicion
 * picks the source in a fixed order: the path given to Simula, the timed route given to Conduce,
 * the place kept by Aparca, and otherwise the demo loop. Each of those calls clears what the
 * others left, and Start and Stop clear them all. m_start is the moment the current drive begins,
 * and positions are worked out from the time since then, so no thread or timer moves the receiver.
 * State is guarded by m_lock, which is not recursive: methods that call another locking method do
 * so before they take it.
 */
#include "GPSSimulado.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DemoTrack.h"
#include "EngineClock.h"

namespace {

constexpr double kEarthRadius = 6371000.0;
// The receiver state while it drives a simulated route.
constexpr int kFixSimulando = 6;
constexpr double kPi = 3.14159265358979323846;

double Radians(double degrees) {
  return degrees * kPi / 180.0;
}

// The index wraps round, so Point(i + 1) for the last point is the first one and the track closes
// into a loop.
const demo::TTrackPoint& Point(size_t i) {
  return demo::kTrack[i % demo::kTrackSize];
}

// The lengths of the loop's stretches, worked out once.
struct TLoop {
  double segment[demo::kTrackSize];
  double total = 0;
  TLoop() {
    for (size_t i = 0; i < demo::kTrackSize; ++i) {
      // The last stretch runs from the last point back to the first, so total is the length of a
      // whole lap.
      segment[i] = DistanciaMetros(Point(i).lon, Point(i).lat, Point(i + 1).lon, Point(i + 1).lat);
      total += segment[i];
    }
  }
};

// Built on the first call; the language makes that safe when several threads come at once.
const TLoop& Loop() {
  static const TLoop loop;
  return loop;
}

double SegmentLength(size_t i) {
  return Loop().segment[i % demo::kTrackSize];
}

double LoopLength() {
  return Loop().total;
}

// The satellites in view: fixed numbers and places, signals that drift
// slowly with the distance driven.
struct TSkySat {
  int number;
  float elevation;
  float azimuth;
  int type;
};
constexpr TSkySat kSky[] = {
    {3, 65, 40, 1}, {7, 42, 110, 1}, {11, 28, 200, 1}, {16, 15, 300, 1},
    {19, 55, 250, 1}, {66, 35, 80, 2}, {72, 20, 160, 2}, {104, 48, 330, 3},
};

// The receiver uses the satellites well above the horizon for its fix.
constexpr float kElevacionMinimaEnUso = 18;
// The comparison is strict. In kSky only satellite 16, at 15, stays out, which leaves seven in
// use.
bool EnUso(const TSkySat& s) {
  return s.elevation > kElevacionMinimaEnUso;
}

// Moves p past the number only on success. strtod alone would accept "inf" and "nan", hence the
// finite test.
bool ReadNumber(const char*& p, double& value) {
  char* end = nullptr;
  value = std::strtod(p, &end);
  if (end == p || !std::isfinite(value)) return false;
  p = end;
  return true;
}

// One record "n,e,a,s,u,t"; false when damaged.
bool ReadRecord(const std::string& record, TInfoSatelite& sat) {
  double values[6];
  const char* p = record.c_str();
  for (int i = 0; i < 6; ++i) {
    if (!ReadNumber(p, values[i])) return false;
    if (i < 5 && *p++ != ',') return false;
  }
  // Nothing may follow the sixth number, so a record with extra fields counts as damaged.
  if (*p != 0 || std::fabs(values[5]) > 100) return false;
  // The limit also keeps the conversions to int32_t below within range; out of range they would be
  // undefined.
  for (const double value : values) {
    if (std::fabs(value) > 1e6) return false;  // no satellite has such numbers
  }
  sat.numero = static_cast<int32_t>(values[0]);
  sat.elevacion = static_cast<float>(values[1]);
  sat.azimut = static_cast<float>(values[2]);
  sat.senyal = static_cast<float>(values[3]);
  sat.enUso = values[4] != 0 ? 1 : 0;
  sat.tipo = static_cast<int32_t>(values[5]);
  return true;
}

}  // namespace

// Replaces the whole list with the records of text, separated by ';', and returns how many it
// holds. A damaged or empty record is skipped without losing the ones after it, and a null text
// gives an empty list.
int TMapaSatelites::Lee_Satelites(const char* text, uint8_t skyFlag, bool secondFlag,
                                  float precisionFigure) {
  satelites.Clear(true);
  cielo = skyFlag;
  segundoFlag = secondFlag ? 1 : 0;
  precision = std::isfinite(precisionFigure) ? precisionFigure : 0.0;
  const std::string all = text != nullptr ? text : "";
  for (size_t start = 0; start < all.size();) {
    size_t end = all.find(';', start);
    if (end == std::string::npos) end = all.size();
    TInfoSatelite sat;
    if (ReadRecord(all.substr(start, end - start), sat)) satelites.Insert(new TInfoSatelite(sat));
    // After the last record end is the text's size, so start passes it and the loop ends.
    start = end + 1;
  }
  return satelites.Count();
}

TGPSSimulado& TGPSSimulado::Global() {
  static TGPSSimulado gps;
  return gps;
}

void TGPSSimulado::Start() {
  std::lock_guard<std::mutex> lock(m_lock);
  m_camino.clear();
  m_ruta.clear();
  m_aparcado = false;
  m_running = true;
  m_start = GetTickCountAdv();
}

void TGPSSimulado::Stop() {
  std::lock_guard<std::mutex> lock(m_lock);
  m_camino.clear();
  m_ruta.clear();
  m_aparcado = false;
  m_running = false;
}

bool TGPSSimulado::Running() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_running;
}

// A state of 0 or more replaces the one each mode would report; a negative one gives the choice
// back to the mode.
void TGPSSimulado::SetFixState(int state) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_fixOverride = state;
}

// Time since m_start at the constant track speed, in metres. It is the real distance for the demo
// loop and for a path of Simula; a timed route has its own speeds and is placed by EnRuta from the
// clock instead.
double TGPSSimulado::Recorrido() const {
  std::lock_guard<std::mutex> lock(m_lock);
  if (!m_running) return 0;
  // Unsigned subtraction stays right when the tick counter wraps round between the two readings.
  const uint32_t ms = GetTickCountAdv() - m_start;
  // A drive that starts later has not begun yet.
  if (!m_ruta.empty() && static_cast<int32_t>(ms) < 0) return 0;
  return static_cast<double>(ms) / 1000.0 * demo::kTrackSpeed;
}

// Drives path once at the track speed, from now. An empty path ends the simulation but leaves
// m_running as it was, so a running receiver goes back to the start of the demo loop.
void TGPSSimulado::Simula(const std::vector<demo::TLonLat>& path) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_camino = path;
  m_ruta.clear();
  m_aparcado = false;
  m_largoCamino = 0;
  for (size_t i = 1; i < m_camino.size(); ++i) m_largoCamino += demo::DistanceMetres(m_camino[i - 1], m_camino[i]);
  if (!m_camino.empty()) m_running = true;
  m_start = GetTickCountAdv();
}

bool TGPSSimulado::Simulando() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return !m_camino.empty();
}

// Needs m_lock held and a path that is not empty. It takes whole pieces off the distance until the
// rest falls inside one: with pieces of 100 and 50 m, 120 m leaves 20, which is 0.4 of the second
// piece. The last point is set first, as the answer for a path of a single point.
void TGPSSimulado::EnCamino(double metres, TPosicionGPS& pos) const {
  double along = std::fmin(metres, m_largoCamino);
  pos.lon = m_camino.back().lon;
  pos.lat = m_camino.back().lat;
  for (size_t i = 1; i < m_camino.size(); ++i) {
    const demo::TLonLat& a = m_camino[i - 1];
    const demo::TLonLat& b = m_camino[i];
    const double piece = demo::DistanceMetres(a, b);
    // Two equal points give no direction and would divide by zero below, so the heading of the
    // piece before is kept.
    if (piece <= 0) continue;
    pos.heading = RumboGrados(a.lon, a.lat, b.lon, b.lat);
    if (along > piece) {
      along -= piece;
      continue;
    }
    pos.lon = a.lon + (b.lon - a.lon) * along / piece;
    pos.lat = a.lat + (b.lat - a.lat) * along / piece;
    break;
  }
  pos.alt = Point(0).alt;
  pos.speedKmh = metres < m_largoCamino ? demo::kTrackSpeed * 3.6 : 0.0;
  pos.fixState = m_fixOverride >= 0 ? m_fixOverride : kFixSimulando;
}

// Drives path so that each point is reached at its time, in seconds after the start. Times must be
// finite and must not go back, one for each point; otherwise it answers false and the current
// drive goes on untouched.
bool TGPSSimulado::Conduce(const std::vector<demo::TLonLat>& path, const std::vector<double>& times,
                           uint32_t pauseMs) {
  if (path.size() < 2 || times.size() != path.size()) return false;
  for (size_t i = 0; i < times.size(); ++i)
    if (!std::isfinite(times[i]) || (i > 0 && times[i] < times[i - 1])) return false;
  std::lock_guard<std::mutex> lock(m_lock);
  m_camino.clear();
  m_ruta = path;
  m_tiempos = times;
  m_aparcado = false;
  m_running = true;
  // The start may lie ahead of the clock. Recorrido and Posicion see that as a negative signed
  // difference, so the pause must stay under 2^31 ms.
  m_start = GetTickCountAdv() + pauseMs;
  return true;
}

// Freezes the receiver where it is, keeping the heading. The position is read before the lock is
// taken because Posicion locks too.
void TGPSSimulado::Aparca() {
  const TPosicionGPS here = Posicion();
  std::lock_guard<std::mutex> lock(m_lock);
  if (!m_running) return;
  m_camino.clear();
  m_ruta.clear();
  m_parada = here;
  m_parada.speedKmh = 0;
  m_aparcado = true;
}

bool TGPSSimulado::Conduciendo() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return !m_ruta.empty();
}

bool TGPSSimulado::Aparcado() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_aparcado;
}

// Needs m_lock held and the two or more points that Conduce checked. It looks for the stretch
// whose end time is still ahead, stopping at the last: with times 0, 10 and 30, second 15 is in
// the second stretch, at t = 5 / 20 = 0.25.
void TGPSSimulado::EnRuta(double seconds, TPosicionGPS& pos) const {
  size_t i = 1;
  while (i + 1 < m_ruta.size() && m_tiempos[i] <= seconds) ++i;
  const demo::TLonLat& a = m_ruta[i - 1];
  const demo::TLonLat& b = m_ruta[i];
  const double span = m_tiempos[i] - m_tiempos[i - 1];
  // The clamp holds the car at the first point before its time and at the last one after the end.
  const double t = span > 0 ? std::clamp((seconds - m_tiempos[i - 1]) / span, 0.0, 1.0) : 1.0;
  pos.lon = a.lon + (b.lon - a.lon) * t;
  pos.lat = a.lat + (b.lat - a.lat) * t;
  pos.heading = RumboGrados(a.lon, a.lat, b.lon, b.lat);
  const bool moving = seconds > 0 && seconds < m_tiempos.back() && span > 0;
  pos.speedKmh = moving ? demo::DistanceMetres(a, b) / span * 3.6 : 0.0;
  pos.alt = Point(0).alt;
  pos.fixState = m_fixOverride >= 0 ? m_fixOverride : 3;
}

// Recorrido takes the lock itself, so it must run before the block below.
TPosicionGPS TGPSSimulado::Posicion() const {
  const double driven = Recorrido();
  TPosicionGPS pos;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_running && !m_camino.empty()) {
      EnCamino(driven, pos);
      return pos;
    }
    if (m_running && !m_ruta.empty()) {
      // Before its start the clock difference wraps round: not yet moving.
      const int32_t ms = static_cast<int32_t>(GetTickCountAdv() - m_start);
      EnRuta(ms > 0 ? ms / 1000.0 : 0.0, pos);
      return pos;
    }
    if (m_running && m_aparcado) {
      pos = m_parada;
      pos.fixState = m_fixOverride >= 0 ? m_fixOverride : 3;
      return pos;
    }
  }
  // Whole laps are dropped first. The search stops at the last stretch, and t is capped at 1, so
  // rounding cannot carry the position beyond the loop.
  double along = std::fmod(driven, LoopLength());
  size_t segment = 0;
  while (segment + 1 < demo::kTrackSize && along >= SegmentLength(segment)) along -= SegmentLength(segment++);
  const demo::TTrackPoint& a = Point(segment);
  const demo::TTrackPoint& b = Point(segment + 1);
  const double length = SegmentLength(segment);
  const double t = length > 0 ? std::fmin(along / length, 1.0) : 0.0;
  pos.lon = a.lon + (b.lon - a.lon) * t;
  pos.lat = a.lat + (b.lat - a.lat) * t;
  pos.alt = a.alt + (b.alt - a.alt) * t;
  pos.heading = RumboGrados(a.lon, a.lat, b.lon, b.lat);
  std::lock_guard<std::mutex> lock(m_lock);
  pos.speedKmh = m_running ? demo::kTrackSpeed * 3.6 : 0.0;
  pos.fixState = m_fixOverride >= 0 ? m_fixOverride : (m_running ? 3 : 0);
  return pos;
}

// Writes the records in the field order ReadRecord expects. The signal has a fixed part from the
// elevation plus 0 to 9 that steps every 100 m: satellite 3 starts at 20 + 32 + 0 = 52 and is back
// there after 1 km. When stopped the satellites are still listed, with signal 0 and not in use.
DString TGPSSimulado::TextoSatelites() const {
  const double driven = Recorrido();
  DString text;
  for (size_t i = 0; i < sizeof kSky / sizeof kSky[0]; ++i) {
    const TSkySat& s = kSky[i];
    const int signal = 20 + static_cast<int>(s.elevation / 2) + static_cast<int>(driven / 100 + i) % 10;
    char record[96];
    snprintf(record, sizeof record, "%s%d,%g,%g,%d,%d,%d", i > 0 ? ";" : "", s.number, s.elevation,
             s.azimuth, Running() ? signal : 0, Running() && EnUso(s) ? 1 : 0, s.type);
    text << record;
  }
  return text;
}

int TGPSSimulado::SatelitesEnUso() const {
  if (!Running()) return 0;
  int count = 0;
  for (const TSkySat& s : kSky) count += EnUso(s) ? 1 : 0;
  return count;
}

int TGPSSimulado::Recepcion() const {
  return Running() ? 86 : 0;
}

// Great-circle distance by the haversine formula, from degrees to metres. Rounding may push h just
// over 1, where asin would give NaN, hence the fmin.
double DistanciaMetros(double lon1, double lat1, double lon2, double lat2) {
  const double dLat = Radians(lat2 - lat1);
  const double dLon = Radians(lon2 - lon1);
  const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                   std::cos(Radians(lat1)) * std::cos(Radians(lat2)) * std::sin(dLon / 2) * std::sin(dLon / 2);
  return 2 * kEarthRadius * std::asin(std::sqrt(std::fmin(h, 1.0)));
}

// Starting bearing from the first point to the second, clockwise from north. atan2 gives -180 to
// 180, so due west on the equator comes as -90 and is returned as 270.
double RumboGrados(double lon1, double lat1, double lon2, double lat2) {
  const double y = std::sin(Radians(lon2 - lon1)) * std::cos(Radians(lat2));
  const double x = std::cos(Radians(lat1)) * std::sin(Radians(lat2)) -
                   std::sin(Radians(lat1)) * std::cos(Radians(lat2)) * std::cos(Radians(lon2 - lon1));
  const double degrees = std::atan2(y, x) * 180.0 / kPi;
  return degrees < 0 ? degrees + 360.0 : degrees;
}
