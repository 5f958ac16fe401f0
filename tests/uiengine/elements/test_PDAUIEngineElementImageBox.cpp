#include "ElementKindTesting.h"
#include "elements/PDAUIEngineElementImageAnimatedBox.h"
#include "elements/PDAUIEngineElementImageBox.h"
#include "elements/PDAUIEngineElementImageList.h"
#include "elements/PDAUIEngineElementProgressBar.h"

namespace {

using zw_elementtest::KindFixture;
using zw_elementtest::SkinPage;

using ImageBox = TPDAUIEngineElementImageBox;
using Animated = TPDAUIEngineElementImageAnimatedBox;
using ImageList = TPDAUIEngineElementImageList;
using Progress = TPDAUIEngineElementProgressBar;

const TColorIG kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kBlack(0, 0, 0);

class Images : public KindFixture {};

TEST_F(Images, XmlAndCompiledPagesAgree) {
  SkinPage* page = ExpectCompiledLikeXml("images");
  EXPECT_TRUE(Get<ImageBox>(page, "aspect")->maintainAspect);
  EXPECT_EQ(Get<Animated>(page, "anim")->frames, 4);
  EXPECT_TRUE(Get<Animated>(page, "anim")->repeat);
  EXPECT_EQ(Get<ImageList>(page, "list")->selectedIndex, 2);
  EXPECT_STREQ(Get<Progress>(page, "btt")->GetAttribute("direction").Get_str(), "BottomToTop");
  EXPECT_EQ(Get<Progress>(page, "cards")->imageCardsCount, 4);
}

TEST_F(Images, AspectAndPackPlaceThePicture) {
  Open("images");
  engine.PaintNow();
  // 200 x 100 into 100 x 100 keeping the aspect: 100 x 50 from the top.
  EXPECT_EQ(engine.Pixel(20, 20), TColorIG(200, 0, 0));
  EXPECT_EQ(engine.Pixel(100, 55), TColorIG(0, 0, 200));
  EXPECT_EQ(engine.Pixel(20, 70), kBlack);
  // pack End: the 32 x 8 strip sits on the bottom of its box.
  EXPECT_EQ(engine.Pixel(121, 108), kRed);
  EXPECT_EQ(engine.Pixel(121, 98), kBlack);
  // The image list shows its third picture.
  EXPECT_EQ(engine.Pixel(263, 13), kBlue);
}

TEST_F(Images, MeasuringWithoutAutomaticSize) {
  SkinPage* page = Open("images");
  auto* box = Get<ImageBox>(page, "aspect");
  box->avoidAutoCalculateMinimumSize = true;
  box->minimumWidth = 30;
  box->minimumHeight = 7000;
  box->ClearSizeCache();
  EXPECT_EQ(box->GetPreferredWidth(100), 30);
  EXPECT_EQ(box->GetPreferredHeight(100), box->maximumHeight);
  box->avoidAutoCalculateMinimumSize = false;
  box->minimumHeight = 0;
  box->maximizeImageSize = true;
  box->ClearSizeCache();
  // Keeping the aspect in 50 pixels of width: 25 high.
  EXPECT_EQ(box->GetPreferredHeight(50), 25);
}

TEST_F(Images, ATapAnywhereRaisesTheCommand) {
  SkinPage* page = Open("images");
  auto* box = Get<ImageBox>(page, "aspect");
  bool handled = false;
  box->OnMouseDown(5, 5, 0, 0, 0);
  EXPECT_EQ(box->pressed, 1);
  box->OnMouseUp(500, 500, 0, handled);
  EXPECT_EQ(page->received, std::vector<std::string>{"picture"});
  EXPECT_EQ(box->pressed, 0);
}

TEST_F(Images, TheStripAnimatesEveryStep) {
  SkinPage* page = Open("images");
  auto* anim = Get<Animated>(page, "anim");
  EXPECT_EQ(anim->timerInterval, 1500u);
  engine.PaintNow();
  EXPECT_TRUE(anim->timerRunning);
  std::vector<int> shown;
  for (int i = 0; i < 5; ++i) {
    shown.push_back(anim->currentFrame);
    zw_clock::Advance(1501);
    engine.OnTimerTick();
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 0}));
  // More frames than the strip holds, or none: the strip's own count bounds them.
  for (int frames : {0, -2, 99}) {
    anim->frames = frames;
    for (int i = 0; i < 6; ++i) anim->OnTimer(0, 0);
    EXPECT_GE(anim->currentFrame, 0);
    EXPECT_LT(anim->currentFrame, 4);
    engine.PaintNow();
  }
}

TEST_F(Images, ImageListIndicesOutOfRange) {
  SkinPage* page = Open("images");
  auto* list = Get<ImageList>(page, "list");
  list->SetSelectedIndex(-3);
  EXPECT_EQ(list->selectedIndex, 0);
  engine.PaintNow();
  EXPECT_EQ(engine.Pixel(263, 13), kRed);
  // Past the last picture nothing is drawn; no read outside the strip.
  list->SetSelectedIndex(9);
  engine.PaintNow();
  EXPECT_EQ(engine.Pixel(263, 13), kBlack);
  list->SetSelectedIndex(2000000000);
  engine.PaintNow();
}

TEST_F(Images, ProgressFillsByDirection) {
  SkinPage* page = Open("images");
  auto* ltr = Get<Progress>(page, "ltr");
  engine.PaintNow();
  // 30 of 100 over 200 pixels: 60.
  EXPECT_EQ(engine.Pixel(69, 125), TColorIG(128, 128, 255));
  EXPECT_EQ(engine.Pixel(70, 125), kBlack);
  // Bottom to top, 95 high at 50: 47 rounded down to 40.
  EXPECT_EQ(engine.Pixel(222, 214), kGreen);
  EXPECT_EQ(engine.Pixel(222, 215 - 40), kGreen);
  EXPECT_EQ(engine.Pixel(222, 215 - 41), kBlack);
  // Above the maximum: kept at it as it is set, and drawn so.
  ltr->SetAttribute("value", "100");
  engine.PaintNow();
  const std::vector<uint32_t> atMost = Frame();
  ltr->SetAttribute("value", "150");
  EXPECT_EQ(ltr->value, 100);
  engine.PaintNow();
  EXPECT_EQ(ltr->value, 100);
  EXPECT_EQ(Frame(), atMost);
}

TEST_F(Images, ProgressCardsAndRefusedValues) {
  SkinPage* page = Open("images");
  auto* cards = Get<Progress>(page, "cards");
  const struct {
    int value, card;
  } table[] = {{0, 0}, {24, 0}, {25, 1}, {74, 2}, {75, 3}, {100, 3}};
  for (const auto& row : table) {
    cards->value = row.value;
    EXPECT_EQ(cards->CardIndex(), row.card) << row.value;
  }
  cards->value = 60;
  engine.PaintNow();
  EXPECT_EQ(engine.Pixel(243, 123), kBlue);
  // A maximum of 0 and card counts outside 1..100 are refused.
  cards->SetAttribute("maximumValue", "0");
  cards->SetAttribute("imageCardsCount", "0");
  cards->SetAttribute("imageCardsCount", "101");
  EXPECT_EQ(cards->maximumValue, 100);
  EXPECT_EQ(cards->imageCardsCount, 4);
  // The busy animation counts to 100, then starts again.
  cards->value = 95;
  cards->OnTimer(0, 0);
  EXPECT_EQ(cards->value, 100);
  cards->OnTimer(0, 0);
  EXPECT_EQ(cards->value, 0);
}

}  // namespace
