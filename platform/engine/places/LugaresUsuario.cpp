// The user's lists of TServicioLugares: home, favourites, history and
// itinerary, kept in the places file.
#include "ServicioLugares.h"

#include "Idioma.h"

namespace {

// A failure to keep the lists is told in the user's language, with the
// system's reason after it.
DString NoGuardado(const DString& reason) {
  DString text;
  TIdiomas::Global().TextoClave("{K79}", text);
  if (!reason.IsEmpty()) text << " " << reason;
  return text;
}

}  // namespace

bool TServicioLugares::CargaLugares(const char* path, DString& error) {
  m_archivo = path != nullptr ? path : "";
  const bool loaded = TAlmacenLugares::Load(m_archivo.Get_str(), m_usuario, error);
  m_guardado = TAlmacenLugares::Serialise(m_usuario);
  return loaded;
}

bool TServicioLugares::Guarda(DString& error) {
  if (m_archivo.IsEmpty()) return true;
  std::string text = TAlmacenLugares::Serialise(m_usuario);
  if (!TAlmacenLugares::Save(m_archivo.Get_str(), m_usuario, error)) return false;
  m_guardado = std::move(text);
  return true;
}

bool TServicioLugares::Pendiente() const {
  return !m_archivo.IsEmpty() && TAlmacenLugares::Serialise(m_usuario) != m_guardado;
}

bool TServicioLugares::GuardaPendiente(DString& error) {
  error = "";
  return !Pendiente() || Guarda(error);
}

bool TServicioLugares::Cabe(DString& error) const {
  return m_archivo.IsEmpty() || TAlmacenLugares::Fits(m_usuario, m_archivo.Get_str(), error);
}

bool TServicioLugares::SaveMyDestinations(DString& message) {
  if (!m_falloGuardar.IsEmpty()) {
    message = m_falloGuardar;
    return false;
  }
  message = "";
  // The saved destinations' home entry is the engine's home; it becomes
  // home only once it is kept.
  const TGeoCode oldHome(m_usuario.casa);
  const bool hadHome = m_usuario.hayCasa;
  for (int i = 0; i < m_usuario.favoritos.Count(); ++i) {
    if (m_usuario.favoritos.At(i)->tipo == kGeoCasa) {
      m_usuario.casa = *m_usuario.favoritos.At(i);
      m_usuario.hayCasa = true;
      break;
    }
  }
  DString reason;
  if (!Guarda(reason)) {
    m_usuario.casa = oldHome;
    m_usuario.hayCasa = hadHome;
    message = NoGuardado(reason);
    return false;
  }
  ++m_guardados;
  return true;
}

bool TServicioLugares::RefreshItinerary(DString& message) {
  if (!m_falloItinerario.IsEmpty()) {
    message = m_falloItinerario;
    return false;
  }
  message = "";
  // Each stop's distance is the way from the first stop, leg by leg.
  TListaGeoCodes& stops = m_usuario.itinerario;
  double metres = 0.0;
  for (int i = 0; i < stops.Count(); ++i) {
    TGeoCode* stop = stops.At(i);
    if (i > 0) {
      const double leg = stops.At(i - 1)->coord.Distancia(stop->coord);
      metres = leg < 0.0 || metres < 0.0 ? -1.0 : metres + leg;
    }
    stop->distancia = metres;
  }
  return true;
}

void TServicioLugares::SetFallos(const char* saveText, const char* itineraryText) {
  m_falloGuardar = saveText != nullptr ? saveText : "";
  m_falloItinerario = itineraryText != nullptr ? itineraryText : "";
}

bool TServicioLugares::GetHomeGeocode(TGeoCode& home) const {
  if (!m_usuario.hayCasa) return false;
  home = m_usuario.casa;
  return true;
}

bool TServicioLugares::SetHomePosition(const TGeoCode& home) {
  const TGeoCode oldHome(m_usuario.casa);
  const bool hadHome = m_usuario.hayCasa;
  m_usuario.casa = home;
  m_usuario.casa.tipo = kGeoCasa;
  m_usuario.hayCasa = true;
  m_ultimoError = "";
  if (Cabe(m_ultimoError)) return Guarda(m_ultimoError);
  // A home the file could not read back is refused.
  m_usuario.casa = oldHome;
  m_usuario.hayCasa = hadHome;
  return false;
}

bool TServicioLugares::AnyadeHistorico(const TGeoCode& place) {
  TListaGeoCodes& history = m_usuario.historico;
  TListaGeoCodes before;
  before = history;
  for (int i = 0; i < history.Count(); ++i) {
    if (*history.At(i) == place) {
      history.RemoveAt(i);
      break;
    }
  }
  // The pages that take a recent destination as a place show its first
  // address text: it names the place there (the number goes after it).
  TGeoCode entry(place);
  if (entry.descripcion1.IsEmpty()) {
    if (!entry.nombre.IsEmpty()) entry.descripcion1 = entry.nombre;
    else if (!entry.calle.IsEmpty()) entry.descripcion1 = entry.calle;
    else entry.A_StrCurt(entry.descripcion1);
  }
  history.Insert(entry, 0);
  while (history.Count() > kMaxHistorico) history.RemoveAt(history.Count() - 1);
  m_ultimoError = "";
  if (Cabe(m_ultimoError)) return Guarda(m_ultimoError);
  history = before;
  return false;
}
