/*
 * Checks how the app turns a list of commands into the entries, separators and sub-menus of a
 * menu, and how a later refresh updates them. The fixture starts the app, opens a page and hangs
 * an empty menu on it. A test then fills a command list, sets command states, settings or skin
 * bitmaps where it needs them, calls Build and reads the menu's children. Tests of later changes
 * alter a state or setting and call Refresh on the same menu, since entries are not expected to
 * change by themselves.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "AppTesting.h"
#include "Comandas.h"
#include "ComandasZuntemap.h"
#include "DibIGformat.h"
#include "VisorPocket.h"
#include "elements/PDAUIEngineElementMenu.h"
#include "elements/PDAUIEngineElementMenuItem.h"
#include "elements/PDAUIEngineElementSeparator.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/trip/PageWeather.h"

namespace {

using Element = TPDAUIEngineElement;
using Entry = TPDAUIEngineElementMenuItem;

// Stands for "no bitmap" in the icon checks. No bitmap written by UseTestSkins may have this
// colour, or a loaded icon would pass for a missing one.
const TColorIG kNoBitmap(1, 2, 3);

// One corner pixel is enough, because each test bitmap, and each cell of the icon strip, has a
// single colour.
TColorIG PixelOf(const TDibIG* bitmap) {
  return bitmap != nullptr ? bitmap->GetPixel(0, 0) : kNoBitmap;
}

class CommandMenus : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Start();
    // A failed assertion here ends SetUp and gtest skips the test body, so no test runs with page
    // and menu still null.
    ASSERT_EQ(started, 1);
    page = Open("pageMenuTest");
    // The menu is handed to the page with AddChild, and the fixture keeps a plain pointer that it
    // does not delete.
    menu = new TPDAUIEngineElementMenu();
    page->AddChild(menu);
  }

  // Returns the builder's own count, which can differ from ChildCount: a command hidden by its
  // state stays in the menu as a child but is not counted. The values 77, 5 and 6 are arbitrary
  // marks that the tests look for again in pointer, callerValue1 and callerValue2.
  int Build(TVectorComandas& list, bool insertAtFront = false, bool noIcons = false, Entry* templateEntry = nullptr) {
    return app->BuildCommandMenu(menu, templateEntry, &list, 0, "menuItemClicked", 77, 5, 6, insertAtFront, noIcons);
  }
  // Returns the flag the app sets during the refresh. It starts at 0, so a 1 comes from this
  // refresh and not from an earlier one.
  uint8_t Refresh() {
    uint8_t changed = 0;
    app->RefreshCommandMenu(menu, changed);
    return changed;
  }
  // Gives null when the child is of another kind, such as a separator. Takes any box, so it works
  // for sub-menus as well as for the main menu.
  static Entry* EntryAt(const TPDAUIEngineElementBox* box, int index) {
    return dynamic_cast<Entry*>(box->ChildAt(index));
  }
  TVisor_ZuntemapPocket& View() { return *app->engineInterface.visor; }
  // A state belongs to the id and the argument together: the same command can hold one state for
  // "0" and another for "". Set it before Build or Refresh, which are the moments when the entries
  // are expected to pick it up.
  void SetState(int id, const char* argument, bool checked, bool visible, bool enabled) {
    TVisor_ZuntemapPocket::TEstadoComanda state;
    state.kind = 1;
    state.checked = checked;
    state.visible = visible;
    state.enabled = enabled;
    View().SetEstadoComanda(id, argument, state);
  }

  // A skins folder of our own with a few bitmaps of one colour each; the
  // program's skins stay untouched.
  void UseTestSkins() {
    // Makes the default folder and its tools folder in one call; both must exist before the
    // bitmaps are saved into them.
    std::filesystem::create_directories(skins.Native("default/tools"));
    WriteBitmap("commonCommand101", 16, TColorIG(255, 0, 0));
    WriteBitmap("commonCommand101Pressed", 16, TColorIG(0, 255, 0));
    WriteBitmap("myIcon", 16, TColorIG(0, 0, 255));
    WriteBitmap("commonCheckBoxSmall", 16, TColorIG(9, 9, 9));
    WriteBitmap("commonCommand292", 16, TColorIG(20, 20, 20));
    // Same name as the icon above but another colour, so a test can tell from the pixel which
    // folder the icon came from.
    WriteBitmap("tools\\commonCommand101", 16, TColorIG(30, 30, 30));
    WriteBitmap("tools\\commonAttachments", 16, TColorIG(40, 40, 40));
    // The icon strip: cell k is (10 k, 100, 0).
    TDibIGformat strip;
    ASSERT_TRUE(strip.Crea(16 * 8, 16, 32));
    for (int x = 0; x < 16 * 8; ++x) {
      // The integer division gives the cell: x from 48 to 63 is cell 3, with red 30. The last
      // column, 127, is in cell 7, with red 70.
      for (int y = 0; y < 16; ++y) strip.SetPixel(x, y, TColorIG(static_cast<uint8_t>(10 * (x / 16)), 100, 0));
    }
    ASSERT_TRUE(strip.Guarda(DString(skins.Path(u"default\\toolbar_zunte_wf.png").c_str())));
    // The tests call this helper before Build, so the engine already points at this folder when
    // the entries look for their icons.
    Engine().skinsFolder = DString(skins.Path().c_str());
  }
  void WriteBitmap(const char* name, int size, TColorIG colour) {
    TDibIGformat bitmap;
    // A failed ASSERT leaves this helper but not the test that called it, which goes on without
    // the bitmap.
    ASSERT_TRUE(bitmap.Crea(size, size, 32));
    for (int x = 0; x < size; ++x) {
      for (int y = 0; y < size; ++y) bitmap.SetPixel(x, y, colour);
    }
    DString path(skins.Path(u"default\\").c_str());
    path << name << ".png";
    ASSERT_TRUE(bitmap.Guarda(path));
  }

  // A tap in the middle of the element, through the window's messages.
  void Tap(Element* element) {
    // Pending work runs first so that the rectangle is read after any outstanding layout, and
    // again after the tap so that its effects are there when the test checks them.
    zw_display::RunPending();
    TRectIG rect;
    element->GetAbsoluteRect(rect);
    const int cx = (rect.left + rect.right) / 2, cy = (rect.top + rect.bottom) / 2;
    zw_display::PointerDown(app->mainWindow, cx, cy);
    zw_display::PointerUp(app->mainWindow, cx, cy);
    zw_display::RunPending();
  }

  TempFolder skins;
  RecordingPage* page = nullptr;
  TPDAUIEngineElementMenu* menu = nullptr;
};

TEST_F(CommandMenus, EachCommandBecomesAnEntryInTheMenusLook) {
  TVectorComandas list;
  list.nombre = "Tools";
  list.Anyade_Comanda(kCmdZoomIn);
  // The expected label is "Address book": the part in braces is replaced by a text and the
  // ampersand is dropped.
  list.Anyade_Comanda(kCmdRemoveDataField, false, nullptr, nullptr, nullptr, -1, "{H245} &book");
  menu->showImages = false;
  menu->style.foregrounds[Element::kStateHover] = TColorIG(1, 2, 3);
  menu->style.borders[Element::kStatePressed].width = 3;
  // Set so that the test can show it is not carried over: the pressed border reaches the entries,
  // the disabled one does not.
  menu->style.borders[Element::kStateDisabled].width = 7;
  menu->style.backgrounds[Element::kStatePressed].kind = TPDAUIEngineBackground::kColor;
  menu->style.backgrounds[Element::kStatePressed].color = TColorIG(4, 5, 6);
  menu->font.size = 23;

  EXPECT_EQ(Build(list), 2);
  EXPECT_STREQ(menu->label.Get_str(), "Tools");
  ASSERT_EQ(menu->ChildCount(), 2);
  Entry* zoom = EntryAt(menu, 0);
  Entry* book = EntryAt(menu, 1);
  ASSERT_NE(zoom, nullptr);
  ASSERT_NE(book, nullptr);
  EXPECT_STREQ(zoom->label.Get_str(), "Zoom in");
  EXPECT_STREQ(book->label.Get_str(), "Address book");
  for (Entry* entry : {zoom, book}) {
    SCOPED_TRACE(entry->label.Get_str());
    EXPECT_STREQ(entry->eventName.Get_str(), "menuItemClicked");
    EXPECT_STREQ(entry->onCommand.Get_str(), "menuItemClicked");
    EXPECT_EQ(entry->pointer, 77);
    EXPECT_EQ(entry->callerValue1, 5);
    EXPECT_EQ(entry->callerValue2, 6);
    EXPECT_FALSE(entry->showImage);
    EXPECT_EQ(entry->style.foregrounds[Element::kStateHover], TColorIG(1, 2, 3));
    EXPECT_EQ(entry->style.borders[Element::kStatePressed].width, 3);
    EXPECT_NE(entry->style.borders[Element::kStateDisabled].width, 7);
    EXPECT_EQ(entry->style.backgrounds[Element::kStatePressed].color, TColorIG(4, 5, 6));
    EXPECT_EQ(entry->style.backgrounds[Element::kStateNormal].kind, TPDAUIEngineBackground::kNone);
    EXPECT_EQ(entry->style.backgrounds[Element::kStateDisabled].kind, TPDAUIEngineBackground::kNone);
    EXPECT_EQ(entry->font.size, 23);
  }
  // The entries point at the list's own items, not at copies, so the list must live as long as
  // anything uses an entry's command.
  EXPECT_EQ(zoom->command, list.At(0));
  EXPECT_EQ(book->command, list.At(1));
  // Zoom repeats while held; removing a field does not.
  EXPECT_TRUE(zoom->raiseMultipleCommandsWhenPressed);
  EXPECT_FALSE(book->raiseMultipleCommandsWhenPressed);
}

TEST_F(CommandMenus, ATemplateEntryIsClonedForEachCommand) {
  auto* templateEntry = new Entry();
  page->AddChild(templateEntry);
  templateEntry->visible = false;
  templateEntry->minimumHeight = 41;
  // The opposite of the menu's showImages below, so the result shows that the template wins over
  // the menu.
  templateEntry->showImage = false;
  templateEntry->style.foregrounds[Element::kStateNormal] = TColorIG(7, 8, 9);
  menu->showImages = true;
  TVectorComandas list;
  list.Anyade_Comanda(kCmdZoomIn);
  list.Anyade_Comanda(kCmdZoomOut);
  EXPECT_EQ(Build(list, false, false, templateEntry), 2);
  for (int i = 0; i < 2; ++i) {
    Entry* entry = EntryAt(menu, i);
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry, templateEntry);
    EXPECT_TRUE(entry->visible);  // the state decides, not the hidden template
    EXPECT_EQ(entry->minimumHeight, 41);
    EXPECT_FALSE(entry->showImage);
    EXPECT_EQ(entry->style.foregrounds[Element::kStateNormal], TColorIG(7, 8, 9));
  }
}

// Id 10 is the separator. In the first case the fourth item follows another separator, so it is
// hidden and not counted; the last one has nothing after it and is hidden, yet still counted. That
// gives 5 out of 6 items with 4 visible. With two separators alone, the first is counted and both
// end up hidden.
TEST_F(CommandMenus, SeparatorsAreTidiedAndCounted) {
  struct Case {
    std::vector<int> ids;
    int count;
    std::vector<bool> visible;
  };
  const Case kCases[] = {
      {{10, 101, 10, 10, 102, 10}, 5, {true, true, true, false, true, false}},
      {{101, 10}, 2, {true, false}},
      {{10, 10}, 1, {false, false}},
      {{}, 0, {}},
  };
  menu->style.foregrounds[Element::kStateNormal] = TColorIG(11, 12, 13);
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.ids));
    // Build adds to what the menu already holds, so each case starts from an empty one.
    menu->RemoveAllChildren();
    TVectorComandas list;
    for (int id : c.ids) list.Anyade_Comanda(id);
    EXPECT_EQ(Build(list), c.count);
    // Must stop the test on a mismatch, because the loop below uses the child's index in
    // c.visible.
    ASSERT_EQ(menu->ChildCount(), static_cast<int>(c.visible.size()));
    for (int i = 0; i < menu->ChildCount(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(menu->ChildAt(i)->visible, c.visible[i]);
      if (auto* separator = dynamic_cast<TPDAUIEngineElementSeparator*>(menu->ChildAt(i))) {
        EXPECT_EQ(separator->style.foregrounds[Element::kStateNormal], TColorIG(11, 12, 13));
      }
    }
  }
}

// Each entry goes in at position 0 and pushes the earlier ones down: Zoom in, then separator and
// Zoom in, then Back, separator and Zoom in.
TEST_F(CommandMenus, InsertingAtTheFrontReversesTheOrder) {
  TVectorComandas list;
  list.Anyade_Comanda(kCmdZoomIn);
  list.Anyade_Comanda(kCmdSeparator);
  list.Anyade_Comanda(kCmdBack);
  EXPECT_EQ(Build(list, true), 3);
  ASSERT_EQ(menu->ChildCount(), 3);
  EXPECT_STREQ(EntryAt(menu, 0)->label.Get_str(), "Back");
  EXPECT_NE(dynamic_cast<TPDAUIEngineElementSeparator*>(menu->ChildAt(1)), nullptr);
  EXPECT_STREQ(EntryAt(menu, 2)->label.Get_str(), "Zoom in");
}

TEST_F(CommandMenus, SubListsBecomeHiddenSubMenusAndEmptyOnesGo) {
  UseTestSkins();
  TVectorComandas list;
  TVectorComandas& zoom = list.Anyade_Comanda(kCmdMenu)->SubLista();
  zoom.Anyade_Comanda(kCmdZoomIn);
  zoom.Anyade_Comanda(kCmdSeparator);
  zoom.Anyade_Comanda(kCmdZoomOut);
  list.Anyade_Comanda(kCmdAbout, false, nullptr, nullptr, nullptr, -1, "Debug")
      ->SubLista()
      .Anyade_Comanda(kCmdBack);
  // Everything in it is hidden by its state.
  list.Anyade_Comanda(kCmdSettings)->SubLista().Anyade_Comanda(kCmdRemoveDataField);
  // Has to come before Build, which leaves out an entry whose sub-list has nothing visible. Of the
  // four entries here two are dropped, so Build returns 2.
  SetState(kCmdRemoveDataField, "", false, false, true);
  // Nothing but a separator: the entry would open an empty sub-menu.
  list.Anyade_Comanda(kCmdSave)->SubLista().Anyade_Comanda(kCmdSeparator);
  menu->style.padding.pixels[TPDAUIEnginePadding::kLeft] = 4;
  menu->style.foregrounds[Element::kStateNormal] = TColorIG(11, 12, 13);

  EXPECT_EQ(Build(list), 2);
  ASSERT_EQ(menu->ChildCount(), 2);
  TPDAUIEngineElementMenu* sub = EntryAt(menu, 0)->SubMenu();
  ASSERT_NE(sub, nullptr);
  EXPECT_FALSE(sub->visible);
  EXPECT_EQ(sub->style.borders[Element::kStateNormal].kind, TPDAUIEngineBorder::kSolid);
  EXPECT_EQ(sub->style.foregrounds[Element::kStateNormal], TColorIG(11, 12, 13));
  EXPECT_EQ(sub->style.padding.pixels[TPDAUIEnginePadding::kLeft], 4);
  ASSERT_EQ(sub->ChildCount(), 3);
  Entry* inner = EntryAt(sub, 0);
  EXPECT_STREQ(inner->label.Get_str(), "Zoom in");
  EXPECT_STREQ(inner->onCommand.Get_str(), "menuItemClicked");
  // The click event is passed down to entries of sub-menus, but the caller's values 77 and 5 are
  // not.
  EXPECT_EQ(inner->pointer, 0);
  EXPECT_EQ(inner->callerValue1, 0);
  // Entries of sub-menus carry no icons, even where the skin has one.
  EXPECT_EQ(inner->imageBitmap, nullptr);

  TPDAUIEngineElementMenu* debug = EntryAt(menu, 1)->SubMenu();
  ASSERT_NE(debug, nullptr);
  EXPECT_STREQ(EntryAt(menu, 1)->label.Get_str(), "Debug");
  // This sub-menu has its own greys instead of the menu's colours: 8224125 is 125 in each of the
  // three colour bytes, 9868950 is 150 and 13158600 is 200.
  EXPECT_EQ(debug->style.backgrounds[Element::kStateNormal].color.GetRGB(), 8224125u);
  EXPECT_EQ(debug->style.backgrounds[Element::kStateHover].color.GetRGB(), 9868950u);
  EXPECT_EQ(debug->style.foregrounds[Element::kStateDisabled].GetRGB(), 13158600u);
  EXPECT_EQ(debug->style.borders[Element::kStateNormal].width, 1);
  EXPECT_EQ(debug->style.borders[Element::kStateNormal].color.GetRGB(), 0u);
}

TEST_F(CommandMenus, StatesComeFromTheMapViewAndTheRefreshInverts) {
  TVectorComandas list;
  list.Anyade_Comanda(kCmdZoomIn);
  list.Anyade_Comanda(kCmdZoomOut);
  // The second argument asks for an inverted tick. It has no effect in Build and is applied by
  // Refresh, which turns the checked state into 0.
  list.Anyade_Comanda(kCmdBack, true);
  list.Anyade_Comanda(kCmdTrackRecord, false, "0");
  SetState(kCmdZoomIn, "", true, true, false);
  SetState(kCmdZoomOut, "", false, false, true);
  SetState(kCmdBack, "", true, true, true);
  // The two states of this command differ in their tick, so a lookup that dropped the argument "0"
  // would find the unticked one.
  SetState(kCmdTrackRecord, "0", true, true, true);
  SetState(kCmdTrackRecord, "", false, true, true);

  // Zoom out is hidden, so it is the one of the four that is not counted, though it keeps its
  // place as child 1.
  EXPECT_EQ(Build(list), 3);
  EXPECT_EQ(EntryAt(menu, 0)->checked, 1);
  EXPECT_FALSE(EntryAt(menu, 0)->enabled);
  EXPECT_FALSE(EntryAt(menu, 1)->visible);
  EXPECT_EQ(EntryAt(menu, 2)->checked, 1);  // not inverted when built
  EXPECT_EQ(EntryAt(menu, 3)->checked, 1);  // asked with the item's argument

  // Ticks alone do not count as a change.
  EXPECT_EQ(Refresh(), 0);
  EXPECT_EQ(EntryAt(menu, 2)->checked, 0);
  SetState(kCmdZoomIn, "", false, true, true);
  // The entry also went from disabled to enabled, and that does not count as a change either.
  // Visibility does, as the next refresh shows.
  EXPECT_EQ(Refresh(), 0);
  EXPECT_TRUE(EntryAt(menu, 0)->enabled);
  EXPECT_EQ(EntryAt(menu, 0)->checked, 0);
  SetState(kCmdZoomOut, "", false, true, true);
  EXPECT_EQ(Refresh(), 1);
  EXPECT_TRUE(EntryAt(menu, 1)->visible);
}

TEST_F(CommandMenus, IconsComeFromTheSkinTheStripOrNowhere) {
  UseTestSkins();
  struct Case {
    const char* what;
    int id;
    const char* ownIcon;
    const char* text;
    bool noIcons;
    TColorIG icon;
    TColorIG pressed;
  };
  // Command 101 has a normal and a pressed bitmap in the test skin. Command 102 has neither and
  // takes cell 3 of the strip, hence red 30 and no pressed image.
  const Case kCases[] = {
      {"the skin's command icon", 101, nullptr, nullptr, false, TColorIG(255, 0, 0), TColorIG(0, 255, 0)},
      {"the item's own icon", 11, "myIcon", nullptr, false, TColorIG(0, 0, 255), kNoBitmap},
      {"a cell of the strip", 102, nullptr, nullptr, false, TColorIG(30, 100, 0), kNoBitmap},
      {"neither skin icon nor cell", 240, nullptr, nullptr, false, kNoBitmap, kNoBitmap},
      {"the check command falls back", 3015, nullptr, nullptr, false, TColorIG(9, 9, 9), kNoBitmap},
      {"icons not wanted", 101, nullptr, nullptr, true, kNoBitmap, kNoBitmap},
      {"the overflow entry", 101, nullptr, "AAA", false, kNoBitmap, kNoBitmap},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    menu->RemoveAllChildren();
    TVectorComandas list;
    list.Anyade_Comanda(c.id, false, nullptr, c.ownIcon, nullptr, -1, c.text);
    ASSERT_EQ(Build(list, false, c.noIcons), 1);
    EXPECT_EQ(PixelOf(EntryAt(menu, 0)->imageBitmap), c.icon);
    EXPECT_EQ(PixelOf(EntryAt(menu, 0)->imagePressed), c.pressed);
    // The test skin holds no bitmap for the disabled look, so this stays null in each case.
    EXPECT_EQ(EntryAt(menu, 0)->imageDisabled, nullptr);
  }
}

TEST_F(CommandMenus, ADarknessSkinLooksInItsToolsFolder) {
  UseTestSkins();
  // Set before Build, since the skin name decides where the icons are looked up.
  Engine().skinSettings.skinName = "darkness";
  TVectorComandas list;
  list.Anyade_Comanda(kCmdZoomIn);
  list.Anyade_Comanda(kCmdZoomOut);
  list.Anyade_Comanda(kCmdCheck);
  EXPECT_EQ(Build(list), 3);
  EXPECT_STREQ(EntryAt(menu, 0)->icon.Get_str(), "tools/commonCommand101");
  EXPECT_EQ(PixelOf(EntryAt(menu, 0)->imageBitmap), TColorIG(30, 30, 30));
  // Without its own icon: the attachments icon, never the strip.
  for (int i : {1, 2}) EXPECT_EQ(PixelOf(EntryAt(menu, i)->imageBitmap), TColorIG(40, 40, 40));
}

// Build makes the sub-menu but leaves it empty; Refresh fills it. A label is the slot number plus
// one and the bare file name, while the event keeps the slot number: RecentFile2 gives "3 c.gpx"
// and openRecentFile2. An empty slot is skipped without renumbering the others.
TEST_F(CommandMenus, TheRecentFilesSubMenuIsFilledAtEachRefresh) {
  TConfigStore& store = app->engineInterface.Config().Store();
  store.Set("RecentFile0", "\\data\\tracks\\a.gpx");
  store.Set("RecentFile1", "");
  store.Set("RecentFile2", "\\data\\c.gpx");
  TVectorComandas list;
  list.Anyade_Comanda(kCmdRecentFiles);
  EXPECT_EQ(Build(list), 1);
  TPDAUIEngineElementMenu* recent = EntryAt(menu, 0)->SubMenu();
  ASSERT_NE(recent, nullptr);
  EXPECT_EQ(recent->ChildCount(), 0);

  // The second round shows that a refresh replaces the entries: if it added to them there would be
  // 4.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Refresh();
    ASSERT_EQ(recent->ChildCount(), 2);
    const char* labels[] = {"1 a.gpx", "3 c.gpx"};
    const char* events[] = {"openRecentFile0", "openRecentFile2"};
    for (int i = 0; i < 2; ++i) {
      Entry* file = EntryAt(recent, i);
      EXPECT_STREQ(file->label.Get_str(), labels[i]);
      EXPECT_STREQ(file->onCommand.Get_str(), events[i]);
      // With no command to run, these entries act through the event name alone.
      EXPECT_EQ(file->command, nullptr);
      EXPECT_EQ(file->checked, 0);
      EXPECT_FALSE(file->showcheck);
      EXPECT_FALSE(file->showImage);
    }
  }
  store.Set("RecentFile1", "b.gpx");
  Refresh();
  EXPECT_EQ(recent->ChildCount(), 3);
}

// No recent file: the sub-menu says so on an entry that runs nothing, and
// the notice goes once a file is there.
TEST_F(CommandMenus, AnEmptyRecentFilesSubMenuSaysSo) {
  TConfigStore& store = app->engineInterface.Config().Store();
  // Empties the slots explicitly, so the result does not depend on what the store held at the
  // start.
  for (const char* key : {"RecentFile0", "RecentFile1", "RecentFile2"}) store.Set(key, "");
  TVectorComandas list;
  list.Anyade_Comanda(kCmdRecentFiles);
  EXPECT_EQ(Build(list), 1);
  TPDAUIEngineElementMenu* recent = EntryAt(menu, 0)->SubMenu();
  ASSERT_NE(recent, nullptr);
  Refresh();
  ASSERT_EQ(recent->ChildCount(), 1);
  Entry* notice = EntryAt(recent, 0);
  EXPECT_STREQ(notice->label.Get_str(), "No recent files");
  EXPECT_FALSE(notice->IsEnabled());
  EXPECT_TRUE(notice->onCommand.IsEmpty());
  EXPECT_EQ(notice->command, nullptr);
  store.Set("RecentFile1", "b.gpx");
  Refresh();
  // Still one child: the file has taken the place of the notice and was not added after it.
  ASSERT_EQ(recent->ChildCount(), 1);
  EXPECT_STREQ(EntryAt(recent, 0)->label.Get_str(), "2 b.gpx");
}

TEST_F(CommandMenus, TheSwitchIconsFollowTheirSettings) {
  UseTestSkins();
  TVectorComandas list;
  list.Anyade_Comanda(kCmdView3D);
  list.Anyade_Comanda(kCmdTrackPause);
  ASSERT_EQ(Build(list), 2);
  struct Case {
    int mode3D;
    bool flag292;
    const char* pressed269;
    const char* icon292;
  };
  // The order matters. Mode 3 changes nothing, so its expected pressed icon is the one left by
  // mode 2 in the case before.
  const Case kCases[] = {
      {0, false, "", "commonCommand292Pressed2"},
      {1, true, "commonCommand269Pressed", "commonCommand292"},
      {2, false, "commonCommand269Pressed2", "commonCommand292Pressed2"},
      {3, true, "commonCommand269Pressed2", "commonCommand292"},  // other modes leave it
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mode3D);
    app->engineInterface.Set3DMode(c.mode3D);
    app->engineInterface.Config().flag292.SetValor(c.flag292);
    Refresh();
    EXPECT_STREQ(EntryAt(menu, 0)->iconPressed.Get_str(), c.pressed269);
    EXPECT_STREQ(EntryAt(menu, 1)->icon.Get_str(), c.icon292);
    // The test skin has commonCommand292 but no Pressed2 bitmap, so when the flag goes from true
    // to false the old image must be gone and not linger under the new name.
    EXPECT_EQ(PixelOf(EntryAt(menu, 1)->imageBitmap), c.flag292 ? TColorIG(20, 20, 20) : kNoBitmap);
  }
}

// The menu pages compare the entry's event and run its command; this page
// stands in for them.
TEST_F(CommandMenus, ATappedLeafRunsItsCommand) {
  TVectorComandas list;
  list.Anyade_Comanda(kCmdBack);
  list.Anyade_Comanda(kCmdMenu)->SubLista().Anyade_Comanda(kCmdBack);
  list.Anyade_Comanda(kCmdWeather);
  page->onEvent = [this](TPDAUIEngineCommand& event) {
    auto* entry = dynamic_cast<Entry*>(event.sender);
    // Other events also reach this handler, and entries without a command would give a null
    // pointer below; both are left unhandled.
    if (event.name.Strcmp("menuItemClicked") != 0 || entry == nullptr || entry->command == nullptr) return;
    event.handled = 1;
    app->ExecuteAppCommand(entry->command->idComanda, nullptr, -1, entry->command->parametro.Get_str());
  };
  ASSERT_EQ(Build(list), 3);

  // Command 11 hands "cancel" to the top page.
  menu->Show(10, 40);
  Tap(EntryAt(menu, 0));
  EXPECT_EQ(page->Count("menuItemClicked"), 1);
  EXPECT_EQ(page->Count("cancel"), 1);
  EXPECT_EQ(page->popups.Count(), 0);

  // Through the sub-menu.
  menu->Show(10, 40);
  Tap(EntryAt(menu, 1));
  TPDAUIEngineElementMenu* sub = EntryAt(menu, 1)->SubMenu();
  // The menu itself is popup 0 and its sub-menu popup 1. Opening the sub-menu raises no click
  // event, so the count below rises by one for the two taps.
  ASSERT_EQ(page->popups.Count(), 2);
  EXPECT_EQ(page->popups.At(1), sub);
  Tap(EntryAt(sub, 0));
  EXPECT_EQ(page->Count("menuItemClicked"), 2);
  EXPECT_EQ(page->Count("cancel"), 2);

  // The weather leaf opens the weather page over the page.
  const int pages = Engine().PageCount();
  menu->Show(10, 40);
  Tap(EntryAt(menu, 2));
  EXPECT_EQ(page->Count("menuItemClicked"), 3);
  EXPECT_EQ(Engine().PageCount(), pages + 1);
  auto* weather = dynamic_cast<TPageWeather*>(Engine().TopPage());
  ASSERT_NE(weather, nullptr);
  // Closing the weather page must bring the test's own page back to the top.
  Engine().ClosePage(weather, true);
  EXPECT_EQ(Engine().TopPage(), page);
}

}  // namespace
