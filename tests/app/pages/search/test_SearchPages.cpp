// The search pages through the running program: an address from the menu
// to the route, a point picked on the map, a destination by course and
// distance, the country chooser, the choose-location page, and what each
// does with bad input.
#include <algorithm>
#include <string>

#include "AppTesting.h"
#include "Comandas.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "ElementosGPS.h"
#include "EngineRequests.h"
#include "Navegacion.h"
#include "ServicioLugares.h"
#include "VisorPocket.h"
#include "elements/PDAUIEngineElementKeyboardBox.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "elements/PDAUIEngineElementTextBox.h"
#include "pages/dialogs/KeyboardKeys.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/menu/PageMenu.h"
#include "pages/search/PageChooseCountry.h"
#include "pages/search/PageChooseLocation.h"
#include "pages/search/PageMenuAddress.h"
#include "pages/search/PageMenuChooseWithMap.h"
#include "pages/search/PageMenuGotoByCourseAndDistance.h"
#include "pages/search/PlaceText.h"
#include "pages/places/PageMenuMyDestinations.h"
#include "pages/places/PageMenuPOIS.h"
#include "pages/places/PageMenuPOISByName.h"
#include "pages/tree/PageArbolDeDatos.h"
#include "pages/tree/PageProperties3.h"
#include "widgets/UserControlProperties.h"
#include "DatosZuntemap.h"
#include "DemoWorld.h"
#include "ServicioLugares.h"

namespace {

// The pages' steps and their reading of the typed text, driven as the user
// does: taps on the page's keys, buttons and rows.
class SearchPagesTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    testClock = true;
  }

  template <class TPage>
  TPage* Top() {
    return dynamic_cast<TPage*>(Engine().TopPage());
  }

  // Opens a command's page from a one-tile menu, as the user does.
  void FromMenu(int id) {
    TVectorComandas* root = app->engineInterface.ListaComandas(TZuntemapEngineInterface::kMenuOnRoad);
    ASSERT_NE(root, nullptr);
    root->Vacia();
    root->Anyade_Comanda(id);
    app->ExecuteAppCommand(kCmdMenu, nullptr, -1, "");
    Pump(100);
    auto* menu = Top<TPageMenu>();
    ASSERT_NE(menu, nullptr);
    auto* cells = dynamic_cast<TPDAUIEngineElementBox*>(menu->Element(TPageMenu::kBoxMenuItems));
    ASSERT_NE(cells, nullptr);
    ASSERT_GT(cells->ChildCount(), 0);
    Tap(*cells->ChildAt(0), 300);
  }

  static TPDAUIEngineElementKeyboardBox* Keyboard(TPageMenuAddress& page) {
    return dynamic_cast<TPDAUIEngineElementKeyboardBox*>(page.FindElementById(DString("kbdKeyboardBox")));
  }
  static TPDAUIEngineElementListBox* List(TPDAUIEngineElementPage& page, const char* id = "ltbResult") {
    return dynamic_cast<TPDAUIEngineElementListBox*>(page.FindElementById(DString(id)));
  }
  static DString Typed(TPageMenuAddress& page) {
    auto* box = dynamic_cast<TPDAUIEngineElementTextBox*>(page.FindElementById(DString("txtValue")));
    return box != nullptr ? box->value : DString("?");
  }
  static TPDAUIEngineElement* Key(TPageMenuAddress& page, char c) {
    const std::string command = "key" + std::to_string(static_cast<int>(static_cast<unsigned char>(c)));
    return keyboard_keys::Find(Keyboard(page), command.c_str());
  }
  // Taps the keys of the text; each must be offered.
  void Type(TPageMenuAddress& page, const char* text) {
    for (const char* c = text; *c != 0; ++c) {
      TPDAUIEngineElement* key = Key(page, *c);
      ASSERT_NE(key, nullptr) << *c;
      ASSERT_TRUE(key->enabled) << *c;
      Tap(*key, 50);
    }
  }
  void TapId(TPDAUIEngineElementPage& page, const char* id) {
    TPDAUIEngineElement* element = page.FindElementById(DString(id));
    ASSERT_NE(element, nullptr) << id;
    ASSERT_TRUE(element->visible) << id;
    Tap(*element);
  }
  // The list's row labels.
  static std::vector<std::string> Rows(TPDAUIEngineElementListBox* list) {
    std::vector<std::string> rows;
    for (int i = 0; list != nullptr && i < list->items.Count(); ++i) rows.push_back(list->items.At(i)->label.Get_str());
    return rows;
  }
  static void Send(TPDAUIEngineElementPage& page, const char* name) {
    TPDAUIEngineCommand event(nullptr, name);
    page.OnCommand(event);
  }
  // The address page of the menu's "find address", after its first paint.
  TPageMenuAddress* OpenAddress() {
    FromMenu(kCmdFindAddress);
    auto* page = Top<TPageMenuAddress>();
    EXPECT_NE(page, nullptr);
    return page;
  }
  // Town, street and number typed and chosen, up to the number step.
  void ToNumberStep(TPageMenuAddress& page) {
    ASSERT_NO_FATAL_FAILURE(Type(page, "PORT"));
    ASSERT_NO_FATAL_FAILURE(TapId(page, "btnOk"));
    ASSERT_EQ(page.SearchStep(), TPageMenuAddress::kStreet);
    ASSERT_NO_FATAL_FAILURE(Type(page, "MAR"));
    ASSERT_NO_FATAL_FAILURE(TapId(page, "btnOk"));
    ASSERT_EQ(page.SearchStep(), TPageMenuAddress::kHouseNumber);
  }
  // A search cancelled goes back to the menu it came from, which closes.
  void ExpectMenuThenMain() {
    auto* menu = Top<TPageMenu>();
    ASSERT_NE(menu, nullptr);
    Send(*menu, "cancel");
    Pump(300);
    EXPECT_EQ(Engine().TopPage(), app->MainPage());
  }
  static std::string Text(TPDAUIEngineElementPage& page, const char* id) {
    TPDAUIEngineElement* element = page.FindElementById(DString(id));
    return element != nullptr ? element->GetAttribute("label").Get_str() : "?";
  }
};

}  // namespace

// The whole road: town, street, number, "ok"; the map goes there and
// guidance runs along the route to that house.
TEST_F(SearchPagesTest, TownStreetNumberAndOkSetTheDestinationAndTheRoute) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  TPageMenuAddress* page = OpenAddress();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->ModeCode(), TPageMenuAddress::kGoThere);
  // Only the letters that lead somewhere are offered.
  ASSERT_NO_FATAL_FAILURE(Type(*page, "P"));
  EXPECT_STREQ(Typed(*page).Get_str(), "P");
  EXPECT_FALSE(Key(*page, 'Z')->enabled);
  EXPECT_TRUE(Key(*page, 'O')->enabled);
  ASSERT_NO_FATAL_FAILURE(Type(*page, "ORT"));
  EXPECT_EQ(Rows(List(*page)), std::vector<std::string>{"Portavella"});
  EXPECT_EQ(Text(*page, "lblResultCount"), "(1/1)");
  ASSERT_NO_FATAL_FAILURE(TapId(*page, "btnOk"));
  EXPECT_EQ(page->SearchStep(), TPageMenuAddress::kStreet);
  EXPECT_EQ(Text(*page, "lblSubTitle"), "Portavella");
  ASSERT_NO_FATAL_FAILURE(Type(*page, "MAR"));
  EXPECT_EQ(Rows(List(*page)), std::vector<std::string>{"Market Street"});
  ASSERT_NO_FATAL_FAILURE(TapId(*page, "btnOk"));
  ASSERT_EQ(page->SearchStep(), TPageMenuAddress::kHouseNumber);
  EXPECT_EQ(Text(*page, "lblSubTitle"), "Portavella / Market Street");
  EXPECT_EQ(Text(*page, "lblValueDomain").substr(0, 4), "[1..");
  ASSERT_NO_FATAL_FAILURE(Type(*page, "12"));
  EXPECT_EQ(page->Place().numero, 12);
  ASSERT_NO_FATAL_FAILURE(TapId(*page, "btnOk"));
  Pump(300);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_TRUE(TNavegacion::Global().Activa());
  const TRutaCalculada route = TNavegacion::Global().Ruta();
  ASSERT_FALSE(route.puntos.empty());
  TGeoCode house;
  house.localidad = "Portavella";
  house.calle = "Market Street";
  house.numero = 12;
  ASSERT_TRUE(app->engineInterface.ReCalcula_Coord_Geocode(house));
  EXPECT_LT(demo::DistanceMetres(route.puntos.back(), house.coord.LonLat()), 30.0);
  // The locality chosen is the first recent one now.
  TConfigRecent& recents = app->engineInterface.Config().recentLocalities;
  EXPECT_EQ(std::string(TPageMenuAddress::GetRecentFileName(recents, 0).Get_str()).find("Portavella"), 8u);
}

// The back key is enabled only with something typed; the page keeps it
// between keys, and finds the new one after the skin is loaded again, when
// the keyboard's keys are built anew.
TEST_F(SearchPagesTest, TheBackKeyFollowsTheTextAcrossASkinReload) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  TPageMenuAddress* page = OpenAddress();
  ASSERT_NE(page, nullptr);
  auto backKey = [&] { return keyboard_keys::Find(Keyboard(*page), "back"); };
  ASSERT_NE(backKey(), nullptr);
  EXPECT_FALSE(backKey()->enabled);
  ASSERT_NO_FATAL_FAILURE(Type(*page, "PO"));
  EXPECT_TRUE(backKey()->enabled);
  app->ExecuteAppCommand(kCmdReloadSkin, nullptr, -1, "");
  Pump(300);
  page = Top<TPageMenuAddress>();
  ASSERT_NE(page, nullptr);
  ASSERT_NE(backKey(), nullptr);
  for (const char* key : {"back", "back", "key80", "back"}) {
    SCOPED_TRACE(key);
    Send(*page, key);
    EXPECT_EQ(backKey()->enabled, !Typed(*page).IsEmpty()) << Typed(*page).Get_str();
  }
  // A keyboard laid out again keeps the key under it.
  Keyboard(*page)->SetLayout(DString("@"));
  Send(*page, "key80");
  EXPECT_TRUE(backKey()->enabled);
  Send(*page, "back");
  EXPECT_FALSE(backKey()->enabled);
}

// What the list shows for no, one and more places than it holds, and what a
// key the keyboard does not offer does (it arrives from a hardware keyboard).
TEST_F(SearchPagesTest, TheListShowsNoneOneOrTheFirstTenAndRefusesKeysThatLeadNowhere) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  TPageMenuAddress* page = OpenAddress();
  ASSERT_NE(page, nullptr);
  // No recent locality yet and nothing typed: both towns of the country.
  EXPECT_EQ(Rows(List(*page)), (std::vector<std::string>{"Portavella", "Olmeda"}));
  ASSERT_NO_FATAL_FAILURE(Type(*page, "PORT"));
  ASSERT_NO_FATAL_FAILURE(TapId(*page, "btnOk"));
  // Every street of the town matches the empty text: the first ten are
  // listed and the count tells how many there are.
  Send(*page, "back");
  EXPECT_EQ(Rows(List(*page)).size(), 10u);
  EXPECT_GE(Text(*page, "lblResultCount").find("(10/2"), 0u);
  // One match.
  ASSERT_NO_FATAL_FAILURE(Type(*page, "QU"));
  EXPECT_EQ(Rows(List(*page)), std::vector<std::string>{"Quarry Road"});
  // "QX" leads nowhere: typed on a hardware keyboard it is refused and the
  // text stays.
  EXPECT_FALSE(Key(*page, 'X')->enabled);
  zw_display::KeyDown(app->mainWindow, 'X', u"X");
  zw_display::KeyUp(app->mainWindow, 'X');
  Pump(100);
  EXPECT_STREQ(Typed(*page).Get_str(), "QU");
  EXPECT_TRUE(Rows(List(*page)).empty()) << "no street goes on so";
  // Key commands that name no character change nothing.
  for (const char* bad : {"key", "key0", "key-5", "key55296", "key65536", "key80x", "key99999999999999999999"}) {
    SCOPED_TRACE(bad);
    Send(*page, bad);
    EXPECT_STREQ(Typed(*page).Get_str(), "QU");
  }
  // Backspace twice empties the street and lists every street again.
  Send(*page, "back");
  Send(*page, "back");
  EXPECT_STREQ(Typed(*page).Get_str(), "");
  EXPECT_EQ(Rows(List(*page)).size(), 10u);
  // Cancel goes back a step, then closes; the engine asked nothing of a
  // search opened from the menu, and hears nothing.
  Send(*page, "cancel");
  EXPECT_EQ(page->SearchStep(), TPageMenuAddress::kLocality);
  Send(*page, "cancel");
  Pump(300);
  ExpectMenuThenMain();
  EXPECT_EQ(TEngineAnswers::Global().Count("EndAskGeoCode"), 0);
}

// The country changes in the middle of a search: the page starts again in
// the new country, with its letters; its hamlet has no streets, and the
// engine finds no road to it, which the user is told.
TEST_F(SearchPagesTest, ACountryChangeRestartsTheSearchAndARoadlessPlaceIsToldNotRouted) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  TPageMenuAddress* page = OpenAddress();
  ASSERT_NE(page, nullptr);
  ASSERT_NO_FATAL_FAILURE(Type(*page, "OL"));
  EXPECT_EQ(Text(*page, "btnChooseCountry"), "Norland");
  ASSERT_NO_FATAL_FAILURE(TapId(*page, "btnChooseCountry"));
  auto* chooser = Top<TPageChooseCountry>();
  ASSERT_NE(chooser, nullptr);
  TPDAUIEngineElementListBox* countries = List(*chooser, "lstItems");
  EXPECT_EQ(Rows(countries), (std::vector<std::string>{"Norland", "Sudria"}));
  EXPECT_EQ(countries->selectedIndex, 0);
  EXPECT_FALSE(chooser->FindElementById(DString("btnOk"))->enabled) << "the country in use";
  countries->selectedIndex = 1;
  Send(*chooser, "listBoxElementSelectedIndexChanged");
  ASSERT_NO_FATAL_FAILURE(TapId(*chooser, "btnOk"));
  ASSERT_EQ(Top<TPageMenuAddress>(), page);
  EXPECT_EQ(page->SearchStep(), TPageMenuAddress::kLocality);
  EXPECT_STREQ(Typed(*page).Get_str(), "");
  EXPECT_EQ(Text(*page, "btnChooseCountry"), "Sudria");
  EXPECT_EQ(Rows(List(*page)), (std::vector<std::string>{"Brenna", "\xC3\x87" "arvalhal"}));
  // The country's own letter is a key, offered.
  TPDAUIEngineElement* cedilla = keyboard_keys::Find(Keyboard(*page), "key199");
  ASSERT_NE(cedilla, nullptr);
  ASSERT_TRUE(cedilla->enabled);
  Tap(*cedilla, 50);
  EXPECT_EQ(Rows(List(*page)), std::vector<std::string>{"\xC3\x87" "arvalhal"});
  ASSERT_NO_FATAL_FAILURE(TapId(*page, "btnOk"));
  // No streets: the list stays empty, and "ok" takes the locality itself.
  EXPECT_EQ(page->SearchStep(), TPageMenuAddress::kStreet);
  EXPECT_TRUE(Rows(List(*page)).empty());
  ASSERT_NO_FATAL_FAILURE(TapId(*page, "btnOk"));
  Pump(300);
  auto* told = Top<TPageMessageBox>();
  ASSERT_NE(told, nullptr) << "no road leads there";
  EXPECT_GE(told->text.strstr("too far from any road"), 0);
  EXPECT_FALSE(TNavegacion::Global().Activa());
  EXPECT_STREQ(app->engineInterface.Lugares().GetDefaultCountry(), "Sudria");
}

// Numbers: only digits go in, at most six; a number past the street's end
// goes to the street's last house; the crossing step lists the streets that
// cross and takes one.
TEST_F(SearchPagesTest, HouseNumbersTakeDigitsOnlyAndCrossingsListTheStreetsThatCross) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  TPageMenuAddress* page = OpenAddress();
  ASSERT_NE(page, nullptr);
  ASSERT_NO_FATAL_FAILURE(ToNumberStep(*page));
  const int highest = page->Place().numeroMax;
  ASSERT_GT(highest, 1);
  for (const char* key : {"key65", "key45", "key32"}) Send(*page, key);
  EXPECT_STREQ(Typed(*page).Get_str(), "");
  EXPECT_EQ(page->Place().numero, 0) << "an empty number is 0";
  for (int i = 0; i < 9; ++i) Send(*page, "key57");
  EXPECT_STREQ(Typed(*page).Get_str(), "999999");
  EXPECT_EQ(page->Place().numero, 999999);
  // Out of the street's range: the engine takes the last house.
  TGeoCode last = page->Place();
  ASSERT_TRUE(app->engineInterface.ReCalcula_Coord_Geocode(last));
  TGeoCode end = page->Place();
  end.numero = highest;
  ASSERT_TRUE(app->engineInterface.ReCalcula_Coord_Geocode(end));
  EXPECT_LT(demo::DistanceMetres(last.coord.LonLat(), end.coord.LonLat()), 1.0);
  // The crossing step.
  ASSERT_NO_FATAL_FAILURE(TapId(*page, "btnChooseIntersection"));
  EXPECT_EQ(page->SearchStep(), TPageMenuAddress::kCrossing);
  const std::vector<std::string> crossing = Rows(List(*page));
  ASSERT_FALSE(crossing.empty());
  EXPECT_NE(std::find(crossing.begin(), crossing.end(), "Central Street"), crossing.end());
  Send(*page, "key67");
  EXPECT_EQ(Rows(List(*page)), (std::vector<std::string>{"Central Street", "Church Street", "Castle Road"}));
  // Choosing one confirms the crossing: the map goes there.
  List(*page)->selectedIndex = 0;
  Send(*page, "resultListElementSelected");
  Pump(300);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_TRUE(TNavegacion::Global().Activa());
}

// The keys work on the list of streets at once: Down goes from the first
// street to the second, and Return takes it.
TEST_F(SearchPagesTest, DownThenReturnTakesTheSecondStreet) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  TPageMenuAddress* page = OpenAddress();
  ASSERT_NE(page, nullptr);
  ASSERT_NO_FATAL_FAILURE(Type(*page, "PORT"));
  ASSERT_NO_FATAL_FAILURE(TapId(*page, "btnOk"));
  ASSERT_EQ(page->SearchStep(), TPageMenuAddress::kStreet);
  ASSERT_NO_FATAL_FAILURE(Type(*page, "C"));
  const std::vector<std::string> streets = Rows(List(*page));
  ASSERT_GE(streets.size(), 2u);
  for (const UINT key : {static_cast<UINT>(VK_DOWN), static_cast<UINT>(VK_RETURN)}) {
    zw_display::KeyDown(app->mainWindow, key, key == VK_RETURN ? u"\r" : u"");
    zw_display::KeyUp(app->mainWindow, key);
    Pump(100);
  }
  ASSERT_EQ(page->SearchStep(), TPageMenuAddress::kHouseNumber);
  EXPECT_STREQ(page->Place().calle.Get_str(), streets[1].c_str());
}

// After a search in a town, My destinations' Add by address still asks
// for the town first, as the menu's address search does.
TEST_F(SearchPagesTest, AddingADestinationByAddressAsksForTheTownAfterASearch) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  TPageMenuAddress* page = OpenAddress();
  ASSERT_NE(page, nullptr);
  ASSERT_NO_FATAL_FAILURE(ToNumberStep(*page));
  ASSERT_NO_FATAL_FAILURE(TapId(*page, "btnOk"));
  Pump(300);
  ASSERT_EQ(Engine().TopPage(), app->MainPage());
  app->engineInterface.StopNavigation();
  app->ExecuteAppCommand(kCmdManageMyDestinations, nullptr, -1, nullptr);
  Pump(300);
  TPDAUIEngineElementPage* manager = Engine().TopPage();
  ASSERT_NE(manager, nullptr);
  ASSERT_NO_FATAL_FAILURE(TapId(*manager, "btnAdd"));
  auto* chooser = Top<TPageChooseLocation>();
  ASSERT_NE(chooser, nullptr);
  TPDAUIEngineElementListBox* rows = List(*chooser, "lstItems");
  const std::vector<std::string> labels = Rows(rows);
  const auto at = std::find(labels.begin(), labels.end(), "Address");
  ASSERT_NE(at, labels.end());
  rows->selectedIndex = static_cast<int>(at - labels.begin());
  ASSERT_NO_FATAL_FAILURE(TapId(*chooser, "btnOk"));
  auto* address = Top<TPageMenuAddress>();
  ASSERT_NE(address, nullptr);
  EXPECT_EQ(address->SearchStep(), TPageMenuAddress::kLocality);
  EXPECT_EQ(Text(*address, "lblSubTitle"), "");
}

TEST_F(SearchPagesTest, CancelGoesBackAStepAtATime) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  TPageMenuAddress* page = OpenAddress();
  ASSERT_NE(page, nullptr);
  ASSERT_NO_FATAL_FAILURE(ToNumberStep(*page));
  ASSERT_NO_FATAL_FAILURE(TapId(*page, "btnChooseIntersection"));
  // Escape at the crossing goes back to the street step, then to the town,
  // then closes.
  const int expected[] = {TPageMenuAddress::kStreet, TPageMenuAddress::kLocality};
  for (const int step : expected) {
    zw_display::KeyDown(app->mainWindow, VK_ESCAPE, u"");
    zw_display::KeyUp(app->mainWindow, VK_ESCAPE);
    Pump(100);
    ASSERT_EQ(Top<TPageMenuAddress>(), page);
    EXPECT_EQ(page->SearchStep(), step);
  }
  zw_display::KeyDown(app->mainWindow, VK_ESCAPE, u"");
  zw_display::KeyUp(app->mainWindow, VK_ESCAPE);
  Pump(300);
  ExpectMenuThenMain();
}

// Recent localities come from the configuration file, which anyone may
// have edited: a one-field entry is a locality, a six-field one fills the
// place; bytes that are not UTF-8 show as replacement marks and lead to
// no street.
TEST_F(SearchPagesTest, RecentLocalitiesReadTheirFieldsAndSurviveBrokenText) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  TConfigRecent& recents = app->engineInterface.Config().recentLocalities;
  recents.Nuevo_Archivo("Bad\xFF\xC3(town");
  recents.Nuevo_Archivo("Olmeda");
  recents.Nuevo_Archivo("Norland\\Portavella\\0\\Old Town\\Harbour side\\note");
  TPageMenuAddress* page = OpenAddress();
  ASSERT_NE(page, nullptr);
  // The empty text matches both towns: back over it brings the recents.
  Send(*page, "back");
  const std::vector<std::string> rows = Rows(List(*page));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], "Harbour side (Portavella, Old Town)");
  EXPECT_EQ(rows[1], "Olmeda");
  EXPECT_EQ(rows[2], "Bad\xFF\xC3(town");
  Engine().Invalidate(1);
  zw_display::RunPending();  // paints the broken row without failing
  // The broken one is taken as a town whose streets the index does not know.
  List(*page)->selectedIndex = 2;
  Send(*page, "resultListElementSelected");
  EXPECT_EQ(page->SearchStep(), TPageMenuAddress::kStreet);
  Send(*page, "back");
  EXPECT_TRUE(Rows(List(*page)).empty());
  Send(*page, "cancel");
  // The six-field one fills country, town, number, area and sub-locality
  // (the broken one, taken, is the first recent now).
  Send(*page, "back");
  const std::vector<std::string> now = Rows(List(*page));
  ASSERT_EQ(now.size(), 3u);
  EXPECT_EQ(now[0], "Bad\xFF\xC3(town");
  List(*page)->selectedIndex = 1;
  Send(*page, "resultListElementSelected");
  EXPECT_STREQ(page->Place().pais.Get_str(), "Norland");
  EXPECT_STREQ(page->Place().localidad.Get_str(), "Portavella");
  EXPECT_EQ(page->Place().numLocalidad, 0);
  EXPECT_STREQ(page->Place().subLocalidad.Get_str(), "Harbour side");
  EXPECT_EQ(page->SearchStep(), TPageMenuAddress::kStreet);
  Send(*page, "back");
  EXPECT_FALSE(Rows(List(*page)).empty()) << "the town's streets";
}

// A point picked on the map: "ok" waits for the tap, the address under it
// shows, and "ok" goes there.
TEST_F(SearchPagesTest, APointChosenOnTheMapBecomesTheDestination) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  FromMenu(kCmdChooseOnMap);
  auto* page = Top<TPageMenuChooseWithMap>();
  ASSERT_NE(page, nullptr);
  TVisor_ZuntemapPocket* visor = app->engineInterface.visor;
  EXPECT_EQ(visor->toolMode, TPageMenuChooseWithMap::kPointerPick);
  TPDAUIEngineElement* ok = page->FindElementById(DString("btnOk"));
  ASSERT_NE(ok, nullptr);
  EXPECT_FALSE(ok->enabled);
  Send(*page, "ok");
  EXPECT_EQ(Top<TPageMenuChooseWithMap>(), page) << "nothing picked yet";
  TPDAUIEngineElement* map = page->FindElementById(DString("boxGadgetVisor2D"));
  ASSERT_NE(map, nullptr);
  Tap(*map);
  EXPECT_TRUE(ok->enabled);
  EXPECT_FALSE(page->Place().calle.IsEmpty());
  EXPECT_EQ(Text(*page, "lblPosition").find(page->Place().calle.Get_str()), 0u);
  Tap(*ok);
  EXPECT_EQ(visor->toolMode, 0);
  EXPECT_NE(Top<TPageMenuChooseWithMap>(), page);
  EXPECT_TRUE(TNavegacion::Global().Activa());
}

// Escape leaves the page also while the map follows the position (there is
// no map mode to leave first), and the map's taps are its own again.
TEST_F(SearchPagesTest, EscapeLeavesTheMapPickWhileTheMapFollowsThePosition) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  TVisor_ZuntemapPocket* visor = app->engineInterface.visor;
  visor->SetSiguePosicion(true);
  app->ExecuteAppCommand(kCmdDestinationOnMap, nullptr, -1, nullptr);
  Pump(300);
  auto* page = Top<TPageMenuChooseWithMap>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(visor->toolMode, TPageMenuChooseWithMap::kPointerPick);
  zw_display::KeyDown(app->mainWindow, VK_ESCAPE, u"");
  zw_display::KeyUp(app->mainWindow, VK_ESCAPE);
  Pump(300);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_EQ(visor->toolMode, 0);
  EXPECT_EQ(TEngineAnswers::Global().Count("EndAskGeoCode"), 0);
}

// Keys alone pick a point: Enter puts the cursor in the middle of the map
// (which stops following the vehicle), a second Enter picks the place under
// it; cancel first leaves the cursor, then the page.
TEST_F(SearchPagesTest, EnterPicksWithTheMapCursorAndCancelLeavesItFirst) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  TVisor_ZuntemapPocket* visor = app->engineInterface.visor;
  visor->SetSiguePosicion(true);
  FromMenu(kCmdChooseOnMap);
  auto* page = Top<TPageMenuChooseWithMap>();
  ASSERT_NE(page, nullptr);
  TPDAUIEngineElement* ok = page->FindElementById(DString("btnOk"));
  ASSERT_NE(ok, nullptr);
  const auto press = [&](int key) {
    zw_display::KeyDown(app->mainWindow, key, u"");
    zw_display::KeyUp(app->mainWindow, key);
    Pump(300);
  };
  press(VK_RETURN);
  EXPECT_TRUE(visor->ModoCursor());
  EXPECT_FALSE(visor->SiguePosicion()) << "the map holds still under the cursor";
  EXPECT_FALSE(ok->enabled);
  press(VK_RETURN);
  EXPECT_TRUE(ok->enabled);
  EXPECT_FALSE(page->Place().calle.IsEmpty());
  Send(*page, "cancel");
  EXPECT_FALSE(visor->ModoCursor());
  EXPECT_EQ(Top<TPageMenuChooseWithMap>(), page);
  Send(*page, "cancel");
  Pump(300);
  EXPECT_NE(Top<TPageMenuChooseWithMap>(), page);
  EXPECT_EQ(visor->toolMode, 0);
}

// The course-and-distance page: "ok" only for a distance of 1 and more and
// a bearing of 0 to 359; then the point that far along that course.
TEST_F(SearchPagesTest, CourseAndDistanceAcceptOnlyValidNumbersAndGoThere) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  FromMenu(kCmdGoByCourseAndDistance);
  auto* page = Top<TPageMenuGotoByCourseAndDistance>();
  ASSERT_NE(page, nullptr);
  auto* bearing = dynamic_cast<TPDAUIEngineElementTextBox*>(page->FindElementById(DString("txtBearing")));
  auto* distance = dynamic_cast<TPDAUIEngineElementTextBox*>(page->FindElementById(DString("txtDistance")));
  TPDAUIEngineElement* ok = page->FindElementById(DString("btnOk"));
  ASSERT_TRUE(bearing != nullptr && distance != nullptr && ok != nullptr);
  EXPECT_FALSE(ok->enabled);
  const struct {
    const char* bearing;
    const char* distance;
    bool ok;
  } cases[] = {{"", "300", false},  {"360", "300", false}, {"90", "0", false},  {"90", "", false},
               {"-1", "300", false}, {"9x", "300", false},  {"0", "1", true},   {"359", "300", true},
               {"90", "99999999999999999999999", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.bearing) + " / " + c.distance);
    bearing->SetAttribute("value", c.bearing);
    distance->SetAttribute("value", c.distance);
    Send(*page, "refresh");
    EXPECT_EQ(ok->enabled, c.ok);
    if (c.ok) continue;
    Send(*page, "ok");
    EXPECT_EQ(Top<TPageMenuGotoByCourseAndDistance>(), page);
  }
  bearing->SetAttribute("value", "90");
  distance->SetAttribute("value", "400");
  Send(*page, "refresh");
  ASSERT_TRUE(ok->enabled);
  TGeoCode start;
  ASSERT_TRUE(app->engineInterface.GetGeocode(start, 0));
  Tap(*ok);
  EXPECT_NE(Top<TPageMenuGotoByCourseAndDistance>(), page);
  ASSERT_TRUE(TNavegacion::Global().Activa());
  const demo::TLonLat end = TNavegacion::Global().Ruta().puntos.back();
  EXPECT_NEAR(demo::DistanceMetres(start.coord.LonLat(), end), 400.0, 60.0);
  EXPECT_GT(end.lon, start.coord.Lon()) << "due east";
}

// The engine asks for a place: the choose-location page lists the ways,
// the address search hands its place back, and the engine gets one answer.
TEST_F(SearchPagesTest, AnEnginePlaceRequestIsAnsweredOnceThroughTheChooseLocationPage) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  EXPECT_EQ(PideAskGeoCode("Where to?", 0x4, ""), 0);
  Pump(100);
  auto* choose = Top<TPageChooseLocation>();
  ASSERT_NE(choose, nullptr);
  TPDAUIEngineElementListBox* rows = List(*choose, "lstItems");
  EXPECT_EQ(Rows(rows), (std::vector<std::string>{"Current position", "Second position", "Address", "Choose on the map",
                                                 "Waypoint", "Coordinates", "Bearing and distance", "POI",
                                                 "My destinations"}));
  EXPECT_EQ(Text(*choose, "lblTitle"), "Where to?");
  // Up from no row selects the last; down from the last wraps to the first.
  zw_display::KeyDown(app->mainWindow, VK_UP, u"");
  Pump(50);
  EXPECT_EQ(rows->selectedIndex, 8);
  zw_display::KeyDown(app->mainWindow, VK_DOWN, u"");
  Pump(50);
  EXPECT_EQ(rows->selectedIndex, 0);
  rows->selectedIndex = 2;
  Send(*choose, "selectedIndexChanged");
  ASSERT_NO_FATAL_FAILURE(TapId(*choose, "btnOk"));
  auto* address = Top<TPageMenuAddress>();
  ASSERT_NE(address, nullptr);
  EXPECT_EQ(address->ModeCode(), TPageMenuAddress::kHandBack);
  ASSERT_NO_FATAL_FAILURE(Type(*address, "OLM"));
  ASSERT_NO_FATAL_FAILURE(TapId(*address, "btnOk"));
  ASSERT_NO_FATAL_FAILURE(Type(*address, "FOU"));
  ASSERT_NO_FATAL_FAILURE(TapId(*address, "btnOk"));
  ASSERT_NO_FATAL_FAILURE(TapId(*address, "btnOk"));
  Pump(300);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_EQ(TEngineAnswers::Global().Count("EndAskGeoCode"), 1);
  TEngineAnswer answer;
  ASSERT_TRUE(TEngineAnswers::Global().Last("EndAskGeoCode", answer));
  EXPECT_EQ(answer.result, 1);
  EXPECT_TRUE(answer.expected);
}

// Each way of asking: the address page answers with its place, cancelling
// answers 0 once; without the routable map the address and POI rows go.
TEST_F(SearchPagesTest, PlaceRequestsOpenTheirPageAndAnswerOnceEitherWay) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  PideAskGeoCode("Address?", 0x1, "");
  Pump(100);
  auto* address = Top<TPageMenuAddress>();
  ASSERT_NE(address, nullptr);
  EXPECT_EQ(address->ModeCode(), TPageMenuAddress::kAnswerEngine);
  Send(*address, "cancel");
  Send(*address, "cancel");  // a second cancel of a closing page answers nothing
  Pump(300);
  EXPECT_EQ(TEngineAnswers::Global().Count("EndAskGeoCode"), 1);
  PideAskGeoCode("On the map", 0x10, "");
  Pump(100);
  address = Top<TPageMenuAddress>();
  ASSERT_NE(address, nullptr);
  EXPECT_EQ(address->ModeCode(), TPageMenuAddress::kSelectOnMap);
  ASSERT_NO_FATAL_FAILURE(Type(*address, "POR"));
  ASSERT_NO_FATAL_FAILURE(TapId(*address, "btnOk"));
  ASSERT_NO_FATAL_FAILURE(Type(*address, "BAK"));
  ASSERT_NO_FATAL_FAILURE(TapId(*address, "btnOk"));
  ASSERT_NO_FATAL_FAILURE(TapId(*address, "btnOk"));
  Pump(300);
  EXPECT_EQ(Top<TPageMenuAddress>(), nullptr);
  // The engine, which asked, is answered with the place.
  EXPECT_EQ(TEngineAnswers::Global().Count("EndAskGeoCode"), 2);
  TEngineAnswer chosen;
  ASSERT_TRUE(TEngineAnswers::Global().Last("EndAskGeoCode", chosen));
  EXPECT_EQ(chosen.result, 1);
  while (Engine().TopPage() != app->MainPage() && Engine().PageCount() > 1) {
    Engine().TopPage()->Close(0);
    Pump(100);
  }
  app->engineInterface.SetSinMapaRutable(true);
  PideAskGeoCode("Where to?", 0x4, "");
  Pump(100);
  auto* choose = Top<TPageChooseLocation>();
  ASSERT_NE(choose, nullptr);
  const std::vector<std::string> rows = Rows(List(*choose, "lstItems"));
  EXPECT_EQ(std::find(rows.begin(), rows.end(), "Address"), rows.end());
  EXPECT_EQ(std::find(rows.begin(), rows.end(), "POI"), rows.end());
  const int before = TEngineAnswers::Global().Count("EndAskGeoCode");
  zw_display::KeyDown(app->mainWindow, VK_ESCAPE, u"");
  zw_display::KeyUp(app->mainWindow, VK_ESCAPE);
  Pump(300);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_EQ(TEngineAnswers::Global().Count("EndAskGeoCode"), before + 1);
  TEngineAnswer answer;
  ASSERT_TRUE(TEngineAnswers::Global().Last("EndAskGeoCode", answer));
  EXPECT_EQ(answer.result, 0);
  EXPECT_EQ(answer.object, nullptr);
}

// The address search opened by the choose-location page holds no request of
// its own: cancelling it answers nothing, and the choose-location page
// still answers the engine once.
TEST_F(SearchPagesTest, AnAddressSearchCancelledUnderTheChooseLocationPageLeavesItTheAnswer) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  const int before = TEngineAnswers::Global().Count("EndAskGeoCode");
  PideAskGeoCode("Where to?", 0x4, "");
  Pump(100);
  auto* choose = Top<TPageChooseLocation>();
  ASSERT_NE(choose, nullptr);
  TPDAUIEngineElementListBox* rows = List(*choose, "lstItems");
  const std::vector<std::string> labels = Rows(rows);
  const auto at = std::find(labels.begin(), labels.end(), "Address");
  ASSERT_NE(at, labels.end());
  rows->selectedIndex = static_cast<int>(at - labels.begin());
  Send(*choose, "selectedIndexChanged");
  ASSERT_NO_FATAL_FAILURE(TapId(*choose, "btnOk"));
  auto* address = Top<TPageMenuAddress>();
  ASSERT_NE(address, nullptr);
  Send(*address, "cancel");
  Pump(300);
  ASSERT_EQ(Top<TPageChooseLocation>(), choose);
  EXPECT_EQ(TEngineAnswers::Global().Count("EndAskGeoCode"), before);
  EXPECT_EQ(TEngineAnswers::Global().Pending("EndAskGeoCode"), 1);
  Send(*choose, "cancel");
  Pump(300);
  EXPECT_EQ(TEngineAnswers::Global().Count("EndAskGeoCode"), before + 1);
  EXPECT_EQ(TEngineAnswers::Global().Pending("EndAskGeoCode"), 0);
}

// Every page that holds the engine's place request answers it exactly once
// however it closes: also when the pages above the main page are closed
// together, and when a page opened from it on the way closes them.
TEST_F(SearchPagesTest, APageHoldingAPlaceRequestAnswersItWhenThePagesAreClosedTogether) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  const struct {
    const char* title;
    int flags;
    bool throughSearch;
  } cases[] = {{"Address?", 0x1, false}, {"Where to?", 0x4, false}, {"On the map", 0x10, false},
               {"Where to?", 0x4, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.title) + (c.throughSearch ? " through a search page" : ""));
    const int before = TEngineAnswers::Global().Count("EndAskGeoCode");
    PideAskGeoCode(c.title, c.flags, "");
    Pump(100);
    ASSERT_NE(Engine().TopPage(), app->MainPage());
    if (c.throughSearch) {
      auto* choose = Top<TPageChooseLocation>();
      ASSERT_NE(choose, nullptr);
      TPDAUIEngineElementListBox* rows = List(*choose, "lstItems");
      const std::vector<std::string> labels = Rows(rows);
      const auto at = std::find(labels.begin(), labels.end(), "My destinations");
      ASSERT_NE(at, labels.end());
      rows->selectedIndex = static_cast<int>(at - labels.begin());
      Send(*choose, "selectedIndexChanged");
      ASSERT_NO_FATAL_FAILURE(TapId(*choose, "btnOk"));
      ASSERT_NE(Top<TPageMenuMyDestinations>(), nullptr);
    }
    Engine().ClosePagesUntilFirst();
    Pump(300);
    ASSERT_EQ(Engine().TopPage(), app->MainPage());
    EXPECT_EQ(TEngineAnswers::Global().Count("EndAskGeoCode"), before + 1);
    EXPECT_EQ(TEngineAnswers::Global().Pending("EndAskGeoCode"), 0);
    TEngineAnswer answer;
    ASSERT_TRUE(TEngineAnswers::Global().Last("EndAskGeoCode", answer));
    EXPECT_EQ(answer.result, 0);
    EXPECT_TRUE(answer.expected);
  }
}

// Typed coordinates: the row opens the properties of a new waypoint at the
// current position as a dialog; "ok" answers the engine once with that
// place as kind 10, "cancel" leaves the list and answers nothing. Either way
// the waypoint is no object of the data tree.
TEST_F(SearchPagesTest, TypedCoordinatesAreEditedAsAWaypointAndAnsweredOnce) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  TDatos_Zuntemap* objects = app->engineInterface.visor->GetDatos();
  const int waypoints = objects->GetRaizBalizas()->NumHijos();
  const int before = TEngineAnswers::Global().Count("EndAskGeoCode");
  PideAskGeoCode("Where to?", 0x4, "");
  Pump(100);
  auto* choose = Top<TPageChooseLocation>();
  ASSERT_NE(choose, nullptr);
  TPDAUIEngineElementListBox* rows = List(*choose, "lstItems");
  const std::vector<std::string> labels = Rows(rows);
  const auto at = std::find(labels.begin(), labels.end(), "Coordinates");
  ASSERT_NE(at, labels.end());
  rows->selectedIndex = static_cast<int>(at - labels.begin());
  Send(*choose, "selectedIndexChanged");
  for (const char* button : {"btnCancel", "btnOk"}) {
    SCOPED_TRACE(button);
    ASSERT_NO_FATAL_FAILURE(TapId(*choose, "btnOk"));
    Pump(100);
    auto* properties = Top<TPageProperties3>();
    ASSERT_NE(properties, nullptr) << "the waypoint's properties open";
    EXPECT_EQ(properties->EditorMode(), TUserControlProperties::kModeDialog);
    ASSERT_NE(properties->Editor(), nullptr);
    EXPECT_NE(properties->Editor()->TryFindElementById(DString("combobox:2706")), nullptr) << "its latitude";
    TPDAUIEngineElement* pressed = properties->Editor()->FindElementById(DString(button));
    ASSERT_NE(pressed, nullptr);
    Tap(*pressed);
    Pump(200);
    if (std::string(button) == "btnCancel") {
      ASSERT_EQ(Top<TPageChooseLocation>(), choose);
      EXPECT_EQ(TEngineAnswers::Global().Count("EndAskGeoCode"), before);
    }
  }
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_EQ(TEngineAnswers::Global().Count("EndAskGeoCode"), before + 1);
  TEngineAnswer answer;
  ASSERT_TRUE(TEngineAnswers::Global().Last("EndAskGeoCode", answer));
  EXPECT_EQ(answer.result, 1);
  EXPECT_EQ(objects->GetRaizBalizas()->NumHijos(), waypoints);
  EXPECT_EQ(TEngineAnswers::Global().Count("EndProperties"), 0);
}

// The rows that open a page of another folder: each search page opens on
// "ok", a cancelled one leaves the list as it was and answers nothing, and a
// confirmed one answers the engine's request exactly once.
TEST_F(SearchPagesTest, EveryRowOpensItsSearchPageAndTheEngineHearsOnce) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  TGeoCode office;
  office.tipo = kGeoFavorito;
  office.nombre = "Office";
  office.localidad = "Portavella";
  office.calle = "Harbour Road";
  office.numero = 10;
  ASSERT_TRUE(app->engineInterface.ReCalcula_Coord_Geocode(office));
  app->engineInterface.Lugares().GetMyDestinations()->Insert(office);
  TDatos_Zuntemap* objects = app->engineInterface.visor->GetDatos();
  auto* mark = dynamic_cast<TBaliza*>(objects->CreaElementoGPS(kTipoBaliza, objects->GetRaizBalizas()));
  ASSERT_NE(mark, nullptr);
  ASSERT_TRUE(mark->Activate());
  std::string unique;
  for (const demo::TPoi& poi : demo::World().pois) {
    if (std::count_if(demo::World().pois.begin(), demo::World().pois.end(),
                      [&poi](const demo::TPoi& p) { return p.name == poi.name; }) == 1) {
      unique = poi.name;
      break;
    }
  }
  ASSERT_FALSE(unique.empty());
  const auto isPoi = [](TPDAUIEngineElementPage* p) { return dynamic_cast<TPageMenuPOISByName*>(p) != nullptr; };
  const auto isSaved = [](TPDAUIEngineElementPage* p) { return dynamic_cast<TPageMenuMyDestinations*>(p) != nullptr; };
  const auto isTree = [](TPDAUIEngineElementPage* p) { return dynamic_cast<TPageArbolDeDatos*>(p) != nullptr; };
  // The name search asks for its category first, on the category tree
  // above it; its first row is taken.
  const auto asksCategory = [this, &isPoi, &isTree]() {
    const int at = Engine().IndexOfPage(Engine().TopPage());
    return isTree(Engine().TopPage()) && at > 0 && isPoi(Engine().PageAt(at - 1));
  };
  const struct {
    const char* row;
    bool (*opens)(TPDAUIEngineElementPage*);
    bool category;
  } cases[] = {{"POI", isPoi, true}, {"My destinations", isSaved, false}, {"Waypoint", isTree, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    const int before = TEngineAnswers::Global().Count("EndAskGeoCode");
    PideAskGeoCode("Where to?", 0x4, "");
    Pump(100);
    auto* choose = Top<TPageChooseLocation>();
    ASSERT_NE(choose, nullptr);
    TPDAUIEngineElementListBox* rows = List(*choose, "lstItems");
    const std::vector<std::string> labels = Rows(rows);
    const auto at = std::find(labels.begin(), labels.end(), c.row);
    ASSERT_NE(at, labels.end());
    rows->selectedIndex = static_cast<int>(at - labels.begin());
    Send(*choose, "selectedIndexChanged");
    // Cancelled: the list stays, the engine still waits.
    ASSERT_NO_FATAL_FAILURE(TapId(*choose, "btnOk"));
    Pump(100);
    ASSERT_TRUE(c.category ? asksCategory() : c.opens(Engine().TopPage()));
    zw_display::KeyDown(app->mainWindow, VK_ESCAPE, u"");
    zw_display::KeyUp(app->mainWindow, VK_ESCAPE);
    Pump(200);
    ASSERT_EQ(Top<TPageChooseLocation>(), choose);
    EXPECT_EQ(TEngineAnswers::Global().Count("EndAskGeoCode"), before);
    // Confirmed: one answer with the place, and the list closes.
    ASSERT_NO_FATAL_FAILURE(TapId(*choose, "btnOk"));
    Pump(100);
    if (c.category) {
      ASSERT_TRUE(asksCategory());
      List(*Engine().TopPage(), "lstItems")->selectedIndex = 0;
      Send(*Engine().TopPage(), "ok");
      Pump(300);
    }
    TPDAUIEngineElementPage* search = Engine().TopPage();
    ASSERT_TRUE(c.opens(search));
    if (isPoi(search)) {
      search->FindElementById(DString("txtName"))->SetAttribute("value", unique.c_str());
      Send(*search, "searchElements");
    } else if (isTree(search)) {
      TPDAUIEngineElementListBox* tree = List(*search, "lstItems");
      ASSERT_NE(tree, nullptr);
      const int row = static_cast<TPageArbolDeDatos*>(search)->FindRowIndex(mark);
      ASSERT_GE(row, 0);
      tree->selectedIndex = row;
    }
    Send(*search, "ok");
    Pump(300);
    EXPECT_EQ(Engine().TopPage(), app->MainPage()) << Engine().TopPage()->pageName.Get_str();
    EXPECT_EQ(TEngineAnswers::Global().Count("EndAskGeoCode"), before + 1);
    TEngineAnswer answer;
    ASSERT_TRUE(TEngineAnswers::Global().Last("EndAskGeoCode", answer));
    EXPECT_EQ(answer.result, 1);
    EXPECT_NE(answer.object, nullptr);
    while (Engine().TopPage() != app->MainPage() && Engine().PageCount() > 1) {
      Engine().TopPage()->Close(0);
      Pump(100);
    }
  }
}

// The engine asks for a point of interest: the POI list answers once,
// whether the user cancels or takes the nearest.
TEST_F(SearchPagesTest, APoiRequestOpensThePoiListThatAnswersOnce) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  for (const bool take : {false, true}) {
    SCOPED_TRACE(take);
    const int before = TEngineAnswers::Global().Count("EndAskGeoCode");
    EXPECT_EQ(PideAskGeoCode("Which place?", 0x2, ""), 0);
    Pump(100);
    // The list asks for its reference place first.
    auto* reference = Top<TPageChooseLocation>();
    ASSERT_NE(reference, nullptr);
    TPDAUIEngineElementListBox* rows = List(*reference, "lstItems");
    rows->selectedIndex = 0;
    Send(*reference, "selectedIndexChanged");
    ASSERT_NO_FATAL_FAILURE(TapId(*reference, "btnOk"));
    Pump(200);
    while (Engine().TopPage() != nullptr && Top<TPageMenuPOIS>() == nullptr &&
           Engine().TopPage() != app->MainPage()) {
      // The category tree: its first category.
      auto* tree = Top<TPageArbolDeDatos>();
      ASSERT_NE(tree, nullptr) << Engine().TopPage()->pageName.Get_str();
      List(*tree, "lstItems")->selectedIndex = 0;
      Send(*tree, "ok");
      Pump(200);
    }
    auto* list = Top<TPageMenuPOIS>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(TEngineAnswers::Global().Count("EndAskGeoCode"), before);
    Send(*list, take ? "ok" : "cancel");
    Send(*list, "cancel");  // a closing page answers nothing more
    Pump(300);
    EXPECT_EQ(Engine().TopPage(), app->MainPage());
    EXPECT_EQ(TEngineAnswers::Global().Count("EndAskGeoCode"), before + 1);
    TEngineAnswer answer;
    ASSERT_TRUE(TEngineAnswers::Global().Last("EndAskGeoCode", answer));
    EXPECT_EQ(answer.result, take ? 1 : 0);
    EXPECT_TRUE(answer.expected);
  }
}

// A recent entry splits at every "\\", quotes included, and what the page
// writes back reads as the same place.
TEST(PlaceText, RecentEntriesSplitAtEveryBackslash) {
  const struct {
    const char* entry;
    const char* country;
    const char* locality;
    int number;
  } cases[] = {{"Olmeda", "", "Olmeda", -1},
               {"Norland\\Portavella\\0\\Old Town\\Harbour side\\note", "Norland", "Portavella", 0},
               {"Sudria\\Vila \"Nova\\2", "Sudria", "Vila \"Nova", 2},
               {"Sudria\\\\7", "Sudria", "", 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    TGeoCode place;
    place_text::ReadRecent(DString(c.entry), place);
    EXPECT_STREQ(place.pais.Get_str(), c.country);
    EXPECT_STREQ(place.localidad.Get_str(), c.locality);
    EXPECT_EQ(place.numLocalidad, c.number);
    if (place.pais.IsEmpty()) continue;
    TGeoCode again;
    place_text::ReadRecent(place_text::RecentText(place), again);
    EXPECT_TRUE(again == place);
  }
}

namespace {

class SearchPictures : public PictureTest {
 protected:
  template <class TPage>
  TPage* Top() {
    return dynamic_cast<TPage*>(Engine().TopPage());
  }
  static void Send(TPDAUIEngineElementPage& page, const char* name) {
    TPDAUIEngineCommand event(nullptr, name);
    page.OnCommand(event);
  }
  // Types the text by the page's key commands.
  static void Type(TPageMenuAddress& page, const char* text) {
    for (const char* c = text; *c != 0; ++c) {
      const std::string command = "key" + std::to_string(static_cast<int>(*c));
      Send(page, command.c_str());
    }
  }
};

}  // namespace

// Each search page as the user meets it, and the route the address search
// sets on the map.
TEST_F(SearchPictures, EachSearchPage) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  app->ExecuteAppCommand(kCmdFindAddress, nullptr, -1, nullptr);
  Advance(300);
  auto* address = Top<TPageMenuAddress>();
  ASSERT_NE(address, nullptr);
  ExpectPicture("search-address");
  Type(*address, "PO");
  Advance(300);
  ExpectPicture("search-address-town");
  Send(*address, "ok");
  Type(*address, "B");
  Advance(300);
  ExpectPicture("search-address-street");
  Send(*address, "ok");
  Type(*address, "14");
  Advance(300);
  ExpectPicture("search-address-number");
  Send(*address, "ok");
  Advance(600);
  ASSERT_EQ(Engine().TopPage(), app->MainPage());
  ExpectPicture("search-address-route");

  app->ExecuteAppCommand(kCmdFindAddress, nullptr, -1, nullptr);
  Advance(300);
  address = Top<TPageMenuAddress>();
  ASSERT_NE(address, nullptr);
  Send(*address, "chooseCountry");
  Advance(300);
  ASSERT_NE(Top<TPageChooseCountry>(), nullptr);
  ExpectPicture("search-choose-country");
  Send(*Engine().TopPage(), "cancel");
  Send(*address, "cancel");
  Advance(300);

  app->ExecuteAppCommand(kCmdChooseOnMap, nullptr, -1, nullptr);
  Advance(300);
  auto* map = Top<TPageMenuChooseWithMap>();
  ASSERT_NE(map, nullptr);
  TPDAUIEngineElement* box = map->FindElementById(DString("boxGadgetVisor2D"));
  ASSERT_NE(box, nullptr);
  Tap(*box);
  Advance(300);
  ExpectPicture("search-choose-on-map");
  Send(*map, "cancel");
  Advance(300);

  app->ExecuteAppCommand(kCmdGoByCourseAndDistance, nullptr, -1, nullptr);
  Advance(300);
  auto* course = Top<TPageMenuGotoByCourseAndDistance>();
  ASSERT_NE(course, nullptr);
  course->FindElementById(DString("txtBearing"))->SetAttribute("value", "45");
  course->FindElementById(DString("txtDistance"))->SetAttribute("value", "500");
  Send(*course, "refresh");
  Advance(300);
  ExpectPicture("search-course-distance");
  Send(*course, "cancel");
  Advance(300);

  PideAskGeoCode("Where to?", 0x4, "");
  Advance(300);
  ASSERT_NE(Top<TPageChooseLocation>(), nullptr);
  ExpectPicture("search-choose-location");
  Send(*Engine().TopPage(), "cancel");
  Advance(300);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
}

// A house number typed on the keyboard is the number typed in every
// language, right-to-left ones too: in the box, in the place the route goes
// to and in the history kept on disk; the range offered reads low to high.
TEST_F(SearchPagesTest, AHouseNumberTypedOnTheKeyboardIsTheNumberInEveryLanguage) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  const auto press = [&](UINT key, const char16_t* characters) {
    zw_display::KeyDown(app->mainWindow, key, characters);
    zw_display::KeyUp(app->mainWindow, key);
    Pump(50);
  };
  for (int language = 0; language < 5; ++language) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(app->engineInterface.CambiaIdioma(language));
    Pump(300);
    TPageMenuAddress* page = OpenAddress();
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(ToNumberStep(*page));
    const std::string range = Text(*page, "lblValueDomain");
    ASSERT_NE(range.find("[1.."), std::string::npos) << range;
    for (const char16_t* digit : {u"1", u"2", u"9"}) press(static_cast<UINT>(digit[0]), digit);
    press(VK_BACK, u"");
    EXPECT_STREQ(Typed(*page).Get_str(), "12");
    EXPECT_EQ(page->Place().numero, 12);
    ASSERT_NO_FATAL_FAILURE(TapId(*page, "btnOk"));
    Pump(300);
    ASSERT_EQ(Engine().TopPage(), app->MainPage());
    TListaGeoCodes& history = *app->engineInterface.Lugares().GetListaBalizasHistorics();
    ASSERT_GT(history.Count(), 0);
    EXPECT_EQ(history.At(0)->numero, 12);
    app->engineInterface.StopNavigation();
  }
  TearDown();
  SetUp();
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  TListaGeoCodes& history = *app->engineInterface.Lugares().GetListaBalizasHistorics();
  ASSERT_GT(history.Count(), 0);
  EXPECT_EQ(history.At(0)->numero, 12);
  EXPECT_STREQ(history.At(0)->calle.Get_str(), "Market Street");
}

// In Hebrew, the number typed on the keyboard shows as typed and the range
// of numbers reads low to high.
TEST_F(SearchPictures, AHouseNumberTypedInHebrew) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  ASSERT_TRUE(app->engineInterface.CambiaIdioma(4));
  Advance(300);
  app->ExecuteAppCommand(kCmdFindAddress, nullptr, -1, nullptr);
  Advance(300);
  auto* address = Top<TPageMenuAddress>();
  ASSERT_NE(address, nullptr);
  Type(*address, "PO");
  Send(*address, "ok");
  Type(*address, "B");
  Send(*address, "ok");
  for (const char16_t* digit : {u"1", u"4"}) {
    zw_display::KeyDown(app->mainWindow, static_cast<UINT>(digit[0]), digit);
    zw_display::KeyUp(app->mainWindow, static_cast<UINT>(digit[0]));
    Advance(100);
  }
  EXPECT_EQ(address->Place().numero, 14);
  ExpectPicture("search-address-number-he");
  Send(*address, "cancel");
  app->engineInterface.CambiaIdioma(0);
}
