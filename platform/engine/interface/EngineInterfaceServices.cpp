// The interface's languages, data fields, device services, periodic work and pictures.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "CacheBMP.h"
#include "Comandas.h"
#include "ComandasCatalogo.h"
#include "ElementosGPS.h"
#include "CamposGlobal.h"
#include "CamposGrafica.h"
#include "ElementoGPS.h"
#include "EngineDevice.h"
#include "GPSSimulado.h"
#include "Navegacion.h"
#include "Idioma.h"
#include "LogWriter.h"
#include "ProcesoLento.h"
#include "ZuntemapEngineInterface.h"

#include "VisorPocket.h"
#include "wintime.h"

// The language calls go to the one TIdiomas instance; of these, only CambiaIdioma also touches the
// configuration and the callbacks.
int TZuntemapEngineInterface::Sustituye_Id_Idioma(DString& text) const {
  return TIdiomas::Global().Sustituye_Id_Idioma(text);
}

DString TZuntemapEngineInterface::Get_Idioma_GPS(int n) const {
  return TIdiomas::Global().Get_Idioma_GPS(n);
}

DString TZuntemapEngineInterface::Get_Idioma_Menu(int n) const {
  return TIdiomas::Global().Get_Idioma_Menu(n);
}

DString TZuntemapEngineInterface::Get_Idioma_Movingmap(int n) const {
  return TIdiomas::Global().Get_Idioma_Movingmap(n);
}

DString TZuntemapEngineInterface::NomCurtIdioma2() const {
  return TIdiomas::Global().NomCurtIdioma2();
}

bool TZuntemapEngineInterface::GetIdioma_IsRightToLeft() const {
  return TIdiomas::Global().GetIdioma_IsRightToLeft();
}

DString TZuntemapEngineInterface::ExtraFontsName(int language) const {
  return TIdiomas::Global().ExtraFontsName(language);
}

bool TZuntemapEngineInterface::CambiaIdioma(int language) {
  if (!TIdiomas::Global().CambiaIdioma(language)) return false;
  // The setting changes only after the language was accepted, and the callback fires last, so its
  // receiver already finds the new language in both places.
  m_config.language.SetValor(language);
  Callbacks().languageChanged.Fire();
  return true;
}

int TZuntemapEngineInterface::GetIdioma_Count() const {
  return TIdiomas::Global().GetIdioma_Count();
}

DString TZuntemapEngineInterface::GetIdioma_Name(int language) const {
  return TIdiomas::Global().GetIdioma_Name(language);
}

double TZuntemapEngineInterface::Retorna_Val_Campo_Global(int32_t field, TValCampo& value, bool,
                                                          bool) const {
  TTablaCampos& fields = TTablaCampos::Global();
  // A field fixed in the table wins. Otherwise the graph fields are tried first and the table
  // answers what they do not handle. A graph field without a value returns 0.0, so callers must
  // look at value to tell that from a real zero.
  if (!fields.Fijado(field) && CampoDeGrafica(field, const_cast<TZuntemapEngineInterface*>(this)->Datos(), value)) {
    return value.TieneValor() ? value.numero : 0.0;
  }
  return fields.Valor(field, value);
}

// With an object the change goes to that object, without one to the global table, where only the
// speed limit can be set. On a refusal error gets a translated text.
bool TZuntemapEngineInterface::Modifica_Campo_Global3(TElementoGPS* object, int32_t field,
                                                      const TValCampo& value, DString& error) {
  if (object != nullptr) {
    // The pointer may have outlived its object, so it is checked before the first use.
    if (!ElementoGPS_EsValido(object)) {
      TIdiomas::Global().TextoClave("{K305}", error);
      return false;
    }
    return object->SetFieldValue(field, value, error);
  }
  if (field != kCampoLimiteVelocidad) {
    error = TIdiomas::Global().Rellena("{K344}", {Nombre_Campo(field)});
    return false;
  }
  // Both ends are allowed: 0 and 300 pass, 301 is refused.
  if (!value.TieneValor() || value.numero < 0 || value.numero > 300) {
    error = TIdiomas::Global().NombreMotor("The speed limit must be between 0 and 300");
    return false;
  }
  TTablaCampos::Global().Fija(field, value);
  return true;
}

bool TZuntemapEngineInterface::PlaySoundW(const char* file, int kind) {
  return TEngineDevice::Global().PlaySound(file, kind);
}

// The volume and mute the user sets are kept for the next start, where
// InicializaHWSettings applies them again.
void TZuntemapEngineInterface::SetSoundVolume(int volume) {
  TEngineDevice::Global().SetVolume(volume);
  // Reads the volume back so that the limited value is stored: a request for 130 is kept as 100.
  m_config.soundVolume.SetValor(TEngineDevice::Global().GetVolume());
}

int TZuntemapEngineInterface::GetSoundVolume() const {
  return TEngineDevice::Global().GetVolume();
}

void TZuntemapEngineInterface::SetSoundMute(bool mute) {
  TEngineDevice::Global().SetMute(mute);
  m_config.mute.SetValor(mute);
}

bool TZuntemapEngineInterface::GetSoundMute() const {
  return TEngineDevice::Global().GetMute();
}

void TZuntemapEngineInterface::SetBrightness(int brightness) {
  // Brightness goes to the device alone; it is not put in the configuration as volume and mute
  // are.
  TEngineDevice::Global().SetBrightness(brightness);
}

int TZuntemapEngineInterface::GetBrightness() const {
  return TEngineDevice::Global().GetBrightness();
}

bool TZuntemapEngineInterface::WakeUpClick() {
  return TEngineDevice::Global().WakeUpClick();
}

void TZuntemapEngineInterface::SetVideoPower(bool on) {
  TEngineDevice::Global().SetVideoPower(on);
}

// True when the screen was already on (the user sees the program); a dark
// screen is switched on and answers false.
bool TZuntemapEngineInterface::SetVideoPowerOnIfOff() {
  if (TEngineDevice::Global().GetVideoPower()) return true;
  TEngineDevice::Global().SetVideoPower(true);
  return false;
}

void TZuntemapEngineInterface::CancelPowerOff(WPARAM, LPARAM) {
  // The two message parameters play no part; the call just makes sure the screen is on.
  TEngineDevice::Global().SetVideoPower(true);
}

void TZuntemapEngineInterface::InicializaHWSettings() {
  TEngineDevice& device = TEngineDevice::Global();
  // Sets the device directly, not through SetSoundVolume, so applying the stored values does not
  // write them again.
  device.SetVolume(m_config.soundVolume.GetValor());
  device.SetMute(m_config.mute.IsOn());
}

bool TZuntemapEngineInterface::Actu_Pantalla() {
  // Draws nothing; it only tells whether m_stage has reached 3.
  return m_stage >= 3;
}

void TZuntemapEngineInterface::Comprobar_Alarmas() {
  ++m_alarmChecks;
}

int TZuntemapEngineInterface::Get3DMode() const {
  // An existing map view is asked for its own mode; m_3dMode answers while there is none.
  return visor != nullptr ? visor->GetModo3D() : m_3dMode;
}

void TZuntemapEngineInterface::Set3DMode(int mode) {
  m_3dMode = mode;
  if (visor != nullptr) visor->SetModo3D(mode);
}

// One tick of the engine's periodic work: slow processes first, then the map, then the track
// recorder if there is one. Returns 1 when the distance driven differs from that of the previous
// tick, otherwise 0.
int TZuntemapEngineInterface::OnTimerBeat() {
  ++m_beats;
  TProcesoLento::Beat();
  BeatMapa();
  if (visor != nullptr && visor->Grabador() != nullptr) visor->Grabador()->Muestrea();
  const double driven = TGPSSimulado::Global().Recorrido();
  // An exact comparison is enough, since a distance that has not been touched reads back as the
  // same number; a reset to a smaller one counts as movement too.
  const bool moved = driven != m_lastDriven;
  m_lastDriven = driven;
  return moved ? 1 : 0;
}

std::u16string TZuntemapEngineInterface::GetCountryKeyboard() const {
  // The rows are separated by '|', and the layout is the same for every country.
  return u"qwertyuiop|asdfghjkl|zxcvbnm";
}

bool TZuntemapEngineInterface::Navegacion_Activada() const {
  // Active guidance is enough; failing that, a known distance to the destination also counts as
  // navigating.
  if (TNavegacion::Global().Activa()) return true;
  TValCampo value;
  TTablaCampos::Global().Valor(kCampoDistanciaDestino, value);
  return value.TieneValor();
}

bool TZuntemapEngineInterface::SetMenusInGroups(bool groups) {
  TVectorComandas& onRoad = *m_lists[kMenuOnRoad];
  TVectorComandas& general = *m_lists[kMenuGeneral];
  const TVectorComandas::TDefaultFill onRoadFill = groups ? FillMenuOnRoadGroups : FillMenuOnRoad;
  // The on-road list stands for both, because the two are switched together here. False means the
  // arrangement was already the one asked for.
  if (onRoad.Defaults() == onRoadFill) return false;
  onRoad.SetDefaults(onRoadFill);
  general.SetDefaults(groups ? FillMenuGeneralGroups : FillMenuGeneral);
  return true;
}

void TZuntemapEngineInterface::ReloadMenus() {
  for (TVectorComandas* list : m_lists) list->Lee();
}

void TZuntemapEngineInterface::ResetMenus() {
  for (TVectorComandas* list : m_lists) {
    list->RellenaDefecto();
    // A list that cannot be written is logged, and the loop goes on so that the others are still
    // reset.
    if (!list->GuardaXML()) LogLine(list->LastError().Get_str());
  }
}

void TZuntemapEngineInterface::SD_Changed(bool removed) {
  LogLine(removed ? "Storage card removed" : "Storage card changed");
}

bool TZuntemapEngineInterface::SaveGPSParams() {
  // Counts the attempts, not the successes. The save below writes the whole configuration.
  ++m_gpsGuardados;
  DString error;
  if (m_config.Save(error)) return true;
  LogLine(error.Get_str());
  return false;
}

// Gives plain seconds, or clock style when minutes is set; tenths has an effect only on plain
// seconds. Negative, NaN and infinite times are shown as zero.
DString TZuntemapEngineInterface::FormateaTiempo(double seconds, bool tenths, bool minutes,
                                                 bool units) const {
  // Beyond ten years nobody reads the figure; the limit keeps it in range.
  const double value = std::isfinite(seconds) && seconds > 0 ? std::min(seconds, 3.2e8) : 0.0;
  char text[48];
  if (!minutes) {
    // Rounding down keeps a running time from showing a second too early: 59.7 gives "59", where
    // the format alone would print "60". Both formats take a double and a string, so one argument
    // list serves them.
    snprintf(text, sizeof text, tenths ? "%.1f%s" : "%.0f%s", tenths ? value : std::floor(value),
             units ? " s" : "");
    return DString(text);
  }
  const long long whole = static_cast<long long>(value);
  // 3725 seconds give h 1, m 2 and s 5, shown as "1:02:05"; 59.9 becomes "0:59".
  const long long h = whole / 3600, m = whole / 60 % 60, s = whole % 60;
  if (h > 0) snprintf(text, sizeof text, "%lld:%02lld:%02lld%s", h, m, s, units ? " h" : "");
  else snprintf(text, sizeof text, "%lld:%02lld%s", m, s, units ? " min" : "");
  return DString(text);
}

DString TZuntemapEngineInterface::GetUrlZunteWeb(int page) const {
  DString url("http://");
  // The page number and the short language name go into the query, so the server can answer in the
  // language in use.
  url << m_config.ServidorWeb() << "/page.php?id=" << page << "&lang=" << NomCurtIdioma2();
  return url;
}

void TZuntemapEngineInterface::CacheBMP_SetDIB(const char* name, const TDibIG* bitmap) {
  TCacheBMP::SetDIB(name, bitmap);
}

bool TZuntemapEngineInterface::Friends_SendMessage(TFriend* friendObj, const char* text, int, const char*,
                                                   const TFrMessage*) {
  // The friend is checked before it is asked for its chat, and the chat before it is written to.
  // Nothing is counted when either is gone.
  if (!ElementoGPS_EsValido(friendObj)) return false;
  TFriendChat* chat = friendObj->GetChat();
  if (!ElementoGPS_EsValido(chat)) return false;
  // The chat takes whole seconds while the clock gives milliseconds, hence the division; a null
  // text is added as an empty message.
  chat->AnyadeMensaje(text != nullptr ? text : "", true, static_cast<int64_t>(zw_clock::NowUnixMs() / 1000), 0);
  ++m_mensajesEnviados;
  return true;
}
