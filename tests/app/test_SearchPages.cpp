// The search pages through the running program: an address from the menu
// to the route, a point picked on the map, a destination by course and
// distance, the country chooser, the choose-location page, and what each
// does with bad input.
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
  // Cancel goes back a step, then closes, answering the engine with 0.
  Send(*page, "cancel");
  EXPECT_EQ(page->SearchStep(), TPageMenuAddress::kLocality);
  Send(*page, "cancel");
  Pump(300);
  ExpectMenuThenMain();
  EXPECT_EQ(TEngineAnswers::Global().Count("EndAskGeoCode"), 1);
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
