// What the pages and widgets ask of the engine library, and nothing more:
// the map state, the command lists, places, objects, texts and settings,
// and the answers to the library's requests. The application object owns
// the one door and hands it out; the door holds references only, to the
// library's interface and the keeper of its command items, which live as
// long as the application.
#pragma once

#include <cstdint>

#include "ZuntemapEngineInterface.h"

class TCommandItemsKeeper;

class TEngineDoor {
 public:
  TEngineDoor(TZuntemapEngineInterface& library, TCommandItemsKeeper& commandItems);
  TEngineDoor(const TEngineDoor&) = delete;
  TEngineDoor& operator=(const TEngineDoor&) = delete;

  // The library's command lists, by their index for ListaComandas.
  static constexpr int kMenuOnRoad = TZuntemapEngineInterface::kMenuOnRoad;
  static constexpr int kMenuGeneral = TZuntemapEngineInterface::kMenuGeneral;
  static constexpr int kMenuPedestrian = TZuntemapEngineInterface::kMenuPedestrian;
  static constexpr int kToolBarMap = TZuntemapEngineInterface::kToolBarMap;
  static constexpr int kToolBarData = TZuntemapEngineInterface::kToolBarData;
  static constexpr int kToolBarNavigation = TZuntemapEngineInterface::kToolBarNavigation;
  // The tools flag of the full-screen data pages, for GetTools.
  static constexpr uint32_t kToolsDataPages = TZuntemapEngineInterface::kToolsDataPages;

  // --- Map state ---------------------------------------------------------
  // The map view; null before the library made it and after it went.
  TVisor_ZuntemapPocket* MapView() const;
  int Get3DMode() const;
  void ZoomWheel(int delta, const TPointIG& centre);
  void SetPixelPosMobile(const TPointIG& centreLine, const TPointIG& vehicle);
  bool CurrentFileName(DString& name) const;
  bool SpeedRadarBar_Visible() const;
  void Moving_Map_Goto_Geocode(const TGeoCode& place);
  void Moving_Map_Goto_Itinerary();
  void PauseMovingMapCentering(bool pause);
  void ClearRasterCache();
  void CacheBMP_SetDIB(const char* name, const TDibIG* bitmap);
  bool IsOkToRepaint() const;
  bool IsScanningMaps() const;
  bool RequieresOpenGL() const;
  void SetVideoPower(bool on);
  bool SetVideoPowerOnIfOff();
  void CancelPowerOff(WPARAM w, LPARAM l);
  int Abre_Archivos(const VectorS<TStringNomFitx>& files, const TPointIG* point, int zoomParam);
  bool Carga_Mapa_Vectorial_Routing(int kind, const char* file);
  bool HayMapasRutablesOnRoad() const;
  bool Navegacion_Activada() const;
  bool ControlFlota_EsActivo() const;
  bool Simulate(const TGeoCode& from, const TGeoCode& to);
  bool GetLastSimulateGeocodes(TGeoCode& from, TGeoCode& to) const;

  // --- Commands ------------------------------------------------------------
  TVectorComandas* ListaComandas(int index);
  bool GetTools(TVectorComandas* list, TElementoGPS* object, uint32_t flags);
  void GetContextMenuMapa(TVectorComandas& list, uint32_t flags, TElementoGPS* object);
  void GetContextMenuPolivData(TVectorComandas& list, int32_t field);
  bool CanShowContextMenu() const;
  void Set_Comandas_Disponibles_ToolBar_Wayfen_1(VectorS<int>& ids) const;
  void Set_Comandas_Disponibles_ToolBar_Wayfen_2(VectorS<int>& ids) const;
  bool NomComanda(int id, DString& name) const;
  bool ComandaRepetitiva(int id) const;
  bool ComandaCierraMenu(int id) const;
  void ReloadMenus();
  // Re-reads the command lists from their files, keeping the items that
  // menus still show; with reset, the lists take the library's defaults.
  void ReloadCommandLists(bool reset);

  // --- Places --------------------------------------------------------------
  bool GetGeocode(TGeoCode& place, int kind) const;
  int Geocode_a_Coords(TGeoCode& query, VectorP<TGeoCode>* results, int mode, int max,
                       DString& allowed) const;
  bool Coords_a_Geocode(const TPuntoCoord& position, double maxMetres, TGeoCode& out) const;
  bool ReCalcula_Coord_Geocode(TGeoCode& place) const;
  bool GetPointByCourseAndDistance(const TPuntoCoord& start, TPuntoCoord& result, double course,
                                   double metres) const;
  void GetStringCoords(DString& name1, DString& value1, DString& name2, DString& value2) const;
  TListaGeoCodes* GetMyDestinations(int type);
  bool SaveMyDestinations(int type, DString& message);
  bool RefreshItinerary(int type, DString& message, bool leaving);
  TListaGeoCodes* GetListaBalizasHistorics();
  bool GetProximityPOIS(int mode, const TElementoGPS* category, int referenceClass, const TGeoCode& reference,
                        const char* filter, VectorP<TElementoGPS>* elements,
                        VectorS<TGeoCode>* results) const;
  bool GetProximityPOIS(int mode, int categoryId, int referenceClass, const TGeoCode& reference,
                        const char* filter, VectorP<TElementoGPS>* elements,
                        VectorS<TGeoCode>* results) const;
  void GetCountryList(VectorS<DString>& names, int& defaultIndex) const;
  bool SetDefaultCountry(const char* name);
  const WCHAR* GetCountryMapKeyboard() const;
  int GetAdvGeocodingCaps() const;
  void ClearGeocodeCache();
  void SetHomePosition(const TGeoCode& place, bool save);

  // --- Objects -------------------------------------------------------------
  TDatos_Zuntemap& Datos();
  bool ElementoGPS_Siguientes_Info(TElementoGPS* object, DString& text, bool& hasPrevious, bool& hasNext);
  TElementoGPS* ElementoGPS_Siguiente_Elem(TElementoGPS* object, int step);
  bool Friends_SendMessage(TFriend* friendObj, const char* text, int type, const char* file,
                           const TFrMessage* replyTo);
  TServicioLogin& Login();

  // --- Texts, languages and fields -------------------------------------------
  int Sustituye_Id_Idioma(DString& text) const;
  DString NomCurtIdioma2() const;
  bool GetIdioma_IsRightToLeft() const;
  int GetIdioma_Count() const;
  DString GetIdioma_Name(int language) const;
  bool CambiaIdioma(int language);
  double Retorna_Val_Campo_Global(int32_t field, TValCampo& value, bool flag1 = false,
                                  bool flag2 = false) const;
  bool Modifica_Campo_Global3(TElementoGPS* object, int32_t field, const TValCampo& value, DString& error);
  DString Nombre_Campo(int32_t field, int form = 0) const;
  DString FormateaTiempo(double seconds, bool tenths, bool minutes, bool units) const;

  // --- Settings --------------------------------------------------------------
  TConfig& Config();
  TstringConfig* GetTrainingConfig();
  void GetOpenDataCampo(int32_t field, TOpenFileNameZunte& request);
  bool IsANTPlus() const;

  // --- Answers to the library's requests ---------------------------------------
  void EndMessageBox(int result);
  void EndInputText(int result, const char* text);
  void EndAskRadio(int result, int index);
  void EndLists(TElementoGPS* owner, int result, TElementoGPS* chosen, bool& keepOpen);
  void EndFileOpen(int result, const char* path, int typeIndex);
  void EndProperties(TElementoGPS* object, int code);
  void EndAskGeoCode(int result, TGeoCode* place);

  // --- Version and log -----------------------------------------------------------
  DString GetBuildNumber() const;
  DString GetExtraVersionInfo() const;
  DString GetUrlZunteWeb(int page) const;
  void Log(const char* text, bool withTime = true);
  void RegistraGPS2(const char* text, bool withTime = true);

 private:
  TZuntemapEngineInterface& m_library;
  TCommandItemsKeeper& m_commandItems;
};
