// A box's kept frame (an opaque background under a rounded border) put
// back instead of drawn: after any change between two frames, the frame is
// the one a fresh paint of the same scene gives.
#include <functional>
#include <string>
#include <vector>

#include "DibIG.h"
#include "EngineTesting.h"
#include "IDC.h"
#include "PDAUIEngineFrameMemo.h"
#include "elements/PDAUIEngineElementCanvas.h"
#include "elements/PDAUIEngineElementVScrollBar.h"

namespace {

using zw_uitest::EngineTest;
using Box = TPDAUIEngineElementBox;
using K = TPDAUIEngineElementBox::LayoutKind;

constexpr const char* kFrameBackground = "#2A3138";
constexpr const char* kFrameBorder = "Round 1 #3A444E 8";
constexpr int kScrolledRows = 4;

void Place(TPDAUIEngineElement& e, int left, int top, int width, int height) {
  e.SetAttribute("left", std::to_string(left).c_str());
  e.SetAttribute("top", std::to_string(top).c_str());
  e.SetAttribute("width", std::to_string(width).c_str());
  e.SetAttribute("height", std::to_string(height).c_str());
}

Box* FramedBox() {
  auto* box = new Box;
  box->layoutKind = K::kAbsolute;
  box->SetAttribute("background", kFrameBackground);
  box->SetAttribute("border", kFrameBorder);
  return box;
}

// The page: a framed box with a see-through child and a hidden opaque one;
// a scrolling box of framed rows, scrolled so that the clip cuts two of
// them; a framed popup over both.
struct Scene {
  TPDAUIEngineElementPage* page = nullptr;
  Box* framed = nullptr;
  TPDAUIEngineElementCanvas* clear = nullptr;
  TPDAUIEngineElementCanvas* hidden = nullptr;
  Box* scrolling = nullptr;
  Box* popup = nullptr;
};

Scene Build(zw_uitest::TestEngine& engine) {
  Scene s;
  auto page = std::make_unique<TPDAUIEngineElementPage>(&engine, DString("frames"));
  s.page = page.get();
  engine.OpenPage(std::move(page));
  s.page->layoutKind = K::kAbsolute;
  s.page->SetAttribute("background", "#1A1F24");
  s.framed = FramedBox();
  s.page->AddChild(s.framed);
  Place(*s.framed, 10, 10, 200, 150);
  s.clear = new TPDAUIEngineElementCanvas;
  s.framed->AddChild(s.clear);
  Place(*s.clear, 10, 10, 120, 60);
  s.hidden = new TPDAUIEngineElementCanvas;
  s.framed->AddChild(s.hidden);
  Place(*s.hidden, 20, 80, 60, 40);
  s.hidden->SetAttribute("background", "#C04020");
  s.hidden->visible = false;
  s.scrolling = new Box;
  s.scrolling->layoutKind = K::kVerticalScroll;
  s.page->AddChild(s.scrolling);
  Place(*s.scrolling, 230, 10, 200, 200);
  for (int i = 0; i < kScrolledRows; ++i) {
    Box* row = FramedBox();
    row->SetAttribute("height", "90");
    s.scrolling->AddChild(row);
  }
  s.popup = FramedBox();
  s.page->AddChild(s.popup);
  Place(*s.popup, 150, 100, 150, 120);
  s.popup->SetAttribute("background", "#405060");
  s.page->UpdateLayout();
  s.scrolling->scrollBar->position = 30.0f;
  s.page->ShowPopup(s.popup);
  return s;
}

std::vector<uint32_t> Frame(zw_uitest::TestEngine& engine) {
  return zw_uitest::FramePixels(engine.backBuffer);
}

class FrameMemo : public EngineTest {
 protected:
  void Close(Scene& s) { engine->ClosePage(s.page, true); }
};

TEST_F(FrameMemo, AFrameAfterAnyChangeIsTheFramePaintedFresh) {
  struct Case {
    const char* name;
    std::function<void(Scene&)> change;
  };
  const Case cases[] = {
      {"nothing changes", [](Scene&) {}},
      {"the page under the corners changes", [](Scene& s) { s.page->SetAttribute("background", "#F0E0D0"); }},
      {"the page takes the border's colour", [](Scene& s) { s.page->SetAttribute("background", "#3A444E"); }},
      {"the box moves", [](Scene& s) { Place(*s.framed, 14, 22, 200, 150); }},
      {"the box grows", [](Scene& s) { Place(*s.framed, 10, 10, 206, 171); }},
      {"the background's colour changes", [](Scene& s) { s.framed->SetAttribute("background", "#608030"); }},
      {"the border changes", [](Scene& s) { s.framed->SetAttribute("border", "Round 3 #F2C94C 14"); }},
      {"the border goes square", [](Scene& s) { s.framed->SetAttribute("border", "Solid 2 #F2C94C"); }},
      {"the hidden child shows over part of it", [](Scene& s) { s.hidden->visible = true; }},
      {"the see-through child takes a colour",
       [](Scene& s) { s.clear->SetAttribute("background", "#102030"); }},
      {"the rows scroll", [](Scene& s) { s.scrolling->scrollBar->position = 75.0f; }},
      {"the rows scroll home", [](Scene& s) { s.scrolling->scrollBar->position = 0.0f; }},
      {"the popup moves", [](Scene& s) { Place(*s.popup, 120, 60, 150, 120); }},
      {"the popup closes", [](Scene& s) { s.page->ClosePopup(s.popup); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene kept = Build(*engine);
    // The popup's corner lies over the ring from the second frame on: the
    // third one keeps the frame.
    for (int i = 0; i < 3; ++i) engine->PaintNow();
    const TPDAUIEngineFrameMemo* memo = engine->frameMemos.Find(kept.framed);
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->Kept());
    c.change(kept);
    kept.page->UpdateLayout();
    engine->PaintNow();
    const std::vector<uint32_t> afterChange = Frame(*engine);
    engine->PaintNow();
    const std::vector<uint32_t> afterThat = Frame(*engine);
    Close(kept);

    Scene fresh = Build(*engine);
    c.change(fresh);
    fresh.page->UpdateLayout();
    engine->PaintNow();
    const std::vector<uint32_t> painted = Frame(*engine);
    ASSERT_FALSE(painted.empty());
    EXPECT_TRUE(afterChange == painted);
    EXPECT_TRUE(afterThat == painted);
    Close(fresh);
  }
}

// Straight on a drawing context: each look painted through one memo over
// one ground, then over another, leaves the pixels, pen and brush of a
// fresh paint each time.
TEST(FrameMemoLooks, APutBackFrameLeavesPixelsPenAndBrushAsAFreshPaint) {
  struct Look {
    const char* name;
    const char* border;
    TRectIG rect;
    // Whether the memo keeps it: a frame all border has no middle to fill.
    bool kept;
  };
  const Look looks[] = {
      {"thin round", "Round 1 #3A444E 8", TRectIG(10, 12, 90, 70), true},
      {"thick round", "Round 3 #F2C94C 14", TRectIG(5, 5, 120, 100), true},
      {"radius past half the height", "Round 2 #80FF80 30", TRectIG(20, 30, 100, 50), true},
      {"a few pixels wide", "Round 1 #FFFFFF 8", TRectIG(40, 40, 44, 90), false},
      {"see-through border", "Round 2 #80FF8080 8", TRectIG(10, 12, 90, 70), true},
  };
  TPDAUIEngineBackground background;
  background.Parse(DString("#2A3138"), nullptr);
  for (const Look& look : looks) {
    SCOPED_TRACE(look.name);
    TPDAUIEngineBorder border;
    border.Parse(DString(look.border));
    TPDAUIEngineFrameMemo memo;
    TDibIG kept, fresh;
    ASSERT_TRUE(kept.Crea(128, -128, 32));
    ASSERT_TRUE(fresh.Crea(128, -128, 32));
    IDC keptDc(&kept), freshDc(&fresh);
    // Kept at the second paint alike, put back at the third, then again
    // with only a pixel under the border beside the middle rows changed;
    // the same over the border's own colour.
    const TColorIG dark(0x101010u);
    const TColorIG one(0x00FF00u), other(0x0000FFu);
    const struct {
      TColorIG ground, beside;
    } grounds[] = {{dark, one},         {dark, one},         {dark, one},         {dark, other},
                   {border.color, one}, {border.color, one}, {border.color, one}, {border.color, other}};
    bool keptAtThird = false;
    for (const auto& [ground, beside] : grounds) {
      kept.SetAllPixels(ground);
      fresh.SetAllPixels(ground);
      // Stray pixels inside the background are filled over either way; the
      // one under the border shows through a see-through border.
      kept.SetPixel(look.rect.left + 3, look.rect.top + 5, TColorIG(0xFF00FFu));
      const int middle = (look.rect.top + look.rect.bottom) / 2;
      kept.SetPixel(look.rect.left, middle, beside);
      fresh.SetPixel(look.rect.left, middle, beside);
      keptDc.SetPen(TColorIG(0x123456u), 5);
      memo.Paint(keptDc, look.rect, background, border);
      TPDAUIEngineFrameMemo once;
      once.Paint(freshDc, look.rect, background, border);
      bool same = true;
      for (int y = 0; y < 128 && same; ++y) {
        for (int x = 0; x < 128 && same; ++x) same = kept.GetPixel(x, y) == fresh.GetPixel(x, y);
      }
      EXPECT_TRUE(same);
      EXPECT_EQ(keptDc.GetPenColor(), freshDc.GetPenColor());
      EXPECT_EQ(keptDc.GetPenWidth(), freshDc.GetPenWidth());
      EXPECT_EQ(keptDc.GetBrushColor(), freshDc.GetBrushColor());
      if (&ground == &grounds[2].ground) keptAtThird = memo.Kept();
    }
    EXPECT_EQ(keptAtThird, look.kept);
  }
}

}  // namespace
