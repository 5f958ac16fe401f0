// The data tree's row: its icon and expander come from the engine object it
// stands for, through a skin of our own with a four-cell icon strip.
#include "pages/dialogs/TreeItem.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "DibIGformat.h"
#include "ElementoGPS.h"
#include "PDAUIEngine.h"
#include "TempFolder.h"
#include "WindowlessEngine.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "elements/PDAUIEngineElementPage.h"

namespace {

// Shows which picture a tree row ends up with by giving each possible source its own colour and
// reading a pixel back. The fixture writes a small skin to a temporary folder and points the
// engine at it; a test then sets up the data object, hands it to the row and calls PrepareToPaint,
// whose argument forces a new load. One row serves a whole test, so what an earlier call loaded
// stays in it until it is forced or its object goes. The last test leaves that call to a list box
// and looks at the painted frame instead.
constexpr int kCells = 4;

// Cell k of the strip is (40 k, 100, 200); the named icon is green.
TColorIG CellColour(int k) { return TColorIG(static_cast<uint8_t>(40 * k), 100, 200); }
const TColorIG kNamedColour(0, 255, 0);
const TColorIG kEngineColour(255, 0, 255);
// What PixelAt answers for no bitmap.
const TColorIG kNone(1, 2, 3);

// The default point is the middle of a 32-pixel cell and still lies inside the 20-pixel named
// icon, so one call suits both.
TColorIG PixelAt(const TDibIG* bitmap, int x = 16, int y = 16) {
  return bitmap != nullptr ? bitmap->GetPixel(x, y) : kNone;
}

bool Fill(TDibIG& bitmap, int width, int height, TColorIG (*colourAt)(int x)) {
  if (!bitmap.Crea(width, height, 32)) return false;
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) bitmap.SetPixel(x, y, colourAt(x));
  }
  return true;
}

// A data object that counts how often it is asked for its icon and may hand
// over a bitmap of its own.
class IconObject : public TElementoGPS {
 public:
  IconObject() : TElementoGPS(kTipoTrack, "row") {}
  // The base class fills in index and file as usual; only the returned bitmap is replaced. While
  // own is null, the row has to go by the index or the name.
  TDibIG* GetIcon(int& index, DString& file) override {
    ++asked;
    TElementoGPS::GetIcon(index, file);
    return own;
  }
  int asked = 0;
  TDibIG* own = nullptr;
};

class TreeItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(skins.Native("default"));
    TDibIGformat strip;
    // The strip is 128 pixels wide and x / 32 picks the cell: column 70 falls in cell 2, which is
    // (80, 100, 200).
    ASSERT_TRUE(Fill(strip, 32 * kCells, 32, [](int x) { return CellColour(x / 32); }));
    ASSERT_TRUE(strip.Guarda(DString(skins.Path(u"default\\elements32_tn.png").c_str())));
    TDibIGformat named;
    ASSERT_TRUE(Fill(named, 20, 20, [](int) { return kNamedColour; }));
    ASSERT_TRUE(named.Guarda(DString(skins.Path(u"default\\myIcon.png").c_str())));
    engine.skinsFolder = DString(skins.Path().c_str());
  }

  TTreeItem& Row(TElementoGPS& rowObject) {
    item.data = &rowObject;
    return item;
  }

  TempFolder skins;
  // The order of these members matters: the resources take the engine's address and the row takes
  // that of the resources, so each must be built after, and destroyed before, the one it points
  // to.
  zw_support::WindowlessEngine engine;
  TPDAUIEngineResourceManager resources{&engine};
  TTreeItem item{7, &resources};
  IconObject object;
};

TEST_F(TreeItemTest, TheIconIsLoadedOnceAndAgainOnlyWhenForced) {
  object.SetIcon(2);
  TTreeItem& row = Row(object);
  row.PrepareToPaint(false);
  EXPECT_EQ(object.asked, 1);
  EXPECT_EQ(row.iconLoaded, 1);
  EXPECT_EQ(PixelAt(row.image), CellColour(2));

  // The object now names another cell, but the unforced call neither asks it again nor changes the
  // picture.
  object.SetIcon(1);
  row.PrepareToPaint(false);
  EXPECT_EQ(object.asked, 1);
  EXPECT_EQ(PixelAt(row.image), CellColour(2));

  row.PrepareToPaint(true);
  EXPECT_EQ(object.asked, 2);
  EXPECT_EQ(PixelAt(row.image), CellColour(1));
}

TEST_F(TreeItemTest, TheIconComesFromTheObjectTheStripOrTheSkinByName) {
  TDibIG engineBitmap;
  ASSERT_TRUE(Fill(engineBitmap, 32, 32, [](int) { return kEngineColour; }));
  struct Case {
    const char* what;
    bool engineIcon;
    int index;
    const char* file;
    TColorIG expected;
  };
  const Case kCases[] = {
      {"the first strip cell", false, 0, "", CellColour(0)},
      {"the last strip cell", false, kCells - 1, "", CellColour(kCells - 1)},
      {"an index passes over the file name", false, 1, "myIcon", CellColour(1)},
      {"a file name with a negative index", false, -1, "myIcon", kNamedColour},
      {"the object's own bitmap first", true, 2, "myIcon", kEngineColour},
      {"neither index nor name", false, -1, "", kNone},
      {"a name the skin lacks", false, -1, "noSuchIcon", kNone},
      {"a cell past the strip", false, kCells + 3, "", kNone},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // The row still holds the previous case's picture, so the load below is forced.
    object.SetIcon(c.index, c.file);
    object.own = c.engineIcon ? &engineBitmap : nullptr;
    TTreeItem& row = Row(object);
    row.PrepareToPaint(true);
    EXPECT_EQ(PixelAt(row.image), c.expected);
    // Only strip cells are checked for size: the named icon is 20 pixels wide, and an index past
    // the strip leaves no image to measure.
    if (row.image != nullptr && !c.engineIcon && c.index >= 0) {
      EXPECT_EQ(row.image->Width(), 32);
      EXPECT_EQ(row.image->AbsHeight(), 32);
    }
    // A search that finds nothing also counts as loaded.
    EXPECT_EQ(row.iconLoaded, 1);
  }
}

TEST_F(TreeItemTest, TheExpandableMarkFollowsTheObjectsChildren) {
  TTreeItem& row = Row(object);
  row.PrepareToPaint(false);
  EXPECT_FALSE(row.treeNode);
  // The new child shows only after the forced call, since the expander mark is refreshed together
  // with the icon.
  object.AnyadeHijo(new TElementoGPS(kTipoBaliza, "child"));
  row.PrepareToPaint(false);
  EXPECT_FALSE(row.treeNode);
  row.PrepareToPaint(true);
  EXPECT_TRUE(row.treeNode);
}

TEST_F(TreeItemTest, ARowWithoutObjectKeepsItsOwnIconAndAGoneObjectsRowShowsNone) {
  TDibIG own;
  ASSERT_TRUE(Fill(own, 8, 8, [](int) { return kEngineColour; }));
  // This bitmap lives on the stack, so the row must not free it, either here or when it takes
  // another image below.
  item.image = &own;
  item.PrepareToPaint(true);
  EXPECT_EQ(item.image, &own);

  // Made on the heap so that it can be deleted while the row still refers to it.
  auto* doomed = new TElementoGPS(kTipoCarpeta, "gone");
  doomed->SetIcon(3);
  doomed->AnyadeHijo(new TElementoGPS(kTipoBaliza, "child"));
  TTreeItem& row = Row(*doomed);
  row.PrepareToPaint(false);
  ASSERT_NE(row.image, nullptr);
  ASSERT_TRUE(row.treeNode);
  delete doomed;
  // Even without force, the row has to notice that its object is gone and drop both the icon and
  // the mark.
  row.PrepareToPaint(false);
  EXPECT_EQ(row.image, nullptr);
  EXPECT_FALSE(row.treeNode);
}

// The list loads the row's icon itself before it draws it; a skin without
// the strip gives a row without an icon.
TEST_F(TreeItemTest, TheListDrawsTheRowsIconAndWithoutTheStripNone) {
  // The pass with the strip must come first, because the other one deletes the file and nothing
  // writes it back.
  for (const bool withStrip : {true, false}) {
    SCOPED_TRACE(withStrip ? "with the strip" : "without the strip");
    if (!withStrip) std::filesystem::remove(skins.Native("default/elements32_tn.png"));
    TPDAUIEngineElementPage page(&engine, DString("tree"));
    page.OnLoad(&engine, &page, nullptr, nullptr, nullptr);
    auto* list = new TPDAUIEngineElementListBox;
    page.AddChild(list);
    list->SetAttribute("minimumItemHeight", "48");
    list->showImage = true;
    auto* row = new TTreeItem(0, &page.resources);
    row->label = "row";
    row->data = &object;
    object.SetIcon(3);
    list->AddItem(row);
    list->SetBounds(0, 0, 300, 200);
    list->Paint(engine.backBuffer, 0, 0);
    // The count runs on over both passes, so 1 and then 2 means one question for each new row.
    EXPECT_EQ(object.asked, withStrip ? 1 : 2);
    EXPECT_EQ(row->iconLoaded, 1);
    if (withStrip) {
      const TRectIG& place = row->imageRect;
      ASSERT_GT(place.Width(), 0);
      // The middle of the drawn icon must have the colour of cell 3, (120, 100, 200).
      EXPECT_EQ(engine.Frame().GetPixel((place.left + place.right) / 2, (place.top + place.bottom) / 2),
                CellColour(3));
    } else {
      EXPECT_EQ(row->image, nullptr);
      EXPECT_EQ(row->imageRect.Width(), 0);
    }
  }
}

}  // namespace
