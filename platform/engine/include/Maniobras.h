// The manoeuvres of a computed route: where the driver turns, stops or
// arrives, onto which street, with the lanes to take and the signpost.
#pragma once

#include <string>
#include <vector>

#include "Enrutador.h"

struct TManiobra {
  enum TTipo {
    kRecto,            // straight on onto another street
    kLigeraDerecha,
    kDerecha,
    kFuerteDerecha,
    kLigeraIzquierda,
    kIzquierda,
    kFuerteIzquierda,
    kCambioSentido,    // turn back
    kParada,           // a stop of the itinerary
    kLlegada,          // the destination
  };
  TTipo tipo = kRecto;
  double metros = 0.0;    // from the route's start
  double segundos = 0.0;  // from the route's start
  demo::TLonLat punto;
  double grados = 0.0;    // the turn, positive right
  std::string calleDesde;
  std::string calleHacia;
  // The lanes before the turn, capitals for the lanes to take ("1L1s1sr1");
  // empty where the street has none marked.
  std::string carriles;
  // The signpost: the street turned into, and for main roads the place
  // they lead to ("Border Road - Brenna").
  std::string cartel;
};

// The turn kind of a turn of so many degrees (positive right).
TManiobra::TTipo TipoDeGiro(double grados);
// The lane text for a turn: the street's lane letters that go the turn's
// way become capitals.
std::string CarrilesPara(const std::string& lanes, TManiobra::TTipo tipo);

// The manoeuvres of route over graph, in order; the last is the arrival.
std::vector<TManiobra> Maniobras(const TGrafoCalles& graph, const TRutaCalculada& route);
