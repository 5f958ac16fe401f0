// Every tile of the command menu of every shipped skin, on road and off
// road, by day and at night: the user opens the menu from the map, switches
// the mode with the menu's own switch, goes through the groups and taps the
// tile; something must answer (a page, a question, the menu closing, a
// changed tile), the page shown must have loaded from the skin, every text
// of it must stand out from its ground, and at night its colours must be
// the night theme's. With ZW_TILE_PICTURES set to a folder, the picture of
// each tile's answer is written there as <skin>-<mode>-<light>-<command>.png.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "AppTesting.h"
#include "Comandas.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "pages/dialogs/PageMenuSkinManager.h"
#include "pages/menu/PageMenuRaw.h"

namespace {

std::string Text(const DString& s) { return s.Get_str(); }

struct Light {
  const char* name;
  int hour;
  bool night;
};
constexpr Light kLights[] = {{"day", 10, false}, {"night", 22, true}};

// A text whose ground differs from it by less than this on every channel
// is taken as lost in it.
constexpr int kLeastContrast = 40;

// A tile: the command ids from the top level down to it.
using TilePath = std::vector<int>;

// The leaves of a list and of its sub-lists, each with its way down.
void CollectTiles(TVectorComandas& list, TilePath& way, std::vector<TilePath>& out) {
  for (int i = list.BaseIndex(); i < list.BaseIndex() + list.Count(); ++i) {
    if (!list.IsValid(i)) continue;
    TItemComanda& item = *list.At(i);
    if (item.idComanda == kCmdSeparator) continue;
    way.push_back(item.idComanda);
    if (item.HasSubLista() && item.SubLista().Count() > 0) {
      CollectTiles(item.SubLista(), way, out);
    } else {
      out.push_back(way);
    }
    way.pop_back();
  }
}

int Channel(uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

// The largest difference of red, green or blue between a frame pixel
// (0xAARRGGBB) and a colour.
int Difference(uint32_t pixel, const TColorIG& colour) {
  return std::max({std::abs(Channel(pixel, 16) - colour.red), std::abs(Channel(pixel, 8) - colour.green),
                   std::abs(Channel(pixel, 0) - colour.blue)});
}

// The element's rectangle on screen, cut by its ancestors' (a scrolled box
// shows only its window), or empty when it or an ancestor is hidden.
TRectIG ShownRect(TPDAUIEngineElement& element) {
  TRectIG shown;
  element.GetAbsoluteRect(shown);
  for (TPDAUIEngineElement* e = &element; e != nullptr; e = e->parent) {
    if (!e->visible) return TRectIG();
    TRectIG r;
    e->GetAbsoluteRect(r);
    shown = TRectIG(std::max(shown.left, r.left), std::max(shown.top, r.top), std::min(shown.right, r.right),
                    std::min(shown.bottom, r.bottom));
    if (shown.Width() <= 0 || shown.Height() <= 0) return TRectIG();
  }
  return shown;
}

// The most common pixel of the rectangle: the ground a text is drawn on.
uint32_t Ground(const zw_display::Frame& frame, const TRectIG& r) {
  std::map<uint32_t, int> counts;
  for (int y = std::max(0, r.top); y < std::min(frame.height, r.bottom); ++y) {
    for (int x = std::max(0, r.left); x < std::min(frame.width, r.right); ++x) {
      ++counts[frame.pixels[static_cast<size_t>(y) * frame.width + x] & 0xFFFFFF];
    }
  }
  const auto most = std::max_element(counts.begin(), counts.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
  return most != counts.end() ? most->first : 0;
}

class SkinTilesTest : public AppTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    testClock = true;
  }

  TConfig& Config() { return app->engineInterface.Config(); }

  void StartAt(const Light& light) {
    LocalHourNow(light.hour);
    ASSERT_NO_FATAL_FAILURE(StartToMainPage());
    ASSERT_EQ(Config().nightMode.IsOn(), light.night);
    ASSERT_EQ(Config().routingMode.GetValor(), 0);
  }

  // The skin, chosen in the skin manager as a user does.
  void UseSkin(const char* name) {
    app->ExecuteAppCommand(kCmdSkins, nullptr, -1, "");
    Pump(100);
    auto* manager = dynamic_cast<TPageMenuSkinManager*>(Engine().TopPage());
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->List(), nullptr);
    const auto& names = manager->SkinNames();
    const auto found =
        std::find_if(names.begin(), names.end(), [name](const DString& n) { return n.Strcmp(name) == 0; });
    ASSERT_NE(found, names.end()) << name;
    manager->List()->selectedIndex = static_cast<int>(found - names.begin());
    TPDAUIEngineCommand ok(manager->List(), manager->List()->onCommand.Get_str());
    manager->OnCommand(ok);
    Pump(100);
    ASSERT_STREQ(Engine().skinSettings.skinName.Get_str(), name);
    ASSERT_NO_FATAL_FAILURE(BackToMap());
  }

  // The map page's menu button.
  TPDAUIEngineElementPage* ShowMenu() {
    TPageMap* map = app->MainPage()->MapPage();
    if (map == nullptr) return nullptr;
    TPDAUIEngineCommand event(nullptr, "showMenu");
    map->OnCommand(event);
    Pump(100);
    return Engine().TopPage();
  }

  void Escape() {
    zw_display::KeyDown(app->mainWindow, VK_ESCAPE);
    zw_display::KeyUp(app->mainWindow, VK_ESCAPE);
    Pump(100);
  }

  // Escape as a user presses it; a page that Escape does not leave (the
  // lock's notice, the conversation) closes as its own button would.
  void BackToMap() {
    for (int i = 0; i < 8 && Engine().TopPage() != app->MainPage(); ++i) {
      TPDAUIEngineElementPage* top = Engine().TopPage();
      Escape();
      if (Engine().TopPage() == top && top != app->MainPage()) {
        top->Close(0);
        Pump(100);
      }
    }
    ASSERT_EQ(Engine().TopPage(), app->MainPage());
  }

  // A visible element below root that raises command, and whose item (when
  // item is given) runs it.
  static TPDAUIEngineElement* Raising(TPDAUIEngineElement& root, const char* command, int item = -1) {
    const auto* held = static_cast<const TItemComanda*>(root.userData);
    const bool itemMatches = item < 0 || (held != nullptr && held->idComanda == item);
    if (root.visible && itemMatches && root.onCommand.Strcmp(command) == 0) return &root;
    if (!root.visible) return nullptr;
    auto* box = dynamic_cast<TPDAUIEngineElementBox*>(&root);
    for (int i = 0; box != nullptr && i < box->ChildCount(); ++i) {
      if (TPDAUIEngineElement* found = Raising(*box->ChildAt(i), command, item)) return found;
    }
    return nullptr;
  }

  // The mode, chosen with the menu's switch where the menu has one, else
  // with the on-road command a key runs; the menu is left again.
  void SetRoadMode(bool onRoad) {
    TPDAUIEngineElementPage* menu = ShowMenu();
    ASSERT_NE(menu, app->MainPage());
    TPDAUIEngineElement* button = Raising(*menu, onRoad ? "setModeOnRoad" : "setModeOffRoad");
    if (button != nullptr) {
      Tap(*button, 100);
    } else if ((Config().roadMode.GetValor() == 1) != onRoad) {
      app->ExecuteAppCommand(kCmdOnRoadOffRoad, nullptr, -1, "");
      Pump(100);
    }
    ASSERT_EQ(Config().roadMode.GetValor() == 1, onRoad);
    ASSERT_NO_FATAL_FAILURE(BackToMap());
  }

  // Chooses the command on the menu page on top, as its skin offers it: a
  // list's row, a bar's group button (first, when group is set) or a cell,
  // paging through the screens until it shows. When before is given, it
  // receives the picture just before the choice.
  void Choose(int command, bool group, zw_display::Frame* before = nullptr) {
    TPDAUIEngineElementPage& page = *Engine().TopPage();
    if (auto* list = dynamic_cast<TPageMenuRaw*>(&page)) {
      ASSERT_NE(list->List(), nullptr);
      TPDAUIEngineElementListBox& rows = *list->List();
      for (int i = 0; i < rows.items.Count(); ++i) {
        const auto* item = static_cast<const TItemComanda*>(rows.items.At(i)->data);
        if (item == nullptr || item->idComanda != command) continue;
        ASSERT_TRUE(rows.items.At(i)->visible) << "the row of " << command << " is hidden";
        if (before != nullptr) *before = Painted();
        rows.selectedIndex = i;
        TPDAUIEngineCommand ok(&rows, "ok");
        page.OnCommand(ok);
        Pump(100);
        return;
      }
      FAIL() << "no row of command " << command;
    }
    for (int screen = 0; screen <= 4; ++screen) {
      const char* first = group ? "menuItemBottomClicked" : "menuItemClicked";
      const char* second = group ? "menuItemClicked" : "menuItemBottomClicked";
      TPDAUIEngineElement* element = Raising(page, first, command);
      if (element == nullptr) element = Raising(page, second, command);
      if (element != nullptr) {
        if (before != nullptr) *before = Painted();
        TPDAUIEngineCommand click(element, element->onCommand.Get_str());
        page.OnCommand(click);
        Pump(100);
        return;
      }
      TPDAUIEngineElement* next = Raising(page, "showNextPage");
      if (next == nullptr) break;
      TPDAUIEngineCommand nextScreen(next, "showNextPage");
      page.OnCommand(nextScreen);
      Pump(50);
    }
    FAIL() << "no cell of command " << command << " on " << Text(page.pageName);
  }

  zw_display::Frame Painted() {
    Engine().Invalidate(1);
    Pump(50);
    return zw_display::ReadFrame(app->mainWindow);
  }

  // Whether the theme's colour rules for the page turn some colour into
  // this one.
  bool NightColour(const TPDAUIEngineElementPage& page, const TColorIG& colour) {
    const TPDAUIEngineTheme& theme = Engine().skinSettings.theme;
    for (int i = 0; i < theme.colorRules.Count(); ++i) {
      const TPDAUIEngineTheme::TThemeRuleColor& rule = *theme.colorRules.At(i);
      if (rule.page.IsEmpty() || page.pageName.strstr(rule.page.Get_str()) >= 0) {
        if (rule.replaceby == colour.GetRGB() && rule.color != rule.replaceby) return true;
      }
    }
    return false;
  }

  // Every text of the page stands out from the ground under it; at night
  // the page wears night colours, and none of its colours is one that the
  // night theme would still change.
  void ExpectNightLookAndContrast(TPDAUIEngineElementPage& page, const zw_display::Frame& frame, bool night) {
    VectorP<TPDAUIEngineElement> elements(64, 64, false);
    page.CollectElements(elements, false);
    const TPDAUIEngineTheme& theme = Engine().skinSettings.theme;
    int nightColours = 0;
    for (int i = 0; i < elements.Count(); ++i) {
      TPDAUIEngineElement& e = *elements.At(i);
      const TRectIG shown = ShownRect(e);
      if (shown.Width() <= 0) continue;
      const TColorIG& fg = e.style.foregrounds[e.VisualState()];
      const TPDAUIEngineBackground& bg = e.style.backgrounds[e.VisualState()];
      for (const TColorIG* colour : {&fg, bg.kind == TPDAUIEngineBackground::kColor ? &bg.color : nullptr}) {
        if (colour == nullptr || !night) continue;
        nightColours += NightColour(page, *colour) ? 1 : 0;
        TColorIG replaced = *colour;
        theme.ReplaceColor(page.pageName, replaced);
        EXPECT_EQ(replaced, *colour) << Text(page.pageName) << " " << Text(e.id) << " keeps a day colour";
      }
      if (e.label.IsEmpty() || fg.alpha == 0 || shown.Width() * shown.Height() < 100) continue;
      EXPECT_GE(Difference(Ground(frame, shown), fg), kLeastContrast)
          << Text(page.pageName) << " " << Text(e.id) << " \"" << Text(e.label) << "\" is lost in its ground";
    }
    if (night) {
      EXPECT_GT(nightColours, 0) << Text(page.pageName) << " has no night look";
    }
  }

  bool LoadErrorLogged() {
    std::ifstream in(data.native() + "/ZunteWayfen/ZunteWayfen.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str().find("Error loading") != std::string::npos;
  }

  void SavePicture(const std::string& name) {
    const char* folder = std::getenv("ZW_TILE_PICTURES");
    if (folder != nullptr) {
      EXPECT_TRUE(zw_display::SaveFramePng(app->mainWindow, std::string(folder) + "/" + name + ".png"));
    }
  }

  // Goes down the tile's way from the map and taps it.
  void RunTile(const TilePath& way, const std::string& picture, bool night) {
    ASSERT_NE(ShowMenu(), app->MainPage()) << "the menu did not open";
    for (size_t step = 0; step + 1 < way.size(); ++step) ASSERT_NO_FATAL_FAILURE(Choose(way[step], step == 0));
    zw_display::Frame before;
    const TPDAUIEngineElementPage* menu = Engine().TopPage();
    ASSERT_NO_FATAL_FAILURE(Choose(way.back(), way.size() == 1, &before));
    Pump(200);
    const zw_display::Frame after = Painted();
    TPDAUIEngineElementPage* top = Engine().TopPage();
    // Two tiles answer nothing in a fresh folder: Lock / unlock only
    // unlocks, and Recent files lists files opened before, in the menus
    // that show sub-menus of entries; every other tile answers.
    const bool nothingLocked = Engine().locked == 0 && Engine().screenOff == 0;
    const bool idle = (way.back() == kCmdLockUnlock && nothingLocked) || way.back() == kCmdRecentFiles;
    EXPECT_TRUE(idle || top != menu || after.pixels != before.pixels) << "the tile did nothing";
    EXPECT_FALSE(LoadErrorLogged()) << "a page did not load";
    ASSERT_NE(top, nullptr);
    ASSERT_GT(top->ChildCount(), 0) << Text(top->pageName) << " is empty";
    ExpectNightLookAndContrast(*top, after, night);
    SavePicture(picture);
    ASSERT_NO_FATAL_FAILURE(BackToMap());
  }

  void RunEveryTile(const char* skin, const Light& light) {
    ASSERT_NO_FATAL_FAILURE(StartAt(light));
    if (std::string(skin) != "default.cskin") {
      ASSERT_NO_FATAL_FAILURE(UseSkin(skin));
    }
    for (const bool onRoad : {true, false}) {
      const std::string mode = onRoad ? "onroad" : "offroad";
      ASSERT_NO_FATAL_FAILURE(SetRoadMode(onRoad));
      TVectorComandas* root = app->engineInterface.ListaComandas(onRoad ? TZuntemapEngineInterface::kMenuOnRoad
                                                                        : TZuntemapEngineInterface::kMenuGeneral);
      ASSERT_NE(root, nullptr);
      std::vector<TilePath> tiles;
      TilePath way;
      CollectTiles(*root, way, tiles);
      ASSERT_GT(tiles.size(), 15u);
      for (const TilePath& tile : tiles) {
        const std::string name = std::string(skin) + "-" + mode + "-" + light.name + "-" + std::to_string(tile.back());
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(RunTile(tile, name, light.night));
        // A tile may change the mode or the skin's lists: the rest run as
        // the user left them.
        ASSERT_EQ(Config().roadMode.GetValor() == 1, onRoad);
      }
    }
  }
};

TEST_P(SkinTilesTest, EveryTileAnswersByDay) { RunEveryTile(GetParam(), kLights[0]); }

TEST_P(SkinTilesTest, EveryTileAnswersAtNight) { RunEveryTile(GetParam(), kLights[1]); }

INSTANTIATE_TEST_SUITE_P(ShippedSkins, SkinTilesTest,
                         ::testing::Values("default.cskin", "darkness.cskin", "duredi.cskin", "android.cskin"),
                         [](const ::testing::TestParamInfo<const char*>& skin) {
                           std::string name = skin.param;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
