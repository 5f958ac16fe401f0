// The default skin's command icons: every command the engine's menus and
// tool bars list has its bitmap, found through the skin's own lookup, so a
// command added to a list without an icon fails here; and the opened
// command menu shows a picture in every cell.
#include <set>
#include <string>

#include "AppTesting.h"
#include "Comandas.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "skin/PDAUIEngineResourceManager.h"
#include "elements/PDAUIEngineElementBox.h"
#include "pages/map/PageMain.h"
#include "pages/menu/PageMenu.h"

namespace {

// The ids of a list and of its sub-lists, separators left out.
void CollectIds(TVectorComandas& list, std::set<int>& ids) {
  for (int i = list.BaseIndex(); i < list.BaseIndex() + list.Count(); ++i) {
    if (!list.IsValid(i)) continue;
    TItemComanda& item = *list.At(i);
    if (item.idComanda != kCmdSeparator) ids.insert(item.idComanda);
    if (item.HasSubLista()) CollectIds(item.SubLista(), ids);
  }
}

class SkinIconsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    testClock = true;
    ASSERT_NO_FATAL_FAILURE(StartToMainPage());
    ASSERT_NE(app->MainPage(), nullptr);
  }

  std::set<int> IdsOf(std::initializer_list<int> lists) {
    std::set<int> ids;
    for (const int index : lists) {
      TVectorComandas* list = app->engineInterface.ListaComandas(index);
      EXPECT_NE(list, nullptr) << index;
      if (list != nullptr) CollectIds(*list, ids);
    }
    return ids;
  }

  bool Found(const std::string& name) { return app->MainPage()->resources.GetBitmap(name.c_str()) != nullptr; }
};

}  // namespace

TEST_F(SkinIconsTest, EveryMenuCommandHasItsMenuIcon) {
  const std::set<int> ids = IdsOf({TZuntemapEngineInterface::kMenuOnRoad, TZuntemapEngineInterface::kMenuGeneral,
                                   TZuntemapEngineInterface::kMenuPedestrian});
  ASSERT_GT(ids.size(), 20u);
  for (const int id : ids) {
    const std::string name = "pageMenuIcon" + std::to_string(id);
    EXPECT_TRUE(Found(name)) << name;
  }
  // The next-screen button, and the two looks of the 3D view's cell.
  for (const char* name : {"pageMenuIcon-2", "pageMenuIcon-2Pressed", "pageMenuIcon269Checked",
                           "pageMenuIcon269Checked2"}) {
    EXPECT_TRUE(Found(name)) << name;
  }
  // The lookup answers from the skin, not for any name.
  EXPECT_FALSE(Found("pageMenuIcon987654"));
}

TEST_F(SkinIconsTest, EveryToolBarAndToolsMenuCommandHasItsIcons) {
  const std::set<int> bars = IdsOf({TZuntemapEngineInterface::kToolBarMap, TZuntemapEngineInterface::kToolBarData,
                                    TZuntemapEngineInterface::kToolBarNavigation});
  const std::set<int> menus = IdsOf({TZuntemapEngineInterface::kToolsMap, TZuntemapEngineInterface::kContextMap});
  ASSERT_FALSE(bars.empty());
  ASSERT_FALSE(menus.empty());
  for (const std::set<int>* ids : {&bars, &menus}) {
    for (const int id : *ids) {
      const std::string name = "commonCommand" + std::to_string(id);
      EXPECT_TRUE(Found(name)) << name;
      // A tool bar entry shows this one pressed and while its command is on.
      if (ids == &bars) {
        EXPECT_TRUE(Found(name + "Pressed")) << name;
      }
    }
  }
  EXPECT_FALSE(Found("commonCommand987654"));
}

TEST_F(SkinIconsTest, EveryCellOfTheOpenedMenuShowsAPicture) {
  app->ExecuteAppCommand(kCmdMenu, nullptr, -1, "");
  Pump(100);
  auto* menu = dynamic_cast<TPageMenu*>(Engine().TopPage());
  ASSERT_NE(menu, nullptr);
  ASSERT_GT(menu->Screens(), 1);
  auto* cells = dynamic_cast<TPDAUIEngineElementBox*>(menu->Element(TPageMenu::kBoxMenuItems));
  ASSERT_NE(cells, nullptr);
  int pictures = 0;
  for (int screen = 0; screen < menu->Screens(); ++screen) {
    SCOPED_TRACE(screen);
    for (int i = 0; i < cells->ChildCount(); ++i) {
      auto* cell = dynamic_cast<TPDAUIEngineElementBox*>(cells->ChildAt(i));
      ASSERT_NE(cell, nullptr);
      const auto* item = static_cast<const TItemComanda*>(cell->userData);
      // Fillers and separators carry no command; the next-screen button does.
      const bool next = cell->onCommand.Strcmp("showNextPage") == 0;
      if (!next && (item == nullptr || item->idComanda == kCmdSeparator)) continue;
      TPDAUIEngineElement* picture = cell->FindElementById(DString("imgImage"));
      ASSERT_NE(picture, nullptr);
      EXPECT_NE(picture->imageBitmap, nullptr) << picture->image.Get_str();
      ++pictures;
    }
    TPDAUIEngineCommand next(nullptr, "showNextPage");
    menu->OnCommand(next);
    Pump(50);
  }
  EXPECT_GT(pictures, menu->Screens());
}
