// The data tree in the running application: opened by its commands, rows
// expanded (an online group's items arriving on a later beat), objects
// shown and hidden on the map by their check boxes, their properties
// edited and saved, shown on the map, and deleted from the context menu.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "AppTesting.h"
#include "CacheBMP.h"
#include "ComandasZuntemap.h"
#include "CjtoFotos.h"
#include "DatosZuntemap.h"
#include "DibIGformat.h"
#include "EngineCallbackSet.h"
#include "EngineRequests.h"
#include "GeoCode.h"
#include "Idioma.h"
#include "ElementosGPS.h"
#include "VisorPocket.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "elements/PDAUIEngineElementTextBox.h"
#include "pages/dialogs/PageContextMenu.h"
#include "pages/dialogs/PageInputBox.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/dialogs/TreeItem.h"
#include "pages/map/PageTrackGraph.h"
#include "widgets/UserControlGraficas_2011B.h"
#include "pages/menu/PageMenu.h"
#include "elements/PDAUIEngineElementBox.h"
#include "pages/tree/PageArbolDeDatos.h"
#include "pages/tree/PageProperties3.h"
#include "pages/tree/PageShowInMap.h"
#include "pages/viewers/PageAttachmentViewer.h"
#include "pages/viewers/PageImageViewer.h"
#include "widgets/UserControlProperties.h"

namespace {

// A picture of the user: stripes over a gradient, so that it is no flat colour.
std::string Picture(const TempFolder& folder, const char* name, int width, int height) {
  TDibIGformat picture;
  EXPECT_TRUE(picture.Crea(width, height, 32));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool stripe = ((x / 30) + (y / 30)) % 2 == 0;
      picture.SetPixel(x, y, TColorIG(uint8_t(60 + x * 180 / width), uint8_t(stripe ? 150 : 110), 170));
    }
  }
  const std::string path = folder.Native(name);
  EXPECT_TRUE(picture.Guarda(DString(path.c_str())));
  return path;
}

class DataTreePictures : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(StartToMainPage());
    Data().SetCarpetaGuardados(saved.native().c_str());
  }

  TVisor_ZuntemapPocket& View() { return *app->engineInterface.visor; }
  TDatos_Zuntemap& Data() { return *View().GetDatos(); }

  // Runs the command as a menu entry does and gives the tree on top.
  TPageArbolDeDatos* OpenTree(int command = kCmdData) {
    app->ExecuteAppCommand(command, nullptr, -1, nullptr);
    PassTime(300);
    return dynamic_cast<TPageArbolDeDatos*>(Engine().TopPage());
  }

  static int RowOf(const TPageArbolDeDatos& tree, const char* label) {
    for (int i = 0; i < tree.RowCount(); ++i) {
      if (tree.Row(i)->label.Strcmp(label) == 0) return i;
    }
    return -1;
  }
  static int RowOf(const TPageArbolDeDatos& tree, const TElementoGPS* object) {
    for (int i = 0; i < tree.RowCount(); ++i) {
      if (tree.Row(i)->data == object) return i;
    }
    return -1;
  }

  // A tap at a point of the row as last painted: its middle, its icon
  // (the expander) or its check box.
  enum Where { kMiddle, kIcon, kCheckBox };
  void TapRow(TPageArbolDeDatos& tree, int index, Where where = kMiddle) {
    ASSERT_GE(index, 0);
    TPDAUIEngineElementListBox& list = *tree.List();
    list.EnsureItemVisible(index);
    Engine().Invalidate(1);
    PassTime(50);
    TRectIG r;
    list.GetAbsoluteRect(r);
    const TTreeItem& row = *tree.Row(index);
    ASSERT_GT(row.itemRect.Height(), 0) << "row " << index << " was not painted";
    int x = r.left + (row.itemRect.left + row.itemRect.right) / 2;
    int y = r.top + (row.itemRect.top + row.itemRect.bottom) / 2;
    if (where == kIcon) {
      ASSERT_GT(row.imageRect.Width(), 0) << "row " << index << " has no icon";
      x = r.left + (row.imageRect.left + row.imageRect.right) / 2;
      y = r.top + (row.imageRect.top + row.imageRect.bottom) / 2;
    } else if (where == kCheckBox) {
      x = r.left + row.itemRect.left + 4;
    }
    // The press selects the row, the release acts on it.
    zw_display::PointerDown(app->mainWindow, x, y);
    PassTime(50);
    zw_display::PointerUp(app->mainWindow, x, y);
    PassTime(300);
  }

  void Expand(TPageArbolDeDatos& tree, const char* label) {
    const int row = RowOf(tree, label);
    ASSERT_GE(row, 0) << label;
    ASSERT_NO_FATAL_FAILURE(TapRow(tree, row, kIcon));
    ASSERT_EQ(Engine().TopPage(), &tree);
    EXPECT_TRUE(tree.Row(RowOf(tree, label))->expanded) << label;
  }

  TPDAUIEngineElement* ContextButton(TPageArbolDeDatos& tree, int command) {
    DString key("button:");
    key << command;
    return tree.TryFindElementById(key);
  }

  // Selects the object's row with a long press, which opens the context menu.
  TPageContextMenu* LongPressRow(TPageArbolDeDatos& tree, const TElementoGPS* object) {
    const int index = RowOf(tree, object);
    EXPECT_GE(index, 0);
    if (index < 0) return nullptr;
    tree.List()->EnsureItemVisible(index);
    Engine().Invalidate(1);
    PassTime(50);
    TRectIG r;
    tree.List()->GetAbsoluteRect(r);
    const TRectIG& item = tree.Row(index)->itemRect;
    const int x = r.left + (item.left + item.right) / 2, y = r.top + (item.top + item.bottom) / 2;
    zw_display::PointerDown(app->mainWindow, x, y);
    PassTime(static_cast<int>(Engine().longPressTime) + 200);
    zw_display::PointerUp(app->mainWindow, x, y);
    PassTime(300);
    return dynamic_cast<TPageContextMenu*>(Engine().TopPage());
  }

  // Taps the menu's row of that label.
  void ChooseMenuRow(TPageContextMenu& menu, const char* label) {
    auto* list = dynamic_cast<TPDAUIEngineElementListBox*>(menu.FindElementById(DString("lstItems")));
    ASSERT_NE(list, nullptr);
    int row = -1;
    for (int i = 0; i < list->items.Count() && row < 0; ++i) row = list->items.At(i)->label.Strcmp(label) == 0 ? i : -1;
    ASSERT_GE(row, 0) << label;
    Engine().Invalidate(1);
    PassTime(50);
    TRectIG r;
    list->GetAbsoluteRect(r);
    TPDAUIEngineElementPage::Watch alive(&menu);
    for (int tap = 0; tap < 2 && alive.PageAlive() && Engine().TopPage() == &menu; ++tap) {
      const TRectIG& item = list->items.At(row)->itemRect;
      const int x = r.left + (item.left + item.right) / 2, y = r.top + (item.top + item.bottom) / 2;
      zw_display::PointerDown(app->mainWindow, x, y);
      PassTime(50);
      zw_display::PointerUp(app->mainWindow, x, y);
      PassTime(300);
    }
  }

  // The pixels of the screen in the map's colour of tracks.
  int TrackPixels() {
    Engine().Invalidate(1);
    PassTime(300);
    zw_display::RunPending();
    const zw_display::Frame frame = zw_display::ReadFrame(app->mainWindow);
    int n = 0;
    for (uint32_t p : frame.pixels) {
      const int red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
      n += std::abs(red - 220) < 8 && std::abs(green - 40) < 8 && std::abs(blue - 40) < 8;
    }
    return n;
  }

  void Centre(TElementoGPS* object) {
    View().SetObjetoSeleccionado(object, -1, true);
    View().SetSiguePosicion(false);
    View().SetFocus_Objeto_Coords(true);
  }

  bool IsOpen(const TPDAUIEngineElementPage* page) {
    for (int i = 0; i < Engine().PageCount(); ++i) {
      if (Engine().PageAt(i) == page) return true;
    }
    return false;
  }

  TempFolder saved;
};

}  // namespace

TEST_F(DataTreePictures, TheTreeOpensOnTheWholeDataAndExpandsTracksRoutesAndWaypoints) {
  TPageArbolDeDatos* tree = OpenTree();
  ASSERT_NE(tree, nullptr);
  // The root line, then its children at depth 0.
  ASSERT_GE(tree->RowCount(), 7);
  EXPECT_STREQ(tree->Row(0)->label.Get_str(), "Data");
  EXPECT_EQ(RowOf(*tree, "Tracks"), 1);
  for (const char* folder : {"Tracks", "Routes", "Waypoints"}) {
    SCOPED_TRACE(folder);
    const int before = tree->RowCount();
    ASSERT_NO_FATAL_FAILURE(Expand(*tree, folder));
    EXPECT_GT(tree->RowCount(), before);
    const int row = RowOf(*tree, folder);
    EXPECT_EQ(tree->Row(row + 1)->treeLevel, tree->Row(row)->treeLevel + 1);
  }
  // The engine keeps a waypoint for itself: in the list, not shown.
  const int lastStop = RowOf(*tree, "Last stop");
  ASSERT_GE(lastStop, 0);
  EXPECT_FALSE(tree->Row(lastStop)->visible);
  ExpectPicture("data-tree");
  // Collapsing takes exactly the rows below.
  const int routes = RowOf(*tree, "Routes");
  const int waypoints = RowOf(*tree, "Waypoints");
  const int before = tree->RowCount();
  ASSERT_NO_FATAL_FAILURE(TapRow(*tree, routes, kIcon));
  EXPECT_FALSE(tree->Row(routes)->expanded);
  EXPECT_EQ(tree->RowCount(), before - (waypoints - routes - 1));
  EXPECT_EQ(tree->Row(routes + 1)->label.Strcmp("Waypoints"), 0);
  // Expanded nodes come back expanded after a rebuild (their engine bit).
  app->BroadcastDataModified(nullptr, 0);
  PassTime(100);
  EXPECT_TRUE(tree->Row(RowOf(*tree, "Tracks"))->expanded);
  EXPECT_FALSE(tree->Row(RowOf(*tree, "Routes"))->expanded);
  // Cancel ends the tree and tells the engine nothing was chosen.
  TPDAUIEngineCommand cancel(nullptr, "cancel");
  tree->OnCommand(cancel);
  PassTime(300);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_GE(TEngineAnswers::Global().Count("EndLists"), 1);
}

// The skin's field-icon strips go to the engine when the tree loads, for
// the objects that paint their own rows; a picture the skin lacks leaves
// none behind.
TEST_F(DataTreePictures, TheTreeHandsTheSkinsRowPicturesToTheEngine) {
  TCacheBMP::Clear();
  TDibIG stale;
  ASSERT_TRUE(stale.Crea(4, 4, 32));
  ASSERT_TRUE(TCacheBMP::SetDIB("commonMiniArrowDirection", &stale));
  ASSERT_NE(OpenTree(), nullptr);
  for (const auto& strip : {std::make_pair("buttonsCampos24", 24), std::make_pair("buttonsCampos16", 16)}) {
    SCOPED_TRACE(strip.first);
    const std::shared_ptr<const TDibIG> cached = TCacheBMP::GetDIB(strip.first);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->AbsHeight(), strip.second);
    EXPECT_EQ(cached->Width() % strip.second, 0);
  }
  EXPECT_EQ(TCacheBMP::GetDIB("commonMiniArrowDirection"), nullptr);
}

TEST_F(DataTreePictures, AnOnlineGroupsItemsArriveOnALaterBeat) {
  TPageArbolDeDatos* tree = OpenTree();
  ASSERT_NE(tree, nullptr);
  // A tap on the provider's row opens it as its expander does.
  ASSERT_NO_FATAL_FAILURE(TapRow(*tree, RowOf(*tree, "Demo online")));
  const int group = RowOf(*tree, "Webcams");
  ASSERT_GE(group, 0);
  const int before = tree->RowCount();
  tree->List()->selectedIndex = group;
  TPDAUIEngineCommand expand(nullptr, "listBoxElementImageSelected");
  tree->OnCommand(expand);
  EXPECT_TRUE(tree->ChildrenPending());
  EXPECT_EQ(tree->RowCount(), before) << "the items are not there yet";
  PassTime(100);
  EXPECT_FALSE(tree->ChildrenPending());
  EXPECT_EQ(tree->RowCount(), before + 2);
  EXPECT_STREQ(tree->Row(group + 1)->label.Get_str(), "Harbour webcam");
  EXPECT_EQ(tree->Row(group + 1)->treeLevel, tree->Row(group)->treeLevel + 1);
}

TEST_F(DataTreePictures, TheCheckBoxShowsAndHidesTheObjectOnTheMap) {
  TElementoGPS* track = Data().GetCarpetaTracks()->Hijo(0);
  ASSERT_TRUE(track->IsActive());
  Centre(track);
  const int shown = TrackPixels();
  ASSERT_GT(shown, 50) << "the track is on the map";
  TPageArbolDeDatos* tree = OpenTree(kCmdTracks);
  ASSERT_NE(tree, nullptr);
  ASSERT_NO_FATAL_FAILURE(TapRow(*tree, RowOf(*tree, track), kCheckBox));
  EXPECT_FALSE(track->IsActive());
  EXPECT_EQ(tree->Row(RowOf(*tree, track))->checked, 0);
  tree->Close(0);
  Centre(track);
  EXPECT_LT(TrackPixels(), shown / 10) << "the track left the map";
  tree = OpenTree(kCmdTracks);
  ASSERT_NE(tree, nullptr);
  ASSERT_NO_FATAL_FAILURE(TapRow(*tree, RowOf(*tree, track), kCheckBox));
  EXPECT_TRUE(track->IsActive());
  tree->Close(0);
  Centre(track);
  EXPECT_GT(TrackPixels(), shown / 2) << "the track is back";
}

TEST_F(DataTreePictures, PropertiesOfARowRenameItAndItIsShownOnTheMap) {
  TElementoGPS* waypoint = Data().GetRaizBalizas()->Hijo(1);
  TPageArbolDeDatos* tree = OpenTree(kCmdWaypoints);
  ASSERT_NE(tree, nullptr);
  tree->List()->selectedIndex = RowOf(*tree, waypoint);
  TPDAUIEngineCommand changed(nullptr, "listboxSelectedIndexChanged");
  tree->OnCommand(changed);
  PassTime(100);
  EXPECT_EQ(tree->PathText().Strcmp((DString("/") << waypoint->Name()).Get_str()), 0);
  TPDAUIEngineElement* properties = ContextButton(*tree, kCmdProperties);
  ASSERT_NE(properties, nullptr);
  Tap(*properties);
  auto* page = dynamic_cast<TPageProperties3*>(Engine().TopPage());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->EditedObject(), waypoint);
  ExpectPicture("properties-page");
  auto* name = dynamic_cast<TPDAUIEngineElementTextBox*>(page->Editor()->TryFindElementById(DString("textbox:2701")));
  ASSERT_NE(name, nullptr);
  Tap(*name);
  zw_display::KeyDown(app->mainWindow, VK_END);
  zw_display::KeyUp(app->mainWindow, VK_END);
  for (int i = name->value.Length(); i > 0; --i) {
    zw_display::KeyDown(app->mainWindow, VK_BACK);
    zw_display::KeyUp(app->mainWindow, VK_BACK);
  }
  zw_display::Characters(app->mainWindow, u"Bridge\r");
  PassTime(100);
  // The editor's one button in this mode ends the edit as "ok".
  Tap(*page->Editor()->FindElementById(DString("btnCancel")));
  PassTime(200);
  EXPECT_FALSE(IsOpen(page));
  EXPECT_STREQ(waypoint->Name().Get_str(), "Bridge");
  ASSERT_EQ(Engine().TopPage(), tree);
  EXPECT_GE(RowOf(*tree, "Bridge"), 0) << "the row shows the new name";
  // Shown on the map: the map centres on it and the menu key's "ok" ends it.
  tree->List()->selectedIndex = RowOf(*tree, waypoint);
  tree->OnCommand(changed);
  TPDAUIEngineElement* show = ContextButton(*tree, kCmdShowOnMap);
  ASSERT_NE(show, nullptr);
  Tap(*show);
  auto* map = dynamic_cast<TPageShowInMap*>(Engine().TopPage());
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->Place(), waypoint);
  PassTime(300);
  EXPECT_TRUE(View().isObjectCentered(waypoint));
  EXPECT_TRUE(View().GetModoVisualizacion(20));
  app->ExecuteAppCommand(kCmdMenu, nullptr, -1, nullptr);
  PassTime(300);
  EXPECT_FALSE(IsOpen(map));
  EXPECT_FALSE(View().GetModoVisualizacion(20));
  EXPECT_EQ(Engine().TopPage(), tree);
}

// However the properties page was reached, the tree's row reads the new
// name once the edit is kept, and the old name once it is taken back.
TEST_F(DataTreePictures, ARenameFromAnyWayInShowsTheNewNameInTheTree) {
  TElementoGPS* waypoint = Data().GetRaizBalizas()->Hijo(1);
  TPageArbolDeDatos* tree = OpenTree(kCmdWaypoints);
  ASSERT_NE(tree, nullptr);
  const struct {
    const char* way;
    const char* name;
    const char* end;
  } cases[] = {{"context menu", "Old mill", "ok"},
               {"context menu", "Never kept", "cancel"},
               {"engine request", "Ford", "ok"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.way) + " " + c.end);
    const std::string before = waypoint->Name().Get_str();
    if (std::string(c.way) == "context menu") {
      TPageContextMenu* menu = LongPressRow(*tree, waypoint);
      ASSERT_NE(menu, nullptr);
      ASSERT_NO_FATAL_FAILURE(ChooseMenuRow(*menu, "Properties"));
    } else {
      PideProperties(waypoint, 0);
      PassTime(300);
    }
    auto* page = dynamic_cast<TPageProperties3*>(Engine().TopPage());
    ASSERT_NE(page, nullptr);
    TValCampo value;
    value.hayValor = 1;
    value.texto = c.name;
    DString error;
    ASSERT_TRUE(waypoint->SetFieldValue(kCampoNombreObjeto, value, error)) << error.Get_str();
    TPDAUIEngineCommand end(nullptr, c.end);
    page->OnCommand(end);
    PassTime(300);
    ASSERT_EQ(Engine().TopPage(), tree);
    const bool kept = std::string(c.end) == "ok";
    EXPECT_EQ(RowOf(*tree, c.name) >= 0, kept);
    EXPECT_EQ(RowOf(*tree, before.c_str()) >= 0, !kept);
  }
}

TEST_F(DataTreePictures, ADeleteFromTheContextMenuAsksFirst) {
  TElementoGPS* waypoint = Data().GetRaizBalizas()->Hijo(0);
  const DString name = waypoint->Name();
  TPageArbolDeDatos* tree = OpenTree(kCmdWaypoints);
  ASSERT_NE(tree, nullptr);
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    TPageContextMenu* menu = LongPressRow(*tree, waypoint);
    ASSERT_NE(menu, nullptr);
    ASSERT_NO_FATAL_FAILURE(ChooseMenuRow(*menu, "Delete"));
    auto* question = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
    ASSERT_NE(question, nullptr);
    EXPECT_NE(std::string(question->text.Get_str()).find(name.Get_str()), std::string::npos);
    TPDAUIEngineElement* answer = yes ? TTestPeer::BtnYes(*question) : TTestPeer::BtnNo(*question);
    ASSERT_NE(answer, nullptr);
    Tap(*answer);
    EXPECT_EQ(ElementoGPS_EsValido(waypoint), !yes);
    ASSERT_EQ(Engine().TopPage(), tree);
    EXPECT_EQ(RowOf(*tree, name.Get_str()) >= 0, !yes);
  }
}

// The pages the user reaches from the tree answer the engine library only
// where it takes the answer: the tree and the properties page opened by the
// program (a rename kept), the delete question the library asks and a
// command's own question leave no stray answer in the log; an answer that
// no request awaits is still written there.
TEST_F(DataTreePictures, ThePagesOfTheTreeLeaveNoStrayAnswerInTheLog) {
  const char* kStray = "answered without a request";
  TElementoGPS* waypoint = Data().GetRaizBalizas()->Hijo(0);
  TPageArbolDeDatos* tree = OpenTree(kCmdWaypoints);
  ASSERT_NE(tree, nullptr);
  TPageContextMenu* menu = LongPressRow(*tree, waypoint);
  ASSERT_NE(menu, nullptr);
  ASSERT_NO_FATAL_FAILURE(ChooseMenuRow(*menu, "Properties"));
  auto* page = dynamic_cast<TPageProperties3*>(Engine().TopPage());
  ASSERT_NE(page, nullptr);
  auto* name = dynamic_cast<TPDAUIEngineElementTextBox*>(page->Editor()->TryFindElementById(DString("textbox:2701")));
  ASSERT_NE(name, nullptr);
  Tap(*name);
  zw_display::KeyDown(app->mainWindow, VK_END);
  zw_display::KeyUp(app->mainWindow, VK_END);
  zw_display::Characters(app->mainWindow, u"s\r");
  PassTime(100);
  Tap(*page->Editor()->FindElementById(DString("btnCancel")));
  PassTime(200);
  ASSERT_EQ(Engine().TopPage(), tree);
  EXPECT_EQ(waypoint->Name().Get_str()[waypoint->Name().Length() - 1], 's') << "the rename was kept";
  menu = LongPressRow(*tree, waypoint);
  ASSERT_NE(menu, nullptr);
  ASSERT_NO_FATAL_FAILURE(ChooseMenuRow(*menu, "Delete"));
  auto* question = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  ASSERT_NE(question, nullptr);
  Tap(*TTestPeer::BtnNo(*question));
  ASSERT_EQ(Engine().TopPage(), tree);
  app->ExecuteAppCommand(kCmdResetSettings, nullptr, -1, "");
  PassTime(300);
  question = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  ASSERT_NE(question, nullptr);
  Tap(*TTestPeer::BtnNo(*question));
  ASSERT_EQ(Engine().TopPage(), tree);
  TPDAUIEngineCommand cancel(nullptr, "cancel");
  tree->OnCommand(cancel);
  PassTime(300);
  ASSERT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_EQ(data.Read("ZunteWayfen/ZunteWayfen.log").find(kStray), std::string::npos);

  app->engineInterface.EndMessageBox(1);
  EXPECT_NE(data.Read("ZunteWayfen/ZunteWayfen.log").find("EndMessageBox answered without a request"),
            std::string::npos);
}

// In every language the tree's own folders, the delete question and its
// Yes and No buttons are the language's words; the object's name stays as
// the user gave it.
TEST_F(DataTreePictures, TheTreeAndItsDeleteQuestionSpeakTheUsersLanguage) {
  struct Case {
    int language;
    const char* waypoints;
    const char* question;
    const char* yes;
  };
  const Case cases[] = {
      {1, "Puntos de paso", "\xC2\xBF" "Borrar \xC2\xAB", "S\xC3\xAD"},
      {2, "Points de passage", "Supprimer \xC2\xAB", "Oui"},
      {3, "Wegpunkte", " l\xC3\xB6schen?", "Ja"},
      {4, "\xD7\xA0\xD7\xA7\xD7\x95\xD7\x93\xD7\x95\xD7\xAA \xD7\xA6\xD7\x99\xD7\x95\xD7\x9F",
       "\xD7\x9C\xD7\x9E\xD7\x97\xD7\x95\xD7\xA7", "\xD7\x9B\xD7\x9F"},
  };
  struct English {
    ~English() { TIdiomas::Global().CambiaIdioma(0); }
  } english;
  TElementoGPS* waypoint = Data().GetRaizBalizas()->Hijo(0);
  const DString name = waypoint->Name();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    ASSERT_TRUE(TIdiomas::Global().CambiaIdioma(c.language));
    TPDAUIEngineCommand cancel(nullptr, "cancel");
    TPageArbolDeDatos* root = OpenTree();
    ASSERT_NE(root, nullptr);
    EXPECT_GE(RowOf(*root, c.waypoints), 0);
    root->OnCommand(cancel);
    PassTime(300);
    TPageArbolDeDatos* tree = OpenTree(kCmdWaypoints);
    ASSERT_NE(tree, nullptr);
    TPageContextMenu* menu = LongPressRow(*tree, waypoint);
    ASSERT_NE(menu, nullptr);
    const DString del = TIdiomas::Global().NombreComanda(kCmdDeleteObject, "Delete");
    ASSERT_NO_FATAL_FAILURE(ChooseMenuRow(*menu, del.Get_str()));
    auto* question = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
    ASSERT_NE(question, nullptr);
    const std::string text = question->text.Get_str();
    EXPECT_NE(text.find(c.question), std::string::npos) << text;
    EXPECT_NE(text.find(name.Get_str()), std::string::npos) << text;
    EXPECT_EQ(text.find("Delete"), std::string::npos) << text;
    TPDAUIEngineElement* no = TTestPeer::BtnNo(*question);
    ASSERT_NE(no, nullptr);
    EXPECT_STREQ(TTestPeer::BtnYes(*question)->label.Get_str(), c.yes);
    Tap(*no);
    EXPECT_TRUE(ElementoGPS_EsValido(waypoint));
    ASSERT_EQ(Engine().TopPage(), tree);
    tree->OnCommand(cancel);
    PassTime(300);
  }
}

// A track's context menu opens its chart, whose own context menu opens
// over it; both leave the tree as it was.
TEST_F(DataTreePictures, ATracksMenuOpensItsChart) {
  TPageArbolDeDatos* tree = OpenTree();
  ASSERT_NE(tree, nullptr);
  ASSERT_NO_FATAL_FAILURE(Expand(*tree, "Tracks"));
  TElementoGPS* track = Data().GetCarpetaTracks()->Hijo(0);
  TPageContextMenu* menu = LongPressRow(*tree, track);
  ASSERT_NE(menu, nullptr);
  ASSERT_NO_FATAL_FAILURE(ChooseMenuRow(*menu, "Track profile"));
  auto* chart = dynamic_cast<TPageTrackGraph*>(Engine().TopPage());
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->Chart()->Track(), track);
  TPDAUIEngineCommand context(chart, "showContextMenu");
  chart->OnCommand(context);
  PassTime(300);
  ASSERT_NE(dynamic_cast<TPageContextMenu*>(Engine().TopPage()), nullptr);
  for (int i = 0; i < 2; ++i) {
    zw_display::KeyDown(app->mainWindow, 27);
    zw_display::KeyUp(app->mainWindow, 27);
    PassTime(300);
  }
  EXPECT_EQ(Engine().TopPage(), tree);
}

// Rows whose objects the engine deleted without a word: every way in
// leaves them alone, and the next news of changed data drops them.
TEST_F(DataTreePictures, NothingTouchesAnObjectDeletedWhileItsRowIsShown) {
  TPageArbolDeDatos* tree = OpenTree(kCmdTracks);
  ASSERT_NE(tree, nullptr);
  TElementoGPS* track = Data().GetCarpetaTracks()->Hijo(0);
  const int row = RowOf(*tree, track);
  ASSERT_GE(row, 0);
  tree->List()->selectedIndex = row;
  delete track;
  Engine().Invalidate(1);
  PassTime(100);
  for (const char* event : {"listBoxElementSelected", "listBoxElementImageSelected", "listBoxElementCheckedUnchecked",
                            "showContextMenu", "refreshPathElementoGPSSeleccionado", "ok",
                            "showContextMenuAsButtons", "listboxSelectedIndexChanged"}) {
    SCOPED_TRACE(event);
    TPDAUIEngineCommand command(nullptr, event);
    tree->OnCommand(command);
    PassTime(50);
    EXPECT_EQ(Engine().TopPage(), tree);
  }
  EXPECT_TRUE(tree->PathText().IsEmpty());
  app->BroadcastDataModified(nullptr, 0);
  PassTime(100);
  EXPECT_EQ(RowOf(*tree, track), -1);
  // The root itself going closes the page.
  delete Data().GetCarpetaTracks();
  app->BroadcastDataModified(nullptr, 0);
  PassTime(300);
  EXPECT_FALSE(IsOpen(tree));
}

TEST_F(DataTreePictures, AFetchDueToADeletedGroupOrAClosedPageCallsNobody) {
  for (const bool closePage : {false, true}) {
    SCOPED_TRACE(closePage ? "page closed" : "group deleted");
    TPageArbolDeDatos* tree = OpenTree();
    ASSERT_NE(tree, nullptr);
    if (!tree->Row(RowOf(*tree, "Demo online"))->expanded) {
      ASSERT_NO_FATAL_FAILURE(TapRow(*tree, RowOf(*tree, "Demo online")));
    }
    const int group = RowOf(*tree, closePage ? "Weather stations" : "Webcams");
    ASSERT_GE(group, 0);
    TElementoGPS* object = static_cast<TElementoGPS*>(tree->Row(group)->data);
    tree->List()->selectedIndex = group;
    TPDAUIEngineCommand expand(nullptr, "listBoxElementImageSelected");
    tree->OnCommand(expand);
    ASSERT_TRUE(tree->ChildrenPending());
    const int rows = tree->RowCount();
    if (closePage) {
      tree->Close(0);
      PassTime(300);
      EXPECT_FALSE(IsOpen(tree));
    } else {
      delete object;
      PassTime(300);
      EXPECT_EQ(tree->RowCount(), rows) << "nothing came";
      tree->Close(0);
      PassTime(300);
    }
  }
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
}

TEST_F(DataTreePictures, AFolderOfThousandsOfWaypointsOpensWhole) {
  constexpr int kCount = 5000;
  TElementoGPS* folder = Data().CreaElementoGPS(kTipoCarpeta, Data().GetRaizBalizas());
  ASSERT_NE(folder, nullptr);
  for (int i = 0; i < kCount; ++i) Data().CreaElementoGPS(kTipoBaliza, folder);
  TPageArbolDeDatos* tree = OpenTree(kCmdWaypoints);
  ASSERT_NE(tree, nullptr);
  const int rows = tree->RowCount();
  ASSERT_NO_FATAL_FAILURE(Expand(*tree, "Folder"));
  EXPECT_EQ(tree->RowCount(), rows + kCount);
  auto* info = tree->FindElementById(DString("lblInfo"));
  ASSERT_NE(info, nullptr);
  EXPECT_NE(std::string(info->label.Get_str()).find(std::to_string(tree->List()->CountVisibleItems())),
            std::string::npos);
  tree->List()->EnsureItemVisible(tree->RowCount() - 1);
  Engine().Invalidate(1);
  PassTime(100);
  ASSERT_NO_FATAL_FAILURE(TapRow(*tree, RowOf(*tree, "Folder"), kIcon));
  EXPECT_EQ(tree->RowCount(), rows);
}

// Names the engine may hold: shown trimmed as they are, never the cause of
// a failure; the editor refuses to store such names itself.
TEST_F(DataTreePictures, HostileNamesAreShownAndRefusedByTheEditor) {
  const std::string longName(10000, 'n');
  const std::string broken = "Broken \xC3\x28 name";
  TElementoGPS* folder = Data().GetRaizBalizas();
  auto* first = new TBaliza(longName.c_str());
  auto* second = new TBaliza(("  " + broken + "\t").c_str());
  folder->AnyadeHijo(first);
  folder->AnyadeHijo(second);
  TPageArbolDeDatos* tree = OpenTree(kCmdWaypoints);
  ASSERT_NE(tree, nullptr);
  ASSERT_GE(RowOf(*tree, longName.c_str()), 0);
  ASSERT_GE(RowOf(*tree, broken.c_str()), 0) << "blanks and tabs at either end go";
  for (TElementoGPS* object : {static_cast<TElementoGPS*>(first), static_cast<TElementoGPS*>(second)}) {
    tree->List()->selectedIndex = RowOf(*tree, object);
    tree->List()->EnsureItemVisible(tree->List()->selectedIndex);
    TPDAUIEngineCommand changed(nullptr, "listboxSelectedIndexChanged");
    tree->OnCommand(changed);
    Engine().Invalidate(1);
    PassTime(100);
    app->ExecuteAppCommand(kCmdProperties, nullptr, -1, nullptr);
    PassTime(300);
    auto* page = dynamic_cast<TPageProperties3*>(Engine().TopPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->EditedObject(), object);
    page->Close(0);
    PassTime(300);
  }
  TValCampo value;
  value.hayValor = 1;
  value.texto = longName.c_str();
  DString error;
  EXPECT_FALSE(second->SetFieldValue(kCampoNombreObjeto, value, error));
  EXPECT_NE(std::string(error.Get_str()).find("too long"), std::string::npos);
}

// The saved-data folder cannot be written: the edit is undone and the user
// is told why; the tree stays.
TEST_F(DataTreePictures, AFailedSaveUndoesTheRenameAndSaysWhy) {
  const std::string blocked = saved.Native("blocked");
  { std::ofstream file(blocked); file << "a file, not a folder"; }
  Data().SetCarpetaGuardados(blocked.c_str());
  TElementoGPS* waypoint = Data().GetRaizBalizas()->Hijo(2);
  const DString before = waypoint->Name();
  TPageArbolDeDatos* tree = OpenTree(kCmdWaypoints);
  ASSERT_NE(tree, nullptr);
  tree->List()->selectedIndex = RowOf(*tree, waypoint);
  View().SetObjetoSeleccionado(waypoint, -1, true);
  app->ExecuteAppCommand(kCmdProperties, nullptr, -1, nullptr);
  PassTime(300);
  auto* page = dynamic_cast<TPageProperties3*>(Engine().TopPage());
  ASSERT_NE(page, nullptr);
  TValCampo value;
  value.hayValor = 1;
  value.texto = "Renamed";
  DString error;
  ASSERT_TRUE(waypoint->SetFieldValue(kCampoNombreObjeto, value, error)) << error.Get_str();
  TPDAUIEngineCommand ok(nullptr, "ok");
  page->OnCommand(ok);
  PassTime(300);
  EXPECT_STREQ(waypoint->Name().Get_str(), before.Get_str());
  auto* box = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  ASSERT_NE(box, nullptr);
  EXPECT_NE(std::string(box->text.Get_str()).find("could not be saved"), std::string::npos);
  TPDAUIEngineCommand seen(nullptr, "yes");
  box->OnCommand(seen);
  PassTime(300);
  EXPECT_FALSE(IsOpen(page));
  EXPECT_EQ(Engine().TopPage(), tree);
  EXPECT_GE(RowOf(*tree, before.Get_str()), 0);
}

TEST_F(DataTreePictures, TheFilterKeepsMatchingRowsAndOneTypedCharacterChangesNothing) {
  TPageArbolDeDatos* tree = OpenTree(kCmdWaypoints);
  ASSERT_NE(tree, nullptr);
  const int rows = tree->RowCount();
  auto* find = dynamic_cast<TPDAUIEngineElementTextBox*>(tree->FindElementById(DString("txtFind")));
  ASSERT_NE(find, nullptr);
  find->SetAttribute("value", "a");
  TPDAUIEngineCommand typed(find, "textFinderChanged");
  tree->OnCommand(typed);
  EXPECT_TRUE(tree->FilterText().IsEmpty());
  EXPECT_EQ(tree->RowCount(), rows);
  TElementoGPS* waypoint = Data().GetRaizBalizas()->Hijo(0);
  waypoint->SetName("xAby");
  find->SetAttribute("value", "ab");
  tree->OnCommand(typed);
  EXPECT_STREQ(tree->FilterText().Get_str(), "ab");
  int shown = 0;
  for (int i = 0; i < tree->RowCount(); ++i) shown += tree->Row(i)->visible ? 1 : 0;
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(tree->Row(RowOf(*tree, waypoint))->visible);
  EXPECT_EQ(tree->ColumnValue(10), -1);
  EXPECT_EQ(tree->ColumnValue(-1), -1);
}

// The filter ignores case and accents in both the typed text and the names.
TEST_F(DataTreePictures, TheFilterFoldsCaseAndAccents) {
  const char* names[] = {"\xC3\x89" "cole normale", "Caf\xC3\xA9 Central", "Harbour"};
  TElementoGPS* waypoints[3];
  for (int i = 0; i < 3; ++i) {
    waypoints[i] = Data().GetRaizBalizas()->Hijo(i);
    ASSERT_NE(waypoints[i], nullptr);
    waypoints[i]->SetName(names[i]);
  }
  TPageArbolDeDatos* tree = OpenTree(kCmdWaypoints);
  ASSERT_NE(tree, nullptr);
  auto* find = dynamic_cast<TPDAUIEngineElementTextBox*>(tree->FindElementById(DString("txtFind")));
  ASSERT_NE(find, nullptr);
  const struct {
    const char* typed;
    bool shown[3];
  } cases[] = {{"\xC3\xA9" "cole", {true, false, false}},  {"ECOLE", {true, false, false}},
               {"caf\xC3\xA9", {false, true, false}},      {"CAF\xC3\x89 c", {false, true, false}},
               {"harb", {false, false, true}},              {"\xC3\xA9" "t\xC3\xA9", {false, false, false}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    find->SetAttribute("value", c.typed);
    TPDAUIEngineCommand typed(find, "textFinderChanged");
    tree->OnCommand(typed);
    for (int i = 0; i < 3; ++i) {
      const int row = RowOf(*tree, waypoints[i]);
      ASSERT_GE(row, 0) << names[i];
      EXPECT_EQ(tree->Row(row)->visible, c.shown[i]) << names[i];
    }
  }
}

// A filter expands the waypoints that match while it is on; once it is
// cleared each waypoint is expanded or collapsed as it was before, so no
// later rebuild expands every former match.
TEST_F(DataTreePictures, ClearingTheFilterLeavesTheMatchingWaypointsAsTheyWere) {
  TElementoGPS* collapsed = Data().GetRaizBalizas()->Hijo(0);
  TElementoGPS* expanded = Data().GetRaizBalizas()->Hijo(1);
  // Neither is active: an active one is searched through and kept apart.
  for (TElementoGPS* waypoint : {collapsed, expanded}) {
    if (waypoint->IsActive()) waypoint->Deactivate();
    ASSERT_FALSE(waypoint->IsActive());
  }
  collapsed->SetName("xAby");
  collapsed->flags &= uint8_t(~kFlagElemExpandido);
  expanded->SetName("Abbey");
  expanded->flags |= kFlagElemExpandido;
  TPageArbolDeDatos* tree = OpenTree(kCmdWaypoints);
  ASSERT_NE(tree, nullptr);
  auto* find = dynamic_cast<TPDAUIEngineElementTextBox*>(tree->FindElementById(DString("txtFind")));
  ASSERT_NE(find, nullptr);
  for (const char* typed : {"ab", "aby", "ab"}) {
    find->SetAttribute("value", typed);
    TPDAUIEngineCommand changed(find, "textFinderChanged");
    tree->OnCommand(changed);
  }
  ASSERT_TRUE(tree->Row(RowOf(*tree, collapsed))->visible);
  EXPECT_TRUE(tree->Row(RowOf(*tree, collapsed))->expanded) << "a match is searched through";
  TPDAUIEngineCommand cleared(tree, "filterSelectEnd");
  cleared.result = 1;
  tree->OnCommand(cleared);
  PassTime(100);
  ASSERT_TRUE(tree->FilterText().IsEmpty());
  EXPECT_EQ(collapsed->flags & kFlagElemExpandido, 0);
  EXPECT_NE(expanded->flags & kFlagElemExpandido, 0);
  EXPECT_FALSE(tree->Row(RowOf(*tree, collapsed))->expanded);
  EXPECT_TRUE(tree->Row(RowOf(*tree, expanded))->expanded);

  // A page closed while its filter is on leaves them as they were too.
  find->SetAttribute("value", "aby");
  TPDAUIEngineCommand changed(find, "textFinderChanged");
  tree->OnCommand(changed);
  ASSERT_NE(collapsed->flags & kFlagElemExpandido, 0);
  ASSERT_EQ(expanded->flags & kFlagElemExpandido, 0);
  TPDAUIEngineCommand cancel(nullptr, "cancel");
  tree->OnCommand(cancel);
  PassTime(300);
  ASSERT_NE(Engine().TopPage(), tree);
  EXPECT_EQ(collapsed->flags & kFlagElemExpandido, 0);
  EXPECT_NE(expanded->flags & kFlagElemExpandido, 0);
}

// The filter asked for with the input box: OK filters by the typed text,
// trimmed, and says so; cancel leaves the tree as it was.
TEST_F(DataTreePictures, TheFilterTypedInTheInputBoxFiltersTheTree) {
  TElementoGPS* waypoint = Data().GetRaizBalizas()->Hijo(0);
  waypoint->SetName("xAby");
  TPageArbolDeDatos* tree = OpenTree(kCmdWaypoints);
  ASSERT_NE(tree, nullptr);
  for (const char* how : {"cancel", "ok"}) {
    SCOPED_TRACE(how);
    app->ExecuteAppCommand(kCmdFilter, nullptr, -1, nullptr);
    PassTime(300);
    auto* box = dynamic_cast<TPageInputBox*>(Engine().TopPage());
    ASSERT_NE(box, nullptr);
    TPDAUIEngineCommand event(nullptr, how);
    event.argument = " ab ";
    box->OnCommand(event);
    PassTime(300);
  }
  EXPECT_STREQ(tree->FilterText().Get_str(), "ab");
  int shown = 0;
  for (int i = 0; i < tree->RowCount(); ++i) shown += tree->Row(i)->visible ? 1 : 0;
  EXPECT_EQ(shown, 1);
  auto* notice = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  EXPECT_NE(notice, nullptr) << "the filter is said to be on";
}

TEST_F(DataTreePictures, TheEmptyTreeSaysSoAndTheCommandsAreNoLongerMissing) {
  TElementoGPS* routes = Data().GetCarpetaRutas();
  while (routes->NumHijos() > 0) delete routes->Hijo(0);
  TPageArbolDeDatos* tree = OpenTree(kCmdRoutes);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->RowCount(), 0);
  EXPECT_STREQ(tree->FindElementById(DString("lblInfo"))->label.Get_str(), "(0 elements)");
  tree->Close(0);
  PassTime(300);
  // The executor runs these commands itself now: no notice of a missing page.
  for (const int command : {kCmdData, kCmdWaypoints, kCmdTracks, kCmdRoutes, kCmdMaps}) {
    SCOPED_TRACE(command);
    OpenTree(command);
    EXPECT_NE(dynamic_cast<TPageArbolDeDatos*>(Engine().TopPage()), nullptr);
    Engine().TopPage()->Close(0);
    PassTime(300);
  }
}

// The engine library's requests: the lists request of the data tree opens
// the tree as a chooser that answers once; a properties request opens the
// properties page; an object the engine does not know opens nothing and
// is answered at once.
TEST_F(DataTreePictures, TheEnginesRequestsOpenTheTreeAndThePropertiesPage) {
  TEngineAnswers::Global().Reset();
  TElementoGPS* waypoints = Data().GetRaizBalizas();
  PideListas(waypoints, 0x80 | 0x1 | 0x200, 0, 0, "Pick a waypoint");
  PassTime(300);
  auto* tree = dynamic_cast<TPageArbolDeDatos*>(Engine().TopPage());
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->RootObject(), waypoints);
  EXPECT_TRUE(tree->FindElementById(DString("boxFilter"))->visible);
  TPDAUIEngineElement* ok = tree->FindElementById(DString("btnOk"));
  ASSERT_NE(ok, nullptr);
  EXPECT_TRUE(ok->visible);
  tree->List()->selectedIndex = 0;
  TPDAUIEngineCommand changed(nullptr, "listboxSelectedIndexChanged");
  tree->OnCommand(changed);
  EXPECT_TRUE(ok->enabled) << "an active waypoint may be chosen";
  TElementoGPS* first = static_cast<TElementoGPS*>(tree->Row(0)->data);
  Tap(*ok);
  EXPECT_FALSE(IsOpen(tree));
  EXPECT_EQ(TEngineAnswers::Global().Count("EndLists"), 1);
  TEngineAnswer answer;
  ASSERT_TRUE(TEngineAnswers::Global().Last("EndLists", answer));
  EXPECT_EQ(answer.result, 1);
  EXPECT_EQ(answer.chosen, first);
  // Properties, and objects the engine no longer knows.
  PideProperties(first, 2);
  PassTime(300);
  auto* page = dynamic_cast<TPageProperties3*>(Engine().TopPage());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->EditedObject(), first);
  page->Close(0);
  PassTime(300);
  int fake = 0;
  auto* unknown = reinterpret_cast<TElementoGPS*>(&fake);
  PideProperties(unknown, 2);
  PideListas(unknown, 0x80, 0, 0, "");
  PassTime(300);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_EQ(TEngineAnswers::Global().Pending("EndProperties"), 0);
  EXPECT_EQ(TEngineAnswers::Global().Pending("EndLists"), 0);
}

// 157 and 185 show the selected object and home on their page; Escape's
// "cancel" ends it; 2437 asks the tree on top for its filter.
TEST_F(DataTreePictures, ShowInMapCommandsAndTheFilterCommand) {
  TElementoGPS* waypoint = Data().GetRaizBalizas()->Hijo(3);
  View().SetObjetoSeleccionado(waypoint, -1, true);
  app->ExecuteAppCommand(kCmdZoomToIt, nullptr, -1, nullptr);
  PassTime(300);
  auto* map = dynamic_cast<TPageShowInMap*>(Engine().TopPage());
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->Place(), waypoint);
  EXPECT_TRUE(View().isObjectCentered(waypoint));
  // The control came after the page loaded: its buttons speak the language
  // all the same.
  VectorP<TPDAUIEngineElement> elements(16, 16, false);
  map->CollectElements(elements, false);
  int buttons = 0;
  for (int i = 0; i < elements.Count(); ++i) {
    const std::string label = elements.At(i)->label.Get_str();
    EXPECT_EQ(label.find('{'), std::string::npos) << label;
    buttons += label == "OK" || label == "Cancel";
  }
  EXPECT_EQ(buttons, 2);
  zw_display::KeyDown(app->mainWindow, VK_ESCAPE);
  zw_display::KeyUp(app->mainWindow, VK_ESCAPE);
  PassTime(300);
  EXPECT_FALSE(IsOpen(map));
  app->engineInterface.SetHomePosition(TGeoCode(), false);
  ASSERT_NE(app->engineInterface.GetHomeGeocode(), nullptr);
  app->ExecuteAppCommand(kCmdShowHome, nullptr, -1, nullptr);
  PassTime(300);
  map = dynamic_cast<TPageShowInMap*>(Engine().TopPage());
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->Place(), app->engineInterface.GetHomeGeocode());
  map->Close(0);
  PassTime(300);
  TPageArbolDeDatos* tree = OpenTree(kCmdRoutes);
  ASSERT_NE(tree, nullptr);
  app->ExecuteAppCommand(kCmdFilter, nullptr, -1, nullptr);
  PassTime(300);
  EXPECT_NE(Engine().TopPage(), tree) << "the filter's input box is open";
  EXPECT_NE(Engine().TopPage(), app->MainPage());
}

// A user reaches the tree through the menu: "Off road" gives the general
// list, whose first cell is "Data"; "On road" gives the first list back.
TEST_F(DataTreePictures, TheMenusOffRoadListOpensTheTree) {
  app->ExecuteAppCommand(kCmdMenu, nullptr, -1, nullptr);
  PassTime(300);
  auto* menu = dynamic_cast<TPageMenu*>(Engine().TopPage());
  ASSERT_NE(menu, nullptr);
  Tap(*menu->Element(TPageMenu::kBtnOffRoad), 1000);
  ASSERT_EQ(app->engineInterface.Config().roadMode.GetValor(), 0);
  ASSERT_EQ(Engine().TopPage(), menu);
  auto* cells = dynamic_cast<TPDAUIEngineElementBox*>(menu->Element(TPageMenu::kBoxMenuItems));
  ASSERT_NE(cells, nullptr);
  ASSERT_GT(cells->ChildCount(), 0);
  const auto* first = static_cast<const TItemComanda*>(cells->ChildAt(0)->userData);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->idComanda, kCmdData);
  Tap(*cells->ChildAt(0));
  auto* tree = dynamic_cast<TPageArbolDeDatos*>(Engine().TopPage());
  ASSERT_NE(tree, nullptr);
  EXPECT_STREQ(tree->Row(0)->label.Get_str(), "Data");
  tree->Close(0);
  PassTime(300);
  app->ExecuteAppCommand(kCmdMenu, nullptr, -1, nullptr);
  PassTime(300);
  menu = dynamic_cast<TPageMenu*>(Engine().TopPage());
  ASSERT_NE(menu, nullptr);
  Tap(*menu->Element(TPageMenu::kBtnOnRoad), 1000);
  EXPECT_EQ(app->engineInterface.Config().roadMode.GetValor(), 1);
}

// The user's photo folder: its pictures in the tree (one good, one damaged,
// one that claims to be huge), each shown in the image viewer by a tap; the
// viewer refuses the two it cannot show and says why. An empty folder gives
// an empty tree. The menu's off-road list leads there.
TEST_F(DataTreePictures, ThePhotoFolderIsATreeWhoseRowsOpenTheImageViewer) {
  TempFolder photos;
  Picture(photos, "harbour.png", 300, 200);
  std::string broken("\xFF\xD8\xFF\xC0\x00\x0B\x08\x00\x64\x00\x64\x01\x01\x11\x00\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 25);
  for (int i = 0; i < 300; ++i) broken += static_cast<char>((i * 37) & 0x7F);
  photos.Write("broken.jpg", broken);
  const char kPng[] = "\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\x4E\x20\0\0\x4E\x20\x08\x06\0\0\0\0\0\0\0";
  photos.Write("huge.png", std::string(kPng, sizeof kPng - 1) + std::string(64, '\x55'));
  photos.Write("notes.txt", "not a picture");
  app->engineInterface.Config().photoFolder.SetValor(DString(photos.Path().c_str()).Get_str());
  TPageArbolDeDatos* tree = OpenTree(kCmdPhotos);
  ASSERT_NE(tree, nullptr);
  EXPECT_STREQ(tree->FindElementById(DString("lblTitle"))->label.Get_str(), "Photos");
  ASSERT_EQ(tree->RowCount(), 3);
  ExpectPicture("photo-tree");
  const struct {
    const char* name;
    int width;            // of the picture shown; 0: refused
    const char* reason;
  } cases[] = {{"broken.jpg", 0, "JPEG"}, {"harbour.png", 300, ""}, {"huge.png", 0, "too large"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(TapRow(*tree, RowOf(*tree, c.name)));
    if (c.width == 0) {
      auto* notice = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
      ASSERT_NE(notice, nullptr);
      EXPECT_GE(notice->text.strstr(c.reason), 0) << notice->text.Get_str();
      notice->Close(0);
      PassTime(300);
    }
    auto* viewer = dynamic_cast<TPageImageViewer*>(Engine().TopPage());
    ASSERT_NE(viewer, nullptr);
    EXPECT_STREQ(viewer->FindElementById(DString("lblTitle"))->label.Get_str(), c.name);
    EXPECT_EQ(viewer->Image() != nullptr ? viewer->Image()->Width() : 0, c.width);
    viewer->Close(0);
    PassTime(300);
    ASSERT_EQ(Engine().TopPage(), tree);
  }
  tree->Close(0);
  PassTime(300);
  TempFolder empty;
  app->engineInterface.Config().photoFolder.SetValor(DString(empty.Path().c_str()).Get_str());
  tree = OpenTree(kCmdPhotos);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->RowCount(), 0);
  EXPECT_STREQ(tree->FindElementById(DString("lblInfo"))->label.Get_str(), "(0 elements)");
  tree->Close(0);
  PassTime(300);
  // The off-road list of the menu has the photos.
  app->ExecuteAppCommand(kCmdMenu, nullptr, -1, nullptr);
  PassTime(300);
  auto* menu = dynamic_cast<TPageMenu*>(Engine().TopPage());
  ASSERT_NE(menu, nullptr);
  Tap(*menu->Element(TPageMenu::kBtnOffRoad), 1000);
  auto* cells = dynamic_cast<TPDAUIEngineElementBox*>(menu->Element(TPageMenu::kBoxMenuItems));
  ASSERT_NE(cells, nullptr);
  // On whichever screen of the list it is.
  TPDAUIEngineElement* photosCell = nullptr;
  for (int screen = 0; screen < 4 && photosCell == nullptr; ++screen) {
    for (int i = 0; i < cells->ChildCount() && photosCell == nullptr; ++i) {
      const auto* item = static_cast<const TItemComanda*>(cells->ChildAt(i)->userData);
      if (item != nullptr && item->idComanda == kCmdPhotos) photosCell = cells->ChildAt(i);
    }
    if (photosCell == nullptr && cells->ChildCount() > 0) Tap(*cells->ChildAt(cells->ChildCount() - 1));
  }
  ASSERT_NE(photosCell, nullptr);
  Tap(*photosCell);
  tree = dynamic_cast<TPageArbolDeDatos*>(Engine().TopPage());
  ASSERT_NE(tree, nullptr);
  EXPECT_STREQ(tree->FindElementById(DString("lblTitle"))->label.Get_str(), "Photos");
}

// The points of interest are a tree of their categories; a category opens
// on its points, by name.
TEST_F(DataTreePictures, ThePointsOfInterestAreATreeOfTheirCategories) {
  TPageArbolDeDatos* tree = OpenTree(kCmdPointsOfInterest);
  ASSERT_NE(tree, nullptr);
  EXPECT_STREQ(tree->FindElementById(DString("lblTitle"))->label.Get_str(), "Points of interest");
  TElementoGPS* root = Data().GetRaizPOIs();
  ASSERT_EQ(tree->RowCount(), root->NumHijos());
  TElementoGPS* category = root->Hijo(0);
  ASSERT_NO_FATAL_FAILURE(Expand(*tree, category->Name().Get_str()));
  ASSERT_EQ(tree->RowCount(), root->NumHijos() + category->NumHijos());
  for (int i = 0; i < category->NumHijos(); ++i) EXPECT_EQ(tree->Row(1 + i)->data, category->Hijo(i));
  ExpectPicture("poi-tree");
}

// A waypoint with attached files: its context menu offers them, and a tap
// on its row queues them all in the attachment viewer, the first shown.
TEST_F(DataTreePictures, AWaypointsAttachmentsOpenInTheAttachmentViewer) {
  TempFolder files;
  const std::string picture = Picture(files, "quay.png", 240, 160);
  files.Write("quay.txt", "Boats leave from the end of the quay.");
  auto* quay = new TBaliza("Quay", TPuntoCoord(1.003, 40.001));
  quay->Activate();
  quay->AnyadeAdjunto(picture.c_str(), "The quay");
  quay->AnyadeAdjunto(files.Native("quay.txt").c_str(), "Timetable");
  Data().GetRaizBalizas()->AnyadeHijo(quay, 0);
  TPageArbolDeDatos* tree = OpenTree(kCmdWaypoints);
  ASSERT_NE(tree, nullptr);
  // The context menu of its row, by a long press whose release taps nothing:
  // the menu is on top and no viewer opened under it.
  TPageContextMenu* menu = LongPressRow(*tree, quay);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Engine().PageAt(Engine().PageCount() - 2), tree);
  ASSERT_NO_FATAL_FAILURE(ChooseMenuRow(*menu, "Attachments"));
  auto* viewer = dynamic_cast<TPageAttachmentViewer*>(Engine().TopPage());
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->Count(), 2);
  viewer->Close(0);
  PassTime(300);
  ASSERT_EQ(Engine().TopPage(), tree);
  ASSERT_NO_FATAL_FAILURE(TapRow(*tree, RowOf(*tree, quay)));
  viewer = dynamic_cast<TPageAttachmentViewer*>(Engine().TopPage());
  ASSERT_NE(viewer, nullptr);
  ASSERT_EQ(viewer->Count(), 2);
  ASSERT_NE(viewer->Current(), nullptr);
  EXPECT_EQ(viewer->Current()->kind, TPageAttachmentViewer::kImage);
  EXPECT_STREQ(viewer->FindElementById(DString("lblTitle"))->label.Get_str(), "1/2 The quay");
  EXPECT_EQ(View().GetObjetoSeleccionado(), quay);
}

namespace {

// The data tree on the test clock. For the row-move animation the engine
// announces an object it just made (flag 0x10) that is linked to one shown
// in the tree.
class DataTreeOnTheTestClock : public AppTest {
 protected:
  static constexpr int kLoadAnimation = 0x10;

  void SetUp() override {
    AppTest::SetUp();
    testClock = true;
    ASSERT_NO_FATAL_FAILURE(StartToMainPage());
    app->engineInterface.Config().loadAnimation.SetValor(true);
  }

  TDatos_Zuntemap& Data() { return *app->engineInterface.visor->GetDatos(); }

  TPageArbolDeDatos* OpenTree(int command) {
    app->ExecuteAppCommand(command, nullptr, -1, nullptr);
    PassTime(300);
    return dynamic_cast<TPageArbolDeDatos*>(Engine().TopPage());
  }

  static int RowOf(const TPageArbolDeDatos& tree, const TElementoGPS* object) {
    for (int i = 0; i < tree.RowCount(); ++i) {
      if (tree.Row(i)->data == object) return i;
    }
    return -1;
  }

  static void Expand(TPageArbolDeDatos& tree, const TElementoGPS* folder) {
    const int row = RowOf(tree, folder);
    ASSERT_GE(row, 0);
    if (tree.Row(row)->expanded) return;
    tree.List()->selectedIndex = row;
    TPDAUIEngineCommand expand(nullptr, "listBoxElementImageSelected");
    tree.OnCommand(expand);
    ASSERT_TRUE(tree.Row(RowOf(tree, folder))->expanded);
  }

  // A track the engine just made from the folder's first route, last in the tracks.
  TElementoGPS* NewTrackFromRoute() {
    auto* track = new TElementoGPS(kTipoTrack, "Driven route");
    Data().GetCarpetaTracks()->AnyadeHijo(track);
    TTablaLinksElemGPS::Enlaza(track, Data().GetCarpetaRutas()->Hijo(0));
    return track;
  }

  void Announce(TElementoGPS* object, int flags = kLoadAnimation) {
    EngineCallbacks().datosModif.Fire(object, flags);
  }

  // Time passing as the program's message loop spends it: a new frame
  // whenever a page animates.
  void PassFrames(int milliseconds, int step = 20) {
    for (int spent = 0; spent < milliseconds; spent += step) {
      if (Engine().IsAnyPageAnimating()) Engine().Invalidate(1);
      Advance(static_cast<uint32_t>(step));
    }
  }
};

TEST_F(DataTreeOnTheTestClock, TheNewObjectsRowGlidesFromItsLinkedRowToItsPlace) {
  TPageArbolDeDatos* tree = OpenTree(kCmdData);
  ASSERT_NE(tree, nullptr);
  TElementoGPS* waypoints = Data().GetRaizBalizas();
  ASSERT_NO_FATAL_FAILURE(Expand(*tree, Data().GetCarpetaTracks()));
  ASSERT_NO_FATAL_FAILURE(Expand(*tree, waypoints));
  TElementoGPS* track = Data().GetCarpetaTracks()->Hijo(0);
  // The row after the last waypoint's, where a new waypoint goes.
  const int folderRow = RowOf(*tree, waypoints);
  int place = folderRow + 1;
  while (place < tree->RowCount() && tree->Row(place)->treeLevel > tree->Row(folderRow)->treeLevel) ++place;
  const int rows = tree->RowCount();
  // A waypoint the engine just made at the start of the track.
  auto* start = new TBaliza("Start of the track", TPuntoCoord(1.0, 40.0));
  waypoints->AnyadeHijo(start);
  TTablaLinksElemGPS::Enlaza(start, track);
  Announce(start);
  // Its row goes after the last waypoint and opens up from nothing.
  ASSERT_EQ(tree->HasAnimation(), 1);
  ASSERT_EQ(tree->RowCount(), rows + 1);
  EXPECT_EQ(RowOf(*tree, start), place);
  EXPECT_EQ(tree->Row(place)->ownHeight, 0);
  EXPECT_EQ(tree->List()->selectedIndex, place);
  EXPECT_EQ(tree->MoveAnimation().sourceRow, RowOf(*tree, track));
  // Other changes meanwhile wait for the rebuild at the end.
  app->BroadcastDataModified(nullptr, 0);
  EXPECT_EQ(tree->RowCount(), rows + 1);
  EXPECT_EQ(tree->HasAnimation(), 1);

  PassFrames(20);
  const TPageArbolDeDatos::TreeMoveAnimation& move = tree->MoveAnimation();
  ASSERT_EQ(move.active, 1);
  const int startTop = move.startTop, endTop = move.endTop;
  EXPECT_LT(startTop, endTop) << "the track's row is above the new waypoint's place";
  EXPECT_GE(move.duration, 10.0f);
  EXPECT_LT(move.duration, 3000.0f);
  const TPDAUIEngineElementListBox& list = *tree->List();
  bool halfOpen = false;
  std::vector<int> tops;
  for (int spent = 0; tree->HasAnimation() != 0 && spent < 4000; spent += 20) {
    PassFrames(20);
    if (move.active == 0) break;
    tops.push_back(move.currentTop);
    const int height = tree->Row(RowOf(*tree, start))->ownHeight;
    halfOpen = halfOpen || (height > 0 && height < list.rowHeight);
    // The view follows the row.
    const int shown = move.currentTop - static_cast<int>(list.scrollBar.position);
    EXPECT_GE(shown, -1);
    EXPECT_LE(shown + list.rowHeight, list.scrollBar.viewExtent + 1);
  }
  EXPECT_TRUE(halfOpen) << "the waypoint's place opens as the row comes";
  ASSERT_GE(tops.size(), 3u);
  EXPECT_TRUE(std::is_sorted(tops.begin(), tops.end())) << "the row moves one way only";
  EXPECT_GE(tops.front(), startTop);
  EXPECT_LE(tops.back(), endTop);
  EXPECT_GT(tops.back(), tops.front());

  // The end: the list built again from the engine, the waypoint's row selected at its place.
  PassFrames(100);
  EXPECT_EQ(tree->HasAnimation(), 0);
  EXPECT_EQ(tree->RowCount(), rows + 1);
  const int row = RowOf(*tree, start);
  ASSERT_EQ(row, place);
  EXPECT_EQ(tree->Row(row)->treeLevel, tree->Row(folderRow)->treeLevel + 1);
  EXPECT_EQ(list.selectedIndex, row);
  for (int i = 0; i < tree->RowCount(); ++i) {
    EXPECT_EQ(tree->Row(i)->ownHeight, -1) << i;
  }
}

TEST_F(DataTreeOnTheTestClock, WithoutItsConditionsTheChangeIsAPlainRebuild) {
  enum Case { kSettingOff, kNoLink, kLinkedRowHidden, kAlreadyShown, kNoObject };
  for (Case which : {kSettingOff, kNoLink, kLinkedRowHidden, kAlreadyShown, kNoObject}) {
    SCOPED_TRACE(which);
    app->engineInterface.Config().loadAnimation.SetValor(which != kSettingOff);
    Data().GetCarpetaRutas()->flags &= uint8_t(~kFlagElemExpandido);
    TPageArbolDeDatos* tree = OpenTree(kCmdData);
    ASSERT_NE(tree, nullptr);
    ASSERT_NO_FATAL_FAILURE(Expand(*tree, Data().GetCarpetaTracks()));
    if (which != kLinkedRowHidden) {
      ASSERT_NO_FATAL_FAILURE(Expand(*tree, Data().GetCarpetaRutas()));
    }
    TElementoGPS* track = NewTrackFromRoute();
    if (which == kNoLink) TTablaLinksElemGPS::Desenlaza(track);
    if (which == kAlreadyShown) {
      app->BroadcastDataModified(nullptr, 0);
      ASSERT_GE(RowOf(*tree, track), 0);
    }
    Announce(which == kNoObject ? nullptr : track);
    EXPECT_EQ(tree->HasAnimation(), 0);
    const int row = RowOf(*tree, track);
    ASSERT_GE(row, 0) << "the rebuild shows the new track";
    EXPECT_GT(tree->Row(row)->treeLevel, 0);
    tree->Close(0);
    PassTime(300);
    ASSERT_EQ(Engine().TopPage(), app->MainPage());
    delete track;
  }
}

// A friend's chat listed by the engine, with track categories set, has a
// filter button that opens the map settings' category filter level.
TEST_F(DataTreeOnTheTestClock, TheChatsCategoryButtonOpensTheCategoryFilter) {
  app->engineInterface.Config().trackCategories.SetValor("Hiking");
  auto* friendObject = dynamic_cast<TFriend*>(Data().GetCarpetaAmigos()->Hijo(0));
  ASSERT_NE(friendObject, nullptr);
  ASSERT_NE(friendObject->GetChat(), nullptr);
  // Listed as a tree to browse.
  PideListas(friendObject->GetChat(), 0x80 | 0x8, 0, 0, "Chat");
  PassTime(300);
  auto* tree = dynamic_cast<TPageArbolDeDatos*>(Engine().TopPage());
  ASSERT_NE(tree, nullptr);
  VectorP<TPDAUIEngineElement> elements(16, 16, false);
  tree->CollectElements(elements, false);
  TPDAUIEngineElement* button = nullptr;
  for (int i = 0; i < elements.Count() && button == nullptr; ++i) {
    TPDAUIEngineElement* element = elements.At(i);
    if (element->visible && element->onCommand.Strcmp("filterTrackCategoriesSelect") == 0) button = element;
  }
  ASSERT_NE(button, nullptr);
  Tap(*button);
  auto* settings = dynamic_cast<TPageProperties3*>(Engine().TopPage());
  ASSERT_NE(settings, nullptr);
  ASSERT_NE(settings->EditedObject(), nullptr);
  EXPECT_STREQ(settings->EditedObject()->Name().Get_str(), "catfilters");
  settings->Close(0);
  PassTime(300);
  EXPECT_EQ(Engine().TopPage(), tree) << "the tree stays open under it";
}

// What runs meanwhile may close the page, empty its list or take the objects
// away: the animation ends without touching what went.
TEST_F(DataTreeOnTheTestClock, TheAnimationSurvivesWhatHappensMeanwhile) {
  enum Case { kClosed, kClosedAtTheEnd, kFiltered, kObjectDeleted, kSourceDeleted, kRootDeleted };
  for (Case which : {kClosed, kClosedAtTheEnd, kFiltered, kObjectDeleted, kSourceDeleted, kRootDeleted}) {
    SCOPED_TRACE(which);
    TPageArbolDeDatos* tree = OpenTree(kCmdTracks);
    ASSERT_NE(tree, nullptr);
    TElementoGPS* first = Data().GetCarpetaTracks()->Hijo(0);
    auto* track = new TElementoGPS(kTipoTrack, "Copy of the first track");
    Data().GetCarpetaTracks()->AnyadeHijo(track);
    TTablaLinksElemGPS::Enlaza(track, first);
    Announce(track);
    ASSERT_EQ(tree->HasAnimation(), 1);
    // The track is the root's last child: its row goes last.
    EXPECT_EQ(RowOf(*tree, track), tree->RowCount() - 1);
    PassFrames(40);
    TPageArbolDeDatos::TreeMoveAnimation move = tree->MoveAnimation();
    TPDAUIEngineElementPage::Watch alive(tree);
    switch (which) {
      case kClosed:
        tree->Close(0);
        break;
      case kClosedAtTheEnd:
        // The last step has asked for the rebuild; the page goes first.
        // A frame painted past the end, before the queue runs.
        zw_clock::Advance(static_cast<uint32_t>(move.duration) + 10);
        Engine().Invalidate(1);
        ASSERT_EQ(tree->MoveAnimation().finishing, 1);
        tree->Close(0);
        break;
      case kFiltered: {
        auto* find = tree->FindElementById(DString("txtFind"));
        ASSERT_NE(find, nullptr);
        find->SetAttribute("value", "Copy");
        TPDAUIEngineCommand typed(find, "textFinderChanged");
        tree->OnCommand(typed);
        EXPECT_EQ(tree->HasAnimation(), 0) << "the rows it moved are gone";
        break;
      }
      case kObjectDeleted:
        delete track;
        track = nullptr;
        app->BroadcastDataModified(nullptr, 0);
        break;
      case kSourceDeleted:
        delete first;
        app->BroadcastDataModified(nullptr, 0);
        break;
      case kRootDeleted:
        delete Data().GetCarpetaTracks();
        track = nullptr;
        app->BroadcastDataModified(nullptr, 0);
        break;
    }
    PassFrames(static_cast<int>(move.duration) + 500);
    const bool closed = which == kClosed || which == kClosedAtTheEnd || which == kRootDeleted;
    EXPECT_EQ(alive.PageAlive(), !closed);
    if (alive.PageAlive()) {
      EXPECT_EQ(tree->HasAnimation(), 0);
      if (which == kObjectDeleted) {
        for (int i = 0; i < tree->RowCount(); ++i) {
          EXPECT_TRUE(ElementoGPS_EsValido(static_cast<TElementoGPS*>(tree->Row(i)->data))) << i;
        }
      } else {
        EXPECT_GE(RowOf(*tree, track), 0);
      }
      tree->Close(0);
      PassTime(300);
    }
    EXPECT_EQ(Engine().TopPage(), app->MainPage());
    if (which == kRootDeleted) return;
    if (which != kObjectDeleted) delete track;
  }
}

}  // namespace

// What the user deletes from the tree stays deleted after the program ends
// and starts again: a waypoint saved under a name another saved waypoint
// shares (that one stays), a route renamed and so saved, and a track and a
// map of the engine's own that were never saved.
TEST_F(DataTreePictures, ADeletedObjectStaysDeletedAtTheNextStart) {
  Data().SetCarpetaGuardados("");
  struct Kind {
    int command;
    TElementoGPS* (TDatos_Zuntemap::*folder)() const;
    int index;
    const char* renamed;  // saved under this name first; null: never saved
    bool deleted;
  };
  const Kind kinds[] = {{kCmdWaypoints, &TDatos_Zuntemap::GetRaizBalizas, 0, "Twin", true},
                        {kCmdWaypoints, &TDatos_Zuntemap::GetRaizBalizas, 1, "Twin", false},
                        {kCmdRoutes, &TDatos_Zuntemap::GetCarpetaRutas, 0, "Old road", true},
                        {kCmdTracks, &TDatos_Zuntemap::GetCarpetaTracks, 0, nullptr, true},
                        {kCmdMaps, &TDatos_Zuntemap::GetCarpetaMapas, 0, nullptr, true}};
  std::vector<std::string> gone;
  for (const Kind& kind : kinds) {
    TElementoGPS* object = (Data().*kind.folder)()->Hijo(kind.index);
    ASSERT_NE(object, nullptr);
    SCOPED_TRACE(object->Name().Get_str());
    TPageArbolDeDatos* tree = OpenTree(kind.command);
    ASSERT_NE(tree, nullptr);
    if (kind.renamed != nullptr) {
      TPageContextMenu* menu = LongPressRow(*tree, object);
      ASSERT_NE(menu, nullptr);
      ASSERT_NO_FATAL_FAILURE(ChooseMenuRow(*menu, "Properties"));
      auto* page = dynamic_cast<TPageProperties3*>(Engine().TopPage());
      ASSERT_NE(page, nullptr);
      TValCampo value;
      value.hayValor = 1;
      value.texto = kind.renamed;
      DString error;
      ASSERT_TRUE(object->SetFieldValue(kCampoNombreObjeto, value, error)) << error.Get_str();
      TPDAUIEngineCommand ok(nullptr, "ok");
      page->OnCommand(ok);
      PassTime(300);
      ASSERT_EQ(Engine().TopPage(), tree);
      ASSERT_FALSE(object->ArchivoGuardado().IsEmpty()) << "saved by the rename";
    }
    if (kind.deleted) {
      const std::string file = object->ArchivoGuardado().Get_str();
      gone.push_back(object->Name().Get_str());
      TPageContextMenu* menu = LongPressRow(*tree, object);
      ASSERT_NE(menu, nullptr);
      ASSERT_NO_FATAL_FAILURE(ChooseMenuRow(*menu, "Delete"));
      auto* question = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
      ASSERT_NE(question, nullptr);
      Tap(*TTestPeer::BtnYes(*question));
      EXPECT_FALSE(ElementoGPS_EsValido(object));
      if (!file.empty()) {
        EXPECT_FALSE(data.Exists("ZunteWayfen/Saved/" + file)) << file;
      }
    }
    app->Engine()->ClosePagesUntilFirst();
    PassTime(300);
  }
  ASSERT_EQ(Engine().TopPage(), app->MainPage());

  TearDown();
  SetUp();
  ASSERT_FALSE(HasFatalFailure());
  int twins = 0;
  for (TElementoGPS* folder :
       {Data().GetRaizBalizas(), Data().GetCarpetaRutas(), Data().GetCarpetaTracks(), Data().GetCarpetaMapas()}) {
    ASSERT_GT(folder->NumHijos(), 0) << "the others of its kind stay";
    for (int i = 0; i < folder->NumHijos(); ++i) {
      const std::string name = folder->Hijo(i)->Name().Get_str();
      twins += name == "Twin";
      if (name != "Twin") {
        EXPECT_EQ(std::count(gone.begin(), gone.end(), name), 0) << name << " came back";
      }
    }
  }
  EXPECT_EQ(twins, 1) << "the other waypoint of the name stays";
}

// A saved file that cannot be removed (here a folder took its name) is
// told, in the user's language, and the object is gone from the tree all
// the same; a saved file removed by hand before the delete is no failure.
TEST_F(DataTreePictures, ASavedFileThatCannotBeRemovedIsTold) {
  TPageArbolDeDatos* tree = OpenTree(kCmdWaypoints);
  ASSERT_NE(tree, nullptr);
  const struct {
    const char* name;
    bool removedByHand;  // else a folder stands where the file was
  } cases[] = {{"Locked", false}, {"Removed by hand", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TElementoGPS* waypoint = Data().GetRaizBalizas()->Hijo(0);
    TValCampo value;
    value.hayValor = 1;
    value.texto = c.name;
    DString error;
    ASSERT_TRUE(waypoint->SetFieldValue(kCampoNombreObjeto, value, error));
    VectorP<TElementoGPS> objects(1, 1, false);
    objects.Insert(waypoint);
    ASSERT_TRUE(Data().Guarda_Elementos(objects, false, &error)) << error.Get_str();
    const std::string file = saved.Native(waypoint->ArchivoGuardado().Get_str());
    std::filesystem::remove(file);
    if (!c.removedByHand) {
      std::filesystem::create_directories(file);
      std::ofstream(file + "/inside") << "x";
    }
    Engine().Invalidate(1);
    PassTime(300);
    TPageContextMenu* menu = LongPressRow(*tree, waypoint);
    ASSERT_NE(menu, nullptr);
    ASSERT_NO_FATAL_FAILURE(ChooseMenuRow(*menu, "Delete"));
    auto* question = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
    ASSERT_NE(question, nullptr);
    Tap(*TTestPeer::BtnYes(*question));
    EXPECT_FALSE(ElementoGPS_EsValido(waypoint));
    auto* notice = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
    EXPECT_EQ(notice == nullptr, c.removedByHand);
    if (notice == nullptr) continue;
    DString lead;
    TIdiomas::Global().TextoClave("{K92}", lead);
    EXPECT_EQ(std::string(notice->text.Get_str()).find(lead.Get_str()), 0u) << notice->text.Get_str();
    EXPECT_NE(std::string(notice->text.Get_str()).find(c.name), std::string::npos);
    TPDAUIEngineCommand seen(nullptr, "yes");
    notice->OnCommand(seen);
    PassTime(300);
    ASSERT_EQ(Engine().TopPage(), tree);
  }
}
