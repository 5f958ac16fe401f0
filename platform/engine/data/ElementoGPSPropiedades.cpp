// What the property editor asks of the data objects: their fields, kinds,
// values and choices, and the edits that the user may take back.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Campos.h"
#include "CamposGlobal.h"
#include "ElementoGPS.h"
#include "ElementosGPS.h"
#include "Idioma.h"
#include "codec/Utf8Codec.h"

namespace {

// The longest name the user may give an object, in bytes.
constexpr int kMaxNombre = 120;

// Whether text is well-formed UTF-8 without control characters.
bool TextoValido(const char* text) {
  // Bytes are read as unsigned, so those from 0x80 up do not turn negative in the decoder.
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* end = p;
  while (*end != 0) ++end;
  while (p < end) {
    // Malformed bytes decode to the replacement character, so one comparison catches them. A text
    // that really contains that character is refused as well. Each call moves p past what it read,
    // which ends the loop.
    const char32_t c = zw_utf::NextFromUtf8(p, end, zw_utf::Invalid::Replace);
    if (c == zw_utf::kReplacement || c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

}  // namespace

// --- The base: no fields of its own -------------------------------------------

void TElementoGPS::GetFields(TCampos& fields) {
  fields.lista.Clear(true);
}

bool TElementoGPS::IsFieldShown(int32_t) const {
  return true;
}

int32_t TElementoGPS::GetFieldKind(int32_t field) const {
  return Magnitud_Campo(field);
}

// The answer tells whether the object has a value for the field, taken from what Retorna_Val_Campo
// filled in. A subclass therefore needs to override only that method.
bool TElementoGPS::GetFieldValue(int32_t field, TValCampo& value, bool flag, bool optionForm) {
  Retorna_Val_Campo(field, value, flag, optionForm);
  return value.TieneValor();
}

bool TElementoGPS::GetFieldValueEx(int32_t field, TValCampo& value, bool flag1, bool flag2, bool, bool) {
  return GetFieldValue(field, value, flag1, flag2);
}

// The base offers no field for editing, in step with its SetFieldValue, which refuses every
// change.
int TElementoGPS::GetFieldEditMode(int32_t) const {
  return 0;
}

bool TElementoGPS::IsFieldRemovable(int32_t) const {
  return false;
}

bool TElementoGPS::GetFieldSetting(int32_t, DString& setting, DString& settingText) {
  setting = "";
  settingText = "";
  return false;
}

bool TElementoGPS::HasFieldOptions(int32_t) const {
  return false;
}

bool TElementoGPS::IsFieldSelfPainted(int32_t) const {
  return false;
}

TElementoGPS* TElementoGPS::GetFieldObject(int32_t) const {
  return nullptr;
}

void TElementoGPS::GetFieldOptions(int, int32_t, VectorP<TValCampo>&) {}

int TElementoGPS::GetFieldCommand(int32_t, DString& argument) const {
  argument = "";
  return -1;
}

// --- Edits ---------------------------------------------------------------------

void TElementoGPS::AntesDeCambiar() {
  // Only the first change of an edit stores the old state. After renaming A to B and then to C,
  // taking the edit back gives A, not B.
  if (m_enEdicion) return;
  m_enEdicion = true;
  m_nombreAntes = m_name;
  m_modificadoAntes = m_modificado;
  // The subclass stores its own fields here, so this must run before any of them is changed.
  GuardaParaDeshacer();
}

// Ends the edit that AntesDeCambiar opened, keeping the changes or taking them all back. Without
// an open edit it does nothing, so a second call cannot bring back an old state.
void TElementoGPS::TerminaEdicion(bool keep) {
  if (!m_enEdicion) return;
  m_enEdicion = false;
  if (keep) return;
  // The members are set directly because CambiaNombre would open a new edit and mark the object as
  // modified.
  m_name = m_nombreAntes;
  m_modificado = m_modificadoAntes;
  Deshaz();
  // Sent last, so a parent that reads the object finds the name and the subclass's fields already
  // restored.
  Cambiado();
}

void TElementoGPS::Cambiado() {
  if (m_parent != nullptr) m_parent->NotifyChildChanged(this);
}

// Checks a new name and stores it as part of the current edit. On refusal it fills error and
// answers false, with the object untouched.
bool TElementoGPS::CambiaNombre(const TValCampo& value, DString& error) {
  DString name(value.texto);
  // Trimming comes before the checks, so a name of spaces counts as empty and spaces at the ends
  // do not use up the limit.
  name.Saca_EspaciosTabs_AntesDespues();
  if (name.IsEmpty()) {
    error = TIdiomas::Global().NombreMotor("The name cannot be empty");
    return false;
  }
  // A length of 120 is accepted and 121 is refused, with the limit put into the message.
  if (name.Length() > kMaxNombre) {
    DString most;
    most << kMaxNombre;
    error = TIdiomas::Global().Rellena("{K325}", {most});
    return false;
  }
  if (!TextoValido(name.Get_str())) {
    error = TIdiomas::Global().NombreMotor("The name holds characters that cannot be stored");
    return false;
  }
  // The same name again succeeds without opening an edit, marking the object as modified or
  // telling the parent.
  if (name.Strcmp(m_name.Get_str()) == 0) return true;
  // Must come before the assignment, or the stored name would already be the new one.
  AntesDeCambiar();
  m_name = name;
  SetModified(true);
  Cambiado();
  return true;
}

// --- Tracks and routes ------------------------------------------------------------

void TTrackRutaBase::GetFields(TCampos& fields) {
  fields.lista.Clear(true);
  fields << "2701,2716,2703,2704,2705";
}

int TTrackRutaBase::GetFieldEditMode(int32_t field) const {
  return field == kCampoNombreObjeto ? 1 : 0;
}

bool TTrackRutaBase::SetFieldValue(int32_t field, const TValCampo& value, DString& error) {
  // The name is the only field that can be set here; the base refuses the others with an error
  // text.
  if (field == kCampoNombreObjeto) return CambiaNombre(value, error);
  return TElementoGPS::SetFieldValue(field, value, error);
}

void TTrackRutaBase::Retorna_Val_Campo(int32_t field, TValCampo& value, bool flag1, bool flag2) {
  value.Vacia();
  char text[48];
  switch (field) {
    case kCampoNombreObjeto:
      value.texto = m_name;
      break;
    case kCampoLongitudObjeto:
      // The length is divided by 1000 for kilometres, so 12340 gives 12.34.
      value.numero = Longitud() / 1000.0;
      value.unidad = kUniKm;
      std::snprintf(text, sizeof text, "%.2f", value.numero);
      value.texto = text;
      break;
    case kCampoDuracionObjeto: {
      const int64_t s = Duracion();
      value.numero = double(s);
      value.unidad = kUniHora;
      // A duration of 3725 seconds reads 1:02:05. The hours are not wrapped at a day, so 90000
      // seconds read 25:00:00.
      std::snprintf(text, sizeof text, "%d:%02d:%02d", int(s / 3600), int(s / 60 % 60), int(s % 60));
      value.texto = text;
      break;
    }
    case kCampoPuntosObjeto:
      value.numero = double(m_puntos.size());
      value.texto = static_cast<int>(m_puntos.size());
      break;
    default:
      TElementoGPS::Retorna_Val_Campo(field, value, flag1, flag2);
      // Returns past the common ending, which would mark the field as having a value although the
      // base left it empty.
      return;
  }
  // Reached by every field handled above, so a track without points still shows a count of 0.
  value.hayValor = 1;
}

// --- Waypoints ----------------------------------------------------------------------

const char* const TBaliza::kSimbolos[TBaliza::kNumSimbolos] = {"Flag", "Pin", "Star", "Fuel", "Parking", "Home"};

void TBaliza::GetFields(TCampos& fields) {
  fields.lista.Clear(true);
  fields << "2701,2702,2716,2706,2707,41";
}

int TBaliza::GetFieldEditMode(int32_t field) const {
  return field == kCampoNombreObjeto || field == kCampoSimbolo || field == kCampoAltitud ||
                 field == kCampoLatitudObjeto || field == kCampoLongitudGeoObjeto
             ? 1
             : 0;
}

bool TBaliza::HasFieldOptions(int32_t field) const {
  return field == kCampoSimbolo;
}

// Offers one choice per known symbol, with its index as the number and its name as the text.
// Fields other than the symbol leave the list as it was.
void TBaliza::GetFieldOptions(int, int32_t field, VectorP<TValCampo>& options) {
  if (field != kCampoSimbolo) return;
  for (int i = 0; i < kNumSimbolos; ++i) {
    auto* choice = new TValCampo;
    choice->hayValor = 1;
    choice->numero = i;
    choice->texto = kSimbolos[i];
    options.Insert(choice);
  }
}

// A symbol that is not in the table answers 0, the same as Flag, so the result can be used as an
// index without a check.
int TBaliza::IndiceSimbolo() const {
  for (int i = 0; i < kNumSimbolos; ++i) {
    if (m_simbolo.Strcmp(kSimbolos[i]) == 0) return i;
  }
  return 0;
}

// Takes only names from kSimbolos, compared exactly. Null or an unknown name such as flag in small
// letters leaves the present symbol in place.
void TBaliza::SetSimbolo(const char* symbol) {
  for (const char* known : kSimbolos) {
    if (symbol != nullptr && std::strcmp(symbol, known) == 0) m_simbolo = known;
  }
}

TColorIG TBaliza::ColorSimbolo() const {
  // The colours stand in the order of kSimbolos, so Star, at index 2, gets the third one. A new
  // symbol needs its colour at the same place.
  static const TColorIG kColores[kNumSimbolos] = {
      TColorIG(200, 30, 60), TColorIG(40, 110, 220), TColorIG(240, 190, 20),
      TColorIG(40, 160, 70), TColorIG(30, 60, 200), TColorIG(150, 70, 190)};
  return kColores[IndiceSimbolo()];
}

// Called by AntesDeCambiar once per edit. The whole coordinate is copied, so one copy covers
// latitude, longitude and altitude.
void TBaliza::GuardaParaDeshacer() {
  m_simboloAntes = m_simbolo;
  m_coordAntes = coord;
}

// Called by TerminaEdicion when an edit is dropped. It sends no notice itself, because the caller
// does so afterwards. A field that becomes editable must be added both here and in
// GuardaParaDeshacer to be restored.
void TBaliza::Deshaz() {
  m_simbolo = m_simboloAntes;
  coord = m_coordAntes;
}
