// Painting the page stack into the back buffer: which pages, in which
// order, dimming, the slide and fade transitions, the pointer trail and the
// OpenGL vote.
#include "Config.h"
#include "EngineTesting.h"

namespace {

using zw_uitest::ColourPage;
using zw_uitest::EngineTest;
using zw_uitest::SameColour;

const TColorIG kRed(255, 0, 0);
const TColorIG kGreen(0, 200, 0);
const TColorIG kBlue(0, 0, 255);
const TColorIG kDimColour(10, 10, 10);
constexpr int kWidth = 480;
constexpr int kHeight = 800;
constexpr int kQuarter = kWidth / 4;
constexpr uint32_t kFrameMs = 16;

// top over bottom at opacity alpha.
TColorIG Blend(TColorIG top, TColorIG bottom, int alpha) {
  auto mix = [alpha](int t, int b) { return static_cast<uint8_t>((t * alpha + b * (255 - alpha) + 127) / 255); };
  return TColorIG(mix(top.red, bottom.red), mix(top.green, bottom.green), mix(top.blue, bottom.blue));
}

// Transition progress at t ms, as the screen shows it.
int Progress(uint32_t t, int full) {
  return std::min(full, static_cast<int>((t + 16) * full / 175));
}

class Painting : public EngineTest {
 protected:
  ColourPage* Open(TColorIG colour, int maxWidth = 0, int maxHeight = 0, int transition = 0) {
    auto* page = new ColourPage(engine.get(), "page", colour);
    if (maxWidth > 0) page->maximumWidth = maxWidth;
    if (maxHeight > 0) page->maximumHeight = maxHeight;
    page->transition = transition;
    engine->OpenPage(page);
    return page;
  }
  // Each frame the transition paints takes one frame time; the pixels at
  // the probe points are kept per frame.
  void RecordFrames(std::vector<TPointIG> probes) {
    frames.clear();
    engine->onFrame = [this, probes] {
      TDibIG frame;
      ASSERT_TRUE(engine->backBuffer.SavePaintDBuffer(frame));
      std::vector<TColorIG> pixels;
      for (const TPointIG& p : probes) pixels.push_back(frame.GetPixel(p.x, p.y));
      frames.push_back(pixels);
      zw_clock::Advance(kFrameMs);
    };
  }

  std::vector<std::vector<TColorIG>> frames;
};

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
  EXPECT_EQ(140, popup->x);
  EXPECT_EQ(350, popup->y);

  popup->avoidPreviousPageBackgroundEffect = true;
  engine->PaintNow();
  EXPECT_TRUE(SameColour(kGreen, engine->Pixel(5, 5)));

  // Two popups over one page: painted bottom to top, dimmed once.
  engine->ClosePage(popup, true);
  engine->ClosePage(middle, true);
  ColourPage* first = Open(kGreen, 300, 300);
  ColourPage* second = Open(kBlue, 100, 100);
  engine->PaintNow();
  EXPECT_TRUE(SameColour(Blend(kDimColour, kRed, 128), engine->Pixel(5, 5)));
  EXPECT_TRUE(SameColour(kGreen, engine->Pixel(kWidth / 2 - 120, kHeight / 2))) << "the screen darkens once a frame";
  EXPECT_TRUE(SameColour(kBlue, engine->Pixel(kWidth / 2, kHeight / 2)));
  EXPECT_GT(first->paints, 0);
  EXPECT_GT(second->paints, 0);
}

TEST_F(Painting, PageFlaggedForClosingIsNotPainted) {
  Open(kRed);
  ColourPage* leaving = Open(kGreen);
  leaving->Close(0);
  engine->PaintNow();
  EXPECT_TRUE(SameColour(kRed, engine->Pixel(5, 5)));
}

TEST_F(Painting, SlideTransitionBringsTheNewPageInFromTheRight) {
  engine->skinSettings.pageTransitions = 1;
  Open(kRed);
  engine->PaintNow();
  const int probeY = kHeight / 2;
  std::vector<TPointIG> probes;
  for (int x = 0; x < kWidth; ++x) probes.push_back(TPointIG(x, probeY));
  RecordFrames(probes);
  Open(kGreen, 0, 0, TPDAUIEngineElementPage::kTransitionSlide);

  ASSERT_GE(frames.size(), 3u);
  // The transition's frames, then the final paint.
  for (size_t k = 0; k + 1 < frames.size(); ++k) {
    SCOPED_TRACE(k);
    const uint32_t t = static_cast<uint32_t>(k) * kFrameMs;
    const int offset = kQuarter - Progress(t, kQuarter);
    const int alpha = Progress(t, 255);
    if (offset > 0) {
      EXPECT_TRUE(SameColour(kRed, frames[k][offset - 1]));
    }
    EXPECT_TRUE(SameColour(Blend(kGreen, kRed, alpha), frames[k][offset + 1]));
    if (k + 2 == frames.size()) {
      EXPECT_EQ(0, offset) << "the last step reaches the left edge";
    }
  }
  EXPECT_TRUE(SameColour(kGreen, frames.back()[0]));
  EXPECT_TRUE(SameColour(kGreen, frames.back()[kWidth - 1]));
}

TEST_F(Painting, FadeTransitionRaisesTheNewPageOverTheDarkenedScreen) {
  engine->skinSettings.pageTransitions = 1;
  Open(kRed);
  engine->PaintNow();
  RecordFrames({TPointIG(5, 5), TPointIG(kWidth / 2, kHeight / 2)});
  Open(kBlue, 100, 100, TPDAUIEngineElementPage::kTransitionFade);

  ASSERT_GE(frames.size(), 3u);
  const TColorIG darkened = Blend(kDimColour, kRed, 127);
  for (size_t k = 0; k + 1 < frames.size(); ++k) {
    SCOPED_TRACE(k);
    const int alpha = Progress(static_cast<uint32_t>(k) * kFrameMs, 255);
    EXPECT_TRUE(SameColour(Blend(darkened, kRed, alpha), frames[k][0], 3));
    EXPECT_TRUE(SameColour(Blend(kBlue, kRed, alpha), frames[k][1]));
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
  RecordFrames(probes);
  leaving->Close(0);
  zw_clock::Advance(20);
  engine->OnTimerTick();

  ASSERT_GE(frames.size(), 3u);
  for (size_t k = 0; k + 1 < frames.size(); ++k) {
    SCOPED_TRACE(k);
    const uint32_t t = static_cast<uint32_t>(k) * kFrameMs;
    const int moved = Progress(t, kQuarter);
    const int alpha = 255 - Progress(t, 255);
    if (moved > 0) {
      EXPECT_TRUE(SameColour(kRed, frames[k][moved - 1]));
    }
    EXPECT_TRUE(SameColour(Blend(kGreen, kRed, alpha), frames[k][moved + 1]));
  }
  EXPECT_TRUE(SameColour(kRed, frames.back()[kWidth / 2]));
  EXPECT_EQ(1, engine->PageCount());
}

TEST_F(Painting, TouchPointsAreMarkedWhenTheSettingIsOn) {
  Open(kGreen);
  TConfigStore store;
  TvarConfig touchPoints("touchPoints", 1, &store);
  engine->touchPointsSetting = &touchPoints;
  engine->pointerTrail.Insert(TPointIG(100, 100));
  engine->pointerTrail.Insert(TPointIG(300, 300));
  engine->PaintNow();

  EXPECT_TRUE(SameColour(TColorIG(0x7E7EFFu), engine->Pixel(110, 100)));
  EXPECT_TRUE(SameColour(kGreen, engine->Pixel(111, 100)));
  EXPECT_TRUE(SameColour(TColorIG(255u), engine->Pixel(300, 320)));
  EXPECT_TRUE(SameColour(kGreen, engine->Pixel(300, 321)));

  touchPoints.SetValor(0);
  engine->PaintNow();
  EXPECT_TRUE(SameColour(kGreen, engine->Pixel(110, 100)));
}

// A page with an opinion on OpenGL painting.
class OpenGLPage : public ColourPage {
 public:
  OpenGLPage(TPDAUIEngine* engine, int vote, bool covers) : ColourPage(engine, "gl", kRed), m_vote(vote) {
    coversScreen = covers;
  }
  int WantsOpenGL() override { return m_vote; }

 private:
  int m_vote;
};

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
    engine->OpenPage(new OpenGLPage(engine.get(), c.lower, true));
    engine->OpenPage(new OpenGLPage(engine.get(), c.upper, c.upperCovers));
    EXPECT_EQ(c.expected, engine->WantsOpenGL());
    engine->ClosePage(engine->TopPage(), true);
    engine->ClosePage(engine->TopPage(), true);
    engine->skinSettings.openGLSetting = nullptr;
  }
}

TEST_F(Painting, HeldPaintIsSkippedAndRemembered) {
  Open(kRed);
  engine->PaintNow();
  engine->PaintNow();
  engine->paintHeld = 1;
  const int paints = engine->paintCount;
  engine->PaintNow();
  EXPECT_EQ(paints, engine->paintCount);
  EXPECT_EQ(1, engine->paintMissed);
  EXPECT_FALSE(engine->IsAnyPageVisible());
}

}  // namespace
