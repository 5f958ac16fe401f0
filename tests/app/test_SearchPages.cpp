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
