/*
 * Turns places into the texts of list rows and decides whether a place passes a filter. The row
 * functions pick their label and description from the fields that the place has filled in, and
 * AppendPart joins the parts. Results go to the caller's strings, and nothing is kept between
 * calls.
 */
#include "PlaceTexts.h"

#include "AppCommands.h"
#include "FoldedSearch.h"
#include "GeoCode.h"
#include "PDAUIEngine.h"

namespace place_texts {

DString Translated(TPDAUIEngine& engine, const char* key) { return engine.GetTranslatedText(DString(key)); }

// Zero takes the same pattern as two or more; only 1 takes the other one.
DString CountText(TPDAUIEngine& engine, int count, bool wrapped) {
  DString number;
  number << count;
  // One element takes the singular of the language.
  const DString filled = FillTranslatedPattern(Translated(engine, count == 1 ? "{K315}" : "{E224}"), number);
  if (!wrapped) return filled;
  DString text("(");
  text << filled << ")";
  return text;
}

void AppendPart(DString& out, const char* separator, const DString& piece) {
  if (piece.IsEmpty()) return;
  if (!out.IsEmpty()) out << separator;
  out << piece;
}

// Locality "Town", street "Street" and number 5 give "Town, Street, 5". A number of 0 or less is
// left out, and the point text is used only without a locality.
void DestinationRow(const TGeoCode& place, const DString& homeLabel, DString& label, DString& description) {
  label = place.tipo == kGeoCasa ? homeLabel : place.nombre;
  description = "";
  if (!place.localidad.IsEmpty()) {
    description = place.localidad;
    AppendPart(description, ", ", place.calle);
    if (place.numero > 0) description << ", " << place.numero;
  } else {
    description = place.textoPunto;
  }
}

namespace {

// A negative number gives an empty text, while 0 gives "0", which HistoryRow tests for.
DString Number(int n) {
  DString text;
  if (n >= 0) text << n;
  return text;
}

DString Coordinates(const TGeoCode& place) {
  DString text;
  if (place.coord.Rellenado()) place.coord.Coord_a_String(text);
  return text;
}

}  // namespace

// The label is the first filled field of name, point text, street, locality and country, and the
// coordinates when all are empty. The order of the tests is the order of preference.
void HistoryRow(const TGeoCode& place, const DString& noDataText, DString& label, DString& description) {
  description = "";
  if (!place.nombre.IsEmpty()) {
    label = place.nombre;
    description = place.pais;
    AppendPart(description, ", ", place.localidad);
    // Number and street appear only together here, and 0 counts as a number, unlike in
    // DestinationRow.
    if (!place.calle.IsEmpty() && place.numero >= 0) {
      AppendPart(description, ", ", place.calle);
      description << ", " << place.numero;
    }
  } else if (!place.textoPunto.IsEmpty()) {
    label = place.textoPunto;
    description = Coordinates(place);
  } else if (!place.calle.IsEmpty()) {
    label = place.calle;
    if (place.numero >= 0) label << ", " << place.numero;
    description = place.pais;
    AppendPart(description, ", ", place.localidad);
  } else if (!place.localidad.IsEmpty()) {
    label = place.localidad;
    description = Number(place.numero);
    // For a bare locality, 0 shows noDataText, while a negative number leaves the description
    // empty.
    if (description.Strcmp("0") == 0) description = noDataText;
  } else if (!place.pais.IsEmpty()) {
    label = place.pais;
    label << ", " << place.localidad;
    description = Number(place.numero);
  } else {
    label = Coordinates(place);
  }
}

DString DistanceAndAddress(const TGeoCode& place) {
  DString text;
  // A distance of -1 or less is left out, and the address then stands alone without a comma.
  if (place.distancia > -1.0) TListaGeoCodes::FormateaDistancia(place.distancia, text);
  AppendPart(text, ", ", place.direccion);
  return text;
}

bool PassesFilter(const TGeoCode& place, const DString& filter) {
  if (filter.IsEmpty()) return true;
  const DString needle = folded_search::Needle(filter);
  if (folded_search::Contains(place.nombre, needle)) return true;
  if (!place.localidad.IsEmpty() && folded_search::Contains(place.localidad, needle)) return true;
  return !place.textoPunto.IsEmpty() && folded_search::Contains(place.textoPunto, needle);
}

}  // namespace place_texts
