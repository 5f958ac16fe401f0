/*
 * Runs the engine's life for the application, supplies its command lists and menus, and takes back
 * the answers to earlier requests. m_stage enforces the start order: Inicializa0 sets it to 1,
 * Inicializa1 to 2, Inicializa2 to 3, and Close puts it back to 0. The map view exists only from
 * the last stage on, so methods that may be called earlier test visor for null. The End methods
 * pass their results through Answer into the global TEngineAnswers record; those for files and
 * properties then carry on with the work that was waiting.
 */
#include "ZuntemapEngineInterface.h"

#include <memory>
#include <string>

#include "AlmacenLugares.h"
#include "CredentialStore.h"
#include "CamposGlobal.h"
#include "ElementosGPS.h"
#include "ComandasCatalogo.h"
#include "ComandasZuntemap.h"
#include "EngineAnswers.h"
#include "PeticionesArchivo.h"
#include "GPSSimulado.h"
#include "Idioma.h"
#include "LogWriter.h"
#include "ProcesoLento.h"
#include "ServicioLugares.h"
#include "ServicioLogin.h"
#include "StringNomFitx.h"
#include "ThreadITV.h"
#include "VisorPocket.h"

namespace {

// The context-menu flag of a tap on an object: its single command, if any.
constexpr uint32_t kContextSingleCommand = 1024;

// The three constructor arguments of one TVectorComandas.
struct TListInfo {
  const char* name;
  const char* file;
  TVectorComandas::TDefaultFill fill;
};

// The row number is the index ListaComandas takes, so moving a row changes which list a caller
// gets: index 3 is ToolBarMap.xml. The three toolbars share one default fill and differ only by
// file.
constexpr TListInfo kLists[TZuntemapEngineInterface::kListCount] = {
    {"{G86}", "MenuOnRoad.xml", FillMenuOnRoad},
    {"{G86}", "MenuGeneral.xml", FillMenuGeneral},
    {"{G86}", "MenuPedestrian.xml", FillMenuPedestrian},
    {"", "ToolBarMap.xml", FillToolBar},
    {"", "ToolBarData.xml", FillToolBar},
    {"", "ToolBarNavigation.xml", FillToolBar},
    {"{H163}", "ToolsMap.xml", FillToolsMap},
    {"", "ContextMap.xml", FillContextMap},
};

void InstallLogWriter() {
  TStringNomFitx folder;
  folder.Set_Path_AppData();
  TStringNomFitx path;
  path.Set_Path_y_Fitx(folder.Get_str(), "ZunteWayfen.log");
  TLogWriterOptions options;
  options.noRunMarker = true;
  options.rotate = true;
  options.numberedNames = false;
  TLogWriter::Install(std::make_shared<TLogWriter>(path.Get_str(), options));
}

// The application's properties pages and data trees end with an answer on
// every close, whoever opened them: one that names an object the library
// still holds ends the library's own view or edit of that object, and is
// no stray answer even when no request waits for it.
bool EndsViewOf(const TVisor_ZuntemapPocket* view, const TElementoGPS* object) {
  if (object == nullptr) return false;
  // With no view to ask, the engine-wide check of live objects decides.
  return view != nullptr ? view->IsValidObject(object) : ElementoGPS_EsValido(object);
}

void Answer(const char* kind, int result, const void* object = nullptr, const char* text = nullptr,
            int value = 0, const void* chosen = nullptr, bool endsView = false) {
  TEngineAnswer answer;
  answer.kind = kind;
  answer.result = result;
  answer.object = object;
  answer.chosen = chosen;
  // A null text is recorded as an empty one, so the record does not tell the two apart.
  answer.text = text != nullptr ? text : "";
  answer.value = value;
  // Record stands first in the condition so that the answer is recorded whatever endsView says;
  // endsView only silences the log line.
  if (!TEngineAnswers::Global().Record(answer) && !endsView) {
    DString line("Engine: ");
    line << kind << " answered without a request";
    LogLine(line.Get_str());
  }
}

}  // namespace

TZuntemapEngineInterface::TZuntemapEngineInterface() : m_login(std::make_unique<TServicioLogin>(m_config)) {
  // The places store and the recent-files list work on fields of m_config through these pointers,
  // not on copies.
  Lugares().SetFiltroCategorias(&m_config.poiHiddenCategories);
  SetArchivosRecientes(&m_config.recentFiles);
  for (int i = 0; i < kListCount; ++i) {
    m_lists[i] = new TVectorComandas(kLists[i].name, kLists[i].file, kLists[i].fill);
  }
}

TZuntemapEngineInterface::~TZuntemapEngineInterface() {
  // The global places store outlives this object, so the pointer into m_config is withdrawn before
  // m_config goes.
  Lugares().SetFiltroCategorias(nullptr);
  for (TVectorComandas* list : m_lists) delete list;
}

// Only keeps the command line, null as empty. The result depends on m_refuseCmdLine alone, not on
// the text.
bool TZuntemapEngineInterface::Ejecuta_CmdLine(const char* commandLine, const char*) {
  m_commandLine = commandLine != nullptr ? commandLine : "";
  return !m_refuseCmdLine;
}

// A failed load of the settings, places or logins is logged and the start goes on; only the text
// about the settings is kept, in m_configError.
void TZuntemapEngineInterface::Inicializa0() {
  TThreadITV::SetMainThreadNow();
  // The log comes before the loads below, so that their failures have somewhere to be written.
  InstallLogWriter();
  m_configError = "";
  if (!m_config.Load(m_configError)) LogLine(m_configError.Get_str());
  DString placesError;
  if (!Lugares().CargaLugares(TAlmacenLugares::DefaultPath().Get_str(), placesError)) LogLine(placesError.Get_str());
  // The logins are read again at each start, so that a damaged file is
  // told then.
  TCredentialStore& logins = TCredentialStore::Global();
  DString loginsError;
  if (!logins.Load(logins.Path(), loginsError)) LogLine(loginsError.Get_str());
  // Needs the settings loaded above. A language number out of range is refused there and the
  // current language stays.
  TIdiomas::Global().CambiaIdioma(m_config.language.GetValor());
  m_stage = 1;
}

void TZuntemapEngineInterface::Inicializa2_hWnd(HWND mainWindow, HINSTANCE, HWND) {
  m_mainWindow = mainWindow;
}

// Makes the given stage refuse to run with this text as its error; a null or empty text lets it
// run again. Stages other than 1 and 2 are ignored, which keeps the array index in range.
void TZuntemapEngineInterface::SetStageFailure(int stage, const char* text) {
  if (stage >= 1 && stage <= 2) m_stageFailure[stage] = text != nullptr ? text : "";
}

// Gives the error text when it refuses: notReady if the earlier stage has not run, else the text
// set by SetStageFailure. With m_stage at 1, stage 1 passes and stage 2 is refused. The stage must
// be 1 or 2, as it indexes m_stageFailure.
bool TZuntemapEngineInterface::StageMayRun(int stage, const char* notReady, DString& error) const {
  if (m_stage < stage) {
    error = notReady;
    return false;
  }
  if (!m_stageFailure[stage].IsEmpty()) {
    error = m_stageFailure[stage];
    return false;
  }
  return true;
}

bool TZuntemapEngineInterface::Inicializa1(DString& error) {
  if (!StageMayRun(1, "The engine was not prepared (Inicializa0 has not run)", error)) return false;
  // Without a photo folder of their own, the user's pictures live in the
  // application-data folder.
  if (m_config.photoFolder.GetValor().IsEmpty()) {
    DString photos("%PHOTOS%");
    // The setting is written only if the macro could be expanded; otherwise it stays empty.
    if (m_config.Decodifica_MacrosZuntemap(photos)) m_config.photoFolder.SetValor(photos.Get_str());
  }
  // Runs after the photo folder is settled, so that it works with the final settings.
  m_config.Crea_Carpetas(false);
  m_stage = 2;
  return true;
}

bool TZuntemapEngineInterface::Inicializa2(DString& error) {
  if (!StageMayRun(2, "The engine's first stage has not run", error)) return false;
  TGPSSimulado::Global().Start();
  // The view must exist before the steps below, which reach the data tree through it.
  CreaVisor();
  visor->SetConfig(&m_config);
  // What the user saved in earlier runs comes back into the data tree.
  DString unread;
  visor->GetDatos()->CargaGuardados(unread);
  // Saved data or maps that cannot be read are only logged; the stage still succeeds.
  if (!unread.IsEmpty()) LogLine(("Saved data not read: " + std::string(unread.Get_str())).c_str());
  DString mapsNotOpened;
  visor->GetDatos()->ReabreMapas(mapsNotOpened);
  if (!mapsNotOpened.IsEmpty()) LogLine(("Maps not opened again: " + std::string(mapsNotOpened.Get_str())).c_str());
  // Both actions capture this object and use m_login, so the view must not run them once this
  // object is gone.
  visor->SetAccionComanda(kCmdLoginAnswer, [this](TCommandZuntemapadv& command) { m_login->Responde(command); });
  visor->SetAccionComanda(kCmdLogout, [this](TCommandZuntemapadv& command) { m_login->Logout(command); });
  m_stage = 3;
  return true;
}

// Takes the engine down in an order that matters: data is saved while m_stage still tells that it
// was loaded, running work is cancelled before the view goes, and the log is removed after the
// last step that may write to it.
void TZuntemapEngineInterface::Close(bool cleanly) {
  m_closeError = "";
  // At stage 0 the settings were never loaded, and saving them could overwrite the user's file
  // with defaults. A failed save is kept in m_closeError and does not stop the close.
  if (m_stage > 0 && !m_config.Save(m_closeError)) LogLine(m_closeError.Get_str());
  GuardaLugaresAlCerrar();
  if (!cleanly) LogLine("Engine closed without a clean end");
  TProcesoLento::Cancela();
  m_login->Cancela();
  TGPSSimulado::Global().Stop();
  // The application that registered the callbacks is on its way out: the
  // engine calls nobody back from now on.
  EngineCallbacks().ClearAll();
  BorraVisor();
  TLogWriter::Install(nullptr);
  m_stage = 0;
}

// Must run before Close resets m_stage. m_placesCloseError stays empty when nothing was loaded or
// the save succeeded; otherwise it holds the translated text, a blank and the reason.
void TZuntemapEngineInterface::GuardaLugaresAlCerrar() {
  m_placesCloseError = "";
  DString reason;
  if (m_stage == 0 || Lugares().GuardaPendiente(reason)) return;
  TIdiomas::Global().TextoClave("{K79}", m_placesCloseError);
  m_placesCloseError << " " << reason;
  LogLine(("Places: " + std::string(m_placesCloseError.Get_str())).c_str());
}

// One instance for the whole process, made at the first call.
TEngineCompat& TZuntemapEngineInterface::Compat() {
  static TEngineCompat compat;
  return compat;
}

DString TZuntemapEngineInterface::GetExtraVersionInfo() const {
  return TIdiomas::Global().NombreMotor("Demo world");
}

void TZuntemapEngineInterface::Log(const char* text, bool) {
  LogLine(text != nullptr ? text : "");
}

void TZuntemapEngineInterface::RegistraGPS2(const char* text, bool) {
  LogLine(text != nullptr ? text : "");
}

// Gives the live setting, not a copy, or null when there is no training page.
TstringConfig* TZuntemapEngineInterface::GetTrainingConfig() {
  // "-" is the field-list editor's empty list: no training page either.
  const DString page = m_config.trainingPage.GetValor();
  return page.IsEmpty() || page.Strcmp("-") == 0 ? nullptr : &m_config.trainingPage;
}

// The list stays owned by this object; an index outside the table gives null.
TVectorComandas* TZuntemapEngineInterface::ListaComandas(int index) {
  return index >= 0 && index < kListCount ? m_lists[index] : nullptr;
}

// Fills the list and tells whether it holds anything. A null list is allowed when only that answer
// is wanted. An object takes precedence over the flags, so kToolsDataPages counts only without
// one.
bool TZuntemapEngineInterface::GetTools(TVectorComandas* list, TElementoGPS* object, uint32_t flags) {
  TVectorComandas local;
  TVectorComandas& tools = list != nullptr ? *list : local;
  tools.Vacia();
  if (object != nullptr) {
    FillToolsObject(tools);
  } else if ((flags & kToolsDataPages) != 0) {
    FillToolsDataPages(tools);
  } else {
    FillToolsMap(tools);
  }
  return tools.Count() > 0;
}

void TZuntemapEngineInterface::GetContextMenuMapa(TVectorComandas& list, uint32_t flags, TElementoGPS* object) {
  list.Vacia();
  if (object == nullptr) {
    FillContextMap(list);
    return;
  }
  // A chat message offers its delete (it asks first).
  if (object->GetTipo() == kTipoMensaje) {
    if (visor != nullptr && visor->Borrable(object)) list.Anyade_Comanda(kCmdDeleteObject);
    // A message that may not be deleted leaves the menu empty.
    return;
  }
  // A photo and a waypoint with attachments are shown by a tap: their
  // single command.
  const bool showable = object->GetTipo() == kTipoFoto ||
                        (object->GetTipo() == kTipoBaliza && !static_cast<TBaliza*>(object)->Adjuntos().empty());
  // For a photo, flags of 1024 give the attachments command alone and select the photo; flags of 0
  // give the same command followed by the object's tools.
  if (showable && (flags & kContextSingleCommand) != 0) {
    list.Anyade_Comanda(kCmdAttachments);
    if (visor != nullptr) visor->SetObjetoSeleccionado(object, -1, false);
    return;
  }
  if (showable) list.Anyade_Comanda(kCmdAttachments);
  FillToolsObject(list);
  // A track's or a route's chart.
  if (object->GetTipo() == kTipoTrack) list.Anyade_Comanda(kCmdTrackProfile);
  if (object->GetTipo() == kTipoRuta) list.Anyade_Comanda(kCmdRouteProfile);
  // The object's own menu offers its delete where the map view allows it.
  if (visor != nullptr && visor->Borrable(object)) list.Anyade_Comanda(kCmdDeleteObject);
}

void TZuntemapEngineInterface::GetContextMenuPolivData(TVectorComandas& list, int32_t field) {
  list.Vacia();
  list.Anyade_Comanda(230);
  // The field number travels as the command's text: field 7 gives "7".
  list.Anyade_Comanda(240, false, std::to_string(field).c_str());
  list.Anyade_Comanda(kCmdFieldSelector);
  // Zero or less means that the field has no command of its own.
  const int command = GetCommandCampoReg(field);
  if (command > 0) list.Anyade_Comanda(command);
}

// The leading :: calls the free function of the same name; without it the method would call
// itself. The same holds for the five methods that follow.
void TZuntemapEngineInterface::Set_Comandas_Disponibles_ToolBar_Wayfen_1(VectorS<int>& ids) const {
  ::Set_Comandas_Disponibles_ToolBar_Wayfen_1(ids);
}

void TZuntemapEngineInterface::Set_Comandas_Disponibles_ToolBar_Wayfen_2(VectorS<int>& ids) const {
  ::Set_Comandas_Disponibles_ToolBar_Wayfen_2(ids);
}

bool TZuntemapEngineInterface::NomComanda(int id, DString& name, void* unused) const {
  return ::NomComanda(id, name, unused);
}

bool TZuntemapEngineInterface::ComandaRepetitiva(int id) const {
  return ::ComandaRepetitiva(id);
}

bool TZuntemapEngineInterface::ComandaCierraMenu(int id) const {
  return ::ComandaCierraMenu(id);
}

DString TZuntemapEngineInterface::Nombre_Campo(int32_t field, int form) const {
  return ::Nombre_Campo(field, form);
}

void TZuntemapEngineInterface::EndMessageBox(int result) {
  Answer("EndMessageBox", result);
}

void TZuntemapEngineInterface::EndInputText(int result, const char* text) {
  Answer("EndInputText", result, nullptr, text);
}

// The chosen index is recorded as the answer's value.
void TZuntemapEngineInterface::EndAskRadio(int result, int index) {
  Answer("EndAskRadio", result, nullptr, nullptr, index);
}

void TZuntemapEngineInterface::EndLists(TElementoGPS* owner, int result, TElementoGPS* chosen,
                                        bool& keepOpen) {
  // The list is closed after every answer.
  keepOpen = false;
  Answer("EndLists", result, owner, nullptr, 0, chosen, EndsViewOf(visor, owner));
}

void TZuntemapEngineInterface::EndFileOpen(int result, const char* path, int typeIndex) {
  Answer("EndFileOpen", result, nullptr, path, typeIndex);
  // Termina has to come before TomaAbierto, which hands over the object that the finished request
  // brought, if there is one.
  TPeticionesArchivo::Global().Termina(result, path);
  // A file opened is shown: the map goes to what it brought, marked.
  TElementoGPS* opened = TPeticionesArchivo::Global().TomaAbierto();
  if (opened == nullptr || visor == nullptr || !visor->IsValidObject(opened)) return;
  visor->SetObjetoSeleccionado(opened);
  visor->SetFocus_Objeto_Coords(true);
}

void TZuntemapEngineInterface::EndProperties(TElementoGPS* object, int code) {
  // The check of the object is made here, before TerminaEdicion can change anything about it. Only
  // code 1 ends the edit as accepted.
  Answer("EndProperties", code, object, nullptr, 0, nullptr, EndsViewOf(visor, object));
  TerminaEdicion(object, code == 1);
}

void TZuntemapEngineInterface::EndAskGeoCode(int result, TGeoCode* place) {
  Answer("EndAskGeoCode", result, place);
}

DString TZuntemapEngineInterface::SolicitudLogin(const char* service) {
  return m_login->Solicitud(service);
}
