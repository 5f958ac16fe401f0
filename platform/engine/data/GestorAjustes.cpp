// The settings objects over the engine's configuration and the edit that
// spans them.
#include "GestorAjustes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Campos.h"
#include "CamposAjustes.h"
#include "CamposGlobal.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "ConfigFile.h"
#include "DemoWorld.h"
#include "EngineDevice.h"
#include "FiltroCategorias.h"
#include "Idioma.h"
#include "SafeSave.h"
#include "StoreNotices.h"
#include "StringNomFitx.h"

namespace {

// The longest path a folder or file setting takes, in bytes.
constexpr int kMaxRuta = 260;
// The longest theme name.
constexpr int kMaxTema = 32;

// Gives the internal name of the group a command opens, for Objeto to look up. Groups not listed
// here, such as "vehicle" or "files", can be reached only by passing their name.
const char* NombrePorComanda(int id) {
  switch (id) {
    case kCmdBrightness: return "brightness";
    case kCmdSettings: return "general";
    case kCmdMapSettings: return "map";
    case kCmdAudio: return "audio";
    case kCmdAutonomy: return "autonomy";
    case kCmdGpsSettings: return "gps";
    default: return nullptr;
  }
}

// The row keeps a pointer to the setting and not its value, so the configuration must outlive the
// row. Both limits are inclusive and are enforced in TAjustesConfig::Escribe.
TAjuste Entero(int32_t campo, int32_t tipo, TvarConfig& setting, int32_t minimo, int32_t maximo) {
  TAjuste a;
  a.campo = campo;
  a.tipo = tipo;
  a.entero = &setting;
  a.minimo = minimo;
  a.maximo = maximo;
  return a;
}

TAjuste Check(int32_t campo, TvarConfig& setting) {
  return Entero(campo, TAjustesConfig::kTipoCheck, setting, 0, 1);
}

TAjuste Opciones(int32_t campo, TvarConfig& setting, int32_t minimo, std::vector<const char*> opciones) {
  // The stored number is the position in the list plus the minimum: five options from 0 allow 0 to
  // 4. Reordering a list therefore changes what values already saved mean.
  TAjuste a = Entero(campo, TAjustesConfig::kTipoTexto, setting, minimo,
                     minimo + static_cast<int32_t>(opciones.size()) - 1);
  a.opciones = std::move(opciones);
  return a;
}

TAjuste Nivel(int32_t campo, TvarConfig& setting) {
  TAjuste a = Entero(campo, TAjustesConfig::kTipoNivel, setting, 0, 100);
  // Marks the row so that TGestorAjustes::Aplica passes a new level on to the device as well as
  // storing it.
  a.dispositivo = true;
  return a;
}

TAjuste Texto(int32_t campo, int32_t tipo, TstringConfig& setting, int32_t largo) {
  TAjuste a;
  a.campo = campo;
  a.tipo = tipo;
  a.texto = &setting;
  a.largo = largo;
  return a;
}

// The ids of the first entry of a data-pages string ("name:ids" or bare
// ids, "-" for none): the fields of the map's data bar.
std::string PrimeraPagina(const std::string& pages) {
  // Without a ';' find returns npos and substr takes the whole string. "Main:12,7;Other:3" is cut
  // to "Main:12,7" and then, past the colon, to "12,7".
  std::string first = pages.substr(0, pages.find(';'));
  const size_t colon = first.find(':');
  if (colon != std::string::npos) first = first.substr(colon + 1);
  return first == "-" ? std::string() : first;
}

// The names of a list of field ids, as the data bar titles them: whole
// names for one or two fields, short ones for more.
DString NombresDeCampos(const std::string& ids) {
  std::vector<int32_t> fields;
  for (size_t at = 0; at < ids.size();) {
    // The min turns "no more commas" into the end of the string, so the last id is read and the
    // next step ends the loop.
    const size_t comma = std::min(ids.find(',', at), ids.size());
    const int32_t field = static_cast<int32_t>(std::atoi(ids.substr(at, comma - at).c_str()));
    // atoi gives 0 for an empty or non-numeric piece, so "12,,x,7" yields just 12 and 7.
    if (field > 0) fields.push_back(field);
    at = comma + 1;
  }
  constexpr size_t kCamposConNombreEntero = 2;
  DString names;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) names << ", ";
    names << Nombre_Campo(fields[i], fields.size() <= kCamposConNombreEntero ? 1 : 2);
  }
  return names;
}

// A whole number as a user reads it in a message.
DString Numero(int32_t n) {
  DString text;
  text << static_cast<int>(n);
  return text;
}

TAjuste SubNivel(int32_t campo, TElementoGPS* object) {
  TAjuste a;
  a.campo = campo;
  a.tipo = TAjustesConfig::kTipoObjeto;
  a.objeto = object;
  return a;
}

// The check of one POI category, over the setting of the hidden ones.
TAjuste CategoriaVisible(int32_t id, TstringConfig& hidden) {
  TAjuste a;
  // Each category gets a field id of its own, the base plus its id, while all these rows share one
  // text setting. Code that handles rows must test categoria before texto for that reason.
  a.campo = kCampoCategoriaPOI + id;
  a.tipo = TAjustesConfig::kTipoCheck;
  a.texto = &hidden;
  a.categoria = id;
  a.maximo = 1;
  return a;
}

// The setting lists what is hidden, so a category missing from it, as with an empty list, is
// shown.
bool CategoriaMostrada(const TAjuste& a) {
  return filtro_categorias::Ocultas(a.texto->GetValor().Get_str()).count(a.categoria) == 0;
}

// A row that shows a value of the device rather than a setting.
bool SoloLectura(const TAjuste& a) {
  return a.entero == nullptr && a.texto == nullptr && a.real == nullptr && a.objeto == nullptr;
}

// A path inside the application-data folder is shown from its macro, as
// the configuration's folder macros read it back.
void ConMacroAppData(DString& path) {
  TStringNomFitx appData;
  if (!appData.Set_Path_AppData() || appData.IsEmpty()) return;
  const int n = appData.Length();
  if (path.Length() < n || path.SubString(0, n).Strcmp(appData.Get_str()) != 0) return;
  // The match must end at a folder border: with "C:\Data" as the folder, "C:\Data\a" is shortened
  // to "%APPDATA%\a" but "C:\Database" is left whole.
  if (path.Length() > n && path.Get_str()[n] != '\\') return;
  DString shown("%APPDATA%");
  shown << path.SubString(n);
  path = shown;
}

// Refuses control characters, line breaks and tabs among them; bytes above 0x7F pass, so UTF-8
// text is accepted.
bool TextoValido(const DString& text) {
  for (int i = 0; i < text.Length(); ++i) {
    const auto c = static_cast<unsigned char>(text.Get_str()[i]);
    if (c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

}  // namespace

// --- One group of settings --------------------------------------------------------

TAjustesConfig::TAjustesConfig(TGestorAjustes& gestor, const char* name, const char* title, bool inmediato)
    : TElementoGPS(kTipoCarpeta, name), m_gestor(gestor), m_titulo(title), m_inmediato(inmediato) {}

// Translates the title at each call, so the shown name follows the language, while the name given
// to the base class stays the fixed key that Objeto compares.
void TAjustesConfig::GetName(DString& name) const {
  name = TIdiomas::Global().NombreMotor(m_titulo.Get_str());
}

// Returns the address of the row inside m_ajustes. TGestorAjustes remembers these addresses while
// changes are pending, so rows must not be added or moved during an edit.
const TAjuste* TAjustesConfig::Busca(int32_t field) const {
  for (const TAjuste& a : m_ajustes) {
    if (a.campo == field) return &a;
  }
  return nullptr;
}

void TAjustesConfig::GetFields(TCampos& fields) {
  fields.lista.Clear(true);
  for (const TAjuste& a : m_ajustes) fields.lista.Insert(TDatosCampo(a.campo));
}

int32_t TAjustesConfig::GetFieldKind(int32_t field) const {
  const TAjuste* a = Busca(field);
  if (a == nullptr) return TElementoGPS::GetFieldKind(field);
  // Number rows report the magnitude of their field instead of the row's own type.
  if (a->tipo == kTipoNumero) return Magnitud_Campo(field);
  return a->tipo;
}

// Fills the value from whichever source the row has. The order of the tests matters: category rows
// and field lists also have texto set, so they must be caught before the plain text case, which
// would show their raw string.
void TAjustesConfig::Retorna_Val_Campo(int32_t field, TValCampo& value, bool flag1, bool optionForm) {
  value.Vacia();
  const TAjuste* a = Busca(field);
  if (a == nullptr) {
    TElementoGPS::Retorna_Val_Campo(field, value, flag1, optionForm);
    return;
  }
  if (SoloLectura(*a)) {
    // Rows without a setting take their current value from the global field table.
    TTablaCampos::Global().Valor(field, value);
    return;
  }
  value.hayValor = 1;
  value.unidad = a->unidad;
  if (a->objeto != nullptr) {
    value.objeto = a->objeto;
    a->objeto->GetName(value.texto);
  } else if (a->categoria != 0) {
    const int shown = CategoriaMostrada(*a) ? 1 : 0;
    value.numero = shown;
    value.texto = shown;
  } else if (a->listaCampos) {
    value.texto = NombresDeCampos(ListaEnUso(*a));
  } else if (a->texto != nullptr) {
    value.texto = a->texto->GetValor();
    if (a->tipo == kMagDirectorio || a->tipo == kMagFichero) ConMacroAppData(value.texto);
  } else if (a->real != nullptr) {
    value.numero = a->real->GetValor();
    char text[32];
    // %g drops needless zeros: 90.0 shows as "90" and 90.5 as "90.5".
    std::snprintf(text, sizeof text, "%g", value.numero);
    value.texto = text;
  } else {
    const int32_t n = a->entero->GetValor();
    value.numero = n;
    const int index = n - a->minimo;
    // A stored number outside the list, for example from an edited configuration, is shown as a
    // plain number instead of indexing past the options.
    if (!a->opciones.empty() && index >= 0 && index < static_cast<int>(a->opciones.size())) {
      value.texto = TIdiomas::Global().NombreMotor(a->opciones[size_t(index)]);
    } else {
      value.texto = static_cast<int>(n);
    }
  }
}

std::string TAjustesConfig::ListaEnUso(const TAjuste& a) const {
  const std::string chosen = a.texto->GetValor().Get_str();
  // A chosen list may carry a page's head ("name:ids") or be "-", none.
  if (!chosen.empty()) return PrimeraPagina(chosen);
  // Until the user chooses a list, the data bar shows the data pages'
  // first; any other list shows none.
  if (a.campo != kCampoCamposBarra) return std::string();
  return PrimeraPagina(m_gestor.Config().dataPages.GetValor().Get_str());
}

int TAjustesConfig::GetFieldEditMode(int32_t field) const {
  const TAjuste* a = Busca(field);
  return a != nullptr && !SoloLectura(*a) ? 1 : 0;
}

bool TAjustesConfig::HasFieldOptions(int32_t field) const {
  const TAjuste* a = Busca(field);
  return a != nullptr && !a->opciones.empty();
}

void TAjustesConfig::GetFieldOptions(int, int32_t field, VectorP<TValCampo>& options) {
  const TAjuste* a = Busca(field);
  if (a == nullptr) return;
  for (size_t i = 0; i < a->opciones.size(); ++i) {
    auto* choice = new TValCampo;
    choice->hayValor = 1;
    // The number is the value to store, not the list position, so a choice can be handed straight
    // back to SetFieldValue.
    choice->numero = a->minimo + static_cast<int32_t>(i);
    choice->texto = TIdiomas::Global().NombreMotor(a->opciones[i]);
    options.Insert(choice);
  }
}

// Gives the key and the raw string of a field list, where Retorna_Val_Campo gives the readable
// names of its fields.
bool TAjustesConfig::GetFieldSetting(int32_t field, DString& setting, DString& settingText) {
  const TAjuste* a = Busca(field);
  if (a == nullptr || !a->listaCampos) return TElementoGPS::GetFieldSetting(field, setting, settingText);
  setting = a->texto->Key();
  settingText = a->texto->GetValor();
  return true;
}

TElementoGPS* TAjustesConfig::GetFieldObject(int32_t field) const {
  const TAjuste* a = Busca(field);
  return a != nullptr ? a->objeto : nullptr;
}

bool TAjustesConfig::SetFieldValue(int32_t field, const TValCampo& value, DString& error) {
  const TAjuste* a = Busca(field);
  // Rows that open a group or show a device value have nothing to write here, so the base class
  // answers for them.
  if (a == nullptr || a->objeto != nullptr || SoloLectura(*a)) return TElementoGPS::SetFieldValue(field, value, error);
  if (!value.TieneValor()) {
    error = TIdiomas::Global().Rellena("{K327}", {Nombre_Campo(field)});
    return false;
  }
  return Escribe(*a, value, error);
}

// Stores a value in a fixed order: check it, let the manager remember the old one, write, pass it
// to the device, announce the change. A value refused by the check thus leaves no pending change
// behind.
bool TAjustesConfig::Escribe(const TAjuste& a, const TValCampo& value, DString& error) {
  if (a.categoria != 0) {
    if (!EscribeCategoria(a, value, error)) return false;
  } else if (a.texto != nullptr) {
    DString text(value.texto);
    // Outer blanks are removed before the length is measured, so they neither count against the
    // limit nor get stored.
    text.Saca_EspaciosTabs_AntesDespues();
    if (text.Length() > a.largo || !TextoValido(text)) {
      error = TIdiomas::Global().Rellena("{K328}", {Nombre_Campo(a.campo), Numero(a.largo)});
      return false;
    }
    m_gestor.AntesDeCambiar(a, m_inmediato);
    if (!a.texto->SetValor(text.Get_str())) return m_gestor.Lleno(error);
  } else {
    const double n = value.numero;
    // Whole-number rows refuse 2.5, because its floor is 2, while real rows accept it. NaN needs
    // the isfinite test, since it would pass both limits.
    if (!std::isfinite(n) || n < a.minimo || n > a.maximo || (a.real == nullptr && n != std::floor(n))) {
      error = TIdiomas::Global().Rellena(a.real != nullptr ? "{K329}" : "{K330}",
                                      {Nombre_Campo(a.campo), Numero(a.minimo), Numero(a.maximo)});
      return false;
    }
    m_gestor.AntesDeCambiar(a, m_inmediato);
    // The cast loses nothing: for an integer row n is whole here and lies within the row's 32-bit
    // limits.
    const bool kept = a.real != nullptr ? a.real->SetValor(n) : a.entero->SetValor(static_cast<int32_t>(n));
    if (!kept) return m_gestor.Lleno(error);
  }
  m_gestor.Aplica(a);
  Cambiado();
  return true;
}

bool TAjustesConfig::EscribeCategoria(const TAjuste& a, const TValCampo& value, DString& error) {
  const double n = value.numero;
  // A check is exactly 0 or 1; NaN differs from both and is refused too.
  if (n != 0.0 && n != 1.0) {
    error = TIdiomas::Global().Rellena("{K331}", {Nombre_Campo(a.campo)});
    return false;
  }
  m_gestor.AntesDeCambiar(a, m_inmediato);
  // Despite its name, shown holds the new list of hidden categories: the last argument is true
  // when the check is being cleared, which puts the category in the list.
  const DString shown = filtro_categorias::Con(a.texto->GetValor().Get_str(), a.categoria, n == 0.0);
  return a.texto->SetValor(shown.Get_str()) || m_gestor.Lleno(error);
}

// --- The groups and the edit -------------------------------------------------------

bool TGestorAjustes::Lleno(DString& error) const {
  error = StoreFullText(EngineNativePath(m_config.FilePath().Get_str()), TConfigFile::kMaxBytes);
  return false;
}

TGestorAjustes::TGestorAjustes(TConfig& config) : m_config(config) {
  Construye();
}

TGestorAjustes::~TGestorAjustes() = default;

// Hangs each group directly under m_general, which must already exist. Objeto and EsAjuste rely on
// this flat layout, as they look just one level down.
TAjustesConfig* TGestorAjustes::Grupo(const char* name, const char* title, bool inmediato) {
  auto* group = new TAjustesConfig(*this, name, title, inmediato);
  m_general->AnyadeHijo(group);
  return group;
}

// The order matters: first the main group, then the groups under it, and last the rows that open
// them, since SubNivel needs the finished object.
void TGestorAjustes::Construye() {
  TConfig& c = m_config;
  m_general = std::make_unique<TAjustesConfig>(*this, "general", "Settings", false);
  TAjustesConfig* map = GrupoMapa();
  TAjustesConfig* vehicle = GrupoVehiculo();
  TAjustesConfig* gps = GrupoGPS();
  TAjustesConfig* audio = GrupoAudio();
  TAjustesConfig* brightness = GrupoBrillo();
  TAjustesConfig* autonomy = GrupoAutonomia();
  // The category group opens from the map's rows, yet it is a child of m_general like the others,
  // so Objeto can still find it by name.
  map->Anyade(SubNivel(kCampoAjustesCategorias, GrupoCategorias()));
  TAjustesConfig* files = GrupoArchivos();

  m_general->Anyade(Check(kCampoAutoDiaNoche, c.autoDayNight));
  m_general->Anyade(Check(kCampoTransiciones, c.pageTransitions));
  TAjuste bar = Texto(kCampoCamposBarra, TAjustesConfig::kTipoTexto, c.fieldList401, kMaxRuta);
  // Makes the row read as field names while the setting keeps the raw list of ids.
  bar.listaCampos = true;
  m_general->Anyade(bar);
  m_general->Anyade(Texto(kCampoTema, kMagTema, c.themeFirst, kMaxTema));
  m_general->Anyade(SubNivel(kCampoAjustesMapa, map));
  m_general->Anyade(SubNivel(kCampoAjustesVehiculo, vehicle));
  m_general->Anyade(SubNivel(kCampoAjustesGPS, gps));
  m_general->Anyade(SubNivel(kCampoAjustesAudio, audio));
  m_general->Anyade(SubNivel(kCampoAjustesBrillo, brightness));
  m_general->Anyade(SubNivel(kCampoAjustesAutonomia, autonomy));
  m_general->Anyade(SubNivel(kCampoAjustesArchivos, files));
  TAjuste training = Texto(kCampoPaginaEntrenamiento, TAjustesConfig::kTipoTexto, c.trainingPage, kMaxRuta);
  training.listaCampos = true;
  m_general->Anyade(training);
}

TAjustesConfig* TGestorAjustes::GrupoMapa() {
  TConfig& c = m_config;
  TAjustesConfig* map = Grupo("map", "Map", false);
  map->Anyade(Opciones(kCampoModoAlertaVelocidad, c.speedAlertMode, 0,
                       {"Off", "Show the limit", "Mark when too fast", "Mark when much too fast",
                        "Warning page when too fast"}));
  TAjuste lock;
  lock.campo = kCampoVelocidadBloqueo;
  lock.tipo = TAjustesConfig::kTipoNumero;
  // A real setting, so Escribe accepts fractions here, unlike in the rows built with Entero.
  lock.real = &c.lockSpeed;
  lock.maximo = 300;
  lock.unidad = kUniKmh;
  map->Anyade(lock);
  map->Anyade(Check(kCampoMostrarCarriles, c.laneDisplay));
  map->Anyade(Check(kCampoVelocidadGrande, c.bigSpeedLabel));
  map->Anyade(Opciones(kCampoMostrarEscala, c.mapScaleDisplay, 0, {"Hidden", "Scale", "Scale or status"}));
  TAjuste seconds = Entero(kCampoSegundosAviso, TAjustesConfig::kTipoNumero, c.alertPopupSeconds, -1, 3600);
  seconds.unidad = kUniSegundos;
  map->Anyade(seconds);
  map->Anyade(Check(kCampoOcultarZoom, c.hideZoomButtons));
  map->Anyade(Check(kCampoInfoNavegacion, c.navigationInfo));
  TAjuste recentre = Entero(kCampoSegundosRecentrar, TAjustesConfig::kTipoNumero, c.autoCentreSeconds, 0, 3600);
  recentre.unidad = kUniSegundos;
  map->Anyade(recentre);
  map->Anyade(Opciones(kCampoPantallaManiobra, c.manoeuvreDisplay, 0,
                       {"Small picture and compass", "Full picture and receiver state"}));
  map->Anyade(Check(kCampoNombreFichero, c.showFileName));
  return map;
}

TAjustesConfig* TGestorAjustes::GrupoVehiculo() {
  TConfig& c = m_config;
  TAjustesConfig* vehicle = Grupo("vehicle", "Vehicle", false);
  vehicle->Anyade(Opciones(kCampoModoCarretera, c.roadMode, 0, {"Off road", "On road"}));
  vehicle->Anyade(Opciones(kCampoPerfilVehiculo, c.vehicleProfile, 0, {"Car", "Truck", "Bicycle", "Pedestrian"}));
  return vehicle;
}

TAjustesConfig* TGestorAjustes::GrupoGPS() {
  TConfig& c = m_config;
  TAjustesConfig* gps = Grupo("gps", "GPS", false);
  gps->Anyade(Check(kCampoReceptorSimulado, c.simulator));
  TAjuste port;
  port.campo = kCampoPuertoGPS;
  port.tipo = TAjustesConfig::kTipoTexto;
  port.texto = &c.gpsPort;
  gps->Anyade(port);
  return gps;
}

TAjustesConfig* TGestorAjustes::GrupoAudio() {
  TConfig& c = m_config;
  // The last argument makes the changes immediate: cancelling the edit keeps them, and Termina
  // still saves them.
  TAjustesConfig* audio = Grupo("audio", "Audio", true);
  audio->Anyade(Nivel(kCampoVolumen, c.soundVolume));
  TAjuste mute = Check(kCampoSilencio, c.mute);
  // Check leaves this flag unset; without it Aplica would return early and the device would not
  // follow the mute setting.
  mute.dispositivo = true;
  audio->Anyade(mute);
  audio->Anyade(Check(kCampoSonidosInterfaz, c.interfaceSounds));
  return audio;
}

TAjustesConfig* TGestorAjustes::GrupoBrillo() {
  TConfig& c = m_config;
  TAjustesConfig* brightness = Grupo("brightness", "Brightness", true);
  brightness->Anyade(Nivel(kCampoBrilloDia, c.dayBrightness));
  brightness->Anyade(Nivel(kCampoBrilloNoche, c.nightBrightness));
  return brightness;
}

TAjustesConfig* TGestorAjustes::GrupoAutonomia() {
  TConfig& c = m_config;
  TAjustesConfig* autonomy = Grupo("autonomy", "Autonomy", true);
  // With no setting, text, real or object attached, SoloLectura holds for this row: it cannot be
  // edited and its value comes from the field table.
  TAjuste battery;
  battery.campo = kCampoBateria;  // read from the device, not a setting
  battery.tipo = TAjustesConfig::kTipoNumero;
  autonomy->Anyade(battery);
  autonomy->Anyade(Check(kCampoVigilarBateria, c.batteryWatchOff));
  autonomy->Anyade(Check(kCampoAvisoCorriente, c.warnPowerLoss));
  autonomy->Anyade(Check(kCampoOcultarBateria, c.hideBattery));
  return autonomy;
}

TAjustesConfig* TGestorAjustes::GrupoCategorias() {
  TAjustesConfig* categories = Grupo("catfilters", "POI categories", false);
  for (const demo::TPoiCategory& category : demo::World().categories) {
    // Ids below 1 are left out because a categoria of 0 marks a row that is not a category; the
    // upper bound limits the range of field ids these rows take.
    if (category.id >= 1 && category.id <= kMaxCategoriaPOI)
      categories->Anyade(CategoriaVisible(category.id, m_config.poiHiddenCategories));
  }
  return categories;
}

TAjustesConfig* TGestorAjustes::GrupoArchivos() {
  TConfig& c = m_config;
  TAjustesConfig* files = Grupo("files", "Files and folders", false);
  files->Anyade(Texto(kCampoCarpetaFotos, kMagDirectorio, c.photoFolder, kMaxRuta));
  files->Anyade(Texto(kCampoSonidoAviso, kMagFichero, c.alertSound, kMaxRuta));
  return files;
}

TElementoGPS* TGestorAjustes::Objeto(DString& error, int id, const char* name) {
  // A name that is given wins over the command; a null or empty one falls back to the group of
  // that command.
  const char* wanted = name != nullptr && name[0] != 0 ? name : NombrePorComanda(id);
  if (wanted == nullptr) {
    error = TIdiomas::Global().NombreMotor("No settings for this command");
    return nullptr;
  }
  if (m_general->Name().Strcmp(wanted) == 0) return m_general.get();
  for (int i = 0; i < m_general->NumHijos(); ++i) {
    TElementoGPS* group = m_general->Hijo(i);
    if (group->Name().Strcmp(wanted) == 0) return group;
  }
  error = TIdiomas::Global().Rellena("{K326}", {DString(wanted)});
  return nullptr;
}

bool TGestorAjustes::EsAjuste(const TElementoGPS* object) const {
  // The validity test must come before GetParent, which reads the object.
  if (object == nullptr || !ElementoGPS_EsValido(object)) return false;
  return object == m_general.get() || object->GetParent() == m_general.get();
}

// Remembers the value from before a row's first change, so it must run before SetValor. Going from
// 40 to 60 to 80 keeps 40, and undoing returns there in one step.
void TGestorAjustes::AntesDeCambiar(const TAjuste& ajuste, bool inmediato) {
  for (const TCambio& cambio : m_cambios) {
    if (cambio.ajuste == &ajuste) return;
  }
  // The fields for kinds of setting the row does not have stay at zero or empty, and Deshaz skips
  // them by testing the same pointers.
  TCambio cambio{&ajuste, inmediato, 0, DString(), 0.0};
  if (ajuste.entero != nullptr) cambio.entero = ajuste.entero->GetValor();
  if (ajuste.texto != nullptr) cambio.texto = ajuste.texto->GetValor();
  if (ajuste.real != nullptr) cambio.real = ajuste.real->GetValor();
  m_cambios.push_back(cambio);
}

void TGestorAjustes::Aplica(const TAjuste& ajuste) {
  if (!ajuste.dispositivo) return;
  TEngineDevice& device = TEngineDevice::Global();
  switch (ajuste.campo) {
    case kCampoVolumen: device.SetVolume(m_config.soundVolume.GetValor()); break;
    case kCampoSilencio: device.SetMute(m_config.mute.IsOn()); break;
    default:
      // Both brightness rows end here, and night mode decides which level is sent: changing the
      // night level by day stores it but leaves the screen at the day level.
      device.SetBrightness(m_config.nightMode.IsOn() ? m_config.nightBrightness.GetValor()
                                                     : m_config.dayBrightness.GetValor());
      break;
  }
}

void TGestorAjustes::Deshaz(bool todos) {
  // Latest first: rows that share one setting (the POI categories) each
  // keep its value from before their own first change.
  std::vector<TCambio> kept;
  for (auto it = m_cambios.rbegin(); it != m_cambios.rend(); ++it) {
    const TCambio& cambio = *it;
    if (!todos && cambio.inmediato) {
      // Inserting at the front offsets the backward walk, so the changes kept stay oldest first
      // for a later undo.
      kept.insert(kept.begin(), cambio);
      continue;
    }
    const TAjuste& a = *cambio.ajuste;
    if (a.entero != nullptr) a.entero->SetValor(cambio.entero);
    if (a.texto != nullptr) a.texto->SetValor(cambio.texto.Get_str());
    if (a.real != nullptr) a.real->SetValor(cambio.real);
    // The device must be set again too, or it would go on with the undone volume or brightness.
    Aplica(a);
  }
  m_cambios.swap(kept);
}

// Ends an edit. Cancelling undoes the ordinary changes, but immediate ones remain pending and are
// saved below; with nothing pending no file is written.
bool TGestorAjustes::Termina(bool accepted, DString& error) {
  if (!accepted) Deshaz(false);
  if (m_cambios.empty()) return true;
  if (m_config.Save(error)) {
    m_cambios.clear();
    return true;
  }
  // When saving fails, even immediate changes are undone, so the settings in memory and the device
  // return to the values from before the edit. The list is then empty, and error holds what Save
  // reported.
  Deshaz(true);
  return false;
}
