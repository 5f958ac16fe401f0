// The skin manager, the command menus of the dark, bottom-bar and list
// skins, the key selector and the UI engine's status page, each opened by
// its command in the running application on the headless display.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "AppTesting.h"
#include "SafeSave.h"
#include "Comandas.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "PDAUIEngineXml.h"
#include "VisorPocket.h"
#include "skin/PDAUIEngineResourceManager.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementComboBox.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "pages/dialogs/PageKeysSelector.h"
#include "pages/dialogs/PageMenuSkinManager.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/dialogs/PageStatus.h"
#include "pages/dialogs/PageStatus3.h"
#include "pages/trip/PageControl3.h"
#include "pages/dialogs/PageUIEngineStatus.h"
#include "pages/menu/PageMenu.h"
#include "pages/menu/PageMenu3.h"
#include "pages/menu/PageMenuDuredi.h"
#include "pages/menu/PageMenuRaw.h"
#include "pages/map/PageSatellites.h"
#include "pages/menu/PageToolsMenu.h"

namespace {

// Commands the map view runs that leave a menu open.
constexpr int kLeaf = kCmdTrackRecord;
constexpr int kLeaf2 = kCmdTrackStop;

std::string Text(const DString& s) { return s.Get_str(); }

class SkinPagesTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    testClock = true;
  }

  void StartUp() {
    ASSERT_NO_FATAL_FAILURE(StartToMainPage());
    visor = app->engineInterface.visor;
    ASSERT_NE(visor, nullptr);
    visor->BorraRegistros();
  }

  template <typename Page>
  Page* RunCommand(int id) {
    app->ExecuteAppCommand(id, nullptr, -1, "");
    Pump(100);
    return dynamic_cast<Page*>(Engine().TopPage());
  }

  // The map page's request for the command menu of the skin.
  TPDAUIEngineElementPage* ShowMenu() {
    TPageMap* map = app->MainPage() != nullptr ? app->MainPage()->MapPage() : nullptr;
    if (map == nullptr) return nullptr;
    TPDAUIEngineCommand event(nullptr, "showMenu");
    map->OnCommand(event);
    Pump(100);
    return Engine().TopPage();
  }

  // The on-road list: two groups (the first of two leaves, the second of
  // one) and a leaf.
  void FillRoot() {
    TVectorComandas* root = app->engineInterface.ListaComandas(TZuntemapEngineInterface::kMenuOnRoad);
    ASSERT_NE(root, nullptr);
    root->Vacia();
    TVectorComandas& first = root->Anyade_Comanda(kCmdTools)->SubLista();
    first.Anyade_Comanda(kLeaf);
    first.Anyade_Comanda(kLeaf2);
    root->Anyade_Comanda(kCmdMapTools)->SubLista().Anyade_Comanda(kLeaf2);
    root->Anyade_Comanda(kLeaf);
  }

  int Ran(int id) const {
    const auto& log = visor->RegistroComandas();
    return static_cast<int>(std::count_if(log.begin(), log.end(), [id](const auto& e) { return e.id == id; }));
  }

  // A tap on the list's row, where the last paint put it.
  void TapRow(TPDAUIEngineElementListBox& list, int index) {
    Engine().Invalidate(1);
    Pump(50);
    ASSERT_LT(index, list.items.Count());
    TRectIG r;
    list.GetAbsoluteRect(r);
    const TRectIG& row = list.items.At(index)->itemRect;
    ASSERT_GT(row.Height(), 0) << "row " << index << " was not painted";
    const int x = r.left + (row.left + row.right) / 2, y = r.top + (row.top + row.bottom) / 2;
    zw_display::PointerDown(app->mainWindow, x, y);
    PassTime(50);
    zw_display::PointerUp(app->mainWindow, x, y);
    PassTime(300);
  }

  // Loads the named skin through the skin manager and closes it.
  void SwitchSkin(const char* name) {
    auto* manager = RunCommand<TPageMenuSkinManager>(kCmdSkins);
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->List(), nullptr) << "the skin manager's page did not load in " << Text(Engine().skinSettings.skinName);
    const auto& names = manager->SkinNames();
    const auto found = std::find_if(names.begin(), names.end(), [name](const DString& n) { return n.Strcmp(name) == 0; });
    ASSERT_NE(found, names.end()) << name;
    ASSERT_NO_FATAL_FAILURE(TapRow(*manager->List(), static_cast<int>(found - names.begin())));
    EXPECT_STREQ(Engine().skinSettings.skinName.Get_str(), name);
    EXPECT_STREQ(app->engineInterface.Config().skinName.GetValor().Get_str(), name);
    // The manager rebuilt itself in the new skin, with the new skin checked.
    ASSERT_EQ(Engine().TopPage(), manager);
    Pump(100);
    ASSERT_NE(manager->List(), nullptr);
    const int checked = static_cast<int>(found - names.begin());
    EXPECT_EQ(manager->List()->items.At(checked)->checked, 1);
    ASSERT_NE(manager->FindElementById(DString("btnCancel")), nullptr);
    Tap(*manager->FindElementById(DString("btnCancel")), 100);
    EXPECT_EQ(Engine().TopPage(), app->MainPage());
  }

  TVisor_ZuntemapPocket* visor = nullptr;
};

TEST_F(SkinPagesTest, TheStatusPageReportsTheEngineOnceAndClosesOnCancel) {
  ASSERT_NO_FATAL_FAILURE(StartUp());
  auto* status = RunCommand<TPageUIEngineStatus>(kCmdInterfaceStatus);
  ASSERT_NE(status, nullptr);
  ASSERT_NE(status->Message(), nullptr);
  const std::string report = Text(status->Message()->label);
  TPageMain* main = app->MainPage();
  ASSERT_NE(main, nullptr);
  ASSERT_NE(main->MapPage(), nullptr);
  // The main page's line counts the map page that it hosts.
  const int count = main->resources.CachedCount() + main->MapPage()->resources.CachedCount();
  const std::string mainLine = "* pageMain: " + std::to_string(count) + " res (";
  const std::string parts[] = {
      "PDAUIEngine\n* GetDebugMemoryUsed: ",
      "\n* fontManager Memory used: ",
      "\n\nPAGES\n* resources: ",
      mainLine,
      "\n\nSKIN\n* name: default\n* theme: ",
      "* requiredVersion: 440\n",
      "\n\nCAPABILITIES\n* HasHardwareKeyboard: ",
      "* CanCalibrateTouchScreen: ",
      "\n\nPATHS\n* skinsPath: " + Text(Engine().skinsFolder) + "\n",
  };
  size_t at = 0;
  for (const std::string& part : parts) {
    const size_t found = report.find(part, at);
    ASSERT_NE(found, std::string::npos) << part << "\nin\n" << report;
    at = found;
  }
  // Built once: a page opened and closed later leaves the text as it was.
  EXPECT_NE(report.find("* pageUIEngineStatus: "), std::string::npos);
  RecordingPage* later = Open("pageLater");
  Pump(100);
  later->Close(0);
  Pump(100);
  EXPECT_EQ(Text(status->Message()->label), report);
  TPDAUIEngineElement* cancel = status->FindElementById(DString("btnCancel"));
  ASSERT_NE(cancel, nullptr);
  Tap(*cancel, 100);
  EXPECT_EQ(Engine().TopPage(), main);
}

// The engine reads its lists again while a list menu shows a group: the
// rows on screen still run their items, which go once the menu closes.
TEST_F(SkinPagesTest, AListMenuKeepsItsItemsWhenTheListsAreReadAgain) {
  ASSERT_NO_FATAL_FAILURE(StartUp());
  ASSERT_NO_FATAL_FAILURE(FillRoot());
  ASSERT_NO_FATAL_FAILURE(SwitchSkin("android.cskin"));
  const int keptBefore = TCommandItemsKeeper::KeptItems();
  auto* list = dynamic_cast<TPageMenuRaw*>(ShowMenu());
  ASSERT_NE(list, nullptr);
  ASSERT_NO_FATAL_FAILURE(TapRow(*list->List(), 0));
  auto* group = dynamic_cast<TPageMenuRaw*>(Engine().TopPage());
  ASSERT_NE(group, nullptr);
  ASSERT_NE(group, list);
  constexpr UINT kReloadMenus = 6050;
  ASSERT_TRUE(PostMessageW(app->mainWindow, kReloadMenus, 0, 0));
  Pump(100);
  EXPECT_GT(TCommandItemsKeeper::KeptItems(), keptBefore);
  ASSERT_EQ(Engine().TopPage(), group);
  const int ran = Ran(kLeaf2);
  ASSERT_NO_FATAL_FAILURE(TapRow(*group->List(), 1));
  EXPECT_EQ(Ran(kLeaf2), ran + 1);
  TPDAUIEngineCommand toMap(nullptr, "returnToMap");
  Engine().TopPage()->OnCommand(toMap);
  Pump(100);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_EQ(TCommandItemsKeeper::KeptItems(), keptBefore);
}

// The list skin's menu opens with its list in the focus on the first row:
// Down goes to the next row and Return runs it, at once.
TEST_F(SkinPagesTest, AListMenuOpensWithItsFirstRowUnderTheKeys) {
  ASSERT_NO_FATAL_FAILURE(StartUp());
  ASSERT_NO_FATAL_FAILURE(SwitchSkin("android.cskin"));
  auto* menu = dynamic_cast<TPageMenuRaw*>(ShowMenu());
  ASSERT_NE(menu, nullptr);
  TPDAUIEngineElementListBox* list = menu->List();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(menu->focusedElement, list);
  EXPECT_EQ(list->selectedIndex, 0);
  zw_display::KeyDown(app->mainWindow, VK_DOWN, u"");
  zw_display::KeyUp(app->mainWindow, VK_DOWN);
  Pump(100);
  EXPECT_EQ(list->selectedIndex, 1);
}

// Used once, the list skin's menu still opens on its first row, and keeps
// its row while the engine's data change under it (a leaf it ran, the
// track's recording, changes them every second): Down, Down and Return run
// the third row.
TEST_F(SkinPagesTest, AListMenuUsedOnceKeepsItsRowUnderTheKeysWhileTheDataChange) {
  ASSERT_NO_FATAL_FAILURE(StartUp());
  ASSERT_NO_FATAL_FAILURE(FillRoot());
  ASSERT_NO_FATAL_FAILURE(SwitchSkin("android.cskin"));
  ASSERT_NO_FATAL_FAILURE(FillRoot());
  const auto press = [this](UINT key) {
    zw_display::KeyDown(app->mainWindow, key, key == VK_RETURN ? u"\r" : u"");
    zw_display::KeyUp(app->mainWindow, key);
    Pump(100);
  };
  auto* menu = dynamic_cast<TPageMenuRaw*>(ShowMenu());
  ASSERT_NE(menu, nullptr);
  ASSERT_NO_FATAL_FAILURE(TapRow(*menu->List(), 2));
  ASSERT_EQ(Ran(kLeaf), 1);
  ASSERT_EQ(Engine().TopPage(), menu) << "a command leaves the menu open";
  press(VK_ESCAPE);
  ASSERT_EQ(Engine().TopPage(), app->MainPage());

  menu = dynamic_cast<TPageMenuRaw*>(ShowMenu());
  ASSERT_NE(menu, nullptr);
  TPDAUIEngineElementListBox* list = menu->List();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(menu->focusedElement, list);
  EXPECT_EQ(list->selectedIndex, 0);
  for (int step = 0; step < 2; ++step) {
    app->BroadcastDataModified(nullptr, 0);
    Pump(100);
    ASSERT_EQ(Engine().TopPage(), menu);
    EXPECT_EQ(list->selectedIndex, step) << "the data change kept the row";
    press(VK_DOWN);
    EXPECT_EQ(list->selectedIndex, step + 1);
  }
  app->BroadcastDataModified(nullptr, 0);
  Pump(100);
  press(VK_RETURN);
  EXPECT_EQ(Ran(kLeaf), 2);
}

// The list skin's menu holds more rows than the screen: a finger dragged up
// the rows scrolls them, and lifted it runs nothing.
TEST_F(SkinPagesTest, AListMenuScrollsUnderAFingerDraggedOverItsRows) {
  ASSERT_NO_FATAL_FAILURE(StartUp());
  ASSERT_NO_FATAL_FAILURE(SwitchSkin("android.cskin"));
  auto* menu = dynamic_cast<TPageMenuRaw*>(ShowMenu());
  ASSERT_NE(menu, nullptr);
  TPDAUIEngineElementListBox* list = menu->List();
  ASSERT_NE(list, nullptr);
  Engine().Invalidate(1);
  Pump(50);
  ASSERT_TRUE(list->scrollBar.visible) << "the rows do not fill more than the screen";
  ASSERT_GT(list->scrollBar.MaximumPosition(), 100.0f);
  TRectIG r;
  list->GetAbsoluteRect(r);
  const int x = (r.left + r.right) / 2;
  const int from = r.bottom - 60, to = r.top + 60;
  zw_display::PointerDown(app->mainWindow, x, from);
  PassTime(30);
  for (int step = 1; step <= 10; ++step) {
    zw_display::PointerMove(app->mainWindow, x, from + (to - from) * step / 10);
    PassTime(20);
  }
  zw_display::PointerUp(app->mainWindow, x, to);
  PassTime(600);
  EXPECT_GT(list->scrollBar.position, 100.0f) << "the rows followed the finger";
  EXPECT_EQ(Engine().TopPage(), menu) << "the drag ran no row";
  EXPECT_TRUE(visor->RegistroComandas().empty());
}

// Whichever skin is in use, by day and by night, every skin of the list
// shows its picture.
TEST_F(SkinPagesTest, EverySkinOfTheListShowsItsPictureInEverySkin) {
  ASSERT_NO_FATAL_FAILURE(StartUp());
  struct Case {
    const char* skin;
    bool night;
  };
  const Case kCases[] = {{"default.cskin", false}, {"darkness.cskin", false}, {"darkness.cskin", true},
                         {"default.cskin", true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.skin) + (c.night ? " at night" : " by day"));
    if (Text(Engine().skinSettings.skinName) != c.skin) {
      ASSERT_NO_FATAL_FAILURE(SwitchSkin(c.skin));
    }
    app->engineInterface.Config().nightMode.SetValor(c.night);
    app->ApplySkin();
    Pump(100);
    auto* manager = RunCommand<TPageMenuSkinManager>(kCmdSkins);
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->List(), nullptr);
    ASSERT_EQ(manager->List()->items.Count(), 4);
    for (int i = 0; i < manager->List()->items.Count(); ++i) {
      const TDibIG* picture = manager->List()->items.At(i)->image;
      EXPECT_TRUE(picture != nullptr && picture->Width() > 0) << Text(manager->SkinNames()[static_cast<size_t>(i)]);
    }
    Tap(*manager->FindElementById(DString("btnCancel")), 100);
    ASSERT_EQ(Engine().TopPage(), app->MainPage());
  }
}

TEST_F(SkinPagesTest, TheManagerSwitchesToEachMenuSkinWhoseMenuRunsACommandAndBack) {
  ASSERT_NO_FATAL_FAILURE(StartUp());
  auto* manager = RunCommand<TPageMenuSkinManager>(kCmdSkins);
  ASSERT_NE(manager, nullptr);
  const std::set<std::string> listed(
      [&] {
        std::set<std::string> names;
        for (const DString& n : manager->SkinNames()) names.insert(Text(n));
        return names;
      }());
  EXPECT_EQ(listed, (std::set<std::string>{"android.cskin", "darkness.cskin", "default.cskin", "duredi.cskin"}));
  TPDAUIEngineCommand close(nullptr, "cancel");
  manager->OnCommand(close);
  Pump(100);
  ASSERT_EQ(Engine().TopPage(), app->MainPage());
  ASSERT_NO_FATAL_FAILURE(FillRoot());

  // The dark skin: the executor's menu command and the map's both open the
  // dark menu; its first cell opens a group, whose first leaf runs.
  ASSERT_NO_FATAL_FAILURE(SwitchSkin("darkness.cskin"));
  auto* dark = RunCommand<TPageMenu3>(kCmdMenu);
  ASSERT_NE(dark, nullptr);
  auto* cells = dynamic_cast<TPDAUIEngineElementBox*>(dark->Element(TPageMenu3::kBoxMenuItems));
  ASSERT_NE(cells, nullptr);
  // Three items on a portrait screen: one filler cell.
  EXPECT_EQ(cells->ChildCount(), 4);
  Tap(*cells->ChildAt(0), 100);
  ASSERT_EQ(dark->MenuDepth(), 2);
  Tap(*cells->ChildAt(0), 100);
  EXPECT_EQ(Ran(kLeaf), 1);
  EXPECT_EQ(Engine().TopPage(), dark);
  TPDAUIEngineElement* cancel = dark->Element(TPageMenu3::kBtnCancel);
  ASSERT_NE(cancel, nullptr);
  Tap(*cancel, 100);
  EXPECT_EQ(dark->MenuDepth(), 1);
  Tap(*cancel, 100);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_NE(dynamic_cast<TPageMenu3*>(ShowMenu()), nullptr);
  Engine().TopPage()->Close(0);
  Pump(100);

  // The bottom-bar skin: the second group opens first; its leaf runs and
  // the first group's button shows the first group.
  ASSERT_NO_FATAL_FAILURE(SwitchSkin("duredi.cskin"));
  // The switch read the main menus again, in groups: the test's own again.
  ASSERT_NO_FATAL_FAILURE(FillRoot());
  auto* bar = dynamic_cast<TPageMenuDuredi*>(ShowMenu());
  ASSERT_NE(bar, nullptr);
  auto* buttons = dynamic_cast<TPDAUIEngineElementBox*>(bar->Element(TPageMenuDuredi::kBoxButtons));
  auto* items = dynamic_cast<TPDAUIEngineElementBox*>(bar->Element(TPageMenuDuredi::kBoxMenuItems));
  ASSERT_NE(buttons, nullptr);
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(buttons->ChildCount(), 3);
  EXPECT_EQ(buttons->ChildAt(1)->pressed, 1);
  ASSERT_EQ(items->ChildCount(), 1);
  Tap(*items->ChildAt(0), 100);
  EXPECT_EQ(Ran(kLeaf2), 1);
  EXPECT_EQ(Engine().TopPage(), bar);
  Tap(*buttons->ChildAt(0), 100);
  EXPECT_EQ(items->ChildCount(), 2);
  EXPECT_EQ(buttons->ChildAt(0)->pressed, 1);
  EXPECT_EQ(buttons->ChildAt(1)->pressed, 0);
  TPDAUIEngineCommand back(nullptr, "cancel");
  bar->OnCommand(back);
  Pump(100);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());

  // The list skin: a group opens another list page on top, a leaf runs and
  // leaves both open; cancel closes one, return to the map all.
  ASSERT_NO_FATAL_FAILURE(SwitchSkin("android.cskin"));
  // Leaving the bar skin read the main menus again, flat.
  ASSERT_NO_FATAL_FAILURE(FillRoot());
  auto* list = dynamic_cast<TPageMenuRaw*>(ShowMenu());
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->List(), nullptr);
  ASSERT_EQ(list->List()->items.Count(), 3);
  ASSERT_NO_FATAL_FAILURE(TapRow(*list->List(), 0));
  auto* group = dynamic_cast<TPageMenuRaw*>(Engine().TopPage());
  ASSERT_NE(group, nullptr);
  ASSERT_NE(group, list);
  ASSERT_EQ(group->List()->items.Count(), 2);
  ASSERT_NO_FATAL_FAILURE(TapRow(*group->List(), 1));
  EXPECT_EQ(Ran(kLeaf2), 2);
  EXPECT_EQ(Engine().TopPage(), group);
  TPDAUIEngineCommand cancelGroup(nullptr, "cancel");
  group->OnCommand(cancelGroup);
  Pump(100);
  EXPECT_EQ(Engine().TopPage(), list);
  ASSERT_NO_FATAL_FAILURE(TapRow(*list->List(), 0));
  ASSERT_NE(Engine().TopPage(), list);
  TPDAUIEngineCommand toMap(nullptr, "returnToMap");
  Engine().TopPage()->OnCommand(toMap);
  Pump(100);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());

  // Back to the default look: the standard menu again.
  ASSERT_NO_FATAL_FAILURE(SwitchSkin("default.cskin"));
  EXPECT_NE(dynamic_cast<TPageMenu*>(ShowMenu()), nullptr);
}

// The skin manager opened from a menu of a menu skin: the menu below has no
// page in the skin chosen, and closes rather than fail to load.
// The dark skins' status page: one item per status field of the engine,
// each leading to its page; the track commands run once; the map button
// goes back to the map.
TEST_F(SkinPagesTest, TheDarkStatusPageListsTheStatusFieldsAndLeadsToTheirPages) {
  ASSERT_NO_FATAL_FAILURE(StartUp());
  ASSERT_NO_FATAL_FAILURE(SwitchSkin("darkness.cskin"));
  auto* page = RunCommand<TPageStatus3>(kCmdStatus);
  ASSERT_NE(page, nullptr);
  TCampos expected;
  expected.Set_Campos_Status();
  ASSERT_EQ(page->Fields().Count(), expected.Count());
  auto* items = dynamic_cast<TPDAUIEngineElementBox*>(page->Element(TPageStatus3::kBoxStatusItems));
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->ChildCount(), expected.Count());
  int satellites = -1;
  for (int i = 0; i < expected.Count(); ++i) {
    const int field = expected.At(i).campo;
    SCOPED_TRACE(field);
    EXPECT_EQ(*page->Fields().At(page->Fields().BaseIndex() + i), field);
    auto* item = dynamic_cast<TPDAUIEngineElementBox*>(items->ChildAt(i));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->visible);
    TPDAUIEngineElement* title = item->FindElementById(DString("lblStatusItemTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(Text(title->label), Text(app->engineInterface.Nombre_Campo(field)));
    TPDAUIEngineElement* value = item->FindElementById(DString("lblStatusItemValue"));
    ASSERT_NE(value, nullptr);
    if (field == 363) {
      satellites = i;
      EXPECT_EQ(Text(item->onCommand), "showPageSatellites");
      EXPECT_GT(value->label.strstr(" %"), 0) << Text(value->label);
    } else if (field == 98) {
      EXPECT_EQ(Text(item->onCommand), "showPageBattery");
    } else if (field == 550) {
      EXPECT_EQ(Text(item->onCommand), "showPageControl");
    } else {
      EXPECT_EQ(Text(item->onCommand), "") << "a field of no page leads nowhere";
    }
  }
  EXPECT_TRUE(page->Element(TPageStatus3::kBtnMap)->visible);
  EXPECT_TRUE(page->Element(TPageStatus3::kBtnCancel)->visible) << "the main page lies below";

  // The satellites item opens the satellites page over the status page.
  ASSERT_GE(satellites, 0);
  Tap(*items->ChildAt(satellites), 100);
  ASSERT_NE(dynamic_cast<TPageSatellites*>(Engine().TopPage()), nullptr);
  Engine().TopPage()->Close(0);
  Pump(100);
  ASSERT_EQ(Engine().TopPage(), page);

  // Recording starts once, however often it is asked for.
  TConfig& config = app->engineInterface.Config();
  for (int i = 0; i < 2; ++i) {
    TPDAUIEngineCommand record(nullptr, "trackRecord");
    page->OnCommand(record);
  }
  EXPECT_EQ(Ran(kCmdTrackRecord), 1);
  EXPECT_EQ(config.recordingState.GetValor(), 1);
  PassTime(3000);  // a track of a few points, which the stop keeps
  TPDAUIEngineCommand stop(nullptr, "trackStop");
  page->OnCommand(stop);
  EXPECT_EQ(config.recordingState.GetValor(), 0);

  Tap(*page->Element(TPageStatus3::kBtnMap), 100);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());

  // The control command of the dark skins is their trip dashboard.
  app->ExecuteAppCommand(kCmdControl, nullptr, -1, "");
  Pump(100);
  EXPECT_NE(dynamic_cast<TPageControl3*>(Engine().TopPage()), nullptr);
  Engine().ClosePagesUntilFirst();
  Pump(100);
  ASSERT_NO_FATAL_FAILURE(SwitchSkin("default.cskin"));
}

TEST_F(SkinPagesTest, AMenuOfAnotherSkinBelowTheManagerClosesAfterTheSwitch) {
  ASSERT_NO_FATAL_FAILURE(StartUp());
  ASSERT_NO_FATAL_FAILURE(FillRoot());
  const struct {
    const char* skin;
  } cases[] = {{"darkness.cskin"}, {"duredi.cskin"}, {"android.cskin"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.skin);
    ASSERT_NO_FATAL_FAILURE(SwitchSkin(c.skin));
    TPDAUIEngineElementPage* menu = ShowMenu();
    ASSERT_NE(menu, app->MainPage());
    TPDAUIEngineElementPage::Watch alive(menu);
    const size_t boxes = zw_display::MessageBoxes().size();
    ASSERT_NO_FATAL_FAILURE(SwitchSkin("default.cskin"));
    EXPECT_FALSE(alive.PageAlive());
    EXPECT_EQ(Engine().TopPage(), app->MainPage());
    EXPECT_EQ(zw_display::MessageBoxes().size(), boxes);
  }
}

// A skins folder of test skins beside the shipped default skin.
class SkinListTest : public SkinPagesTest {
 protected:
  void MakeSkin(const std::string& folder, const std::string& rootAttributes) {
    std::filesystem::create_directories(skins.Native(folder));
    if (rootAttributes.empty()) return;
    skins.Write(folder + "/skin.xml", "<?xml version=\"1.0\"?>\n<skin " + rootAttributes + "/>\n");
  }
  TempFolder skins;
};

TEST_F(SkinListTest, OnlySkinsOfTheRequiredVersionAreListedAndAFailedLoadKeepsTheSkin) {
  ASSERT_NO_FATAL_FAILURE(StartUp());
  const std::filesystem::path shipped = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "symbols/skins";
  std::filesystem::create_directory_symlink(shipped / "default", skins.Native("default"));
  MakeSkin("new.cskin", "version=\"440\" title=\"New\" description=\"Fresh\"");
  MakeSkin("old.cskin", "version=\"439\" title=\"Old\"");
  MakeSkin("unversioned.cskin", "title=\"Unversioned\"");
  MakeSkin("broken.cskin", "");
  MakeSkin("plain", "version=\"440\"");
  Engine().skinsFolder = DString(zw_path::FromNative(skins.native()).c_str());
  auto* manager = RunCommand<TPageMenuSkinManager>(kCmdSkins);
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(manager->List(), nullptr);
  ASSERT_EQ(manager->SkinNames().size(), 1u);
  EXPECT_STREQ(manager->SkinNames()[0].Get_str(), "new.cskin");
  EXPECT_STREQ(manager->List()->items.At(0)->label.Get_str(), "New");
  EXPECT_STREQ(manager->List()->items.At(0)->description.Get_str(), "Fresh (compiled)");
  // Nothing listed is in use: the focus waits on cancel.
  EXPECT_EQ(manager->List()->selectedIndex, -1);

  // A program that needs another version meanwhile: neither the chosen skin
  // nor the default one loads, the loader says why and nothing changes.
  Engine().skinSettings.neededSkinVersion = 441;
  const size_t boxes = zw_display::MessageBoxes().size();
  ASSERT_NO_FATAL_FAILURE(TapRow(*manager->List(), 0));
  ASSERT_EQ(zw_display::MessageBoxes().size(), boxes + 1);
  const std::u16string said = zw_display::MessageBoxes().back().text;
  EXPECT_NE(said.find(u"Invalid Skin version 'default v.440', needed '441'."), std::u16string::npos);
  EXPECT_STREQ(Engine().skinSettings.skinName.Get_str(), "default");
  EXPECT_STREQ(app->engineInterface.Config().skinName.GetValor().Get_str(), "default");
  Engine().skinSettings.neededSkinVersion = 440;

  // A listed skin replaced by one of another version: the loader takes the
  // default skin instead, and the name it answers is the one kept.
  MakeSkin("new.cskin", "version=\"439\" title=\"New\"");
  ASSERT_NO_FATAL_FAILURE(TapRow(*manager->List(), 0));
  EXPECT_STREQ(Engine().skinSettings.skinName.Get_str(), "default");
  EXPECT_STREQ(app->engineInterface.Config().skinName.GetValor().Get_str(), "default");
}

TEST(SkinVersions, TheVersionsAreComparedExactly) {
  const struct {
    float version, needed;
    bool matches;
  } cases[] = {{440.0f, 440.0f, true}, {439.0f, 440.0f, false}, {1.0f, 1.0f, true}, {0.0f, 440.0f, false},
               {440.0001f, 440.0f, false}};
  for (const auto& c : cases) EXPECT_EQ(TPageMenuSkinManager::VersionMatches(c.version, c.needed), c.matches) << c.version;
}

// The skin in use is checked and selected, whether the loader named it
// with its folder's ".cskin" or without; no other skin is checked.
TEST_F(SkinPagesTest, TheManagerMarksAndSelectsTheSkinInUse) {
  ASSERT_NO_FATAL_FAILURE(StartUp());
  const std::string inUse = Text(Engine().skinSettings.skinName);
  auto* manager = RunCommand<TPageMenuSkinManager>(kCmdSkins);
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(manager->List(), nullptr);
  const auto& names = manager->SkinNames();
  int marked = -1;
  for (size_t i = 0; i < names.size(); ++i) {
    const bool isInUse = Text(names[i]) == inUse || Text(names[i]) == inUse + ".cskin";
    EXPECT_EQ(manager->List()->items.At(static_cast<int>(i))->checked, isInUse ? 1 : 0) << Text(names[i]);
    if (isInUse) marked = static_cast<int>(i);
  }
  ASSERT_GE(marked, 0) << inUse;
  EXPECT_EQ(manager->List()->selectedIndex, marked);
}

TEST(SkinNames, AnEntryIsTheSkinInUseWithOrWithoutItsExtension) {
  const struct {
    const char* entry;
    const char* inUse;
    bool same;
  } cases[] = {{"default.cskin", "default", true},      {"default.cskin", "default.cskin", true},
               {"Default.CSKIN", "Default", true},      {"darkness.cskin", "default", false},
               {"default.cskin", "default.cskin.old", false}, {"default.cskin", "", false},
               {"cskin", "cskin", true}};
  for (const auto& c : cases) {
    EXPECT_EQ(TPageMenuSkinManager::IsSkinInUse(DString(c.entry), DString(c.inUse)), c.same) << c.entry << " " << c.inUse;
  }
}

TEST(DarkMenuCells, TheGridIsFilledToWholeRows) {
  const struct {
    int items;
    bool landscape;
    int cells;
  } cases[] = {{5, false, 6}, {5, true, 6}, {4, true, 6}, {4, false, 4}, {0, false, 0}};
  for (const auto& c : cases) EXPECT_EQ(TPageMenu3::FlowCells(c.items, c.landscape), c.cells) << c.items;
}

TEST_F(SkinPagesTest, TheBottomBarMenuPagesTwentyFiveItemsOverFourScreens) {
  ASSERT_NO_FATAL_FAILURE(StartUp());
  ASSERT_NO_FATAL_FAILURE(SwitchSkin("duredi.cskin"));
  TVectorComandas* root = app->engineInterface.ListaComandas(TZuntemapEngineInterface::kMenuOnRoad);
  root->Vacia();
  TVectorComandas& many = root->Anyade_Comanda(kCmdTools)->SubLista();
  for (int i = 0; i < 25; ++i) many.Anyade_Comanda(i % 2 == 0 ? kLeaf : kLeaf2);
  auto* bar = dynamic_cast<TPageMenuDuredi*>(ShowMenu());
  ASSERT_NE(bar, nullptr);
  // A single group: nothing opens until its button is tapped.
  auto* items = dynamic_cast<TPDAUIEngineElementBox*>(bar->Element(TPageMenuDuredi::kBoxMenuItems));
  auto* buttons = dynamic_cast<TPDAUIEngineElementBox*>(bar->Element(TPageMenuDuredi::kBoxButtons));
  ASSERT_NE(items, nullptr);
  ASSERT_NE(buttons, nullptr);
  EXPECT_EQ(items->ChildCount(), 0);
  ASSERT_EQ(buttons->ChildCount(), 1);
  Tap(*buttons->ChildAt(0), 100);
  ASSERT_EQ(bar->ItemsPerScreen(), 6);
  EXPECT_EQ(bar->Screens(), 4);
  for (int screen = 0; screen < 4; ++screen) {
    SCOPED_TRACE(screen);
    EXPECT_EQ(bar->CurrentScreen(), screen);
    const int shown = screen < 3 ? 5 : 6;
    ASSERT_EQ(items->ChildCount(), shown + 1);
    EXPECT_EQ(items->ChildAt(0)->userData, many.At(many.BaseIndex() + screen * 5));
    TPDAUIEngineElement& next = *items->ChildAt(shown);
    EXPECT_STREQ(next.onCommand.Get_str(), "showNextPage");
    Tap(next, 100);
  }
  EXPECT_EQ(bar->CurrentScreen(), 0);
}

// The bottom-bar skin as it ships: its menu button opens the command
// menu on the engine's own lists, a bar of labelled groups whose second
// opens first, in every language; each group opens its commands. The
// default skin gets the flat menu back.
TEST_F(SkinPagesTest, TheBottomBarSkinsMenuButtonOpensTheCommandGroups) {
  ASSERT_NO_FATAL_FAILURE(StartUp());
  ASSERT_NO_FATAL_FAILURE(SwitchSkin("duredi.cskin"));
  Engine().ClosePagesUntilFirst();
  Pump(100);
  TVectorComandas* root = app->engineInterface.ListaComandas(TZuntemapEngineInterface::kMenuOnRoad);
  ASSERT_NE(root, nullptr);
  ASSERT_GE(root->Count(), 2);
  const struct {
    int language;
    const char* system;   // the last group's title
    const char* find;     // the first command of the second group
  } cases[] = {{0, "System", "Find address"}, {1, "Sistema", nullptr}, {2, "Syst\xC3\xA8me", nullptr},
               {3, "System", nullptr}, {4, "\xD7\x9E\xD7\xA2\xD7\xA8\xD7\x9B\xD7\xAA", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    ASSERT_TRUE(app->engineInterface.CambiaIdioma(c.language));
    Pump(100);
    TPageMap* map = app->MainPage() != nullptr ? app->MainPage()->MapPage() : nullptr;
    ASSERT_NE(map, nullptr);
    TPDAUIEngineElement* button = map->FindElementById(DString("btnNavigationMenu"), false);
    ASSERT_NE(button, nullptr);
    Tap(*button, 200);
    auto* bar = dynamic_cast<TPageMenuDuredi*>(Engine().TopPage());
    ASSERT_NE(bar, nullptr) << "the menu button opened no command menu";
    EXPECT_EQ(Ran(kCmdMyDestinations), 0);
    auto* buttons = dynamic_cast<TPDAUIEngineElementBox*>(bar->Element(TPageMenuDuredi::kBoxButtons));
    auto* items = dynamic_cast<TPDAUIEngineElementBox*>(bar->Element(TPageMenuDuredi::kBoxMenuItems));
    TPDAUIEngineElement* title = bar->Element(TPageMenuDuredi::kLblTitle);
    ASSERT_NE(buttons, nullptr);
    ASSERT_NE(items, nullptr);
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(buttons->ChildCount(), root->Count());
    for (int i = 0; i < buttons->ChildCount(); ++i) {
      const auto* group = static_cast<const TItemComanda*>(buttons->ChildAt(i)->userData);
      ASSERT_NE(group, nullptr);
      EXPECT_TRUE(group->HasSubLista()) << i;
      EXPECT_NE(buttons->ChildAt(i)->imageBitmap, nullptr) << "group " << i << " has no icon";
    }
    // Each group shows its commands, labelled in the language, under the
    // group's name.
    for (const int g : {1, buttons->ChildCount() - 1}) {
      if (g != 1) Tap(*buttons->ChildAt(g), 200);
      ASSERT_EQ(Engine().TopPage(), bar);
      EXPECT_EQ(buttons->ChildAt(g)->pressed, 1) << g;
      const auto* group = static_cast<const TItemComanda*>(buttons->ChildAt(g)->userData);
      ASSERT_GT(items->ChildCount(), 0) << g;
      const std::string heading = Text(title->label);
      EXPECT_EQ(heading.rfind(Text(Engine().GetTranslatedText(group->Nombre())), 0), 0u) << heading;
      EXPECT_EQ(heading.find('{'), std::string::npos) << heading;
      for (int i = 0; i < items->ChildCount(); ++i) {
        const auto* item = static_cast<const TItemComanda*>(items->ChildAt(i)->userData);
        if (item == nullptr) continue;
        EXPECT_EQ(item, group->subMenu->At(group->subMenu->BaseIndex() + i));
        auto* box = dynamic_cast<TPDAUIEngineElementBox*>(items->ChildAt(i));
        ASSERT_NE(box, nullptr);
        TPDAUIEngineElement* label = box->FindElementById(DString("lblLabel"));
        ASSERT_NE(label, nullptr);
        const std::string text = Text(label->label);
        EXPECT_FALSE(text.empty()) << i;
        EXPECT_EQ(text.find('{'), std::string::npos) << text;
        if (g == 1 && i == 0 && c.find != nullptr) {
          EXPECT_EQ(text, c.find);
        }
      }
    }
    EXPECT_EQ(Text(title->label), c.system);
    Engine().ClosePagesUntilFirst();
    Pump(100);
  }
  app->engineInterface.CambiaIdioma(0);
  // Back in the default skin the main menus are flat again.
  ASSERT_NO_FATAL_FAILURE(SwitchSkin("default.cskin"));
  int groups = 0;
  for (int i = 0; i < root->Count(); ++i) groups += root->At(root->BaseIndex() + i)->HasSubLista() ? 1 : 0;
  EXPECT_LT(groups, root->Count());
}

// The key selector over a user key file that starts as the shipped one.
class KeysTest : public SkinPagesTest {
 protected:
  void SetUp() override {
    SkinPagesTest::SetUp();
    std::filesystem::create_directories(data.Native("ZunteWayfen"));
    std::filesystem::copy_file(ZW_SHIPPED_KEYS, KeyFile());
  }
  std::string KeyFile() const { return data.Native("ZunteWayfen/WfKeys.cxml"); }
  std::string Read() const {
    std::ifstream in(KeyFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Chooses the offered command in the row, as the row's list does.
  static void Choose(TPageKeysSelector& page, int row, int command) {
    const auto& offered = page.Offered();
    const auto at = std::find(offered.begin(), offered.end(), command);
    ASSERT_NE(at, offered.end()) << command;
    TPDAUIEngineElementComboBox* combo = page.Combos().at(static_cast<size_t>(row));
    const int index = static_cast<int>(at - offered.begin());
    ASSERT_TRUE(combo->list->items.At(index)->enabled) << command << " is not offered in row " << row;
    combo->SetSelectedIndex(index);
    combo->RaiseCommand(combo->onCommand, 0, 0, false);
  }
  TPageKeysSelector* Open() {
    auto* page = RunCommand<TPageKeysSelector>(kCmdHardwareKeys);
    return page;
  }
  // A drag down the rows' right edge, which brings the last rows up.
  void DragDownTheRowsEdge(TPageKeysSelector& page) {
    auto* rows = dynamic_cast<TPDAUIEngineElementBox*>(page.FindElementById(DString("rptRepeater"), true));
    ASSERT_NE(rows, nullptr);
    TRectIG shown;
    rows->GetAbsoluteRect(shown);
    const int x = shown.right - 10;
    zw_display::PointerDown(app->mainWindow, x, shown.top + 100);
    for (int y = shown.top + 150; y < shown.bottom; y += 50) {
      PassTime(30);
      zw_display::PointerMove(app->mainWindow, x, y);
    }
    zw_display::PointerUp(app->mainWindow, x, shown.bottom - 10);
    PassTime(500);
  }
};

TEST_F(KeysTest, ARemappedKeyIsObeyedOnTheMapAfterANewStart) {
  ASSERT_NO_FATAL_FAILURE(StartUp());
  TPageKeysSelector* page = Open();
  ASSERT_NE(page, nullptr);
  // One row per editable definition of the shipped file, the first the up arrow's.
  ASSERT_EQ(page->Combos().size(), 11u);
  ASSERT_NE(page->OkButton(), nullptr);
  EXPECT_FALSE(page->OkButton()->enabled);
  EXPECT_STREQ(page->Combos()[0]->value.Get_str(), "Zoom in");
  ASSERT_NO_FATAL_FAILURE(Choose(*page, 0, kCmdView3D));
  EXPECT_TRUE(page->OkButton()->enabled);
  Tap(*page->OkButton(), 100);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  const std::string written = "key=\"38\"";
  const std::string file = Read();
  const size_t row = file.find(written);
  ASSERT_NE(row, std::string::npos) << file;
  const std::string command = "ZunteEngCommand:" + std::to_string(kCmdView3D);
  EXPECT_NE(file.find(command, row), std::string::npos) << file;

  // A new start of the application object reads the user's file.
  app.reset();
  zw_display::Reset();
  ASSERT_TRUE(zw_display::UseBackend("headless"));
  ASSERT_NO_FATAL_FAILURE(StartUp());
  zw_display::KeyDown(app->mainWindow, 38);
  Pump(100);
  zw_display::KeyUp(app->mainWindow, 38);
  Pump(200);
  EXPECT_EQ(Ran(kCmdView3D), 1);
  EXPECT_EQ(Ran(kCmdZoomIn), 0);
}

// The shipped keys as a user meets them: each row names its key, and a row
// of an engine command shows that command's name, chosen in its list; a
// row of the page's menu or back event shows the name of the command that
// does the same, with nothing chosen, so that it keeps its event.
TEST_F(KeysTest, EachShippedRowNamesItsKeyAndItsCommand) {
  ASSERT_NO_FATAL_FAILURE(StartUp());
  TPageKeysSelector* page = Open();
  ASSERT_NE(page, nullptr);
  const auto combos = page->Combos();
  ASSERT_EQ(combos.size(), 11u);
  const struct {
    const char* title;
    const char* command;
    bool chosen;
  } rows[] = {{"Up arrow:", "Zoom in", true},       {"Down arrow:", "Zoom out", true}, {"Enter:", "Menu", false},
              {"Menu key:", "Menu", false},         {"Left soft key:", "Menu", false}, {"Escape:", "Back", false}};
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].title);
    TPDAUIEngineElement* title = static_cast<TPDAUIEngineElementBox*>(combos[i]->parent)->FindElementById(
        DString("lblElementTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title->label.Get_str(), rows[i].title);
    EXPECT_STREQ(combos[i]->value.Get_str(), rows[i].command);
    EXPECT_EQ(combos[i]->GetSelectedIndex() >= 0, rows[i].chosen);
  }
  // The row after the power key's opens a file on the map.
  EXPECT_EQ(combos[8]->numericTag, 115);
  EXPECT_STREQ(static_cast<TPDAUIEngineElementBox*>(combos[8]->parent)
                   ->FindElementById(DString("lblElementTitle"))
                   ->label.Get_str(),
               "Open key (F4):");
  EXPECT_STREQ(combos[8]->value.Get_str(), "Open file");
  // Confirmed unchanged, the event rows keep their events.
  ASSERT_NO_FATAL_FAILURE(Choose(*page, 0, kCmdView3D));
  Tap(*page->OkButton(), 100);
  const std::string file = Read();
  for (const char* kept : {"command=\"showMenu\"", "command=\"cancel\""}) {
    EXPECT_NE(file.find(kept), std::string::npos) << kept;
  }
}

// A row's list, opened by a tap, shows the offered commands in the row's
// own type size and colours.
TEST_F(KeysTest, ARowsListOpensReadableAndATapChooses) {
  ASSERT_NO_FATAL_FAILURE(StartUp());
  TPageKeysSelector* page = Open();
  ASSERT_NE(page, nullptr);
  TPDAUIEngineElementComboBox* combo = page->Combos().at(1);
  Tap(*combo);
  ASSERT_TRUE(combo->ListOpen());
  TPDAUIEngineElementListBox* list = combo->list;
  EXPECT_EQ(list->parent, combo);
  EXPECT_GE(list->font.size, combo->font.size);
  ASSERT_EQ(list->items.Count(), static_cast<int>(page->Offered().size()));
  // The list is painted: its rows' text stands out from its background.
  Engine().Invalidate(1);
  zw_display::RunPending();
  const zw_display::Frame frame = zw_display::ReadFrame(app->mainWindow);
  // An open list is a popup of the page, placed in screen pixels.
  const TRectIG r(list->x, list->y, list->x + list->width, list->y + list->height);
  ASSERT_GT(r.Height(), 2 * list->rowHeight);
  const TColorIG background = list->style.backgrounds[TPDAUIEngineElement::kStateNormal].color;
  const auto brightness = [](const TColorIG& c) { return (c.red * 3 + c.green * 6 + c.blue) / 10; };
  int text = 0, back = 0;
  for (int y = std::max(0, r.top); y < std::min(frame.height, r.bottom); ++y) {
    for (int x = std::max(0, r.left); x < std::min(frame.width, r.right); ++x) {
      const uint32_t p = frame.pixels[static_cast<size_t>(y) * frame.width + x];  // 0x00RRGGBB
      const TColorIG pixel(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p));
      text += std::abs(brightness(pixel) - brightness(background)) > 100 ? 1 : 0;
      back += pixel.SameRGB(background) ? 1 : 0;
    }
  }
  EXPECT_GT(text, 200) << "the rows' text";
  EXPECT_GT(back, r.Width() * r.Height() / 4) << "the list's own background";
}

// A row's open list has rows a finger high and ends above the OK and
// Cancel buttons, with room for four rows: under the first row, and over
// the last one (brought up by a drag), which has no room below it. A tap
// on the title closes it.
TEST_F(KeysTest, AnOpenListHasFingerHighRowsAndLeavesTheButtonsInView) {
  ASSERT_NO_FATAL_FAILURE(StartUp());
  TPageKeysSelector* page = Open();
  ASSERT_NE(page, nullptr);
  TRectIG buttons;
  page->OkButton()->GetAbsoluteRect(buttons);
  TPDAUIEngineElement* title = page->FindElementByTag(DString("label"));
  ASSERT_NE(title, nullptr);
  for (const bool lastRow : {false, true}) {
    SCOPED_TRACE(lastRow ? "the last row" : "the first row");
    if (lastRow) {
      ASSERT_NO_FATAL_FAILURE(DragDownTheRowsEdge(*page));
    }
    TPDAUIEngineElementComboBox* combo = lastRow ? page->Combos().back() : page->Combos().front();
    Tap(*combo);
    ASSERT_TRUE(combo->ListOpen());
    const TPDAUIEngineElementListBox& list = *combo->list;
    EXPECT_GE(list.rowHeight, 40);
    EXPECT_GE(list.height, 4 * list.rowHeight);
    EXPECT_LE(list.y + list.height, buttons.top) << "the list runs over the buttons";
    Tap(*title);
    EXPECT_FALSE(combo->ListOpen());
  }
  EXPECT_FALSE(page->Modified());
}

// The user's way to the last key, the volume-down key, which works on every
// page: a drag down the rows' right edge brings its row up, a tap opens its
// list, a tap on "Tools" there chooses it and OK writes it. After a new
// start the key opens the tools menu on the status page, which gets it no
// other way.
TEST_F(KeysTest, ACommandTappedInTheOpenListIsTheKeysAfterANewStart) {
  ASSERT_NO_FATAL_FAILURE(StartUp());
  TPageKeysSelector* page = Open();
  ASSERT_NE(page, nullptr);
  auto* rows = dynamic_cast<TPDAUIEngineElementBox*>(page->FindElementById(DString("rptRepeater"), true));
  ASSERT_NE(rows, nullptr);
  TRectIG shown, last;
  rows->GetAbsoluteRect(shown);
  const auto combos = page->Combos();
  const auto volumeDown = std::find_if(combos.begin(), combos.end(), [](const TPDAUIEngineElementComboBox* c) {
    return c->numericTag == 118;
  });
  ASSERT_NE(volumeDown, combos.end());
  TPDAUIEngineElementComboBox* combo = *volumeDown;
  combo->GetAbsoluteRect(last);
  ASSERT_GT(last.bottom, shown.bottom) << "the last row fits without a drag";
  ASSERT_NO_FATAL_FAILURE(DragDownTheRowsEdge(*page));
  combo->GetAbsoluteRect(last);
  ASSERT_LE(last.bottom, shown.bottom) << "the drag did not bring the last row up";

  Tap(*combo);
  ASSERT_TRUE(combo->ListOpen());
  const auto& offered = page->Offered();
  const int index = static_cast<int>(std::find(offered.begin(), offered.end(), kCmdTools) - offered.begin());
  ASSERT_NO_FATAL_FAILURE(TapRow(*combo->list, index));
  EXPECT_FALSE(combo->ListOpen());
  EXPECT_EQ(combo->GetSelectedIndex(), index);
  EXPECT_STREQ(combo->value.Get_str(), "Tools");
  ASSERT_TRUE(page->OkButton()->enabled);
  Tap(*page->OkButton(), 100);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  const std::string file = Read();
  const size_t row = file.find("key=\"118\"");
  ASSERT_NE(row, std::string::npos) << file;
  EXPECT_NE(file.find("ZunteEngCommand:" + std::to_string(kCmdTools), row), std::string::npos) << file;

  app.reset();
  zw_display::Reset();
  ASSERT_TRUE(zw_display::UseBackend("headless"));
  ASSERT_NO_FATAL_FAILURE(StartUp());
  ASSERT_NE(RunCommand<TPageStatus>(kCmdStatus), nullptr);
  zw_display::KeyDown(app->mainWindow, 118);
  Pump(100);
  zw_display::KeyUp(app->mainWindow, 118);
  Pump(200);
  EXPECT_NE(dynamic_cast<TPageToolsMenu*>(Engine().TopPage()), nullptr);
}

TEST_F(KeysTest, RowsOfAKeyWhoseHeldActionRepeatsAreDisabled) {
  // A key with a held (repeating) and a plain definition.
  std::ofstream(KeyFile(), std::ios::binary | std::ios::trunc)
      << "<keysDefinitions>\n"
         "<keyDefinition key=\"38\" when=\"pressed\" command=\"\" editable=\"true\" title=\"Up pressed\"/>\n"
         "<keyDefinition key=\"38\" when=\"unpress\" command=\"ZunteEngCommand:269\" editable=\"true\" title=\"Up\"/>\n"
         "<keyDefinition key=\"40\" when=\"unpress\" command=\"showMenu\" editable=\"true\" title=\"Down\"/>\n"
         "<keyDefinition key=\"13\" when=\"unpress\" command=\"cancel\" editable=\"false\" title=\"Hidden\"/>\n"
         "</keysDefinitions>\n";
  ASSERT_NO_FATAL_FAILURE(StartUp());
  TPageKeysSelector* page = Open();
  ASSERT_NE(page, nullptr);
  const auto combos = page->Combos();
  ASSERT_EQ(combos.size(), 3u);
  // The held row offers only repeating commands, the others only the rest.
  const auto& offered = page->Offered();
  for (size_t i = 0; i < offered.size(); ++i) {
    const int id = offered[i];
    const bool repeats = id != -1 && app->engineInterface.ComandaRepetitiva(id);
    EXPECT_EQ(combos[0]->list->items.At(static_cast<int>(i))->enabled, id == -1 || repeats) << id;
    EXPECT_EQ(combos[1]->list->items.At(static_cast<int>(i))->enabled, id == -1 || !repeats) << id;
  }
  // The menu event shows by the menu command's name, with no choice.
  EXPECT_STREQ(combos[2]->value.Get_str(), "Menu");
  EXPECT_EQ(combos[2]->GetSelectedIndex(), -1);
  ASSERT_NO_FATAL_FAILURE(Choose(*page, 0, kCmdZoomIn));
  EXPECT_FALSE(combos[1]->enabled);
  EXPECT_TRUE(combos[0]->enabled);
  EXPECT_TRUE(combos[2]->enabled);
  // Confirmed: the unchanged row keeps its text.
  Tap(*page->OkButton(), 100);
  const auto& definitions = Engine().keysManager.definitions;
  EXPECT_STREQ(definitions.At(definitions.BaseIndex())->command.Get_str(), "ZunteEngCommand:101");
  EXPECT_STREQ(definitions.At(definitions.BaseIndex() + 2)->command.Get_str(), "showMenu");
}

TEST_F(KeysTest, CancelAsksOnlyAfterAChangeAndNoKeepsThePage) {
  ASSERT_NO_FATAL_FAILURE(StartUp());
  TPageKeysSelector* page = Open();
  ASSERT_NE(page, nullptr);
  TPDAUIEngineCommand cancel(nullptr, "cancel");
  page->OnCommand(cancel);
  Pump(100);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());

  page = Open();
  ASSERT_NE(page, nullptr);
  ASSERT_NO_FATAL_FAILURE(Choose(*page, 0, kCmdView3D));
  for (const int answer : {TPageMessageBox::kNo, TPageMessageBox::kYes}) {
    SCOPED_TRACE(answer);
    TPDAUIEngineCommand again(nullptr, "cancel");
    page->OnCommand(again);
    Pump(100);
    auto* question = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
    ASSERT_NE(question, nullptr);
    EXPECT_STREQ(question->text.Get_str(), Engine().GetTranslatedText(DString("{E318}")).Get_str());
    TPDAUIEngineCommand reply(nullptr, answer == TPageMessageBox::kYes ? "yes" : "no");
    question->OnCommand(reply);
    Pump(100);
    if (answer == TPageMessageBox::kNo) {
      ASSERT_EQ(Engine().TopPage(), page);
      EXPECT_EQ(page->Combos()[0]->value.Strcmp("3D view"), 0);
    }
  }
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  // The live definitions are as they were.
  const auto& definitions = Engine().keysManager.definitions;
  EXPECT_STREQ(definitions.At(definitions.BaseIndex())->command.Get_str(), "ZunteEngCommand:101");
}

TEST_F(KeysTest, AKeyFileThatCannotBeWrittenIsKeptAndThePageStays) {
  ASSERT_NO_FATAL_FAILURE(StartUp());
  const std::string before = Read();
  // The new file is written beside the old one first: the disk fills up
  // while it is written.
  SetSaveFailureAfterBytes(10);
  TPageKeysSelector* page = Open();
  ASSERT_NE(page, nullptr);
  ASSERT_NO_FATAL_FAILURE(Choose(*page, 0, kCmdView3D));
  Tap(*page->OkButton(), 100);
  auto* error = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  ASSERT_NE(error, nullptr);
  EXPECT_NE(Text(error->text).find("WfKeys.cxml"), std::string::npos);
  EXPECT_NE(Text(error->text).find(data.Native("ZunteWayfen/WfKeys.cxml") + " could not be saved: "), std::string::npos)
      << "the file as the user finds it, and why: " << Text(error->text);
  EXPECT_EQ(Read(), before);
  // The keys in force stay as they were written, not as they were chosen.
  const auto& definitions = Engine().keysManager.definitions;
  EXPECT_STREQ(definitions.At(definitions.BaseIndex())->command.Get_str(), "ZunteEngCommand:101");
  error->Close(0);
  Pump(100);
  EXPECT_EQ(Engine().TopPage(), page);
  SetSaveFailureAfterBytes(-1);
  Tap(*page->OkButton(), 100);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_NE(Read().find("ZunteEngCommand:" + std::to_string(kCmdView3D)), std::string::npos);
}

// The pages on the fixed June morning, with the shipped menus.
class SkinPictures : public PictureTest {
 protected:
  void Command(int id) {
    app->ExecuteAppCommand(id, nullptr, -1, "");
    Advance(300);
  }
  void LoadSkin(const char* name) {
    DString skin(name);
    DString error;
    TPDAUIEngineSkinSettings& s = Engine().skinSettings;
    ASSERT_TRUE(Engine().LoadSkin(skin, DString(s.themeName), DString(s.secondThemeName), DString(s.themeName), error))
        << error.Get_str();
    app->engineInterface.Config().skinName.SetValor(name);
    app->MainPage()->MarkForReload();
    Advance(300);
  }
  void CloseTop() {
    Engine().TopPage()->Close(0);
    Advance(300);
  }
  void ShowMenu() {
    TPDAUIEngineCommand event(nullptr, "showMenu");
    app->MainPage()->MapPage()->OnCommand(event);
    Advance(300);
  }
};

TEST_F(SkinPictures, TheSystemPages) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  ASSERT_TRUE(Engine().keysManager.LoadKeyDefinitions(DString(ZW_SHIPPED_KEYS)));
  Command(kCmdSkins);
  ASSERT_NE(dynamic_cast<TPageMenuSkinManager*>(Engine().TopPage()), nullptr);
  ExpectPicture("skin-manager");
  CloseTop();
  Command(kCmdHardwareKeys);
  ASSERT_NE(dynamic_cast<TPageKeysSelector*>(Engine().TopPage()), nullptr);
  ExpectPicture("keys-selector");
  CloseTop();
  Command(kCmdInterfaceStatus);
  ASSERT_NE(dynamic_cast<TPageUIEngineStatus*>(Engine().TopPage()), nullptr);
  ExpectPicture("interface-status");
}

TEST_F(SkinPictures, TheDarkStatusPage) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  ASSERT_NO_FATAL_FAILURE(LoadSkin("darkness.cskin"));
  Command(kCmdStatus);
  auto* status = dynamic_cast<TPageStatus3*>(Engine().TopPage());
  ASSERT_NE(status, nullptr);
  ExpectPicture("status-darkness");
  // Every item has its icon; the title-and-icon rows show no bar.
  auto* items = dynamic_cast<TPDAUIEngineElementBox*>(status->FindElementById(DString("boxStatusItems")));
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->ChildCount(), 5);
  for (int i = 0; i < items->ChildCount(); ++i) {
    auto* item = dynamic_cast<TPDAUIEngineElementBox*>(items->ChildAt(i));
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item->FindElementById(DString("imgStatusItemIcon"))->imageBitmap, nullptr) << i;
    EXPECT_EQ(item->FindElementById(DString("boxStatus"))->visible, i < 2) << i;
  }
  // Its tools button opens the tools menu once.
  const int pages = Engine().PageCount();
  TPDAUIEngineCommand tools(nullptr, "showToolsMenu");
  status->OnCommand(tools);
  Advance(300);
  ASSERT_NE(dynamic_cast<TPageToolsMenu*>(Engine().TopPage()), nullptr);
  EXPECT_EQ(Engine().PageCount(), pages + 1);
}

TEST_F(SkinPictures, TheMenusOfTheMenuSkins) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  const struct {
    const char* skin;
    const char* picture;
  } cases[] = {{"darkness.cskin", "menu-darkness"}, {"android.cskin", "menu-list"}, {"duredi.cskin", "menu-bottom-bar"}};
  // A list of groups; the bottom bar shows the engine's own groups.
  TVectorComandas* root = app->engineInterface.ListaComandas(TZuntemapEngineInterface::kMenuOnRoad);
  root->Vacia();
  TVectorComandas& find = root->Anyade_Comanda(kCmdFindAddress)->SubLista();
  for (int id : {kCmdFindAddress, kCmdMyDestinations, kCmdHistory, kCmdChooseOnMap, kCmdItinerary}) find.Anyade_Comanda(id);
  TVectorComandas& tools = root->Anyade_Comanda(kCmdTools)->SubLista();
  for (int id : {kCmdSatellites, kCmdScreenshot, kCmdHardwareKeys, kCmdSkins, kCmdLanguage, kCmdSettings, kCmdAbout}) {
    tools.Anyade_Comanda(id);
  }
  TVectorComandas& files = root->Anyade_Comanda(kCmdRecentFiles)->SubLista();
  for (int id : {kCmdRecentFiles, kCmdSave}) files.Anyade_Comanda(id);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.skin);
    ASSERT_NO_FATAL_FAILURE(LoadSkin(c.skin));
    app->MatchMenusToSkin();
    ShowMenu();
    ASSERT_NE(Engine().TopPage(), app->MainPage());
    ExpectPicture(c.picture);
    Engine().ClosePagesUntilFirst();
    Advance(300);
  }
}


// The quoted "page..." names of a text: a quote, "page" or "Page", a
// capital, then letters, digits and underscores up to the closing quote.
void AddQuotedPageNames(const std::string& text, std::set<std::string>& names) {
  const auto isNameChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
  for (size_t quote = text.find('"'); quote != std::string::npos; quote = text.find('"', quote + 1)) {
    const size_t start = quote + 1;
    if (start + 4 >= text.size() || (text[start] != 'p' && text[start] != 'P')) continue;
    if (text.compare(start + 1, 3, "age") != 0 || !std::isupper(static_cast<unsigned char>(text[start + 4]))) continue;
    size_t end = start + 4;
    while (end < text.size() && isNameChar(text[end])) ++end;
    if (end < text.size() && text[end] == '"') names.insert(text.substr(start, end - start));
  }
}

// The names of pages the program's code loads: every quoted "page..." name
// in its sources. A picture of that name in the skin is not a page.
std::set<std::string> PageNamesInSources() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(ZW_APP_SOURCES)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    AddQuotedPageNames(text, names);
  }
  return names;
}

// Quoted names that no skin holds as a page file: page ids only compared
// with, events, and the stems of numbered pictures.
const std::set<std::string> kNotPageFiles = {
    "pageCharts",                 // a page id the graph broadcast also serves
    "PageChat",                   // the chat page's id; its layout is pageChat
    "pageSizeChanged",            // an event
    "pageMenuIcon",               // the stem of the commands' icons
    "pagePolivalentDataTemplate", // the stem of the layout templates' pictures
    "pageHelpAboutDetail1",       // pictures the about page shows when a skin has them
    "pageHelpAboutDetail2",
    "pageMenuButtonCheck",        // the tools menu's check mark, a picture no skin has yet
};

// Pages that only skins of one kind load: the skin's name holds the kind.
const struct {
  const char* kind;
  std::set<std::string> pages;
} kSkinKindPages[] = {
    {"darkness", {"pageMenu3", "pageStatus3", "pagePolivalentData3"}},
    {"duredi", {"pageMenuDuredi"}},
    {"android", {"pageMenuRaw"}},
};

bool LoadedInSkin(const std::string& page, const std::string& skin) {
  for (const auto& kind : kSkinKindPages) {
    if (kind.pages.count(page) != 0) return skin.find(kind.kind) != std::string::npos;
  }
  return true;
}

bool IsPicture(const std::filesystem::path& skins, const std::string& skin, const std::string& fallback,
               const std::string& name) {
  for (const std::string& folder : {skin, fallback, std::string("base")}) {
    for (const char* ext : {".png", ".svg", ".cbmp"}) {
      if (std::filesystem::exists(skins / folder / (name + ext))) return true;
    }
  }
  return false;
}

// Every page the code loads is found, as the page loader looks for it, in
// every shipped skin (or the skins it falls back to), upright and on its
// side, and its XML parses.
TEST_F(SkinPictures, EveryPageTheProgramLoadsIsInEveryShippedSkinAtBothScreenSizes) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  const std::set<std::string> names = PageNamesInSources();
  ASSERT_GT(names.size(), 50u) << "the page names were not found in " << ZW_APP_SOURCES;
  ASSERT_EQ(names.count("pagePolivalentData3"), 1u);
  const std::filesystem::path skins =
      std::filesystem::read_symlink("/proc/self/exe").parent_path() / "symbols" / "skins";
  std::vector<std::string> shipped;
  for (const auto& entry : std::filesystem::directory_iterator(skins)) {
    const std::string name = entry.path().filename().string();
    if (name != "base" && std::filesystem::exists(entry.path() / "skin.xml")) shipped.push_back(name);
  }
  ASSERT_GE(shipped.size(), 4u);
  TPDAUIEngineResourceManager& resources = app->MainPage()->resources;
  int checked = 0;
  for (const std::string& skin : shipped) {
    ASSERT_NO_FATAL_FAILURE(LoadSkin(skin.c_str()));
    const std::string fallback = Engine().skinSettings.defaultSkinName.Get_str();
    for (uint8_t landscape : {0, 1}) {
      Engine().skinSettings.landscape = landscape;
      for (const std::string& page : names) {
        if (kNotPageFiles.count(page) != 0 || !LoadedInSkin(page, skin) || IsPicture(skins, skin, fallback, page)) {
          continue;
        }
        SCOPED_TRACE(skin + (landscape ? " landscape: " : " portrait: ") + page);
        DString file((page + ".xml").c_str());
        DString error;
        const DString text = resources.ReadSkinTextFile(file, &error);
        ASSERT_FALSE(text.IsEmpty()) << "no page file: " << error.Get_str();
        std::string buffer(text.Get_str());
        TPDAUIEngineXml root;
        EXPECT_TRUE(root.Parse(&buffer[0])) << Text(file) << " does not parse";
        ++checked;
      }
    }
    Engine().skinSettings.landscape = 0;
  }
  EXPECT_GT(checked, 400);
}

}  // namespace

// The skin chosen on the manager is the skin of the next start, and the
// default chosen again is too.
TEST_F(SkinPagesTest, TheSkinChosenOnTheManagerIsTheSkinOfTheNextStart) {
  for (const char* chosen : {"android.cskin", "default.cskin"}) {
    SCOPED_TRACE(chosen);
    ASSERT_NO_FATAL_FAILURE(StartUp());
    ASSERT_NO_FATAL_FAILURE(SwitchSkin(chosen));
    TearDown();
    SetUp();
    ASSERT_NO_FATAL_FAILURE(StartUp());
    EXPECT_TRUE(TPageMenuSkinManager::IsSkinInUse(DString(chosen), Engine().skinSettings.skinName))
        << Text(Engine().skinSettings.skinName);
    TearDown();
    SetUp();
  }
}
