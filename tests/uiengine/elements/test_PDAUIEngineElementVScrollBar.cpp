#include <cmath>
#include <string>
#include <vector>

#include "ElementKindTesting.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "elements/PDAUIEngineElementVScrollBar.h"
#include "TestPeer.h"

namespace {

using zw_elementtest::KindFixture;
using zw_elementtest::SkinPage;
using Bar = TPDAUIEngineElementVScrollBar;
using Settings = TPDAUIEngineSkinSettings;

// The test skin's scroll-bar faces (sb*.png): one colour each.
const TColorIG kUp(255, 0, 0), kUpPressed(128, 0, 0), kDown(0, 0, 255), kUpLarge(255, 128, 0),
    kDownLarge(0, 128, 255), kInner(200, 200, 200), kHeader(0, 255, 0), kFooter(0, 128, 0), kGrip(255, 255, 0),
    kBack(128, 0, 128), kSimpleThumb(0, 255, 255), kGroove(60, 60, 60), kBlackShadow(10, 10, 10);

class ScrollBar : public KindFixture {
 protected:
  ScrollBar() {
    // The sounds the engine plays: the file's name and the flags.
    engine.hooks.userData = &sounds;
    engine.hooks.playSound = [](void* user, const DString& path, int flags) {
      const std::string file = std::filesystem::path(path.Get_str()).filename().string();
      static_cast<std::vector<std::string>*>(user)->push_back(file + "/" + std::to_string(flags));
    };
  }
  // Points the skin's scroll-bar names at the test faces.
  void UseFaces(const char* grip = "sbGrip") {
    const std::pair<int, const char*> names[] = {
        {Settings::kCommonScrollUp, "sbUp"},
        {Settings::kCommonScrollUpPressed, "sbUpPressed"},
        {Settings::kCommonScrollUpLarge, "sbUpLarge"},
        {Settings::kCommonScrollUpLargePressed, "sbUpLargePressed"},
        {Settings::kCommonScrollDown, "sbDown"},
        {Settings::kCommonScrollDownPressed, "sbDownPressed"},
        {Settings::kCommonScrollDownLarge, "sbDownLarge"},
        {Settings::kCommonScrollDownLargePressed, "sbDownLargePressed"},
        {Settings::kCommonScrollInner, "sbInner"},
        {Settings::kCommonScrollTrackHeader, "sbHeader"},
        {Settings::kCommonScrollTrack, grip},
        {Settings::kCommonScrollTrackFooter, "sbFooter"},
        {Settings::kCommonScrollTrackBack, "sbBack"},
        {Settings::kCommonScrollTrackSimple, "sbSimple"},
        {Settings::kCommonScrollTransparentVerticalBorder, "sbShadow"},
        {Settings::kCommonScrollBackground, "sbBackground"},
    };
    for (const auto& n : names) engine.skinSettings.commonBitmapNames[n.first] = n.second;
  }
  // The list of the "lists" page with the test faces and a thousand items,
  // laid out; null when the page has no list.
  TPDAUIEngineElementListBox* OpenLongList() {
    UseFaces();
    SkinPage* lists = Open("lists");
    auto* list = dynamic_cast<TPDAUIEngineElementListBox*>(lists->Find("list"));
    if (list == nullptr) return nullptr;
    for (int i = 0; i < 1000; ++i) list->AddItem(new TPDAUIEngineElementListBox::ListBoxItem);
    lists->UpdateLayout();
    return list;
  }
  // A bar of that mode alone on a page, at (100, 100), width x 200, with
  // 400 pixels of content and a view of 100.
  Bar* Place(const char* mode, int width, std::initializer_list<std::pair<const char*, const char*>> extra = {}) {
    EnsurePage();
    auto* bar = new Bar;
    bar->SetAttribute("scrollmode", mode);
    for (const auto& a : extra) bar->SetAttribute(a.first, a.second);
    page->AddChild(bar);
    bar->visible = true;
    bar->SetAttribute("left", "100");
    bar->SetAttribute("top", "100");
    bar->SetAttribute("width", std::to_string(width).c_str());
    bar->SetAttribute("height", "200");
    bar->contentExtent = 400;
    bar->viewExtent = 100;
    page->UpdateLayout();
    return bar;
  }
  SkinPage* EnsurePage() {
    if (page == nullptr) {
      auto opened = std::make_unique<SkinPage>(&engine, "bars", false);
      page = opened.get();
      engine.OpenPage(std::move(opened));
      page->layoutKind = TPDAUIEngineElementBox::kAbsolute;
    }
    return page;
  }
  // A 100 x 100 scrolling box of five rows 60 high, on the skin faces.
  TPDAUIEngineElementBox* ScrollingBoxOfFiveRows() {
    UseFaces();
    auto* box = new TPDAUIEngineElementBox;
    box->layoutKind = TPDAUIEngineElementBox::kVerticalScroll;
    EnsurePage()->AddChild(box);
    box->SetAttribute("width", "100");
    box->SetAttribute("height", "100");
    for (int i = 0; i < 5; ++i) {
      auto* row = new TPDAUIEngineElementBox;
      row->minimumHeight = 60;
      box->AddChild(row);
    }
    return box;
  }
  void Press(Bar* bar, int px, int py) { bar->OnMouseDown(px, py, 0, 0, 0); }
  void Release(Bar* bar, int px, int py) {
    bool handled = false;
    bar->OnMouseUp(px, py, 0, handled);
  }
  void Move(Bar* bar, int px, int py) {
    bool handled = false;
    bar->OnMouseMove(px, py, 0, handled, 0, 0);
  }

  std::vector<std::string> sounds;
  SkinPage* page = nullptr;
};

struct Probe {
  int x, y;
  TColorIG colour;
};

TEST_F(ScrollBar, EachModeLoadsItsFacesWidthAndFocus) {
  UseFaces();
  struct Case {
    const char* mode;
    int effective, width;
    bool focusable;
    std::vector<int> loaded, absent;
  };
  const Case cases[] = {
      {"default", Bar::kDefault, 16, false, {Bar::kUp, Bar::kDown, Bar::kInner, Bar::kTrack}, {Bar::kUpLarge}},
      {"simple", Bar::kSimple, 16, true, {Bar::kTrackHeader, Bar::kTrack}, {Bar::kUp, Bar::kInner}},
      // The large arrow's width plus the simple thumb's.
      {"simpleupdown", Bar::kSimpleUpDown, 30, true, {Bar::kUpLarge, Bar::kTrackSimple, Bar::kUp}, {Bar::kShadow}},
      // Where the engine answers its platform queries, auto is simpleupdown.
      {"auto", Bar::kSimpleUpDown, 30, true, {Bar::kUpLarge, Bar::kTrackSimple}, {Bar::kShadow}},
      {"iscroll", Bar::kIScroll, 8, true, {Bar::kUpLarge, Bar::kTrack, Bar::kShadow}, {Bar::kUp, Bar::kTrackHeader}},
      {"iscroll3", Bar::kIScroll3, 8, true, {Bar::kTrack, Bar::kTrackBack}, {Bar::kInner}},
      {"images", Bar::kImages, 16, false, {Bar::kUpLarge, Bar::kDownLargePressed}, {Bar::kTrack, Bar::kUp}},
      {"defaultSimpleTrackBar", Bar::kSimpleTrackBar, 16, false, {Bar::kUp, Bar::kTrackBack}, {Bar::kUpLarge}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Bar bar;
    bar.SetAttribute("scrollmode", c.mode);
    EXPECT_EQ(std::string(bar.GetAttribute("scrollmode").Get_str()), "auto");
    bar.OnLoad(&engine, EnsurePage(), EnsurePage(), nullptr, nullptr);
    EXPECT_EQ(bar.EffectiveMode(), c.effective);
    EXPECT_EQ(bar.minimumWidth, c.width);
    EXPECT_EQ(bar.isFocusable, c.focusable);
    for (int which : c.loaded) EXPECT_NE(bar.bitmaps[which], nullptr) << which;
    for (int which : c.absent) EXPECT_EQ(bar.bitmaps[which], nullptr) << which;
    // A copy takes the mode in force as its own.
    Bar copy;
    copy.CopyFrom(bar);
    EXPECT_EQ(copy.scrollMode, c.effective);
    EXPECT_EQ(copy.bitmaps[Bar::kUp], bar.bitmaps[Bar::kUp]);
    const std::string read = bar.GetAttribute("scrollmode").Get_str();
    EXPECT_EQ(read, std::string(c.mode) == "auto" ? "" : std::string(c.mode) == "images" ? "image" : c.mode);
  }
}

// A page of stand-alone bars loads from its compiled form into the same
// tree, pixels and attributes.
TEST_F(ScrollBar, StandAloneBarsKeepTheirSettingsInTheCompiledForm) {
  UseFaces();
  const char* ids[] = {"plain", "thin", "arrows", "chosen"};
  const char* names[] = {"scrollmode", "showTrackBar", "autoScroll", "autoScrollPixelsPerSecond", "forId",
                         "iscrollShadowMode", "showFloating", "scrollForeground"};
  std::vector<std::string> fromXml;
  std::string tree;
  std::vector<uint32_t> pixels;
  SkinPage* bars = OpenPainted("scrollbars", tree, pixels);
  for (const char* id : ids) {
    auto* bar = Get<Bar>(bars, id);
    ASSERT_NE(bar, nullptr);
    for (const char* name : names) fromXml.push_back(bar->GetAttribute(name).Get_str());
    fromXml.push_back(std::to_string(bar->smothScroll) + std::to_string(bar->timerInterval));
  }
  engine.ClosePage(bars, true);
  bars = ExpectCompiledLikeXml("scrollbars");
  std::vector<std::string> compiled;
  for (const char* id : ids) {
    auto* bar = Get<Bar>(bars, id);
    ASSERT_NE(bar, nullptr);
    for (const char* name : names) compiled.push_back(bar->GetAttribute(name).Get_str());
    compiled.push_back(std::to_string(bar->smothScroll) + std::to_string(bar->timerInterval));
  }
  EXPECT_EQ(compiled, fromXml);
  // Spot checks of what was read back.
  auto* plain = Get<Bar>(bars, "plain");
  EXPECT_STREQ(plain->GetAttribute("forId").Get_str(), "nowhere");
  EXPECT_STREQ(plain->GetAttribute("autoScrollPixelsPerSecond").Get_str(), "90");
  EXPECT_EQ(plain->timerInterval, 30u);
  auto* thin = Get<Bar>(bars, "thin");
  EXPECT_STREQ(thin->GetAttribute("showFloating").Get_str(), "true");
  // The flag is set under its long name but read under the short one only.
  EXPECT_STREQ(thin->GetAttribute("scrollShowFloating").Get_str(), thin->GetAttribute("noSuchName").Get_str());
  EXPECT_FALSE(thin->smothScroll);
  EXPECT_STREQ(Get<Bar>(bars, "chosen")->GetAttribute("scrollmode").Get_str(), "");
  EXPECT_STREQ(Get<Bar>(bars, "arrows")->GetAttribute("scrollmode").Get_str(), "image");
}

TEST_F(ScrollBar, AOnePixelGripGivesAnIScrollBarNoWidth) {
  UseFaces("sbGrip1");
  Bar bar;
  bar.SetAttribute("scrollmode", "iscroll");
  bar.OnLoad(&engine, EnsurePage(), EnsurePage(), nullptr, nullptr);
  EXPECT_EQ(bar.minimumWidth, 0);
}

// Each mode drawn at the top of its content and at its end: the faces land
// where that look puts them (bar at 100, 100, 200 high; content 400, view 100).
TEST_F(ScrollBar, EachModeDrawsItsFaces) {
  UseFaces();
  const TColorIG gray = TColoresIG::F_Gray;
  struct Case {
    const char* mode;
    int width;
    float position;
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      // Arrows in 16-pixel squares; thumb 42 long on the 168-pixel track:
      // header, back, centred grip, footer; the groove below it.
      {"default", 16, 0.0f,
       {{108, 108, kUp}, {108, 292, kDown}, {108, 117, kHeader}, {101, 125, kBack}, {108, 137, kGrip},
        {108, 156, kFooter}, {108, 200, kInner}}},
      {"default", 16, 300.0f, {{101, 130, kInner}, {101, 260, kBack}, {108, 281, kFooter}}},
      // No arrows: the thumb over the whole height on the tiled groove.
      {"simple", 16, 0.0f, {{108, 102, kHeader}, {101, 120, kBack}, {108, 250, kGroove}}},
      // The simple thumb at the left, each large arrow centred in its half.
      {"simpleupdown", 30, 0.0f,
       {{103, 110, kSimpleThumb}, {103, 160, kGroove}, {118, 150, kUpLarge}, {118, 250, kDownLarge},
        {118, 110, kGroove}}},
      {"images", 24, 0.0f, {{110, 110, kUpLarge}, {110, 290, kDownLarge}, {110, 200, kGroove}}},
      // The back column at the right edge, the grip over it, the down arrow
      // while there is more below, the bottom shadow across the page.
      {"iscroll", 8, 0.0f,
       {{95, 200, kBack}, {104, 120, kGrip}, {90, 290, kDownLarge}, {10, 798, kBlackShadow}, {10, 1, gray}}},
      {"iscroll", 8, 300.0f,
       {{90, 110, kUpLarge}, {104, 290, kGrip}, {10, 798, gray}, {10, 1, kBlackShadow}}},
      // Arrows at their own height; a thumb as long as the back bitmap.
      {"defaultSimpleTrackBar", 16, 0.0f,
       {{108, 108, kUp}, {108, 292, kDown}, {108, 117, kHeader}, {101, 125, kBack}, {108, 130, kGrip},
        {108, 144, kFooter}, {108, 200, kInner}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " at " + std::to_string(c.position));
    Bar* bar = Place(c.mode, c.width, {{"iscrollShadowMode", "black"}});
    bar->position = c.position;
    engine.PaintNow();
    for (const Probe& p : c.probes) {
      EXPECT_EQ(engine.Pixel(p.x, p.y).GetRGB(), p.colour.GetRGB()) << p.x << "," << p.y;
    }
    page->RemoveChild(bar);
  }
}

TEST_F(ScrollBar, AHeldArrowShowsItsPressedFace) {
  UseFaces();
  Bar* bar = Place("default", 16);
  bar->position = 50.0f;
  Press(bar, 8, 8);
  engine.PaintNow();
  EXPECT_EQ(engine.Pixel(108, 108).GetRGB(), kUpPressed.GetRGB());
  Release(bar, 8, 8);
  engine.PaintNow();
  EXPECT_EQ(engine.Pixel(108, 108).GetRGB(), kUp.GetRGB());
}

TEST_F(ScrollBar, IScroll3DrawsItsColoursAndContentThatFitsDrawsNoArrows) {
  UseFaces();
  Bar* bar = Place("iscroll3", 8, {{"scrollBackground", "#00FF00"}, {"scrollForeground", "#FF0000"}});
  engine.PaintNow();
  EXPECT_EQ(engine.Pixel(107, 120).GetRGB(), TColorIG(255, 0, 0).GetRGB());
  EXPECT_EQ(engine.Pixel(107, 250).GetRGB(), TColorIG(0, 255, 0).GetRGB());
  page->RemoveChild(bar);
  // Content no larger than the view: the default look shows its tiled
  // background where the arrows would be and the inner groove between.
  bar = Place("default", 16);
  bar->contentExtent = 100;
  bar->position = 999999.0f;
  engine.PaintNow();
  // Drawn at the start: the paint shows the position within the content
  // and leaves the member as it was set.
  EXPECT_EQ(bar->ShownPosition(), 0.0f);
  EXPECT_EQ(bar->position, 999999.0f);
  EXPECT_EQ(engine.Pixel(108, 108).GetRGB(), kGroove.GetRGB());
  EXPECT_EQ(engine.Pixel(108, 292).GetRGB(), kGroove.GetRGB());
  EXPECT_EQ(engine.Pixel(108, 120).GetRGB(), kInner.GetRGB());
}

TEST_F(ScrollBar, AFocusedSimpleBarFramesItsInside) {
  UseFaces();
  Bar* bar = Place("simple", 16);
  engine.PaintNow();
  EXPECT_EQ(engine.Pixel(100, 250).GetRGB(), kGroove.GetRGB());
  page->SetFocus(bar);
  engine.PaintNow();
  EXPECT_EQ(engine.Pixel(100, 250).GetRGB(), bar->style.borders[Bar::kStateFocus].color.GetRGB());
  EXPECT_EQ(engine.Pixel(108, 250).GetRGB(), kGroove.GetRGB());
}

TEST_F(ScrollBar, WithoutFacesTheThumbIsAFilledRectangle) {
  Bar* bar = Place("default", 16, {{"scrollForeground", "#123456"}});
  bar->position = 0.0f;
  engine.PaintNow();
  // No arrows: the 200-pixel track starts at the top; the thumb is 50 long.
  EXPECT_EQ(engine.Pixel(108, 120).GetRGB(), TColorIG(0x12, 0x34, 0x56).GetRGB());
  EXPECT_EQ(engine.Pixel(108, 200).GetRGB(), TColoresIG::F_Gray.GetRGB());
  bar->position = 300.0f;
  engine.PaintNow();
  EXPECT_EQ(engine.Pixel(108, 280).GetRGB(), TColorIG(0x12, 0x34, 0x56).GetRGB());
}

TEST_F(ScrollBar, ArrowTapsStepPlayTheSoundAndTheThumbDrags) {
  UseFaces();
  Bar* bar = Place("default", 16, {{"onCommandSound", "scroll"}});
  bar->position = 50.0f;
  Press(bar, 8, 8);
  EXPECT_EQ(bar->position, 40.0f);
  EXPECT_TRUE(TTestPeer::ScrollingUp(*bar));
  EXPECT_EQ(sounds, std::vector<std::string>{"scroll.wav/1"});
  Release(bar, 8, 8);
  EXPECT_FALSE(TTestPeer::ScrollingUp(*bar));
  Press(bar, 8, 195);
  Release(bar, 8, 195);
  EXPECT_EQ(bar->position, 50.0f);
  // At the top an up tap stays at 0.
  bar->position = 5.0f;
  Press(bar, 8, 8);
  Release(bar, 8, 8);
  EXPECT_EQ(bar->position, 0.0f);
  // The thumb: 42 of the 168-pixel track; 42 pixels down is a third of the way.
  Press(bar, 8, 120);
  EXPECT_TRUE(TTestPeer::DraggingThumb(*bar));
  Move(bar, 8, 162);
  EXPECT_EQ(bar->position, 99.0f);
  Move(bar, 8, 1000);
  EXPECT_EQ(bar->position, 300.0f);
  Release(bar, 8, 1000);
  EXPECT_FALSE(TTestPeer::DraggingThumb(*bar));
  // Simple bars ignore presses.
  Bar* simple = Place("simple", 16);
  Press(simple, 8, 8);
  EXPECT_EQ(simple->position, 0.0f);
  EXPECT_FALSE(TTestPeer::ScrollingUp(*simple));
}

TEST_F(ScrollBar, HalvesOfTheBarAreItsArrowsInSimpleUpDownAndImages) {
  UseFaces();
  for (const char* mode : {"simpleupdown", "images"}) {
    SCOPED_TRACE(mode);
    Bar* bar = Place(mode, 30);
    Press(bar, 15, 150);
    EXPECT_TRUE(TTestPeer::ScrollingDown(*bar));
    EXPECT_EQ(bar->position, 10.0f);
    Release(bar, 15, 150);
    Press(bar, 15, 40);
    EXPECT_EQ(bar->position, 0.0f);
    Release(bar, 15, 40);
    EXPECT_FALSE(TTestPeer::ScrollingUp(*bar));
    page->RemoveChild(bar);
  }
}

TEST_F(ScrollBar, WithoutSmoothScrollAnArrowGoesToTheNextChildOfItsBox) {
  TPDAUIEngineElementBox* box = ScrollingBoxOfFiveRows();
  Bar* bar = box->scrollBar;
  bar->scrollMode = Bar::kDefault;
  bar->smothScroll = false;
  bar->OnLoad(&engine, page, box, nullptr, nullptr);
  page->UpdateLayout();
  ASSERT_TRUE(bar->visible);
  bar->position = 130.0f;
  Press(bar, 4, bar->height - 4);
  Release(bar, 4, bar->height - 4);
  EXPECT_EQ(bar->position, 200.0f);
  // Up goes to the child before the first one at or below the position.
  for (float expected : {180.0f, 120.0f, 60.0f}) {
    Press(bar, 4, 4);
    Release(bar, 4, 4);
    EXPECT_EQ(bar->position, expected);
  }
}

// Auto-scrolling glides on the engine's clock while the arrow is held and
// stops at the end of the content.
TEST_F(ScrollBar, AHeldArrowAutoScrollsOnTheClockAndStopsAtTheEnd) {
  TPDAUIEngineElementBox* box = ScrollingBoxOfFiveRows();
  Bar* bar = box->scrollBar;
  bar->scrollMode = Bar::kDefault;
  bar->autoScroll = true;
  bar->OnLoad(&engine, page, box, nullptr, nullptr);
  page->UpdateLayout();
  ASSERT_TRUE(bar->visible);
  const float end = bar->MaximumPosition();
  ASSERT_GT(end, 100.0f);
  Press(bar, 4, bar->height - 4);
  // A tap does not step by itself while auto-scrolling.
  EXPECT_EQ(bar->position, 0.0f);
  zw_clock::Advance(500);
  engine.PaintNow();
  EXPECT_FLOAT_EQ(bar->position, 30.0f);
  zw_clock::Advance(1000);
  engine.PaintNow();
  EXPECT_FLOAT_EQ(bar->position, 90.0f);
  zw_clock::Advance(60000);
  engine.PaintNow();
  EXPECT_EQ(bar->position, end);
  Release(bar, 4, bar->height - 4);
  zw_clock::Advance(1000);
  engine.PaintNow();
  EXPECT_EQ(bar->position, end);
  // Holding the up arrow glides back to 0 and no further.
  Press(bar, 4, 4);
  zw_clock::Advance(60000);
  engine.PaintNow();
  EXPECT_EQ(bar->position, 0.0f);
  Release(bar, 4, 4);
}

TEST_F(ScrollBar, TheTrackBarLookAutoScrollsInItsOwnPaint) {
  UseFaces();
  Bar* bar = Place("defaultSimpleTrackBar", 16, {{"autoScroll", "true"}, {"autoScrollPixelsPerSecond", "100"}});
  Press(bar, 8, 195);
  EXPECT_TRUE(TTestPeer::ScrollingDown(*bar));
  zw_clock::Advance(1000);
  engine.PaintNow();
  EXPECT_FLOAT_EQ(bar->position, 100.0f);
  Release(bar, 8, 195);
  // Content that shrank to fit under a held arrow still ends the hold at
  // the release: when it grows again nothing glides.
  bar->position = 0.0f;
  Press(bar, 8, 195);
  bar->contentExtent = 100;
  Release(bar, 8, 195);
  EXPECT_FALSE(TTestPeer::ScrollingDown(*bar));
  bar->contentExtent = 400;
  zw_clock::Advance(1000);
  engine.PaintNow();
  EXPECT_EQ(bar->position, 0.0f);
}

TEST_F(ScrollBar, TheWheelTurnsTwoStepsThreeOrNoneByMode) {
  const std::pair<const char*, float> cases[] = {{"default", 20.0f}, {"images", 20.0f},
                                                 {"defaultSimpleTrackBar", 20.0f}, {"iscroll", 30.0f},
                                                 {"simple", 0.0f}, {"simpleupdown", 0.0f}, {"iscroll3", 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    Bar* bar = Place(c.first, 16);
    bar->OnMouseWheel(0, 0, 120);
    EXPECT_EQ(bar->position, c.second);
    bar->OnMouseWheel(0, 0, -120);
    EXPECT_EQ(bar->position, 0.0f);
    page->RemoveChild(bar);
  }
}

TEST_F(ScrollBar, WhatLiesOnTheBarDependsOnItsMode) {
  UseFaces();
  struct Case {
    const char* mode;
    int x, y;
    bool rightToLeft, inBar;
  };
  // An iscroll bar 8 wide: its 24-pixel arrows reach 16 pixels to its left.
  const Case cases[] = {
      {"default", 0, 0, false, true},        {"default", 16, 10, false, false},
      {"simple", 15, 199, false, true},      {"simple", 8, 200, false, false},
      {"iscroll3", 4, 100, false, false},    {"iscroll", 4, 100, false, true},
      {"iscroll", 8, 100, false, true},      {"iscroll", -10, 10, false, true},
      {"iscroll", -10, 195, false, true},    {"iscroll", -10, 100, false, false},
      {"iscroll", -16, 10, false, false},    {"iscroll", -10, 10, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.x) + "," + std::to_string(c.y));
    engine.skinSettings.rightToLeft = c.rightToLeft ? 1 : 0;
    Bar* bar = Place(c.mode, std::string(c.mode).find("iscroll") == 0 ? 8 : 16);
    EXPECT_EQ(bar->IsInBar(c.x, c.y), c.inBar);
    bar->visible = false;
    EXPECT_FALSE(bar->IsInBar(c.x, c.y));
    page->RemoveChild(bar);
  }
  engine.skinSettings.rightToLeft = 0;
}

// The thumb of a list's iscroll bar follows the pointer along the bar.
TEST_F(ScrollBar, AnIScrollThumbFollowsThePointer) {
  TPDAUIEngineElementListBox* list = OpenLongList();
  ASSERT_NE(list, nullptr);
  Bar& bar = list->scrollBar;
  ASSERT_TRUE(bar.visible);
  bool handled = false;
  list->OnMouseDown(bar.x + 4, bar.y + bar.width, 0, 0, 0);
  EXPECT_TRUE(TTestPeer::ThumbGrabbed(bar));
  EXPECT_EQ(bar.position, 0.0f);
  list->OnMouseMove(bar.x + 4, bar.y + bar.height / 2, 0, handled, 0, 0);
  EXPECT_GT(bar.position, 0.0f);
  EXPECT_LT(bar.position, bar.MaximumPosition());
  list->OnMouseMove(bar.x + 4, bar.y + bar.height, 0, handled, 0, 0);
  EXPECT_EQ(bar.position, bar.MaximumPosition());
  list->OnMouseUp(bar.x + 4, bar.y + bar.height, 0, handled);
  EXPECT_FALSE(TTestPeer::ThumbGrabbed(bar));
}

// A box in mode iscroll drags its content with the finger, and a long quick
// flick flings it to the end: on the page, and as a popup that the page's
// tree keeps hidden (a tool bar's overflow menu).
TEST_F(ScrollBar, AScrollingBoxDragsWithTheFingerAndFlings) {
  for (const bool popup : {false, true}) {
    SCOPED_TRACE(popup ? "a popup" : "on the page");
    auto* box = new TPDAUIEngineElementBox;
    box->layoutKind = TPDAUIEngineElementBox::kVerticalScroll;
    EnsurePage()->AddChild(box);
    box->SetAttribute("top", "200");
    box->SetAttribute("width", "200");
    box->SetAttribute("height", "100");
    for (int i = 0; i < 10; ++i) {
      auto* row = new TPDAUIEngineElementBox;
      row->minimumHeight = 60;
      row->enabled = false;
      box->AddChild(row);
    }
    page->UpdateLayout();
    if (popup) {
      // A press on a popup drags it where nothing in it takes taps.
      box->isClickable = false;
      box->visible = false;
      page->ShowPopup(box);
    }
    Bar* bar = box->scrollBar;
    ASSERT_TRUE(bar->visible);
    ASSERT_EQ(bar->EffectiveMode(), Bar::kIScroll);
    engine.OnPointerDown(50, 295, 0);
    for (int y : {275, 235, 195, 155, 135}) {
      zw_clock::Advance(10);
      engine.OnPointerMove(50, y, 0);
    }
    // The first 20 pixels only start the drag; the next 140 move the content.
    EXPECT_EQ(bar->position, 140.0f);
    engine.OnPointerUp(50, 135, 0);
    EXPECT_EQ(TTestPeer::FlingKind(*bar), 3);
    EXPECT_TRUE(bar->animating);
    for (int frame = 0; frame < 100 && bar->animating; ++frame) {
      zw_clock::Advance(40);
      engine.PaintNow();
    }
    EXPECT_FALSE(bar->animating);
    EXPECT_EQ(bar->position, bar->MaximumPosition());
    page->ClosePopup(box);
    page->RemoveChild(box);
  }
}

// A held large arrow of a list in mode iscroll: 10 pixels per 150 ms for
// two seconds, twice as fast until five, three times after.
TEST_F(ScrollBar, AHeldLargeArrowSpeedsUp) {
  TPDAUIEngineElementListBox* list = OpenLongList();
  ASSERT_NE(list, nullptr);
  Bar& bar = list->scrollBar;
  ASSERT_TRUE(bar.visible);
  ASSERT_EQ(bar.minimumWidth, 8);
  // The arrow is wider than the bar: it reaches 16 pixels left of it.
  const int px = bar.x - 10, py = bar.y + bar.height - 5;
  list->OnMouseDown(px, py, 0, 0, 0);
  EXPECT_TRUE(TTestPeer::ScrollingDown(bar));
  EXPECT_TRUE(bar.animating);
  struct Step {
    uint32_t ms;
    float position;
  };
  const Step steps[] = {{1950, 130.0f}, {4950, 530.0f}, {5100, 560.0f}};
  uint32_t at = 0;
  for (const Step& s : steps) {
    zw_clock::Advance(s.ms - at);
    at = s.ms;
    engine.PaintNow();
    EXPECT_NEAR(bar.position, s.position, 0.01f) << s.ms;
  }
  bool handled = false;
  list->OnMouseUp(px, py, 0, handled);
  EXPECT_FALSE(TTestPeer::ScrollingDown(bar));
  EXPECT_FALSE(bar.animating);
  const float held = bar.position;
  zw_clock::Advance(1000);
  engine.PaintNow();
  EXPECT_EQ(bar.position, held);
}

// Sizes that leave nothing to divide by: no mode crashes, and the position
// stays a number inside its range whatever the pointer does.
TEST_F(ScrollBar, DegenerateSizesNeverBreakAnyMode) {
  struct Size {
    int content, view, height;
  };
  const Size sizes[] = {{0, 0, 200}, {50, 100, 200}, {400, 0, 200}, {400, 100, 0}, {400, 100, 1}, {1, 0, 3}};
  const char* modes[] = {"default", "simple", "simpleupdown", "iscroll", "iscroll3", "images", "defaultSimpleTrackBar"};
  for (bool faces : {false, true}) {
    if (faces) UseFaces();
    for (const char* mode : modes) {
      for (const Size& s : sizes) {
        SCOPED_TRACE(std::string(mode) + " " + std::to_string(s.content) + "/" + std::to_string(s.view) + "/" +
                     std::to_string(s.height) + (faces ? " with faces" : ""));
        Bar* bar = Place(mode, 16, {{"autoScroll", "true"}});
        bar->SetAttribute("height", std::to_string(s.height).c_str());
        page->UpdateLayout();
        bar->contentExtent = s.content;
        bar->viewExtent = s.view;
        bar->position = 77.0f;
        engine.PaintNow();
        for (int py : {-5, 0, 1, 2, 8, 100, 199, 500}) {
          Press(bar, 4, py);
          Move(bar, 4, py + 37);
          zw_clock::Advance(40);
          bar->UpdateScroll();
          Release(bar, 4, py + 37);
          bar->OnMouseWheel(0, 0, py < 50 ? -120 : 120);
        }
        engine.PaintNow();
        EXPECT_TRUE(std::isfinite(bar->position));
        EXPECT_GE(bar->position, 0.0f);
        EXPECT_LE(bar->position, bar->MaximumPosition());
        page->RemoveChild(bar);
      }
    }
  }
}

}  // namespace
