// The user's places kept between starts: home, the saved destinations, the
// history of places driven to and the itinerary, in one text file of the
// application-data folder ("Places.txt").
//
// File layout (UTF-8 text; "\n" line ends, "\r\n" read as well):
//   line 1: the header "[ZunteWayfen places 1]";
//   then one line per place, in list order: the list's name ("home",
//   "favourite", "history", "itinerary") and the place's 28 columns, all
//   separated by tabs:
//     kind, name, country, locality, locality number, sub-locality, area,
//     street, house number, lowest house number, highest house number,
//     crossing, more text, more text 2, more locality, description 1,
//     description 2, reference texts 1 to 3, address, point text,
//     longitude and latitude (millionths of a degree), altitude
//     (decimetres), map file, layer, POI category.
//   Home is written once: when the first saved destination of kind 5
//   (home) is the same place, its "favourite" line stands for home and no
//   "home" line is written; a file without a "home" line takes that entry
//   as home.
//   Numbers are decimal integers; a latitude of 2147483647 is no position.
//   Texts escape "\" as "\\", a tab as "\t" and line breaks as "\n" and
//   "\r"; other bytes stand as they are. Distances, times and guidance
//   states are not kept: the engine works them out again.
// A file with any other line, a second home, a kind or a position out of
// range, or more than kMaxBytes is damaged as a whole: it is moved aside to
// "Places.txt.damaged" and the lists start empty. A save replaces the file
// in one step; when it fails the previous file stays whole.
#pragma once

#include <cstddef>
#include <string>

#include "DString.h"
#include "GeoCode.h"

// The lists a places file holds.
struct TLugaresUsuario {
  TListaGeoCodes historico;
  TListaGeoCodes favoritos;
  TListaGeoCodes itinerario;
  TGeoCode casa;
  bool hayCasa = false;

  void Vacia();
};

class TAlmacenLugares {
 public:
  static constexpr const char* kHeader = "[ZunteWayfen places 1]";
  static constexpr size_t kMaxBytes = 4 * 1024 * 1024;

  // "Places.txt" in the application-data folder ("\" form).
  static DString DefaultPath();

  // Replaces the lists with the file's. A missing file is no error (true,
  // the lists emptied). A file that cannot be read or parsed empties the
  // lists too, is moved aside (see above) and returns false with the reason.
  static bool Load(const char* path, TLugaresUsuario& lists, DString& error);
  // Writes the lists; false with the reason when the file could not be
  // replaced, the previous file being untouched.
  static bool Save(const char* path, const TLugaresUsuario& lists, DString& error);

  // The text form. Parse fills lists only when the whole text is sound.
  static std::string Serialise(const TLugaresUsuario& lists);
  static bool Parse(const std::string& text, TLugaresUsuario& lists, DString& error);
};
