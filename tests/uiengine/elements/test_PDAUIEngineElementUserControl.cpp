/*
 * Drives user controls and repeaters through a live engine and checks what they load, paint and
 * report. A control fills itself while it is added to a page, from its XML, from a tree kept in
 * the skin settings or from a compiled file, so the tests set its tag and id first and read its
 * children and id straight after. Which id and how many children come back shows which source was
 * used. The later tests put a repeater inside a control and follow a tap from the pointer to the
 * control's ClickMessage.
 */
#include "ElementKindTesting.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <vector>
#include "elements/PDAUIEngineElementProgressBar.h"
#include "elements/PDAUIEngineElementRepeater.h"
#include "elements/PDAUIEngineElementUserControl.h"
#include "elements/PDAUIEngineElementVScrollBar.h"
#include "PDAUIEngineXml.h"

namespace {

using zw_elementtest::KindFixture;
using zw_elementtest::SkinPage;

using UserControl = TPDAUIEngineElementUserControl;
using Repeater = TPDAUIEngineElementRepeater;
using Item = TPDAUIEngineElementRepeaterItem;

// A user control that records the taps its repeater hands it.
class ChatControl : public UserControl {
 public:
  // The item's index in its repeater and the tap point. For taps sent through the engine, the
  // point is in the same coordinates as the pointer event.
  struct Click {
    int index, x, y;
  };
  void ClickMessage(int index, int px, int py) override { clicks.push_back({index, px, py}); }
  std::vector<Click> clicks;
};

class Controls : public KindFixture {
 protected:
  SkinPage* CodePage() {
    auto ownedPage = std::make_unique<SkinPage>(&engine, "code", false);
    // Taken before the move, which leaves ownedPage null. From then on the engine owns the page
    // and callers hold a plain pointer.
    SkinPage* page = ownedPage.get();
    engine.OpenPage(std::move(ownedPage));
    return page;
  }
  // The tag and id must be set before AddChild, because that call loads the control. The returned
  // control is therefore already expanded, or has already reported its failure.
  UserControl* AddControl(SkinPage* page, const char* type, const char* controlId) {
    auto* control = new UserControl;
    control->tagName = DString("usercontrol/") << type;
    control->id = controlId;
    page->AddChild(control);
    return control;
  }
};

TEST_F(Controls, AControlLoadsItsOwnFileAndKeepsItsId) {
  SkinPage* page = CodePage();
  UserControl* mine = AddControl(page, "usercontrolGauge", "mine");
  UserControl* anonymous = AddControl(page, "usercontrolGauge", "");
  EXPECT_TRUE(mine->expanded);
  EXPECT_STREQ(mine->id.Get_str(), "mine");
  // An empty id is replaced by the name of the control's file, while a given one is kept.
  EXPECT_STREQ(anonymous->id.Get_str(), "usercontrolGauge");
  EXPECT_EQ(mine->layoutKind, TPDAUIEngineElementBox::kHorizontal);
  ASSERT_EQ(mine->ChildCount(), 2);
  EXPECT_NE(dynamic_cast<TPDAUIEngineElementProgressBar*>(mine->ChildAt(1)), nullptr);
  EXPECT_TRUE(engine.messages.empty());
}

// A control's file is read and styled once per id and class: a page that
// builds the same control again keeps the first tree, until the style sheet
// or the skin changes.
TEST_F(Controls, AControlsFileIsReadOnceUntilTheStyleSheetChanges) {
  SkinPage* page = CodePage();
  ASSERT_EQ(AddControl(page, "usercontrolGauge", "mine")->ChildCount(), 2);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the next control can read it. Three labels in place of two children tell a fresh read
  // from the kept tree.
  std::ofstream(folder.Native("skins/test/usercontrolGauge.xml"))
      << "<usercontrol><label id=\"a\"/><label id=\"b\"/><label id=\"c\"/></usercontrol>";
  struct Case {
    const char* step;
    const char* id;
    bool newSheet;
    int children;
  };
  // The order matters. "mine" still gives the 2 children kept before the rewrite, "other" has no
  // kept tree and reads 3, and after the new sheet "mine" is read again and gives 3 as well.
  const Case cases[] = {
      {"the same control again", "mine", false, 2},
      {"another id reads the file", "other", false, 3},
      {"the same again after a new sheet", "mine", true, 3},
  };
  for (const Case& c : cases) {
    if (c.newSheet) engine.skinSettings.styleSheet.Parse("label { size: 3 }");
    UserControl* control = AddControl(page, "usercontrolGauge", c.id);
    EXPECT_TRUE(control->expanded) << c.step;
    EXPECT_EQ(control->ChildCount(), c.children) << c.step;
    EXPECT_STREQ(control->id.Get_str(), c.id) << c.step;
  }
  // The skin's load forgets every tree.
  EXPECT_GT(engine.skinSettings.userControlTrees.Count(), 0u);
  // With the XML gone, a control can expand from a surviving tree but not from its file, so the
  // failure below confirms that the load dropped the trees.
  std::filesystem::remove(folder.Native("skins/test/usercontrolGauge.xml"));
  engine.messages.clear();
  DString skin("test"), error;
  engine.LoadSkin(skin, DString(""), DString(""), DString(""), error);
  EXPECT_EQ(engine.skinSettings.userControlTrees.Count(), 0u);
  EXPECT_FALSE(AddControl(page, "usercontrolGauge", "mine")->expanded);
  EXPECT_EQ(engine.messages.size(), 1u);
}

TEST_F(Controls, AMissingFileIsReportedOnce) {
  SkinPage* page = CodePage();
  UserControl* control = AddControl(page, "usercontrolMissing", "x");
  EXPECT_FALSE(control->expanded);
  // Stops the test before messages[0] is read from an empty list.
  ASSERT_EQ(engine.messages.size(), 1u);
  // A search with rfind from position 0 can match at the start alone, so this is a prefix test
  // that leaves the rest of the message open.
  EXPECT_EQ(engine.messages[0].rfind("Open userControl: Error loading usercontrolMissing.xml", 0), 0u)
      << engine.messages[0];
}

TEST_F(Controls, TheCompiledControlEndsWithTheExpandedByte) {
  SkinPage* page = CodePage();
  UserControl* control = AddControl(page, "usercontrolGauge", "mine");
  TFicheroITV file;
  const std::string path = folder.Native("skins/test/usercontrolGauge.cpage");
  ASSERT_TRUE(file.Abre(DString(path.c_str()), kFitxWrite | kFitxBinary));
  control->WriteCache(file);
  // The file has to be closed before the next control opens it, or it might read incomplete data.
  ASSERT_TRUE(file.CierraEx());
  // The compiled file is preferred and read once, with its own id; the XML's
  // removal shows that it is not read.
  std::filesystem::remove(folder.Native("skins/test/usercontrolGauge.xml"));
  // A new id is needed here: "mine" already has a kept tree, which would be used in place of the
  // compiled file.
  UserControl* again = AddControl(page, "usercontrolGauge", "other");
  EXPECT_TRUE(again->expanded);
  EXPECT_EQ(again->ChildCount(), 2);
  EXPECT_STREQ(again->id.Get_str(), "mine");
  UserControl* cached = AddControl(page, "usercontrolNone", "c");
  // Drops whatever the build above reported, so that the empty list below speaks for LoadFromCache
  // alone.
  engine.messages.clear();
  cached->LoadFromCache(&engine, page, page, DString("usercontrolGauge"));
  EXPECT_TRUE(cached->expanded);
  EXPECT_EQ(cached->ChildCount(), 2);
  EXPECT_TRUE(engine.messages.empty());
  // A load under this name leaves the two children in place, neither removed nor added to.
  cached->LoadFromCache(&engine, page, page, DString("nothing"));
  EXPECT_EQ(cached->ChildCount(), 2);
}

// A control whose styled tree is kept had no compiled file when it was
// read: building it again looks for no file, until the skin loads again.
// (The compiled file carries the id it was written with, which shows
// where a control came from.)
TEST_F(Controls, AKeptControlLooksForNoFileUntilTheSkinLoads) {
  SkinPage* page = CodePage();
  UserControl* mine = AddControl(page, "usercontrolGauge", "mine");
  // Built before the compiled file exists, so a tree is kept under "other". Both sources have two
  // children, which leaves the id as the way to tell them apart.
  ASSERT_STREQ(AddControl(page, "usercontrolGauge", "other")->id.Get_str(), "other");
  TFicheroITV file;
  ASSERT_TRUE(file.Abre(DString(folder.Native("skins/test/usercontrolGauge.cpage").c_str()),
                        kFitxWrite | kFitxBinary));
  mine->WriteCache(file);
  ASSERT_TRUE(file.CierraEx());
  UserControl* again = AddControl(page, "usercontrolGauge", "other");
  EXPECT_EQ(again->ChildCount(), 2);
  EXPECT_STREQ(again->id.Get_str(), "other") << "built from the kept tree";
  DString skin("test"), error;
  engine.LoadSkin(skin, DString(""), DString(""), DString(""), error);
  UserControl* reloaded = AddControl(page, "usercontrolGauge", "other");
  EXPECT_EQ(reloaded->ChildCount(), 2);
  EXPECT_STREQ(reloaded->id.Get_str(), "mine") << "the compiled file, found after the skin's load";
}

TEST_F(Controls, AGraftedControlNeverOpensItsFile) {
  SkinPage* page = CodePage();
  TPDAUIEngineXml node;
  node.name = "usercontrol";
  // Marks the control as already expanded. The tag below names a control whose load reports an
  // error, so an empty message list shows that no load was tried.
  node.AddAttribute("usercontrolexpanded", "true");
  auto* control = new UserControl;
  control->tagName = "usercontrol/usercontrolMissing";
  page->AddChild(control, &node);
  EXPECT_TRUE(control->expanded);
  EXPECT_TRUE(engine.messages.empty());
}

TEST_F(Controls, RepeaterIndicesAndScrolling) {
  SkinPage* page = ExpectCompiledLikeXml("repeater");
  auto* rep = Get<Repeater>(page, "rep");
  ASSERT_EQ(rep->ChildCount(), 5);
  // An index past the end becomes the last one, so 7 and 5 both give 4 with five children. A
  // negative one becomes -1, no current item, and values from 0 to 4 stay as they are.
  const struct {
    int in, stored;
  } table[] = {{7, 4}, {-3, -1}, {0, 0}, {5, 4}, {2, 2}};
  for (const auto& row : table) {
    rep->SetCurrentIndex(row.in);
    EXPECT_EQ(rep->currentIndex, row.stored) << row.in;
  }
  // Writing the field directly bypasses the clamping in SetCurrentIndex. The getter has its own
  // range check and answers -1 for 9.
  rep->currentIndex = 9;
  EXPECT_EQ(rep->GetCurrentIndex(), -1);
  // The content fits: the scroll bar is hidden and the position goes to 0.
  ASSERT_NE(rep->scrollBar, nullptr);
  rep->scrollBar->position = 30.0f;
  rep->scrollBar->visible = false;
  rep->ScrollToEnd();
  EXPECT_EQ(rep->scrollBar->position, 0.0f);
}

TEST_F(Controls, TheCurrentItemFollowsTheFocus) {
  SkinPage* page = Open("repeater");
  auto* rep = Get<Repeater>(page, "rep");
  engine.PaintNow();
  // The point lies in the third item. The tap moves the focus there, and the repeater's index and
  // the focus marks follow it.
  engine.OnPointerDown(10, 30, 0);
  engine.OnPointerUp(10, 30, 0);
  engine.PaintNow();
  EXPECT_EQ(rep->currentIndex, 2);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(rep->ChildAt(i)->focusMark, i == 2) << i;
  EXPECT_EQ(engine.Pixel(90, 30), TColorIG(255, 0, 0));
  EXPECT_EQ(engine.Pixel(90, 15), TColorIG(255, 255, 255));
}

// A negative height makes the callback return false, which declines the measurement. The item then
// ignores the value written and measures itself as a plain box.
bool FixedHeight(void* user, const Item*, int, int* height) {
  *height = *static_cast<int*>(user);
  return *height >= 0;
}

void PaintGreen(void*, Item*, IDC* dc, int left, int top, int right, int bottom, int) {
  dc->SetBrush(TColorIG(0, 255, 0));
  dc->Rectangle(TRectIG(left, top, right, bottom));
}

TEST_F(Controls, ItemsCanMeasureAndPaintThemselves) {
  SkinPage* page = CodePage();
  auto* chat = new ChatControl;
  chat->tagName = "usercontrol/usercontrolGauge";
  page->AddChild(chat);
  auto* rep = new Repeater;
  chat->AddChild(rep);
  auto* item = new Item;
  rep->AddChild(item);
  // The item keeps a pointer to this local, so changing it changes the next measurement.
  int wanted = 33;
  item->heightCallback = &FixedHeight;
  item->heightUserData = &wanted;
  EXPECT_EQ(item->GetPreferredHeight(100), 33);
  wanted = -1;
  // Without this the 33 measured for the same width could be returned again, and the callback's
  // refusal would not be seen.
  item->ClearSizeCache();
  // The qualified call skips the item's override and gives the plain box height to compare with.
  EXPECT_EQ(item->GetPreferredHeight(100), item->TPDAUIEngineElementBox::GetPreferredHeight(100));
  item->paintCallback = &PaintGreen;
  wanted = 20;
  page->UpdateLayout();
  engine.PaintNow();
  TRectIG rect;
  item->GetAbsoluteRect(rect);
  EXPECT_EQ(engine.Pixel(rect.left + 1, rect.top + 1), TColorIG(0, 255, 0));
  // A tap on the current item reaches the control that owns the repeater.
  page->SetFocus(item);
  bool handled = false;
  rep->OnMouseDown(2, 2, 0, 0, 0);
  rep->OnMouseUp(2, 2, 0, handled);
  ASSERT_EQ(chat->clicks.size(), 1u);
  EXPECT_EQ(chat->clicks[0].index, 0);
}

// Remembers where each item was painted, as a chat bubble remembers its
// attachment areas.
void RecordWherePainted(void* user, Item* item, IDC* dc, int left, int top, int right, int bottom, int) {
  (*static_cast<std::map<Item*, TRectIG>*>(user))[item] = TRectIG(left, top, right, bottom);
  dc->SetBrush(TColorIG(0, 255, 0));
  dc->Rectangle(TRectIG(left, top, right, bottom));
}

// A tap on an item reaches the owner at the point where that item was
// painted, so that what its painter recorded can be hit: with the repeater
// beside or below the control's own children, scrolled or not.
TEST_F(Controls, ATapReachesTheControlWhereTheItemWasPainted) {
  // dx and dy count from the painted top left corner of the item and stay below the row height of
  // 40. The scrolled taps come last because nothing scrolls the repeater back.
  const struct {
    const char* what;
    bool toEnd;
    int index, dx, dy;
  } kTaps[] = {
      {"top item", false, 0, 3, 5},
      {"second item", false, 1, 10, 30},
      {"last item, scrolled to the end", true, 39, 7, 20},
      {"the item above it", true, 38, 12, 1},
  };
  for (const char* layout : {"Horizontal", "Vertical"}) {
    SCOPED_TRACE(layout);
    SkinPage* page = CodePage();
    auto* chat = new ChatControl;
    chat->tagName = "usercontrol/usercontrolGauge";
    page->AddChild(chat);
    // Set after AddChild, once the control's own file has been loaded, so that the loaded layout
    // does not replace this one.
    chat->SetAttribute("layout", layout);
    chat->flex = 1;
    auto* rep = new Repeater;
    chat->AddChild(rep);
    // The items hold pointers to this map and to rowHeight, so the page is closed before both go
    // out of scope at the end of each pass.
    std::map<Item*, TRectIG> painted;
    int rowHeight = 40;
    std::vector<Item*> items;
    // Forty rows of 40 pixels make 1600 pixels of content, enough to need the scroll bar.
    for (int i = 0; i < 40; ++i) {
      auto* item = new Item;
      rep->AddChild(item);
      item->heightCallback = &FixedHeight;
      item->heightUserData = &rowHeight;
      item->paintCallback = &RecordWherePainted;
      item->paintUserData = &painted;
      items.push_back(item);
    }
    page->UpdateLayout();
    engine.PaintNow();
    // The repeater is shifted along x in one layout and along y in the other, and the sum covers
    // both. At 0, 0 a forgotten offset would go unnoticed.
    ASSERT_GT(rep->x + rep->y, 0) << "the repeater stands after the control's own children";
    ASSERT_NE(rep->scrollBar, nullptr);
    ASSERT_TRUE(rep->scrollBar->visible);
    for (const auto& tap : kTaps) {
      SCOPED_TRACE(tap.what);
      if (tap.toEnd) rep->ScrollToEnd();
      // Emptied before the paint so that it holds just the items drawn at the present scroll
      // position. The count check then proves that the target is on screen, and keeps the lookup
      // from inserting an empty rectangle.
      painted.clear();
      engine.PaintNow();
      ASSERT_EQ(painted.count(items[tap.index]), 1u);
      const TRectIG where = painted[items[tap.index]];
      const int px = where.left + tap.dx;
      const int py = where.top + tap.dy;
      chat->clicks.clear();
      engine.OnPointerDown(px, py, 0);
      engine.OnPointerUp(px, py, 0);
      ASSERT_EQ(chat->clicks.size(), 1u);
      EXPECT_EQ(chat->clicks[0].index, tap.index);
      // The control must get the pointer's own coordinates, whatever the repeater's offset or
      // scroll position. An item painted at left 50, top 100 and tapped with dx 10, dy 30 has to
      // report 60, 130.
      EXPECT_EQ(chat->clicks[0].x, px);
      EXPECT_EQ(chat->clicks[0].y, py);
    }
    engine.ClosePage(page, true);
  }
}

}  // namespace
