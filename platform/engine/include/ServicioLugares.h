// The engine's places: the address index and the points of interest of the
// demo world, and the user's lists of places (history, favourites, home,
// itinerary). The interface object hands its geocoding calls to one of
// these; every call is made on the main thread.
#pragma once

#include <set>
#include <string>

#include "AlmacenLugares.h"
#include "DString.h"
#include "ElementoGPS.h"
#include "GeoCode.h"
#include "Vectors.h"

// A category of points of interest in the category tree that
// GetProximityPOIS hands out (the root has id 0: every category).
class TCategoriaPOI : public TElementoGPS {
 public:
  TCategoriaPOI(int id, const char* name);
  int Id() const { return m_id; }

 private:
  int m_id;
};

// The demo world's points of interest as a tree for the data pages: a
// folder with one TCategoriaPOI per category (in the world's order) holding
// its points as places (TGeoCode), by name. The caller owns the folder.
TElementoGPS* CreaArbolPOIs();

class TstringConfig;

class TServicioLugares {
 public:
  // The most places one geocoding call hands back.
  static constexpr int kMaxResultados = 10;

  TServicioLugares();

  // --- Countries ---------------------------------------------------------
  void GetCountryList(VectorS<DString>& names, int& defaultIndex) const;
  // False, changing nothing, for a country the index does not hold.
  bool SetDefaultCountry(const char* name);
  const char* GetDefaultCountry() const;
  // The letters of the default country's address keyboard (UTF-16; lives
  // as long as the service).
  const WCHAR* GetCountryMapKeyboard() const;

  // --- Addresses -----------------------------------------------------------
  // Searches by the query, a prefix typed so far, upper or lower case:
  //  - kind 3 (POI): points of interest of the categories the filter
  //    shows whose name starts with the query's name, those of one name as
  //    one result whose count (cantidad) says how many; a query whose
  //    count is above 1 gives the places of its name;
  //  - a query with a crossing text: streets of the query's street's
  //    locality that cross it, by the crossing text;
  //  - a query with a locality number (a chosen locality): its streets, by
  //    the street text;
  //  - otherwise: localities of the default country, by the locality text.
  // Mode 9 gives a POI query's matches nearest its position first.
  // Mode 1 resolves the query itself instead: one place, the query with its
  // position, when the address is known. At most min(max, kMaxResultados)
  // new places (the caller owns them) are appended to results; allowed gets
  // the upper-case characters that may follow the typed text. Returns the
  // number of matches (may exceed the places given), 0 when none.
  int Geocode_a_Coords(TGeoCode& query, VectorP<TGeoCode>* results, int mode, int max,
                       DString& allowed) const;
  // The address nearest to position (street, house number, locality,
  // country; descriptions: locality and country) within maxMetres (<= 0:
  // 150 m). False, leaving out alone, when no street is that near.
  bool Coords_a_Geocode(const TPuntoCoord& position, double maxMetres, TGeoCode& out) const;
  // Sets the place's position from its address (the house, the crossing,
  // the street's middle or the locality's centre). False when unknown.
  bool ReCalcula_Coord_Geocode(TGeoCode& place) const;
  // The point metres away from place along course (degrees, 0 north).
  bool GetPointByCourseAndDistance(const TGeoCode& place, double course, double metres,
                                   TGeoCode& out) const;

  // --- Points of interest --------------------------------------------------
  // The category filter: the setting that holds the hidden categories
  // (FiltroCategorias.h); null, or never set, hides none. The setting
  // outlives the service's searches.
  void SetFiltroCategorias(const TstringConfig* hidden) { m_ocultas = hidden; }
  std::set<int> CategoriasOcultas() const;
  // Modes 20 and 52: appends a new category tree (the caller owns it) to
  // elements: the root (id 0) and the categories the filter shows. Mode 4:
  // the points of category (null or id 0: all) whose name contains the
  // filter (any case; empty: all), nearest to the reference first, within
  // 5 km of it (all, by name, when it has no position), at most 100,
  // appended to results as places of kind 3 with distance, address text
  // and symbol; a hidden category gives none. False for another mode.
  bool GetProximityPOIS(int mode, const TElementoGPS* category, int referenceClass,
                        const TGeoCode& reference, const char* filter,
                        VectorP<TElementoGPS>* elements, VectorS<TGeoCode>* results) const;
  bool GetProximityPOIS(int mode, int categoryId, int referenceClass, const TGeoCode& reference,
                        const char* filter, VectorP<TElementoGPS>* elements,
                        VectorS<TGeoCode>* results) const;

  // --- The user's places ---------------------------------------------------
  // Home, favourites, history and itinerary are kept in a places file once
  // one is given (AlmacenLugares.h); without one they live in memory only.
  // Reads the file at path (the system's "\\" form) and keeps writing there:
  // false, with the reason, when it was damaged (then set aside, the lists
  // empty) or unreadable.
  bool CargaLugares(const char* path, DString& error);
  TListaGeoCodes* GetListaBalizasHistorics() { return &m_usuario.historico; }
  TListaGeoCodes* GetMyDestinations() { return &m_usuario.favoritos; }
  TListaGeoCodes* GetItinerary() { return &m_usuario.itinerario; }
  // Keeps the favourites and the itinerary (the favourites' home entry
  // becomes home); false with the failure text (a set one, else why the
  // file could not be written), home and the file then as they were.
  bool SaveMyDestinations(DString& message);
  // Recomputes the itinerary's distances from its first place; false with
  // the failure text when one was set.
  bool RefreshItinerary(DString& message);
  // Failure texts for the next saves and refreshes (empty: they succeed).
  void SetFallos(const char* saveText, const char* itineraryText);
  int Guardados() const { return m_guardados; }
  // Home; false while none is set.
  bool GetHomeGeocode(TGeoCode& home) const;
  // True while the lists differ from what the places file last took (a
  // write failed, or a page changed a list without keeping it).
  bool Pendiente() const;
  // Keeps what is pending (true when nothing is): the end of a run saves
  // with it. False with the reason, the file as it was.
  bool GuardaPendiente(DString& error);
  // The two below change the lists at once and then keep them: false when
  // the file could not be written (the reason in UltimoError()). A change
  // that would take the file past its limit is refused and undone.
  bool SetHomePosition(const TGeoCode& home);
  // A searched place goes first into the history (a place already there
  // moves); beyond kMaxHistorico places the oldest goes.
  bool AnyadeHistorico(const TGeoCode& place);
  static constexpr int kMaxHistorico = 50;
  const DString& UltimoError() const { return m_ultimoError; }

 private:
  // Writes the lists to the places file (true without one).
  bool Guarda(DString& error);
  // Whether the lists as they are now fit the places file (true without
  // one); else the text for the user.
  bool Cabe(DString& error) const;

  int m_pais = 0;
  std::u16string m_teclados[2];
  TLugaresUsuario m_usuario;
  DString m_archivo;  // the places file; empty: not kept
  std::string m_guardado;  // the lists as the file last took them
  DString m_ultimoError;
  DString m_falloGuardar;
  DString m_falloItinerario;
  int m_guardados = 0;
  const TstringConfig* m_ocultas = nullptr;
};
