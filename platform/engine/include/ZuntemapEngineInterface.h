// The engine's interface object, which the application embeds: start-up in
// stages, the compatibility values, the callbacks (TEngineRegistrations),
// languages, data fields, device services, command lists and the answers
// to the engine's requests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Campos.h"
#include "Comandas.h"
#include "ConfigEngine.h"
#include "DString.h"
#include "EngineMapa.h"
#include "EngineRegistrations.h"
#include "wintypes.h"

class TVisor_ZuntemapPocket;
class TGeoCode;
class TDibIG;
class TFriend;
class TServicioLogin;
struct TFrMessage;

// What the program compares before it trusts the library: the sizes of the
// five shared records, the build-option mask, version and build. Tests may
// change them to reach each failure of the check.
struct TEngineCompat {
  int32_t sizeDatos = 2968;
  int32_t sizeVisor = 4904;
  int32_t sizeEngineInterface = 84;
  int32_t sizeTempsUtc = 28;
  int32_t sizeConfig = 22648;
  int32_t mask = 282;
  std::string version = "_Version__2.9";
  std::string build = "554435";
};

// The map view (visor), the data store and the places come from TEngineMapa.
class TZuntemapEngineInterface : public TEngineRegistrations, public TEngineMapa {
 public:
  // The eight command lists, by index of ListaComandas.
  enum { kMenuOnRoad, kMenuGeneral, kMenuPedestrian, kToolBarMap, kToolBarData,
         kToolBarNavigation, kToolsMap, kContextMap, kListCount };

  TZuntemapEngineInterface();
  ~TZuntemapEngineInterface();
  TZuntemapEngineInterface(const TZuntemapEngineInterface&) = delete;
  TZuntemapEngineInterface& operator=(const TZuntemapEngineInterface&) = delete;

  // --- Start-up and end -------------------------------------------------
  // Keeps the command line for the start-up files; false when the engine
  // was told to refuse the start (SetRefuseCmdLine).
  bool Ejecuta_CmdLine(const char* commandLine, const char* windowClass);
  // Before the interface exists on screen: installs the log writer, reads the
  // configuration (a damaged file is logged, the defaults stay), applies
  // the language and makes the calling thread the main thread.
  void Inicializa0();
  void Inicializa2_hWnd(HWND mainWindow, HINSTANCE instance, HWND owner);
  // The two checked stages; each fails with a text when the stage before it
  // has not run, or when a test set a failure for it.
  bool Inicializa1(DString& error);
  bool Inicializa2(DString& error);
  // Saves the configuration and the user's places still unsaved, stops a
  // slow process and the receiver, unregisters every callback and removes
  // the log writer. Why the configuration could not be saved is then in
  // CloseError(), why the places could not in PlacesCloseError() (in the
  // user's language; each empty when saved).
  void Close(bool cleanly);
  const DString& CloseError() const { return m_closeError; }
  const DString& PlacesCloseError() const { return m_placesCloseError; }
  // 0 none, 1 after Inicializa0, 2 after Inicializa1, 3 after Inicializa2.
  int Stage() const { return m_stage; }
  // Why the configuration file could not be read at Inicializa0 (empty
  // when it was read or did not exist).
  const DString& ConfigError() const { return m_configError; }
  HWND MainWindow() const { return m_mainWindow; }
  const DString& CommandLine() const { return m_commandLine; }
  void SetRefuseCmdLine(bool refuse) { m_refuseCmdLine = refuse; }
  // A failure text for stage 1 or 2 (empty: none).
  void SetStageFailure(int stage, const char* text);

  // --- Compatibility ----------------------------------------------------
  static TEngineCompat& Compat();
  int32_t CalcMaskDefineC() const { return Compat().mask; }
  DString GetVersionAppDll() const { return DString(Compat().version.c_str()); }
  DString GetBuildNumberDll() const { return DString(Compat().build.c_str()); }
  DString GetBuildNumber() const { return GetBuildNumberDll(); }
  DString GetExtraVersionInfo() const;
  int32_t SizeofDatos() const { return Compat().sizeDatos; }
  int32_t SizeofVisor() const { return Compat().sizeVisor; }
  int32_t SizeofEngineInterface() const { return Compat().sizeEngineInterface; }
  int32_t SizeofTempsUtc() const { return Compat().sizeTempsUtc; }
  int32_t SizeofConfig() const { return Compat().sizeConfig; }

  // --- Languages ----------------------------------------------------------
  int Sustituye_Id_Idioma(DString& text) const;
  DString Get_Idioma_GPS(int n) const;
  DString Get_Idioma_Menu(int n) const;
  DString Get_Idioma_Movingmap(int n) const;
  DString NomCurtIdioma2() const;
  bool GetIdioma_IsRightToLeft() const;
  DString ExtraFontsName(int language) const;
  // Switches the language, stores it and tells the application.
  bool CambiaIdioma(int language);
  int GetIdioma_Count() const;
  DString GetIdioma_Name(int language) const;

  // --- Data fields --------------------------------------------------------
  // Fills value and returns its number; value.TieneValor() says whether the
  // field has one. The flags are accepted for the callers and not used.
  double Retorna_Val_Campo_Global(int32_t field, TValCampo& value, bool flag1 = false,
                                  bool flag2 = false) const;
  // Writes a field of an object, or a global field (object null) that the
  // engine lets the user set; false with a reason otherwise.
  bool Modifica_Campo_Global3(TElementoGPS* object, int32_t field, const TValCampo& value,
                              DString& error);

  // --- Device -------------------------------------------------------------
  bool PlaySoundW(const char* file, int kind);
  void SetSoundVolume(int volume);
  int GetSoundVolume() const;
  void SetSoundMute(bool mute);
  bool GetSoundMute() const;
  void SetBrightness(int brightness);
  int GetBrightness() const;
  bool WakeUpClick();
  void SetVideoPower(bool on);
  bool SetVideoPowerOnIfOff();
  void CancelPowerOff(WPARAM w, LPARAM l);
  void InicializaHWSettings();

  // --- Periodic work and state ----------------------------------------------
  bool Actu_Pantalla();
  void Comprobar_Alarmas();
  // The engine's own beat: refreshes a slow process's display (closing it
  // once the work has ended); 1 when the position moved since the last beat.
  int OnTimerBeat();
  // The map view's 3D mode (0 plain, 1 and 2 tilted); without a map view,
  // the one set last.
  int Get3DMode() const;
  void Set3DMode(int mode);
  std::u16string GetCountryKeyboard() const;
  bool CanShowContextMenu() const { return true; }
  bool RequieresOpenGL() const { return false; }
  bool IsANTPlus() const { return false; }
  // The training's data page while a training is under way, else null.
  TstringConfig* GetTrainingConfig();
  bool Navegacion_Activada() const;
  bool ControlFlota_EsActivo() const { return false; }
  bool IsOkToRepaint() const { return true; }
  bool IsScanningMaps() const { return false; }
  // The default contents of the on-road and the general menu: in groups
  // (for a skin whose menu shows the top level as a bar of groups) or
  // flat. True when that changed; the lists take it at their next read.
  bool SetMenusInGroups(bool groups);
  void ReloadMenus();
  void ResetMenus();
  void SD_Changed(bool removed);
  // Keeps the receiver's settings: saves the configuration (counted).
  bool SaveGPSParams();
  int GPSParamsGuardados() const { return m_gpsGuardados; }
  DString GetUrlZunteWeb(int page) const;
  // A duration for display: "45" (with units "45 s"; with tenths "45.0"),
  // or with minutes "1:30" ("1:30 min"), "1:02:05" ("1:02:05 h") from an
  // hour on. A negative or non-finite duration shows as 0.
  DString FormateaTiempo(double seconds, bool tenths, bool minutes, bool units) const;
  // Counters of the periodic calls, for tests.
  int Beats() const { return m_beats; }
  int AlarmChecks() const { return m_alarmChecks; }

  // --- Log ----------------------------------------------------------------
  void Log(const char* text, bool withTime = true);
  void RegistraGPS2(const char* text, bool withTime = true);

  // --- Commands -------------------------------------------------------------
  TVectorComandas* ListaComandas(int index);
  // The tools flag of the full-screen data pages.
  static constexpr uint32_t kToolsDataPages = 0x400;
  // Fills list (when given) with the tools for object (the map's tools for
  // none, with the data-pages editor for kToolsDataPages); true when there
  // is at least one.
  bool GetTools(TVectorComandas* list, TElementoGPS* object, uint32_t flags);
  void GetContextMenuMapa(TVectorComandas& list, uint32_t flags, TElementoGPS* object);
  void GetContextMenuPolivData(TVectorComandas& list, int32_t field);
  // The catalogue's answers, also reachable through the interface.
  void Set_Comandas_Disponibles_ToolBar_Wayfen_1(VectorS<int>& ids) const;
  void Set_Comandas_Disponibles_ToolBar_Wayfen_2(VectorS<int>& ids) const;
  bool NomComanda(int id, DString& name, void* unused = nullptr) const;
  bool ComandaRepetitiva(int id) const;
  bool ComandaCierraMenu(int id) const;
  DString Nombre_Campo(int32_t field, int form = 0) const;
  // The demo world holds a map that routes on roads.
  bool HayMapasRutablesOnRoad() const { return true; }

  // --- Answers to the engine's requests --------------------------------------
  void EndMessageBox(int result);
  void EndInputText(int result, const char* text);
  void EndAskRadio(int result, int index);
  void EndLists(TElementoGPS* owner, int result, TElementoGPS* chosen, bool& keepOpen);
  void EndFileOpen(int result, const char* path, int typeIndex);
  // The end of an edit of object's properties: accepted (code 1), a
  // waypoint, track or route the edit changed is saved into the saved-data
  // folder; not accepted, or when that save fails (the user is told why),
  // the object goes back to what it was before the edit.
  void EndProperties(TElementoGPS* object, int code);
  // Fills the file request of a file field (its file types and folders);
  // a field without files of its own keeps what the request holds.
  void GetOpenDataCampo(int32_t field, TOpenFileNameZunte& request);
  void EndAskGeoCode(int result, TGeoCode* place);

  // --- Moving between objects ------------------------------------------------
  // Where object stands among its parent's children ("2 / 5" into text) and
  // whether it has a previous and a next one; false without a parent.
  bool ElementoGPS_Siguientes_Info(TElementoGPS* object, DString& text, bool& hasPrevious, bool& hasNext);
  // The neighbour step (-1 previous, +1 next) of object among its parent's
  // children; null at either end, for a dead object or without a parent.
  TElementoGPS* ElementoGPS_Siguiente_Elem(TElementoGPS* object, int step);

  // --- Configuration --------------------------------------------------------
  TConfig& Config() { return m_config; }

  // --- Pictures ---------------------------------------------------------------
  // Keeps a copy of a skin bitmap under name for the engine's own painting
  // (TCacheBMP); null removes it.
  void CacheBMP_SetDIB(const char* name, const TDibIG* bitmap);

  // --- Friends ---------------------------------------------------------------
  // Sends a message of type (1: text) to the friend: it joins the friend's
  // conversation as the user's own, not yet delivered. The file and the
  // message replied to are accepted and not used. False for a friend that
  // is gone or has no conversation.
  bool Friends_SendMessage(TFriend* friendObj, const char* text, int type, const char* file,
                           const TFrMessage* replyTo);
  int MensajesEnviados() const { return m_mensajesEnviados; }

  // --- Online accounts ----------------------------------------------------------
  // The login page's parameter string for the service (empty: the system's
  // own); the page's answer comes back as an engine command.
  DString SolicitudLogin(const char* service);
  // The logins' service; lives as long as the interface.
  TServicioLogin& Login() { return *m_login; }

 private:
  // False, with the reason, when stage (1 or 2) may not run yet or a test
  // set it to fail.
  bool StageMayRun(int stage, const char* notReady, DString& error) const;
  // The places a failed write left unsaved get one more try at the end.
  void GuardaLugaresAlCerrar();
  // Keeps or takes back the edit of a live object; an accepted change is saved.
  void TerminaEdicion(TElementoGPS* object, bool accepted);
  // Ends the edit; false, with the reason, when a kept change could not be
  // saved and was taken back.
  bool KeepEdit(TElementoGPS* object, bool accepted, DString& error);
  // Ends the edit of the settings objects; a failed save is shown.
  void TerminaAjustes(bool accepted);

  TConfig m_config;
  int m_mensajesEnviados = 0;
  std::unique_ptr<TServicioLogin> m_login;
  TVectorComandas* m_lists[kListCount];
  int m_stage = 0;
  HWND m_mainWindow = nullptr;
  DString m_commandLine;
  DString m_configError;
  DString m_closeError;
  DString m_placesCloseError;
  bool m_refuseCmdLine = false;
  DString m_stageFailure[3];
  int m_3dMode = 0;
  int m_beats = 0;
  int m_alarmChecks = 0;
  int m_gpsGuardados = 0;
  double m_lastDriven = 0;
};
