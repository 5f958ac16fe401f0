// Places: typed-prefix address search with its allowed characters,
// reverse geocoding, points of interest by distance, the user's lists, and
// the place record itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "ConfigEngine.h"
#include "DemoTrack.h"
#include "DemoWorld.h"
#include "ElementosGPS.h"
#include "FiltroCategorias.h"
#include "ServicioLugares.h"
#include "lugares_detail.h"

namespace {

// count is the number of matches and can exceed names.size(), which is limited to the places
// handed back. allowed holds the characters that may follow the typed text, run together in one
// string.
struct TSearch {
  int count;
  std::string allowed;
  std::vector<std::string> names;  // locality, street or crossing of each place given
};

// Runs the search in mode 0, the one for text still being typed, and flattens the answer into
// values that outlive the result vector.
TSearch Search(const TServicioLugares& s, TGeoCode& query, int max = 10) {
  VectorP<TGeoCode> results(5, 5, true);
  DString allowed;
  TSearch out;
  out.count = s.Geocode_a_Coords(query, &results, 0, max, allowed);
  out.allowed = allowed.Get_str();
  for (int i = 0; i < results.Count(); ++i) {
    const TGeoCode* g = results.At(i);
    // Tested from the most specific field to the least, because a place can carry its street and
    // locality as well as its crossing; testing the locality first would hide the rest.
    out.names.push_back(!g->cruce.IsEmpty() ? g->cruce.Get_str()
                        : !g->calle.IsEmpty() ? g->calle.Get_str()
                                              : g->localidad.Get_str());
  }
  return out;
}

std::string Upper(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // bytes above 0x7F give where char is signed.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

TGeoCode Locality(const char* text) {
  TGeoCode q;
  q.localidad = text;
  return q;
}

// Takes the record that a locality search found and writes the street text into it. That record
// moves the search on to streets: with an empty text it lists the locality's streets, whereas
// Locality("") lists localities. The locality must exist in the default country, since the first
// result is used unchecked.
TGeoCode Street(const TServicioLugares& s, const char* locality, const char* text) {
  VectorP<TGeoCode> results(5, 5, true);
  DString allowed;
  TGeoCode q = Locality(locality);
  s.Geocode_a_Coords(q, &results, 0, 10, allowed);
  // A copy, because the result vector goes away when the function returns.
  TGeoCode street(*results.At(0));
  street.calle = text;
  return street;
}

}  // namespace

TEST(Geocoder, TypingALocalityNarrowsTheAllowedCharacters) {
  TServicioLugares s;
  // With nothing typed the two names offer O and P. Typing ignores case, and the letters come back
  // in upper case: "por" leaves Portavella and offers T. A complete name still counts as one match
  // but offers no letter, whereas a text without a match gives 0 and an empty string.
  struct Case {
    const char* typed;
    int count;
    const char* allowed;
  };
  // Norland holds Portavella and Olmeda; Brenna lies in Sudria.
  const Case cases[] = {{"", 2, "OP"}, {"P", 1, "O"}, {"por", 1, "T"}, {"PORTAVELL", 1, "A"},
                        {"PORTAVELLA", 1, ""}, {"B", 0, ""}, {"PX", 0, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TGeoCode q = Locality(c.typed);
    const TSearch r = Search(s, q);
    EXPECT_EQ(r.count, c.count);
    EXPECT_EQ(r.allowed, c.allowed);
    EXPECT_EQ(int(r.names.size()), c.count);
  }
  // The name is matched without regard to case but kept in its proper spelling, as the last check
  // of this test shows.
  ASSERT_TRUE(s.SetDefaultCountry("sudria"));
  TGeoCode q = Locality("B");
  EXPECT_EQ(Search(s, q).names, std::vector<std::string>{"Brenna"});
  // An unknown country is refused and the previous default stays in force.
  EXPECT_FALSE(s.SetDefaultCountry("Atlantis"));
  EXPECT_STREQ(s.GetDefaultCountry(), "Sudria");
}

// A name that starts with a letter of more than one byte offers that whole
// letter, and a locality without streets lists none.
TEST(Geocoder, AllowedCharactersAreWholeLettersAndAHamletHasNoStreets) {
  TServicioLugares s;
  ASSERT_TRUE(s.SetDefaultCountry("Sudria"));
  TGeoCode all = Locality("");
  const TSearch every = Search(s, all);
  EXPECT_EQ(every.count, 2);
  // The bytes C3 87 are one letter in UTF-8, the capital C with a cedilla. Offering just C3 would
  // give the keyboard half a letter.
  EXPECT_EQ(every.allowed, "B\xC3\x87");
  TGeoCode hamlet = Locality("\xC3\x87");
  const TSearch found = Search(s, hamlet);
  // The literal is split because a hex escape takes in as many hex digits as follow, and the "a"
  // of the name is one.
  ASSERT_EQ(found.names, std::vector<std::string>{"\xC3\x87" "arvalhal"});
  EXPECT_EQ(found.allowed, "A");
  VectorP<TGeoCode> results(5, 5, true);
  DString allowed;
  ASSERT_EQ(s.Geocode_a_Coords(hamlet, &results, 0, 10, allowed), 1);
  // The copy carries the found locality, so the search below looks for streets in it and finds
  // none instead of listing localities again.
  TGeoCode streets(*results.At(0));
  streets.calle = "";
  EXPECT_EQ(Search(s, streets).count, 0);
  EXPECT_TRUE(s.ReCalcula_Coord_Geocode(streets)) << "a locality alone is at its centre";
}

// The characters that may follow come whole, upper case, once each and in
// byte order: a lone letter before the longer sequences that start with it,
// letters of several bytes after the ASCII ones; a zero byte ends a name.
TEST(Geocoder, NextCharactersComeWholeInByteOrder) {
  struct Case {
    std::vector<std::string> names;
    const char* prefix;
    int count;
    const char* allowed;
  };
  // In the first case five names begin with A; Ab and AB share the letter B, and the bare "A"
  // counts but adds no letter. In the second the letters are B, B with the stray byte 80, that
  // byte alone, and C3 87, which run together as the expected text. In the third the name ends at
  // its zero byte, so it counts without offering anything; its explicit length gets that byte into
  // the string.
  const Case cases[] = {
      {{"Ab", "AB", "Ac", "\xC3\x87", "Az", "A"}, "A", 5, "BCZ"},
      {{"x\xC3\x87" "a", "xb", "x\x80", "xB\x80", "xb"}, "X", 5, "BB\x80\x80\xC3\x87"},
      {{std::string("a\0b", 3), "ac"}, "A", 2, "C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.allowed);
    lugares_detail::TMatches matches;
    // Each name is offered, repeats included: the count grows for each match, while a letter is
    // kept once.
    for (const std::string& name : c.names) matches.Offer(name, c.prefix);
    DString allowed;
    matches.Allowed(allowed);
    EXPECT_EQ(matches.count, c.count);
    EXPECT_STREQ(allowed.Get_str(), c.allowed);
  }
}

TEST(Geocoder, TypingAStreetNarrowsAndGivesAtMostTen) {
  TServicioLugares s;
  TGeoCode all = Street(s, "Portavella", "");
  // Asks for 50 to show that a larger limit does not lift the cap, while the count still covers
  // the places that were not handed back.
  const TSearch every = Search(s, all, 50);
  EXPECT_GE(every.count, 20);
  EXPECT_EQ(every.names.size(), 10u);  // never more than ten places per call
  // The allowed letters belong to the names listed: Baker and Bridge after "B" give A and R. The
  // whole name "Bridge Street" still finds the street and leaves nothing to type.
  struct Case {
    const char* typed;
    std::vector<std::string> streets;
    const char* allowed;
  };
  const Case cases[] = {{"B", {"Baker Street", "Bridge Street"}, "AR"},
                        {"br", {"Bridge Street"}, "I"},
                        {"Bridge Street", {"Bridge Street"}, ""},
                        {"Q", {"Quarry Road"}, "U"},
                        {"Rua", {}, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TGeoCode q = Street(s, "Portavella", c.typed);
    const TSearch r = Search(s, q);
    EXPECT_EQ(r.names, c.streets);
    EXPECT_EQ(r.allowed, c.allowed);
  }
}

TEST(Geocoder, CrossingStreetsAndAddressPositions) {
  TServicioLugares s;
  TGeoCode q = Street(s, "Portavella", "Market Street");
  // With a locality and a complete street set, text in cruce lists the streets that cross it and
  // start with that text.
  q.cruce = "C";
  const TSearch r = Search(s, q);
  EXPECT_EQ(r.names, (std::vector<std::string>{"Central Street", "Church Street", "Castle Road"}));
  // The letters are sorted although the streets are not: Castle gives A, Central gives E and
  // Church gives H.
  EXPECT_EQ(r.allowed, "AEH");
  // The crossing of Market Street and Central Street is a corner of the GPS loop.
  TGeoCode corner = Street(s, "Portavella", "Market Street");
  corner.cruce = "Central Street";
  // The position is written into the record passed in, so the check reads it from corner itself.
  ASSERT_TRUE(s.ReCalcula_Coord_Geocode(corner));
  EXPECT_LT(corner.coord.Distancia(TPuntoCoord(1.0100, 40.0075)), 1.0);
  // A house number moves along the street; unknown streets fail.
  TGeoCode house = Street(s, "Portavella", "Market Street");
  // Number 1 lies at latitude 40.0000, the crossing above at 40.0075: the same street, but about
  // 830 m apart.
  house.numero = 1;
  ASSERT_TRUE(s.ReCalcula_Coord_Geocode(house));
  EXPECT_LT(house.coord.Distancia(TPuntoCoord(1.0100, 40.0000)), 1.0);
  TGeoCode nowhere = Street(s, "Portavella", "Nowhere Lane");
  EXPECT_FALSE(s.ReCalcula_Coord_Geocode(nowhere));
  // Resolving (mode 1) answers the place with its position.
  VectorP<TGeoCode> results(5, 5, true);
  DString allowed;
  // Uses the house whose position was worked out above, so the comparison below has a coordinate
  // to match.
  EXPECT_EQ(s.Geocode_a_Coords(house, &results, 1, 10, allowed), 1);
  ASSERT_EQ(results.Count(), 1);
  EXPECT_EQ(results.At(0)->coord, house.coord);
}

TEST(Geocoder, TheCrossingStepAsksForEveryCrossingWithAStar) {
  TServicioLugares s;
  TGeoCode q = Street(s, "Portavella", "Market Street");
  // The star replaces the typed prefix and is not looked up as a letter.
  q.cruce = "*";
  const TSearch star = Search(s, q);
  // Every street that crosses it, whatever its first letter.
  EXPECT_EQ(star.allowed, "CEHLNOS");
  EXPECT_EQ(star.count, 9);
  EXPECT_EQ(star.names.size(), 9u);
  q.cruce = "C";
  // The loop may run over a member of the temporary result, because binding the member keeps the
  // whole temporary alive until the loop ends.
  for (const std::string& name : Search(s, q).names)
    EXPECT_NE(std::find(star.names.begin(), star.names.end(), name), star.names.end()) << name;
}

TEST(Geocoder, CourseAndDistanceStayOnTheGlobe) {
  TServicioLugares s;
  TGeoCode start;
  start.coord = TPuntoCoord(1.0, 40.0);
  TGeoCode out;
  // A course of 90 degrees is due east, so the latitude hardly changes and the longitude grows.
  ASSERT_TRUE(s.GetPointByCourseAndDistance(start, 90.0, 1000.0, out));
  EXPECT_NEAR(out.coord.Distancia(start.coord), 1000.0, 0.5);
  EXPECT_NEAR(out.coord.Lat(), 40.0, 1e-3);
  EXPECT_GT(out.coord.Lon(), 1.0);
  // Past the pole, half round the globe, and from the pole itself: always a
  // real latitude and longitude.
  const struct { double lat, course, metres; } cases[] = {
      {89.99, 0.0, 5000.0}, {40.0, 45.0, 2.0e7}, {90.0, 90.0, 1000.0}, {-40.0, 200.0, 1.0e12}};
  for (const auto& c : cases) {
    // Starting at 179.9 makes a short way east cross the 180th meridian, where a longitude that is
    // not wrapped would leave the range.
    start.coord = TPuntoCoord(179.9, c.lat);
    ASSERT_TRUE(s.GetPointByCourseAndDistance(start, c.course, c.metres, out));
    EXPECT_LE(std::fabs(out.coord.Lat()), 90.0);
    EXPECT_LE(std::fabs(out.coord.Lon()), 180.0);
  }
  start.coord = TPuntoCoord(1.0, 40.0);
  // A distance that is not a number and an infinite course are refused, since no wrapping can
  // bring them back into range.
  EXPECT_FALSE(s.GetPointByCourseAndDistance(start, 0.0, std::nan(""), out));
  EXPECT_FALSE(s.GetPointByCourseAndDistance(start, HUGE_VAL, 10.0, out));
}

TEST(Geocoder, PositionsBecomeAddresses) {
  TServicioLugares s;
  TGeoCode place;
  // The loop's first corner lies where Mill Lane meets Harbour Road.
  ASSERT_TRUE(s.Coords_a_Geocode(TPuntoCoord(demo::kTrack[1].lon, demo::kTrack[1].lat), 0, place));
  EXPECT_STREQ(place.localidad.Get_str(), "Portavella");
  EXPECT_STREQ(place.pais.Get_str(), "Norland");
  EXPECT_STREQ(place.descripcion1.Get_str(), "Portavella");
  EXPECT_GE(place.numero, place.numeroMin);
  EXPECT_TRUE(place.calle.Strcmp("Harbour Road") == 0 || place.calle.Strcmp("Market Street") == 0)
      << place.calle.Get_str();
  // Far from every street, or without a position: no address, place unchanged.
  place.nombre = "kept";
  EXPECT_FALSE(s.Coords_a_Geocode(TPuntoCoord(1.5, 40.5), 0, place));
  // A default-built TPuntoCoord has no position, which must be refused rather than taken for a
  // point at zero.
  EXPECT_FALSE(s.Coords_a_Geocode(TPuntoCoord(), 0, place));
  EXPECT_STREQ(place.nombre.Get_str(), "kept");
}

TEST(Geocoder, PoisNearThePositionComeSortedByDistance) {
  TServicioLugares s;
  TGeoCode here;
  here.tipo = kGeoActual;
  here.coord = TPuntoCoord(demo::kTrack[4].lon, demo::kTrack[4].lat);
  VectorP<TElementoGPS> elements(10, 10, true);
  // Mode 20 fills the element list with a single root whose children are the categories, and needs
  // no result vector.
  ASSERT_TRUE(s.GetProximityPOIS(20, 0, 0, TGeoCode(), "", &elements, nullptr));
  ASSERT_EQ(elements.Count(), 1);
  const TElementoGPS* root = elements.At(0);
  EXPECT_EQ(root->NumHijos(), 6);

  struct Case {
    const TElementoGPS* category;
    const char* filter;
  };
  // A category restricts the search, but the root stands for no restriction. The pointers lead
  // into the tree held by elements, so that vector has to outlive the loop.
  const Case cases[] = {{nullptr, ""}, {root->Hijo(1), ""}, {nullptr, "hotel"}, {root, "sol"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    VectorS<TGeoCode> results;
    ASSERT_TRUE(s.GetProximityPOIS(4, c.category, 0, here, c.filter, &elements, &results));
    ASSERT_GT(results.Count(), 0);
    EXPECT_LE(results.Count(), 100);
    // Starting from 0 also rules out a negative distance, the mark for an unknown one, in the
    // first result.
    double last = 0.0;
    for (int i = 0; i < results.Count(); ++i) {
      const TGeoCode* poi = results.At(i);
      EXPECT_EQ(poi->tipo, kGeoPOI);
      EXPECT_GE(poi->distancia, last);
      EXPECT_LE(poi->distancia, 5000.0);
      EXPECT_NEAR(poi->distancia, poi->coord.Distancia(here.coord), 0.5);
      EXPECT_FALSE(poi->direccion.IsEmpty());
      if (c.category != nullptr && c.category != root) {
        EXPECT_EQ(poi->categoria, static_cast<const TCategoriaPOI*>(c.category)->Id());
      }
      if (c.filter[0] != 0) {
        // The filter matches anywhere in the name and ignores case, unlike the typed searches,
        // which match from the start.
        EXPECT_NE(Upper(poi->nombre.Get_str()).find(Upper(c.filter)), std::string::npos);
      }
      last = poi->distancia;
    }
  }
  VectorS<TGeoCode> none;
  // A mode that the search does not serve is refused, even with a valid place and result vector.
  EXPECT_FALSE(s.GetProximityPOIS(7, 0, 0, here, "", nullptr, &none));
}

TEST(CategoryFilter, TheHiddenIdsReadAndChangeWhateverTheTextHolds) {
  // Parts that are not a whole number in range are skipped one by one, so "2,x,,-4,7y,0,9999999"
  // yields just 2. Writing starts from the ids that were read and puts them out sorted and without
  // repeats: "5,2,5" with 2 shown again becomes "5".
  const struct {
    const char* text;
    int id;
    bool hide;
    std::set<int> hidden;  // read from text
    const char* changed;
  } cases[] = {
      {"", 3, true, {}, "3"},
      {"2,5", 3, true, {2, 5}, "2,3,5"},
      {"5,2,5", 2, false, {2, 5}, "5"},
      {"2,x,,-4,7y,0,9999999", 2, true, {2}, "2"},
      {",,", 1, false, {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(filtro_categorias::Ocultas(c.text), c.hidden);
    EXPECT_STREQ(filtro_categorias::Con(c.text, c.id, c.hide).Get_str(), c.changed);
  }
}

// A hidden category leaves the category tree and gives no places to the
// searches around a place and by name; shown again, it gives them again.
TEST(CategoryFilter, HiddenCategoriesGiveNoPlaces) {
  TConfigStore store;
  TConfig config(&store);
  TServicioLugares s;
  // The service is given the address of the setting, so the later SetValor calls work without
  // registering it again. The service is declared after the configuration and is therefore
  // destroyed first.
  s.SetFiltroCategorias(&config.poiHiddenCategories);
  TGeoCode here;
  here.tipo = kGeoActual;
  here.coord = TPuntoCoord(demo::kTrack[4].lon, demo::kTrack[4].lat);
  // Gives the categories that occur near the place; 0 asks for all of them. The call has to
  // succeed even when it finds nothing, which is the answer for a hidden category.
  const auto categoriesNear = [&s, &here](int category) {
    VectorS<TGeoCode> results;
    EXPECT_TRUE(s.GetProximityPOIS(4, category, 0, here, "", nullptr, &results));
    std::set<int> found;
    for (int i = 0; i < results.Count(); ++i) found.insert(results.At(i)->categoria);
    return found;
  };
  // Reads the ids from a freshly made tree on each call, so a change of the setting shows at once.
  const auto treeIds = [&s]() {
    VectorP<TElementoGPS> elements(10, 10, true);
    EXPECT_TRUE(s.GetProximityPOIS(52, 0, 0, TGeoCode(), "", &elements, nullptr));
    std::vector<int> ids;
    for (int i = 0; i < elements.At(0)->NumHijos(); ++i)
      ids.push_back(static_cast<const TCategoriaPOI*>(elements.At(0)->Hijo(i))->Id());
    return ids;
  };
  // Gives the number of matches for a name typed so far, not the number of places handed back.
  const auto namedResults = [&s](const char* typed) {
    TGeoCode query;
    query.tipo = kGeoPOI;
    query.nombre = typed;
    VectorP<TGeoCode> results(5, 5, true);
    DString allowed;
    return s.Geocode_a_Coords(query, &results, 0, 10, allowed);
  };
  // The baseline before hiding: without it, an empty answer later could simply mean that the
  // category has no place nearby.
  ASSERT_EQ(categoriesNear(0), (std::set<int>{1, 2, 3, 4, 5, 6}));
  ASSERT_GT(namedResults("REST"), 0);

  config.poiHiddenCategories.SetValor("2,5");
  EXPECT_EQ(categoriesNear(0), (std::set<int>{1, 3, 4, 6}));
  // Naming a hidden category outright does not bring it back.
  EXPECT_EQ(categoriesNear(2), std::set<int>{});
  EXPECT_EQ(categoriesNear(3), std::set<int>{3});
  EXPECT_EQ(treeIds(), (std::vector<int>{1, 3, 4, 6}));
  // Every restaurant is named so: none is left to find, nor its letters.
  EXPECT_EQ(namedResults("REST"), 0);
  EXPECT_GT(namedResults("HOTEL"), 0);

  // An empty text hides nothing, so the places and the tree have to return in full.
  config.poiHiddenCategories.SetValor("");
  EXPECT_EQ(categoriesNear(2), std::set<int>{2});
  EXPECT_EQ(treeIds(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST(Geocoder, PoisByName) {
  TServicioLugares s;
  const std::string name = demo::World().pois[0].name;  // "<Category> <word>"
  // Cuts the name just after the first letter of its second word. "Hotel Sol" has its space at 5,
  // so 7 characters remain, "Hotel S", and the next letter to be offered is O.
  const std::string typed = name.substr(0, name.find(' ') + 2);
  TGeoCode q;
  q.tipo = kGeoPOI;
  q.nombre = typed.c_str();
  VectorP<TGeoCode> results(5, 5, true);
  DString allowed;
  const int count = s.Geocode_a_Coords(q, &results, 0, 10, allowed);
  EXPECT_GT(count, 0);
  // The count covers the matches found, and the vector stops at the limit of ten.
  EXPECT_EQ(results.Count(), std::min(count, 10));
  EXPECT_NE(std::string(allowed.Get_str()).find(Upper(name.substr(typed.size(), 1))), std::string::npos);
  for (int i = 0; i < results.Count(); ++i) {
    // Calling rfind with position 0 tests the beginning of the name alone, so 0 means that the
    // name starts with the typed text.
    EXPECT_EQ(Upper(results.At(i)->nombre.Get_str()).rfind(Upper(typed), 0), 0u);
    EXPECT_EQ(results.At(i)->tipo, kGeoPOI);
  }
}

TEST(Places, UserListsSaveOrFailWithTheGivenText) {
  TServicioLugares s;
  TGeoCode a, b;
  a.nombre = "A";
  a.coord = TPuntoCoord(1.0, 40.0);
  b.nombre = "B";
  b.coord = TPuntoCoord(1.0, 40.001);
  s.GetMyDestinations()->Insert(a);
  DString message;
  EXPECT_TRUE(s.SaveMyDestinations(message));
  EXPECT_EQ(s.Guardados(), 1);
  // From here saving and refreshing the route fail with these texts, until the call with two null
  // pointers restores them.
  s.SetFallos("Card is full", "No route");
  EXPECT_FALSE(s.SaveMyDestinations(message));
  EXPECT_STREQ(message.Get_str(), "Card is full");
  EXPECT_FALSE(s.RefreshItinerary(message));
  EXPECT_STREQ(message.Get_str(), "No route");
  s.SetFallos(nullptr, nullptr);
  s.GetItinerary()->Insert(a);
  s.GetItinerary()->Insert(b);
  ASSERT_TRUE(s.RefreshItinerary(message));
  EXPECT_EQ(s.GetItinerary()->At(0)->distancia, 0.0);
  // The two points are 0.001 degrees of latitude apart, which is about 111.2 m; the first stop has
  // distance 0.
  EXPECT_NEAR(s.GetItinerary()->At(1)->distancia, 111.2, 0.5);
  // History: the latest first, without duplicates.
  s.AnyadeHistorico(a);
  s.AnyadeHistorico(b);
  // Adding a place that is already there moves it to the front, so A, B, A leaves two entries with
  // A first.
  s.AnyadeHistorico(a);
  ASSERT_EQ(s.GetListaBalizasHistorics()->Count(), 2);
  EXPECT_STREQ(s.GetListaBalizasHistorics()->At(0)->nombre.Get_str(), "A");
  // Home.
  TGeoCode home;
  EXPECT_FALSE(s.GetHomeGeocode(home));
  s.SetHomePosition(b);
  ASSERT_TRUE(s.GetHomeGeocode(home));
  EXPECT_EQ(home.tipo, kGeoCasa);
  s.GetMyDestinations()->Anyade_Home(home);
  // A second home takes the place of the first, so the list holds A and one home.
  s.GetMyDestinations()->Anyade_Home(home);
  EXPECT_EQ(s.GetMyDestinations()->Count(), 2);
}

TEST(Places, ANameSearchAroundAPositionGivesTheNearestPlaceOfThatNameFirst) {
  // Two points of interest of the same name, the second the later in the world.
  const std::vector<demo::TPoi>& pois = demo::World().pois;
  const demo::TPoi* first = nullptr;
  const demo::TPoi* second = nullptr;
  // Both loops end as soon as a pair is found. The distance of more than 100 m keeps the two
  // places clearly apart, so which one is nearest to the query is beyond doubt.
  for (size_t i = 0; i < pois.size() && second == nullptr; ++i)
    for (size_t k = i + 1; k < pois.size() && second == nullptr; ++k)
      if (pois[i].name == pois[k].name && demo::DistanceMetres(pois[i].position, pois[k].position) > 100.0) {
        first = &pois[i];
        second = &pois[k];
      }
  ASSERT_NE(second, nullptr);
  TServicioLugares s;
  TGeoCode query;
  query.tipo = kGeoPOI;
  query.nombre = second->name.c_str();
  // The query stands exactly on the second place. Answering with the first one in mode 9 would
  // mean that the position was ignored.
  query.coord = TPuntoCoord(second->position.lon, second->position.lat);
  // As typed, the namesakes are one result with the first one's place;
  // around the position, the nearest comes first.
  for (const int mode : {0, 9}) {
    SCOPED_TRACE(mode);
    VectorP<TGeoCode> found(5, 5, true);
    DString allowed;
    const int count = s.Geocode_a_Coords(query, &found, mode, 10, allowed);
    if (mode == 0) {
      EXPECT_EQ(count, 1);
    } else {
      EXPECT_GT(count, 1);
    }
    // In mode 0 the position has no influence, so the group shows the place that comes first in
    // the world.
    const demo::TPoi* expected = mode == 9 ? second : first;
    ASSERT_GT(found.Count(), 0);
    EXPECT_EQ(found.At(0)->coord, TPuntoCoord(expected->position.lon, expected->position.lat));
  }
}

TEST(Places, PlacesOfOneNameMakeOneResultThatListsThemWhenAskedAgain) {
  const std::vector<demo::TPoi>& pois = demo::World().pois;
  std::string name;
  int places = 0;
  for (const demo::TPoi& poi : pois) {
    // Counts the points with the same name, itself included, so more than 1 means a shared name.
    // The search stops at the first such name.
    const int n = static_cast<int>(std::count_if(pois.begin(), pois.end(), [&poi](const demo::TPoi& p) { return p.name == poi.name; }));
    if (n > 1) {
      name = poi.name;
      places = n;
      break;
    }
  }
  ASSERT_GT(places, 1);
  TServicioLugares s;
  TGeoCode query;
  query.tipo = kGeoPOI;
  query.nombre = name.c_str();
  VectorP<TGeoCode> groups(5, 5, true);
  DString allowed;
  s.Geocode_a_Coords(query, &groups, 0, 10, allowed);
  const TGeoCode* group = nullptr;
  for (int i = 0; i < groups.Count(); ++i) {
    // The query is a prefix and may also match longer names, so the group is picked by its exact
    // name.
    if (name == groups.At(i)->nombre.Get_str()) {
      ASSERT_EQ(group, nullptr) << "one result for the name";
      group = groups.At(i);
    }
  }
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->cantidad, places);
  // Asking again with the group's own record, whose cantidad is above 1, lists its members instead
  // of the group.
  TGeoCode again(*group);
  VectorP<TGeoCode> singles(5, 5, true);
  // The return value counts the members, although the limit passed here is larger than the ten
  // places that can be handed back.
  EXPECT_EQ(s.Geocode_a_Coords(again, &singles, 0, again.cantidad + 10, allowed), places);
  ASSERT_EQ(singles.Count(), std::min(places, 10));
  for (int i = 0; i < singles.Count(); ++i) {
    EXPECT_STREQ(singles.At(i)->nombre.Get_str(), name.c_str());
    EXPECT_EQ(singles.At(i)->cantidad, 1);
  }
}

TEST(Places, ANewHomeReplacesTheOldOneAndASaveMakesItTheEnginesHome) {
  TServicioLugares s;
  // A reference to the service's own list, so the changes below are what SaveMyDestinations later
  // works on.
  TListaGeoCodes& list = *s.GetMyDestinations();
  TGeoCode first, second, other;
  first.nombre = "Home";
  first.coord = TPuntoCoord(1.001, 40.001);
  second.nombre = "Home";
  second.coord = TPuntoCoord(1.005, 40.005);
  other.nombre = "Mill";
  // Only this place gets a distance. The sort then moves home away from index 0, and the
  // replacement has to find the old home by its type and not by its position.
  other.distancia = 10.0;
  list.Anyade_Home(first);
  list.Insert(other);
  // The sort by distance puts home (no distance) last.
  list.Sort_By(0);
  ASSERT_EQ(list.At(1)->tipo, kGeoCasa);
  list.Anyade_Home(second);
  // The old home is gone and the new one stands at the head, with the other place kept.
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.At(0)->tipo, kGeoCasa);
  EXPECT_EQ(list.At(0)->coord, second.coord);
  TGeoCode home;
  // Changing the list alone does not set the engine's home; the save below carries it over.
  EXPECT_FALSE(s.GetHomeGeocode(home));
  DString message;
  ASSERT_TRUE(s.SaveMyDestinations(message));
  ASSERT_TRUE(s.GetHomeGeocode(home));
  EXPECT_EQ(home.coord, second.coord);
}

TEST(Places, PlaceRecordCopiesComparesAndFormats) {
  TGeoCode g;
  g.nombre = "Cafe";
  g.calle = "Mill Lane";
  g.numero = 12;
  g.localidad = "Portavella";
  g.pais = "Norland";
  // An element of an array member, to show that copying a place takes the array along.
  g.descRef[2] = "ref";
  TGeoCode copy(g);
  EXPECT_TRUE(copy == g);
  EXPECT_STREQ(copy.descRef[2].Get_str(), "ref");
  // One differing field is enough to make two places unequal.
  copy.numero = 13;
  EXPECT_TRUE(copy != g);
  DString text;
  g.A_StrTot(text);
  EXPECT_STREQ(text.Get_str(), "Cafe, Mill Lane 12, Portavella, Norland");
  g.nombre = "";
  // With the name emptied, the short form falls back to the street and its number.
  g.A_StrCurt(text);
  EXPECT_STREQ(text.Get_str(), "Mill Lane 12");
  TBaliza waypoint("Home", TPuntoCoord(1.002, 40.003));
  // Assigning a waypoint replaces the whole record: the street from before must be gone, or the
  // waypoint would appear at a wrong address.
  g = waypoint;
  EXPECT_EQ(g.tipo, kGeoBaliza);
  EXPECT_STREQ(g.nombre.Get_str(), "Home");
  EXPECT_TRUE(g.calle.IsEmpty());
  EXPECT_EQ(g.coord, waypoint.coord);

  struct Case {
    double metres;
    const char* text;
  };
  // A negative distance means unknown and gives a dash. Metres are rounded, so 999.4 is still "999
  // m"; 1234 keeps one decimal as "1.2 km", and 15600 is rounded to whole kilometres.
  const Case cases[] = {{-1, "-"}, {0, "0 m"}, {999.4, "999 m"}, {1234, "1.2 km"}, {15600, "16 km"}};
  for (const Case& c : cases) {
    TListaGeoCodes::FormateaDistancia(c.metres, text);
    EXPECT_STREQ(text.Get_str(), c.text);
  }
  // 3900 seconds are one hour and 300 seconds, so 5 minutes remain, written with two digits.
  TListaGeoCodes::FormateaTiempo(3900, text);
  EXPECT_STREQ(text.Get_str(), "1 h 05 min");
}

TEST(Places, SortByDistancePutsUnknownLast) {
  TListaGeoCodes list;
  // -1 is the mark for an unknown distance. A plain numeric sort would put it first, but the
  // expected order is 20, 150, 300, -1.
  const double distances[] = {300, -1, 20, 150};
  for (double d : distances) {
    TGeoCode g;
    g.distancia = d;
    list.Insert(g);
  }
  list.Sort_By(0);
  EXPECT_EQ(list.At(0)->distancia, 20);
  EXPECT_EQ(list.At(2)->distancia, 300);
  EXPECT_EQ(list.At(3)->distancia, -1);
}

TEST(Places, CountryKeyboardFollowsTheDefaultCountry) {
  TServicioLugares s;
  const std::u16string norland = s.GetCountryMapKeyboard();
  EXPECT_EQ(norland.size(), 26u);
  VectorS<DString> names;
  // Starts at -1 so that the 0 expected below must have been written by the call: the default
  // country is the first of the two.
  int index = -1;
  s.GetCountryList(names, index);
  EXPECT_EQ(names.Count(), 2);
  EXPECT_EQ(index, 0);
  s.SetDefaultCountry("Sudria");
  // The keyboard is fetched again after the change of country. Its last key is now U+00D5, a
  // letter outside ASCII, held as one UTF-16 unit.
  EXPECT_EQ(std::u16string(s.GetCountryMapKeyboard()).back(), u'\u00D5');
}
