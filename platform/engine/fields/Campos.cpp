/*
 * Implements the value of a data field, the description of a field and the list of such
 * descriptions, and fills lists for the map page and the status display. A TCampos keeps
 * TDatosCampo entries, and an entry may own a nested TCampos that is copied and deleted with it.
 * Lists come from text through operator<< or from the fixed choices here.
 */
#include "Campos.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "Idioma.h"

namespace {

// The groups of the map page's fields and the fields of each, in order.
struct TGroupFields {
  const char* title;
  int32_t fields[8];
};
// A row's position is its group number, stored in each entry and taken back by
// GetDescripcionGrupo. Zero ends a row.
constexpr TGroupFields kMovingMapGroups[] = {
    {"Position", {kCampoVelocidad, kCampoRumbo, kCampoAltitud, kCampoEstadoFix, kCampoRecepcion, 0}},
    {"Time", {kCampoHora, kCampoHoraSegundos, kCampoFecha, 0}},
    {"Navigation", {kCampoDistanciaDestino, kCampoRumboDestino, kCampoDistanciaManiobra,
                    kCampoLimiteVelocidad, kCampoDistanciaRadar, 0}},
    {"Device", {kCampoBateria, kCampoDiaNoche, 0}},
};
constexpr int kGroupCount = sizeof kMovingMapGroups / sizeof kMovingMapGroups[0];

}  // namespace

// Truncates towards zero, 12.9 to 12, and holds at the limits, since casting an out-of-range
// double is undefined. NaN and infinities give 0.
int32_t TValCampo::AsInteger() const {
  if (!std::isfinite(numero)) return 0;
  if (numero >= 2147483647.0) return INT32_MAX;
  if (numero <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(numero);
}

void TValCampo::Vacia() {
  *this = TValCampo();
}

TDatosCampo::TDatosCampo(int32_t field, int32_t style, int32_t group)
    : campo(field), estilo(style), grupo(group) {}

TDatosCampo::TDatosCampo(const TDatosCampo& other)
    : campo(other.campo), estilo(other.estilo), grupo(other.grupo),
      subCampos(other.subCampos != nullptr ? new TCampos(*other.subCampos) : nullptr) {}

TDatosCampo& TDatosCampo::operator=(const TDatosCampo& other) {
  if (this == &other) return *this;
  // Copied before the old list is deleted, so a failed allocation leaves this entry as it was.
  TCampos* copy = other.subCampos != nullptr ? new TCampos(*other.subCampos) : nullptr;
  delete subCampos;
  subCampos = copy;
  campo = other.campo;
  estilo = other.estilo;
  grupo = other.grupo;
  return *this;
}

TDatosCampo::~TDatosCampo() {
  delete subCampos;
}

DString TDatosCampo::GetDescripcionGrupo(int group) {
  if (group < 0 || group >= kGroupCount) return DString();
  return TIdiomas::Global().NombreMotor(kMovingMapGroups[group].title);
}

TCampos::TCampos(const TCampos& other) {
  lista.Assign(other.lista);
}

TCampos& TCampos::operator=(const TCampos& other) {
  if (this != &other) lista.Assign(other.lista);
  return *this;
}

// Adds the numbers of a separated list to those already there and skips what is not a 32-bit
// integer: "12, x, 99999999999; 7" adds 12 and 7.
TCampos& TCampos::operator<<(const char* text) {
  if (text == nullptr) return *this;
  const char* p = text;
  while (*p != 0) {
    while (*p == ' ' || *p == ',' || *p == ';') ++p;
    if (*p == 0) break;
    // strtoll reports overflow through errno but does not clear it on success.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(p, &end, 10);
    const bool number = end != p && errno == 0 && value >= INT32_MIN && value <= INT32_MAX &&
                        (*end == 0 || *end == ',' || *end == ';' || *end == ' ');
    if (number) lista.Insert(TDatosCampo(static_cast<int32_t>(value)));
    p = end != p ? end : p + 1;
    while (*p != 0 && *p != ',' && *p != ';') ++p;
  }
  return *this;
}

void TCampos::Set_Campos_Disponibles_MovingMap(int mode) {
  lista.Clear(true);
  // From mode 3 on all 15 fields are offered, below it the 8 of Position and Time.
  const int groups = mode >= 3 ? kGroupCount : 2;
  for (int g = 0; g < groups; ++g) {
    for (const int32_t field : kMovingMapGroups[g].fields) {
      if (field == 0) break;
      lista.Insert(TDatosCampo(field, 1, g));
    }
  }
}

void TCampos::Set_Campos_Status() {
  lista.Clear(true);
  for (const int32_t field : {kCampoBateria, kCampoRecepcion, kCampoEstadoTrack, kCampoHora, kCampoVelocidad})
    lista.Insert(TDatosCampo(field));
}
