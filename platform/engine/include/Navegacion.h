// Guidance along a route: the route from the position through the stops to
// the destination, followed as the receiver reports positions. It knows the
// next manoeuvre and the distance and time to it and to the destination,
// the speed cameras ahead, and recomputes the route from the position when
// the vehicle leaves it. Any thread; one lock guards it.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "Enrutador.h"
#include "Maniobras.h"

class TElementoGPS;

class TNavegacion {
 public:
  // Metres off the route that count as having left it, and how many
  // positions in a row must be that far before the route is recomputed.
  static constexpr double kFueraDeRuta = 40.0;
  static constexpr int kLecturasFuera = 2;
  // Metres from a stop or the destination that count as reached.
  static constexpr double kLlegada = 25.0;
  // Cameras are announced this many metres ahead.
  static constexpr double kAvisoRadar = 1000.0;

  struct TParada {
    demo::TLonLat punto;
    std::string nombre;
    TElementoGPS* objeto = nullptr;  // the place the stop stands for; not owned
  };
  // A speed camera; on the route when it lies this close to it.
  struct TRadar {
    demo::TLonLat punto;
    int limite = 0;
  };
  // What guidance shows at one moment.
  struct TEstado {
    bool activa = false;
    bool llegado = false;     // the last destination was reached
    double metrosDestino = 0.0;
    double segundosDestino = 0.0;
    bool hayManiobra = false;
    TManiobra siguiente;
    double metrosManiobra = 0.0;
    double segundosManiobra = 0.0;
    bool hayOtra = false;     // a manoeuvre after the next
    TManiobra despues;
    std::string proximaParada;  // the name of the next stop or destination
    TElementoGPS* objetoParada = nullptr;  // and its place
    int paradaSiguiente = 0;    // its index among the stops
    double metrosRadar = -1.0;  // to the next camera ahead; negative none
    int limiteRadar = 0;
    int limite = 0;             // the speed limit where the vehicle is; 0 unknown
    int recalculos = 0;
  };

  // graph: not owned, outlives the guidance.
  explicit TNavegacion(const TGrafoCalles& graph, std::vector<TRadar> cameras = {});
  // The demo world's guidance.
  static TNavegacion& Global();

  // Starts guidance from a position (heading in degrees, negative unknown)
  // through the stops, the last being the destination. On failure guidance
  // stops and error says why ("No route to the destination" ...).
  TEnrutador::TResultado Inicia(const demo::TLonLat& from, double heading, const std::vector<TParada>& stops,
                                std::string& error);
  void Para();
  bool Activa() const;
  // A new position of the vehicle: progress along the route, stops
  // passed, arrival, and a new route when it has left this one.
  void Actualiza(const demo::TLonLat& position, double heading);

  TEstado Estado() const;
  // The route still ahead, for the map; empty while not guiding.
  std::vector<demo::TLonLat> FormaPendiente() const;
  // The stops and the whole route as computed last.
  std::vector<TParada> Paradas() const;
  TRutaCalculada Ruta() const;
  // The text of a routing failure.
  static const char* TextoError(TEnrutador::TResultado result);

 private:
  TEnrutador::TResultado CalculaDesde(const demo::TLonLat& from, double heading);
  void Avanza(const demo::TLonLat& position, double& away);
  // Whether the position is as near a street as a vehicle on the route is
  // to the route.
  bool EnUnaCalle(const demo::TLonLat& position) const;
  void PasaParadas();
  void LocalizaRadares();
  int LimiteEn(double metres) const;

  mutable std::mutex m_lock;
  TEnrutador m_router;
  std::vector<TRadar> m_radares;
  std::vector<TParada> m_paradas;
  size_t m_primeraPendiente = 0;  // the first stop not yet reached
  TRutaCalculada m_ruta;
  std::vector<TManiobra> m_maniobras;
  std::vector<double> m_radarEn;  // metres along the route of each camera on it; negative off it
  bool m_activa = false;
  bool m_llegado = false;
  double m_avance = 0.0;  // metres along the route driven so far
  int m_lecturasFuera = 0;
  int m_recalculos = 0;
};

// The speed limit of the street nearest to a point (within a few metres);
// 0 when no street is that near.
int LimiteVelocidadEn(const TGrafoCalles& graph, const demo::TLonLat& point);
