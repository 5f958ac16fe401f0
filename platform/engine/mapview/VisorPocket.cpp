/*
 * Carries out the commands given to the map view and answers how they and their buttons stand. A
 * command first runs the action set for its id, then goes down a chain of handlers, from the
 * view's own to the data commands and last the recent files, until one knows it; the outcome is
 * logged. Most helpers hang on the configuration: until SetConfig gives one, the commands that
 * need it fail. The rest serves the pages around the map: picking a place or course, the scale
 * bar, the name of the map in view and the start of another program.
 */
#include "VisorPocket.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Campos.h"
#include "CamposGlobal.h"
#include "CjtoFotos.h"
#include "ComandasCatalogo.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "ElementosGPS.h"
#include "EngineClock.h"
#include "EngineRegistrations.h"
#include "EngineRequests.h"
#include "GestorAjustes.h"
#include "PeticionesArchivo.h"
#include "GPSSimulado.h"
#include "IDC.h"
#include "Idioma.h"
#include "InAppAds.h"
#include "LogWriter.h"
#include "ServicioTiempo.h"

#include "windows.h"
#include "winproc.h"

namespace {

// Said before the reason when a recent file does not open.
constexpr const char* kTextoRecienteFallido = "{N13}";
// Told when there is no recorded track to save.
constexpr const char* kTextoSinTrack = "{N15}";

std::vector<WCHAR> Wide(const std::string& text) {
  // With -1 as the length, n counts the closing null too. A failed conversion gives 0 and the
  // result is then an empty string, still terminated.
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
  std::vector<WCHAR> wide(size_t(n > 0 ? n : 1), 0);
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), n);
  return wide;
}

// Tells the program that the look changed (the road mode's menus).
class TAvisoAspecto : public TBasePostExecute {
 protected:
  void Execute() override { EngineCallbacks().skinChanged.Fire(); }
};

}  // namespace

TVisor_ZuntemapPocket::TVisor_ZuntemapPocket(TDatos_Zuntemap* datos)
    : TVisor_Zuntemap_Comun(datos), m_fotos(std::make_unique<TCjtoFotos>()) {}

TVisor_ZuntemapPocket::~TVisor_ZuntemapPocket() {
  // The chosen course sits in a global table that outlives this view, so it is released here if
  // EligeRumbo set it.
  if (m_rumboElegido) TTablaCampos::Global().Suelta(kCampoRumbo);
}

// Made on first use and owned by the view. The pointer handed out holds only until SetConfig is
// given another configuration.
InAppAdsController* TVisor_ZuntemapPocket::GetInAppAdsController() {
  if (m_config == nullptr) return nullptr;
  if (m_ads == nullptr) m_ads = std::make_unique<InAppAdsController>(m_config);
  return m_ads.get();
}

// Made on first request, like the banners' controller. PintaEncima looks at m_tiempo itself, so
// painting does not create the service.
TServicioTiempo* TVisor_ZuntemapPocket::GetServicioTiempo() {
  if (m_config == nullptr) return nullptr;
  if (m_tiempo == nullptr) m_tiempo = std::make_unique<TServicioTiempo>(m_config);
  return m_tiempo.get();
}

bool TVisor_ZuntemapPocket::PideTiempo() {
  TServicioTiempo* service = GetServicioTiempo();
  if (service == nullptr) return false;
  // The weather is asked for the receiver's position, not for the centre of the view.
  const TPosicionGPS pos = TGPSSimulado::Global().Posicion();
  return service->Pide(pos.lat, pos.lon);
}

// Notes the id and gives the same preset answer for every command.
bool TVisor_ZuntemapPocket::PreCommandLog(const TCommandZuntemapadv& command) {
  m_preLog.push_back(command.idComanda);
  return m_preCommandLog;
}

int TVisor_ZuntemapPocket::EjecutaComanda(TCommandZuntemapadv& command) {
  // The view's own commands and the actions set for an id do their part;
  // the answer is the one set for the id, else whether the part was done.
  // A command that nothing here acts on is not handled: it answers 0 and
  // says so in the log, so that no caller shows a result that never came.
  const bool acted = RunAccion(command);
  // Runs even when an action was found: an action adds to the view's own part and does not replace
  // it.
  const int own = ComandaPropia(command);
  // A command of the view that failed answers 0 even if an action ran; the action counts only for
  // ids the view does not know.
  int result = own == kPropiaHecha || (own == kNoPropia && acted) ? 1 : 0;
  auto set = m_resultados.find(command.idComanda);
  if (set != m_resultados.end()) {
    // A preset result changes only the answer, since the command has already had its effect. Its
    // object is handed over only while it is still valid.
    result = set->second.first;
    if (set->second.second != nullptr && IsValidObject(set->second.second))
      command.objeto = set->second.second;
  } else if (own == kNoPropia && !acted) {
    LogNoManejada(command.idComanda);
  }
  // Logged last, so the record shows the command as the action and the handlers left it, for
  // instance with the track that GuardaTrack puts in objeto.
  m_log.push_back({command.idComanda, command.argumento.Get_str(), command.objeto, command.flag,
                   command.valor, command.extra, result});
  return result;
}

bool TVisor_ZuntemapPocket::RunAccion(TCommandZuntemapadv& command) {
  auto action = m_acciones.find(command.idComanda);
  if (action == m_acciones.end()) return false;
  // A copy: the action may set another one for the same id.
  const std::function<void(TCommandZuntemapadv&)> run = action->second;
  run(command);
  return true;
}

void TVisor_ZuntemapPocket::LogNoManejada(int id) {
  char line[64];
  std::snprintf(line, sizeof line, "Map view: command %d not handled", id);
  LogLine(line);
}

// Answers kPropiaHecha, kPropiaFallida or, when the whole chain down to ComandaReciente does not
// know the id, kNoPropia.
int TVisor_ZuntemapPocket::ComandaPropia(TCommandZuntemapadv& command) {
  switch (command.idComanda) {
    case kCmdZoomIn:
      // Half the metres per pixel is twice the zoom. SetEscala clamps the value, so at the limit
      // the command still counts as done.
      SetEscala(GetEscala() / 2.0);
      return kPropiaHecha;
    case kCmdZoomOut:
      SetEscala(GetEscala() * 2.0);
      return kPropiaHecha;
    case kCmdShowOnMap: {
      TElementoGPS* obj = command.objeto != nullptr ? command.objeto : GetObjetoSeleccionado();
      TPuntoCoord at;
      if (!IsValidObject(obj) || !PosicionObjeto(obj, at)) return kPropiaFallida;
      // The selection must be set first, because SetFocus_Objeto_Coords takes its object from
      // there. Passing true centres the object even if it is already visible, and the view stops
      // following the position.
      SetObjetoSeleccionado(obj);
      return SetFocus_Objeto_Coords(true) ? kPropiaHecha : kPropiaFallida;
    }
    case kCmdDeleteObject:
      return ComandaBorrar(command);
    case kCmdOnRoadOffRoad:
      if (m_config == nullptr) return kPropiaFallida;
      // Switches between 0 and 1; any value other than 1 becomes 1.
      m_config->roadMode.SetValor(m_config->roadMode.GetValor() == 1 ? 0 : 1);
      // The other mode has a look and menus of its own: on its next beat the
      // engine tells the program so, once the command's own pages are gone.
      TBasePostExecute::Post(new TAvisoAspecto);
      return kPropiaHecha;
    case kCmdView3D:
      SiguienteModo3D();
      return kPropiaHecha;
    case kCmdMapMode:
      m_modoCursor = !m_modoCursor;
      // Only switching on moves the cursor; switching off leaves it where it is.
      if (m_modoCursor) CursorAlCentro();
      return kPropiaHecha;
    case kCmdMoveMap:
      SetGiroConArrastre(false);
      return kPropiaHecha;
    case kCmdRotateMap:
      SetGiroConArrastre(true);
      return kPropiaHecha;
    case kCmdAutoCentre:
      // Following again brings the vehicle back to its place on the screen.
      SetSiguePosicion(!SiguePosicion());
      return kPropiaHecha;
    case kCmdDayNight:
      return ModoNoche(command) ? kPropiaHecha : kPropiaFallida;
    default:
      return ComandaDatos(command);
  }
}

int TVisor_ZuntemapPocket::ComandaDatos(TCommandZuntemapadv& command) {
  switch (command.idComanda) {
    case kCmdTrackRecord:
    case kCmdTrackStop:
    case kCmdTrackPause:
      return ComandaGrabador(command.idComanda);
    case kCmdSaveTrack:
      return GuardaTrack(command);
    case kCmdTrackActivate:
      // Activate and end are turned into record and stop, as ComandaGrabador knows just those ids
      // and pause.
      return ComandaGrabador(kCmdTrackRecord);
    case kCmdTrackEnd:
      return ComandaGrabador(kCmdTrackStop);
    case kCmdWeather:
      return PideTiempo() ? kPropiaHecha : kPropiaFallida;
    case kCmdFriends:
      return AbreChatAmigo(command) ? kPropiaHecha : kPropiaFallida;
    case kCmdAttachments:
      return MuestraAdjuntos(command.objeto != nullptr ? command.objeto : GetObjetoSeleccionado()) ? kPropiaHecha
                                                                                                : kPropiaFallida;
    case kCmdConnectGps:
      // The receiver goes off, or on again from the start of its drive.
      if (TGPSSimulado::Global().Running()) {
        TGPSSimulado::Global().Stop();
      } else {
        TGPSSimulado::Global().Start();
      }
      return kPropiaHecha;
    case kCmdOpenFile:
      if (m_config == nullptr) return kPropiaFallida;
      TPeticionesArchivo::Global().PideAbrir(*GetDatos(), *m_config);
      return kPropiaHecha;
    default:
      return ComandaReciente(command.idComanda);
  }
}

int TVisor_ZuntemapPocket::GuardaTrack(TCommandZuntemapadv& command) {
  TElementoGPS* track = m_grabador != nullptr ? m_grabador->Track() : nullptr;
  if (track == nullptr || !IsValidObject(track)) {
    DString text;
    TIdiomas::Global().TextoClave(kTextoSinTrack, text);
    PideMessageBox(text.Get_str(), "", kMessageBoxNoWait, 0, nullptr);
    return kPropiaFallida;
  }
  VectorP<TElementoGPS> one(1, 1, false);
  one.Insert(track);
  DString error;
  if (!GetDatos()->Guarda_Elementos(one, true, &error)) {
    PideMessageBox(error.Get_str(), "", kMessageBoxNoWait, 0, nullptr);
    return kPropiaFallida;
  }
  // Hands the saved track back to the caller through the command.
  command.objeto = track;
  return kPropiaHecha;
}

// Recent files have consecutive ids: kCmdRecentFile + 2 is the third entry. An id outside the
// range is not a command of the view, while one inside it with no entry in the list is a failed
// one.
int TVisor_ZuntemapPocket::ComandaReciente(int id) {
  const int index = id - kCmdRecentFile;
  if (index < 0 || m_config == nullptr || index >= m_config->recentFiles.MaxEntries()) return kNoPropia;
  TConfigRecent& recent = m_config->recentFiles;
  recent.ReadRecents();
  if (index >= recent.recents.Count()) return kPropiaFallida;
  // The name is copied, as it is still needed after the file has been opened, and At counts from
  // the list's own BaseIndex.
  const DString file = *recent.recents.At(recent.recents.BaseIndex() + index);
  if (file.IsEmpty()) return kPropiaFallida;
  DString error;
  if (GetDatos()->AbreArchivo(file, error) <= 0) {
    // A file gone or damaged since it was opened: the user hears why.
    DString text;
    TIdiomas::Global().TextoClave(kTextoRecienteFallido, text);
    text << "\n" << error;
    PideMessageBox(text.Get_str(), "", kMessageBoxNoWait, 0, nullptr);
    return kPropiaFallida;
  }
  // Only a file that did open is entered in the list again.
  recent.Nuevo_Archivo(file.Get_str());
  return kPropiaHecha;
}

// Without a configuration there is no settings store: the answer is null and error says why.
TElementoGPS* TVisor_ZuntemapPocket::GetConfigManager(DString& error, int id, const char* name) {
  if (m_ajustes == nullptr) {
    error = TIdiomas::Global().NombreMotor("The settings cannot be opened: the map view has no settings store");
    return nullptr;
  }
  return m_ajustes->Objeto(error, id, name);
}

void TVisor_ZuntemapPocket::SetConfig(TConfig* config) {
  // The banners' controller reads the configuration it was made over: a
  // new one gets its own controller (the old one stops its downloads).
  if (config != m_config) {
    // Dropped while m_config still holds the old configuration; GetInAppAdsController and
    // GetServicioTiempo make new ones when next asked.
    m_ads.reset();
    m_tiempo.reset();
  }
  // Must come before m_config is assigned, or the comparison would find no change.
  if (config != m_config) m_ajustes.reset(config != nullptr ? new TGestorAjustes(*config) : nullptr);
  m_config = config;
  // Unlike the other helpers, the recorder is made anew on every call, even for the same
  // configuration. It also needs the data, so it may stay null with a configuration set.
  m_grabador.reset(config != nullptr && GetDatos() != nullptr ? new TGrabadorTrack(*GetDatos(), *config) : nullptr);
}

int TVisor_ZuntemapPocket::ComandaGrabador(int id) {
  if (m_grabador == nullptr) return kPropiaFallida;
  // Stays false for an id that is none of the three, which then fails.
  bool done = false;
  if (id == kCmdTrackRecord) done = m_grabador->Graba();
  if (id == kCmdTrackStop) done = m_grabador->Para();
  if (id == kCmdTrackPause) done = m_grabador->Pausa();
  return done ? kPropiaHecha : kPropiaFallida;
}

bool TVisor_ZuntemapPocket::ModoNocheActivo() const {
  return m_config != nullptr && m_config->nightMode.IsOn();
}

// True only when this call brought the view back. A setting of 5 waits until 5000 ms have passed
// since the last touch; zero or less turns the return off.
bool TVisor_ZuntemapPocket::RecentraTrasArrastre(bool guiando) {
  if (!guiando || m_config == nullptr) return false;
  const int seconds = m_config->autoCentreSeconds.GetValor();
  if (seconds <= 0 || !VuelveTrasArrastre(static_cast<uint32_t>(seconds) * 1000u)) return false;
  LogLine("Map: back on the vehicle after a pan");
  return true;
}

bool TVisor_ZuntemapPocket::ModoNoche(const TCommandZuntemapadv& command) {
  if (m_config == nullptr) return false;
  // No argument toggles the mode, "0" sets day and any other text sets night.
  const bool night = command.argumento.Length() == 0 ? !m_config->nightMode.IsOn()
                                                      : command.argumento.Strcmp("0") != 0;
  m_config->nightMode.SetValor(night);
  return true;
}

void TVisor_ZuntemapPocket::SetAccionComanda(int id, std::function<void(TCommandZuntemapadv&)> action) {
  // An empty function removes the entry, so RunAccion reports again that nothing acted.
  if (action) {
    m_acciones[id] = std::move(action);
  } else {
    m_acciones.erase(id);
  }
}

// Only notes the request and gives the preset answer; nothing is closed here.
bool TVisor_ZuntemapPocket::Salir(bool preguntar) {
  m_salir.push_back(preguntar);
  return m_puedeSalir;
}

int TVisor_ZuntemapPocket::SubOperacion(int kind, int value) {
  m_subOperaciones.emplace_back(kind, value);
  return kind >= 0 && kind <= 9 ? 1 : 0;
}

bool TVisor_ZuntemapPocket::OpenPhotoFolder() {
  if (m_config == nullptr || m_config->photoFolder.GetValor().Length() == 0) return false;
  // The macros are expanded in a copy, so the setting keeps them as written.
  DString folder = m_config->photoFolder.GetValor();
  m_config->Decodifica_MacrosZuntemap(folder);
  m_fotos->Abre({folder.Get_str(), CarpetaFotosDemo().Get_str()});
  ++m_aperturasFotos;
  return true;
}

void TVisor_ZuntemapPocket::EndImagePicker(const char* file) {
  m_imagenElegida = file != nullptr ? file : "";
}

void TVisor_ZuntemapPocket::EstadoComanda(const TCommandZuntemapadv& command, int& kind,
                                          bool& checked, bool& visible, bool& enabled) const {
  TEstadoComanda state;
  ::TEstadoComanda engine;  // the engine's command-state table
  // The first source that knows the command wins: a state set for it, then the engine's table,
  // then the view's own condition. The argument is part of the key, so a state set for "" does not
  // apply to the same id with "1".
  auto set = m_estados.find({command.idComanda, command.argumento.Get_str()});
  if (set != m_estados.end()) {
    state = set->second;
  } else if (TCommandStates::Global().Busca(command.idComanda, command.argumento.Get_str(), engine)) {
    state.kind = engine.tipo;
    state.checked = engine.marcado != 0;
    state.visible = engine.visible != 0;
    state.enabled = engine.habilitado != 0;
  } else if (command.idComanda == kCmdZoomIn) {
    // The button goes off at the limit, where SetEscala would clamp the step away.
    state.enabled = GetEscala() > kEscalaMin;
  } else if (command.idComanda == kCmdZoomOut) {
    state.enabled = GetEscala() < kEscalaMax;
  } else if (m_grabador != nullptr && command.idComanda == kCmdTrackRecord) {
    state.checked = m_grabador->Estado() == TGrabadorTrack::kGrabando;
  } else if (m_grabador != nullptr && command.idComanda == kCmdTrackStop) {
    state.checked = m_grabador->Estado() == TGrabadorTrack::kParado;
  } else if (m_grabador != nullptr && command.idComanda == kCmdTrackPause) {
    state.checked = m_grabador->Estado() == TGrabadorTrack::kPausado;
  } else if (command.idComanda == kCmdView3D) {
    state.kind = 1;
    state.checked = GetModo3D() != 0;
  } else if (command.idComanda == kCmdMapMode) {
    state.kind = 1;
    state.checked = m_modoCursor;
  } else if (command.idComanda == kCmdAutoCentre) {
    state.kind = 1;
    state.checked = SiguePosicion();
  } else if (command.idComanda == kCmdMoveMap || command.idComanda == kCmdRotateMap) {
    state.kind = 1;
    // Comparing the two booleans checks exactly one of the pair: with turning off, move is checked
    // and rotate is not.
    state.checked = GiroConArrastre() == (command.idComanda == kCmdRotateMap);
  }
  kind = state.kind;
  checked = state.checked;
  visible = state.visible;
  enabled = state.enabled;
}

void TVisor_ZuntemapPocket::SetToolMode(int mode) {
  // Read before toolMode changes, as it tells which mode is being left.
  const bool picking = toolMode == kModoElegirLugar || toolMode == kModoElegirRumbo;
  toolMode = mode;
  // The chosen course lasts only while the course-picking mode does. Going from one picking mode
  // to the other releases it but keeps the cursor.
  if (mode != kModoElegirRumbo && m_rumboElegido) {
    TTablaCampos::Global().Suelta(kCampoRumbo);
    m_rumboElegido = false;
  }
  if (picking && mode != kModoElegirLugar && mode != kModoElegirRumbo) {
    // The picking page is gone: its cursor and the cursor mode go with it.
    BorraCursor();
    m_modoCursor = false;
  }
}

bool TVisor_ZuntemapPocket::EligeRumbo(int x, int y) {
  TPuntoCoord from, to;
  double course = 0.0;
  // The course is measured from the vehicle's position or, when none is known, from the centre of
  // the view.
  if (!GetPosicion(from, course)) {
    const demo::TLonLat centre = GetCentro();
    from = TPuntoCoord(centre.lon, centre.lat);
  }
  PantallaACoords(x, y, to);
  const double bearing = RumboGrados(from.Lon(), from.Lat(), to.Lon(), to.Lat());
  char text[16];
  // A bearing of 359.6 rounds to 360, which the remainder shows as "0"; the number stored stays
  // 359.6.
  std::snprintf(text, sizeof text, "%d", static_cast<int>(std::lround(bearing)) % 360);
  TTablaCampos::Global().FijaNumero(kCampoRumbo, bearing, text, kUniGrados);
  m_rumboElegido = true;
  return true;
}

void TVisor_ZuntemapPocket::SetResultadoComanda(int id, int result, TElementoGPS* object) {
  // The pointer is kept as it is, which is why EjecutaComanda checks it before each use.
  m_resultados[id] = {result, object};
}

void TVisor_ZuntemapPocket::SetEstadoComanda(int id, const char* argument, const TEstadoComanda& state) {
  m_estados[{id, argument != nullptr ? argument : ""}] = state;
}

// Clears the records only: actions, preset results and states stay in force.
void TVisor_ZuntemapPocket::BorraRegistros() {
  m_preLog.clear();
  m_log.clear();
  m_salir.clear();
  m_subOperaciones.clear();
}

// p1 and p2 come in as the room for the scale bar; on success p2 stays and p1.x moves to the bar's
// left end. On false all four are left unchanged.
bool TVisor_ZuntemapPocket::DatosEscala(TPointIG& p1, TPointIG& p2, DString& text,
                                        double& metres) const {
  const int room = p2.x - p1.x;
  if (room <= 0) return false;
  const double fits = room * GetEscala();
  if (fits < 1.0) return false;
  // The longest of 1, 2 and 5 times a power of ten that fits.
  const double power = std::pow(10.0, std::floor(std::log10(fits)));
  // With 200 pixels at 3 m each, 600 m fit: the power is 100, 5 * 100 fits, so the bar is 500 m
  // long and 167 pixels wide.
  double length = power;
  if (5.0 * power <= fits) length = 5.0 * power;
  else if (2.0 * power <= fits) length = 2.0 * power;
  const int pixels = static_cast<int>(std::lround(length / GetEscala()));
  p1.x = p2.x - std::min(pixels, room);
  metres = length;
  char line[32];
  if (length >= 1000.0)
    std::snprintf(line, sizeof(line), "%g km", length / 1000.0);
  else
    std::snprintf(line, sizeof(line), "%g m", length);
  text = line;
  return true;
}

bool TVisor_ZuntemapPocket::CurrentFileName(DString& name) const {
  const TElementoGPS* maps = GetDatos()->GetCarpetaMapas();
  const demo::TLonLat centre = GetCentro();
  const TMapaFichero* found = nullptr;
  for (int i = 0; maps != nullptr && i < maps->NumHijos(); ++i) {
    // The type is tested before the cast below; only active maps directly in the folder count.
    if (maps->Hijo(i)->GetTipo() != kTipoMapa || !maps->Hijo(i)->IsActive()) continue;
    const TMapaFichero* map = static_cast<const TMapaFichero*>(maps->Hijo(i));
    const demo::TLonLat sw = map->SurOeste(), ne = map->NorEste();
    if (centre.lon < sw.lon || centre.lon > ne.lon || centre.lat < sw.lat || centre.lat > ne.lat) continue;
    // A raster map gives way to any later map that covers the centre, while the first one that is
    // not raster stays.
    if (found == nullptr || found->EsRaster()) found = map;
  }
  if (found == nullptr) return false;
  name = found->Fichero();
  return true;
}

void TVisor_ZuntemapPocket::SetRadar(const TRadar& radar) {
  m_radar = radar;
  m_hayRadar = true;
}

// Until SetRadar has been called, answers false and leaves radar untouched.
bool TVisor_ZuntemapPocket::GetRadar(TRadar& radar) const {
  if (!m_hayRadar) return false;
  radar = m_radar;
  return true;
}

// Answers as soon as the program has been started and does not wait for it to end.
bool TVisor_ZuntemapPocket::ArrancaPrograma(const char* file, const char* arguments, DString& error) {
  if (file == nullptr || file[0] == 0) {
    error = TIdiomas::Global().NombreMotor("No program to start");
    return false;
  }
  // The command line: the program, quoted, then the arguments.
  std::string line = std::string("\"") + file + "\"";
  if (arguments != nullptr && arguments[0] != 0) line += std::string(" ") + arguments;
  std::vector<WCHAR> program = Wide(file);
  // CreateProcessW may write into its command line, so it gets a buffer of its own and not a
  // constant string.
  std::vector<WCHAR> commandLine = Wide(line);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(program.data(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &info)) {
    error = TIdiomas::Global().Rellena("{K332}", {DString(file)});
    return false;
  }
  // Closing the handles does not end the program; it only gives up this process's hold on it.
  CloseHandle(info.hProcess);
  if (info.hThread != nullptr) CloseHandle(info.hThread);
  error = "";
  return true;
}
