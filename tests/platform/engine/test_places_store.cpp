// The user's places kept in the places file: what is saved is found by the
// next start, a failed write costs nothing, a damaged file is set aside.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "AlmacenLugares.h"
#include "SafeSave.h"
#include "ServicioLugares.h"
#include "TempFolder.h"

namespace {

class PlacesStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_DATA_HOME", folder.native().c_str(), 1);
    std::filesystem::create_directories(folder.Native("ZunteWayfen"));
  }
  void TearDown() override { SetSaveFailureAfterBytes(-1); }

  // A places service on the application-data folder's file, as a start makes it.
  static bool Start(TServicioLugares& places, DString& error) {
    return places.CargaLugares(TAlmacenLugares::DefaultPath().Get_str(), error);
  }
  std::string File() const { return folder.Read("ZunteWayfen/Places.txt"); }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Native("ZunteWayfen")))
      names.push_back(entry.path().filename().string());
    return names;
  }
  static bool Empty(TServicioLugares& places) {
    TGeoCode home;
    return places.GetMyDestinations()->Count() == 0 && places.GetItinerary()->Count() == 0 &&
           places.GetListaBalizasHistorics()->Count() == 0 && !places.GetHomeGeocode(home);
  }

  TempFolder folder;
};

TGeoCode Place(const char* name, double lon, double lat) {
  TGeoCode place;
  place.tipo = kGeoFavorito;
  place.nombre = name;
  place.coord = TPuntoCoord(lon, lat, 12.3);
  return place;
}

// Texts that a line-based file could lose: separators, escapes, line
// breaks, bytes that are no UTF-8, a very long name.
const std::vector<std::string>& AwkwardNames() {
  static const std::vector<std::string> names = {
      "Office",      "a\tb", "line\nbreak\r\n", "back\\slash\\t", "../..//x", "\xff\xfe\x80 bad",
      std::string(1000, 'n'), "Caf\xc3\xa9 \"quoted\" <tag>",
  };
  return names;
}

// Every kept column of every list, as the file would hold it.
std::string Snapshot(TServicioLugares& places) {
  TLugaresUsuario lists;
  lists.favoritos = *places.GetMyDestinations();
  lists.itinerario = *places.GetItinerary();
  lists.historico = *places.GetListaBalizasHistorics();
  lists.hayCasa = places.GetHomeGeocode(lists.casa);
  return TAlmacenLugares::Serialise(lists);
}

TEST_F(PlacesStoreTest, EveryListSurvivesARestartExactly) {
  std::string before;
  {
    TServicioLugares places;
    DString error;
    ASSERT_TRUE(Start(places, error)) << "a first start has no file";
    for (const std::string& name : AwkwardNames())
      places.GetMyDestinations()->Insert(Place(name.c_str(), -3.5, 40.25));
    TGeoCode nowhere = Place("nowhere", 0, 0);
    nowhere.coord.Vacia();
    nowhere.tipo = kGeoDireccion;
    nowhere.calle = "Main street";
    nowhere.numero = 12;
    nowhere.descRef[2] = "third";
    places.GetMyDestinations()->Insert(nowhere);
    places.GetItinerary()->Insert(Place("Stop 1", 1.0, 40.0));
    places.GetItinerary()->Insert(Place("Stop 2", 1.01, 40.0));
    DString message;
    ASSERT_TRUE(places.SaveMyDestinations(message)) << message.Get_str();
    EXPECT_TRUE(places.SetHomePosition(Place("Home", 2.0, -33.0)));
    EXPECT_TRUE(places.AnyadeHistorico(Place("Driven to", 1.5, 41.0)));
    EXPECT_TRUE(places.AnyadeHistorico(Place("Driven to later", 1.6, 41.0)));
    before = Snapshot(places);
  }
  TServicioLugares again;
  DString error;
  ASSERT_TRUE(Start(again, error)) << error.Get_str();
  EXPECT_EQ(Snapshot(again), before);
  const TListaGeoCodes& favourites = *again.GetMyDestinations();
  ASSERT_EQ(favourites.Count(), int(AwkwardNames().size()) + 1);
  for (size_t i = 0; i < AwkwardNames().size(); ++i) {
    EXPECT_EQ(favourites.At(int(i))->nombre.Get_str(), AwkwardNames()[i]);
    EXPECT_EQ(favourites.At(int(i))->coord, TPuntoCoord(-3.5, 40.25, 12.3));
  }
  const TGeoCode& nowhere = *favourites.At(favourites.Count() - 1);
  EXPECT_FALSE(nowhere.coord.Rellenado());
  EXPECT_STREQ(nowhere.calle.Get_str(), "Main street");
  EXPECT_EQ(nowhere.numero, 12);
  EXPECT_STREQ(nowhere.descRef[2].Get_str(), "third");
  TGeoCode home;
  ASSERT_TRUE(again.GetHomeGeocode(home));
  EXPECT_STREQ(home.nombre.Get_str(), "Home");
  EXPECT_EQ(home.tipo, kGeoCasa);
  ASSERT_EQ(again.GetListaBalizasHistorics()->Count(), 2);
  EXPECT_STREQ(again.GetListaBalizasHistorics()->At(0)->nombre.Get_str(), "Driven to later");
  ASSERT_EQ(again.GetItinerary()->Count(), 2);
  DString message;
  ASSERT_TRUE(again.RefreshItinerary(message));
  EXPECT_GT(again.GetItinerary()->At(1)->distancia, 800.0) << "distances are worked out again";
}

// A full disk or a folder that cannot take the file: the caller hears why,
// the file keeps what was last saved, no temporary file is left, and home
// stays as it was.
TEST_F(PlacesStoreTest, AFailedWriteKeepsTheLastSavedFile) {
  TServicioLugares places;
  DString error;
  ASSERT_TRUE(Start(places, error));
  places.GetMyDestinations()->Insert(Place("Office", 1.0, 40.0));
  DString message;
  ASSERT_TRUE(places.SaveMyDestinations(message));
  const std::string saved = File();
  TGeoCode home = Place("New home", 1.2, 40.2);
  home.tipo = kGeoCasa;
  places.GetMyDestinations()->Insert(home);
  for (const long failAfter : {0L, 40L}) {
    SCOPED_TRACE(failAfter);
    SetSaveFailureAfterBytes(failAfter);
    EXPECT_FALSE(places.SaveMyDestinations(message));
    EXPECT_NE(message.strstr("No space left"), -1) << message.Get_str();
    TGeoCode none;
    EXPECT_FALSE(places.GetHomeGeocode(none)) << "home comes only with a kept list";
    EXPECT_EQ(File(), saved);
    EXPECT_EQ(Files(), std::vector<std::string>{"Places.txt"});
  }
  EXPECT_FALSE(places.SetHomePosition(home));
  EXPECT_NE(places.UltimoError().strstr("No space left"), -1) << places.UltimoError().Get_str();
  EXPECT_FALSE(places.AnyadeHistorico(home));
  EXPECT_EQ(File(), saved);
  SetSaveFailureAfterBytes(-1);
  // The folder itself gone and a file in its place.
  std::filesystem::remove_all(folder.Native("ZunteWayfen"));
  folder.Write("ZunteWayfen", "not a folder");
  EXPECT_FALSE(places.SaveMyDestinations(message));
  EXPECT_FALSE(message.IsEmpty());
}

// Without a places file (a service built for a test) nothing is written.
// The history keeps the newest places: one more than it holds drops the
// oldest, in memory and at the next start; a place driven to again moves up.
TEST_F(PlacesStoreTest, TheHistoryKeepsTheNewestPlacesAndDropsTheOldest) {
  const int most = TServicioLugares::kMaxHistorico;
  TServicioLugares places;
  DString error;
  ASSERT_TRUE(Start(places, error));
  for (int i = 0; i <= most; ++i) {
    ASSERT_TRUE(places.AnyadeHistorico(Place(("Place " + std::to_string(i)).c_str(), 1.0 + i * 0.001, 40.0)));
  }
  ASSERT_TRUE(places.AnyadeHistorico(Place("Place 5", 1.005, 40.0)));
  TServicioLugares again;
  ASSERT_TRUE(Start(again, error));
  for (TServicioLugares* service : {&places, &again}) {
    const TListaGeoCodes& history = *service->GetListaBalizasHistorics();
    ASSERT_EQ(history.Count(), most);
    EXPECT_STREQ(history.At(0)->nombre.Get_str(), "Place 5");
    EXPECT_STREQ(history.At(1)->nombre.Get_str(), ("Place " + std::to_string(most)).c_str());
    EXPECT_STREQ(history.At(most - 1)->nombre.Get_str(), "Place 1") << "Place 0 was the oldest";
  }
}

TEST_F(PlacesStoreTest, AServiceWithoutAFileKeepsItsListsInMemory) {
  TServicioLugares places;
  places.GetMyDestinations()->Insert(Place("Office", 1.0, 40.0));
  DString message;
  EXPECT_TRUE(places.SaveMyDestinations(message));
  EXPECT_TRUE(places.AnyadeHistorico(Place("x", 1.0, 40.0)));
  EXPECT_TRUE(Files().empty());
}

std::string ValidLine(const std::string& list, const std::string& kind = "8", const std::string& lat = "40000000") {
  std::string line = list + "\t" + kind + "\tname";
  for (int i = 0; i < 2; ++i) line += "\t";                  // country, locality
  line += "\t-1";                                           // locality number
  for (int i = 0; i < 3; ++i) line += "\t";                  // sub-locality, area, street
  line += "\t-1\t0\t0";                                     // house numbers
  for (int i = 0; i < 11; ++i) line += "\t";                 // crossing .. point text
  line += "\t1000000\t" + lat + "\t0";                      // position
  line += "\t\t-1\t0\n";                                    // map, layer, category
  return line;
}

TEST_F(PlacesStoreTest, ADamagedFileIsSetAsideAndLosesOnlyItsDamagedLines) {
  const std::string header = std::string(TAlmacenLugares::kHeader) + "\n";
  std::mt19937 random(7);
  std::string noise(4096, 0);
  for (char& c : noise) c = static_cast<char>(random());
  const std::string good = header + ValidLine("favourite") + ValidLine("home");
  // Damaged as a whole: the lists start empty. A damaged line: the lines
  // around it (a favourite first, the home last) are read all the same.
  const struct {
    const char* what;
    std::string text;
    bool whole;
  } cases[] = {
      {"random bytes", noise, true},
      {"10 MB", header + std::string(10 * 1024 * 1024, 'x'), true},
      {"empty", "", true},
      {"another header", "[ZunteWayfen configuration 1]\n" + ValidLine("home"), true},
      {"truncated in a line", good.substr(0, good.size() - 9), false},
      {"unknown list", header + ValidLine("favourite") + ValidLine("wishlist"), false},
      {"second home", header + ValidLine("favourite") + ValidLine("home") + ValidLine("home"), false},
      {"kind out of range", header + ValidLine("favourite") + ValidLine("history", "99"), false},
      {"latitude out of range", header + ValidLine("favourite") + ValidLine("history", "8", "95000000"), false},
      {"not a number", header + ValidLine("favourite") + ValidLine("history", "8x"), false},
      {"number too large", header + ValidLine("favourite") + ValidLine("history", "99999999999"), false},
      {"broken escape", header + ValidLine("favourite") + "favourite\t8\tbad\\q" + ValidLine("").substr(7), false},
      {"zero byte",
       header + ValidLine("favourite") + std::string("favourite\t8\tn\0x", 14) + ValidLine("").substr(7), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    folder.Write("ZunteWayfen/Places.txt", c.text);
    std::filesystem::remove(folder.Native("ZunteWayfen/Places.txt.damaged"));
    TServicioLugares places;
    DString error;
    EXPECT_FALSE(Start(places, error));
    EXPECT_NE(error.strstr(c.whole ? "the lists start empty" : "its sound lines are kept"), -1) << error.Get_str();
    EXPECT_NE(error.strstr("Places.txt.damaged"), -1) << error.Get_str();
    EXPECT_TRUE(folder.Read("ZunteWayfen/Places.txt.damaged") == c.text) << "kept for the user";
    if (c.whole) {
      EXPECT_TRUE(Empty(places));
      EXPECT_FALSE(folder.Exists("ZunteWayfen/Places.txt"));
    } else {
      EXPECT_EQ(places.GetMyDestinations()->Count(), 1) << "the line before the damage is read";
      // What is shown is what the file holds: the next start reads it whole.
      TServicioLugares again;
      EXPECT_TRUE(Start(again, error)) << error.Get_str();
      EXPECT_EQ(again.GetMyDestinations()->Count(), 1);
    }
    DString message;
    EXPECT_TRUE(places.SaveMyDestinations(message)) << "the next save starts a sound file";
  }
  // Windows line ends and a file cut after a whole line are sound.
  folder.Write("ZunteWayfen/Places.txt", std::string(TAlmacenLugares::kHeader) + "\r\n" + ValidLine("home"));
  TServicioLugares places;
  DString error;
  EXPECT_TRUE(Start(places, error)) << error.Get_str();
  TGeoCode home;
  EXPECT_TRUE(places.GetHomeGeocode(home));
  EXPECT_EQ(home.coord, TPuntoCoord(1.0, 40.0));
}

}  // namespace
