/*
 * Copies, compares and describes places, and orders and formats lists of them. The full text joins
 * the parts that are filled in, while the short one takes the first it finds of name, street, town
 * and coordinates. The short text also serves as the element's name and as the key of the sort by
 * name. A negative distance counts as unknown throughout.
 */
#include "GeoCode.h"

#include <algorithm>
#include <cstdio>

#include "ElementosGPS.h"

namespace {

// Appends part to out, separated by ", " from what is there already.
void Join(DString& out, const CDString& part) {
  if (part.IsEmpty()) return;
  if (!out.IsEmpty()) out << ", ";
  out << part;
}

void StreetAndNumber(const TGeoCode& g, DString& out) {
  out = g.calle;
  // A negative number means that there is none; 0 is shown. A number without a street is left out.
  if (!g.calle.IsEmpty() && g.numero >= 0) out << " " << g.numero;
}

}  // namespace

TGeoCode::TGeoCode() : TElementoGPS(kTipoGeoCode, "") {}

TGeoCode::TGeoCode(const TGeoCode& other) : TElementoGPS(kTipoGeoCode, "") { *this = other; }

TGeoCode::~TGeoCode() = default;

// Copies the fields of the place but does not call the base class's assignment. A new field has to
// be added here: the copy constructor and Vacia both work through this operator, so it would
// otherwise be neither copied nor reset.
TGeoCode& TGeoCode::operator=(const TGeoCode& o) {
  if (&o == this) return *this;
  tipo = o.tipo;
  nombre = o.nombre;
  pais = o.pais;
  localidad = o.localidad;
  numLocalidad = o.numLocalidad;
  subLocalidad = o.subLocalidad;
  area = o.area;
  calle = o.calle;
  numero = o.numero;
  numeroMin = o.numeroMin;
  numeroMax = o.numeroMax;
  cruce = o.cruce;
  masTexto = o.masTexto;
  masTexto2 = o.masTexto2;
  masLocalidad = o.masLocalidad;
  descripcion1 = o.descripcion1;
  descripcion2 = o.descripcion2;
  for (int i = 0; i < 3; ++i) descRef[i] = o.descRef[i];
  direccion = o.direccion;
  textoPunto = o.textoPunto;
  coord = o.coord;
  distancia = o.distancia;
  tiempo = o.tiempo;
  cantidad = o.cantidad;
  mapa = o.mapa;
  capa = o.capa;
  estadoItinerario = o.estadoItinerario;
  categoria = o.categoria;
  flags = o.flags;
  return *this;
}

TGeoCode& TGeoCode::operator=(const TBaliza& waypoint) {
  // Clears first, so that no address of the previous place remains beside the waypoint's name and
  // position.
  Vacia();
  tipo = kGeoBaliza;
  nombre = waypoint.GetSubString(0);
  coord = waypoint.coord;
  return *this;
}

void TGeoCode::Vacia() { *this = TGeoCode(); }

void TGeoCode::A_StrTot(DString& out, bool withCoords, int /*format*/) const {
  out = "";
  Join(out, nombre);
  DString street;
  StreetAndNumber(*this, street);
  Join(out, street);
  Join(out, localidad);
  Join(out, pais);
  if (withCoords && coord.Rellenado()) {
    DString position;
    coord.Coord_a_String(position);
    Join(out, position);
  }
}

void TGeoCode::A_StrCurt(DString& out) const {
  if (!nombre.IsEmpty()) {
    out = nombre;
    return;
  }
  StreetAndNumber(*this, out);
  if (out.IsEmpty()) out = localidad;
  if (out.IsEmpty()) coord.Coord_a_String(out);
}

int TGeoCode::CalculaSimbolo() const {
  // POI symbols follow the category's icon cells (10 + category).
  if (tipo == kGeoPOI && categoria > 0) return 10 + categoria;
  return tipo;
}

TDibIG* TGeoCode::GetIcon(int& index, DString& file) {
  index = CalculaSimbolo();
  file = "";
  return nullptr;
}

void TGeoCode::GetName(DString& name) const { A_StrCurt(name); }

// Distance, time, descriptions and map are not compared, so the same place measured from two
// positions is still equal.
bool TGeoCode::operator==(const TGeoCode& o) const {
  return tipo == o.tipo && nombre.Strcmp(o.nombre.Get_str()) == 0 &&
         pais.Strcmp(o.pais.Get_str()) == 0 && localidad.Strcmp(o.localidad.Get_str()) == 0 &&
         calle.Strcmp(o.calle.Get_str()) == 0 && numero == o.numero &&
         cruce.Strcmp(o.cruce.Get_str()) == 0 && coord == o.coord && categoria == o.categoria;
}

void TListaGeoCodes::Sort_By(int how) {
  TGeoCode** begin = slots;
  TGeoCode** end = slots + count;
  if (how == 0) {
    std::stable_sort(begin, end, [](const TGeoCode* a, const TGeoCode* b) {
      const bool aHas = a->distancia >= 0.0, bHas = b->distancia >= 0.0;
      // Places without a distance go last. Two of them compare as equal, which keeps the ordering
      // valid for the sort and leaves them in their present order.
      if (aHas != bHas) return aHas;
      return aHas && a->distancia < b->distancia;
    });
  } else {
    std::stable_sort(begin, end, [](const TGeoCode* a, const TGeoCode* b) {
      DString na, nb;
      a->A_StrCurt(na);
      b->A_StrCurt(nb);
      return na.CompareNoCase(nb) < 0;
    });
  }
}

void TListaGeoCodes::Anyade_Home(const TGeoCode& home) {
  // A new home takes the place of the old one, wherever a sort moved it.
  for (int i = Count() - 1; i >= 0; --i) {
    // Going from the back, a removal shifts only entries that were already looked at.
    if (At(i)->tipo == kGeoCasa) RemoveAt(i);
  }
  TGeoCode copy(home);
  // The kind is set on the copy, so a place of another kind can become home and the next call
  // still finds it.
  copy.tipo = kGeoCasa;
  Insert(copy, 0);
}

// Finer steps for shorter distances: 1234 gives "1.2 km" and 12600 gives "13 km".
void TListaGeoCodes::FormateaDistancia(double metres, DString& out) {
  char text[32];
  if (metres < 0.0)
    std::snprintf(text, sizeof(text), "-");
  else if (metres < 1000.0)
    std::snprintf(text, sizeof(text), "%d m", int(metres + 0.5));
  else if (metres < 10000.0)
    std::snprintf(text, sizeof(text), "%.1f km", metres / 1000.0);
  else
    std::snprintf(text, sizeof(text), "%d km", int(metres / 1000.0 + 0.5));
  out = text;
}

// Minutes are rounded below an hour and cut off above it: 90 seconds give "2 min", 3725 give "1 h
// 02 min".
void TListaGeoCodes::FormateaTiempo(int seconds, DString& out) {
  char text[32];
  if (seconds < 0) seconds = 0;
  if (seconds < 60)
    std::snprintf(text, sizeof(text), "%d s", seconds);
  else if (seconds < 3600)
    std::snprintf(text, sizeof(text), "%d min", (seconds + 30) / 60);
  else
    std::snprintf(text, sizeof(text), "%d h %02d min", seconds / 3600, seconds / 60 % 60);
  out = text;
}

DString TListaGeoCodes::FormateaDistancia(int index) const {
  DString out("-");
  if (index >= 0 && index < Count()) FormateaDistancia(At(index)->distancia, out);
  return out;
}

DString TListaGeoCodes::FormateaTiempo(int index) const {
  DString out("-");
  // A negative time has to be caught here, since the formatter would turn it into "0 s".
  if (index >= 0 && index < Count() && At(index)->tiempo >= 0.0)
    FormateaTiempo(static_cast<int>(At(index)->tiempo + 0.5), out);
  return out;
}
