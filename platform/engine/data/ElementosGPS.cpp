/*
 * Builds the objects of a GPS data tree: tracks and routes with timed points, single positions
 * with attachments, map files, remote groups, and friends with their chat. Constructors pass a
 * type constant to TElementoGPS, and later lookups test that type before they cast. Children hang
 * from a parent through AnyadeHijo, so a friend finds its chat among its children and the chat
 * finds the friend through its parent. Messages stay outside that tree, in a list the chat owns.
 * Edits to a position are checked first and then bracketed by AntesDeCambiar and Cambiado, so
 * refused input leaves the object as it was.
 */
#include "ElementosGPS.h"

#include <cmath>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "Campos.h"
#include "Idioma.h"

namespace {

// Reads a latitude or longitude written with up to three numbers (degrees,
// minutes, seconds) and a hemisphere letter or a sign: "41.5 N",
// "41º 30' N", "-2º 10' 30.5\" W". False for anything else or out of range.
bool LeeGrados(const char* text, bool latitude, double& degrees) {
  double parts[3] = {0, 0, 0};
  int count = 0;
  int sign = 1;
  int hemispheres = 0;
  for (const char* p = text; *p != 0;) {
    const char c = *p;
    if ((c >= '0' && c <= '9') || c == '.') {
      if (count == 3) return false;
      char* end = nullptr;
      // An E right after the number, as in "2.5E", is left for the hemisphere test, because strtod
      // takes it as an exponent only when digits follow.
      parts[count++] = std::strtod(p, &end);
      // A lone "." gets this far but converts to nothing; without this test p would not advance
      // and the loop would not end.
      if (end == p) return false;
      p = end;
      continue;
    }
    if (c == '-' && count == 0) sign = -1;
    // Clearing bit 0x20 turns a lower-case ASCII letter into its capital, so "n" counts as "N".
    const char up = static_cast<char>(c & ~0x20);
    if ((latitude && (up == 'N' || up == 'S')) || (!latitude && (up == 'E' || up == 'W'))) {
      ++hemispheres;
      if (up == 'S' || up == 'W') sign = -sign;
    } else if (std::isalpha(static_cast<unsigned char>(c))) {
      return false;
    }
    ++p;
  }
  if (count == 0 || hemispheres > 1 || parts[1] >= 60 || parts[2] >= 60) return false;
  // Only the last number given may have a fraction: "41 30.5" passes, "41.5 30" does not.
  if ((count > 1 && parts[0] != std::floor(parts[0])) || (count > 2 && parts[1] != std::floor(parts[1]))) return false;
  // "41º 30' N" gives 41 + 30 / 60 = 41.5. The result is written before the range test below, so a
  // caller may use it only when true comes back.
  degrees = sign * (parts[0] + parts[1] / 60.0 + parts[2] / 3600.0);
  return std::isfinite(degrees) && std::fabs(degrees) <= (latitude ? 90.0 : 180.0);
}

}  // namespace

TTrackRutaBase::TTrackRutaBase(TTipoObjetoGPS tipo, const char* name) : TElementoGPS(tipo, name) {
  SetCheckable(true);
  SetIcon(tipo == kTipoRuta ? 3 : 1);
}

void TTrackRutaBase::AnyadePunto(const TPuntoCoord& coord, int64_t time) {
  m_puntos.push_back({coord, time});
}

// Adds up the distances between neighbouring points, in metres as GetDescription reads them; with
// no point or one the loop does not run and the length is 0.
double TTrackRutaBase::Longitud() const {
  double total = 0.0;
  for (size_t i = 1; i < m_puntos.size(); ++i)
    total += m_puntos[i - 1].coord.Distancia(m_puntos[i].coord);
  return total;
}

// Takes last minus first rather than a sum, so pauses count and the points must be in time order.
// The unit is seconds.
int64_t TTrackRutaBase::Duracion() const {
  return m_puntos.size() < 2 ? 0 : m_puntos.back().time - m_puntos.front().time;
}

bool TTrackRutaBase::GetDescription(DString& text, bool /*refresh*/) {
  char line[64];
  const int64_t seconds = Duracion();
  // 3725 seconds print as 1:02:05; hours are not wrapped at 24.
  std::snprintf(line, sizeof(line), "%.2f km, %d:%02d:%02d", Longitud() / 1000.0,
                int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60));
  text = line;
  return true;
}

void TBaliza::AnyadeAdjunto(const char* file, const char* text) {
  // An attachment without a file name is dropped silently, while a missing text is kept as an
  // empty one.
  if (file == nullptr || file[0] == 0) return;
  m_adjuntos.push_back({DString(file), DString(text != nullptr ? text : "")});
}

TBaliza::TBaliza(const char* name, const TPuntoCoord& position)
    : TElementoGPS(kTipoBaliza, name), coord(position) {
  SetCheckable(true);
  SetIcon(2);
}

DString TBaliza::GetSubString(int index) const {
  DString text;
  if (index == 0) text = m_name;
  if (index == 1) coord.Coord_a_String(text);
  return text;
}

// Handles the name, symbol, position and altitude here and leaves other fields to the base class.
// False means that error is filled and nothing has changed.
bool TBaliza::SetFieldValue(int32_t field, const TValCampo& value, DString& error) {
  if (field == kCampoNombreObjeto) return CambiaNombre(value, error);
  if (field == kCampoSimbolo) {
    int index = -1;
    for (int i = 0; i < kNumSimbolos && index < 0; ++i) index = value.texto.Strcmp(kSimbolos[i]) == 0 ? i : -1;
    // The number counts only when no text came, so a misspelt symbol name is refused instead of
    // falling back to whatever number the value holds.
    if (index < 0 && value.texto.IsEmpty() && value.numero >= 0 && value.numero < kNumSimbolos)
      index = static_cast<int>(value.numero);
    if (index < 0) {
      error = TIdiomas::Global().NombreMotor("Unknown symbol");
      return false;
    }
    // Choosing the symbol already in use succeeds without marking the object as modified.
    if (m_simbolo.Strcmp(kSimbolos[index]) == 0) return true;
    AntesDeCambiar();
    m_simbolo = kSimbolos[index];
    SetModified(true);
    Cambiado();
    return true;
  }
  if (field == kCampoLatitudObjeto || field == kCampoLongitudGeoObjeto) {
    const bool lat = field == kCampoLatitudObjeto;
    double degrees = 0;
    if (!LeeGrados(value.texto.Get_str(), lat, degrees)) {
      error = TIdiomas::Global().NombreMotor(lat ? "The latitude must be from 90 S to 90 N"
                                            : "The longitude must be from 180 W to 180 E");
      return false;
    }
    AntesDeCambiar();
    // Coordinates are kept in millionths of a degree: 41.5 becomes 41500000, and the extreme of
    // 180000000 still fits 32 bits.
    const int32_t micro = static_cast<int32_t>(std::lround(degrees * 1e6));
    (lat ? coord.y : coord.x) = micro;
    SetModified(true);
    Cambiado();
    return true;
  }
  if (field != kCampoAltitud) return TElementoGPS::SetFieldValue(field, value, error);
  // The isfinite test is needed because a NaN would pass both range comparisons.
  if (!value.TieneValor() || !std::isfinite(value.numero) || value.numero < -1000.0 ||
      value.numero > 10000.0) {
    error = TIdiomas::Global().NombreMotor("The altitude must be between -1000 and 10000 m");
    return false;
  }
  AntesDeCambiar();
  // Altitude is kept in tenths of a metre, so 123.4 m is stored as 1234.
  coord.z = static_cast<int32_t>(std::lround(value.numero * 10.0));
  SetModified(true);
  Cambiado();
  return true;
}

TMapaFichero::TMapaFichero(const char* name, const char* file, bool raster,
                           const demo::TLonLat& southWest, const demo::TLonLat& northEast)
    : TElementoGPS(kTipoMapa, name),
      m_file(file),
      m_raster(raster),
      m_southWest(southWest),
      m_northEast(northEast) {
  SetCheckable(true);
  SetIcon(raster ? 4 : 5);
  SetDescription(file, true);
}

TRemoteGroup::TRemoteGroup(const char* name, std::vector<std::string> itemNames)
    : TElementoGPS(kTipoRemoteGroup, name), m_itemNames(std::move(itemNames)) {
  SetIcon(kTipoRemoteGroup);
}

void TRemoteGroup::RecibeItems() {
  // The flag makes repeated calls harmless; without it each call would add the same children
  // again.
  if (m_recibido) return;
  m_recibido = true;
  for (const std::string& item : m_itemNames) {
    auto* child = new TElementoGPS(kTipoRemoteItem, item.c_str());
    child->SetIcon(kTipoRemoteItem);
    AnyadeHijo(child);
  }
}

TFriend::TFriend(const char* name, const TPuntoCoord& position)
    : TElementoGPS(kTipoAmigo, name), coord(position) {
  AnyadeHijo(new TFriendChat);
}

TFriendChat* TFriend::GetChat() const {
  for (int i = 0; i < NumHijos(); ++i)
    if (Hijo(i)->GetTipo() == kTipoFriendChat) return static_cast<TFriendChat*>(Hijo(i));
  return nullptr;
}

TFrMessage::TFrMessage() : TElementoGPS(kTipoMensaje) {}

TFrMessage::TFrMessage(const TFrMessage& other) : TElementoGPS(kTipoMensaje) { *this = other; }

// Copies the content of a message only. The base part, such as the name, and the m_chat link are
// left as the target had them.
TFrMessage& TFrMessage::operator=(const TFrMessage& other) {
  if (this == &other) return *this;
  text = other.text;
  mio = other.mio;
  time = other.time;
  estado = other.estado;
  for (int i = 0; i < kMaxAdjuntos; ++i) {
    adjuntos[i] = other.adjuntos[i];
    rectAdjunto[i] = other.rectAdjunto[i];
  }
  return *this;
}

TFriendChat::TFriendChat() : TElementoGPS(kTipoFriendChat, "Chat") {}

void TFriendChat::AnyadeMensaje(const char* text, bool mio, int64_t time, int estado) {
  auto message = std::make_unique<TFrMessage>();
  message->text = text;
  message->mio = mio;
  message->time = time;
  message->estado = estado;
  message->SetName(text);
  // The back link is a plain pointer to this chat, which owns the message through the list.
  message->m_chat = this;
  m_mensajes.push_back(std::move(message));
}

bool TFriendChat::BorraMensaje(const TFrMessage* message) {
  for (auto it = m_mensajes.begin(); it != m_mensajes.end(); ++it) {
    if (it->get() != message) continue;
    // Erasing destroys the message, so the caller's pointer is dangling once true is returned.
    m_mensajes.erase(it);
    return true;
  }
  return false;
}

TFrMessage* TFriendChat::GetMsgAt(int index) {
  return index >= 0 && index < getNumMessages() ? m_mensajes[size_t(index)].get() : nullptr;
}

// Puts received messages in state 2, the one NoLeidos does not count, so the unread count is 0
// afterwards. Own messages keep their state.
void TFriendChat::Reset_y_Items() {
  for (const auto& message : m_mensajes)
    if (!message->mio) message->estado = 2;
}

int TFriendChat::NoLeidos() const {
  int count = 0;
  for (const auto& message : m_mensajes)
    if (!message->mio && message->estado != 2) ++count;
  return count;
}

TFriend* TFriendChat::GetParentFriend() const {
  TElementoGPS* parent = GetParentObject();
  return parent != nullptr && parent->GetTipo() == kTipoAmigo ? static_cast<TFriend*>(parent) : nullptr;
}
