// Painting the page stack into the back buffer: which pages, in which
// order, dimming, the slide and fade transitions, the pointer trail and the
// OpenGL vote.
#include "Config.h"
#include "EngineTesting.h"
#include "TestPeer.h"

namespace {

using zw_uitest::ColourPage;
using zw_uitest::EngineTest;
using zw_uitest::SameColour;

// Pages of one flat colour are opened on the test engine, painted, and judged by single pixels of
// the back buffer and by the pages' paint counters. Blend works out the mixed colours that dimming
// and transitions should give, and kSteps says where a transition stands at chosen frames. The
// transition tests install a recorder before the call that runs the transition; it samples each
// frame and moves the test clock on, so frames fall at known times. Other tests put the engine
// into a state directly, through TTestPeer or its public fields, and then paint.
const TColorIG kRed(255, 0, 0);
const TColorIG kGreen(0, 200, 0);
const TColorIG kBlue(0, 0, 255);
const TColorIG kDimColour(10, 10, 10);
constexpr int kWidth = 480;
constexpr int kHeight = 800;
// 480 / 4 = 120 pixels, the whole way a sliding page travels. The moved column of kSteps is
// written for this width.
constexpr int kQuarter = kWidth / 4;
constexpr uint32_t kFrameMs = 16;

// top over bottom at opacity alpha.
TColorIG Blend(TColorIG top, TColorIG bottom, int alpha) {
  // Adding 127 before dividing by 255 rounds to the nearest value. For kDimColour over kGreen at
  // 128, green is (10 * 128 + 200 * 127 + 127) / 255 = 105.
  auto mix = [alpha](int t, int b) { return static_cast<uint8_t>((t * alpha + b * (255 - alpha) + 127) / 255); };
  return TColorIG(mix(top.red, bottom.red), mix(top.green, bottom.green), mix(top.blue, bottom.blue));
}

// A 32-bit bitmap of one colour.
std::unique_ptr<TDibIG> Filled(int width, int height, TColorIG colour) {
  auto bitmap = std::make_unique<TDibIG>();
  // EXPECT and not ASSERT, since a fatal gtest assertion can stand only in a function returning
  // void.
  EXPECT_TRUE(bitmap->Crea(width, -height, 32));
  bitmap->SetAllPixels(colour);
  return bitmap;
}

// A transition at chosen frames (one frame every 16 ms, the first at 0 ms):
// how far it has come of its quarter-screen way (120 pixels) and of full
// opacity. Frame 10 completes it; the final paint follows.
struct Step {
  size_t frame;
  int moved;
  int alpha;
};
// The way grows by 11 pixels a frame from 10: 10 + 4 * 11 = 54 at frame 4, 10 + 9 * 11 = 109 at
// frame 9, and 120 at frame 10.
constexpr Step kSteps[] = {{0, 10, 23}, {4, 54, 116}, {9, 109, 233}, {10, 120, 255}};
constexpr size_t kTransitionFrames = 11;

class Painting : public EngineTest {
 protected:
  // A maximum of 0 leaves the page's own default. The returned pointer is borrowed: the engine
  // owns the page, so it must not be used once the page has been closed and deleted.
  ColourPage* Open(TColorIG colour, int maxWidth = 0, int maxHeight = 0, int transition = 0) {
    auto ownedPage = std::make_unique<ColourPage>(engine.get(), "page", colour);
    ColourPage* page = ownedPage.get();
    if (maxWidth > 0) page->maximumWidth = maxWidth;
    if (maxHeight > 0) page->maximumHeight = maxHeight;
    // Set before OpenPage, which runs the opening transition before it returns; set afterwards it
    // would come too late.
    page->transition = transition;
    engine->OpenPage(std::move(ownedPage));
    return page;
  }
  // Each frame the transition paints takes one frame time; the pixels at
  // the probe points are kept per frame.
  void RecordFrames(std::vector<TPointIG> probes) {
    frames.clear();
    // The probes are captured by value because the recorder outlives this call.
    engine->onFrame = [this, probes] {
      TDibIG frame;
      // A failed ASSERT leaves just this lambda: the frame is not recorded and the clock stays, so
      // the frame count checked later comes out wrong too.
      ASSERT_TRUE(engine->backBuffer.SavePaintDBuffer(frame));
      std::vector<TColorIG> pixels;
      for (const TPointIG& p : probes) pixels.push_back(frame.GetPixel(p.x, p.y));
      frames.push_back(pixels);
      // The transition reads its progress from the clock, so without this step it would not move
      // on from frame to frame.
      zw_clock::Advance(kFrameMs);
    };
  }

  std::vector<std::vector<TColorIG>> frames;
};

// The popup is 200 x 100 on a 480 x 800 screen, so (5, 5) shows the page below it and the screen's
// centre shows the popup.
TEST_F(Painting, PaintingStartsAtTheHighestCoveringPageAndDimsOnceBelowThePopup) {
  ColourPage* bottom = Open(kRed);
  ColourPage* middle = Open(kGreen);
  ColourPage* popup = Open(kBlue, 200, 100);
  const int bottomPaints = bottom->paints;
  engine->PaintNow();

  EXPECT_EQ(bottomPaints, bottom->paints) << "hidden under a page that covers the screen";
  EXPECT_FALSE(popup->coversScreen);
  EXPECT_TRUE(SameColour(Blend(kDimColour, kGreen, 128), engine->Pixel(5, 5)));
  EXPECT_TRUE(SameColour(kBlue, engine->Pixel(kWidth / 2, kHeight / 2)));
  // Centred: (480 - 200) / 2 = 140 across and (800 - 100) / 2 = 350 down.
  EXPECT_EQ(140, popup->x);
  EXPECT_EQ(350, popup->y);

  // With this flag on the popup the page below keeps its plain colour.
  popup->avoidPreviousPageBackgroundEffect = true;
  engine->PaintNow();
  EXPECT_TRUE(SameColour(kGreen, engine->Pixel(5, 5)));

  // Two popups over one page: painted bottom to top, dimmed once.
  engine->ClosePage(popup, true);
  // Leaves the red page alone on the stack, so the next two popups lie directly over it.
  engine->ClosePage(middle, true);
  ColourPage* first = Open(kGreen, 300, 300);
  ColourPage* second = Open(kBlue, 100, 100);
  engine->PaintNow();
  EXPECT_TRUE(SameColour(Blend(kDimColour, kRed, 128), engine->Pixel(5, 5)));
  // x = 120 lies in the first popup (90 to 389) but left of the second (190 to 289). Dimming once
  // per popup would have darkened the green here.
  EXPECT_TRUE(SameColour(kGreen, engine->Pixel(kWidth / 2 - 120, kHeight / 2))) << "the screen darkens once a frame";
  EXPECT_TRUE(SameColour(kBlue, engine->Pixel(kWidth / 2, kHeight / 2)));
  EXPECT_GT(first->paints, 0);
  EXPECT_GT(second->paints, 0);
}

TEST_F(Painting, PageFlaggedForClosingIsNotPainted) {
  Open(kRed);
  ColourPage* leaving = Open(kGreen);
  // Close flags the page, and no tick runs before the paint to take it off the stack. The paint
  // itself has to pass over it, although it would cover the red page.
  leaving->Close(0);
  engine->PaintNow();
  EXPECT_TRUE(SameColour(kRed, engine->Pixel(5, 5)));
}

// A whole row of pixels is kept per frame, so that the moving left edge of the new page can be
// checked on both sides.
TEST_F(Painting, SlideTransitionBringsTheNewPageInFromTheRight) {
  engine->skinSettings.pageTransitions = 1;
  Open(kRed);
  engine->PaintNow();
  const int probeY = kHeight / 2;
  std::vector<TPointIG> probes;
  for (int x = 0; x < kWidth; ++x) probes.push_back(TPointIG(x, probeY));
  RecordFrames(probes);
  Open(kGreen, 0, 0, TPDAUIEngineElementPage::kTransitionSlide);

  // The transition's frames, then the final paint.
  ASSERT_EQ(kTransitionFrames + 1, frames.size());
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.frame);
    const std::vector<TColorIG>& row = frames[step.frame];
    // The new page's left edge. At frame 0 it is 120 - 10 = 110: column 109 is still red and
    // column 111 shows green at opacity 23 over red, which is (232, 18, 0).
    const int offset = kQuarter - step.moved;
    // At frame 10 the edge has reached column 0, and there is no column to its left to read.
    if (offset > 0) {
      EXPECT_TRUE(SameColour(kRed, row[offset - 1]));
    }
    EXPECT_TRUE(SameColour(Blend(kGreen, kRed, step.alpha), row[offset + 1]));
  }
  EXPECT_TRUE(SameColour(kGreen, frames.back()[0]));
  EXPECT_TRUE(SameColour(kGreen, frames.back()[kWidth - 1]));
}

TEST_F(Painting, FadeTransitionRaisesTheNewPageOverTheDarkenedScreen) {
  engine->skinSettings.pageTransitions = 1;
  Open(kRed);
  engine->PaintNow();
  // The first probe lies outside the 100 x 100 popup and sees the darkening, the second lies in
  // its middle.
  RecordFrames({TPointIG(5, 5), TPointIG(kWidth / 2, kHeight / 2)});
  Open(kBlue, 100, 100, TPDAUIEngineElementPage::kTransitionFade);

  ASSERT_EQ(kTransitionFrames + 1, frames.size());
  // The darkened screen is blended at 127 while the transition runs and at 128 in the final paint,
  // so red is 133 here and 132 at the end.
  const TColorIG darkened = Blend(kDimColour, kRed, 127);
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.frame);
    // Two blends follow each other here and each one rounds, hence the tolerance of 3. At frame 0
    // red is 133 at opacity 23 over 255, which gives 244.
    EXPECT_TRUE(SameColour(Blend(darkened, kRed, step.alpha), frames[step.frame][0], 3));
    EXPECT_TRUE(SameColour(Blend(kBlue, kRed, step.alpha), frames[step.frame][1]));
  }
  EXPECT_TRUE(SameColour(Blend(kDimColour, kRed, 128), frames.back()[0]));
  EXPECT_TRUE(SameColour(kBlue, frames.back()[1]));
}

TEST_F(Painting, SlideTransitionTakesTheClosingPageOutToTheRight) {
  engine->skinSettings.pageTransitions = 1;
  Open(kRed);
  ColourPage* leaving = Open(kGreen, 0, 0, TPDAUIEngineElementPage::kTransitionSlide);
  engine->PaintNow();
  const int probeY = kHeight / 2;
  std::vector<TPointIG> probes;
  for (int x = 0; x < kWidth; ++x) probes.push_back(TPointIG(x, probeY));
  // Installed after the page has been opened and painted, so that frames holds the closing
  // transition alone.
  RecordFrames(probes);
  leaving->Close(0);
  zw_clock::Advance(20);
  // The tick removes the closing page and runs its transition to the end before returning. The 20
  // ms before it are needed because a tick less than 10 ms after the last one is skipped.
  engine->OnTimerTick();

  ASSERT_EQ(kTransitionFrames + 1, frames.size());
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.frame);
    const std::vector<TColorIG>& row = frames[step.frame];
    if (step.moved > 0) {
      EXPECT_TRUE(SameColour(kRed, row[step.moved - 1]));
    }
    // Opacity runs backwards, from 255 - 23 = 232 at frame 0 to 0 at frame 10, where the page has
    // moved its 120 pixels and red shows through fully.
    EXPECT_TRUE(SameColour(Blend(kGreen, kRed, 255 - step.alpha), row[step.moved + 1]));
  }
  EXPECT_TRUE(SameColour(kRed, frames.back()[kWidth / 2]));
  EXPECT_EQ(1, engine->PageCount());
}

TEST_F(Painting, FadeTransitionFadesTheClosingPageOutWithoutDimmingBelow) {
  engine->skinSettings.pageTransitions = 1;
  Open(kRed);
  ColourPage* leaving = Open(kBlue, 100, 100, TPDAUIEngineElementPage::kTransitionFade);
  engine->PaintNow();
  RecordFrames({TPointIG(5, 5), TPointIG(kWidth / 2, kHeight / 2)});
  leaving->Close(0);
  zw_clock::Advance(20);
  engine->OnTimerTick();

  ASSERT_EQ(kTransitionFrames + 1, frames.size());
  // The closing page is its last frame, dimmed background included; the
  // page below shows through it undimmed.
  const TColorIG lastFrame = Blend(kDimColour, kRed, 128);
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.frame);
    const int alpha = 255 - step.alpha;
    // At frame 0 the dimmed red of 132 is laid at opacity 232 over 255, which gives 143. Dimming
    // the page below as well would make it darker.
    EXPECT_TRUE(SameColour(Blend(lastFrame, kRed, alpha), frames[step.frame][0], 3));
    EXPECT_TRUE(SameColour(Blend(kBlue, kRed, alpha), frames[step.frame][1], 3));
  }
  EXPECT_TRUE(SameColour(kRed, frames.back()[0]));
  EXPECT_TRUE(SameColour(kRed, frames.back()[1]));
  EXPECT_EQ(1, engine->PageCount());
}

TEST_F(Painting, BusyIndicatorPaintsOnlyTheSandClockCentredAndScaled) {
  ColourPage* page = Open(kRed);
  engine->PaintNow();
  // A 10 x 10 clock with one pixel of the transparency colour.
  std::unique_ptr<TDibIG> clock = Filled(10, 10, kBlue);
  clock->SetPixel(0, 0, engine->skinSettings.transparencyColor);
  // The map takes a plain pointer; the test keeps ownership, so the bitmap has to live through the
  // paint.
  engine->commonBitmaps["commonSandClock"] = clock.get();
  engine->skinSettings.uiScale = 2.0f;
  // Set after a normal paint: the red around the clock is what that paint left in the back buffer.
  engine->busyIndicator = 1;
  const int paints = page->paints;
  engine->PaintNow();

  EXPECT_EQ(paints, page->paints) << "no page is painted while busy";
  // At scale 2 the clock is 20 x 20 pixels, so its corner lies 10 pixels left of and above the
  // centre. It fills columns 230 to 249, and the probes at 229 and 250 lie just outside.
  const int left = kWidth / 2 - 10;
  const int top = kHeight / 2 - 10;
  EXPECT_TRUE(SameColour(kBlue, engine->Pixel(left + 2, top + 2)));
  EXPECT_TRUE(SameColour(kBlue, engine->Pixel(left + 19, top + 19)));
  EXPECT_TRUE(SameColour(kRed, engine->Pixel(left, top))) << "the transparency colour is skipped";
  EXPECT_TRUE(SameColour(kRed, engine->Pixel(left - 1, top + 5)));
  EXPECT_TRUE(SameColour(kRed, engine->Pixel(left + 20, top + 5)));
}

TEST_F(Painting, LongPressIndicatorShowsTheFrameOfTheTimeHeld) {
  Open(kGreen);
  // Ten 64 x 64 frames, each of its own colour.
  auto frameColour = [](int f) { return TColorIG(static_cast<uint8_t>(10 + 20 * f), 50, 60); };
  std::unique_ptr<TDibIG> strip = Filled(640, 64, kGreen);
  for (int f = 0; f < 10; ++f) {
    for (int x = 0; x < 64; ++x) {
      for (int y = 0; y < 64; ++y) strip->SetPixel(f * 64 + x, y, frameColour(f));
    }
  }
  engine->commonBitmaps["commonContextMenuAnimation"] = strip.get();
  TTestPeer::LongPress(*engine).shown = 1;
  engine->longPressTime = 600;
  TTestPeer::Pointer(*engine).pressPoint = TPointIG(200, 300);
  struct Case {
    uint32_t held;
    int frame;
  };
  // The strip runs through its frames in the first half of the long press.
  const Case cases[] = {{0, 0}, {100, 3}, {299, 8}, {300, 9}, {301, 9}, {2000, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    // The start is set back instead of moving the clock on, so the cases do not depend on each
    // other's times.
    TTestPeer::LongPress(*engine).start = engine->GetMilliseconds() - c.held;
    engine->PaintNow();
    EXPECT_TRUE(SameColour(frameColour(c.frame), engine->Pixel(200, 300)));
    // The frame is centred on the press point, so it covers columns 168 to 231: 168 is its first,
    // and 232 is already the page again.
    EXPECT_TRUE(SameColour(frameColour(c.frame), engine->Pixel(200 - 32, 300 - 32)));
    EXPECT_TRUE(SameColour(kGreen, engine->Pixel(200 + 32, 300)));
  }
}

TEST_F(Painting, KeepBackgroundPageIsPaintedOverASnapshotUntilItCloses) {
  ColourPage* bottom = Open(kRed);
  auto ownedPopup = std::make_unique<ColourPage>(engine.get(), "popup", kBlue);
  ColourPage* popup = ownedPopup.get();
  popup->maximumWidth = popup->maximumHeight = 100;
  // Set before opening: OpenPage already switches the snapshot on, while the picture itself is
  // taken by the first paint.
  popup->keepBackground = 1;
  engine->OpenPage(std::move(ownedPopup));
  EXPECT_EQ(1, engine->BackgroundSnapshotOn());
  engine->PaintNow();
  ASSERT_NE(nullptr, engine->BackgroundSnapshot()) << "the first frame is kept";

  const int bottomPaints = bottom->paints;
  engine->PaintNow();
  EXPECT_EQ(bottomPaints, bottom->paints) << "the snapshot stands for the pages below";
  // Dimming the snapshot again would take red from 132 down to 71.
  EXPECT_TRUE(SameColour(Blend(kDimColour, kRed, 128), engine->Pixel(5, 5))) << "dimmed once, in the snapshot";
  EXPECT_TRUE(SameColour(kBlue, engine->Pixel(kWidth / 2, kHeight / 2)));

  // Closing the popup drops the snapshot, so the next paint has to draw the red page itself and
  // undimmed.
  engine->ClosePage(popup, true);
  EXPECT_EQ(0, engine->BackgroundSnapshotOn());
  EXPECT_EQ(nullptr, engine->BackgroundSnapshot());
  engine->PaintNow();
  EXPECT_GT(bottom->paints, bottomPaints);
  EXPECT_TRUE(SameColour(kRed, engine->Pixel(5, 5)));
}

TEST_F(Painting, HeldPointerRunsTheTickFromPaintWhenTicksFallBehind) {
  Open(kRed);
  struct Case {
    bool held;
    uint32_t sinceTick;
    bool ticks;
  };
  // The limit is strict: a held pointer needs more than 400 ms since the last tick, and without
  // one even 1000 ms start no tick from a paint.
  const Case cases[] = {{true, 401, true}, {true, 400, false}, {false, 1000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "held " << c.held << ", " << c.sinceTick << " ms");
    TTestPeer::Pointer(*engine).held = c.held;
    // A fresh tick first, so that sinceTick is the whole time since the last one.
    TickAfter(20);
    const uint32_t lastTick = TTestPeer::LastTick(*engine);
    zw_clock::Advance(c.sinceTick);
    engine->PaintNow();
    EXPECT_EQ(c.ticks, TTestPeer::LastTick(*engine) != lastTick);
  }
  TTestPeer::Pointer(*engine).held = 0;
}

TEST_F(Painting, TouchPointsAreMarkedWhenTheSettingIsOn) {
  Open(kGreen);
  TConfigStore store;
  TvarConfig touchPoints("touchPoints", 1, &store);
  TTestPeer::TouchPointsSetting(*engine) = &touchPoints;
  TTestPeer::Pointer(*engine).trail.Insert(TPointIG(100, 100));
  TTestPeer::Pointer(*engine).trail.Insert(TPointIG(300, 300));
  engine->PaintNow();

  // The point inserted first gets a mark reaching 10 pixels from its centre, the one inserted last
  // a mark reaching 20; one pixel further the page shows.
  EXPECT_TRUE(SameColour(TColorIG(0x7E7EFFu), engine->Pixel(110, 100)));
  EXPECT_TRUE(SameColour(kGreen, engine->Pixel(111, 100)));
  EXPECT_TRUE(SameColour(TColorIG(255u), engine->Pixel(300, 320)));
  EXPECT_TRUE(SameColour(kGreen, engine->Pixel(300, 321)));

  // The trail still holds its points. The setting is read again at the paint, and that alone
  // removes the marks.
  touchPoints.SetValor(0);
  engine->PaintNow();
  EXPECT_TRUE(SameColour(kGreen, engine->Pixel(110, 100)));
}

// A page with an opinion on OpenGL painting.
class OpenGLPage : public ColourPage {
 public:
  // A vote of 1 asks for OpenGL, -1 refuses it and 0 leaves it to the pages below.
  OpenGLPage(TPDAUIEngine* owner, int vote, bool covers) : ColourPage(owner, "gl", kRed), m_vote(vote) {
    coversScreen = covers;
  }
  int WantsOpenGL() override { return m_vote; }

 private:
  int m_vote;
};

// The first vote other than 0 decides. A page that covers the screen ends the search even without
// a vote, and then the setting decides, or no when there is none.
TEST_F(Painting, OpenGLIsVotedFromTheTopDown) {
  struct Case {
    const char* what;
    int lower;
    int upper;
    bool upperCovers;
    int setting;  // -1: none
    bool expected;
  };
  const Case cases[] = {
      {"top says yes", -1, 1, true, -1, true},
      {"top says no", 1, -1, false, 1, false},
      {"a popup has no opinion", 1, 0, false, -1, true},
      {"a covering page hides the vote below", 1, 0, true, -1, false},
      {"no opinion: the setting decides", 0, 0, false, 1, true},
  };
  TConfigStore store;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TvarConfig setting("openGL", c.setting, &store);
    engine->skinSettings.openGLSetting = c.setting >= 0 ? &setting : nullptr;
    engine->OpenPage(std::make_unique<OpenGLPage>(engine.get(), c.lower, true));
    engine->OpenPage(std::make_unique<OpenGLPage>(engine.get(), c.upper, c.upperCovers));
    EXPECT_EQ(c.expected, engine->WantsOpenGL());
    // Both pages go, so that the next case starts with an empty stack.
    engine->ClosePage(engine->TopPage(), true);
    engine->ClosePage(engine->TopPage(), true);
    // The setting lives for one round of the loop, so the engine must let go of it before the
    // round ends.
    engine->skinSettings.openGLSetting = nullptr;
  }
}

TEST_F(Painting, HeldPaintIsSkippedAndRemembered) {
  Open(kRed);
  engine->PaintNow();
  engine->PaintNow();
  // While painting is held PaintNow returns without counting a paint and notes that one was
  // missed. The open page then does not count as visible.
  TTestPeer::Paint(*engine).held = 1;
  const int paints = TTestPeer::Paint(*engine).count;
  engine->PaintNow();
  EXPECT_EQ(paints, TTestPeer::Paint(*engine).count);
  EXPECT_EQ(1, TTestPeer::Paint(*engine).missed);
  EXPECT_FALSE(engine->IsAnyPageVisible());
}

}  // namespace
