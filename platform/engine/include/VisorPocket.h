// The program's map view: the common view plus the command interface.
//
// Commands run through EjecutaComanda, which logs each run, does what the
// view itself knows (101 zoom in, 102 zoom out, 105 a drag pans, 142 a drag
// turns the map, 201 switch the simulated receiver off or on, 510 + i open
// the recent file i, 123 show the record's
// object, 202 record the track and 708 stop recording it, 205 save it, 129 night mode, 130 the cursor mode on or off, 160 delete the
// object after a question, 276 switch between on-road and off-road, 2512
// follow the position or stop following it, and the actions set for an
// id) and answers the result set for the command, else whether it acted:
// a command nothing acts on answers 0 with a log line naming its id. It
// hands back the result object when one was set. EstadoComanda answers the state set on the view per (id,
// argument), else the one in the engine's command-state table;
// 101, 102, 105, 130, 142 and 2512 answer from the view. Tests read the logs.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <memory>

#include "Comandas.h"
#include "GrabadorTrack.h"
#include "VisorZuntemap.h"
#include "wintypes.h"

class InAppAdsController;
class TCjtoFotos;
class TGestorAjustes;
class TServicioTiempo;
class TConfig;

class TVisor_ZuntemapPocket : public TVisor_Zuntemap_Comun {
 public:
  // One logged command run.
  struct TRegistroComanda {
    int id;
    std::string argumento;
    TElementoGPS* objeto;
    int flag;
    int valor;
    int extra;
    int resultado;
  };
  struct TEstadoComanda {
    int kind = 0;  // 1: a check item
    bool checked = false;
    bool visible = true;
    bool enabled = true;
  };

  explicit TVisor_ZuntemapPocket(TDatos_Zuntemap* datos);
  ~TVisor_ZuntemapPocket() override;

  // Logs the command's id; false stops the caller (see SetPreCommandLog).
  bool PreCommandLog(const TCommandZuntemapadv& command);
  void SetPreCommandLog(bool answer) { m_preCommandLog = answer; }
  const std::vector<int>& PreCommandLogIds() const { return m_preLog; }

  // Runs the command; non-zero on success. A result object, when set for
  // the id, is written into the record's object.
  virtual int EjecutaComanda(TCommandZuntemapadv& command);
  virtual void EstadoComanda(const TCommandZuntemapadv& command, int& kind, bool& checked,
                             bool& visible, bool& enabled) const;
  // What EjecutaComanda answers for id, and the object it hands back.
  void SetResultadoComanda(int id, int result, TElementoGPS* object = nullptr);
  void SetEstadoComanda(int id, const char* argument, const TEstadoComanda& state);
  const std::vector<TRegistroComanda>& RegistroComandas() const { return m_log; }
  void BorraRegistros();
  // Something the engine does while it runs the command id, before it
  // answers (it may call the program back: open or close pages).
  void SetAccionComanda(int id, std::function<void(TCommandZuntemapadv&)> action);
  // Where night mode lives: command 129 switches it (argument "0" day,
  // "1" or "2" night, empty toggles). Without it 129 changes nothing.
  void SetConfig(TConfig* config);
  // The track recorder of commands 290 (record), 291 (stop) and 292
  // (pause or resume); null until the view has its configuration.
  TGrabadorTrack* Grabador() const { return m_grabador.get(); }
  bool ModoNocheActivo() const override;
  // While guiding, the view follows the vehicle again once a pan has been
  // left alone for the configured quiet time; true when it does now.
  bool RecentraTrasArrastre(bool guiando);
  // The settings object of the command (or of the name when one is given),
  // see TGestorAjustes; null with the reason in error, also while the view
  // has no configuration.
  TElementoGPS* GetConfigManager(DString& error, int id, const char* name);
  // The settings objects; null while the view has no configuration.
  TGestorAjustes* Ajustes() const { return m_ajustes.get(); }
  // The banners' controller, made on first use over the configuration;
  // null while the view has no configuration.
  InAppAdsController* GetInAppAdsController();
  // The weather report of command 174, made on first use over the
  // configuration; null while the view has no configuration. Its report is
  // drawn at the top of the map while one is asked for or there.
  TServicioTiempo* GetServicioTiempo();
  void PintaEncima(IDC& dc, const TRectIG& rect) override;

  // --- What the program asks besides commands --------------------------------------
  // Whether the program may end now (asked with true before it shuts down);
  // answers what SetPuedeSalir set (true at first). Every ask is logged.
  bool Salir(bool preguntar);
  // Whether the delete command may delete the object: a user's object,
  // not the tree's root nor one of its fixed folders.
  bool Borrable(const TElementoGPS* object) const;
  void SetPuedeSalir(bool puede) { m_puedeSalir = puede; }
  // Whether the program was started by a push message (never here unless set).
  bool IsPushStart() const { return m_pushStart; }
  void SetPushStart(bool push) { m_pushStart = push; }
  const std::vector<bool>& RegistroSalir() const { return m_salir; }
  // One of the view's sub-operations (kind, value); logged, non-zero on
  // success (kinds 0 to 9 are known).
  int SubOperacion(int kind, int value);
  const std::vector<std::pair<int, int>>& RegistroSubOperaciones() const { return m_subOperaciones; }
  // Opens the configured photo folder as the photo set (counted), with the
  // demo world's pictures beside the program after the user's; false while
  // no folder is configured.
  bool OpenPhotoFolder();
  int AperturasCarpetaFotos() const { return m_aperturasFotos; }
  TCjtoFotos& GetCjtoFotos() { return *m_fotos; }
  // Command 150 on an object: a photo raises the photo view on its file; a
  // waypoint's attachments are queued for the attachment viewer, in order.
  // False for an object with nothing to show.
  bool MuestraAdjuntos(TElementoGPS* object);
  // The photos of the set that have a position are marked on the map; a
  // tap on a mark selects that photo and shows it.
  void PintaFotos(IDC& dc, const TRectIG& rect);
  bool ToqueEnMarca(int x, int y) override;
  // The pointer modes a page sets: 19 a place is picked with the cursor, 24
  // a bearing is chosen: a tap makes the heading (field 47) the bearing from
  // the vehicle (the map's centre without one) to the point tapped, until
  // the mode ends. Ending a picking mode takes the cursor away and ends the
  // cursor mode.
  static constexpr int kModoElegirLugar = 19;
  static constexpr int kModoElegirRumbo = 24;
  void SetToolMode(int mode);
  // The image picker's answer: the file of the captured image (kept, the
  // last one wins).
  void EndImagePicker(const char* file);
  const DString& ImagenElegida() const { return m_imagenElegida; }
  // Whether the view already holds points of interest (none at first).
  bool HayPuntosInteres() const { return m_puntosInteres; }
  void SetPuntosInteres(bool hay) { m_puntosInteres = hay; }

  // --- What the map page asks ---------------------------------------------------
  // The view wants the tool view (a tool started on it); tests set it.
  bool pideVistaHerramientas = false;
  virtual bool PideVistaHerramientas() const { return pideVistaHerramientas; }
  // Whether the command may go ahead (flag 1: asked before quitting); the
  // answer tests set, true at first.
  bool respuestaCompruebaComanda = true;
  virtual bool CompruebaComanda(int flag, int id) const {
    (void)flag;
    (void)id;
    return respuestaCompruebaComanda;
  }
  // The engine's real-time and API messages, recorded (wParam, lParam); the
  // real-time one answers whether the view changed (tests set it).
  bool respuestaTiempoReal = false;
  virtual bool MensajeTiempoReal(WPARAM w, LPARAM l) {
    mensajesTiempoReal.push_back({static_cast<long long>(w), static_cast<long long>(l)});
    return respuestaTiempoReal;
  }
  void Ejec_Zuntemap_API(WPARAM w, LPARAM l) {
    mensajesApi.push_back({static_cast<long long>(w), static_cast<long long>(l)});
  }
  std::vector<std::pair<long long, long long>> mensajesTiempoReal;
  std::vector<std::pair<long long, long long>> mensajesApi;

  // --- What the map controls read ---------------------------------------------
  // A scale bar from p1 to p2 (screen pixels): the longest round length (1,
  // 2 or 5 times a power of ten, in metres) that fits between their x at
  // the view's scale; p1.x moves right so that the bar ends at p2.x. text
  // gets "200 m" or "2 km". False when not even a metre fits.
  bool DatosEscala(TPointIG& p1, TPointIG& p2, DString& text, double& metres) const;
  // The file of the map shown at the view's centre (the vector map, else
  // the raster map); false when no active map covers it.
  bool CurrentFileName(DString& name) const;
  // The speed-radar record: the value, the reference it is measured
  // against, a marker and its text. Set by the engine's radar warning (and
  // by tests); false while no radar is near.
  struct TRadar {
    double valor = 0.0;
    double referencia = 0.0;
    double marcador = 0.0;
    DString texto;
  };
  void SetRadar(const TRadar& radar);
  void BorraRadar() { m_hayRadar = false; }
  bool GetRadar(TRadar& radar) const;

  // An attachment's rich text (HTML, RTF or plain, at most 1 MB) as the
  // plain text of a label, paragraphs as new lines; second gets the HTML
  // title. False, both empty, when the file cannot be read.
  bool Convierte_Texto_Enriquecido(const CDString& file, DString& text, DString& second);
  // The same conversion of bytes in memory.
  static bool ConvierteTexto(const char* data, size_t size, DString& text, DString& second);

  // --- Start-up files and attachments -------------------------------------------
  // At start: takes the screen as the view's rectangle, opens the GPX files named on the
  // command line (quotes group words) and marks the files of the auto-open
  // text (separated by ";") for Carga_AutoOpen2. Returns how many opened;
  // the reasons of the others are in ErroresAutoOpen.
  int Carga_AutoOpen1(const char* commandLine, int width, int height, const char* autoOpen);
  // With the main page: opens the marked files, once.
  int Carga_AutoOpen2();
  const DString& ErroresAutoOpen() const { return m_erroresAutoOpen; }
  // Hands an attachment to the system to open (programs run; other files
  // have no program here); false with the reason in out.
  bool Ejecuta_Adjunto(TElementoGPS* container, const CDString& file, DString& out, bool wait, int mode,
                       const void* time, const void* extra);

  // A notice the engine leaves for the properties page that closes next:
  // reading it clears it.
  void SetAvisoUnaVez() { m_aviso = true; }
  bool LeeAvisoUnaVez() {
    const bool was = m_aviso;
    m_aviso = false;
    return was;
  }

  // Starts a program (a "X.exe" name runs "X" when only that exists) with
  // the argument text; false with the reason in error.
  bool ArrancaPrograma(const char* file, const char* arguments, DString& error);

  // The cursor mode (command 130): on, the view holds still with the cursor
  // at its middle, where a key-driven tap picks; the same command leaves it.
  bool ModoCursor() const { return m_modoCursor; }

 private:
  // What the view did of a command itself.
  enum { kNoPropia, kPropiaHecha, kPropiaFallida };
  int ComandaPropia(TCommandZuntemapadv& command);
  // The commands on the view's data: the track recorder, the receiver, the
  // weather, a friend's chat, attachments and files.
  int ComandaDatos(TCommandZuntemapadv& command);
  // Commands 510 and up: the recent file of that index joins the data tree
  // as File open would open it, and moves to the top of the recent files.
  int ComandaReciente(int id);
  // Command 205: the recorded track (the last one) is saved and handed back
  // as the record's object; without one the user is told.
  int GuardaTrack(TCommandZuntemapadv& command);
  // Runs the action set for the command's id; false when none is set.
  bool RunAccion(TCommandZuntemapadv& command);
  static void LogNoManejada(int id);
  // A tap in the bearing mode: field 47 becomes the bearing to it.
  bool EligeRumbo(int x, int y);
  // The delete command: asks the user, deletes on yes (BorraObjeto.cpp).
  int ComandaBorrar(TCommandZuntemapadv& command);
  int AbreLista(const std::vector<std::string>& files);

  // Command 129 on the configuration's night mode.
  bool ModoNoche(const TCommandZuntemapadv& command);
  int ComandaGrabador(int id);
  // Command 174: asks for the weather of the vehicle's position.
  bool PideTiempo();
  // Command 3203: shows a friend's conversation (ChatAmigos.cpp).
  bool AbreChatAmigo(const TCommandZuntemapadv& command);

  bool m_preCommandLog = true;
  std::map<int, std::function<void(TCommandZuntemapadv&)>> m_acciones;
  TConfig* m_config = nullptr;
  std::unique_ptr<TGrabadorTrack> m_grabador;
  std::unique_ptr<TGestorAjustes> m_ajustes;
  std::unique_ptr<InAppAdsController> m_ads;
  std::unique_ptr<TServicioTiempo> m_tiempo;
  bool m_puedeSalir = true;
  bool m_pushStart = false;
  std::vector<bool> m_salir;
  std::vector<std::pair<int, int>> m_subOperaciones;
  int m_aperturasFotos = 0;
  std::unique_ptr<TCjtoFotos> m_fotos;
  DString m_imagenElegida;
  bool m_puntosInteres = false;
  std::vector<int> m_preLog;
  std::vector<TRegistroComanda> m_log;
  std::map<int, std::pair<int, TElementoGPS*>> m_resultados;
  std::map<std::pair<int, std::string>, TEstadoComanda> m_estados;
  TRadar m_radar;
  bool m_hayRadar = false;
  bool m_aviso = false;
  bool m_modoCursor = false;
  bool m_rumboElegido = false;  // field 47 holds a bearing chosen on the map
  std::vector<std::string> m_autoOpen;
  DString m_erroresAutoOpen;
};
