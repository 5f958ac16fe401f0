// The map views: TVisor_Zuntemap_Comun shows the demo world and the data
// tree's objects at a centre, scale and rotation, with the position arrow,
// and answers the pointer; TVisor_ZuntemapPocket adds the command
// interface the program drives (see VisorPocket.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DatosZuntemap.h"
#include "PuntoCoord.h"
#include "RectIG.h"

class IDC;
class TCapaMapa;
class TProyeccion3D;
class TPintor3D;
class TRotulosVista;
class TDibIG;
class TGeoCode;
class TServicioLugares;
struct TFrMessage;
struct TVistaMapa;

class TVisor_Zuntemap_Comun {
 public:
  // The scale's limits, in metres per pixel.
  static constexpr double kEscalaMin = 0.25;
  static constexpr double kEscalaMax = 2000.0;

  // datos: the store whose objects the view shows and checks; not owned,
  // it outlives the view.
  explicit TVisor_Zuntemap_Comun(TDatos_Zuntemap* datos);
  virtual ~TVisor_Zuntemap_Comun();
  TVisor_Zuntemap_Comun(const TVisor_Zuntemap_Comun&) = delete;
  TVisor_Zuntemap_Comun& operator=(const TVisor_Zuntemap_Comun&) = delete;

  // --- What is shown --------------------------------------------------------
  // The view opens on the town centre at 2 m per pixel, north up.
  void SetCentro(double lon, double lat);
  // The world point at the middle of the view as last painted (the
  // position's surroundings while the view follows it).
  demo::TLonLat GetCentro() const;
  // Clamped to kEscalaMin .. kEscalaMax.
  void SetEscala(double metresPerPixel);
  double GetEscala() const { return m_escala; }
  // Degrees clockwise: the map turns so that this course points up.
  void SetRotacion(double degrees);
  double GetRotacion() const { return m_rotacion; }
  // What a left drag does: pans the map (at start), or, on, turns it about
  // the view's centre by the angle the pointer swept round that centre.
  void SetGiroConArrastre(bool on) { m_giroConArrastre = on; }
  bool GiroConArrastre() const { return m_giroConArrastre; }

  // --- The vehicle ----------------------------------------------------------
  // Where the position arrow goes on the screen while the map follows the
  // position (the first point, the middle of the view's line, is kept for
  // the callers' sake).
  void SetPixelPosMobile(const TPointIG& centreLine, const TPointIG& vehicle);
  // The position to draw the arrow at, with its course in degrees.
  void SetPosicion(const TPuntoCoord& position, double course);
  void BorraPosicion();
  bool GetPosicion(TPuntoCoord& position, double& course) const;
  // Moving map: the view follows the position (on at start). Dragging the
  // map stops it. Stopping keeps what the view shows now.
  void SetSiguePosicion(bool on);
  bool SiguePosicion() const { return m_sigue; }
  void CancelMovingMap() { SetSiguePosicion(false); }
  // After a drag stopped the following, the view follows the position
  // again once the pointer has left the map alone for quietMs; following
  // turned off otherwise (a command, a place shown) stays off. True when
  // the view follows again now.
  bool VuelveTrasArrastre(uint32_t quietMs);
  // While paused the view stays where it is (the arrow still moves); it
  // follows again once the pause ends.
  void SetPausaSeguimiento(bool on);
  bool PausaSeguimiento() const { return m_pausa; }

  // --- 3D view ----------------------------------------------------------------
  // 0 the plain view; 1 and 2 the tilted views, whose ground lies back from
  // the vehicle's pixel towards a horizon. Other values are ignored. The
  // view pans, zooms, follows and turns alike in every mode; its screen
  // points (pointer, CoordsAPantalla) are the tilted picture's.
  void SetModo3D(int mode);
  int GetModo3D() const { return m_modo3D; }
  // Steps through the modes: plain, 1, 2 and back to plain.
  void SiguienteModo3D();

  // --- Painting -------------------------------------------------------------
  // Draws the map into rect (screen pixels) of dc. quick leaves out the
  // points of interest. Nothing outside rect changes. The ground (land,
  // maps, areas and streets) is kept from the last paint while the view
  // stays, and shifted while a drag only moved it; the street names are
  // kept as placed while the view stays.
  void RepintateI(IDC& dc, const TRectIG& rect, bool quick);
  // Forgets the kept ground and names: the next paint draws them whole.
  void DescartaCapa();
  // What a view draws over its map at the end of each paint (nothing here).
  virtual void PintaEncima(IDC& dc, const TRectIG& rect) {
    (void)dc;
    (void)rect;
  }
  // The rectangle the view is painted into; each paint sets it again.
  void SetRectVista(const TRectIG& rect) { m_ultimoRect = rect; }
  // The screen pixel of a world point and back, as of the last paint.
  bool CoordsAPantalla(const TPuntoCoord& point, TPointIG& pixel) const;
  bool PantallaACoords(int x, int y, TPuntoCoord& point) const;

  // --- Pointer --------------------------------------------------------------
  // button: 1 left, 2 right, 16 middle. A left drag pans; a left press and
  // release without moving sets the cursor and selects the nearest object.
  void MouseDown(int x, int y, int button, double extra);
  void MouseMove(int x, int y, int button, double extra);
  void MouseUp(int x, int y, int button);
  // Zooms in twice, keeping the point in place.
  void MouseDblClick(int x, int y);
  // Each 120 of delta halves (positive: the wheel turned up, away from the
  // user, zooms in) or doubles (negative) the scale, keeping the world point
  // under centre in place.
  void ZoomWheel(int delta, const TPointIG& centre);
  // The map cursor; false while there is none.
  bool GetCursor(TPuntoCoord& point) const;
  void BorraCursor() { m_cursor.Vacia(); }
  // The cursor at the middle of the view, as of the last paint: the view
  // stops following and keeps what it shows, and the pointer position is
  // that middle, so that a tap there picks what lies under the cursor.
  void CursorAlCentro();

  // The pointer position, the next-tap-opens-the-context-menu flag and the
  // tool mode, as the map gadget reads and writes them.
  TPointIG pointerPos;
  uint8_t contextTap = 0;
  int toolMode = 0;

  // --- Display modes ----------------------------------------------------------
  // Modes 1-31 switch on and off; mode 0 switches all off. Switching the
  // place display (20) on makes the view follow the position again.
  static constexpr int kModoLugar = 20;
  void SetModoVisualizacion(int mode, bool on = true);
  bool GetModoVisualizacion(int mode) const;

  // --- Objects --------------------------------------------------------------
  // Selects obj (null: none); index and redraw are the callers' hints.
  void SetObjetoSeleccionado(TElementoGPS* obj, int index = -1, bool redraw = true);
  // Null once the object was deleted.
  TElementoGPS* GetObjetoSeleccionado() const;
  virtual bool IsValidObject(const TElementoGPS* obj) const { return ElementoGPS_EsValido(obj); }
  // Whether the map is drawn in its night colours.
  virtual bool ModoNocheActivo() const { return false; }
  // Centred: the selected object's position to the view's centre. Not
  // centred (a context request on the map): the pointer's point becomes the
  // cursor and what lies under it the selection (none where nothing does),
  // then a selection off the last painted view is brought into it.
  bool SetFocus_Objeto_Coords(bool centred);
  // True when obj's position is at the view's centre (within 2 pixels).
  bool isObjectCentered(const TElementoGPS* obj) const;
  // Where an object is on the map (waypoint, place, friend, first point of
  // a track or route); false for objects without a position.
  static bool PosicionObjeto(const TElementoGPS* obj, TPuntoCoord& point);

  // --- Data -----------------------------------------------------------------
  TDatos_Zuntemap* GetDatos() const { return m_datos; }
  // The root of the data tree; null once deleted.
  TElementoGPS* GetDataObject() const { return m_datos->GetRaiz(); }
  bool Tree_Obten_Hijos(TElementoGPS* obj, VectorP<TElementoGPS>* children,
                        TObtenHijosParams& params, TCallbackHijosCambiados callback, void* page);
  void Tree_Obten_Hijos_ClosedView(void* page) { m_datos->ObtenHijos_ClosedView(page); }
  // Waits for the online data asked for so far (start-up).
  void WaitForRemoteDataDownloaded() { m_datos->EntregaPendientes(); }

  // --- Sharing ----------------------------------------------------------------
  // Posts a screen image to the social wall: false for an empty image.
  // This stand-in keeps the count and the last image's size.
  bool Click_Command_Facebook_ScreenshotWall(const TDibIG& image);
  int ImagenesMuro() const { return m_imagenesMuro; }
  TPointIG TamanyoUltimaImagenMuro() const { return m_tamanyoMuro; }
  // Starts the download of a chat message's attachments; false for a null
  // message or one without attachments. This stand-in records the names
  // of the files asked for, in order.
  bool Click_Command_Friends_DownloadAtach(const TFrMessage* message);
  const std::vector<std::string>& AdjuntosPedidos() const { return m_adjuntosPedidos; }

  // --- The cursor as a place ---------------------------------------------------
  // The addresses for GetSelectedPos; not owned, outlives the view.
  void SetServicioLugares(const TServicioLugares* lugares) { m_lugares = lugares; }
  // The map cursor as a place: its address when one is near, else a map
  // pick with the bare position. False without a cursor.
  bool GetSelectedPos(TGeoCode& place) const;

 protected:
  // A tap at a screen point, before the nearest object is selected: true
  // when the view took it itself (then nothing else happens).
  virtual bool ToqueEnMarca(int x, int y) {
    (void)x;
    (void)y;
    return false;
  }
  // The most a tap may miss a mark by, in pixels.
  static constexpr int kRadioSeleccion = 20;

 private:
  // The projection of the given rectangle as painted now.
  TVistaMapa Vista(const TRectIG& rect) const;
  // The same while the view does not follow the position.
  TVistaMapa VistaLibre(const TRectIG& rect) const;
  // The view's centre becomes centre (the drag's pixels forgotten).
  void Centra(const demo::TLonLat& centre);
  // The pixels a drag moved the view by become part of its centre.
  void FijaArrastre();
  void SeleccionaCercano(int x, int y);
  // The projection of the 3D mode over the last painted rectangle; false
  // in the plain view.
  bool Proyeccion(TProyeccion3D& out) const;
  // A screen point as the plain view's pixel that shows there (the same
  // point in the plain view; a point above the ground taken down to its
  // far edge).
  TPointIG APlano(int x, int y) const;
  // The plain view's pixel of a world point, as of the last paint.
  bool CoordsAPlano(const TPuntoCoord& point, double& x, double& y) const;
  // A drag step in the turning mode: the map turns by the angle swept
  // round the view's centre from the last point to (x, y).
  void GiraConArrastre(int x, int y);
  // The turn a drag left, in the log.
  void LogGiro() const;
  // The view is anchored to the position now.
  bool Siguiendo() const { return m_sigue && !m_pausa && m_posicion.Rellenado(); }

  TDatos_Zuntemap* m_datos;
  const TServicioLugares* m_lugares = nullptr;
  demo::TLonLat m_centro;
  // While dragged, the view keeps its centre's world point and moves it by
  // whole pixels, so that the ground only shifts; the drag's end folds them
  // into the centre.
  TPointIG m_arrastre;
  double m_escala = 2.0;
  double m_rotacion = 0.0;
  bool m_giroConArrastre = false;
  TPointIG m_pixelVehiculo;
  bool m_hayPixelVehiculo = false;
  TPuntoCoord m_posicion;
  double m_rumbo = 0.0;
  bool m_sigue = true;
  // Following stopped by a drag, and when the pointer last moved the map
  // (engine clock).
  bool m_soltadoPorArrastre = false;
  uint32_t m_ultimoToque = 0;
  bool m_pausa = false;
  TRectIG m_ultimoRect{0, 0, 480, 800};
  uint32_t m_modos = 0;
  TElementoGPS* m_seleccionado = nullptr;
  int m_imagenesMuro = 0;
  TPointIG m_tamanyoMuro;
  std::vector<std::string> m_adjuntosPedidos;
  TPuntoCoord m_cursor;
  bool m_arrastrando = false;
  bool m_movido = false;
  TPointIG m_ultimoPunto;
  TPointIG m_inicioToque;
  std::unique_ptr<TCapaMapa> m_capa;
  std::unique_ptr<TRotulosVista> m_rotulos;
  int m_modo3D = 0;
  std::unique_ptr<TPintor3D> m_pintor3D;
};
