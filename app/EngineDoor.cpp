// The door hands each question to the library as it is asked.
#include "EngineDoor.h"

#include "AppMenusKeeper.h"

// Passes the pages' questions and orders on to the engine library and hands its answers back
// unchanged. Nothing is checked, cached, copied or locked on the way, so null pointers, odd
// indexes and failed calls reach the library or the caller as they are. Reloading the command
// lists is the exception: it goes through the keeper of the command items, which is given the
// library to work on. The constructor just binds two references and calls neither object, but both
// must outlive the door.
TEngineDoor::TEngineDoor(TZuntemapEngineInterface& library, TCommandItemsKeeper& commandItems)
    : m_library(library), m_commandItems(commandItems) {}

// Reads the library's pointer afresh on each call. Test the result for null, and ask again later
// rather than keep it, since a stored copy does not follow the library's field.
TVisor_ZuntemapPocket* TEngineDoor::MapView() const {
  return m_library.visor;
}

int TEngineDoor::Get3DMode() const {
  return m_library.Get3DMode();
}

void TEngineDoor::ZoomWheel(int delta, const TPointIG& centre) {
  m_library.ZoomWheel(delta, centre);
}

void TEngineDoor::SetPixelPosMobile(const TPointIG& centreLine, const TPointIG& vehicle) {
  m_library.SetPixelPosMobile(centreLine, vehicle);
}

// The answer comes in two parts, the return value and the name. The door does not empty the name
// first, so check the return value before using it.
bool TEngineDoor::CurrentFileName(DString& name) const {
  return m_library.CurrentFileName(name);
}

bool TEngineDoor::SpeedRadarBar_Visible() const {
  return m_library.SpeedRadarBar_Visible();
}

void TEngineDoor::Moving_Map_Goto_Geocode(const TGeoCode& place) {
  m_library.Moving_Map_Goto_Geocode(place);
}

void TEngineDoor::Moving_Map_Goto_Itinerary() {
  m_library.Moving_Map_Goto_Itinerary();
}

void TEngineDoor::PauseMovingMapCentering(bool pause) {
  m_library.PauseMovingMapCentering(pause);
}

void TEngineDoor::ClearRasterCache() {
  m_library.ClearRasterCache();
}

void TEngineDoor::CacheBMP_SetDIB(const char* name, const TDibIG* bitmap) {
  m_library.CacheBMP_SetDIB(name, bitmap);
}

bool TEngineDoor::IsOkToRepaint() const {
  return m_library.IsOkToRepaint();
}

bool TEngineDoor::IsScanningMaps() const {
  return m_library.IsScanningMaps();
}

bool TEngineDoor::RequieresOpenGL() const {
  return m_library.RequieresOpenGL();
}

void TEngineDoor::SetVideoPower(bool on) {
  m_library.SetVideoPower(on);
}

bool TEngineDoor::SetVideoPowerOnIfOff() {
  return m_library.SetVideoPowerOnIfOff();
}

void TEngineDoor::CancelPowerOff(WPARAM w, LPARAM l) {
  m_library.CancelPowerOff(w, l);
}

// The point is a pointer, unlike the centre in ZoomWheel, so a null one is passed on as null and
// not replaced by a default position.
int TEngineDoor::Abre_Archivos(const VectorS<TStringNomFitx>& files, const TPointIG* point, int zoomParam) {
  return m_library.Abre_Archivos(files, point, zoomParam);
}

bool TEngineDoor::Carga_Mapa_Vectorial_Routing(int kind, const char* file) {
  return m_library.Carga_Mapa_Vectorial_Routing(kind, file);
}

bool TEngineDoor::HayMapasRutablesOnRoad() const {
  return m_library.HayMapasRutablesOnRoad();
}

bool TEngineDoor::Navegacion_Activada() const {
  return m_library.Navegacion_Activada();
}

bool TEngineDoor::ControlFlota_EsActivo() const {
  return m_library.ControlFlota_EsActivo();
}

bool TEngineDoor::Simulate(const TGeoCode& from, const TGeoCode& to) {
  return m_library.Simulate(from, to);
}

bool TEngineDoor::GetLastSimulateGeocodes(TGeoCode& from, TGeoCode& to) const {
  return m_library.GetLastSimulateGeocodes(from, to);
}

// Gives the library's own list, not a copy, so edits through the pointer change what the library
// holds. The result can be null: start-up tests it for each index before reading a list or
// cleaning a tool bar.
TVectorComandas* TEngineDoor::ListaComandas(int index) {
  return m_library.ListaComandas(index);
}

bool TEngineDoor::GetTools(TVectorComandas* list, TElementoGPS* object, uint32_t flags) {
  return m_library.GetTools(list, object, flags);
}

void TEngineDoor::GetContextMenuMapa(TVectorComandas& list, uint32_t flags, TElementoGPS* object) {
  m_library.GetContextMenuMapa(list, flags, object);
}

void TEngineDoor::GetContextMenuPolivData(TVectorComandas& list, int32_t field) {
  m_library.GetContextMenuPolivData(list, field);
}

// Asks the library at the moment of the call. Start-up stores the same answer once in the UI
// engine's contextMenuAllowed, and that copy is not refreshed from here.
bool TEngineDoor::CanShowContextMenu() const {
  return m_library.CanShowContextMenu();
}

void TEngineDoor::Set_Comandas_Disponibles_ToolBar_Wayfen_1(VectorS<int>& ids) const {
  m_library.Set_Comandas_Disponibles_ToolBar_Wayfen_1(ids);
}

void TEngineDoor::Set_Comandas_Disponibles_ToolBar_Wayfen_2(VectorS<int>& ids) const {
  m_library.Set_Comandas_Disponibles_ToolBar_Wayfen_2(ids);
}

bool TEngineDoor::NomComanda(int id, DString& name) const {
  return m_library.NomComanda(id, name);
}

bool TEngineDoor::ComandaRepetitiva(int id) const {
  return m_library.ComandaRepetitiva(id);
}

bool TEngineDoor::ComandaCierraMenu(int id) const {
  return m_library.ComandaCierraMenu(id);
}

// Goes straight to the library, without the keeper of the command items. It is no substitute for
// ReloadCommandLists where menus on screen still hold items.
void TEngineDoor::ReloadMenus() {
  m_library.ReloadMenus();
}

// The keeper must stand between the caller and the library here: a direct reload would bypass its
// care for items still in use.
void TEngineDoor::ReloadCommandLists(bool reset) {
  m_commandItems.Reload(m_library, reset);
}

bool TEngineDoor::GetGeocode(TGeoCode& place, int kind) const {
  return m_library.GetGeocode(place, kind);
}

// The query is a writable reference although the method is const: const covers the door's own
// members, not the library behind the reference or the caller's objects. Pass a copy if the
// original query must stay intact.
int TEngineDoor::Geocode_a_Coords(TGeoCode& query, VectorP<TGeoCode>* results, int mode, int max,
                                  DString& allowed) const {
  return m_library.Geocode_a_Coords(query, results, mode, max, allowed);
}

bool TEngineDoor::Coords_a_Geocode(const TPuntoCoord& position, double maxMetres, TGeoCode& out) const {
  return m_library.Coords_a_Geocode(position, maxMetres, out);
}

bool TEngineDoor::ReCalcula_Coord_Geocode(TGeoCode& place) const {
  return m_library.ReCalcula_Coord_Geocode(place);
}

// The result comes second, before the course and the distance. Both of these are doubles, so
// swapping them compiles without a warning.
bool TEngineDoor::GetPointByCourseAndDistance(const TPuntoCoord& start, TPuntoCoord& result, double course,
                                              double metres) const {
  return m_library.GetPointByCourseAndDistance(start, result, course, metres);
}

void TEngineDoor::GetStringCoords(DString& name1, DString& value1, DString& name2, DString& value2) const {
  m_library.GetStringCoords(name1, value1, name2, value2);
}

// Hands out a pointer to the list for this type. Changing the list saves nothing by itself here;
// SaveMyDestinations is a separate call with the same type.
TListaGeoCodes* TEngineDoor::GetMyDestinations(int type) {
  return m_library.GetMyDestinations(type);
}

bool TEngineDoor::SaveMyDestinations(int type, DString& message) {
  return m_library.SaveMyDestinations(type, message);
}

bool TEngineDoor::RefreshItinerary(int type, DString& message, bool leaving) {
  return m_library.RefreshItinerary(type, message, leaving);
}

TListaGeoCodes* TEngineDoor::GetListaBalizasHistorics() {
  return m_library.GetListaBalizasHistorics();
}

// This overload takes the category as an object, the next one as a number. A literal 0 as second
// argument selects the number overload, because int matches exactly, while nullptr selects this
// one.
bool TEngineDoor::GetProximityPOIS(int mode, const TElementoGPS* category, int referenceClass,
                                   const TGeoCode& reference, const char* filter,
                                   VectorP<TElementoGPS>* elements, VectorS<TGeoCode>* results) const {
  return m_library.GetProximityPOIS(mode, category, referenceClass, reference, filter, elements, results);
}

bool TEngineDoor::GetProximityPOIS(int mode, int categoryId, int referenceClass, const TGeoCode& reference,
                                   const char* filter, VectorP<TElementoGPS>* elements,
                                   VectorS<TGeoCode>* results) const {
  return m_library.GetProximityPOIS(mode, categoryId, referenceClass, reference, filter, elements, results);
}

void TEngineDoor::GetCountryList(VectorS<DString>& names, int& defaultIndex) const {
  m_library.GetCountryList(names, defaultIndex);
}

bool TEngineDoor::SetDefaultCountry(const char* name) {
  return m_library.SetDefaultCountry(name);
}

// Returns the library's raw pointer without copying the text, so its lifetime is the library's
// affair. Copy the text if it is needed beyond the immediate use.
const WCHAR* TEngineDoor::GetCountryMapKeyboard() const {
  return m_library.GetCountryMapKeyboard();
}

int TEngineDoor::GetAdvGeocodingCaps() const {
  return m_library.GetAdvGeocodingCaps();
}

void TEngineDoor::ClearGeocodeCache() {
  m_library.ClearGeocodeCache();
}

void TEngineDoor::SetHomePosition(const TGeoCode& place, bool save) {
  m_library.SetHomePosition(place, save);
}

TDatos_Zuntemap& TEngineDoor::Datos() {
  return m_library.Datos();
}

bool TEngineDoor::ElementoGPS_Siguientes_Info(TElementoGPS* object, DString& text, bool& hasPrevious,
                                              bool& hasNext) {
  return m_library.ElementoGPS_Siguientes_Info(object, text, hasPrevious, hasNext);
}

TElementoGPS* TEngineDoor::ElementoGPS_Siguiente_Elem(TElementoGPS* object, int step) {
  return m_library.ElementoGPS_Siguiente_Elem(object, step);
}

bool TEngineDoor::Friends_SendMessage(TFriend* friendObj, const char* text, int type, const char* file,
                                      const TFrMessage* replyTo) {
  return m_library.Friends_SendMessage(friendObj, text, type, file, replyTo);
}

TServicioLogin& TEngineDoor::Login() {
  return m_library.Login();
}

// Works on the caller's text in place. Keep a copy beforehand if the unreplaced text is still
// needed.
int TEngineDoor::Sustituye_Id_Idioma(DString& text) const {
  return m_library.Sustituye_Id_Idioma(text);
}

DString TEngineDoor::NomCurtIdioma2() const {
  return m_library.NomCurtIdioma2();
}

bool TEngineDoor::GetIdioma_IsRightToLeft() const {
  return m_library.GetIdioma_IsRightToLeft();
}

int TEngineDoor::GetIdioma_Count() const {
  return m_library.GetIdioma_Count();
}

DString TEngineDoor::GetIdioma_Name(int language) const {
  return m_library.GetIdioma_Name(language);
}

// Tells the library alone. The UI engine has its own copies, such as languageId and rightToLeft,
// which start-up fills separately and the door does not touch.
bool TEngineDoor::CambiaIdioma(int language) {
  return m_library.CambiaIdioma(language);
}

// The value comes back twice, as the returned double and in the TValCampo. Both flags are false
// unless given, by the defaults in the header.
double TEngineDoor::Retorna_Val_Campo_Global(int32_t field, TValCampo& value, bool flag1, bool flag2) const {
  return m_library.Retorna_Val_Campo_Global(field, value, flag1, flag2);
}

bool TEngineDoor::Modifica_Campo_Global3(TElementoGPS* object, int32_t field, const TValCampo& value,
                                         DString& error) {
  return m_library.Modifica_Campo_Global3(object, field, value, error);
}

DString TEngineDoor::Nombre_Campo(int32_t field, int form) const {
  return m_library.Nombre_Campo(field, form);
}

// Three bools follow one another, so their order matters: FormateaTiempo(90, false, true, false)
// asks for minutes, without tenths or units.
DString TEngineDoor::FormateaTiempo(double seconds, bool tenths, bool minutes, bool units) const {
  return m_library.FormateaTiempo(seconds, tenths, minutes, units);
}

// Must stay a reference to the one live object: start-up gives the UI engine the addresses of
// settings inside it, such as openGL and paintPointerMode, so a copy would drift apart from what
// is drawn.
TConfig& TEngineDoor::Config() {
  return m_library.Config();
}

TstringConfig* TEngineDoor::GetTrainingConfig() {
  return m_library.GetTrainingConfig();
}

void TEngineDoor::GetOpenDataCampo(int32_t field, TOpenFileNameZunte& request) {
  m_library.GetOpenDataCampo(field, request);
}

bool TEngineDoor::IsANTPlus() const {
  return m_library.IsANTPlus();
}

void TEngineDoor::EndMessageBox(int result) {
  m_library.EndMessageBox(result);
}

void TEngineDoor::EndInputText(int result, const char* text) {
  m_library.EndInputText(result, text);
}

void TEngineDoor::EndAskRadio(int result, int index) {
  m_library.EndAskRadio(result, index);
}

// keepOpen is passed by reference, so the caller must set it before the call and read it
// afterwards to learn whether the list page stays.
void TEngineDoor::EndLists(TElementoGPS* owner, int result, TElementoGPS* chosen, bool& keepOpen) {
  m_library.EndLists(owner, result, chosen, keepOpen);
}

void TEngineDoor::EndFileOpen(int result, const char* path, int typeIndex) {
  m_library.EndFileOpen(result, path, typeIndex);
}

void TEngineDoor::EndProperties(TElementoGPS* object, int code) {
  m_library.EndProperties(object, code);
}

void TEngineDoor::EndAskGeoCode(int result, TGeoCode* place) {
  m_library.EndAskGeoCode(result, place);
}

// This is a different library call from GetBuildNumberDll, which the start-up compatibility check
// compares with its expected build.
DString TEngineDoor::GetBuildNumber() const {
  return m_library.GetBuildNumber();
}

DString TEngineDoor::GetExtraVersionInfo() const {
  return m_library.GetExtraVersionInfo();
}

DString TEngineDoor::GetUrlZunteWeb(int page) const {
  return m_library.GetUrlZunteWeb(page);
}

// The header's default puts the time on a line unless the caller passes false. The text is a plain
// pointer and must stay valid during the call.
void TEngineDoor::Log(const char* text, bool withTime) {
  m_library.Log(text, withTime);
}

void TEngineDoor::RegistraGPS2(const char* text, bool withTime) {
  m_library.RegistraGPS2(text, withTime);
}
