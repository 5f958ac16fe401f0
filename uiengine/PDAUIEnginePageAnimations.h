// A page's running attribute animations: each moves one integer attribute
// of one element of the page from a start to an end value over a time, with
// an easing curve, and posts an event when it ends. The page steps them
// before it paints.
#pragma once

#include <cstdint>

#include "DString.h"
#include "Vectors.h"

class TPDAUIEngineElementPage;

class TPDAUIEnginePageAnimationsManager {
 public:
  enum Easing : int { kLinear, kEaseOutCubic, kEaseOutElastic };

  struct TAnimation {
    int finished = 0;
    DString elementId;
    DString attributeName;
    int startValue = 0;
    int endValue = 0;
    int duration = 0;
    int startTime = 0;
    int relayout = 0;
    DString endEvent;
    int easing = kLinear;
  };

  explicit TPDAUIEnginePageAnimationsManager(TPDAUIEngineElementPage* owner);
  ~TPDAUIEnginePageAnimationsManager();
  TPDAUIEnginePageAnimationsManager(const TPDAUIEnginePageAnimationsManager&) = delete;
  TPDAUIEnginePageAnimationsManager& operator=(const TPDAUIEnginePageAnimationsManager&) = delete;

  // Starts an animation now (the engine's clock); the manager owns it.
  TAnimation* Add(const DString& elementId, const DString& attributeName, int startValue, int endValue,
                  int duration, int easing, const DString& endEvent, bool relayout);
  // Advances every animation; true while any is left.
  bool StepAnimations();
  // Advances one; true while it still runs.
  bool StepAnimation(TAnimation& animation);
  int Count() const { return animations.Count(); }
  void Clear() { animations.Clear(true); }

  // t elapsed, b start, c change, d duration.
  static int EaseOutCubic(int t, int b, int c, int d);
  static int EaseOutElastic(int t, int b, int c, int d);
  static int EaseLinear(int t, int b, int c, int d);

  TPDAUIEngineElementPage* page;
  VectorP<TAnimation> animations{10, 10, true};
};
