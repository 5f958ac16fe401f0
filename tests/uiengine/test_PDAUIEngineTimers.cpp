// Element timers in the tick: timers of hosted pages, timers started,
// stopped or destroyed by other timers during the pass, failing timers, and
// the wake-ups that posting asks for.
#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "EngineClock.h"
#include "EngineTesting.h"

namespace {

using zw_uitest::ColourPage;
using zw_uitest::EngineTest;
using zw_uitest::ProbeElement;

const TColorIG kGrey(100, 100, 100);

// An element whose timer fails every time it fires.
class FailingElement : public TPDAUIEngineElement {
 public:
  // The kind picks what is thrown: 0 a string literal, 1 a std::runtime_error, anything else an
  // int. A tick that caught std::exception alone would let kinds 0 and 2 through.
  explicit FailingElement(int kind) : m_kind(kind) {}
  void Paint(IDC&, int, int) override {}
  void OnTimer(uint32_t, uint32_t) override {
    // Counted before the throw, so a failing call still counts as a call.
    ++calls;
    if (m_kind == 0) throw "Error DString n<0";
    if (m_kind == 1) throw std::runtime_error("broken");
    throw 7;
  }
  int calls = 0;

 private:
  int m_kind;
};

class Timers : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The raw pointer is taken before the move because the unique_ptr is empty afterwards; main
    // then serves as a plain view of a page handed to the engine.
    auto opened = std::make_unique<ColourPage>(engine.get(), "pageMain", kGrey);
    main = opened.get();
    engine->OpenPage(std::move(opened));
  }

  ColourPage* main = nullptr;
};

TEST_F(Timers, HostedPageTimersRunWhileTheirHostIsOpen) {
  auto* frame = new TPDAUIEngineElementBox;
  main->AddChild(frame);
  auto ownedHosted = std::make_unique<ColourPage>(engine.get(), "hosted", kGrey);
  ColourPage* hosted = ownedHosted.get();
  // One timer starts before the page is opened inside the frame and one after it, so both ways
  // onto the host's refresh list are covered: the count of 2 below is early plus probe, and the
  // hosted page's own list stays at 0.
  ProbeElement* early = AddTimer(hosted, 50);
  engine->OpenPage(std::move(ownedHosted), frame);
  ProbeElement* probe = AddTimer(hosted, 50);
  EXPECT_EQ(2, main->refreshList.Count()) << "listed by the page on the stack, also when started before";
  EXPECT_EQ(0, hosted->refreshList.Count());

  TickAfter(60);
  EXPECT_EQ(1u, probe->timerCalls.size());
  EXPECT_EQ(1u, early->timerCalls.size());
  // With early gone, probe is the one entry left, which is what lets the count below fall to 0
  // when probe goes too.
  hosted->RemoveChild(early);

  // The host under a page runs its timers too; once the element goes, nothing.
  auto ownedAbove = std::make_unique<ColourPage>(engine.get(), "above", kGrey);
  ColourPage* above = ownedAbove.get();
  engine->OpenPage(std::move(ownedAbove));
  TickAfter(60);
  EXPECT_EQ(2u, probe->timerCalls.size());
  hosted->RemoveChild(probe);
  EXPECT_EQ(0, main->refreshList.Count());
  // A stale entry for the removed probe would be called in this tick, so reaching the next line is
  // part of the check.
  TickAfter(60);
  engine->ClosePage(above, true);

  // Freed without leaving its box first: the host's list forgets it too.
  ProbeElement* freed = AddTimer(hosted, 50);
  // Ownership is switched off so that RemoveAt drops the pointer without deleting the element. The
  // delete below is then the one that frees it, and the destructor has to take it off the host's
  // list. Ownership comes back before the delete, for the children that remain.
  hosted->children.SetOwns(false);
  hosted->children.RemoveAt(hosted->IndexOfChild(freed));
  hosted->children.SetOwns(true);
  delete freed;
  EXPECT_EQ(0, main->refreshList.Count());
  TickAfter(60);
}

TEST_F(Timers, TimerStartedDuringThePassWaitsForItsInterval) {
  // The second round puts late on a different page from the starter, so it joins a refresh list
  // other than the one whose timer is being called.
  for (const bool below : {false, true}) {
    SCOPED_TRACE(below ? "started on the page below" : "started on the same page");
    // Each round rebuilds the engine and the main page, otherwise the late timer of the first
    // round would still be running in the second.
    TearDown();
    SetUp();
    ProbeElement* late = AddTimer(main, 1000);
    // AddTimer starts the timer as well, so it is stopped here to leave an idle element that the
    // starter can start in the middle of a pass.
    late->StopTimer();
    ColourPage* starterPage = main;
    if (below) {
      auto opened = std::make_unique<ColourPage>(engine.get(), "above", kGrey);
      starterPage = opened.get();
      engine->OpenPage(std::move(opened));
    }
    ProbeElement* starter = AddTimer(starterPage, 10);
    // The 5 ms step gives late a start time later than the moment the pass began. An unsigned
    // elapsed time computed from the pass's beginning would then wrap to a huge number and make
    // the timer look due at once.
    starter->onTimer = [&] {
      // The clock moves on while the pass runs.
      zw_clock::Advance(5);
      starter->StopTimer();
      late->StartTimer();
    };

    TickAfter(20);
    EXPECT_EQ(1u, starter->timerCalls.size());
    EXPECT_TRUE(late->timerCalls.empty()) << "not in the tick that started it";
    // Measured from its start, late has waited 900 ms here, short of its interval of 1000; the
    // next tick brings it to 1100, which makes one call due.
    TickAfter(900);
    EXPECT_TRUE(late->timerCalls.empty());
    TickAfter(200);
    EXPECT_EQ(1u, late->timerCalls.size());
  }
}

TEST_F(Timers, TimersStoppedOrDestroyedDuringThePassAreSkipped) {
  enum Action { kStopOther, kDestroyOther, kStopSelf, kDestroySelf };
  // The expected counts belong to the one tick after the three timers are added. The first timer
  // performs the action, so other counts 0 when it is stopped or destroyed before its turn, while
  // third must get its call in every case.
  struct Case {
    const char* what;
    Action action;
    size_t otherCalls;
    size_t thirdCalls;
  };
  const Case cases[] = {
      {"stops the next one", kStopOther, 0, 1},
      {"destroys the next one", kDestroyOther, 0, 1},
      {"stops itself", kStopSelf, 1, 1},
      {"destroys itself", kDestroySelf, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProbeElement* first = AddTimer(main, 10);
    ProbeElement* other = AddTimer(main, 10);
    ProbeElement* third = AddTimer(main, 10);
    size_t otherCalls = 0;
    // The calls are counted in a local because other may be destroyed during the tick, after which
    // its own timerCalls could not be read.
    other->onTimer = [&] { ++otherCalls; };
    first->onTimer = [&] {
      switch (c.action) {
        case kStopOther: other->StopTimer(); break;
        case kDestroyOther: main->RemoveChild(other); break;
        case kStopSelf: first->StopTimer(); break;
        case kDestroySelf: main->RemoveChild(first); break;
      }
    };

    TickAfter(20);
    EXPECT_EQ(c.otherCalls, otherCalls);
    EXPECT_EQ(c.thirdCalls, third->timerCalls.size());
    // Each action takes exactly one of the three timers off the list, whether by stopping or by
    // destroying, so 2 remain in every case.
    EXPECT_EQ(2, main->refreshList.Count()) << "the two still running";
    // One of these pointers may belong to an element already destroyed, so membership is looked up
    // first; a stopped element is still a child and does need removing.
    for (ProbeElement* element : {first, other, third}) {
      if (main->IndexOfChild(element) >= 0) main->RemoveChild(element);
    }
    EXPECT_EQ(0, main->refreshList.Count());
  }
}

// A timer whose call waits in a modal page's loop sees that loop's ticks run
// the other timers, but is not called again inside its own call.
TEST_F(Timers, ATimerWaitingInANestedLoopIsNotCalledAgainInside) {
  ProbeElement* asker = AddTimer(main, 100);
  ProbeElement* other = AddTimer(main, 100);
  int depth = 0;
  int deepest = 0;
  ColourPage* modal = nullptr;
  asker->onTimer = [&] {
    // Depth goes up on entry and down on exit, so a call made inside the asker's own call would
    // push deepest to 2.
    deepest = std::max(deepest, ++depth);
    // The probe has already recorded the current call when onTimer runs, so the size is 1 during
    // the first call. Later calls skip the modal part, and the last tick of the test opens no
    // second question.
    if (asker->timerCalls.size() == 1) {
      auto opened = std::make_unique<ColourPage>(engine.get(), "question", kGrey);
      modal = opened.get();
      engine->OpenPage(std::move(opened));
      // The modal page's loop: three ticks while the user thinks.
      for (int i = 0; i < 3; ++i) TickAfter(150);
      engine->ClosePage(modal, true);
    }
    --depth;
  };

  TickAfter(150);
  EXPECT_EQ(1, deepest);
  EXPECT_EQ(1u, asker->timerCalls.size());
  // The three calls come from the three nested ticks. When the outer pass goes on after the asker,
  // no time has passed since the last of them, so a fourth call would be wrong.
  EXPECT_EQ(3u, other->timerCalls.size()) << "the other timer runs in each nested tick";
  TickAfter(150);
  EXPECT_EQ(2u, asker->timerCalls.size()) << "and the waiting one again once its call returned";
}

TEST_F(Timers, FailingTimerLeavesTheOtherTimersTheQueueAndTheTickRunning) {
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kind);
    auto* failing = new FailingElement(kind);
    failing->timerInterval = 10;
    main->AddChild(failing);
    failing->StartTimer();
    // Added after the failing element, so its calls show that the pass goes on past the exception.
    ProbeElement* after = AddTimer(main, 10);
    // The record of received commands carries over from the previous kind, and the count of
    // exactly one "queued" needs an empty start.
    main->received.clear();
    engine->PostEvent(TPDAUIEngineCommand(main, "queued"));

    for (int tick = 0; tick < 3; ++tick) TickAfter(20);
    // The ticks are 20 ms apart and the interval is 10, so one call per tick is due; 3 also shows
    // that a timer stays scheduled after it failed.
    EXPECT_EQ(3, failing->calls);
    EXPECT_EQ(3u, after->timerCalls.size());
    EXPECT_EQ(1, std::count(main->received.begin(), main->received.end(), "queued"));
    main->RemoveChild(failing);
    main->RemoveChild(after);
  }
}

TEST_F(Timers, TimersOfAPageNotYetOpenDoNotRun) {
  auto opened = std::make_unique<ColourPage>(engine.get(), "opening", kGrey);
  ColourPage* page = opened.get();
  ProbeElement* probe = nullptr;
  page->onCommand = [&](TPDAUIEngineCommand& event) {
    // Other commands pass through, and a second load is ignored so that a single timer is ever
    // added.
    if (event.name.Strcmp("load") != 0 || probe != nullptr) return;
    probe = AddTimer(page, 10);
    // A tick while the page still loads (a nested loop, a paint's tick).
    TickAfter(50);
  };
  // The load command arrives inside this call, so the timer is started and the early tick is run
  // before OpenPage returns. The ASSERT below fails if the load never came.
  engine->OpenPage(std::move(opened));
  ASSERT_NE(nullptr, probe);
  // The 50 ms spent loading were well past the interval of 10, yet no call was made; once the page
  // is open, the next tick after 20 ms makes the first one.
  EXPECT_TRUE(probe->timerCalls.empty());
  TickAfter(20);
  EXPECT_EQ(1u, probe->timerCalls.size());
}

TEST_F(Timers, PostingWakesTheUiThreadOncePerBatch) {
  // Emptying the queue first leaves no wake-up outstanding, so the first of the three posts has to
  // ask for one and the other two can rely on it.
  engine->Pump();
  const int before = engine->wakeUps.load();
  for (int i = 0; i < 3; ++i) engine->PostEvent(TPDAUIEngineCommand(main, "batch"));
  EXPECT_EQ(before + 1, engine->wakeUps.load());
  zw_clock::Advance(20);
  engine->Pump();
  EXPECT_EQ(3, std::count(main->received.begin(), main->received.end(), "batch"));

  // A worker posting fast leaves a handful of wake-ups, not one per event.
  const int beforeWorker = engine->wakeUps.load();
  std::thread worker([this] {
    for (int i = 0; i < 1000; ++i) engine->PostEvent(TPDAUIEngineCommand(main, "fast"));
  });
  // Joining before the counter is read makes it final. Nothing is pumped while the worker runs, so
  // the first of its 1000 posts asks for the wake-up and the rest add none.
  worker.join();
  EXPECT_EQ(beforeWorker + 1, engine->wakeUps.load());
  zw_clock::Advance(20);
  engine->Pump();
  EXPECT_EQ(1000, std::count(main->received.begin(), main->received.end(), "fast"));
}

}  // namespace
