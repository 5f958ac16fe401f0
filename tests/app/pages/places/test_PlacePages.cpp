// The place pages through the running program: recent places, saved
// destinations and their manager, the itinerary, the POI list and a POI's
// details, from the command that opens each to a destination.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "AppTesting.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "DemoWorld.h"
#include "EngineAnswers.h"
#include "GeoCode.h"
#include "Idioma.h"
#include "FitxUtils.h"
#include "Navegacion.h"
#include "SafeSave.h"
#include "ServicioLugares.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "pages/dialogs/PageInputBox.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/places/PageMenuHistoric.h"
#include "pages/places/PageMenuItinerary.h"
#include "pages/places/PageMenuMyDestinations.h"
#include "pages/places/PageMenuMyDestinationsManager.h"
#include "pages/places/PageMenuPOIDetail.h"
#include "pages/places/PageMenuPOIS.h"
#include "pages/places/PageMenuPOISByName.h"
#include "pages/dialogs/KeyboardKeys.h"
#include "pages/places/PageRouteSimulator.h"
#include "pages/places/PlaceTexts.h"
#include "pages/search/PageChooseLocation.h"
#include "pages/search/PageMenuAddress.h"
#include "pages/tree/PageArbolDeDatos.h"
#include "pages/search/PageMenuChooseWithMap.h"
#include "DatosZuntemap.h"
#include "ElementosGPS.h"
#include "VisorPocket.h"
#include "pages/dialogs/PageInputComboBox.h"
#include "elements/PDAUIEngineElementComboBox.h"

namespace {

constexpr int kEscape = 27;
constexpr int kUp = 0x26;

class PlacePictures : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartToMainPage());
    ASSERT_TRUE(Engine().keysManager.LoadKeyDefinitions(DString(ZW_SHIPPED_KEYS)));
  }

  TServicioLugares& Places() { return app->engineInterface.Lugares(); }
  TListaGeoCodes& Favourites() { return *Places().GetMyDestinations(); }
  TListaGeoCodes& Itinerary() { return *Places().GetItinerary(); }

  template <class TPage>
  TPage* Run(int command, const char* argument = "") {
    app->ExecuteAppCommand(command, nullptr, -1, argument);
    PassTime(300);
    return dynamic_cast<TPage*>(Engine().TopPage());
  }
  template <class TPage>
  TPage* Top() {
    return dynamic_cast<TPage*>(Engine().TopPage());
  }
  TPDAUIEngineElement& Find(TPDAUIEngineElementPage& page, const char* id) {
    TPDAUIEngineElement* element = page.FindElementById(DString(id));
    EXPECT_NE(element, nullptr) << id;
    return *element;
  }
  void PressKey(int key) {
    zw_display::KeyDown(app->mainWindow, key);
    zw_display::KeyUp(app->mainWindow, key);
    PassTime(300);
  }
  void Send(TPDAUIEngineElementPage& page, const char* name) {
    TPDAUIEngineCommand event(nullptr, name);
    page.OnCommand(event);
    PassTime(100);
  }
  // The labels of a page's list.
  static std::vector<std::string> Labels(TPDAUIEngineElementListBox* list) {
    std::vector<std::string> labels;
    for (int i = 0; list != nullptr && i < list->items.Count(); ++i) labels.push_back(list->items.At(i)->label.Get_str());
    return labels;
  }
  // Answers the message box on top with yes or no.
  void Answer(const char* button) {
    auto* box = Top<TPageMessageBox>();
    ASSERT_NE(box, nullptr);
    Send(*box, button);
    PassTime(300);
  }
  static TGeoCode Named(const char* name, const char* locality, const char* street, int number) {
    TGeoCode place;
    place.tipo = kGeoFavorito;
    place.nombre = name;
    place.localidad = locality;
    place.calle = street;
    place.numero = number;
    return place;
  }
  // A saved destination at a real address of the demo world.
  void SaveFavourite(const char* name, const char* street, int number) {
    TGeoCode place = Named(name, "Portavella", street, number);
    ASSERT_TRUE(app->engineInterface.ReCalcula_Coord_Geocode(place));
    Favourites().Insert(place);
  }
  // Opens the combo's choices and takes the row with the text.
  void ChooseSource(TPDAUIEngineElementPage& page, const char* combo, const char* text) {
    Tap(Find(page, combo));
    auto* choices = Top<TPageInputComboBox>();
    ASSERT_NE(choices, nullptr) << Engine().TopPage()->pageName.Get_str();
    TPDAUIEngineElementListBox* list = TTestPeer::LstItems(*choices);
    const std::vector<std::string> rows = Labels(list);
    const auto at = std::find(rows.begin(), rows.end(), text);
    ASSERT_NE(at, rows.end()) << text;
    list->selectedIndex = static_cast<int>(at - rows.begin());
    Send(*choices, "ok");
    PassTime(300);
  }
  // The element's pixels on the screen as painted now.
  std::vector<uint32_t> Pixels(TPDAUIEngineElement& element) {
    Engine().Invalidate(1);
    zw_display::RunPending();
    const zw_display::Frame frame = zw_display::ReadFrame(app->mainWindow);
    TRectIG r;
    element.GetAbsoluteRect(r);
    std::vector<uint32_t> pixels;
    for (int y = std::max(0, r.top); y < std::min(frame.height, r.bottom); ++y)
      for (int x = std::max(0, r.left); x < std::min(frame.width, r.right); ++x)
        pixels.push_back(frame.pixels[static_cast<size_t>(y) * frame.width + x]);
    return pixels;
  }
  // Types the text on the page's keyboard, a key event per character.
  void Type(TPDAUIEngineElementPage& page, const char* text) {
    for (const char* p = text; *p != '\0'; ++p) {
      DString name(*p == ' ' ? "space" : "key");
      if (*p != ' ') name << static_cast<int>(static_cast<unsigned char>(*p));
      Send(page, name.Get_str());
    }
  }
  // Takes the row with the text on the choose-location page on top.
  void ChooseRow(const char* text) {
    auto* chooser = Top<TPageChooseLocation>();
    ASSERT_NE(chooser, nullptr) << Engine().TopPage()->pageName.Get_str();
    TPDAUIEngineElementListBox* list = TTestPeer::LstItems(*chooser);
    const std::vector<std::string> rows = Labels(list);
    const auto at = std::find(rows.begin(), rows.end(), text);
    ASSERT_NE(at, rows.end()) << text;
    list->selectedIndex = static_cast<int>(at - rows.begin());
    Send(*chooser, "selectedIndexChanged");
    Tap(Find(*chooser, "btnOk"));
    PassTime(300);
  }
  // Takes the category row with the name on the category tree on top.
  void PickCategory(const char* name) {
    auto* tree = Top<TPageArbolDeDatos>();
    ASSERT_NE(tree, nullptr) << Engine().TopPage()->pageName.Get_str();
    TPDAUIEngineElementListBox* list = TTestPeer::LstItems(*tree);
    const std::vector<std::string> rows = Labels(list);
    const auto at = std::find(rows.begin(), rows.end(), name);
    ASSERT_NE(at, rows.end()) << name;
    list->selectedIndex = static_cast<int>(at - rows.begin());
    Send(*tree, "listboxSelectedIndexChanged");
    Tap(Find(*tree, "btnOk"));
    PassTime(300);
  }
  // The name search past its first question, the category.
  TPageMenuPOISByName* NameSearch(const char* category = "Restaurant") {
    app->ExecuteAppCommand(kCmdFindPlaceName, nullptr, -1, "");
    PassTime(300);
    EXPECT_EQ(Top<TPageMenuPOISByName>(), nullptr) << "the category comes first";
    PickCategory(category);
    return Top<TPageMenuPOISByName>();
  }
  // The saved destinations, through the choose-location page when it is on top.
  // A tap in the middle of the list's row, or at its check box, as last
  // painted.
  void TapListRow(TPDAUIEngineElementListBox& list, int index, bool checkBox = false) {
    ASSERT_GE(index, 0);
    list.EnsureItemVisible(index);
    Engine().Invalidate(1);
    PassTime(50);
    TRectIG r;
    list.GetAbsoluteRect(r);
    const TRectIG& row = list.items.At(index)->itemRect;
    ASSERT_GT(row.Height(), 0) << "row " << index << " was not painted";
    const int x = r.left + (checkBox ? row.left + 4 : (row.left + row.right) / 2);
    const int y = r.top + (row.top + row.bottom) / 2;
    zw_display::PointerDown(app->mainWindow, x, y);
    PassTime(50);
    zw_display::PointerUp(app->mainWindow, x, y);
    PassTime(300);
  }
  TPageMenuMyDestinations* SavedDestinations() {
    if (Top<TPageChooseLocation>() != nullptr) ChooseRow("My destinations");
    return Top<TPageMenuMyDestinations>();
  }
  bool Guiding() const { return TNavegacion::Global().Activa(); }
  // A new saved destination named on the manager: Add, an address of the
  // demo world typed on the address page, the name on the naming page.
  void NewDestinationAtAnAddress(const char* name, const char* house) {
    auto* manager = Run<TPageMenuMyDestinationsManager>(kCmdManageMyDestinations);
    ASSERT_NE(manager, nullptr);
    Tap(Find(*manager, "btnAdd"));
    auto* chooser = Top<TPageChooseLocation>();
    ASSERT_NE(chooser, nullptr);
    Send(*chooser, "selectAddress");
    auto* address = Top<TPageMenuAddress>();
    ASSERT_NE(address, nullptr);
    for (const char* typed : {"PORT", "MAR"}) {
      Type(*address, typed);
      Tap(Find(*address, "btnOk"));
    }
    Type(*address, house);
    zw_display::KeyDown(app->mainWindow, VK_RETURN, u"\r");
    PassTime(300);
    zw_display::KeyUp(app->mainWindow, VK_RETURN);
    PassTime(300);
    auto* naming = Top<TPageMenuMyDestinationsManagerNew>();
    ASSERT_NE(naming, nullptr) << Engine().TopPage()->pageName.Get_str();
    Find(*naming, "txtName").SetAttribute("value", name);
    Send(*naming, "refreshButtons");
    Tap(Find(*naming, "btnOk"));
    ASSERT_EQ(Top<TPageMenuMyDestinationsManager>(), manager);
    PressKey(kEscape);
    ASSERT_EQ(Engine().TopPage(), app->MainPage());
  }
  // The itinerary page: two stops added from the saved destinations (the
  // first two rows), then Go.
  void ItineraryOfTwoStopsDriven() {
    auto* page = Run<TPageMenuItinerary>(kCmdItinerary);
    ASSERT_NE(page, nullptr);
    for (int row = 0; row < 2; ++row) {
      Tap(Find(*page, "btnAdd"));
      auto* chooser = SavedDestinations();
      ASSERT_NE(chooser, nullptr);
      TTestPeer::LstItems(*chooser)->selectedIndex = row;
      Tap(Find(*chooser, "btnOk"));
      ASSERT_EQ(Top<TPageMenuItinerary>(), page);
    }
    Tap(Find(*page, "btnGo"));
    ASSERT_EQ(Engine().TopPage(), app->MainPage());
    EXPECT_TRUE(Guiding());
  }
  std::string FooterOf(TPDAUIEngineElementPage& page, const char* id) { return Find(page, id).GetAttribute("label").Get_str(); }
};

}  // namespace

TEST_F(PlacePictures, APoiOfACategoryNearThePositionBecomesTheDestination) {
  auto* page = Run<TPageMenuPOIS>(kCmdNearbyPointsOfInterest, "2");
  ASSERT_NE(page, nullptr);
  ASSERT_GT(page->ResultCount(), 1);
  TPDAUIEngineElementListBox* list = TTestPeer::LstItems(*page);
  // Nearest first, each row with its distance.
  double last = -1.0;
  for (int i = 0; i < list->items.Count(); ++i) {
    const auto* place = static_cast<const TGeoCode*>(list->items.At(i)->data);
    EXPECT_GE(place->distancia, last);
    EXPECT_EQ(place->categoria, 2);
    last = place->distancia;
  }
  EXPECT_EQ(list->selectedIndex, 0);
  EXPECT_EQ(FooterOf(*page, "lblFooter"), "(" + std::to_string(list->items.Count()) + " elements)");
  ExpectPicture("poi-list");

  Tap(Find(*page, "btnDetails"));
  auto* details = Top<TPageMenuPOIDetail>();
  ASSERT_NE(details, nullptr);
  ExpectPicture("poi-detail");
  PressKey(kEscape);
  ASSERT_EQ(Top<TPageMenuPOIS>(), page);

  const std::string chosen = list->items.At(0)->label.Get_str();
  Tap(Find(*page, "btnOk"));
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_TRUE(Guiding());
  ASSERT_GT(Places().GetListaBalizasHistorics()->Count(), 0);
  EXPECT_EQ(std::string(Places().GetListaBalizasHistorics()->At(0)->nombre.Get_str()), chosen);
}

// Details of a POI listed around a reference: the page shows the POI chosen,
// not a namesake nearer the reference, with its distance from the reference.
TEST_F(PlacePictures, ThePoiDetailsAroundAReferenceShowThePoiChosenAndItsDistance) {
  const std::vector<demo::TPoi>& pois = demo::World().pois;
  const demo::TPoi* near = nullptr;
  const demo::TPoi* far = nullptr;
  for (size_t i = 0; i < pois.size() && far == nullptr; ++i) {
    for (size_t k = i + 1; k < pois.size() && far == nullptr; ++k) {
      if (pois[i].name != pois[k].name || demo::DistanceMetres(pois[i].position, pois[k].position) < 100.0) continue;
      near = &pois[i];
      far = &pois[k];
    }
  }
  ASSERT_NE(far, nullptr) << "the demo world has no namesakes";
  // The reference stands on the nearer namesake; the farther one is chosen.
  TGeoCode reference;
  reference.tipo = kGeoCoordenadas;
  reference.coord = TPuntoCoord(near->position.lon, near->position.lat);
  TGeoCode query;
  query.tipo = kGeoPOI;
  query.nombre = far->name.c_str();
  query.coord = reference.coord;
  VectorP<TGeoCode> found(5, 5, true);
  DString allowed;
  ASSERT_GT(app->engineInterface.Geocode_a_Coords(query, &found, 9, 10, allowed), 1);
  const TGeoCode* chosen = nullptr;
  for (int i = 0; i < found.Count(); ++i) {
    const TGeoCode& place = *found.At(found.BaseIndex() + i);
    if (place.coord == TPuntoCoord(far->position.lon, far->position.lat)) chosen = &place;
  }
  ASSERT_NE(chosen, nullptr);
  TGeoCode listed(*chosen);
  listed.distancia = demo::DistanceMetres(near->position, far->position);
  auto ownedDetails = std::make_unique<TPageMenuPOIDetail>(app.get(), listed, reference, true);
  TPageMenuPOIDetail* details = ownedDetails.get();
  Engine().OpenPage(std::move(ownedDetails));
  PassTime(200);
  ASSERT_EQ(Engine().TopPage(), details);
  std::vector<std::pair<std::string, std::string>> rows;
  auto* box = dynamic_cast<TPDAUIEngineElementBox*>(&Find(*details, "boxResult"));
  ASSERT_NE(box, nullptr);
  // Each row: its title label, then its value label.
  for (int i = 0; i < box->ChildCount(); ++i) {
    auto* row = dynamic_cast<TPDAUIEngineElementBox*>(box->ChildAt(i));
    if (row == nullptr || !row->visible || row->ChildCount() < 2) continue;
    rows.emplace_back(row->ChildAt(0)->label.Get_str(), row->ChildAt(1)->label.Get_str());
  }
  const auto shows = [&rows](const std::string& text) {
    return std::any_of(rows.begin(), rows.end(), [&text](const auto& row) { return row.second == text; });
  };
  EXPECT_TRUE(shows(listed.direccion.Get_str())) << listed.direccion.Get_str();
  const std::string distanceTitle = Engine().GetTranslatedText(DString("{E7}")).Get_str();
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                          [&distanceTitle](const auto& row) { return row.first.rfind(distanceTitle, 0) == 0; }))
      << "no distance row";
  PressKey(kEscape);
}

TEST_F(PlacePictures, APoiSearchThatFindsNothingLeavesOnlyCancel) {
  // No category has the id 99.
  auto* page = Run<TPageMenuPOIS>(kCmdNearbyPointsOfInterest, "99");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->ResultCount(), 0);
  EXPECT_EQ(TTestPeer::LstItems(*page)->selectedIndex, -1);
  EXPECT_FALSE(Find(*page, "btnOk").IsEnabled());
  EXPECT_FALSE(Find(*page, "btnDetails").IsEnabled());
  EXPECT_EQ(FooterOf(*page, "lblFooter"), "(0 elements)");
  Send(*page, "ok");
  EXPECT_EQ(Top<TPageMenuPOIS>(), page);
  Tap(Find(*page, "btnCancel"));
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
}

TEST_F(PlacePictures, ThePoiListAsksForTheReferenceFirstAndCancellingItClosesTheList) {
  SaveFavourite("Office", "Harbour Road", 10);
  auto* page = Run<TPageMenuPOIS>(kCmdFindPointOfInterest);
  // The reference comes first, from the place chooser.
  ASSERT_NE(Top<TPageChooseLocation>(), nullptr);
  ASSERT_EQ(page, nullptr);
  PressKey(kEscape);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());

  Run<TPageMenuPOIS>(kCmdFindPointOfInterest);
  auto* chooser = SavedDestinations();
  ASSERT_NE(chooser, nullptr);
  Tap(Find(*chooser, "btnOk"));
  // Then the category.
  ASSERT_NO_FATAL_FAILURE(PickCategory("Restaurant"));
  page = Top<TPageMenuPOIS>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(std::string(Find(*page, "btnReference").GetAttribute("label").Get_str()), "Office");
  // Around the office, the nearest first.
  ASSERT_GT(page->ResultCount(), 0);
  EXPECT_GE(static_cast<const TGeoCode*>(TTestPeer::LstItems(*page)->items.At(0)->data)->distancia, 0.0);
}

// The POI list asks for its category on the category tree after the
// reference: the tree offers the categories the filter shows, the list
// holds the chosen one's places; cancelling the first choice closes the
// list, a later one keeps the category.
TEST_F(PlacePictures, ThePoiListTakesItsCategoryFromTheCategoryTree) {
  SaveFavourite("Office", "Harbour Road", 10);
  app->engineInterface.Config().poiHiddenCategories.SetValor("6");
  const auto listed = [this](TPageMenuPOIS& page, int category) {
    ASSERT_GT(page.ResultCount(), 0);
    TPDAUIEngineElementListBox* list = TTestPeer::LstItems(page);
    for (int i = 0; i < list->items.Count(); ++i)
      EXPECT_EQ(static_cast<const TGeoCode*>(list->items.At(i)->data)->categoria, category);
  };
  Run<TPageMenuPOIS>(kCmdFindPointOfInterest);
  Tap(Find(*SavedDestinations(), "btnOk"));
  auto* tree = Top<TPageArbolDeDatos>();
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(Labels(TTestPeer::LstItems(*tree)),
            (std::vector<std::string>{"Fuel station", "Restaurant", "Hotel", "Parking", "Pharmacy"}));
  ExpectPicture("poi-category-tree");
  PressKey(kEscape);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());

  Run<TPageMenuPOIS>(kCmdFindPointOfInterest);
  Tap(Find(*SavedDestinations(), "btnOk"));
  ASSERT_NO_FATAL_FAILURE(PickCategory("Hotel"));
  auto* page = Top<TPageMenuPOIS>();
  ASSERT_NE(page, nullptr);
  EXPECT_STREQ(Find(*page, "btnCategory").GetAttribute("label").Get_str(), "Hotel");
  listed(*page, 3);
  // A later cancel keeps the category and its places.
  Tap(Find(*page, "btnCategory"));
  ASSERT_NE(Top<TPageArbolDeDatos>(), nullptr);
  PressKey(kEscape);
  ASSERT_EQ(Top<TPageMenuPOIS>(), page);
  EXPECT_STREQ(Find(*page, "btnCategory").GetAttribute("label").Get_str(), "Hotel");
  listed(*page, 3);
  Tap(Find(*page, "btnCategory"));
  ASSERT_NO_FATAL_FAILURE(PickCategory("Parking"));
  ASSERT_EQ(Top<TPageMenuPOIS>(), page);
  EXPECT_STREQ(Find(*page, "btnCategory").GetAttribute("label").Get_str(), "Parking");
  listed(*page, 4);
  app->engineInterface.Config().poiHiddenCategories.SetValor("");
}

// The name search opens on the category tree: cancelling that first
// question closes the search; a later cancel keeps the category chosen.
TEST_F(PlacePictures, TheNameSearchAsksForItsCategoryFirst) {
  app->ExecuteAppCommand(kCmdFindPlaceName, nullptr, -1, "");
  PassTime(300);
  ASSERT_NE(Top<TPageArbolDeDatos>(), nullptr);
  PressKey(kEscape);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());

  auto* page = NameSearch("Hotel");
  ASSERT_NE(page, nullptr);
  EXPECT_STREQ(Find(*page, "btnCategory").GetAttribute("label").Get_str(), "Hotel");
  Send(*page, "changeCategory");
  ASSERT_NE(Top<TPageArbolDeDatos>(), nullptr);
  PressKey(kEscape);
  ASSERT_EQ(Top<TPageMenuPOISByName>(), page);
  EXPECT_STREQ(Find(*page, "btnCategory").GetAttribute("label").Get_str(), "Hotel");
  Type(*page, "HOT");
  EXPECT_GT(page->ResultCount(), 0);
  // Hidden by the filter, the hotels are no longer found.
  app->engineInterface.Config().poiHiddenCategories.SetValor("3");
  Send(*page, "searchElements");
  EXPECT_EQ(page->ResultCount(), 0);
  app->engineInterface.Config().poiHiddenCategories.SetValor("");
}

TEST_F(PlacePictures, AFavouriteIsSavedRenamedDeletedAndHomeIsSet) {
  SaveFavourite("Office", "Harbour Road", 10);
  auto* manager = Run<TPageMenuMyDestinationsManager>(kCmdManageMyDestinations);
  ASSERT_NE(manager, nullptr);
  // Add: the chooser hands a place over, the new page names it.
  Tap(Find(*manager, "btnAdd"));
  auto* chooser = SavedDestinations();
  ASSERT_NE(chooser, nullptr);
  Tap(Find(*chooser, "btnOk"));
  auto* naming = Top<TPageMenuMyDestinationsManagerNew>();
  ASSERT_NE(naming, nullptr);
  ExpectPicture("destination-new");
  // A name of blanks cannot be taken.
  Find(*naming, "txtName").SetAttribute("value", "   ");
  Send(*naming, "refreshButtons");
  EXPECT_FALSE(Find(*naming, "btnOk").IsEnabled());
  Find(*naming, "txtName").SetAttribute("value", "Gym");
  Send(*naming, "refreshButtons");
  Tap(Find(*naming, "btnOk"));
  ASSERT_EQ(Top<TPageMenuMyDestinationsManager>(), manager);
  ASSERT_EQ(Favourites().Count(), 2);
  EXPECT_EQ(Labels(TTestPeer::LstItems(*manager))[size_t(TTestPeer::LstItems(*manager)->selectedIndex)], "Gym");
  ExpectPicture("destinations-manager");

  // Rename the selected one.
  Tap(Find(*manager, "btnRename"));
  auto* input = Top<TPageInputBox>();
  ASSERT_NE(input, nullptr);
  Find(*input, "txtValue").SetAttribute("value", "Sports hall");
  Tap(Find(*input, "btnOk"));
  ASSERT_EQ(Top<TPageMenuMyDestinationsManager>(), manager);
  EXPECT_EQ(Labels(TTestPeer::LstItems(*manager)), (std::vector<std::string>{"Office", "Sports hall"}));

  // Delete asks first; only yes deletes.
  Tap(Find(*manager, "btnDelete"));
  Answer("no");
  EXPECT_EQ(Favourites().Count(), 2);
  Tap(Find(*manager, "btnDelete"));
  Answer("yes");
  EXPECT_EQ(Labels(TTestPeer::LstItems(*manager)), (std::vector<std::string>{"Office"}));
  PressKey(kEscape);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());

  // Home: the set-home command stores the chosen place as home.
  EXPECT_EQ(app->engineInterface.GetHomeGeocode(), nullptr);
  Run<TPageMenuMyDestinationsManager>(kCmdManageDestinations);
  chooser = SavedDestinations();
  ASSERT_NE(chooser, nullptr);
  Tap(Find(*chooser, "btnOk"));
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  ASSERT_NE(app->engineInterface.GetHomeGeocode(), nullptr);
  EXPECT_EQ(app->engineInterface.GetHomeGeocode()->coord, Favourites().At(1)->coord);
  auto* list = Run<TPageMenuMyDestinations>(kCmdMyDestinations);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Labels(TTestPeer::LstItems(*list)), (std::vector<std::string>{"Home", "Office"}));
}

// A new destination named on the keyboard page: the name box's own edit
// answers the box, not the engine library, which asked for nothing; the
// log holds no stray answer.
TEST_F(PlacePictures, ANameTypedOnTheKeyboardPageAnswersOnlyItsBox) {
  SaveFavourite("Office", "Harbour Road", 10);
  auto* manager = Run<TPageMenuMyDestinationsManager>(kCmdManageMyDestinations);
  ASSERT_NE(manager, nullptr);
  Tap(Find(*manager, "btnAdd"));
  auto* chooser = SavedDestinations();
  ASSERT_NE(chooser, nullptr);
  Tap(Find(*chooser, "btnOk"));
  auto* naming = Top<TPageMenuMyDestinationsManagerNew>();
  ASSERT_NE(naming, nullptr);
  Find(*naming, "txtName").SetAttribute("value", "");
  Tap(Find(*naming, "txtName"));
  auto* keyboard = Top<TPageInputBox>();
  ASSERT_NE(keyboard, nullptr) << "a tap on the name opens the keyboard page";
  zw_display::Characters(app->mainWindow, u"Gym");
  PassTime(100);
  Tap(Find(*keyboard, "btnOk"));
  ASSERT_EQ(Top<TPageMenuMyDestinationsManagerNew>(), naming);
  EXPECT_STREQ(Find(*naming, "txtName").GetAttribute("value").Get_str(), "Gym");
  Send(*naming, "refreshButtons");
  Tap(Find(*naming, "btnOk"));
  ASSERT_EQ(Top<TPageMenuMyDestinationsManager>(), manager);
  EXPECT_EQ(TEngineAnswers::Global().Count("EndInputText"), 0);
  EXPECT_EQ(data.Read("ZunteWayfen/ZunteWayfen.log").find("answered without a request"), std::string::npos);
}

TEST_F(PlacePictures, AFailedSaveKeepsTheManagerAndTellsTheUser) {
  SaveFavourite("Office", "Harbour Road", 10);
  SaveFavourite("Gym", "Harbour Road", 20);
  Places().SetFallos("The destinations could not be saved: the disk is full", nullptr);
  auto* manager = Run<TPageMenuMyDestinationsManager>(kCmdManageMyDestinations);
  ASSERT_NE(manager, nullptr);
  const size_t boxesBefore = zw_display::MessageBoxes().size();
  // The system's box waits for the user in a desktop window: answered here.
  zw_display::PushMessageBoxAnswer(IDOK);
  Tap(Find(*manager, "btnDelete"));
  Answer("yes");
  const auto boxes = zw_display::MessageBoxes();
  ASSERT_EQ(boxes.size(), boxesBefore + 1);
  EXPECT_NE(boxes.back().text.find(u"disk is full"), std::u16string::npos);
  EXPECT_EQ(Top<TPageMenuMyDestinationsManager>(), manager);
  // The engine's list and the rows are as they were before the delete: a
  // delete that works then removes the place the user picks, no other.
  const std::vector<std::string> both = Labels(TTestPeer::LstItems(*manager));
  EXPECT_EQ(both.size(), 2u);
  ASSERT_EQ(Favourites().Count(), 2);
  Places().SetFallos(nullptr, nullptr);
  TTestPeer::LstItems(*manager)->selectedIndex = 1;
  Tap(Find(*manager, "btnDelete"));
  Answer("yes");
  ASSERT_EQ(Favourites().Count(), 1);
  EXPECT_EQ(Labels(TTestPeer::LstItems(*manager)), std::vector<std::string>{both[0]});
  EXPECT_EQ(Favourites().At(0)->nombre.Get_str(), both[0]);
}

TEST_F(PlacePictures, ASavedDestinationWithAFilterAndAnInvalidNameIsTheDestination) {
  SaveFavourite("Office", "Harbour Road", 10);
  SaveFavourite("Caf\xC3", "Harbour Road", 30);  // a name cut inside a character
  SaveFavourite("Gym", "Harbour Road", 20);
  auto* page = Run<TPageMenuMyDestinations>(kCmdMyDestinations);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(TTestPeer::LstItems(*page)->items.Count(), 3);
  // The list has the focus, not the filter: the keys move through the places.
  EXPECT_TRUE(TTestPeer::LstItems(*page)->IsFocused());
  ExpectPicture("destinations");
  Find(*page, "txtFilter").SetAttribute("value", "offi");
  Send(*page, "refresh");
  EXPECT_EQ(Labels(TTestPeer::LstItems(*page)), (std::vector<std::string>{"Office"}));
  EXPECT_EQ(FooterOf(*page, "lblInfo"), "(1 element)");
  Tap(Find(*page, "btnOk"));
  EXPECT_EQ(Engine().TopPage(), app->MainPage()) << Engine().TopPage()->pageName.Get_str();
  EXPECT_TRUE(Guiding());
  ASSERT_GT(Places().GetListaBalizasHistorics()->Count(), 0);
  EXPECT_STREQ(Places().GetListaBalizasHistorics()->At(0)->nombre.Get_str(), "Office");
}

TEST_F(PlacePictures, ARecentPlaceIsTheDestinationAgain) {
  // No recent place yet: nothing to take.
  auto* page = Run<TPageMenuHistoric>(kCmdHistory);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(TTestPeer::LstItems(*page)->selectedIndex, -1);
  EXPECT_TRUE(Find(*page, "btnCancel").IsFocused());
  EXPECT_FALSE(Find(*page, "btnOk").IsEnabled());
  Send(*page, "ok");
  EXPECT_EQ(Top<TPageMenuHistoric>(), page);
  PressKey(kEscape);

  SaveFavourite("Office", "Harbour Road", 10);
  SaveFavourite("Gym", "Harbour Road", 20);
  for (int i = 0; i < 2; ++i) app->engineInterface.Moving_Map_Goto_Geocode(*Favourites().At(i));
  app->engineInterface.StopNavigation();
  page = Run<TPageMenuHistoric>(kCmdHistory);
  ASSERT_NE(page, nullptr);
  TPDAUIEngineElementListBox* list = TTestPeer::LstItems(*page);
  ASSERT_EQ(Labels(list), (std::vector<std::string>{"Gym", "Office"}));
  EXPECT_EQ(list->items.At(0)->description.Get_str(), std::string("Portavella, Harbour Road, 20"));
  ExpectPicture("recent-places");
  // Up from the first wraps to the last.
  PressKey(kUp);
  EXPECT_EQ(list->selectedIndex, 1);
  Tap(Find(*page, "btnOk"));
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_TRUE(Guiding());
  EXPECT_STREQ(Places().GetListaBalizasHistorics()->At(0)->nombre.Get_str(), "Office");
}

TEST_F(PlacePictures, AnItineraryOfThreeStopsIsReorderedSavedAndDriven) {
  SaveFavourite("Office", "Harbour Road", 10);
  SaveFavourite("Gym", "Harbour Road", 20);
  SaveFavourite("School", "Harbour Road", 40);
  auto* page = Run<TPageMenuItinerary>(kCmdItinerary);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(Find(*page, "btnGo").IsEnabled());
  for (int row = 0; row < 3; ++row) {
    Tap(Find(*page, "btnAdd"));
    auto* chooser = SavedDestinations();
    ASSERT_NE(chooser, nullptr);
    TTestPeer::LstItems(*chooser)->selectedIndex = row;
    Tap(Find(*chooser, "btnOk"));
    ASSERT_EQ(Top<TPageMenuItinerary>(), page);
  }
  ASSERT_EQ(Itinerary().Count(), 3);
  EXPECT_EQ(page->CurrentIndex(), 2);
  ExpectPicture("itinerary");
  const int savedBefore = Places().Guardados();
  // The last stop goes up: saved at once.
  auto* rows = dynamic_cast<TPDAUIEngineElementBox*>(&Find(*page, "rptRepeater"));
  TPDAUIEngineElementBox* last = nullptr;
  for (int i = 0; i < rows->ChildCount(); ++i) {
    auto* row = dynamic_cast<TPDAUIEngineElementBox*>(rows->ChildAt(i));
    if (row != nullptr && row->visible && row->numericTag == 2) last = row;
  }
  ASSERT_NE(last, nullptr);
  EXPECT_FALSE(last->FindElementById(DString("btnMoveDown"))->IsEnabled());
  Tap(*last->FindElementById(DString("btnMoveUp")));
  EXPECT_EQ(Places().Guardados(), savedBefore + 1);
  std::vector<std::string> names;
  for (int i = 0; i < Itinerary().Count(); ++i) names.push_back(Itinerary().At(i)->nombre.Get_str());
  EXPECT_EQ(names, (std::vector<std::string>{"Office", "School", "Gym"}));
  EXPECT_EQ(page->CurrentIndex(), 1);
  // Every stop after the first has its distance from the first.
  EXPECT_GT(Itinerary().At(2)->distancia, 0.0);
  Tap(Find(*page, "btnGo"));
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_TRUE(Guiding());
  EXPECT_EQ(TNavegacion::Global().Paradas().size(), 3u);
}

// Driven through the itinerary to its end, the destination enters the
// recent places, and the itinerary shows its ways and times measured from
// where the vehicle is now, then and after a new start.
TEST_F(PlacePictures, AnItineraryDrivenToItsEndEntersTheHistoryAndIsMeasuredAgain) {
  SaveFavourite("Office", "Harbour Road", 10);
  SaveFavourite("School", "Harbour Road", 40);
  for (int i = 0; i < 2; ++i) Itinerary().Insert(*Favourites().At(i));
  DString message;
  ASSERT_TRUE(app->engineInterface.SaveMyDestinations(1, message)) << message.Get_str();
  const auto distanceShown = [this](TPageMenuItinerary& page, int index) {
    auto* rows = dynamic_cast<TPDAUIEngineElementBox*>(&Find(page, "rptRepeater"));
    for (int i = 0; rows != nullptr && i < rows->ChildCount(); ++i) {
      auto* row = dynamic_cast<TPDAUIEngineElementBox*>(rows->ChildAt(i));
      if (row != nullptr && row->visible && row->numericTag == index)
        return std::string(row->FindElementById(DString("lblElementDistance"))->label.Get_str());
    }
    return std::string();
  };
  auto* page = Run<TPageMenuItinerary>(kCmdItinerary);
  ASSERT_NE(page, nullptr);
  const double wayBefore = Itinerary().At(0)->distancia;
  EXPECT_GT(wayBefore, 0.0);
  Tap(Find(*page, "btnGo"));
  ASSERT_TRUE(Guiding());
  for (int second = 0; second < 900 && Guiding(); ++second) PassTime(1000);
  ASSERT_FALSE(Guiding()) << "arrived";
  PassTime(300);
  ASSERT_GT(Places().GetListaBalizasHistorics()->Count(), 0);
  EXPECT_STREQ(Places().GetListaBalizasHistorics()->At(0)->nombre.Get_str(), "School");
  EXPECT_NE(Itinerary().At(0)->distancia, wayBefore) << "measured again from the destination";
  EXPECT_GE(Itinerary().At(0)->distancia, 0.0);
  while (Engine().TopPage() != app->MainPage()) {
    zw_display::KeyDown(app->mainWindow, kEscape);
    zw_display::KeyUp(app->mainWindow, kEscape);
    PassTime(300);
  }
  page = Run<TPageMenuItinerary>(kCmdItinerary);
  ASSERT_NE(page, nullptr);
  const std::string afterArrival = distanceShown(*page, 0);
  EXPECT_EQ(afterArrival.find("-, -"), std::string::npos) << afterArrival;

  TearDown();
  SetUp();
  ASSERT_EQ(Itinerary().Count(), 2);
  page = Run<TPageMenuItinerary>(kCmdItinerary);
  ASSERT_NE(page, nullptr);
  EXPECT_GE(Itinerary().At(0)->distancia, 0.0) << "measured after the new start";
  const std::string afterStart = distanceShown(*page, 1);
  EXPECT_FALSE(afterStart.empty());
  EXPECT_EQ(afterStart.find("-, -"), std::string::npos) << afterStart;
}

// The Enter that confirms a house number closes the address and the chooser;
// its release reaches no button of the itinerary that comes back, so one
// press adds one stop.
TEST_F(PlacePictures, OneEnterOnAHouseNumberAddsOneItineraryStop) {
  auto* page = Run<TPageMenuItinerary>(kCmdItinerary);
  ASSERT_NE(page, nullptr);
  TPDAUIEngineElement& add = Find(*page, "btnAdd");
  Tap(add);
  auto* chooser = Top<TPageChooseLocation>();
  ASSERT_NE(chooser, nullptr);
  Send(*chooser, "selectAddress");
  auto* address = Top<TPageMenuAddress>();
  ASSERT_NE(address, nullptr);
  for (const char* typed : {"PORT", "MAR"}) {
    Type(*address, typed);
    Tap(Find(*address, "btnOk"));
  }
  ASSERT_EQ(address->SearchStep(), TPageMenuAddress::kHouseNumber);
  Type(*address, "12");
  // The itinerary's "Add" keeps the focus the keys gave it.
  page->SetFocus(&add);
  ASSERT_EQ(page->focusedElement, &add);
  zw_display::KeyDown(app->mainWindow, VK_RETURN, u"\r");
  PassTime(300);
  EXPECT_EQ(Top<TPageMenuItinerary>(), page);
  zw_display::KeyUp(app->mainWindow, VK_RETURN);
  PassTime(300);
  EXPECT_EQ(Top<TPageMenuItinerary>(), page) << Engine().TopPage()->pageName.Get_str();
  ASSERT_EQ(Itinerary().Count(), 1);
  EXPECT_EQ(Itinerary().At(0)->numero, 12);
}

// Enter on the saved destinations takes the place the list shows chosen:
// one press, one stop, and its release acts on nothing of the itinerary.
TEST_F(PlacePictures, OneEnterOnASavedDestinationAddsOneItineraryStop) {
  SaveFavourite("Office", "Harbour Road", 10);
  SaveFavourite("Gym", "Harbour Road", 20);
  auto* page = Run<TPageMenuItinerary>(kCmdItinerary);
  ASSERT_NE(page, nullptr);
  for (const int stops : {1, 2}) {
    SCOPED_TRACE(stops);
    Tap(Find(*page, "btnAdd"));
    auto* chooser = SavedDestinations();
    ASSERT_NE(chooser, nullptr);
    TPDAUIEngineElementListBox* list = TTestPeer::LstItems(*chooser);
    ASSERT_TRUE(list->IsFocused());
    // The second time the keys move down to the second place.
    if (stops == 2) PressKey(0x28);
    const int chosen = list->selectedIndex;
    ASSERT_GE(chosen, 0);
    const std::string name = list->items.At(chosen)->label.Get_str();
    zw_display::KeyDown(app->mainWindow, VK_RETURN, u"\r");
    PassTime(300);
    zw_display::KeyUp(app->mainWindow, VK_RETURN);
    PassTime(300);
    ASSERT_EQ(Top<TPageMenuItinerary>(), page) << Engine().TopPage()->pageName.Get_str();
    ASSERT_EQ(Itinerary().Count(), stops);
    EXPECT_EQ(Itinerary().At(stops - 1)->nombre.Get_str(), name);
  }
  EXPECT_NE(Itinerary().At(0)->nombre.Strcmp(Itinerary().At(1)->nombre.Get_str()), 0);
}

TEST_F(PlacePictures, AFailedItinerarySaveIsToldAndTheRowsStay) {
  for (const char* name : {"A", "B"}) {
    TGeoCode place = Named(name, "Portavella", "Harbour Road", 10);
    ASSERT_TRUE(app->engineInterface.ReCalcula_Coord_Geocode(place));
    Itinerary().Insert(place);
  }
  auto* page = Run<TPageMenuItinerary>(kCmdItinerary);
  ASSERT_NE(page, nullptr);
  Places().SetFallos("The itinerary could not be saved", nullptr);
  TPDAUIEngineCommand event(&Find(*page, "btnMoveDown"), "moveDown");
  event.sender->numericTag = 0;
  page->OnCommand(event);
  PassTime(300);
  auto* box = Top<TPageMessageBox>();
  ASSERT_NE(box, nullptr);
  EXPECT_STREQ(box->text.Get_str(), "The itinerary could not be saved");
  Answer("yes");
  EXPECT_EQ(Top<TPageMenuItinerary>(), page);
}

// The page refills its rows every two seconds: a tap on a move button that
// the refill falls into still moves the stop.
TEST_F(PlacePictures, AMoveTapAcrossTheRefillIsNotLost) {
  for (const char* name : {"A", "B"}) {
    TGeoCode place = Named(name, "Portavella", "Harbour Road", 10);
    ASSERT_TRUE(app->engineInterface.ReCalcula_Coord_Geocode(place));
    Itinerary().Insert(place);
  }
  auto* page = Run<TPageMenuItinerary>(kCmdItinerary);
  ASSERT_NE(page, nullptr);
  auto* rows = dynamic_cast<TPDAUIEngineElementBox*>(&Find(*page, "rptRepeater"));
  TPDAUIEngineElement* down = nullptr;
  for (int i = 0; i < rows->ChildCount(); ++i) {
    auto* row = dynamic_cast<TPDAUIEngineElementBox*>(rows->ChildAt(i));
    if (row != nullptr && row->visible && row->numericTag == 0) down = row->FindElementById(DString("btnMoveDown"));
  }
  ASSERT_NE(down, nullptr);
  TRectIG where;
  down->GetAbsoluteRect(where);
  const int x = (where.left + where.right) / 2, y = (where.top + where.bottom) / 2;
  zw_display::PointerDown(app->mainWindow, x, y);
  PassTime(2500);
  zw_display::PointerUp(app->mainWindow, x, y);
  PassTime(300);
  ASSERT_EQ(Itinerary().Count(), 2);
  EXPECT_STREQ(Itinerary().At(0)->nombre.Get_str(), "B");
  EXPECT_EQ(page->CurrentIndex(), 1);
}

TEST_F(PlacePictures, ARouteTheEngineCannotFindIsToldAndNoGuidanceStarts) {
  TGeoCode far = Named("Far away", "", "", -1);
  far.coord = TPuntoCoord(20.0, 40.0);
  Favourites().Insert(far);
  auto* page = Run<TPageMenuMyDestinations>(kCmdMyDestinations);
  ASSERT_NE(page, nullptr);
  Tap(Find(*page, "btnOk"));
  EXPECT_FALSE(Guiding());
  auto* box = Top<TPageMessageBox>();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->text.IsEmpty());
}

TEST_F(PlacePictures, TheRouteSimulatorDrivesToASavedDestinationAndTheNextManoeuvreFollows) {
  SaveFavourite("School", "Harbour Road", 40);
  // The map shows the navigation bar (the user's setting).
  app->engineInterface.Config().navigationInfo.SetValor(true);
  auto* page = Run<TPageRouteSimulator>(kCmdRouteSimulator);
  ASSERT_NE(page, nullptr);
  // No simulation yet: both ends at the current position.
  EXPECT_FALSE(Find(*page, "btnOk").IsEnabled());
  EXPECT_FALSE(Find(*page, "lblFrom").visible);
  EXPECT_FALSE(Find(*page, "lblTo").visible);
  ExpectPicture("route-simulator");

  // Home is not set: told, and the end stays.
  ChooseSource(*page, "cbbTo", "Home");
  auto* notice = Top<TPageMessageBox>();
  ASSERT_NE(notice, nullptr);
  EXPECT_STREQ(notice->text.Get_str(), "No home position has been set");
  Answer("yes");
  EXPECT_EQ(page->To().tipo, kGeoActual);

  // A search page closed with cancel changes nothing.
  ChooseSource(*page, "cbbTo", "My destinations");
  ASSERT_NE(Top<TPageMenuMyDestinations>(), nullptr);
  PressKey(kEscape);
  ASSERT_EQ(Top<TPageRouteSimulator>(), page);
  EXPECT_EQ(page->To().tipo, kGeoActual);
  EXPECT_FALSE(Find(*page, "btnOk").IsEnabled());

  ChooseSource(*page, "cbbTo", "My destinations");
  auto* destinations = Top<TPageMenuMyDestinations>();
  ASSERT_NE(destinations, nullptr);
  Tap(Find(*destinations, "btnOk"));
  ASSERT_EQ(Top<TPageRouteSimulator>(), page);
  EXPECT_TRUE(Find(*page, "lblTo").visible);
  EXPECT_STREQ(Find(*page, "lblTo").GetAttribute("label").Get_str(), "School, 40");
  EXPECT_TRUE(Find(*page, "btnOk").IsEnabled());
  ExpectPicture("route-simulator-chosen");

  Tap(Find(*page, "btnOk"));
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  ASSERT_TRUE(Guiding());
  // The receiver drives the route, and the distance to the next manoeuvre
  // that the map's bar shows follows it.
  TPDAUIEngineElement* bar = app->MainPage()->MapPage()->FindElementById(DString("boxNextManuobreContainer"));
  TPDAUIEngineElement* next = app->MainPage()->MapPage()->FindElementById(DString("boxNavigationNextDistanceGadget"));
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(next, nullptr);
  PassTime(1000);
  EXPECT_TRUE(bar->visible);
  const double first = TNavegacion::Global().Estado().metrosDestino;
  const std::vector<uint32_t> shown = Pixels(*next);
  PassTime(4000);
  EXPECT_LT(TNavegacion::Global().Estado().metrosDestino, first);
  EXPECT_NE(Pixels(*next), shown);
  ExpectPicture("route-simulator-driving");
  // The page remembers the last drive.
  page = Run<TPageRouteSimulator>(kCmdRouteSimulator);
  ASSERT_NE(page, nullptr);
  EXPECT_STREQ(page->To().nombre.Get_str(), "School");
  EXPECT_TRUE(Find(*page, "btnOk").IsEnabled());
}

// The map and waypoint sources open their pages: a cancelled one leaves the
// end as it was, a waypoint chosen in the tree becomes the end.
TEST_F(PlacePictures, TheRouteSimulatorTakesAnEndFromTheMapAndTheWaypointTree) {
  TDatos_Zuntemap* objects = app->engineInterface.visor->GetDatos();
  auto* mark = dynamic_cast<TBaliza*>(objects->CreaElementoGPS(kTipoBaliza, objects->GetRaizBalizas()));
  ASSERT_NE(mark, nullptr);
  ASSERT_TRUE(mark->Activate());
  auto* page = Run<TPageRouteSimulator>(kCmdRouteSimulator);
  ASSERT_NE(page, nullptr);
  ChooseSource(*page, "cbbTo", "Choose on the map");
  ASSERT_NE(Top<TPageMenuChooseWithMap>(), nullptr);
  PressKey(kEscape);
  ASSERT_EQ(Top<TPageRouteSimulator>(), page);
  EXPECT_EQ(page->To().tipo, kGeoActual);

  ChooseSource(*page, "cbbTo", "Waypoint");
  auto* tree = Top<TPageArbolDeDatos>();
  ASSERT_NE(tree, nullptr);
  const int row = tree->FindRowIndex(mark);
  ASSERT_GE(row, 0);
  TTestPeer::LstItems(*tree)->selectedIndex = row;
  Send(*tree, "ok");
  PassTime(300);
  ASSERT_EQ(Top<TPageRouteSimulator>(), page);
  EXPECT_EQ(page->To().tipo, kGeoBaliza);
  EXPECT_STREQ(page->To().nombre.Get_str(), mark->GetSubString(0).Get_str());
  EXPECT_EQ(page->To().coord, mark->coord);
  EXPECT_TRUE(Find(*page, "btnOk").IsEnabled());
}

// Choosing the route simulator's waypoint, a tap on its name picks it and
// leaves it shown, the accept button enabled; only the check box hides it.
TEST_F(PlacePictures, TheSimulatorsWaypointIsChosenByItsNameAndHiddenOnlyByItsCheckBox) {
  TDatos_Zuntemap* objects = app->engineInterface.visor->GetDatos();
  auto* mark = dynamic_cast<TBaliza*>(objects->CreaElementoGPS(kTipoBaliza, objects->GetRaizBalizas()));
  ASSERT_NE(mark, nullptr);
  ASSERT_TRUE(mark->Activate());
  auto* page = Run<TPageRouteSimulator>(kCmdRouteSimulator);
  ASSERT_NE(page, nullptr);
  ChooseSource(*page, "cbbTo", "Waypoint");
  auto* tree = Top<TPageArbolDeDatos>();
  ASSERT_NE(tree, nullptr);
  TPDAUIEngineElementListBox& list = *TTestPeer::LstItems(*tree);
  ASSERT_NO_FATAL_FAILURE(TapListRow(list, tree->FindRowIndex(mark)));
  ASSERT_EQ(Top<TPageArbolDeDatos>(), tree);
  EXPECT_EQ(list.selectedIndex, tree->FindRowIndex(mark));
  EXPECT_TRUE(mark->IsActive());
  EXPECT_TRUE(Find(*tree, "btnOk").IsEnabled());
  ASSERT_NO_FATAL_FAILURE(TapListRow(list, tree->FindRowIndex(mark), true));
  EXPECT_FALSE(mark->IsActive());
  ASSERT_NO_FATAL_FAILURE(TapListRow(list, tree->FindRowIndex(mark), true));
  EXPECT_TRUE(mark->IsActive());
  Tap(Find(*tree, "btnOk"));
  ASSERT_EQ(Top<TPageRouteSimulator>(), page);
  EXPECT_EQ(page->To().tipo, kGeoBaliza);
  EXPECT_EQ(page->To().coord, mark->coord);
}

TEST_F(PlacePictures, APoiByNameIsFoundKeyByKeyAndOneOfItsNamesakesBecomesTheDestination) {
  auto* page = NameSearch();
  ASSERT_NE(page, nullptr);
  TPDAUIEngineElement* keyboard = &Find(*page, "kbbKeyboardBox");
  EXPECT_FALSE(keyboard_keys::Find(keyboard, "back")->IsEnabled());
  // Only the letters that continue a name stay enabled.
  Type(*page, "RES");
  ASSERT_GT(page->ResultCount(), 1);
  EXPECT_TRUE(keyboard_keys::Find(keyboard, "back")->IsEnabled());
  EXPECT_TRUE(keyboard_keys::Find(keyboard, "key84")->IsEnabled());   // T
  EXPECT_FALSE(keyboard_keys::Find(keyboard, "key88")->IsEnabled());  // X
  ExpectPicture("poi-by-name");

  // A name several places share is one row that counts them.
  Type(*page, "TAURANT ALBA");
  TPDAUIEngineElementListBox* list = TTestPeer::LstItems(*page);
  ASSERT_EQ(Labels(list), (std::vector<std::string>{"Restaurant Alba"}));
  const auto* group = static_cast<const TGeoCode*>(list->items.At(0)->data);
  ASSERT_GT(group->cantidad, 1);
  EXPECT_EQ(std::string(list->items.At(0)->description.Get_str()).find("(" + std::to_string(group->cantidad) + ")") !=
                std::string::npos,
            true);
  EXPECT_FALSE(Find(*page, "btnDetails").IsEnabled());
  Tap(Find(*page, "btnOk"));
  auto* namesakes = Top<TPageMenuPOISByNameDetails>();
  ASSERT_NE(namesakes, nullptr);
  EXPECT_EQ(namesakes->PlaceCount(), group->cantidad);
  ExpectPicture("poi-by-name-namesakes");
  // Cancelling the list leaves the search as it was.
  PressKey(kEscape);
  ASSERT_EQ(Top<TPageMenuPOISByName>(), page);
  Tap(Find(*page, "btnOk"));
  namesakes = Top<TPageMenuPOISByNameDetails>();
  ASSERT_NE(namesakes, nullptr);
  TPDAUIEngineElementListBox* places = TTestPeer::LstItems(*namesakes);
  places->selectedIndex = 1;
  Send(*namesakes, "listboxSelectedIndexChanged");
  const TGeoCode second = namesakes->ChosenPlace();
  Tap(Find(*namesakes, "btnOk"));
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_TRUE(Guiding());
  const TGeoCode& gone = *Places().GetListaBalizasHistorics()->At(0);
  EXPECT_STREQ(gone.nombre.Get_str(), "Restaurant Alba");
  EXPECT_STREQ(gone.calle.Get_str(), second.calle.Get_str());
  EXPECT_EQ(gone.numero, second.numero);
}

TEST_F(PlacePictures, ANameWithoutPlacesOrOfBrokenUtf8LeavesAnEmptyListAndEveryKey) {
  auto* page = NameSearch();
  ASSERT_NE(page, nullptr);
  TPDAUIEngineElement* keyboard = &Find(*page, "kbbKeyboardBox");
  for (const char* name : {"QQQ", "Caf\xC3", "\xFF\xFE"}) {
    SCOPED_TRACE(name);
    Find(*page, "txtName").SetAttribute("value", name);
    Send(*page, "searchElements");
    EXPECT_EQ(page->ResultCount(), 0);
    EXPECT_EQ(TTestPeer::LstItems(*page)->selectedIndex, -1);
    EXPECT_FALSE(Find(*page, "btnOk").IsEnabled());
    EXPECT_EQ(FooterOf(*page, "lblFooter"), "0 elements");
    // Nothing to continue: every key is offered again.
    EXPECT_TRUE(keyboard_keys::Find(keyboard, "key88")->IsEnabled());
    Send(*page, "ok");
    EXPECT_EQ(Top<TPageMenuPOISByName>(), page);
  }
  // Backspace through the keyboard's key shortens the name.
  Find(*page, "txtName").SetAttribute("value", "");
  Type(*page, "RE");
  Send(*page, "back");
  EXPECT_STREQ(Find(*page, "txtName").GetAttribute("value").Get_str(), "R");
  PressKey(kEscape);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
}

TEST_F(PlacePictures, ANameOfOnePlaceIsOneResultThatGoesStraightThere) {
  const std::vector<demo::TPoi>& pois = demo::World().pois;
  std::string unique;
  for (const demo::TPoi& poi : pois) {
    const auto same = std::count_if(pois.begin(), pois.end(), [&poi](const demo::TPoi& p) { return p.name == poi.name; });
    if (same == 1) {
      unique = poi.name;
      break;
    }
  }
  ASSERT_FALSE(unique.empty());
  auto* page = NameSearch();
  ASSERT_NE(page, nullptr);
  Find(*page, "txtName").SetAttribute("value", unique.c_str());
  Send(*page, "searchElements");
  ASSERT_EQ(Labels(TTestPeer::LstItems(*page)), (std::vector<std::string>{unique}));
  EXPECT_EQ(FooterOf(*page, "lblFooter"), "1 element");
  EXPECT_TRUE(Find(*page, "btnDetails").IsEnabled());
  Tap(Find(*page, "btnOk"));
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_TRUE(Guiding());
  EXPECT_EQ(std::string(Places().GetListaBalizasHistorics()->At(0)->nombre.Get_str()), unique);
}

// A home set or a place driven to whose write fails (a full disk, at the
// start or half-way) is told to the user; the file on disk stays as it was.
TEST_F(PlacePictures, AHomeOrHistoryThatCannotBeWrittenIsTold) {
  SaveFavourite("Office", "Harbour Road", 10);
  DString message;
  ASSERT_TRUE(app->engineInterface.SaveMyDestinations(0, message)) << message.Get_str();
  const std::string file = data.Read("ZunteWayfen/Places.txt");
  const struct {
    const char* write;
    long failAfter;
    const char* told;
  } cases[] = {{"home", 0, "The home could not be saved"},
               {"home", 40, "The home could not be saved"},
               {"history", 0, "The recent destinations could not be saved"},
               {"history", 40, "The recent destinations could not be saved"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.write << " " << c.failAfter);
    TGeoCode place(*Favourites().At(0));
    place.nombre = "Somewhere";
    SetSaveFailureAfterBytes(c.failAfter);
    if (std::string(c.write) == "home") {
      app->engineInterface.SetHomePosition(place, true);
    } else {
      app->engineInterface.Moving_Map_Goto_Geocode(place);
    }
    SetSaveFailureAfterBytes(-1);
    PassTime(300);
    auto* box = Top<TPageMessageBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_GE(box->text.strstr(c.told), 0) << box->text.Get_str();
    EXPECT_GE(box->text.strstr("No space left"), 0) << box->text.Get_str();
    EXPECT_EQ(data.Read("ZunteWayfen/Places.txt"), file);
    ASSERT_NO_FATAL_FAILURE(Answer("yes"));
    app->engineInterface.StopNavigation();
  }
}

// What a user keeps of places comes back, each made on its page as a user
// makes it: a saved destination named on the manager, home set by its
// command, a place driven to, and an itinerary of two stops added and
// driven. The application ends and a new one starts on the same folder.
TEST_F(PlacePictures, WhatTheUserSavedIsThereAtTheNextStart) {
  ASSERT_NO_FATAL_FAILURE(NewDestinationAtAnAddress("Office", "12"));
  // Home: the set-home command takes a saved destination.
  Run<TPageMenuMyDestinationsManager>(kCmdManageDestinations);
  ASSERT_NE(SavedDestinations(), nullptr);
  Tap(Find(*Top<TPageMenuMyDestinations>(), "btnOk"));
  ASSERT_EQ(Engine().TopPage(), app->MainPage());
  // Driven to: the saved destination becomes the newest recent place.
  auto* list = Run<TPageMenuMyDestinations>(kCmdMyDestinations);
  ASSERT_NE(list, nullptr);
  const std::vector<std::string> rows = Labels(TTestPeer::LstItems(*list));
  TTestPeer::LstItems(*list)->selectedIndex = int(std::find(rows.begin(), rows.end(), "Office") - rows.begin());
  Tap(Find(*list, "btnOk"));
  ASSERT_EQ(Engine().TopPage(), app->MainPage());
  app->engineInterface.StopNavigation();
  ASSERT_NO_FATAL_FAILURE(ItineraryOfTwoStopsDriven());

  // Each kind once in the places file: home has no second line.
  const std::string file = data.Read("ZunteWayfen/Places.txt");
  const struct {
    const char* list;
    int lines;
  } lines[] = {{"home\t", 0}, {"favourite\t5\t", 1}, {"favourite\t", 2}, {"history\t", 1}, {"itinerary\t", 2}};
  for (const auto& kind : lines) {
    int n = 0;
    for (size_t at = file.find(std::string("\n") + kind.list); at != std::string::npos;
         at = file.find(std::string("\n") + kind.list, at + 1))
      ++n;
    EXPECT_EQ(n, kind.lines) << kind.list << "\n" << file;
  }

  TearDown();
  SetUp();
  ASSERT_FALSE(HasFatalFailure());
  const struct {
    const char* kind;
    std::vector<std::string> names;
  } kept[] = {{"favourites", {"Home", "Office"}}, {"history", {"Office"}}, {"itinerary", {"Home", "Office"}}};
  for (const auto& kind : kept) {
    SCOPED_TRACE(kind.kind);
    TListaGeoCodes& places = std::string(kind.kind) == "favourites" ? Favourites()
                             : std::string(kind.kind) == "history" ? *Places().GetListaBalizasHistorics()
                                                                    : Itinerary();
    std::vector<std::string> names;
    for (int i = 0; i < places.Count(); ++i) names.push_back(places.At(i)->nombre.Get_str());
    EXPECT_EQ(names, kind.names);
  }
  ASSERT_NE(app->engineInterface.GetHomeGeocode(), nullptr);
  EXPECT_EQ(app->engineInterface.GetHomeGeocode()->coord, Favourites().At(0)->coord);
  auto* itinerary = Run<TPageMenuItinerary>(kCmdItinerary);
  ASSERT_NE(itinerary, nullptr);
  EXPECT_TRUE(Find(*itinerary, "btnGo").IsEnabled()) << "the page shows the stops kept";
}

// A change to the itinerary that could not be written is told in the
// user's language and the file stays as it was; the end of the program
// writes it then. Where the end cannot write it either, the user hears it
// as the program ends, and the file is still the last one written.
TEST_F(PlacePictures, AnItineraryLeftUnsavedIsSavedAtTheEnd) {
  ASSERT_NO_FATAL_FAILURE(NewDestinationAtAnAddress("Office", "12"));
  for (const bool endFails : {false, true}) {
    SCOPED_TRACE(endFails ? "the end cannot write" : "the end writes");
    auto* page = Run<TPageMenuItinerary>(kCmdItinerary);
    ASSERT_NE(page, nullptr);
    const int stops = Itinerary().Count();
    const std::string before = data.Read("ZunteWayfen/Places.txt");
    SetSaveFailureAfterBytes(0);
    Tap(Find(*page, "btnAdd"));
    ASSERT_NE(SavedDestinations(), nullptr);
    Tap(Find(*Top<TPageMenuMyDestinations>(), "btnOk"));
    if (!endFails) SetSaveFailureAfterBytes(-1);
    auto* box = Top<TPageMessageBox>();
    ASSERT_NE(box, nullptr);
    DString lead;
    TIdiomas::Global().TextoClave("{K79}", lead);
    EXPECT_EQ(std::string(box->text.Get_str()).find(lead.Get_str()), 0u) << box->text.Get_str();
    EXPECT_EQ(data.Read("ZunteWayfen/Places.txt"), before);
    ASSERT_EQ(Itinerary().Count(), stops + 1);
    const size_t boxes = zw_display::MessageBoxes().size();
    app.reset();
    SetSaveFailureAfterBytes(-1);
    // The settings, written at the end too, may be told of as well.
    const auto told = zw_display::MessageBoxes();
    const std::u16string placesLead(TWideText(lead).c_str());
    const auto placesTold = std::count_if(told.begin() + long(boxes), told.end(), [&](const auto& shown) {
      return shown.text.find(placesLead) != std::u16string::npos;
    });
    EXPECT_EQ(placesTold, endFails ? 1 : 0);
    if (endFails) {
      EXPECT_EQ(data.Read("ZunteWayfen/Places.txt"), before);
    }
    TearDown();
    SetUp();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Itinerary().Count(), endFails ? stops : stops + 1);
  }
}

// A places file removed by hand between two starts: the program starts
// with empty lists and says nothing about it.
TEST_F(PlacePictures, APlacesFileRemovedByHandIsNoComplaint) {
  ASSERT_NO_FATAL_FAILURE(NewDestinationAtAnAddress("Office", "12"));
  TearDown();
  std::filesystem::remove(data.Native("ZunteWayfen/Places.txt"));
  const size_t boxes = zw_display::MessageBoxes().size();
  SetUp();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(Favourites().Count(), 0);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_EQ(zw_display::MessageBoxes().size(), boxes);
  EXPECT_EQ(data.Read("ZunteWayfen/ZunteWayfen.log").find("Places"), std::string::npos);
}

// The destinations' filter ignores case and accents in both the typed text
// and the place's name, locality and point text.
TEST(PlaceFilter, CaseAndAccentsDoNotCount) {
  TGeoCode place;
  place.nombre = "Caf\xC3\xA9 Central";
  place.localidad = "\xC3\x89vora";
  const struct {
    const char* typed;
    bool passes;
  } cases[] = {{"", true},           {"caf\xC3\xA9", true},  {"CAFE", true},        {"caf\xC3\xA9 c", true},
               {"\xC3\xA9vora", true}, {"EVORA", true},      {"\xC3\xA9" "cole", false}, {"centrale", false}};
  for (const auto& c : cases) EXPECT_EQ(place_texts::PassesFilter(place, DString(c.typed)), c.passes) << c.typed;
}
