// The tool-bar buttons selector, the map's tool-bar page, the tools menu,
// the satellites page and the track graph, through the running program.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AppTesting.h"
#include "Comandas.h"
#include "ComandasXml.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "DatosZuntemap.h"
#include "ElementosGPS.h"
#include "SafeSave.h"
#include "VisorPocket.h"
#include "VisorZuntemap.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "elements/PDAUIEngineElementMenu.h"
#include "elements/PDAUIEngineElementMenuItem.h"
#include "elements/PDAUIEngineElementProgressBar.h"
#include "pages/dialogs/PageContextMenu.h"
#include "pages/dialogs/PageListas.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/map/PageSatellites.h"
#include "pages/map/PageTrackGraph.h"
#include "pages/menu/PageMapToolbar.h"
#include "pages/menu/PageMenu.h"
#include "pages/menu/PageToolbarButtonsSelector.h"
#include "pages/menu/PageToolsMenu.h"
#include "widgets/UserControlGraficas_2011B.h"

namespace {

// The receiver's fix state of a precise position.
constexpr int kFixPrecise = 5;

// A fixture for tests that drive the whole program: each opens a page by a command or by handing a
// built page to the engine, lets time pass, then acts on its elements and checks
// Engine().TopPage(). The helpers look up the list, the map page and the rows on every call and
// keep nothing, so they still work after RestartApplication has replaced app.
class ToolBarPictures : public PictureTest {
 protected:
  // The tool bar in force (the on-road one at first).
  TVectorComandas& ToolBar() { return *TPageToolbarButtonsSelector::ChosenList(app->EngineDoor()); }
  // The path comes from the list in force, so it needs a living app. A test that writes the file
  // during a restart must take the path beforehand.
  std::string ToolBarFile() { return EngineNativePath(ToolBar().FilePath().Get_str()); }

  // The command ids on the map page's main tool bar, in order.
  std::vector<int> MapToolBar() {
    // Reads the elements built on the map page, not the stored list, so it shows whether a change
    // has reached the screen. A missing page or bar gives an empty vector, which then fails the
    // caller's comparison instead of crashing.
    std::vector<int> ids;
    TPageMap* map = app->MainPage() != nullptr ? app->MainPage()->MapPage() : nullptr;
    auto* bar = map != nullptr ? dynamic_cast<TPDAUIEngineElementBox*>(map->Element(TPageMap::kTlbMainToolBar))
                               : nullptr;
    if (bar == nullptr) return ids;
    for (int i = 0; i < bar->ChildCount(); ++i) {
      auto* entry = dynamic_cast<TPDAUIEngineElementMenuItem*>(bar->ChildAt(i));
      if (entry != nullptr && entry->command != nullptr) ids.push_back(entry->command->idComanda);
    }
    return ids;
  }

  // Copied to a std::vector so that EXPECT_EQ can compare the order as well as the content, and
  // print both sides on a failure.
  static std::vector<int> Ids(const VectorS<int>& ids) {
    std::vector<int> out;
    for (int i = 0; i < ids.Count(); ++i) out.push_back(*ids.At(i));
    return out;
  }

  // Gives null when another page is on top, so callers assert the result. The engine owns the
  // page, and the pointer must not be used once the page has closed.
  TPageToolbarButtonsSelector* OpenSelector() {
    app->ExecuteAppCommand(kCmdToolBarButtons, nullptr, -1, nullptr);
    PassTime(300);
    return dynamic_cast<TPageToolbarButtonsSelector*>(Engine().TopPage());
  }

  // The row of the command (a shown one), or null.
  static TPDAUIEngineElementBox* Row(TPageToolbarButtonsSelector& page, int command) {
    // A row is known by the command id in its numericTag, not by its position, so it is found
    // wherever a move has put it. Hidden rows count as absent. The tests call this again for each
    // step instead of keeping a row across a change.
    auto* rows = dynamic_cast<TPDAUIEngineElementBox*>(page.RowsBox());
    for (int i = 0; rows != nullptr && i < rows->ChildCount(); ++i) {
      auto* row = dynamic_cast<TPDAUIEngineElementBox*>(rows->ChildAt(i));
      if (row != nullptr && row->visible && row->numericTag == command) return row;
    }
    return nullptr;
  }
  // The id must name an element inside the row, because the result is dereferenced without a
  // check.
  static TPDAUIEngineElement& Part(TPDAUIEngineElementBox& row, const char* id) {
    return *row.FindElementById(DString(id));
  }

  // A new application object on the same data folder, up to its main page.
  // between: what happens while the program is not running.
  void RestartApplication(const std::function<void()>& between = nullptr) {
    // The old application must be gone before between runs: whatever it writes while closing then
    // cannot replace the files that between puts in the folder, and the new one has not read them
    // yet. Every page, list or track pointer taken before this line is dead afterwards.
    app.reset();
    if (between) between();
    zw_display::Reset();
    // The display was reset just above, so its backend has to be chosen again before the
    // application starts.
    ASSERT_TRUE(zw_display::UseBackend(InWindow() ? "sdl" : "headless"));
    Start(u"", false);
    ASSERT_EQ(started, 1);
    ASSERT_EQ(app->Run(), 0);
    // At most 100 rounds of 100 ms each. The language question can come up on the way to the main
    // page and would hold it back for good, so every round gives it a chance to be answered.
    for (int waited = 0; waited < 10000 && Engine().TopPage() != app->MainPage(); waited += 100) {
      PassTime(100);
      ASSERT_NO_FATAL_FAILURE(AnswerFirstStartLanguage());
    }
    ASSERT_EQ(Engine().TopPage(), app->MainPage()) << Engine().TopPage()->pageName.Get_str() << " "
                                                   << Engine().PageCount();
  }
};

// The tool bar of a fresh data folder. The order counts, since it is compared as a vector.
const std::vector<int> kDefaultBar = {kCmdZoomIn, kCmdZoomOut, kCmdView3D, kCmdAutoCentre, kCmdMenu};

// The order is checked three times: in the page's own selection, on the map right after "ok", and
// after a restart. The last one can only pass if the list was written to disk and read back.
TEST_F(ToolBarPictures, TheSelectorReordersAndChecksButtonsAndTheMapShowsThemAfterARestart) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  EXPECT_EQ(MapToolBar(), kDefaultBar);
  TPageToolbarButtonsSelector* page = OpenSelector();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Ids(page->Selected()), kDefaultBar);
  // The first row has no way up and the last no way down.
  TPDAUIEngineElementBox* first = Row(*page, kCmdZoomIn);
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(Part(*first, "btnMoveUp").visible);
  EXPECT_TRUE(Part(*first, "btnMoveDown").visible);
  // kCmdMenu is the last of the five chosen commands. The page also has rows for commands that are
  // not chosen, such as kCmdTrackRecord, but a chosen one cannot be moved down among them.
  EXPECT_FALSE(Part(*Row(*page, kCmdMenu), "btnMoveDown").visible);
  ExpectPicture("toolbar-selector");

  // From in, out, 3D, centre, menu: moving out up gives out, in, 3D, centre, menu; unchecking 3D
  // leaves out, in, centre, menu; checking the track recorder appends it after menu. A newly
  // checked command goes to the end of the chosen ones, whatever its row was.
  Tap(Part(*Row(*page, kCmdZoomOut), "btnMoveUp"));
  Tap(Part(*Row(*page, kCmdView3D), "chkElement"));
  Tap(Part(*Row(*page, kCmdTrackRecord), "chkElement"));
  EXPECT_EQ(Ids(page->Selected()), (std::vector<int>{kCmdZoomOut, kCmdZoomIn, kCmdAutoCentre, kCmdMenu, kCmdTrackRecord}));
  EXPECT_TRUE(Part(*Row(*page, kCmdTrackRecord), "chkElement").checked);
  EXPECT_FALSE(Part(*Row(*page, kCmdView3D), "chkElement").checked);
  // Left and right on a focused check box move its row.
  page->SetFocus(&Part(*Row(*page, kCmdTrackRecord), "chkElement"));
  bool handled = false, none = false;
  // This key moves the row up: the track recorder goes from fifth to fourth and menu becomes the
  // last. handled was false before the call, so true shows that the page took the key.
  page->OnKeyDown(37, handled, none);
  EXPECT_TRUE(handled);
  const std::vector<int> chosen = {kCmdZoomOut, kCmdZoomIn, kCmdAutoCentre, kCmdTrackRecord, kCmdMenu};
  EXPECT_EQ(Ids(page->Selected()), chosen);
  // The first row goes no higher.
  page->SetFocus(&Part(*Row(*page, kCmdZoomOut), "chkElement"));
  page->OnKeyDown(37, handled, none);
  EXPECT_EQ(Ids(page->Selected()), chosen);

  Tap(*page->FindElementById(DString("btnOk")));
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_EQ(MapToolBar(), chosen);
  RestartApplication();
  EXPECT_EQ(MapToolBar(), chosen);
}

// The edits live in the page until "ok", so leaving without it must bring back the default bar.
// The first cancel comes with nothing changed and closes at once; the second comes after a move
// and asks.
TEST_F(ToolBarPictures, CancelAsksOnlyAfterAChange) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  TPageToolbarButtonsSelector* page = OpenSelector();
  ASSERT_NE(page, nullptr);
  Tap(*page->FindElementById(DString("btnCancel")));
  EXPECT_EQ(Engine().TopPage(), app->MainPage());

  page = OpenSelector();
  ASSERT_NE(page, nullptr);
  Tap(Part(*Row(*page, kCmdZoomIn), "btnMoveDown"));
  Tap(*page->FindElementById(DString("btnCancel")));
  auto* question = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  ASSERT_NE(question, nullptr);
  ASSERT_NE(TTestPeer::BtnNo(*question), nullptr);
  // "No" returns to the same page with the move still pending, which is why the next cancel asks
  // again.
  Tap(*TTestPeer::BtnNo(*question));
  EXPECT_EQ(Engine().TopPage(), page);
  Tap(*page->FindElementById(DString("btnCancel")));
  question = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  ASSERT_NE(question, nullptr);
  Tap(*TTestPeer::BtnYes(*question));
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_EQ(MapToolBar(), kDefaultBar);
}

TEST_F(ToolBarPictures, ADamagedStoredToolBarLoadsWhatIsSound) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  const std::string file = ToolBarFile();
  // Unknown ids, a repeat and far too many entries.
  TVectorComandas damaged("Tool bar", "unused", nullptr);
  damaged.Anyade_Comanda(99999);
  damaged.Anyade_Comanda(kCmdZoomIn);
  damaged.Anyade_Comanda(-7);
  damaged.Anyade_Comanda(kCmdZoomIn);
  damaged.Anyade_Comanda(kCmdSatellites);
  // Known, but no longer allowed on a tool bar: kept, and not offered.
  damaged.Anyade_Comanda(kCmdBack);
  // Even rounds add kCmdScreenshot and odd ones an unknown id, 30 of each. With the six entries
  // before them the file holds 66, of which four survive: the first kCmdZoomIn, kCmdSatellites,
  // kCmdBack and the first kCmdScreenshot.
  for (int i = 0; i < 60; ++i) damaged.Anyade_Comanda(kCmdScreenshot + (i % 2 == 0 ? 0 : 100000));
  // The ASSERT inside the lambda leaves only the lambda. The macro around the restart is what ends
  // the test if the file could not be written.
  ASSERT_NO_FATAL_FAILURE(RestartApplication([&] {
    DString error;
    ASSERT_TRUE(SaveFileSafely(file, ComandasToXml(damaged), error)) << error.Get_str();
  }));
  const std::vector<int> sound = {kCmdZoomIn, kCmdSatellites, kCmdBack, kCmdScreenshot};
  EXPECT_EQ(MapToolBar(), sound);
  TPageToolbarButtonsSelector* page = OpenSelector();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Ids(page->Selected()), sound);
  // kCmdBack is in the selection but has no row. The "ok" below must still store it, or a user
  // would lose an entry that the page never showed.
  EXPECT_EQ(Row(*page, kCmdBack), nullptr);
  ASSERT_NE(Row(*page, kCmdSatellites), nullptr);
  // "ok" stores the sound list, and the next start reads it as it is.
  Tap(*page->FindElementById(DString("btnOk")));
  EXPECT_EQ(MapToolBar(), sound);
  RestartApplication();
  EXPECT_EQ(MapToolBar(), sound);
  // More known commands than a bar holds: the first ones stay.
  TVectorComandas many;
  // The known ids are found by asking the engine for a name for each number, so the test depends
  // on no fixed list. The upper bound ends the search, and the assertion after it tells when fewer
  // than 40 were found.
  for (int id = 0; id < 10000 && many.Count() < 40; ++id) {
    DString name;
    if (app->engineInterface.NomComanda(id, name)) many.Anyade_Comanda(id);
  }
  ASSERT_EQ(many.Count(), 40);
  const int first = many.At(0)->idComanda;
  // The result is the number of entries removed. All 40 are known and distinct, so only the size
  // limit can remove any, and the cut is made at the end of the list.
  EXPECT_EQ(TPageToolbarButtonsSelector::KeepSoundCommands(many, app->EngineDoor()),
            40 - TPageToolbarButtonsSelector::kMaxButtons);
  ASSERT_EQ(many.Count(), TPageToolbarButtonsSelector::kMaxButtons);
  EXPECT_EQ(many.At(0)->idComanda, first);
}

TEST_F(ToolBarPictures, AFailedWriteKeepsTheStoredToolBarAndThePageOpen) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  // Saved first so that a file surely exists, whose bytes can be compared after the failed write.
  ASSERT_TRUE(ToolBar().GuardaXML());
  const std::string file = ToolBarFile();
  std::string stored;
  DString error;
  ASSERT_TRUE(ReadWholeFile(file, stored, 1 << 20, error));
  TPageToolbarButtonsSelector* page = OpenSelector();
  ASSERT_NE(page, nullptr);
  Tap(Part(*Row(*page, kCmdZoomIn), "chkElement"));
  // The folder cannot take the new file.
  const std::filesystem::path folder = std::filesystem::path(file).parent_path();
  const std::filesystem::path aside = folder.string() + ".aside";
  // With the folder moved away and a plain file under its name, no path below it can be created.
  // Unlike a change of permissions, this also stops a user who may write anywhere. The braces
  // close the blocker before the tap.
  std::filesystem::rename(folder, aside);
  { std::ofstream blocker(folder); }
  Tap(*page->FindElementById(DString("btnOk")));
  // The folder is put back before any assertion, so a failing check does not leave the data folder
  // broken. The blocker has to go first, since a directory cannot be renamed onto a plain file.
  std::filesystem::remove(folder);
  std::filesystem::rename(aside, folder);
  auto* box = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->type, TPageMessageBox::kError);
  Engine().ClosePage(box, true);
  EXPECT_EQ(Engine().TopPage(), page);
  std::string after;
  ASSERT_TRUE(ReadWholeFile(file, after, 1 << 20, error));
  EXPECT_EQ(after, stored);
  // The failed save must not reach the map either: both the file and the bar on screen keep the
  // old list, while the edit stays in the open page.
  EXPECT_EQ(MapToolBar(), kDefaultBar);
}

TEST_F(ToolBarPictures, TheMapToolBarPageRunsTheChosenCommand) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  // With this setting at 2, the tap sent below opens the tool-bar page.
  app->engineInterface.Config().tapAction.SetValor(2);
  TPageMap* map = app->MainPage()->MapPage();
  ASSERT_NE(map, nullptr);
  TPDAUIEngineCommand tap(map, "nextManuobreAction");
  map->OnCommand(tap);
  PassTime(300);
  auto* page = dynamic_cast<TPageMapToolbar*>(Engine().TopPage());
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->Menu(), nullptr);
  // One entry for each command of kDefaultBar, so child 0, tapped below, is kCmdZoomIn.
  ASSERT_EQ(page->Menu()->ChildCount(), 5);
  ExpectPicture("map-toolbar-page");
  // The first entry zooms the map in; the tool-bar page closes on its answer.
  TVisor_ZuntemapPocket& view = *app->engineInterface.visor;
  // The view keeps a record of the commands it ran. Clearing it here means that the single record
  // expected below comes from this tap, and shows that the tap ran its command once and not twice.
  view.BorraRegistros();
  Tap(*page->Menu()->ChildAt(0));
  PassTime(300);
  ASSERT_EQ(view.RegistroComandas().size(), 1u);
  EXPECT_EQ(view.RegistroComandas()[0].id, kCmdZoomIn);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
}

TEST_F(ToolBarPictures, TheToolsMenuRunsACommandOnTheSelectedObject) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  TElementoGPS* track = app->engineInterface.Datos().GetCarpetaTracks()->Hijo(0);
  ASSERT_NE(track, nullptr);
  // The tools command takes no object of its own here, so the selection is what ties the menu to
  // this track. The owner check at the end shows that the same track came through to the opened
  // list.
  app->engineInterface.visor->SetObjetoSeleccionado(track);
  app->ExecuteAppCommand(kCmdTools, nullptr, -1, nullptr);
  PassTime(300);
  auto* tools = dynamic_cast<TPageToolsMenu*>(Engine().TopPage());
  ASSERT_NE(tools, nullptr);
  TPDAUIEngineElementListBox* list = tools->MainList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->items.Count(), 4);
  EXPECT_EQ(list->items.At(0)->label.Strcmp("Properties"), 0);
  ExpectPicture("tools-menu");
  // The last tool lists the object's elements: it runs once the menu is gone.
  list->selectedIndex = 3;
  TPDAUIEngineCommand chosen(list, "menuItemClicked");
  tools->OnCommand(chosen);
  PassTime(300);
  auto* elements = dynamic_cast<TPageListas*>(Engine().TopPage());
  ASSERT_NE(elements, nullptr);
  EXPECT_EQ(elements->owner, track);
}

// The engine deletes the object of an open tools menu: the menu runs no
// tool on it, whether the engine's notice comes first or the tap does.
TEST_F(ToolBarPictures, TheToolsMenuOfADeletedObjectClosesAndRunsNothing) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  // Each pass deletes the first track of the folder, so the second pass works on another one and
  // the folder must hold at least two.
  for (const bool noticeFirst : {true, false}) {
    SCOPED_TRACE(noticeFirst ? "notice first" : "tap first");
    TElementoGPS* track = app->engineInterface.Datos().GetCarpetaTracks()->Hijo(0);
    ASSERT_NE(track, nullptr);
    // The page is built by hand to give it the track directly. The raw pointer is taken before the
    // move, because OpenPage takes over the ownership.
    auto ownedTools = std::make_unique<TPageToolsMenu>(app.get(), track, 0);
    TPageToolsMenu* tools = ownedTools.get();
    Engine().OpenPage(std::move(ownedTools));
    PassTime(300);
    ASSERT_EQ(Engine().TopPage(), tools);
    TPDAUIEngineElementListBox* list = tools->MainList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->items.Count(), 4);
    // The menu still holds the address of this track. From here on it may compare or forget that
    // address but must not read through it.
    delete track;
    if (noticeFirst) {
      // The notice is only queued here; the page gets it while time passes below.
      Engine().PostEvent(TPDAUIEngineCommand(nullptr, "zunteEngine_datosModificados"));
      PassTime(300);
    } else {
      // The last tool would list the object's elements.
      list->selectedIndex = 3;
      // No time passes between the deletion and this choice, so the menu has had no notice and
      // must find out for itself that its object is gone.
      TPDAUIEngineCommand chosen(list, "menuItemClicked");
      tools->OnCommand(chosen);
      PassTime(300);
    }
    EXPECT_EQ(Engine().TopPage(), app->MainPage());
  }
}

TEST_F(ToolBarPictures, TheToolsMenuListsWhatTheEngineShowsAndLeavesOutSeparators) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  TVisor_ZuntemapPocket& view = *app->engineInterface.visor;
  TVisor_ZuntemapPocket::TEstadoComanda hidden, disabled, ticked;
  // Each state alters only the fields under test and leaves the others at their defaults. They are
  // set before the page opens, since the list is built from them.
  hidden.visible = false;
  disabled.enabled = false;
  ticked.kind = 1;
  ticked.checked = true;
  view.SetEstadoComanda(kCmdNewDestination, "", disabled);
  view.SetEstadoComanda(kCmdSaveTrack, "", hidden);
  view.SetEstadoComanda(kCmdTrackRecord, "", ticked);
  TVectorComandas tools;
  ASSERT_TRUE(app->engineInterface.GetTools(&tools, nullptr, 0));
  // The expected rows come from the engine's own tools: separators and the hidden kCmdSaveTrack
  // are left out, while the disabled kCmdNewDestination stays. The checks below rely on that one
  // being row 0 and on the ticked kCmdTrackRecord being row 3.
  std::vector<DString> expected;
  for (int i = 0; i < tools.Count(); ++i) {
    const TItemComanda& item = *tools.At(i);
    if (item.idComanda == kCmdSeparator || item.idComanda == kCmdSaveTrack) continue;
    expected.push_back(item.Nombre());
  }
  auto ownedPage = std::make_unique<TPageToolsMenu>(app.get(), nullptr, 0);
  TPageToolsMenu* page = ownedPage.get();
  // Set before the page opens, because it acts while the page loads.
  page->focusToFirstVisibleElementOnLoad = true;
  Engine().OpenPage(std::move(ownedPage));
  PassTime(300);
  ASSERT_EQ(Engine().TopPage(), page);
  TPDAUIEngineElementListBox* list = page->MainList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->items.Count(), static_cast<int>(expected.size()));
  for (int i = 0; i < list->items.Count(); ++i) {
    const TPDAUIEngineElementListBox::ListBoxItem& row = *list->items.At(i);
    SCOPED_TRACE(row.label.Get_str());
    EXPECT_EQ(row.label.Strcmp(expected[static_cast<size_t>(i)].Get_str()), 0);
    EXPECT_EQ(row.enabled, i != 0);
    if (i == 3) {
      EXPECT_TRUE(row.checkBoxShown && row.checked != 0);
    }
  }
  // The disabled first row is not the first choice, and cannot be chosen.
  EXPECT_EQ(list->selectedIndex, 1);
  // Forces the selection onto the disabled row, which the page itself had passed over. The page
  // staying open shows that the choice ran nothing.
  list->selectedIndex = 0;
  TPDAUIEngineCommand chosen(list, "menuItemClicked");
  page->OnCommand(chosen);
  PassTime(300);
  EXPECT_EQ(Engine().TopPage(), page);
  Tap(*page->FindElementById(DString("btnCancel")));
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
}

TEST_F(ToolBarPictures, TheSatellitesPageShowsTheSimulatedReceiver) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  app->ExecuteAppCommand(kCmdSatellites, nullptr, -1, nullptr);
  PassTime(300);
  auto* page = dynamic_cast<TPageSatellites*>(Engine().TopPage());
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->BarCount(), TPageSatellites::kBars);
  // The test parses the simulator's satellite text on its own, then compares the result with what
  // the page shows. More than three satellites are required so that the loop below has real bars
  // to compare.
  TMapaSatelites sky;
  const int seen = sky.Lee_Satelites(TGPSSimulado::Global().TextoSatelites().Get_str(), 1, false, 1.0f);
  ASSERT_GT(seen, 3);
  ASSERT_EQ(page->Satellites().satelites.Count(), seen);
  for (int i = 0; i < page->BarCount(); ++i) {
    SCOPED_TRACE(i);
    auto* bar = dynamic_cast<TPDAUIEngineElementProgressBar*>(page->Bar(i));
    ASSERT_NE(bar, nullptr);
    // Bars are filled from the left in the order of the text. With 8 satellites, bars 0 to 7 carry
    // a signal and a number, and bar 8 onwards must read 0 with an empty label.
    if (i < seen) {
      const TInfoSatelite& s = *sky.satelites.At(i);
      EXPECT_EQ(bar->value, static_cast<int>(s.senyal));
      DString number;
      number << s.numero;
      EXPECT_EQ(page->BarLabel(i)->label.Strcmp(number.Get_str()), 0);
    } else {
      EXPECT_EQ(bar->value, 0);
      EXPECT_TRUE(page->BarLabel(i)->label.IsEmpty());
    }
  }
  EXPECT_FALSE(page->Element(TPageSatellites::kLblPositionVariable1Value)->label.IsEmpty());
  ExpectPicture("satellites-page");

  // A precise fix: the precision reads "± <metres>m", the sign a UTF-8
  // character as the text is.
  TGPSSimulado::Global().SetFixState(kFixPrecise);
  // The page refreshes once a second, so 1100 ms surely covers one refresh with the new state.
  PassTime(1100);
  // The text is copied and the simulator set back before the assertions, since an assertion that
  // fails leaves the test at once and the simulator is shared by the whole process.
  const std::string precision = page->Element(TPageSatellites::kLblStatusPrecisionValue)->label.Get_str();
  TGPSSimulado::Global().SetFixState(-1);
  ASSERT_FALSE(precision.empty());
  // rfind with position 0 tests only for a prefix. The two bytes are the plus-minus sign in UTF-8;
  // the same sign as a single Latin-1 byte would not match.
  EXPECT_EQ(precision.rfind("\xC2\xB1 ", 0), 0u) << precision;
  EXPECT_EQ(precision.back(), 'm');

  // The receiver goes: no signal, no fix, no sky on the next second.
  TGPSSimulado::Global().Stop();
  PassTime(1100);
  ASSERT_EQ(Engine().TopPage(), page);
  for (int i = 0; i < page->BarCount(); ++i) {
    EXPECT_EQ(dynamic_cast<TPDAUIEngineElementProgressBar*>(page->Bar(i))->value, 0);
  }
  EXPECT_FALSE(page->Element(TPageSatellites::kBoxSkyContainer)->visible);
  EXPECT_EQ(page->Element(TPageSatellites::kLblStatusConnected)->label.Strcmp("No GPS"), 0);
  EXPECT_TRUE(page->Element(TPageSatellites::kLblStatusPrecisionValue)->label.IsEmpty());
  // Started again because later tests in the same process use this same simulator.
  TGPSSimulado::Global().Start();
  Tap(*page->Element(TPageSatellites::kBtnCancel));
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
}

TEST_F(ToolBarPictures, TheTrackGraphChartsTheTrackAndTakesTheZoomCommands) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  TElementoGPS* track = app->engineInterface.Datos().GetCarpetaTracks()->Hijo(0);
  ASSERT_NE(track, nullptr);
  // The track travels in the command itself, so the graph does not depend on what is selected on
  // the map.
  TCommandZuntemapadv record(kCmdTrackProfile, nullptr, track);
  app->ExecuteCommand(record, nullptr, 0, 0, nullptr, 0);
  PassTime(300);
  auto* page = dynamic_cast<TPageTrackGraph*>(Engine().TopPage());
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->Chart(), nullptr);
  EXPECT_EQ(page->Chart()->Track(), track);
  EXPECT_GE(page->FindElementById(DString("lblTitle"))->label.strstr("Chart "), 0);
  ExpectPicture("track-graph");

  TItemComanda distance(TPageTrackGraph::kCmdZoomDistance), other(kCmdScreenshot);
  // This entry belongs to no page. The handlers read the command from the sender, so changing its
  // pointer is enough to play any menu entry. The items it points to live on the stack until the
  // test ends.
  TPDAUIEngineElementMenuItem entry;
  entry.command = &distance;
  TPDAUIEngineCommand zoom(&entry, "menuItemClicked");
  page->OnCommand(zoom);
  EXPECT_EQ(page->Chart()->ZoomAxisMode(), 1);
  EXPECT_EQ(app->engineInterface.Config().chartZoomAxis.GetValor(), 1);
  entry.command = &other;
  TPDAUIEngineCommand unrelated(&entry, "toolsMenuItemClicked");
  page->OnCommand(unrelated);
  // A command that is not the chart's must stay unhandled, so that others can still take it, and
  // must leave the axis alone.
  EXPECT_EQ(unrelated.handled, 0);
  EXPECT_EQ(page->Chart()->ZoomAxisMode(), 1);
  // Its tools menu hands the chart's own commands to the page first.
  TPDAUIEngineCommand tools(page, "showToolsMenu");
  page->OnCommand(tools);
  PassTime(300);
  auto* menu = dynamic_cast<TPageToolsMenu*>(Engine().TopPage());
  ASSERT_NE(menu, nullptr);
  TItemComanda altitude(TPageTrackGraph::kCmdZoomAltitude);
  entry.command = &altitude;
  TPDAUIEngineCommand fromMenu(&entry, "toolsMenuItemClicked");
  // The command is sent to the menu, yet it is the chart of the page below that changes, from mode
  // 1 to 2. The setting follows as well.
  menu->OnCommand(fromMenu);
  EXPECT_EQ(page->Chart()->ZoomAxisMode(), 2);
  EXPECT_EQ(app->engineInterface.Config().chartZoomAxis.GetValor(), 2);
  Engine().ClosePage(menu, true);
  // Its context menu is the map's menu, and hands the chart's commands to
  // the page too.
  ASSERT_TRUE(app->engineInterface.CanShowContextMenu());
  TPDAUIEngineCommand context(page, "showContextMenu");
  page->OnCommand(context);
  PassTime(300);
  auto* contextMenu = dynamic_cast<TPageContextMenu*>(Engine().TopPage());
  ASSERT_NE(contextMenu, nullptr);
  EXPECT_EQ(contextMenu->FieldId(), TPageContextMenu::kMapMenu);
  // The axis is at mode 2 by now, so going back to 1 can only come from this command being passed
  // on.
  entry.command = &distance;
  TPDAUIEngineCommand fromContext(&entry, "toolsMenuItemClicked");
  contextMenu->OnCommand(fromContext);
  EXPECT_EQ(page->Chart()->ZoomAxisMode(), 1);
  Engine().ClosePage(contextMenu, true);
  Engine().ClosePage(page, true);

  // Tracks of no point and of one point.
  TTrackRutaBase empty(kTipoTrack, "Empty");
  for (int points = 0; points < 2; ++points) {
    SCOPED_TRACE(points);
    if (points == 1) empty.AnyadePunto(TPuntoCoord(1.0, 40.0, 120.0), 0);
    auto ownedGraph = std::make_unique<TPageTrackGraph>(app.get(), &empty);
    TPageTrackGraph* graph = ownedGraph.get();
    Engine().OpenPage(std::move(ownedGraph));
    PassTime(300);
    ASSERT_EQ(Engine().TopPage(), graph);
    EXPECT_EQ(graph->Chart()->Track(), &empty);
    Engine().ClosePage(graph, true);
  }
}

}  // namespace
