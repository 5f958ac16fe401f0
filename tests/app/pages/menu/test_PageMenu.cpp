// The command menu on the headless display with the default skin: opened
// from the main page, paged through, sub-menus in and out, leaves running
// their commands; and the map page's tool bar built from the engine's list.
#include <algorithm>

#include "AppMenusKeeper.h"
#include "AppTesting.h"
#include "Comandas.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "GeoCode.h"
#include "VisorPocket.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/base/PDAUIEngineElementKindHelpers.h"
#include "elements/PDAUIEngineElementLabel.h"
#include "elements/PDAUIEngineElementMenu.h"
#include "elements/PDAUIEngineElementMenuItem.h"
#include "pages/map/PageMain.h"
#include "pages/map/PageMap.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/menu/PageMenu.h"
#include "wince/PDAUIEngineWinCE.h"

namespace {

// Commands the map view runs; north up and heading up leave the menu open,
// moving the map closes it.
constexpr int kKeepsOpen = kCmdTrackRecord;
constexpr int kKeepsOpen2 = kCmdTrackStop;
constexpr int kCloses = kCmdMoveMap;

class MenuTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    testClock = true;
    ASSERT_NO_FATAL_FAILURE(StartToMainPage());
    visor = app->engineInterface.visor;
    ASSERT_NE(visor, nullptr);
    visor->BorraRegistros();
    root = app->engineInterface.ListaComandas(TZuntemapEngineInterface::kMenuOnRoad);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(app->engineInterface.Config().roadMode.GetValor(), 1);
  }

  // The root list holds count leaves (alternating 290 and 291).
  void FillRoot(int count) {
    root->Vacia();
    for (int i = 0; i < count; ++i) root->Anyade_Comanda(i % 2 == 0 ? kKeepsOpen : kKeepsOpen2);
  }

  TPageMenu* OpenMenu(int command = 12) {
    app->ExecuteAppCommand(command, nullptr, -1, "");
    Pump(100);
    return dynamic_cast<TPageMenu*>(Engine().TopPage());
  }

  TPDAUIEngineElementBox& Cells(TPageMenu& menu) {
    return *dynamic_cast<TPDAUIEngineElementBox*>(menu.Element(TPageMenu::kBoxMenuItems));
  }

  void Tap(TPDAUIEngineElement& element) { AppTest::Tap(element, 100); }

  void Send(TPageMenu& menu, const char* name) {
    TPDAUIEngineCommand event(nullptr, name);
    menu.OnCommand(event);
  }

  int Ran(int id) const {
    const auto& log = visor->RegistroComandas();
    return static_cast<int>(std::count_if(log.begin(), log.end(), [id](const auto& e) { return e.id == id; }));
  }

  TVisor_ZuntemapPocket* visor = nullptr;
  TVectorComandas* root = nullptr;
};

}  // namespace

TEST(PageMenuScreens, ScreenCountStopsAtFour) {
  struct Case {
    int visible;
    int screens;
  };
  const Case kCases[] = {{0, 1}, {1, 1}, {6, 1}, {7, 2}, {10, 2}, {11, 3}, {15, 3}, {16, 4}, {25, 4}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.visible);
    EXPECT_EQ(TPageMenu::ScreenCount(c.visible, 6), c.screens);
  }
}

TEST_F(MenuTest, CommandTwelveOpensTheGridAndItPagesAndWraps) {
  FillRoot(8);
  TPageMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->ItemsPerScreen(), 6);
  EXPECT_EQ(menu->Screens(), 2);
  TPDAUIEngineElementBox& cells = Cells(*menu);
  // Five items and the next-screen button in the last cell.
  ASSERT_EQ(cells.ChildCount(), 6);
  EXPECT_STREQ(cells.ChildAt(5)->onCommand.Get_str(), "showNextPage");
  EXPECT_STREQ(cells.ChildAt(0)->onCommand.Get_str(), "menuItemClicked");
  EXPECT_TRUE(menu->Element(TPageMenu::kBoxHeader)->visible);
  EXPECT_FALSE(menu->Element(TPageMenu::kBtnCancel)->visible);
  EXPECT_NE(menu->Element(TPageMenu::kLblTitle)->label.strstr("1/2"), -1);

  Tap(*cells.ChildAt(5));
  EXPECT_EQ(menu->CurrentScreen(), 1);
  // Three items, two fillers, the button.
  ASSERT_EQ(cells.ChildCount(), 6);
  EXPECT_EQ(cells.ChildAt(2)->userData, root->At(root->BaseIndex() + 7));
  EXPECT_EQ(cells.ChildAt(3)->userData, nullptr);
  EXPECT_NE(menu->Element(TPageMenu::kLblTitle)->label.strstr("2/2"), -1);
  Send(*menu, "showNextPage");
  EXPECT_EQ(menu->CurrentScreen(), 0);
}

TEST_F(MenuTest, ExactlyOneScreenHasNoNextButtonAndHiddenItemsTakeNoCell) {
  FillRoot(6);
  root->At(root->BaseIndex() + 2)->modo = "hidden";
  TPageMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->Screens(), 1);
  TPDAUIEngineElementBox& cells = Cells(*menu);
  EXPECT_EQ(cells.ChildCount(), 5);
  for (int i = 0; i < cells.ChildCount(); ++i) EXPECT_STRNE(cells.ChildAt(i)->onCommand.Get_str(), "showNextPage");
}

TEST_F(MenuTest, SubMenuOpensAndCancelGoesBackThenCloses) {
  FillRoot(2);
  TItemComanda* group = root->Anyade_Comanda(kCmdTools);
  group->SubLista().Anyade_Comanda(kKeepsOpen);
  group->SubLista().Anyade_Comanda(kCloses);
  TPageMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  TPDAUIEngineElementBox& cells = Cells(*menu);
  ASSERT_EQ(cells.ChildCount(), 3);
  Tap(*cells.ChildAt(2));
  EXPECT_EQ(menu->MenuDepth(), 2);
  EXPECT_EQ(menu->TopList(), group->subMenu);
  EXPECT_EQ(cells.ChildCount(), 2);
  EXPECT_FALSE(menu->Element(TPageMenu::kBoxHeader)->visible);
  EXPECT_TRUE(menu->Element(TPageMenu::kBtnCancel)->visible);
  EXPECT_STREQ(menu->Element(TPageMenu::kLblTitle)->label.Get_str(), group->Nombre().Get_str());

  Tap(*menu->Element(TPageMenu::kBtnCancel));
  EXPECT_EQ(menu->MenuDepth(), 1);
  EXPECT_EQ(cells.ChildCount(), 3);
  EXPECT_TRUE(menu->Element(TPageMenu::kBoxHeader)->visible);
  EXPECT_EQ(Engine().TopPage(), menu);
  Send(*menu, "cancel");
  Pump(100);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_EQ(Engine().PageCount(), 1);
}

TEST_F(MenuTest, ListStyleSubMenusShowTheWholeLevelWithoutAScreenCount) {
  app->engineInterface.Config().subMenuStyle.SetValor(1);
  FillRoot(7);
  root->Anyade_Comanda(kCmdTools)->SubLista().Anyade_Comanda(kCloses);
  TPageMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->Screens(), 2);
  Send(*menu, "showNextPage");
  TPDAUIEngineElementBox& cells = Cells(*menu);
  ASSERT_EQ(cells.ChildAt(2)->userData, root->At(root->BaseIndex() + 7));
  Tap(*cells.ChildAt(2));
  ASSERT_EQ(menu->MenuDepth(), 2);
  auto* rows = dynamic_cast<TPDAUIEngineElementBox*>(menu->Element(TPageMenu::kBoxSubMenuItems));
  ASSERT_NE(rows, nullptr);
  EXPECT_TRUE(rows->visible);
  EXPECT_FALSE(cells.visible);
  EXPECT_EQ(rows->ChildCount(), 1);
  EXPECT_EQ(menu->Element(TPageMenu::kLblTitle)->label.strstr("/"), -1);
  Tap(*menu->Element(TPageMenu::kBtnCancel));
  EXPECT_EQ(menu->MenuDepth(), 1);
  EXPECT_NE(menu->Element(TPageMenu::kLblTitle)->label.strstr("/2"), -1);
}

TEST_F(MenuTest, ALeafRunsItsCommandAndTheCatalogueDecidesWhetherTheMenuCloses) {
  root->Vacia();
  root->Anyade_Comanda(kKeepsOpen);
  root->Anyade_Comanda(kCloses);
  TPageMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  TPDAUIEngineElementBox& cells = Cells(*menu);
  Tap(*cells.ChildAt(0));
  EXPECT_EQ(Ran(kKeepsOpen), 1);
  EXPECT_EQ(Engine().TopPage(), menu);
  Tap(*cells.ChildAt(1));
  EXPECT_EQ(Ran(kCloses), 1);
  Pump(100);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
}

TEST_F(MenuTest, OpenedOnASubMenuShowsOnlyThatMenu) {
  FillRoot(1);
  TItemComanda* group = root->Anyade_Comanda(kCmdPagedMenu);
  group->SubLista().Anyade_Comanda(kKeepsOpen);
  TPageMenu* menu = OpenMenu(kCmdPagedMenu);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->TopList(), group->subMenu);
  EXPECT_FALSE(menu->Element(TPageMenu::kBtnMap)->visible);
  EXPECT_EQ(menu->Element(TPageMenu::kLblTitle)->label.strstr(group->Nombre().Get_str()), 0);
  // Cancel on the only menu closes the page.
  Send(*menu, "cancel");
  Pump(100);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
}

TEST_F(MenuTest, LeavingTheRouteMenuAfterACommandRunsTheRouteCheckOnce) {
  root->Vacia();
  TItemComanda* route = root->Anyade_Comanda(kCmdRouteMenu);
  route->SubLista().Anyade_Comanda(kKeepsOpen);
  TPageMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  Tap(*Cells(*menu).ChildAt(0));
  ASSERT_EQ(menu->MenuDepth(), 2);
  Tap(*Cells(*menu).ChildAt(0));
  EXPECT_EQ(Ran(kKeepsOpen), 1);
  Send(*menu, "cancel");
  EXPECT_EQ(menu->MenuDepth(), 1);
  EXPECT_EQ(Ran(kCmdRouteCheck), 1);
  Send(*menu, "cancel");
  EXPECT_EQ(Ran(kCmdRouteCheck), 1);
}

TEST_F(MenuTest, ACommandThatClosesOrDeletesTheMenuMidTapIsSurvived) {
  FillRoot(2);
  TPageMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  // The engine closes every page above the main page while the command runs.
  visor->SetAccionComanda(kKeepsOpen, [this](TCommandZuntemapadv&) { Engine().ClosePagesUntilFirst(); });
  Tap(*Cells(*menu).ChildAt(0));
  Pump(100);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  // A fresh menu whose command asks the engine to close and delete it at
  // once, from inside the menu's own tap.
  menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  visor->SetAccionComanda(kKeepsOpen2, [this](TCommandZuntemapadv&) {
    Engine().ClosePage(Engine().TopPage(), true);
  });
  Tap(*Cells(*menu).ChildAt(1));
  Pump(100);
  EXPECT_EQ(Ran(kKeepsOpen2), 1);
  // Whether the engine took the page at once or refused it mid-event, the
  // stack is sound: the main page is at the bottom and a menu left on top
  // still answers.
  EXPECT_EQ(Engine().PageAt(0), app->MainPage());
  if (Engine().TopPage() != app->MainPage()) {
    auto* left = dynamic_cast<TPageMenu*>(Engine().TopPage());
    ASSERT_NE(left, nullptr);
    Send(*left, "cancel");
    Pump(100);
  }
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
}

TEST_F(MenuTest, TheMapToolBarShowsTheEngineListAndATapRunsOne) {
  TPageMap* map = app->MainPage()->MapPage();
  ASSERT_NE(map, nullptr);
  auto* bar = dynamic_cast<TPDAUIEngineElementMenu*>(map->Element(TPageMap::kTlbMainToolBar));
  ASSERT_NE(bar, nullptr);
  TVectorComandas* list = app->engineInterface.ListaComandas(TZuntemapEngineInterface::kToolBarNavigation);
  ASSERT_NE(list, nullptr);
  ASSERT_GT(list->Count(), 0);
  int entries = 0;
  TPDAUIEngineElementMenuItem* zoomIn = nullptr;
  for (int i = 0; i < bar->ChildCount(); ++i) {
    auto* entry = dynamic_cast<TPDAUIEngineElementMenuItem*>(bar->ChildAt(i));
    if (entry == nullptr || entry->command == nullptr) continue;
    ++entries;
    EXPECT_STREQ(entry->onCommand.Get_str(), "menuItemClicked");
    if (entry->command->idComanda == kCmdZoomIn) zoomIn = entry;
  }
  EXPECT_EQ(entries, list->Count());
  ASSERT_NE(zoomIn, nullptr);
  TPDAUIEngineCommand click(zoomIn, "menuItemClicked");
  map->OnCommand(click);
  EXPECT_EQ(Ran(kCmdZoomIn), 1);
}

TEST_F(MenuTest, TheMapPageMenuEventOpensTheMenuAndItsCloseRefreshesTheMap) {
  FillRoot(3);
  TPageMap* map = app->MainPage()->MapPage();
  ASSERT_NE(map, nullptr);
  TPDAUIEngineCommand show(nullptr, "showMenu");
  map->OnCommand(show);
  Pump(100);
  auto* menu = dynamic_cast<TPageMenu*>(Engine().TopPage());
  ASSERT_NE(menu, nullptr);
  Tap(*menu->Element(TPageMenu::kBtnMap));
  Pump(100);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
}

// The program's window message asks the engine to read its command lists
// again while the menu shows a sub-menu: the menu's items stay usable until
// it closes, and the map's bars and their refresh move to the new lists.
TEST_F(MenuTest, ReloadingTheListsUnderAnOpenMenuKeepsItsItemsUntilItCloses) {
  ASSERT_EQ(TCommandItemsKeeper::KeptItems(), 0);
  FillRoot(2);
  TItemComanda* group = root->Anyade_Comanda(kCmdTools);
  group->SubLista().Anyade_Comanda(kKeepsOpen);
  group->SubLista().Anyade_Comanda(kCloses);
  TPageMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  Tap(*Cells(*menu).ChildAt(2));
  ASSERT_EQ(menu->MenuDepth(), 2);
  constexpr UINT kReloadMenus = 6050;
  ASSERT_TRUE(PostMessageW(app->mainWindow, kReloadMenus, 0, 0));
  Pump(100);
  EXPECT_GT(TCommandItemsKeeper::KeptItems(), 0);
  TPageMap* map = app->MainPage()->MapPage();
  ASSERT_NE(map, nullptr);
  auto* bar = dynamic_cast<TPDAUIEngineElementMenu*>(map->Element(TPageMap::kTlbMainToolBar));
  ASSERT_NE(bar, nullptr);
  TVectorComandas* barList = app->engineInterface.ListaComandas(TZuntemapEngineInterface::kToolBarNavigation);
  for (int i = 0; i < bar->ChildCount(); ++i) {
    auto* entry = dynamic_cast<TPDAUIEngineElementMenuItem*>(bar->ChildAt(i));
    if (entry == nullptr || entry->command == nullptr) continue;
    EXPECT_GE(barList->IndexOf(entry->command), 0);
  }
  map->OnTimer(TPageMap::kRefreshInterval, 0);
  // The sub-menu on screen still runs its items, and goes back to the root.
  Tap(*Cells(*menu).ChildAt(0));
  EXPECT_EQ(Ran(kKeepsOpen), 1);
  Tap(*menu->Element(TPageMenu::kBtnCancel));
  EXPECT_EQ(menu->MenuDepth(), 1);
  EXPECT_EQ(Engine().TopPage(), menu);
  Tap(*menu->Element(TPageMenu::kBtnMap));
  Pump(100);
  ASSERT_EQ(Engine().TopPage(), app->MainPage());
  // Nobody points at the old items any more.
  EXPECT_EQ(TCommandItemsKeeper::KeptItems(), 0);
}

// The menu's reset of the lists (command 595) runs from a tap in the menu,
// which then reloads and the engine closes: nothing reads a deleted item.
TEST_F(MenuTest, ResettingTheListsFromTheMenuKeepsTheTappedItem) {
  root->Vacia();
  root->Anyade_Comanda(kCmdResetSettings);
  TPageMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  Tap(*Cells(*menu).ChildAt(0));
  // The question above the menu; yes resets the lists.
  TPDAUIEngineElementPage* question = Engine().TopPage();
  ASSERT_NE(question, menu);
  TPDAUIEngineCommand yes(nullptr, "yes");
  question->OnCommand(yes);
  Pump(400);
  // The reset closed the pages above the map and says it is done; the
  // closed ones go once that notice does.
  auto* notice = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(menu->closing);
  notice->Close(1);
  Pump(200);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_GT(root->Count(), 1);
  EXPECT_EQ(TCommandItemsKeeper::KeptItems(), 0);
}

// Keys move the focus over the menu's buttons and cells: each of them
// shows it with a frame of its own.
TEST_F(MenuTest, EveryFocusableElementOfTheMenuShowsItsFocus) {
  FillRoot(3);
  TPageMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  std::vector<TPDAUIEngineElement*> focusable = {menu->Element(TPageMenu::kBtnQuit),
                                                 menu->Element(TPageMenu::kBtnOnRoad),
                                                 menu->Element(TPageMenu::kBtnOffRoad),
                                                 menu->Element(TPageMenu::kBtnMap),
                                                 menu->Element(TPageMenu::kBtnCancel),
                                                 Cells(*menu).ChildAt(0), Cells(*menu).ChildAt(1)};
  for (TPDAUIEngineElement* element : focusable) {
    ASSERT_NE(element, nullptr);
    SCOPED_TRACE(element->id.Get_str());
    const TPDAUIEngineBorder& normal = element->style.borders[TPDAUIEngineElement::kStateNormal];
    const TPDAUIEngineBorder& focus = element->style.borders[TPDAUIEngineElement::kStateFocus];
    EXPECT_TRUE(focus.width > normal.width || focus.color != normal.color);
  }
}

namespace {

class MenuPictures : public PictureTest {
 protected:
  static TPDAUIEngineElementBox* Cells(TPageMenu& menu) {
    return dynamic_cast<TPDAUIEngineElementBox*>(menu.Element(TPageMenu::kBoxMenuItems));
  }
  // Taps the last cell of a paged screen, which must be the next-screen button.
  void TapNextScreen(TPageMenu& menu) {
    TPDAUIEngineElementBox* cells = Cells(menu);
    ASSERT_NE(cells, nullptr);
    ASSERT_GT(cells->ChildCount(), 0);
    TPDAUIEngineElement& button = *cells->ChildAt(cells->ChildCount() - 1);
    ASSERT_STREQ(button.onCommand.Get_str(), "showNextPage");
    Tap(button);
  }
  // The first cell of the screen whose item opens a sub-menu.
  static TPDAUIEngineElement* SubMenuCell(TPageMenu& menu) {
    TPDAUIEngineElementBox* cells = Cells(menu);
    for (int i = 0; cells != nullptr && i < cells->ChildCount(); ++i) {
      const auto* item = static_cast<const TItemComanda*>(cells->ChildAt(i)->userData);
      if (item != nullptr && item->HasSubLista()) return cells->ChildAt(i);
    }
    return nullptr;
  }
};

}  // namespace

// The menu, the itinerary and the settings as a German and a Hebrew reader
// see them.
TEST_F(MenuPictures, TheMenuTheItineraryAndTheSettingsInGermanAndHebrew) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  const struct {
    int language;
    const char* code;
  } languages[] = {{3, "de"}, {4, "he"}};
  for (const auto& language : languages) {
    SCOPED_TRACE(language.code);
    ASSERT_TRUE(app->engineInterface.CambiaIdioma(language.language));
    Advance(300);
    for (const auto& [command, picture] : {std::pair<int, const char*>{kCmdMenu, "menu"},
                                           {kCmdItinerary, "itinerary"}, {kCmdSettings, "settings"}}) {
      app->ExecuteAppCommand(command, nullptr, -1, "");
      Advance(300);
      ASSERT_NE(Engine().TopPage(), app->MainPage()) << picture;
      ExpectPicture(std::string(picture) + "-" + language.code);
      Engine().ClosePagesUntilFirst();
      Advance(300);
    }
  }
  app->engineInterface.CambiaIdioma(0);
}

// The shipped command menu: its first and second screens, and the sub-menu
// that a later screen holds.
TEST_F(MenuPictures, TheGridItsSecondScreenAndASubMenu) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  app->ExecuteAppCommand(kCmdMenu, nullptr, -1, "");
  Advance(300);
  auto* menu = dynamic_cast<TPageMenu*>(Engine().TopPage());
  ASSERT_NE(menu, nullptr);
  ASSERT_GE(menu->Screens(), 2);
  ExpectPicture("menu");
  ASSERT_NO_FATAL_FAILURE(TapNextScreen(*menu));
  ASSERT_EQ(menu->CurrentScreen(), 1);
  ExpectPicture("menu-screen2");
  for (int screen = 1; screen < menu->Screens() && SubMenuCell(*menu) == nullptr; ++screen) {
    ASSERT_NO_FATAL_FAILURE(TapNextScreen(*menu));
  }
  TPDAUIEngineElement* group = SubMenuCell(*menu);
  ASSERT_NE(group, nullptr);
  const std::string title = static_cast<const TItemComanda*>(group->userData)->Nombre().Get_str();
  Tap(*group);
  ASSERT_EQ(menu->MenuDepth(), 2);
  EXPECT_STREQ(menu->Element(TPageMenu::kLblTitle)->label.Get_str(), title.c_str());
  ExpectPicture("menu-submenu");
}

// A language chosen while the menu is open (its tile opens the language page
// over it): the menu is built again in that language when it shows again.
TEST_F(MenuTest, TheOpenMenuIsBuiltAgainInTheLanguageChosenOverIt) {
  TPageMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_STREQ(menu->Element(TPageMenu::kBtnQuit)->label.Get_str(), "Quit");
  ASSERT_TRUE(app->engineInterface.CambiaIdioma(3));
  Engine().Invalidate(1, true);
  Pump(200);
  ASSERT_EQ(Engine().TopPage(), menu);
  EXPECT_STREQ(menu->Element(TPageMenu::kBtnQuit)->label.Get_str(), "Beenden");
  EXPECT_STREQ(menu->Element(TPageMenu::kBtnMap)->label.Get_str(), "Karte");
  app->engineInterface.CambiaIdioma(0);
}

namespace {

// The texts of an element tree that shows, each checked against its cell:
// the text at the font it is drawn in (an auto-fit label's fitted one) no
// wider than the element's inside, and the element inside its parent.
class TextFit {
 public:
  explicit TextFit(TPDAUIEngine& engine) : m_engine(engine) {}

  void Check(TPDAUIEngineElement& element, const std::string& where) {
    if (!element.visible) return;
    if (!element.label.IsEmpty() && element.parent != nullptr) {
      ++checked;
      const TRectIG inside = element.ContentRectOf(TRectIG(0, 0, element.width, element.height));
      // A label draws at its fitted size when it has one, on as many lines
      // as its width gives when it breaks words; any other text on one line.
      TPDAUIEngineFontDescription font = element.font;
      int wrapWidth = -1, flags = 0;
      if (const auto* label = dynamic_cast<const TPDAUIEngineElementLabel*>(&element)) {
        if (label->fittedFontSize > 0) font.size = label->fittedFontSize;
        if (label->wordBreak) wrapWidth = inside.Width(), flags = zw_element::kFlagWordBreak;
      }
      TPointIG size;
      m_engine.GetTextExtent(size, element.label, font, wrapWidth, flags);
      EXPECT_LE(size.x, inside.Width()) << where << ": \"" << element.label.Get_str() << "\" is wider than "
                                        << element.id.Get_str();
      EXPECT_LE(size.y, inside.Height()) << where << ": \"" << element.label.Get_str() << "\" is taller than "
                                         << element.id.Get_str();
      EXPECT_GE(element.x, 0) << where << ": " << element.label.Get_str();
      EXPECT_LE(element.x + element.width, element.parent->width) << where << ": \"" << element.label.Get_str()
                                                                  << "\" leaves its cell";
    }
    if (auto* box = dynamic_cast<TPDAUIEngineElementBox*>(&element)) {
      for (int i = 0; i < box->ChildCount(); ++i) Check(*box->ChildAt(i), where);
    }
  }

  int checked = 0;

 private:
  TPDAUIEngine& m_engine;
};

}  // namespace

// The smallest side of a data-bar cell that still shows a value.
constexpr int kMinimumCellSide = 24;

// Every cell of the data bar that shows has room for its value: not a
// sliver of a pixel in either direction, and inside the screen.
void ExpectUsableCells(TPageMap& map, const std::string& where) {
  auto* templateBox = dynamic_cast<TPDAUIEngineElementBox*>(map.Element(TPageMap::kBoxPolivalentDataTemplate));
  ASSERT_NE(templateBox, nullptr) << where;
  int cells = 0;
  for (int i = 0; i < templateBox->ChildCount(); ++i) {
    auto* container = dynamic_cast<TPDAUIEngineElementBox*>(templateBox->ChildAt(i));
    if (container == nullptr || !container->visible) continue;
    for (int j = 0; j < container->ChildCount(); ++j) {
      TPDAUIEngineElement& cell = *container->ChildAt(j);
      if (!cell.visible) continue;
      ++cells;
      TRectIG screen;
      cell.GetAbsoluteRect(screen);
      EXPECT_GE(cell.width, kMinimumCellSide) << where << ": cell " << j << " is " << cell.width << " wide";
      EXPECT_GE(cell.height, kMinimumCellSide) << where << ": cell " << j << " is " << cell.height << " high";
      EXPECT_GE(screen.left, 0) << where << ": cell " << j;
      EXPECT_GE(screen.top, 0) << where << ": cell " << j;
    }
  }
  EXPECT_EQ(cells, 5) << where;
}

// Every tile of the command menu and every cell of the data bar holds its
// text, in every language and both orientations: a long text shrinks or
// wraps inside its cell.
TEST_F(MenuTest, EveryTileAndDataBarCellHoldsItsTextInEveryLanguageAndOrientation) {
  // Five fields: the data bar shows their short names.
  app->engineInterface.Config().dataPages.SetValor("21,310,315,317,86");
  const struct {
    int width;
    int height;
  } screens[] = {{480, 800}, {800, 480}};
  auto* windowEngine = dynamic_cast<TPDAUIEngineWinCE*>(&Engine());
  ASSERT_NE(windowEngine, nullptr);
  // The strip shows while guiding.
  TGeoCode place;
  place.nombre = "Market corner";
  place.coord = TPuntoCoord(1.0100, 40.0100);
  ASSERT_TRUE(app->engineInterface.Navega({&place}));
  for (const auto& screen : screens) {
    MoveWindow(windowEngine->mainWindow, 0, 0, screen.width, screen.height, TRUE);
    Pump(200);
    for (int language = 0; language < app->engineInterface.GetIdioma_Count(); ++language) {
      const std::string where = std::to_string(screen.width) + "x" + std::to_string(screen.height) + " language " +
                                std::to_string(language);
      ASSERT_TRUE(app->engineInterface.CambiaIdioma(language));
      Engine().Invalidate(1, true);
      Pump(200);
      TPageMap* map = app->MainPage()->MapPage();
      ASSERT_NE(map, nullptr);
      TextFit fit(Engine());
      // The data bar without and with the next-manoeuvre strip, which
      // takes room from the data bar's column in landscape.
      for (const bool strip : {false, true}) {
        const std::string bar = where + (strip ? " data bar with the strip" : " data bar");
        app->engineInterface.Config().navigationInfo.SetValor(strip);
        map->RefreshControls();
        TPDAUIEngineCommand load(nullptr, "loadPolivalentDataFields");
        map->OnCommand(load);
        Pump(100);
        ASSERT_EQ(map->Element(TPageMap::kBoxNavigationNextDistance)->visible, strip) << bar;
        const int before = fit.checked;
        ExpectUsableCells(*map, bar);
        fit.Check(*map->Element(TPageMap::kBoxPolivalentDataTemplate), bar);
        EXPECT_GE(fit.checked - before, 5) << bar;
      }
      app->engineInterface.Config().navigationInfo.SetValor(false);
      map->RefreshControls();
      TPageMenu* menu = OpenMenu();
      ASSERT_NE(menu, nullptr) << where;
      for (int screenIndex = 0; screenIndex < menu->Screens(); ++screenIndex) {
        if (screenIndex > 0) Send(*menu, "showNextPage");
        Pump(600);
        fit.Check(Cells(*menu), where + " menu screen " + std::to_string(screenIndex));
      }
      EXPECT_GE(fit.checked, 5 + 6) << where;
      Engine().ClosePagesUntilFirst();
      Pump(300);
    }
  }
  app->engineInterface.StopNavigation();
  app->engineInterface.CambiaIdioma(0);
}
