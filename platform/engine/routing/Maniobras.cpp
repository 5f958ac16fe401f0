/*
 * Turns a computed route into the ordered list of things to tell the driver. Maniobras walks the
 * stretches in pairs, summing their lengths to know how far along each joint lies. EsManiobra
 * decides whether a joint is worth telling, and Giro fills in its angle, kind, time, place, names,
 * lanes and sign. The stops are then added behind the turns, and a sort by metres merges the two.
 */
#include "Maniobras.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// Turns of fewer degrees than these are straight on, slight, or sharp.
constexpr double kRecto = 30.0;
constexpr double kLigero = 60.0;
constexpr double kFuerte = 135.0;
constexpr double kVuelta = 170.0;

// The seconds from the route's start at metres along it.
double SegundosEn(const TRutaCalculada& route, double metres) {
  // Takes the time of the first route point at or beyond metres, without interpolating: with
  // points at 0, 100 and 250, metres 120 gives the time at 250.
  const auto it = std::lower_bound(route.metrosEn.begin(), route.metrosEn.end(), metres);
  if (it == route.metrosEn.end()) return route.segundos;
  return route.segundosEn[size_t(it - route.metrosEn.begin())];
}

char LetraDe(TManiobra::TTipo tipo) {
  switch (tipo) {
    case TManiobra::kRecto: return 's';
    case TManiobra::kLigeraDerecha:
    case TManiobra::kDerecha:
    case TManiobra::kFuerteDerecha: return 'r';
    case TManiobra::kLigeraIzquierda:
    case TManiobra::kIzquierda:
    case TManiobra::kFuerteIzquierda: return 'l';
    // Turning back, stops and the arrival have no lane letter; CarrilesPara then returns an empty
    // string.
    default: return 0;
  }
}

std::string Cartel(const TGrafoCalles& graph, int street) {
  const demo::TStreet& s = graph.Calles()[size_t(street)];
  if (s.kind != demo::TStreetKind::kMainRoad) return s.name;
  const std::vector<demo::TLocality>& places = demo::World().localities;
  // A locality index outside the list leaves the bare street name.
  if (s.locality < 0 || size_t(s.locality) >= places.size()) return s.name;
  return s.name + " - " + places[size_t(s.locality)].name;
}

TManiobra Giro(const TGrafoCalles& graph, const TRutaCalculada& route, size_t i, double metres) {
  // Needs i >= 1, since a turn joins stretch i - 1 to stretch i.
  const TRutaCalculada::TTramo& before = route.tramos[i - 1];
  const TRutaCalculada::TTramo& after = route.tramos[i];
  const int streetBefore = graph.Aristas()[size_t(TGrafoCalles::Arista(before.dirigida))].calle;
  const int streetAfter = graph.Aristas()[size_t(TGrafoCalles::Arista(after.dirigida))].calle;
  TManiobra m;
  m.grados = graph.Giro(before.dirigida, after.dirigida);
  m.tipo = TipoDeGiro(m.grados);
  m.metros = metres;
  m.segundos = SegundosEn(route, metres);
  m.punto = PuntoEnPolilinea(route.puntos, metres);
  m.calleDesde = graph.Calles()[size_t(streetBefore)].name;
  m.calleHacia = graph.Calles()[size_t(streetAfter)].name;
  // Lanes belong to the street being left, where the driver must choose one, while the sign
  // describes the street being entered.
  m.carriles = CarrilesPara(graph.Calles()[size_t(streetBefore)].lanes, m.tipo);
  m.cartel = Cartel(graph, streetAfter);
  return m;
}

// Whether passing from one stretch to the next is worth telling.
bool EsManiobra(const TGrafoCalles& graph, const TRutaCalculada::TTramo& a, const TRutaCalculada::TTramo& b) {
  const int streetA = graph.Aristas()[size_t(TGrafoCalles::Arista(a.dirigida))].calle;
  const int streetB = graph.Aristas()[size_t(TGrafoCalles::Arista(b.dirigida))].calle;
  // A change of street is told even when it goes straight on; within one street only a bend of 30
  // degrees or more is.
  return streetA != streetB || std::fabs(graph.Giro(a.dirigida, b.dirigida)) >= kRecto;
}

void AnyadeParadas(const TRutaCalculada& route, std::vector<TManiobra>& out) {
  for (size_t k = 0; k < route.paradasEn.size(); ++k) {
    TManiobra m;
    // Only the last stop is the arrival: three entries give kParada, kParada, kLlegada.
    m.tipo = k + 1 == route.paradasEn.size() ? TManiobra::kLlegada : TManiobra::kParada;
    m.metros = route.paradasEn[k];
    m.segundos = SegundosEn(route, m.metros);
    m.punto = PuntoEnPolilinea(route.puntos, m.metros);
    out.push_back(m);
  }
}

}  // namespace

TManiobra::TTipo TipoDeGiro(double grados) {
  const double a = std::fabs(grados);
  if (a < kRecto) return TManiobra::kRecto;
  // Tested before the side is looked at, so 175 and -175 both give kCambioSentido, while -140
  // gives kFuerteIzquierda.
  if (a >= kVuelta) return TManiobra::kCambioSentido;
  const bool right = grados > 0.0;
  if (a < kLigero) return right ? TManiobra::kLigeraDerecha : TManiobra::kLigeraIzquierda;
  if (a < kFuerte) return right ? TManiobra::kDerecha : TManiobra::kIzquierda;
  return right ? TManiobra::kFuerteDerecha : TManiobra::kFuerteIzquierda;
}

std::string CarrilesPara(const std::string& lanes, TManiobra::TTipo tipo) {
  const char letter = LetraDe(tipo);
  if (letter == 0) return std::string();
  std::string out = lanes;
  // Upper case marks the lanes to take: "lssr" with kDerecha becomes "lssR".
  for (char& c : out)
    if (c == letter) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::vector<TManiobra> Maniobras(const TGrafoCalles& graph, const TRutaCalculada& route) {
  std::vector<TManiobra> out;
  double metres = 0.0;
  for (size_t i = 0; i < route.tramos.size(); ++i) {
    if (i > 0 && EsManiobra(graph, route.tramos[i - 1], route.tramos[i]))
      out.push_back(Giro(graph, route, i, metres));
    metres += route.tramos[i].hasta - route.tramos[i].desde;
  }
  AnyadeParadas(route, out);
  // Stability matters: a turn at the same metres as a stop stays ahead of it, because the turns
  // were added first.
  std::stable_sort(out.begin(), out.end(),
                   [](const TManiobra& a, const TManiobra& b) { return a.metros < b.metros; });
  return out;
}
