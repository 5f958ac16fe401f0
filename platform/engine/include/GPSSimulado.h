// The simulated GPS receiver: a position that drives round the demo town's
// loop at a steady speed, timed by the engine clock (GetTickCountAdv), so
// that the same clock readings give the same positions on every run; and
// the satellites it sees.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "DemoWorld.h"

#include "DString.h"
#include "Vectors.h"

// One satellite as the receiver reports it.
class TInfoSatelite {
 public:
  // The satellite system: 0 unknown, 1 GPS, 2 GLONASS, 3 Galileo, 4 BeiDou.
  int GetTipoSatelite() const { return tipo; }

  int32_t numero = 0;
  float elevacion = 0;  // degrees above the horizon
  float azimut = 0;     // degrees from north
  float senyal = 0;     // signal strength, 0-99
  uint8_t enUso = 0;    // used in the fix
  int32_t tipo = 0;
};

// The satellites of one receiver report, read from its texts.
class TMapaSatelites {
 public:
  // Reads "number,elevation,azimuth,signal,in use,type" records separated
  // by ";"; a damaged record is skipped. skyFlag shows the sky picture;
  // precision is the fix's precision figure. Returns the satellites read.
  int Lee_Satelites(const char* text, uint8_t skyFlag, bool secondFlag, float precision);

  VectorP<TInfoSatelite> satelites;  // owned
  double precision = 0;
  uint8_t cielo = 0;                 // the sky flag
  uint8_t segundoFlag = 0;
};

// The position of one moment.
struct TPosicionGPS {
  double lon = 0;
  double lat = 0;
  double alt = 0;        // metres
  double speedKmh = 0;
  double heading = 0;    // degrees from north, 0 <= heading < 360
  int fixState = 0;      // 0 no receiver, 1 searching, 3 3D fix (field 330's values)
};

class TGPSSimulado {
 public:
  static TGPSSimulado& Global();

  // Starts driving from the loop's first point now; Stop switches the
  // receiver off. Any thread.
  void Start();
  void Stop();
  bool Running() const;
  // Overrides the fix state (-1 returns to the receiver's own).
  void SetFixState(int state);
  // Drives once along path from now on (reporting fix state 6, simulating)
  // and stays at its end, starting the receiver when it is off; an empty
  // path returns to the loop, from its start.
  void Simula(const std::vector<demo::TLonLat>& path);
  bool Simulando() const;
  // Drives along path as a driver would, reaching path[i] times[i] seconds
  // after the start, which comes pauseMs after now (the receiver waits
  // where it is until then), and stops at the path's end: it stays there,
  // at rest, until it is given another drive. Reports a plain 3D fix. A path
  // of fewer than two points, or times that do not match it, change nothing
  // (false).
  bool Conduce(const std::vector<demo::TLonLat>& path, const std::vector<double>& times, uint32_t pauseMs);
  // Stops where the vehicle is now and stays there, at rest.
  void Aparca();
  // Driving a route given by Conduce (before, during or at its end).
  bool Conduciendo() const;
  bool Aparcado() const;

  // Where the receiver is at the engine clock's current reading.
  TPosicionGPS Posicion() const;
  // Metres driven since Start.
  double Recorrido() const;
  // The satellites in view, as the texts that TMapaSatelites reads.
  DString TextoSatelites() const;
  // How many of them the fix uses; 0 while the receiver is off.
  int SatelitesEnUso() const;
  // Percentage of good satellite reception.
  int Recepcion() const;

 private:
  // The place and course at metres along the simulated path; its lock held.
  void EnCamino(double metres, TPosicionGPS& pos) const;
  // The place, course and speed seconds into the driven route; its lock held.
  void EnRuta(double seconds, TPosicionGPS& pos) const;

  mutable std::mutex m_lock;
  std::vector<demo::TLonLat> m_camino;  // the simulated drive; empty: the loop
  double m_largoCamino = 0;
  bool m_running = false;
  uint32_t m_start = 0;
  int m_fixOverride = -1;
  std::vector<demo::TLonLat> m_ruta;  // the route driven as a driver would
  std::vector<double> m_tiempos;      // seconds from its start to each point
  bool m_aparcado = false;            // at rest at m_parada
  TPosicionGPS m_parada;
};

// Metres between two positions (spherical earth).
double DistanciaMetros(double lon1, double lat1, double lon2, double lat2);
// Degrees from north of the direction from the first position to the second.
double RumboGrados(double lon1, double lat1, double lon2, double lat2);
