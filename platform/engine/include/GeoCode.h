// A geocoded place: an address, a point of interest, a waypoint, a
// position. The pages hold places by value and copy them freely; lists of
// places are TListaGeoCodes.
#pragma once

#include <cstdint>

#include "DString.h"
#include "ElementoGPS.h"
#include "PuntoCoord.h"
#include "Vectors.h"

class TBaliza;

// Kinds of a place (TGeoCode::tipo).
enum : int {
  kGeoActual = 0,        // the current position
  kGeoDireccion = 1,     // an address
  kGeoMapa = 2,          // picked on the map
  kGeoPOI = 3,
  kGeoHistorico = 4,     // from the history of searches
  kGeoCasa = 5,          // home
  kGeoSegundaPos = 6,    // the second position (the map cursor)
  kGeoBaliza = 7,        // a waypoint
  kGeoFavorito = 8,
  kGeoCoordenadas = 10,  // typed coordinates
};

class TGeoCode : public TElementoGPS {
 public:
  TGeoCode();
  TGeoCode(const TGeoCode& other);
  TGeoCode& operator=(const TGeoCode& other);
  // Takes a waypoint's name and position; the kind becomes waypoint.
  TGeoCode& operator=(const TBaliza& waypoint);
  ~TGeoCode() override;

  // Every text empty, no position, numbers at their defaults.
  void Vacia();

  // The whole place on one line: the name, the street and house number,
  // the locality and the country, those present, separated by ", ".
  // withCoords appends the position; format is reserved (0).
  void A_StrTot(DString& out, bool withCoords = false, int format = 0) const;
  // The short form: the name, else the street and house number, else the
  // locality, else the position.
  void A_StrCurt(DString& out) const;
  // The symbol index of the place's kind or POI category (also its icon).
  int CalculaSimbolo() const;
  TDibIG* GetIcon(int& index, DString& file) override;
  void GetName(DString& name) const override;

  // Same kind, texts, numbers and position.
  bool operator==(const TGeoCode& other) const;
  bool operator!=(const TGeoCode& other) const { return !(*this == other); }

  int tipo = kGeoDireccion;
  DString nombre;
  DString pais;
  DString localidad;
  int numLocalidad = -1;  // the engine's index of the locality; -1 none
  DString subLocalidad;
  DString area;
  DString calle;
  int numero = -1;     // house number; -1 none
  int numeroMin = 0;   // the street's range of house numbers
  int numeroMax = 0;
  DString cruce;       // the crossing street
  DString masTexto;    // further texts of the engine
  DString masTexto2;
  DString masLocalidad;
  DString descripcion1;
  DString descripcion2;
  DString descRef[3];  // texts for a reference label, first non-empty shown
  DString direccion;   // the address as one text
  DString textoPunto;
  TPuntoCoord coord;
  double distancia = -1.0;  // metres from the reference; -1 none
  double tiempo = -1.0;     // seconds to get there; -1 unknown
  int cantidad = 0;
  DString mapa;             // the map file the place came from
  int capa = -1;            // layer id
  // In the itinerary while guiding along it: -1 passed, -2 the next stop,
  // 0 a later one (and every stop while not guiding).
  int estadoItinerario = 0;
  int categoria = 0;          // POI category id; 0 none
};

// A list of places that the engine keeps (history, favourites,
// itinerary) or hands out (search results). Owns copies of its places.
class TListaGeoCodes : public VectorS<TGeoCode> {
 public:
  TListaGeoCodes() : VectorS<TGeoCode>(10, 10) {}
  // 0 by distance (places without one last), 1 by name; stable.
  void Sort_By(int how);
  // Adds home first; an older home entry goes.
  void Anyade_Home(const TGeoCode& home);
  // "850 m", "1.2 km", "12 km"; "-" for a negative distance.
  static void FormateaDistancia(double metres, DString& out);
  // "45 s", "12 min", "1 h 05 min".
  static void FormateaTiempo(int seconds, DString& out);
  // The distance and the time to the place at index, formatted as above;
  // "-" for an index outside the list.
  DString FormateaDistancia(int index) const;
  DString FormateaTiempo(int index) const;
};
