/*
 * Moves integer attributes of a page's elements from a start to an end value over time. Add stamps
 * each animation with the engine's clock and asks the engine to refresh; each StepAnimations call
 * then computes the values from the time elapsed, not from the number of steps, so late calls skip
 * ahead without drifting. Finished animations leave the list, and the page is laid out at most
 * once per call.
 */
#include "PDAUIEnginePageAnimations.h"

#include <algorithm>
#include <cmath>

#include "PDAUIEngine.h"
#include "PDAUIEngineCommand.h"
#include "elements/PDAUIEngineElementPage.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

}  // namespace

TPDAUIEnginePageAnimationsManager::TPDAUIEnginePageAnimationsManager(TPDAUIEngineElementPage* owner)
    : page(owner) {}

TPDAUIEnginePageAnimationsManager::~TPDAUIEnginePageAnimationsManager() {
  animations.Clear(true);
}

TPDAUIEnginePageAnimationsManager::TAnimation* TPDAUIEnginePageAnimationsManager::Add(
    const DString& elementId, const DString& attributeName, int startValue, int endValue, int duration,
    int easing, const DString& endEvent, bool relayout) {
  auto* animation = new TAnimation;
  animation->elementId = elementId;
  animation->attributeName = attributeName;
  animation->startValue = startValue;
  animation->endValue = endValue;
  animation->duration = duration;
  animation->easing = easing;
  animation->endEvent = endEvent;
  animation->relayout = relayout ? 1 : 0;
  TPDAUIEngine* engine = page != nullptr ? page->engine : nullptr;
  animation->startTime = engine != nullptr ? static_cast<int>(engine->GetMilliseconds()) : 0;
  animations.Insert(animation);
  if (engine != nullptr) engine->RefreshIfAnimating();
  return animation;
}

bool TPDAUIEnginePageAnimationsManager::StepAnimations() {
  bool moved = false;
  for (int i = animations.Count() - 1; i >= 0; --i) {
    TAnimation* animation = animations.At(i);
    // Asked before the step, because the step may remove the animation, and so that its last step
    // still brings a relayout.
    if (!animation->finished && animation->relayout) moved = true;
    if (!StepAnimation(*animation)) {
      // The step may have run code that changed the list: find it again.
      const int at = animations.IndexOf(animation);
      if (at >= 0) animations.RemoveAt(at);
      // If the step emptied a longer list, i becomes 0 and the loop's decrement ends it; otherwise
      // the next index is again within the list.
      i = std::min(i, animations.Count());
    }
  }
  if (moved && page != nullptr) page->Relayout();
  return animations.Count() > 0;
}

bool TPDAUIEnginePageAnimationsManager::StepAnimation(TAnimation& animation) {
  if (page == nullptr || animation.finished) return false;
  TPDAUIEngineElement* element = page->FindElementById(animation.elementId, false);
  // When the element is gone the animation is dropped without posting its end event.
  if (element == nullptr) return false;
  TPDAUIEngine* engine = page->engine;
  const int now = engine != nullptr ? static_cast<int>(engine->GetMilliseconds()) : animation.startTime;
  const int t = now - animation.startTime;
  if (t < animation.duration) {
    const int b = animation.startValue, c = animation.endValue - animation.startValue;
    int value = EaseLinear(t, b, c, animation.duration);
    if (animation.easing == kEaseOutCubic) value = EaseOutCubic(t, b, c, animation.duration);
    else if (animation.easing == kEaseOutElastic) value = EaseOutElastic(t, b, c, animation.duration);
    element->SetAttributeInt(animation.attributeName.Get_str(), value);
    return true;
  }
  // The end value is written exactly, whatever the easing would give; a duration of 0 arrives here
  // on its first step.
  element->SetAttributeInt(animation.attributeName.Get_str(), animation.endValue);
  if (engine != nullptr) engine->PostEvent(TPDAUIEngineCommand(page, animation.endEvent.Get_str()));
  return false;
}

int TPDAUIEnginePageAnimationsManager::EaseOutCubic(int t, int b, int c, int d) {
  if (d <= 0) return b + c;
  // s runs from -1 to 0, so the change is fast first and then slows: halfway from 0 to 100, s is
  // -0.5 and the value 0.875 * 100, cut to 87.
  const float s = static_cast<float>(t) / static_cast<float>(d) - 1.0f;
  return static_cast<int>((s * s * s + 1.0f) * static_cast<float>(c) + static_cast<float>(b));
}

int TPDAUIEnginePageAnimationsManager::EaseOutElastic(int t, int b, int c, int d) {
  if (t == 0) return b;
  if (d <= 0 || t == d) return b + c;
  // A period below one millisecond would divide by zero.
  const double p = std::max(static_cast<int>(d * 0.3), 1);
  double a, s;
  // Both branches choose the phase s so that the wave starts at -c, making the curve begin at b.
  // Small changes swing with an amplitude of 50, and the limit keeps c * 0.02 within asin's domain
  // of -1 to 1.
  if (std::abs(c) <= 50) {
    a = 50.0;
    s = p * 0.15915494 * std::asin(c * 0.02);
  } else {
    a = c;
    s = p * 0.25;
  }
  const double value = a * std::sin((t - s) * kTwoPi / p) * std::pow(2.0, -10.0 * t / d) + b + c;
  return static_cast<int>(value);
}

int TPDAUIEnginePageAnimationsManager::EaseLinear(int t, int b, int c, int d) {
  if (d <= 0) return b + c;
  // The product needs 64 bits, as a large change times the milliseconds elapsed can pass the
  // 32-bit range.
  return b + static_cast<int>(static_cast<int64_t>(c) * t / d);
}
