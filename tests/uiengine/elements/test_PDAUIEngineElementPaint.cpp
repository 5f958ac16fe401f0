// Painting reads an element and changes nothing: a frame painted twice
// draws the same pixels and leaves every kind's state as it was; bounds are
// kept by whatever sets a value, not by the paint that shows it.
#include <functional>
#include <string>
#include <vector>

#include "ElementTesting.h"
#include "elements/PDAUIEngineElementProgressBar.h"
#include "elements/PDAUIEngineElementTextBox.h"
#include "elements/PDAUIEngineElementTrackBar.h"
#include "elements/PDAUIEngineElementVScrollBar.h"

namespace {

using zw_elementtest::ElementFixture;
using zw_elementtest::SkinPage;

class PaintRule : public ElementFixture {
 protected:
  template <class Kind>
  Kind* Get(const char* id) {
    auto* element = dynamic_cast<Kind*>(page->Find(id));
    EXPECT_NE(element, nullptr) << id;
    return element;
  }
  // What a kind shows of itself: its attributes as read back and the
  // members a paint used to write.
  std::string State(TPDAUIEngineElement* element, const std::vector<const char*>& names) {
    std::string out;
    for (const char* name : names) out += std::string(name) + "=" + element->GetAttribute(name).Get_str() + ";";
    return out;
  }

  SkinPage* page = nullptr;
};

TEST_F(PaintRule, PaintingTwiceDrawsTheSamePixelsAndChangesNoState) {
  page = Open("paintonce");
  auto* track = Get<TPDAUIEngineElementTrackBar>("track");
  auto* progress = Get<TPDAUIEngineElementProgressBar>("progress");
  auto* pin = Get<TPDAUIEngineElementTextBox>("pin");
  auto* bar = Get<TPDAUIEngineElementVScrollBar>("bar");
  ASSERT_TRUE(track != nullptr && progress != nullptr && pin != nullptr && bar != nullptr);
  // Set as their owners set them: the bars' values straight into the
  // members (as the status pages do), the scroll bar past its end (as a
  // list scrolled to its last row), the text typed into a narrow box that
  // then grows, so that what it shows is no longer what it kept.
  track->value = 500;
  progress->value = 150;
  bar->contentExtent = 400;
  bar->viewExtent = 100;
  bar->position = 999999.0f;
  page->SetFocus(pin);
  pin->InsertText(DString("another long secret"));
  pin->SetAttribute("width", "200");
  page->UpdateLayout();
  page->received.clear();
  struct Case {
    const char* name;
    std::function<std::string()> state;
  };
  const std::vector<Case> cases = {
      {"track bar", [&] { return State(track, {"value", "minimumValue", "maximumValue"}); }},
      {"progress bar", [&] { return State(progress, {"value", "minimumValue", "maximumValue"}); }},
      {"text box",
       [&] {
         return State(pin, {"value"}) + std::to_string(pin->cursor) + " first shown " +
                std::to_string(pin->CharIndexAtX(1)) + " events " + std::to_string(page->received.size());
       }},
      {"scroll bar", [&] { return std::to_string(bar->position) + "/" + std::to_string(bar->contentExtent); }},
  };
  std::vector<std::string> before;
  for (const Case& c : cases) before.push_back(c.state());
  engine.PaintNow();
  const std::vector<uint32_t> first = Frame();
  engine.PaintNow();
  EXPECT_EQ(Frame(), first);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(cases[i].state(), before[i]);
  }
  // What they drew is their values within the bounds: the same pixels as
  // when set there.
  track->value = track->maximumValue;
  progress->value = progress->maximumValue;
  bar->position = bar->MaximumPosition();
  engine.PaintNow();
  EXPECT_EQ(Frame(), first);
}

TEST_F(PaintRule, ValuesAreKeptWithinTheirBoundsWhenSetAndLoaded) {
  page = Open("paintonce");
  auto* track = Get<TPDAUIEngineElementTrackBar>("track");
  auto* wide = Get<TPDAUIEngineElementTrackBar>("wide");
  auto* progress = Get<TPDAUIEngineElementProgressBar>("progress");
  ASSERT_TRUE(track != nullptr && wide != nullptr && progress != nullptr);
  // Loaded: the bounds read after the value hold it all the same.
  EXPECT_EQ(track->value, 80);
  EXPECT_EQ(wide->value, 500) << "a value before a wider maximum is not cut to the default one";
  EXPECT_EQ(progress->value, 100);
  struct Case {
    const char* name;
    TPDAUIEngineElementRangeBar* element;
    std::vector<std::pair<const char*, const char*>> set;
    int expected;
  };
  const Case cases[] = {
      {"track above", track, {{"value", "500"}}, 80},
      {"track below", track, {{"value", "-7"}}, 20},
      {"track maximum lowered", track, {{"value", "70"}, {"maximumValue", "50"}}, 50},
      {"track minimum raised", track, {{"minimumValue", "60"}}, 60},
      {"progress above", progress, {{"value", "250"}}, 100},
      {"progress below", progress, {{"value", "-1"}}, 0},
      {"progress maximum lowered", progress, {{"value", "90"}, {"maximumValue", "40"}}, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [name, text] : c.set) c.element->SetAttribute(name, text);
    EXPECT_EQ(c.element->value, c.expected);
    EXPECT_EQ(std::string(c.element->GetAttribute("value").Get_str()), std::to_string(c.expected));
  }
  // A busy bar's step keeps its value within a small maximum too.
  progress->SetAttribute("maximumValue", "10");
  progress->SetAttribute("value", "10");
  progress->OnTimer(0, 0);
  EXPECT_EQ(progress->value, 10);
}

// A pressed thumb of another shape than the plain one runs on a track as
// long as its own width leaves: dragged to the end, it ends where the bar
// does.
TEST_F(PaintRule, APressedThumbDraggedToTheEndStaysOnItsBar) {
  page = Open("paintonce");
  auto* track = Get<TPDAUIEngineElementTrackBar>("wide");
  ASSERT_NE(track, nullptr);
  track->SetAttribute("imagePressedName", "wide");
  ASSERT_NE(track->imagePressed, nullptr);
  TRectIG rect;
  track->GetAbsoluteRect(rect);
  const int row = (rect.top + rect.bottom) / 2;
  engine.OnPointerDown(rect.left + 10, row, 0);
  engine.OnPointerMove(rect.right - 1, row, 0);
  EXPECT_EQ(track->value, track->maximumValue);
  engine.PaintNow();
  EXPECT_NE(engine.Pixel(rect.right - 2, row).GetRGB(), TColorIG(0, 0, 0).GetRGB()) << "the thumb reaches the end";
  for (int x = rect.right; x < rect.right + 20; ++x) {
    EXPECT_EQ(engine.Pixel(x, row).GetRGB(), TColorIG(0, 0, 0).GetRGB()) << "past the bar at " << x;
  }
  engine.OnPointerUp(rect.right - 1, row, 0);
}

// An element that notes, at each paint, whether its frame was asked as a
// quick one.
class QuickNote : public TPDAUIEngineElement {
 public:
  explicit QuickNote(std::vector<bool>* notes) : m_notes(notes) {}
  void Paint(IDC&, int, int) override { m_notes->push_back(engine->QuickFrame()); }

 private:
  std::vector<bool>* m_notes;
};

TEST_F(PaintRule, AQuickRepaintIsTheFramesRequestThatEveryPainterReads) {
  page = Open("paintonce");
  std::vector<bool> notes;
  for (int i = 0; i < 2; ++i) {
    auto* note = new QuickNote(&notes);
    page->AddChild(note);
  }
  engine.quickRepaint = 1;
  engine.PaintNow();
  EXPECT_EQ(notes, (std::vector<bool>{true, true})) << "the first painter does not take it from the second";
  EXPECT_EQ(engine.quickRepaint, 0) << "the frame took the request";
  EXPECT_FALSE(engine.QuickFrame());
  notes.clear();
  engine.PaintNow();
  EXPECT_EQ(notes, (std::vector<bool>{false, false}));
}

}  // namespace
