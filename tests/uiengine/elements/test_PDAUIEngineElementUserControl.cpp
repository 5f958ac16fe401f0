#include "ElementKindTesting.h"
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
  void ClickMessage(int index, int, int py) override { clicks.push_back({index, py}); }
  std::vector<std::pair<int, int>> clicks;
};

class Controls : public KindFixture {
 protected:
  SkinPage* CodePage() {
    auto* page = new SkinPage(&engine, "code", false);
    engine.OpenPage(page);
    return page;
  }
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
  EXPECT_STREQ(anonymous->id.Get_str(), "usercontrolGauge");
  EXPECT_EQ(mine->layoutKind, TPDAUIEngineElementBox::kHorizontal);
  ASSERT_EQ(mine->ChildCount(), 2);
  EXPECT_NE(dynamic_cast<TPDAUIEngineElementProgressBar*>(mine->ChildAt(1)), nullptr);
  EXPECT_TRUE(engine.messages.empty());
}

TEST_F(Controls, AMissingFileIsReportedOnce) {
  SkinPage* page = CodePage();
  UserControl* control = AddControl(page, "usercontrolMissing", "x");
  EXPECT_FALSE(control->expanded);
  ASSERT_EQ(engine.messages.size(), 1u);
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
  ASSERT_TRUE(file.CierraEx());
  // The compiled file is preferred and read once, with its own id; the XML's
  // removal shows that it is not read.
  std::filesystem::remove(folder.Native("skins/test/usercontrolGauge.xml"));
  UserControl* again = AddControl(page, "usercontrolGauge", "other");
  EXPECT_TRUE(again->expanded);
  EXPECT_EQ(again->ChildCount(), 2);
  EXPECT_STREQ(again->id.Get_str(), "mine");
  UserControl* cached = AddControl(page, "usercontrolNone", "c");
  engine.messages.clear();
  cached->LoadFromCache(&engine, page, page, DString("usercontrolGauge"));
  EXPECT_TRUE(cached->expanded);
  EXPECT_EQ(cached->ChildCount(), 2);
  EXPECT_TRUE(engine.messages.empty());
  cached->LoadFromCache(&engine, page, page, DString("nothing"));
  EXPECT_EQ(cached->ChildCount(), 2);
}

TEST_F(Controls, AGraftedControlNeverOpensItsFile) {
  SkinPage* page = CodePage();
  TPDAUIEngineXml node;
  node.name = "usercontrol";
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
  const struct {
    int in, stored;
  } table[] = {{7, 4}, {-3, -1}, {0, 0}, {5, 4}, {2, 2}};
  for (const auto& row : table) {
    rep->SetCurrentIndex(row.in);
    EXPECT_EQ(rep->currentIndex, row.stored) << row.in;
  }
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
  engine.OnPointerDown(10, 30, 0);
  engine.OnPointerUp(10, 30, 0);
  engine.PaintNow();
  EXPECT_EQ(rep->currentIndex, 2);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(rep->ChildAt(i)->focusMark, i == 2) << i;
  EXPECT_EQ(engine.Pixel(90, 30), TColorIG(255, 0, 0));
  EXPECT_EQ(engine.Pixel(90, 15), TColorIG(255, 255, 255));
}

bool FixedHeight(void* user, Item*, int, int* height) {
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
  int wanted = 33;
  item->heightCallback = &FixedHeight;
  item->heightUserData = &wanted;
  EXPECT_EQ(item->GetPreferredHeight(100), 33);
  wanted = -1;
  item->ClearSizeCache();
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
  EXPECT_EQ(chat->clicks[0].first, 0);
}

}  // namespace
