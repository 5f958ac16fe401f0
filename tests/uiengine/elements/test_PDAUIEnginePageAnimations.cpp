/*
 * Checks the easing curves as plain functions of time, then the manager that applies them to
 * elements of an open page. An animation is added by element name and property, zw_clock::Advance
 * moves the time, and PaintNow brings the element to its new value. The end command reaches the
 * page through the engine's event queue.
 */
#include "ElementTesting.h"
#include "PDAUIEnginePageAnimations.h"

namespace {

using Manager = TPDAUIEnginePageAnimationsManager;
using zw_elementtest::ElementFixture;
using zw_elementtest::SkinPage;

TEST(Easing, CurvesStartAndEndWhereTheyShould) {
  // 333 of 1000 is 33.3 percent of the change, cut to the whole number 33.
  EXPECT_EQ(Manager::EaseLinear(333, 0, 100, 1000), 33);
  EXPECT_EQ(Manager::EaseOutCubic(0, 10, 100, 500), 10);
  // The third argument is the change, not the end value: 10 + 100 gives 110.
  EXPECT_EQ(Manager::EaseOutCubic(500, 10, 100, 500), 110);
  EXPECT_GT(Manager::EaseOutCubic(100, 0, 100, 500), Manager::EaseLinear(100, 0, 100, 500));
  EXPECT_EQ(Manager::EaseOutElastic(0, 0, 100, 1000), 0);
  EXPECT_EQ(Manager::EaseOutElastic(1000, 0, 100, 1000), 100);
  // The elastic curve overshoots and settles; a tiny duration divides by nothing.
  int highest = 0;
  for (int t = 0; t < 1000; t += 5) highest = std::max(highest, Manager::EaseOutElastic(t, 0, 100, 1000));
  EXPECT_GT(highest, 100);
  EXPECT_EQ(Manager::EaseOutElastic(999, 0, 100, 1000), 100);
  EXPECT_NO_FATAL_FAILURE(Manager::EaseOutElastic(1, 0, 20, 2));
  EXPECT_EQ(Manager::EaseLinear(5, 0, 100, 0), 100);
}

class Animations : public ElementFixture {};

TEST_F(Animations, AnAnimationMovesItsElementAndPostsItsEndOnce) {
  SkinPage* page = Open("animated");
  TPDAUIEngineElement* mover = page->Find("mover");
  ASSERT_NE(mover, nullptr);
  page->animations.Add(DString("mover"), DString("left"), 0, 100, 1000, Manager::kLinear, DString("moved"), true);
  page->animations.Add(DString("ghost"), DString("left"), 0, 100, 1000, Manager::kLinear, DString("never"), false);
  // Still reports 1 with two animations added; the one for the missing element goes at the first
  // paint.
  EXPECT_EQ(page->HasAnimation(), 1);
  zw_clock::Advance(500);
  engine.PaintNow();
  EXPECT_EQ(mover->x, 50);
  EXPECT_EQ(page->animations.Count(), 1) << "an animation of a missing element is dropped";
  zw_clock::Advance(600);
  engine.PaintNow();
  // 1100 of 1000 has passed, and the value stops at 100 instead of running on to 110.
  EXPECT_EQ(mover->x, 100);
  EXPECT_EQ(page->animations.Count(), 0);
  EXPECT_EQ(page->HasAnimation(), 0);
  // One more paint after the end, to show that the command isn't posted again.
  engine.PaintNow();
  engine.DispatchQueuedEvents();
  EXPECT_EQ(std::count(page->received.begin(), page->received.end(), "moved"), 1);
  EXPECT_EQ(std::count(page->received.begin(), page->received.end(), "never"), 0);
}

TEST_F(Animations, AnEndEventThatClosesThePageIsSafe) {
  SkinPage* page = Open("animated");
  page->animations.Add(DString("mover"), DString("top"), 0, 10, 100, Manager::kEaseOutCubic, DString("done"), false);
  zw_clock::Advance(200);
  engine.PaintNow();
  EXPECT_EQ(page->Find("mover")->y, 10);
  // The page is closed between the paint that ends the animation and the dispatch of the queue.
  engine.ClosePage(page, true);
  EXPECT_NO_FATAL_FAILURE(engine.DispatchQueuedEvents());
}

}  // namespace
