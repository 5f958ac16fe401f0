/*
 * Checks the check box and the radio button: toggling by pointer and key, hit areas, measuring,
 * drawn marks and group behaviour. Most tests open the "checks" skin page and call the event
 * methods on an element directly, so the x and y passed in are relative to that element and no
 * page-level hit test takes part. Results are read from the checked field, from the commands
 * collected in page->received, and from the painted frame.
 */
#include <cmath>

#include "ElementKindTesting.h"
#include "elements/PDAUIEngineElementCheckBox.h"
#include "elements/PDAUIEngineElementRadioButton.h"

namespace {

using zw_elementtest::KindFixture;
using zw_elementtest::SkinPage;

using CheckBox = TPDAUIEngineElementCheckBox;
using Radio = TPDAUIEngineElementRadioButton;

class Checks : public KindFixture {};

TEST_F(Checks, XmlAndCompiledPagesAgree) {
  SkinPage* page = ExpectCompiledLikeXml("checks");
  auto* c = Get<CheckBox>(page, "c");
  ASSERT_NE(c, nullptr);
  EXPECT_STREQ(c->GetAttribute("checked").Get_str(), "true");
  EXPECT_EQ(c->maxLines, 2);
  EXPECT_FLOAT_EQ(c->imageScale, 0.5f);
  EXPECT_NE(c->imageCheckBitmap, nullptr);
  EXPECT_STREQ(Get<Radio>(page, "r1")->GetAttribute("checked").Get_str(), "true");
  EXPECT_STREQ(Get<Radio>(page, "r2")->GetAttribute("checked").Get_str(), "false");
}

TEST_F(Checks, ATapOrEnterTogglesOnceAndRaisesTheCommand) {
  SkinPage* page = Open("checks");
  auto* c = Get<CheckBox>(page, "c");
  bool handled = false, noMore = false;
  // The box starts checked, so the press already shows it unchecked, while the checked field
  // changes to 0 by the release.
  c->OnMouseDown(60, 10, 0, 0, 0);
  // While pressed, the mark shows what a release gives.
  EXPECT_FALSE(c->ShownChecked());
  c->OnMouseUp(60, 10, 0, handled);
  EXPECT_EQ(c->checked, 0);
  c->OnKeyDown(13, handled, noMore);
  EXPECT_TRUE(handled);
  c->OnKeyUp(13, handled, 0);
  EXPECT_EQ(c->checked, 1);
  // One command for the tap and one for the Enter key. The count must still be two at the end,
  // which shows that the outside release and the disabled box raised none.
  EXPECT_EQ(page->received, (std::vector<std::string>{"sound", "sound"}));
  // A release off the box only repaints; a disabled box ignores keys.
  c->OnMouseUp(500, 10, 0, handled);
  c->enabled = false;
  handled = false;
  c->OnKeyDown(32, handled, noMore);
  c->OnKeyUp(32, handled, 0);
  EXPECT_EQ(c->checked, 1);
  EXPECT_EQ(page->received.size(), 2u);
}

TEST_F(Checks, HitAreasOfTheCheckColumn) {
  SkinPage* page = Open("checks");
  auto* bare = Get<CheckBox>(page, "bare");
  auto* c = Get<CheckBox>(page, "c");
  bool handled = false;
  // No label: only the check column counts.
  const int column = bare->CheckSize() + bare->style.padding.GetInner() + bare->style.padding.GetLeft();
  // The column's right edge is inclusive: a release at x = column toggles, one pixel further does
  // not.
  bare->OnMouseUp(column + 1, 5, 0, handled);
  EXPECT_EQ(bare->checked, 0);
  bare->OnMouseUp(column, 5, 0, handled);
  EXPECT_EQ(bare->checked, 1);
  // onlyUncheckOnImageClick: the label checks but does not uncheck.
  c->onlyUncheckOnImageClick = true;
  // The box is checked here, so a release on the label at x = 110 changes nothing; x = 1 lies on
  // the image and unchecks it, after which the label can check it again.
  c->OnMouseUp(110, 5, 0, handled);
  EXPECT_EQ(c->checked, 1);
  c->OnMouseUp(1, 5, 0, handled);
  EXPECT_EQ(c->checked, 0);
  c->OnMouseUp(110, 5, 0, handled);
  EXPECT_EQ(c->checked, 1);
}

TEST_F(Checks, MeasuringScalesAndLines) {
  SkinPage* page = Open("checks");
  auto* c = Get<CheckBox>(page, "c");
  // A scale of 0.1 counts as not set and falls back to the UI scale, while 0.11 is used as it is.
  c->imageScale = 0.1f;
  EXPECT_FLOAT_EQ(c->MarkScale(), c->UiScale());
  c->imageScale = 0.11f;
  EXPECT_FLOAT_EQ(c->MarkScale(), 0.11f);
  auto* bare = Get<CheckBox>(page, "bare");
  bare->label = "Word";
  // The cached size belongs to the old, empty label and has to be dropped before measuring the new
  // text.
  bare->ClearSizeCache();
  const int frame = bare->style.padding.GetTop() + bare->style.padding.GetBottom() + 2 * bare->BorderWidth();
  EXPECT_GE(bare->GetPreferredHeight(400), bare->font.size + frame);
}

// Measuring only answers: the square, its hit column and the picture stay
// as they were, and the answers do not hang on the order of the questions.
TEST_F(Checks, MeasuringChangesNothing) {
  SkinPage* page = Open("checks");
  auto* bare = Get<CheckBox>(page, "bare");
  // Three times the font size makes the minimum height decide the side of the square, so the
  // expected column can be computed from it.
  bare->minimumHeight = 3 * static_cast<int32_t>(bare->font.size);
  const int column = bare->minimumHeight + bare->style.padding.GetInner() + bare->style.padding.GetLeft();
  // Tries a release at px and puts the old state back, so that probing does not alter the picture
  // compared afterwards.
  const auto toggles = [bare](int px) {
    bool handled = false;
    const int32_t before = bare->checked;
    bare->OnMouseUp(px, 5, 0, handled);
    const bool toggled = bare->checked != before;
    bare->checked = before;
    return toggled;
  };
  const auto unchanged = [&](const std::vector<uint32_t>& picture) {
    EXPECT_EQ(bare->CheckSize(), bare->minimumHeight);
    EXPECT_TRUE(toggles(column));
    EXPECT_FALSE(toggles(column + 1));
    engine.PaintNow();
    EXPECT_TRUE(Frame() == picture);
  };
  engine.PaintNow();
  const std::vector<uint32_t> picture = Frame();
  unchanged(picture);
  // Height is asked before width here and after it below, each time from an empty cache, so an
  // answer that depended on the earlier question would differ.
  bare->ClearSizeCache();
  const int height = bare->GetPreferredHeight(200);
  const int width = bare->GetPreferredWidth(-1);
  unchanged(picture);
  bare->ClearSizeCache();
  EXPECT_EQ(bare->GetPreferredWidth(-1), width);
  EXPECT_EQ(bare->GetPreferredHeight(200), height);
  unchanged(picture);
}

TEST_F(Checks, TheMarkIsDrawnWhenChecked) {
  SkinPage* page = Open("checks");
  auto* c = Get<CheckBox>(page, "c");
  // Without a bitmap the box has to draw its own mark, so the two frames differ only if that
  // drawing follows the checked state.
  c->imageCheckBitmap = nullptr;
  engine.PaintNow();
  const std::vector<uint32_t> on = Frame();
  c->checked = 0;
  engine.PaintNow();
  EXPECT_FALSE(Frame() == on);
  EXPECT_EQ(renderer->drawn.back(), "Other");
}

TEST_F(Checks, ARadioGroupKeepsOneChoice) {
  SkinPage* page = Open("checks");
  Radio* r[] = {Get<Radio>(page, "r1"), Get<Radio>(page, "r2"), Get<Radio>(page, "r3")};
  auto* q1 = Get<Radio>(page, "q1");
  bool handled = false, noMore = false;
  r[1]->OnMouseUp(5, 5, 0, handled);
  // The sum gives the three buttons the weights 1, 2 and 4, so 2 means that only r2 is checked and
  // 4 below means only r3. This catches a second checked button as well as a missing one.
  EXPECT_EQ(r[0]->checked + r[1]->checked * 2 + r[2]->checked * 4, 2);
  // q1 keeps its check, so choosing in one group leaves the other alone.
  EXPECT_EQ(q1->checked, 1);
  EXPECT_EQ(page->received, std::vector<std::string>{"r2"});
  // Space on the checked button is passed on; on another it checks.
  r[1]->OnKeyDown(32, handled, noMore);
  EXPECT_FALSE(handled);
  // The key press alone checks a radio button here; no OnKeyUp follows.
  r[2]->OnKeyDown(32, handled, noMore);
  EXPECT_TRUE(handled);
  EXPECT_EQ(r[0]->checked + r[1]->checked * 2 + r[2]->checked * 4, 4);
  EXPECT_EQ(page->received.back(), "r3");
  // A button without a box parent checks itself alone.
  Radio loose;
  loose.Check();
  EXPECT_EQ(loose.checked, 1);
}

TEST_F(Checks, RadioMarksWithoutBitmapsAreCircles) {
  SkinPage* page = Open("checks");
  auto* q1 = Get<Radio>(page, "q1");
  engine.PaintNow();
  TRectIG rect;
  q1->GetAbsoluteRect(rect);
  const int r = rect.Height() / 2;
  const int cx = rect.left + r, cy = rect.top + rect.Height() / 2;
  // The filled inner circle in the text colour, the ring's inside black.
  EXPECT_EQ(engine.Pixel(cx, cy), TColorIG(255, 0, 0));
  // Two pixels in from the left edge lies between the ring and the inner circle. With a height of
  // 30, r is 15, the centre is at left + 15 and this probe at left + 2.
  EXPECT_EQ(engine.Pixel(cx - r + 2, cy), TColorIG(0, 0, 0));
  q1->checked = 0;
  engine.PaintNow();
  EXPECT_EQ(engine.Pixel(cx, cy), TColorIG(0, 0, 0));
}

TEST_F(Checks, ABrokenScaleGivesNoPadding) {
  // NaN and values far beyond the int range cannot be converted to a pixel count, so the padding
  // must come out as 0. The elements are created inside the loop because they take the scale while
  // being constructed.
  for (float scale : {std::nanf(""), 1e30f, -1e30f}) {
    engine.skinSettings.uiScale = scale;
    CheckBox check;
    Radio radio;
    EXPECT_EQ(check.style.padding.pixels[TPDAUIEnginePadding::kInner], 0) << scale;
    EXPECT_EQ(radio.style.padding.pixels[TPDAUIEnginePadding::kInner], 0) << scale;
  }
  engine.skinSettings.uiScale = 1.0f;
}

}  // namespace
