/*
 * Drives a slider box, a scrolling label and a splitter on a page opened from the "sliders" skin,
 * with time moved by hand through zw_clock. Each test begins with OpenSliders, which fills in the
 * page and slider that the rest of the test and Sides() read. Slides are followed by pairs of
 * clock step and paint, and judged by pixels taken from the back buffer; the other elements are
 * judged by their fields and by the commands gathered in page->received.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "ElementTesting.h"
#include "elements/PDAUIEngineElementSliderBox.h"
#include "elements/PDAUIEngineElementSliderLabel.h"
#include "elements/PDAUIEngineElementSplitter.h"
#include "TestPeer.h"

namespace {

using zw_elementtest::ElementFixture;
using zw_elementtest::SkinPage;

class Sliders : public ElementFixture {
 protected:
  void OpenSliders(bool animations = true) {
    // Must come before Open: loaded with animations off, the slider's sliderVelocity reads 0
    // instead of the skin's 500.
    engine.skinSettings.elementAnimationAllowed = animations;
    page = Open("sliders");
    slider = dynamic_cast<TPDAUIEngineElementSliderBox*>(page->Find("slider"));
    ASSERT_NE(slider, nullptr);
  }
  // The colour at the middle of the slider's left and right quarters.
  std::pair<uint32_t, uint32_t> Sides() {
    TDibIG frame;
    engine.backBuffer.SavePaintDBuffer(frame);
    TRectIG rect;
    slider->GetAbsoluteRect(rect);
    const int cy = (rect.top + rect.bottom) / 2;
    // Half way through a horizontal slide the two children meet at the middle, so the quarter
    // points fall one on each child.
    return {frame.GetPixel(rect.left + rect.Width() / 4, cy).GetRGB(),
            frame.GetPixel(rect.right - rect.Width() / 4, cy).GetRGB()};
  }

  SkinPage* page = nullptr;
  TPDAUIEngineElementSliderBox* slider = nullptr;
};

TEST_F(Sliders, ASlideShowsBothChildrenHalfWayAndThenOnlyTheNewOne) {
  OpenSliders();
  const uint32_t red = TColorIG(255, 0, 0).GetRGB(), green = TColorIG(0, 255, 0).GetRGB();
  engine.PaintNow();
  EXPECT_EQ(Sides(), std::make_pair(red, red));
  slider->SetCurrent(1);
  EXPECT_TRUE(slider->IsSliding());
  engine.PaintNow();
  // No time has passed since SetCurrent, so the first frame of the slide still shows the old child
  // on both sides.
  EXPECT_EQ(Sides(), std::make_pair(red, red));
  zw_clock::Advance(250);
  engine.PaintNow();
  // 250 of the 500 of sliderVelocity have passed: the new child covers the right half.
  EXPECT_EQ(Sides(), std::make_pair(red, green));
  // 250 + 260 = 510, just past the duration, so the next paint ends the slide.
  zw_clock::Advance(260);
  engine.PaintNow();
  EXPECT_FALSE(slider->IsSliding());
  engine.PaintNow();
  EXPECT_EQ(Sides(), std::make_pair(green, green));
  // The same child again changes nothing unless forced.
  slider->SetCurrent(1);
  EXPECT_FALSE(slider->animating);
  slider->forceSlideSamePage = true;
  slider->SetCurrent(1);
  EXPECT_TRUE(slider->animating);
}

// The longest duration a skin can give, and a clock that reads before the
// slide began: the slide stays at its start instead of jumping to its end.
TEST_F(Sliders, TheLongestSlideAgainstAClockBehindItsStartStaysAtItsStart) {
  OpenSliders();
  const uint32_t red = TColorIG(255, 0, 0).GetRGB();
  slider->SetAttribute("sliderVelocity", "2147483647");
  engine.PaintNow();
  slider->SetCurrent(1);
  // Puts the slide's recorded time ahead of the clock, so the time passed comes out negative. The
  // steps below add up to 750 and never catch up with the 1000000.
  slider->lastEventTime += 1000000;
  for (int frame = 0; frame < 3; ++frame) {
    engine.PaintNow();
    EXPECT_EQ(Sides(), std::make_pair(red, red)) << frame;
    EXPECT_TRUE(slider->IsSliding()) << frame;
    zw_clock::Advance(250);
  }
}

TEST_F(Sliders, NextAndPreviousWrapAndTwoChildrenSlideBack) {
  OpenSliders(false);
  EXPECT_EQ(slider->sliderVelocity, 0);
  slider->SlideNext();
  EXPECT_EQ(slider->cardIndex, 1);
  EXPECT_FALSE(slider->backwards);
  // From card 1 the first call goes to 0 and the second wraps round to 2, the last of the three.
  slider->SlidePrevious();
  slider->SlidePrevious();
  EXPECT_EQ(slider->cardIndex, 2);
  EXPECT_TRUE(slider->backwards);
  // With one panel hidden only two cards are left. Next from 1 passes over the hidden card and
  // lands on 0, and the move counts as backwards, so that the card returns the way it came.
  page->Find("panel2")->visible = false;
  slider->cardIndex = 1;
  slider->SlideNext();
  EXPECT_EQ(slider->cardIndex, 0);
  EXPECT_TRUE(slider->backwards);
  // Without animations a change shows at the next paint.
  engine.PaintNow();
  EXPECT_FALSE(slider->IsSliding());
  // A hidden slider stops at its next tick.
  slider->sliderVelocity = 500;
  // The skin was loaded with a velocity of 0; with 500 the change from card 0 to 1 takes time and
  // is still running when the box is hidden.
  slider->SetCurrent(1);
  ASSERT_TRUE(slider->animating);
  slider->visible = false;
  slider->OnTimer(50, 0);
  EXPECT_FALSE(slider->animating);
  EXPECT_FALSE(slider->timerRunning);
}

TEST_F(Sliders, ALongLabelScrollsToItsEndAndBack) {
  OpenSliders();
  auto* label = dynamic_cast<TPDAUIEngineElementSliderLabel*>(page->Find("street"));
  ASSERT_NE(label, nullptr);
  TTestPeer::PhaseStart(*label) = 1000;
  // The label pauses about 1000, then needs its sliderVelocity of 2000 for the way. Each phase
  // counts from the call that began it: 2001 starts the way forward, 3001 is 1000 of 2000 and so
  // half of 100, and 4002 reaches the end. The way back runs alike from 5003.
  const int overflow = 100;
  EXPECT_EQ(label->Shift(overflow, 1900), 0);
  EXPECT_EQ(label->Shift(overflow, 2001), 0);
  EXPECT_EQ(label->phase, TPDAUIEngineElementSliderLabel::kForward);
  EXPECT_EQ(label->Shift(overflow, 3001), 50);
  EXPECT_EQ(label->Shift(overflow, 4002), 100);
  EXPECT_EQ(label->phase, TPDAUIEngineElementSliderLabel::kPauseEnd);
  EXPECT_EQ(label->Shift(overflow, 5003), 100);
  EXPECT_EQ(label->Shift(overflow, 6003), 50);
  EXPECT_EQ(label->Shift(overflow, 7004), 0);
  EXPECT_EQ(label->phase, TPDAUIEngineElementSliderLabel::kPauseStart);
  // Painted, the long text starts the timer; a short one stops it.
  engine.PaintNow();
  EXPECT_TRUE(label->timerRunning);
  label->label = "Short";
  engine.PaintNow();
  EXPECT_FALSE(label->timerRunning);
}

TEST_F(Sliders, TheSplitterResizesTheSiblingWithinTheBox) {
  OpenSliders();
  auto* bar = dynamic_cast<TPDAUIEngineElementSplitter*>(page->Find("bar"));
  ASSERT_NE(bar, nullptr);
  TPDAUIEngineElement* top = page->Find("top");
  TRectIG rect, box;
  bar->GetAbsoluteRect(rect);
  page->Find("split")->GetAbsoluteRect(box);
  // The press takes hold 2 pixels below the bar's top edge, and later moves keep that distance:
  // the pointer at 100 in the box gives the upper sibling a height of 100 - 2 = 98.
  engine.OnPointerDown(rect.left + 10, rect.top + 2, 0);
  engine.OnPointerMove(rect.left + 10, box.top - 50, 0);
  EXPECT_EQ(top->minimumHeight, 1);
  engine.OnPointerMove(rect.left + 10, box.bottom + 50, 0);
  // The most the sibling can take is the box less the bar itself, so the bar stays inside.
  EXPECT_EQ(top->maximumHeight, box.Height() - bar->height);
  engine.OnPointerMove(rect.left + 10, box.top + 100, 0);
  EXPECT_EQ(top->minimumHeight, 98);
  EXPECT_EQ(top->height, 98);
  engine.OnPointerUp(rect.left + 10, box.top + 100, 0);
  EXPECT_EQ(std::count(page->received.begin(), page->received.end(), "resized"), 3);
  // A next sibling with a minimum height is the one resized.
  page->Find("bottom")->minimumHeight = 50;
  // The bar has moved with the drag, so its place is read again before the next press.
  bar->GetAbsoluteRect(rect);
  engine.OnPointerDown(rect.left + 10, rect.top + 2, 0);
  engine.OnPointerMove(rect.left + 10, rect.top - 20, 0);
  // The bar went up by 20, so the sibling below it grows.
  EXPECT_GT(page->Find("bottom")->minimumHeight, 50);
  engine.OnPointerUp(rect.left + 10, rect.top - 20, 0);
}

TEST_F(Sliders, CompiledSlidersKeepTheirSettings) {
  OpenSliders();
  Compile(*page, "sliders");
  engine.ClosePage(page, true);
  // Fills in page and slider again, as the old pointers belong to the closed page.
  OpenSliders();
  EXPECT_EQ(std::string(page->loadedFileName.Get_str()), "sliders");
  EXPECT_EQ(std::string(slider->GetAttribute("sliderKind").Get_str()), "Horizontal");
  EXPECT_EQ(slider->sliderVelocity, 500);
  auto* label = dynamic_cast<TPDAUIEngineElementSliderLabel*>(page->Find("street"));
  EXPECT_EQ(label->sliderVelocity, 2000);
}

}  // namespace
