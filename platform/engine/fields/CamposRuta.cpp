#include "CamposRuta.h"

#include <cmath>
#include <cstdio>

#include "Campos.h"
#include "CamposGlobal.h"
#include "ImagenesManiobra.h"
#include "wintime.h"

namespace {

// The number is the value in its unit; the text shows it without the unit,
// which the pages add from the unit's name.
void Numero(TValCampo& value, double number, int32_t unit, const char* text) {
  value.hayValor = 1;
  value.numero = number;
  value.unidad = unit;
  value.texto = text;
}

void Distancia(TValCampo& value, double metres) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", metres);
  Numero(value, metres, kUniMetros, text);
}

// Seconds as a number; the text in seconds, or "h:mm" (unit hours) for a
// whole journey.
void Tiempo(TValCampo& value, double seconds, bool journey) {
  char text[32];
  const long whole = std::lround(seconds);
  if (journey) std::snprintf(text, sizeof text, "%ld:%02ld", whole / 3600, whole / 60 % 60);
  else std::snprintf(text, sizeof text, "%ld", whole);
  Numero(value, seconds, journey ? kUniHora : kUniSegundos, text);
}

// The local time of day the journey ends at, "HH:MM"; its number is the
// minutes since midnight.
void Llegada(TValCampo& value, double seconds) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  const long minutes = (now.wHour * 60L + now.wMinute + std::lround(seconds / 60.0)) % (24 * 60);
  char text[48];
  std::snprintf(text, sizeof text, "%02ld:%02ld", minutes / 60, minutes % 60);
  Numero(value, static_cast<double>(minutes), kUniHora, text);
}

void Texto(TValCampo& value, const std::string& text) {
  if (text.empty()) return;
  value.hayValor = 1;
  value.texto = text.c_str();
}

void Ninguno(TValCampo& value) {
  value.hayValor = 1;
  value.numero = -1;
  value.texto = "";
}

// A manoeuvre as a field: its picture and the metres to it.
void Maniobra(TValCampo& value, const TManiobra& m, double metres, bool large) {
  Distancia(value, metres);
  value.objeto = const_cast<TDibIG*>(TImagenesManiobra::Icono(m.tipo, large));
}

bool EsGiro(const TManiobra& m) {
  return m.tipo != TManiobra::kParada && m.tipo != TManiobra::kLlegada;
}

// The next route point: a turn names its street and shows its signpost; a
// stop or the destination shows its name as plain text.
void PuntoProximo(int32_t field, const TNavegacion::TEstado& s, TValCampo& value) {
  const bool turn = EsGiro(s.siguiente);
  if (field == kCampoNombreProximo) Texto(value, turn ? s.siguiente.calleHacia : s.proximaParada);
  else if (turn) Texto(value, s.siguiente.cartel);
  else if (!s.proximaParada.empty()) Texto(value, ":" + s.proximaParada);
}

bool Guiando(int32_t field, const TNavegacion::TEstado& s, TValCampo& value) {
  switch (field) {
    case kCampoDistanciaManiobra: Distancia(value, s.metrosManiobra); return true;
    case kCampoTiempoManiobra: Tiempo(value, s.segundosManiobra, false); return true;
    case kCampoTiempoDestino: Tiempo(value, s.segundosDestino, true); return true;
    case kCampoHoraLlegada: Llegada(value, s.segundosDestino); return true;
    case kCampoManiobra: Maniobra(value, s.siguiente, s.metrosManiobra, true); return true;
    case kCampoManiobraPequena: Maniobra(value, s.siguiente, s.metrosManiobra, false); return true;
    case kCampoManiobraDespues:
      if (s.hayOtra) Maniobra(value, s.despues, s.despues.metros - s.siguiente.metros + s.metrosManiobra, true);
      else Ninguno(value);
      return true;
    case kCampoCarriles: Texto(value, s.siguiente.carriles); return true;
    case kCampoNombreProximo:
    case kCampoCartel: PuntoProximo(field, s, value); return true;
    case kCampoObjetoProximo:
      if (s.objetoParada != nullptr) {
        value.hayValor = 1;
        value.objeto = s.objetoParada;
        value.texto = s.proximaParada.c_str();
      }
      return true;
    default: return false;
  }
}

// The trip to the destination as text while guiding.
bool Resumen(int32_t field, const TNavegacion::TEstado& s, TValCampo& value) {
  if (field != kCampoResumenViaje) return false;
  if (!s.activa) return true;
  const long minutes = std::lround(s.segundosDestino / 60.0);
  char text[64];
  std::snprintf(text, sizeof text, "%.1f km, %ld:%02ld", s.metrosDestino / 1000.0, minutes / 60, minutes % 60);
  Numero(value, s.metrosDestino, kUniMetros, text);
  return true;
}

}  // namespace

bool CampoDeRuta(int32_t field, const TNavegacion::TEstado& s, TValCampo& value) {
  if (Resumen(field, s, value)) return true;
  if (field == kCampoDistanciaRadar) {
    if (s.activa && s.metrosRadar >= 0.0) Distancia(value, s.metrosRadar);
    else Ninguno(value);
    return true;
  }
  if (s.activa && s.hayManiobra) return Guiando(field, s, value);
  switch (field) {
    case kCampoManiobra:
    case kCampoManiobraPequena:
    case kCampoManiobraDespues: Ninguno(value); return true;
    case kCampoDistanciaManiobra:
    case kCampoTiempoManiobra:
    case kCampoTiempoDestino:
    case kCampoHoraLlegada:
    case kCampoCarriles:
    case kCampoNombreProximo:
    case kCampoCartel:
    case kCampoObjetoProximo: return true;
    default: return false;
  }
}
