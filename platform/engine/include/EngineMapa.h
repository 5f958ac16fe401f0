// The part of the engine's interface object that owns the demo world's data
// store, the places service and the map view, and hands the pages' map,
// geocoding, lane, radar and file-opening calls to them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "DString.h"
#include "GeoCode.h"
#include "RectIG.h"
#include "StringNomFitx.h"
#include "Vectors.h"
#include "wintypes.h"

class TConfigRecent;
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
  // parameter are the callers' hints. Each opened file goes first into the
  // recent files; a file that does not open is told in a message box.
  // Returns how many opened.
  int Abre_Archivos(const VectorS<TStringNomFitx>& files, const TPointIG* point, int zoomParam);
  // The recent files the opened ones join (not owned; null keeps none).
  void SetArchivosRecientes(TConfigRecent* recent) { m_recientes = recent; }
  // Kinds 0-4 all route on the demo world's vector map; false while there is
  // no map view to route on, or while tests took the routable map away.
  bool Carga_Mapa_Vectorial_Routing(int kind, const char* file);
  void SetSinMapaRutable(bool sin) { m_sinMapaRutable = sin; }
  // Guidance to the place from the receiver's position (from the map's
  // centre without a fix); the map goes to the place (an address to its
  // house, recomputed from the address). A place the engine cannot route
  // to is told in a message box. The place goes first into the recent
  // destinations.
  void Moving_Map_Goto_Geocode(const TGeoCode& place);
  // Guidance through the itinerary's places in order; the map goes to the
  // first.
  void Moving_Map_Goto_Itinerary();
  // The map view stops following the position while paused (also a view
  // made later).
  void PauseMovingMapCentering(bool pause);
  bool MovingMapCenteringPaused() const { return m_pausaCentrado; }
  // Before the itinerary is shown: its ways and times measured from where
  // the vehicle is now.
  void PrepareItinerary();

  // --- Routes -----------------------------------------------------------------
  // How long a vehicle waits before it drives a new route (the map shows
  // the destination meanwhile).
  static constexpr uint32_t kPausaSalida = 4000;
  // Guidance through the places (the last the destination), which the
  // receiver then drives; false, after telling the user why, when no route
  // is found.
  bool Navega(const std::vector<const TGeoCode*>& stops);
  // The receiver drives the route from one place to the other, guided.
  bool Simulate(const TGeoCode& from, const TGeoCode& to);
  // The places of the last simulation; false before any.
  bool GetLastSimulateGeocodes(TGeoCode& from, TGeoCode& to) const;
  // Guidance ends (a simulated drive too: the receiver returns to its loop).
  void StopNavigation();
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
  // Each engine beat: the receiver's fix to the map view and to guidance,
  // then the answers due on the main thread (pending tree fetches).
  void BeatMapa();

 private:
  // A write of home or history failed: logged, and the user told without
  // the engine waiting.
  void AvisaLugaresNoGuardados(const char* key) const;

  std::unique_ptr<TDatos_Zuntemap> m_datos;
  TConfigRecent* m_recientes = nullptr;
  std::unique_ptr<TServicioLugares> m_lugares;
  // Where a route starts: the receiver's position and course, else the
  // map's centre; false without either.
  bool OrigenRuta(demo::TLonLat& from, double& heading) const;
  bool IniciaGuia(const demo::TLonLat& from, double heading, const std::vector<const TGeoCode*>& stops);
  // Distances and times of the itinerary's places along the route; false,
  // with the reason in message, when a stop cannot be reached.
  bool MideItinerario(DString& message);
  // The route commands of the map view: 312 to the selected object or the
  // cursor, 235 stop.
  void ComandasRuta();
  // The map view's radar record follows the camera guidance has ahead.
  void ActualizaRadar(double speedKmh);
  // The receiver drives the route guidance has (after pauseMs), unless it
  // is off or the route simulator drives it.
  void ConduceRuta(uint32_t pauseMs);
  // Each beat while guiding: the receiver drives a route made again, the
  // user is told of the arrival, and the map follows the vehicle once it
  // sets off towards a destination the map went to.
  void SigueGuia(bool guiding, double speedKmh);
  // The end of a guidance along the itinerary: its destination enters the
  // recent destinations and its stops are measured again from there.
  void LlegadaItinerario();
  // The map went to a destination: following resumes once the vehicle moves.
  void MuestraDestino(const TPuntoCoord& place);

  TGeoCode m_casa;
  // Copies of the places guidance leads to, which field 380 hands out: kept
  // for the interface's life so that no page holds a freed one.
  std::vector<std::unique_ptr<TGeoCode>> m_lugaresRuta;
  TGeoCode m_simDesde;
  TGeoCode m_simHasta;
  bool m_haySimulacion = false;
  bool m_radarDeGuia = false;  // the view's radar record is guidance's
  bool m_guiaItinerario = false;  // guidance runs along the itinerary
  bool m_pausaCentrado = false;
  bool m_sigueAlSalir = false;      // follow the vehicle again once it moves
  int m_recalculosConducidos = 0;   // the route the receiver drives
  bool m_sinMapaRutable = false;
  int m_limpiezasRaster = 0;
};
