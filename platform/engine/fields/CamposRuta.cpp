#include "CamposRuta.h"

#include <cmath>
#include <cstdio>

#include "Campos.h"
#include "CamposGlobal.h"
#include "GeoCode.h"
#include "ImagenesManiobra.h"

namespace {

void Distancia(TValCampo& value, double metres) {
  value.hayValor = 1;
  value.numero = metres;
  value.unidad = kUniMetros;
  TListaGeoCodes::FormateaDistancia(metres, value.texto);
}

void Tiempo(TValCampo& value, double seconds) {
  value.hayValor = 1;
  value.numero = seconds;
  value.unidad = kUniSegundos;
  TListaGeoCodes::FormateaTiempo(static_cast<int>(std::lround(seconds)), value.texto);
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
    case kCampoTiempoManiobra: Tiempo(value, s.segundosManiobra); return true;
    case kCampoTiempoDestino: Tiempo(value, s.segundosDestino); return true;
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

}  // namespace

bool CampoDeRuta(int32_t field, const TNavegacion::TEstado& s, TValCampo& value) {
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
    case kCampoCarriles:
    case kCampoNombreProximo:
    case kCampoCartel:
    case kCampoObjetoProximo: return true;
    default: return false;
  }
}
