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
// A file without the header, or of more than kMaxBytes, is damaged as a
// whole: it is moved aside (KeepDamagedFile: "Places.txt.damaged", then
// numbered copies) and the lists start empty. A line of any other form, a
// second home, a kind or a position out of range is left out alone: the
// file is kept aside all the same and the sound lines are written back. The
// user is told once (StoreNotices.h). A save replaces the file in one step;
// when it fails the previous file stays whole. A save whose text would
// pass kMaxBytes is refused unwritten, so the loader always reads back what
// was saved.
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
  // Writes the lists; false with the text for the user (the file, the
  // reason) when the file could not be replaced or the lists would pass
  // kMaxBytes, the previous file being untouched.
  static bool Save(const char* path, const TLugaresUsuario& lists, DString& error);

  // The text form. Without badLines, Parse fills lists only when the whole
  // text is sound; with it, damaged lines are left out and counted (the
  // first one's reason in error), and only a missing header fails.
  static std::string Serialise(const TLugaresUsuario& lists);
  static bool Parse(const std::string& text, TLugaresUsuario& lists, DString& error,
                    int* badLines = nullptr);

  // Whether the file of these lists could be read back (at most kMaxBytes);
  // else false with the text for the user.
  static bool Fits(const TLugaresUsuario& lists, const char* path, DString& error);

 private:
  static bool Fits(const std::string& content, const char* path, DString& error);
};
