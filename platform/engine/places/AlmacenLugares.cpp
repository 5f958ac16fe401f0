// The places file; its layout is described in AlmacenLugares.h.
#include "AlmacenLugares.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "SafeSave.h"
#include "StoreNotices.h"
#include "StringNomFitx.h"
#include "UserTextFile.h"

namespace {

// These words are the first column of each line and ParseLine compares them exactly, so changing
// one makes the lines already saved under it unreadable.
constexpr const char* kHome = "home";
constexpr const char* kFavourite = "favourite";
constexpr const char* kHistory = "history";
constexpr const char* kItinerary = "itinerary";
// The list's name and the place's columns.
constexpr size_t kColumns = 29;
// Positions are whole millionths of a degree, so 180 degrees is 180000000, which still fits an
// int.
constexpr int kMaxMicroDegreesLon = 180000000;
constexpr int kMaxMicroDegreesLat = 90000000;

// Visits the kept columns of a place in file order: numbers and texts.
template <class Place, class Number, class Text>
void ForEachColumn(Place& g, Number number, Text text) {
  // Writer and reader both walk this one sequence, so its order is the column order of the file.
  // Adding, dropping or moving an entry changes the format, and kColumns has to follow: 28 columns
  // here and the list's name make 29.
  number(g.tipo);
  text(g.nombre);
  text(g.pais);
  text(g.localidad);
  number(g.numLocalidad);
  text(g.subLocalidad);
  text(g.area);
  text(g.calle);
  number(g.numero);
  number(g.numeroMin);
  number(g.numeroMax);
  text(g.cruce);
  text(g.masTexto);
  text(g.masTexto2);
  text(g.masLocalidad);
  text(g.descripcion1);
  text(g.descripcion2);
  for (auto& reference : g.descRef) text(reference);
  text(g.direccion);
  text(g.textoPunto);
  number(g.coord.x);
  number(g.coord.y);
  number(g.coord.z);
  text(g.mapa);
  number(g.capa);
  // Distance, time, count, itinerary state and flags are not visited, so a place read back has
  // them at their defaults.
  number(g.categoria);
}

// Texts escape "\", tabs and line breaks so that any text stays in its column.
constexpr TLineEscapes kEscapes{'\t', 't'};

void AppendEscaped(std::string& out, const char* text) {
  AppendLineEscaped(out, text, std::strlen(text), kEscapes);
}

// Takes a whole decimal number that fits an int and leaves out untouched otherwise. Eleven
// characters are just enough for "-2147483648".
bool ParseInt(const std::string& text, int& out) {
  if (text.empty() || text.size() > 11) return false;
  const char* begin = text.c_str();
  // strtoll would skip leading blanks and accept a "+"; this check refuses both.
  if (!(*begin == '-' || (*begin >= '0' && *begin <= '9'))) return false;
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(begin, &end, 10);
  // A rest after the digits, as in "12a", stops at *end, and a lone "-" converts nothing, so end
  // stays at begin.
  if (errno != 0 || *end != 0 || end == begin || value < INT32_MIN || value > INT32_MAX) return false;
  out = static_cast<int>(value);
  return true;
}

// The place's columns, each after its tab.
std::string Columns(const TGeoCode& place) {
  std::string out;
  ForEachColumn(
      place, [&out](int value) { out += '\t' + std::to_string(value); },
      [&out](const DString& value) {
        out += '\t';
        AppendEscaped(out, value.Get_str());
      });
  return out;
}

void AppendPlace(std::string& out, const char* list, const TGeoCode& place) {
  out += list;
  out += Columns(place);
  out += '\n';
}

// The saved destinations' first home entry, null when they have none.
const TGeoCode* FavouriteHome(const TListaGeoCodes& favourites) {
  for (int i = 0; i < favourites.Count(); ++i) {
    // The pointer leads into the list itself, so it is good only as long as that entry stays
    // there.
    if (favourites.At(i)->tipo == kGeoCasa) return favourites.At(i);
  }
  return nullptr;
}

// Home needs a line of its own unless the saved destinations' first home
// entry is the very same place: that line then stands for both.
bool HomeNeedsItsLine(const TLugaresUsuario& lists) {
  if (!lists.hayCasa) return false;
  const TGeoCode* favourite = FavouriteHome(lists.favoritos);
  // Comparing the written columns covers exactly what the file keeps, so nothing is lost when the
  // home line is left out. The places' operator== would not do, since it passes over fields such
  // as the descriptions.
  return favourite == nullptr || Columns(*favourite) != Columns(lists.casa);
}

void AppendList(std::string& out, const char* list, const TListaGeoCodes& places) {
  for (int i = 0; i < places.Count(); ++i) AppendPlace(out, list, *places.At(i));
}

// Empty fields are kept, so the position of a field always tells its column. An empty line gives
// one empty field.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
    // One field too many is enough for ParseLine to refuse the line, so a long run of tabs is not
    // split to its end.
    if (fields.size() > kColumns) return fields;
  }
  fields.push_back(line.substr(start));
  return fields;
}

// Checks the kind, the category and the position. A place whose position is not filled in passes
// without a look at its x and y, so an address alone can be kept.
bool InRange(const TGeoCode& g) {
  if (g.tipo < kGeoActual || g.tipo > kGeoCoordenadas || g.categoria < 0) return false;
  if (!g.coord.Rellenado()) return true;
  return g.coord.x >= -kMaxMicroDegreesLon && g.coord.x <= kMaxMicroDegreesLon &&
         g.coord.y >= -kMaxMicroDegreesLat && g.coord.y <= kMaxMicroDegreesLat;
}

// The columns after the list's name; false when one is not sound.
bool ParsePlace(const std::vector<std::string>& fields, TGeoCode& place) {
  // Field 0 is the list's name, so the place starts at 1. The fields are indexed unchecked: the
  // caller must have made sure that there are kColumns of them.
  size_t next = 1;
  bool ok = true;
  std::string text;
  ForEachColumn(
      place, [&](int& value) { ok = ok && ParseInt(fields[next++], value); },
      [&](DString& value) {
        // After the first failure the && stops both the parsing and the stepping of next, so later
        // columns stay as they were. The place is then half filled and must be dropped, as
        // ParseLine does.
        ok = ok && UnescapeLine(fields[next++], text, kEscapes);
        if (ok) value = text.c_str();
      });
  return ok && InRange(place);
}

void LineError(DString& error, int line, const char* what) {
  error = "Places line ";
  error << line << ": " << what;
}

bool ParseLine(const std::string& line, int number, TLugaresUsuario& lists, DString& error) {
  // The texts pass through C strings further on, where a zero byte would silently cut off the
  // rest.
  if (line.find('\0') != std::string::npos) {
    LineError(error, number, "contains a zero byte");
    return false;
  }
  const std::vector<std::string> fields = SplitTabs(line);
  if (fields.size() != kColumns) {
    LineError(error, number, "does not have the columns of a place");
    return false;
  }
  TGeoCode place;
  if (!ParsePlace(fields, place)) {
    LineError(error, number, "holds a value out of range or a broken escape");
    return false;
  }
  const std::string& list = fields[0];
  // A second home line fails this test and falls through to the last branch, which picks its
  // message; the first home stays.
  if (list == kHome && !lists.hayCasa) {
    lists.casa = place;
    lists.hayCasa = true;
  } else if (list == kFavourite) {
    lists.favoritos.Insert(place);
  } else if (list == kHistory) {
    lists.historico.Insert(place);
  } else if (list == kItinerary) {
    lists.itinerario.Insert(place);
  } else {
    LineError(error, number, list == kHome ? "is a second home" : "names no list");
    return false;
  }
  return true;
}

}  // namespace

void TLugaresUsuario::Vacia() {
  historico.Clear(true);
  favoritos.Clear(true);
  itinerario.Clear(true);
  casa.Vacia();
  hayCasa = false;
}

DString TAlmacenLugares::DefaultPath() {
  TStringNomFitx folder;
  folder.Set_Path_AppData();
  TStringNomFitx path;
  path.Set_Path_y_Fitx(folder.Get_str(), "Places.txt");
  return path;
}

// Writes the header, then one line for each place. A list's order is held only by the order of its
// lines, and Parse inserts them in that same order.
std::string TAlmacenLugares::Serialise(const TLugaresUsuario& lists) {
  std::string out = kHeader;
  out += '\n';
  if (HomeNeedsItsLine(lists)) AppendPlace(out, kHome, lists.casa);
  AppendList(out, kFavourite, lists.favoritos);
  AppendList(out, kHistory, lists.historico);
  AppendList(out, kItinerary, lists.itinerario);
  return out;
}

// With badLines null the first damaged line fails the whole text. With a counter, damaged lines
// are left out and counted, the result is true, and error holds the first reason. A missing header
// fails either way and leaves the counter alone.
bool TAlmacenLugares::Parse(const std::string& text, TLugaresUsuario& lists, DString& error, int* badLines) {
  size_t headerEnd = text.find('\n');
  if (headerEnd == std::string::npos) headerEnd = text.size();
  // The header may end in "\r\n" as well as "\n", so a file saved by an editor with Windows line
  // ends is still read.
  const size_t headerLength = headerEnd > 0 && text[headerEnd - 1] == '\r' ? headerEnd - 1 : headerEnd;
  if (headerLength != std::strlen(kHeader) || text.compare(0, headerLength, kHeader) != 0) {
    error = "not a places file (header missing)";
    return false;
  }
  // Everything is gathered here and handed over at the end, so a failed parse leaves the caller's
  // lists as they were.
  TLugaresUsuario read;
  int number = 2;
  int bad = 0;
  for (size_t start = headerEnd + 1; start < text.size(); ++number) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    DString lineError;
    if (!ParseLine(line, number, read, lineError)) {
      if (badLines == nullptr) {
        error = lineError;
        return false;
      }
      // The first bad line says why; the others are counted.
      if (bad++ == 0) error = lineError;
    }
    start = end + 1;
  }
  if (badLines != nullptr) *badLines = bad;
  const TGeoCode* favouriteHome = FavouriteHome(read.favoritos);
  // The other half of HomeNeedsItsLine: a home that was saved only as a favourite is restored from
  // there. This has to wait until all lines are read, as a home line of its own takes precedence.
  if (!read.hayCasa && favouriteHome != nullptr) {
    read.casa = *favouriteHome;
    read.hayCasa = true;
  }
  lists.historico = read.historico;
  lists.favoritos = read.favoritos;
  lists.itinerario = read.itinerario;
  lists.casa = read.casa;
  lists.hayCasa = read.hayCasa;
  return true;
}

bool TAlmacenLugares::Load(const char* path, TLugaresUsuario& lists, DString& error) {
  // Emptied first, so a load that fails does not leave the previous places behind.
  lists.Vacia();
  int badLines = 0;
  const bool sound = LoadUserTextFile(
      path, kMaxBytes, "Places file", "the lists start empty",
      [&lists, &badLines](const std::string& text, DString& reason) {
        const bool read = Parse(text, lists, reason, &badLines);
        // The reason already tells of the first bad line, so three bad lines add "(and 2 more
        // damaged lines)".
        if (read && badLines > 1) reason << " (and " << (badLines - 1) << " more damaged lines)";
        return read;
      },
      error);
  // What could be read is written back at once, so that the file on disk
  // holds what the lists show while the damaged one stays kept aside.
  DString saveError;
  // A missing header leaves badLines at 0, so this line does not write empty lists over a file
  // that was not recognised.
  if (!sound && badLines > 0 && !Save(path, lists, saveError)) error << "; " << saveError;
  return sound;
}

bool TAlmacenLugares::Fits(const TLugaresUsuario& lists, const char* path, DString& error) {
  return Fits(Serialise(lists), path, error);
}

bool TAlmacenLugares::Fits(const std::string& content, const char* path, DString& error) {
  // Content of exactly kMaxBytes still fits. Save calls this overload with the text it is about to
  // write, so the lists are serialised once and the size checked is the size written.
  if (content.size() <= kMaxBytes) return true;
  error = StoreFullText(EngineNativePath(path), kMaxBytes);
  return false;
}

bool TAlmacenLugares::Save(const char* path, const TLugaresUsuario& lists, DString& error) {
  const std::string content = Serialise(lists);
  // The size is checked before the file is touched, so lists that have grown too large leave the
  // saved file as it is.
  if (!Fits(content, path, error)) return false;
  const std::string native = EngineNativePath(path);
  DString reason;
  if (SaveFileSafely(native, content, kMaxBytes, reason)) return true;
  error = SaveFailureText(native, reason);
  return false;
}
