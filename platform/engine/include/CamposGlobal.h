// The values of the data fields, their names, magnitudes and units.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "Campos.h"
#include "DString.h"

// Field values: what tests or the engine set, else what the engine computes
// from the simulated position, the device and the clock. Any thread.
class TTablaCampos {
 public:
  static TTablaCampos& Global();

  // Fills value and returns its number (0 with "no value").
  double Valor(int32_t field, TValCampo& value) const;
  // Fixes a field's value until Suelta.
  void Fija(int32_t field, const TValCampo& value);
  void FijaNumero(int32_t field, double number, const char* text = nullptr, int32_t unit = 0);
  void FijaSinValor(int32_t field);
  // Whether a value (or "no value") is fixed for the field.
  bool Fijado(int32_t field) const;
  void Suelta(int32_t field);
  void SueltaTodos();
  // The destination the distance and bearing fields refer to.
  void SetDestino(double lon, double lat);
  void ClearDestino();

 private:
  bool Computed(int32_t field, TValCampo& value) const;
  mutable std::mutex m_lock;
  std::map<int32_t, TValCampo> m_fixed;
  bool m_hasDestination = false;
  double m_destLon = 0;
  double m_destLat = 0;
};

// The field's name; form 2 gives the short name (for a bar of three fields
// or more), forms 0 and 1 the whole name. Unknown fields: "Field n".
DString Nombre_Campo(int32_t field, int form = 0);
DString Abreviacion_Campo(int32_t field);
// Every field with a name of its own, in the engine's order.
std::vector<int32_t> Campos_Conocidos();
// The field's magnitude (TEnumTipoMagnitudes); 0 for none.
int32_t Magnitud_Campo(int32_t field);
DString Str_Unidad_Campo(int32_t field);
// The icon cell of the field in the field-icon strip; -1 none.
int IDicon_Campo(int32_t field);
// The command that tapping the field runs; -1 none.
int GetCommandCampoReg(int32_t field);

// Magnitudes (TEnumTipoMagnitudes) and units (TEnumUnidades).
enum : int32_t {
  kMagNinguna = 0, kMagVelocidad = 1, kMagDistancia = 2, kMagAltitud = 3, kMagAngulo = 4,
  kMagPorcentaje = 5, kMagTiempo = 6, kMagFecha = 7, kMagTexto = 14, kMagCarpeta = 19,
  // A folder, a file, a latitude and a longitude, each edited in its dialog.
  kMagDirectorio = 28, kMagFichero = 29, kMagLatitud = 33, kMagLongitud = 34,
  // The interface's theme, chosen among the skin's.
  kMagTema = 101,
};
enum : int32_t {
  kUniNinguna = 0, kUniKmh = 1, kUniMetros = 2, kUniKm = 3, kUniGrados = 4, kUniPorcentaje = 5,
  kUniHora = 6, kUniFecha = 7, kUniSegundos = 8,
  // Degrees of a bearing, which the widgets turn by.
  kUniGradosRumbo = 40,
};

class TUnidades {
 public:
  // The unit's display name ("km/h"); long gives the spelt-out name.
  static DString Nombre_Unidad(int32_t unit, bool longName = false);
  static int32_t Unidad_Por_Defecto(int32_t magnitude);
  static DString Nombre_Mag(int32_t magnitude);
  static DString Nombre_Unidad_Mag(int32_t magnitude);
};
