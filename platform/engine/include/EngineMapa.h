// The part of the engine's interface object that owns the demo world's data
// store, the places service and the map view, and hands the pages' map,
// geocoding, lane, radar and file-opening calls to them.
#pragma once

#include <cstdint>
#include <memory>

#include "DString.h"
#include "GeoCode.h"
#include "RectIG.h"
#include "StringNomFitx.h"
#include "Vectors.h"
#include "wintypes.h"

class TDatos_Zuntemap;
class TDibIG;
class TElementoGPS;
class TServicioLugares;
class TVisor_ZuntemapPocket;

class TEngineMapa {
 public:
  TEngineMapa();
  ~TEngineMapa();
  TEngineMapa(const TEngineMapa&) = delete;
  TEngineMapa& operator=(const TEngineMapa&) = delete;

  // The map view; null until the engine's second stage made it, and again
  // after Close.
  TVisor_ZuntemapPocket* visor = nullptr;

  TDatos_Zuntemap& Datos() { return *m_datos; }
  TServicioLugares& Lugares() { return *m_lugares; }
  // The list the engine presents as its current one (what the program's
  // list command shows): the data tree's root here; null once deleted.
  TElementoGPS* ObjetoListaActual() const;

  // --- Map ------------------------------------------------------------------
  void ZoomWheel(int delta, const TPointIG& centre);
  void SetPixelPosMobile(const TPointIG& centreLine, const TPointIG& vehicle);
  bool DatosEscala(TPointIG& p1, TPointIG& p2, DString& text, double& metres) const;
  bool CurrentFileName(DString& name) const;
  // True while the map view holds a speed radar's record.
  bool SpeedRadarBar_Visible() const;
  // The lane picture of one character of a lane text; null for none.
  const TDibIG* GetDibLaneInfoChar(char c) const;
  // Opens the files (GPX) into the data tree; the drop point and zoom
  // parameter are the callers' hints. Returns how many opened.
  int Abre_Archivos(const VectorS<TStringNomFitx>& files, const TPointIG* point, int zoomParam);
  // Kinds 0-4 all route on the demo world's vector map; false while there is
  // no map view to route on, or while tests took the routable map away.
  bool Carga_Mapa_Vectorial_Routing(int kind, const char* file);
  void SetSinMapaRutable(bool sin) { m_sinMapaRutable = sin; }
  // The map goes to the place (and stops following the position).
  void Moving_Map_Goto_Geocode(const TGeoCode& place);
  // The map goes to the itinerary's first place.
  void Moving_Map_Goto_Itinerary();
  // The map view stops following the position while paused (also a view
  // made later).
  void PauseMovingMapCentering(bool pause);
  bool MovingMapCenteringPaused() const { return m_pausaCentrado; }
  void PrepareItinerary() {}
  // Counted for tests.
  void ClearRasterCache() { ++m_limpiezasRaster; }
  int LimpiezasCacheRaster() const { return m_limpiezasRaster; }
  void ClearGeocodeCache() {}

  // --- Places ---------------------------------------------------------------
  // Bit 2: the geocoder searches in more than one country.
  int GetAdvGeocodingCaps() const { return 2; }
  void GetCountryList(VectorS<DString>& names, int& defaultIndex) const;
  bool SetDefaultCountry(const char* name);
  const WCHAR* GetCountryMapKeyboard() const;
  int Geocode_a_Coords(TGeoCode& query, VectorP<TGeoCode>* results, int mode, int max,
                       DString& allowed) const;
  // The extra words the pages pass (16, 0, 0.0, -1.0) change nothing here.
  bool Coords_a_Geocode(const TPuntoCoord& position, double maxMetres, TGeoCode& out,
                        int = 16, int = 0, double = 0.0, double = -1.0) const;
  bool ReCalcula_Coord_Geocode(TGeoCode& place) const;
  // Kind 0: the receiver's position (its address when one is near); 5: home;
  // 6: the map cursor. False when that place is unknown.
  bool GetGeocode(TGeoCode& place, int kind) const;
  // course in radians, metres along it from start.
  bool GetPointByCourseAndDistance(const TPuntoCoord& start, TPuntoCoord& result, double course,
                                   double metres) const;
  bool GetProximityPOIS(int mode, const TElementoGPS* category, int referenceClass,
                        const TGeoCode& reference, const char* filter,
                        VectorP<TElementoGPS>* elements, VectorS<TGeoCode>* results) const;
  bool GetProximityPOIS(int mode, int categoryId, int referenceClass, const TGeoCode& reference,
                        const char* filter, VectorP<TElementoGPS>* elements,
                        VectorS<TGeoCode>* results) const;
  TListaGeoCodes* GetListaBalizasHistorics();
  // type 0: the saved destinations, 1: the itinerary; null for another.
  TListaGeoCodes* GetMyDestinations(int type);
  bool SaveMyDestinations(int type, DString& message);
  bool RefreshItinerary(int type, DString& message, bool leaving);
  // The receiver's position as two named coordinates ("Latitude",
  // "40.007500 N"; "Longitude", "1.010000 E"); the values are "-" without a fix.
  void GetStringCoords(DString& name1, DString& value1, DString& name2, DString& value2) const;
  // Home, or null while none is set; lives until home changes.
  TGeoCode* GetHomeGeocode();
  void SetHomePosition(const TGeoCode& place, bool save);

 protected:
  // Second stage: the map view on the store and the places.
  void CreaVisor();
  // Close: the map view goes (the store and the places stay).
  void BorraVisor();
  // Each engine beat: the receiver's fix to the map view, then the answers
  // due on the main thread (pending tree fetches).
  void BeatMapa();

 private:
  std::unique_ptr<TDatos_Zuntemap> m_datos;
  std::unique_ptr<TServicioLugares> m_lugares;
  TGeoCode m_casa;
  bool m_pausaCentrado = false;
  bool m_sinMapaRutable = false;
  int m_limpiezasRaster = 0;
};
