// The tick and its refresh list, the event queue across threads, delivery
// routes, and events whose sender or target went away.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "EngineTesting.h"
#include "PDAUIEngineDownloadEvent.h"
#include "TestPeer.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "elements/PDAUIEngineElementVScrollBar.h"

namespace {

using zw_uitest::ColourPage;
using zw_uitest::EngineTest;
using zw_uitest::ProbeElement;

// Events are posted from the test or from other threads, and ticks on the test's thread deliver
// them while the test clock is moved by hand. The fixture hooks Record into the engine, so that
// whatever reaches the application lands in Received, while pages and probe elements keep their
// own lists of what reached them. The same ticks run element timers, remove closed pages and
// control the long press indicator. Several tests delete an element, a page or the whole engine
// while events or handlers still refer to it, and check what is dropped and when memory is freed.
const TColorIG kGrey(100, 100, 100);

// Events that reached the application, with the thread that got them.
struct Received {
  // Guards the three lists, which grow together: entry i of each belongs to the same event.
  std::mutex mutex;
  std::vector<std::string> names;
  std::vector<std::string> arguments;
  std::vector<std::thread::id> threads;
};

// The hook's user pointer carries the Received to fill. The thread is noted here because the hook
// runs on whichever thread delivers the event.
void Record(void* user, const DString& name, const DString& argument, int, uint8_t*, void*) {
  auto* received = static_cast<Received*>(user);
  std::lock_guard<std::mutex> lock(received->mutex);
  received->names.push_back(name.Get_str());
  received->arguments.push_back(argument.Get_str());
  received->threads.push_back(std::this_thread::get_id());
}

// Without a sender an event with a plain name goes to the application; with a page as sender it
// goes to that page.
TPDAUIEngineCommand Event(const char* name, const char* argument = "", TPDAUIEngineElement* sender = nullptr) {
  TPDAUIEngineCommand event(sender, name);
  event.argument = argument;
  return event;
}

// Threads that each run post(their number) once all of them are running.
std::vector<std::thread> StartTogether(int count, std::function<void(int)> post) {
  // Shared by value with each thread, because the counter has to live on after this function has
  // returned.
  auto ready = std::make_shared<std::atomic<int>>(0);
  std::vector<std::thread> threads;
  for (int t = 0; t < count; ++t) {
    // Each thread reports in and then waits until count of them have done so, which makes their
    // posts overlap as far as possible. The caller must join the returned threads: destroying one
    // that is still joinable ends the program.
    threads.emplace_back([t, count, ready, post] {
      ++*ready;
      while (*ready < count) std::this_thread::yield();
      post(t);
    });
  }
  return threads;
}

class Queue : public EngineTest {
 protected:
  void SetUp() override {
    // The base creates the engine that the lines below set up, so it has to run first.
    EngineTest::SetUp();
    engine->hooks.userData = &received;
    engine->hooks.engineCommand = &Record;
    auto opened = std::make_unique<ColourPage>(engine.get(), "pageMain", kGrey);
    // Borrowed: the engine owns the page from OpenPage on.
    main = opened.get();
    engine->OpenPage(std::move(opened));
  }

  Received received;
  ColourPage* main = nullptr;
};

TEST_F(Queue, TicksRunAtMostOncePerTenMilliseconds) {
  // An interval of 1 ms is over at each tick that runs, so a new timer call means that a tick ran.
  ProbeElement* probe = AddTimer(main, 1);
  struct Step {
    uint32_t advance;
    bool runs;
  };
  // The advances add up until a tick runs: after the first, 0 + 3 + 6 = 9 ms are too few and one
  // more makes the 10 that are enough. Skipped calls do not restart the wait.
  const Step steps[] = {{20, true}, {0, false}, {3, false}, {6, false}, {1, true}, {9, false}, {50, true}};
  size_t fired = probe->timerCalls.size();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.advance);
    TickAfter(step.advance);
    EXPECT_EQ(step.runs, probe->timerCalls.size() > fired);
    fired = probe->timerCalls.size();
  }
  // Two wake-ups within the same millisecond run one tick.
  zw_clock::Advance(20);
  // The first wake-up finds 20 ms gone and ticks; for the second no time has passed since that
  // tick.
  engine->WakeUp();
  engine->WakeUp();
  engine->Pump();
  EXPECT_EQ(fired + 1, probe->timerCalls.size());
}

TEST_F(Queue, ElementTimerFiresOnceItsIntervalHasPassed) {
  ProbeElement* probe = AddTimer(main, 100);
  const uint32_t started = probe->lastEventTime;
  // The timer wants more than its interval. The tick at 100 ms leaves it alone and the one at 110
  // ms fires it.
  TickAfter(100);
  EXPECT_TRUE(probe->timerCalls.empty()) << "exactly the interval is not yet past it";
  TickAfter(10);
  ASSERT_EQ(1u, probe->timerCalls.size());
  EXPECT_EQ(started + 110, probe->timerCalls[0]);
  EXPECT_EQ(100u, probe->lastInterval);
  // The next interval counts from the time the timer really fired, 110 ms, and not from the 100 ms
  // at which it was due.
  EXPECT_EQ(probe->timerCalls[0], probe->lastEventTime);

  probe->StopTimer();
  EXPECT_FALSE(probe->timerRunning);
  TickAfter(500);
  EXPECT_EQ(1u, probe->timerCalls.size());
}

TEST_F(Queue, RefreshListIgnoresDuplicatesAndElementsWithoutAPage) {
  ProbeElement* probe = AddTimer(main, 10);
  // AddTimer has already put the probe on its page's refresh list, so this is the duplicate.
  engine->AddRefreshElement(probe);
  engine->AddRefreshElement(nullptr);
  ProbeElement loose;
  // An element without a page has no refresh list to join, and its timer is not marked as running.
  engine->AddRefreshElement(&loose);
  EXPECT_EQ(1, main->refreshList.Count());
  EXPECT_FALSE(loose.timerRunning);
}

TEST_F(Queue, PageClosingItselfFromATimerStopsItsRemainingTimersAndLeavesAtOnce) {
  auto ownedPage = std::make_unique<ColourPage>(engine.get(), "timed", kGrey);
  ColourPage* page = ownedPage.get();
  engine->OpenPage(std::move(ownedPage));
  // Added before the other timer, so that its handler runs first and the page is already flagged
  // when the second timer's turn comes.
  ProbeElement* closer = AddTimer(page, 10);
  ProbeElement* after = AddTimer(page, 10);
  // The page and its elements are gone after the tick: count from outside.
  int closerCalls = 0, afterCalls = 0;
  closer->onTimer = [page, &closerCalls] {
    ++closerCalls;
    page->Close(0);
  };
  after->onTimer = [&afterCalls] { ++afterCalls; };
  ProbeElement* below = AddTimer(main, 10);

  // 50 ms is past the interval of the three timers, so within this single tick only the closing
  // page can keep one from firing.
  TickAfter(50);
  EXPECT_EQ(1, closerCalls);
  EXPECT_EQ(0, afterCalls);
  EXPECT_EQ(1u, below->timerCalls.size()) << "the pages below still run theirs";
  // This count of 1 is the main page.
  EXPECT_EQ(1, engine->PageCount()) << "removed in the same tick";
}

TEST_F(Queue, DataModifiedIsQueuedOnceOtherEventsEveryTimeInOrder) {
  for (int i = 0; i < 3; ++i) {
    engine->PostEvent(Event("zunteEngine_datosModificados"));
    engine->PostEvent(Event("other", std::to_string(i).c_str()));
  }
  // The first data-modified event keeps its place at the head of the queue, and the two posted
  // later are dropped because one is still pending.
  TickAfter(20);
  EXPECT_EQ((std::vector<std::string>{"zunteEngine_datosModificados", "other", "other", "other"}), received.names);
  EXPECT_EQ((std::vector<std::string>{"", "0", "1", "2"}), received.arguments);

  // Once delivered, the next one is queued again.
  engine->PostEvent(Event("zunteEngine_datosModificados"));
  TickAfter(20);
  // Four events from before and the new one: delivery ends the pending state.
  EXPECT_EQ(5u, received.names.size());
}

TEST_F(Queue, EventsGoToTheirSenderPageToTheirElementOrToTheApplication) {
  ProbeElement* probe = AddTimer(main, 0);
  engine->PostEvent(Event("fromPage", "", main));
  // An element as sender does not make it the target. The name decides, and a plain one goes to
  // the application.
  engine->PostEvent(Event("fromElement", "", probe));
  // RaiseEvent puts the element's address into the name, so the event comes back to the probe,
  // which sees it as plain "changed" again.
  probe->RaiseEvent("changed", 1, 2, nullptr);
  // An address in the same form, but with an id that no element here has. Such an event must not
  // fall through to the application.
  DString missing("PDAUIEngineElement:");
  missing << 999999 << ":changed";
  engine->PostEvent(Event(missing.Get_str()));
  TickAfter(20);

  EXPECT_EQ(1, std::count(main->received.begin(), main->received.end(), "fromPage"));
  EXPECT_EQ((std::vector<std::string>{"changed"}), probe->received);
  EXPECT_EQ((std::vector<std::string>{"fromElement"}), received.names) << "the missing element's event is dropped";

  // With no hook set the event is taken off the queue and dropped.
  engine->hooks.engineCommand = nullptr;
  engine->PostEvent(Event("nobody"));
  TickAfter(20);
  EXPECT_EQ(1u, received.names.size());
}

TEST_F(Queue, RaisedEventNamesTheElementByNumericId) {
  ProbeElement* probe = AddTimer(main, 0);
  probe->RaiseEvent("changed", 0, 0, nullptr);
  TPDAUIEngineCommand event;
  // Taken straight from the queue, before delivery strips the address from the name. For an
  // element with id 12 the name reads "PDAUIEngineElement:12:changed".
  ASSERT_TRUE(engine->PopEvent(event));
  DString expected("PDAUIEngineElement:");
  expected << probe->numericId << ":changed";
  EXPECT_STREQ(expected.Get_str(), event.name.Get_str());
  EXPECT_EQ(probe, event.sender);
}

// The events are queued while the page is open and it closes before the first tick, so they are
// stale by the time they would be delivered. They must not reach the page, nor the page below in
// its place.
TEST_F(Queue, ClosedPageReceivesNoneOfItsQueuedEvents) {
  struct Case {
    const char* what;
    bool keepAlive;
  };
  for (const Case c : {Case{"deleted when closed", false}, Case{"kept alive", true}}) {
    SCOPED_TRACE(c.what);
    int deletions = 0;
    auto ownedPage = std::make_unique<ColourPage>(engine.get(), "leaving", kGrey, &deletions);
    ColourPage* page = ownedPage.get();
    // Keeps the engine from deleting the closed page, which makes the test its owner.
    page->keepAlive = c.keepAlive;
    engine->OpenPage(std::move(ownedPage));
    engine->PostEvent(Event("late", "", page));
    engine->PostEvent(Event("late", "", page));
    engine->PostEvent(Event("after"));
    page->Close(0);
    // A stale event ends delivery for its tick; the rest waits for the next.
    for (int tick = 0; tick < 3; ++tick) TickAfter(20);

    EXPECT_EQ(c.keepAlive ? 0 : 1, deletions);
    // Without keepAlive the page has been deleted by now, and its list can no longer be read.
    if (c.keepAlive) {
      EXPECT_EQ(0, std::count(page->received.begin(), page->received.end(), "late"));
      delete page;
    }
    EXPECT_EQ(0, std::count(main->received.begin(), main->received.end(), "late"));
    EXPECT_EQ(1, std::count(received.names.begin(), received.names.end(), "after"));
    // Each case counts its own "after".
    received.names.clear();
  }
}

TEST_F(Queue, FreedSenderIsNeverReadAndItsEventsAreDropped) {
  // An element its owner deletes without detaching it first.
  auto* doomed = new ProbeElement;
  // Ties the element to the engine and the page without making it a child, so the page does not
  // own it and the test may delete it.
  doomed->OnLoad(engine.get(), main, main, nullptr, nullptr);
  doomed->RaiseEvent("gone", 0, 0, nullptr);
  // Two forms of event hang on the element: the raised one carries its id in the name, this one
  // merely names it as sender. Both have to go.
  engine->PostEvent(Event("direct", "", doomed));
  engine->PostEvent(Event("kept"));
  // The four places where the page remembers an element. The destructor has to clear each of them,
  // or the page would keep pointers to freed memory.
  main->focusedElement = main->pressedElement = main->hoverElement = main->keyDownTarget = doomed;
  delete doomed;

  EXPECT_EQ(nullptr, main->focusedElement);
  EXPECT_EQ(nullptr, main->pressedElement);
  EXPECT_EQ(nullptr, main->hoverElement);
  EXPECT_EQ(nullptr, main->keyDownTarget);
  TickAfter(20);
  EXPECT_EQ((std::vector<std::string>{"kept"}), received.names);
}

// Each case gives the queue a different past before the doomed element's event is posted. Finding
// the events of a destroyed sender must not depend on which thread posted them, on earlier
// deliveries or on earlier removals.
TEST_F(Queue, DestroyedSenderLosesItsEventsWhateverTheQueueCarriedBefore) {
  // What ran through the queue before the doomed element's event was posted.
  struct Case {
    const char* name;
    std::function<void(TPDAUIEngineElement* doomed)> post;
  };
  const Case kCases[] = {
      {"posted from another thread",
       [this](TPDAUIEngineElement* doomed) {
         std::thread poster([this, doomed] { engine->PostEvent(Event("late", "", doomed)); });
         // Joined here, so the event is surely in the queue before the element is deleted.
         poster.join();
       }},
      {"after delivered events with and without a sender",
       [this](TPDAUIEngineElement* doomed) {
         engine->PostEvent(Event("plain"));
         engine->PostEvent(Event("toPage", "", main));
         TickAfter(20);
         engine->PostEvent(Event("late", "", doomed));
       }},
      {"after another sender was destroyed with its events",
       [this](TPDAUIEngineElement* doomed) {
         auto* first = new ProbeElement;
         first->OnLoad(engine.get(), main, main, nullptr, nullptr);
         engine->PostEvent(Event("early", "", first));
         engine->PostEvent(Event("early again", "", first));
         delete first;
         engine->PostEvent(Event("late", "", doomed));
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    auto* doomed = new ProbeElement;
    doomed->OnLoad(engine.get(), main, main, nullptr, nullptr);
    c.post(doomed);
    // The second case ticks while it prepares the queue, and what that tick delivered must not
    // count below.
    received.names.clear();
    engine->PostEvent(Event("kept"));
    delete doomed;
    // Counted before the next tick: the destructor itself takes the sender's events out, and
    // delivery does not have to sort them out later.
    EXPECT_EQ(1, TTestPeer::QueuedEvents(*engine)) << "only the event without a sender is left";
    TickAfter(20);
    EXPECT_EQ(std::vector<std::string>{"kept"}, received.names);
  }
}

// An element whose handler takes it out of its page; what it sees of the
// live element count right after is written outside it.
class SelfRemovingElement : public ProbeElement {
 public:
  void OnCommand(TPDAUIEngineCommand& event) override {
    // The action comes before the base handler, which then still works on this element. If taking
    // it out had freed it at once, that call would use freed memory.
    Act();
    ProbeElement::OnCommand(event);
  }
  void OnTimer(uint32_t interval, uint32_t now) override {
    Act();
    ProbeElement::OnTimer(interval, now);
  }

  std::function<void(SelfRemovingElement&)> action;
  // Points outside the element, so the count can still be read after the element is gone.
  int* liveSeen = nullptr;

 private:
  void Act() {
    if (action) action(*this);
    if (liveSeen != nullptr) *liveSeen = TPDAUIEngineElement::LiveCount();
  }
};

TEST_F(Queue, ElementTakenOutByItsOwnHandlerIsDeletedOnlyAfterTheHandlerReturns) {
  struct Case {
    const char* what;
    bool byTimer;
    bool reloadPage;
  };
  const Case cases[] = {
      {"event, removed from its box", false, false},
      {"event, its page rebuilt", false, true},
      {"timer, removed from its box", true, false},
      {"timer, its page rebuilt", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* box = new TPDAUIEngineElementBox;
    main->AddChild(box);
    auto* element = new SelfRemovingElement;
    box->AddChild(element);
    int liveInHandler = -1;
    element->liveSeen = &liveInHandler;
    // Two ways to lose the element: its box drops it, or the page rebuilds itself and drops the
    // box with everything in it.
    element->action = [this, box, &c](SelfRemovingElement& self) {
      if (c.reloadPage) {
        main->Reload(0, 0);
      } else {
        box->RemoveChild(&self);
      }
    };
    // Includes the page's backdrop, the box and the element.
    const int liveBefore = TPDAUIEngineElement::LiveCount();
    if (c.byTimer) {
      // Shorter than the 20 ms of the tick below, so the timer is due in it.
      element->timerInterval = 10;
      element->StartTimer();
    } else {
      element->RaiseEvent("go", 0, 0, nullptr);
    }
    TickAfter(20);

    // A rebuilt page already holds its new backdrop while the handler runs.
    EXPECT_EQ(liveBefore + (c.reloadPage ? 1 : 0), liveInHandler) << "still allocated while its handler runs";
    // Removal from the box frees one element. A rebuild frees three, the old backdrop, the box and
    // the element, and makes one new backdrop, so the count falls by two.
    EXPECT_EQ(liveBefore - (c.reloadPage ? 2 : 1), TPDAUIEngineElement::LiveCount());
    EXPECT_EQ(c.reloadPage ? 1 : 2, main->ChildCount()) << "the backdrop, and the box when kept";
    // After a rebuild the box is already gone and the pointer to it is dead.
    if (!c.reloadPage) main->RemoveChild(box);
  }
  // Rebuilding the page must not have cut it off from its engine.
  EXPECT_EQ(engine.get(), main->engine);
}

TEST_F(Queue, EventsFromAnotherThreadArriveOnTheUiThreadInOrder) {
  std::thread poster([this] {
    for (int i = 0; i < 50; ++i) {
      engine->PostEvent(Event("worker", std::to_string(i).c_str()));
      engine->PostEvent(Event("zunteEngine_datosModificados", std::to_string(i).c_str()));
    }
  });
  // Nothing is delivered until the thread has finished, so the first data-modified event stays
  // pending throughout and the other 49 are dropped: 50 + 1 = 51.
  poster.join();
  engine->Pump();
  TickAfter(20);

  // The first data-modified event stays in its place; the later ones found
  // it still pending.
  ASSERT_EQ(51u, received.names.size());
  EXPECT_EQ("zunteEngine_datosModificados", received.names[1]);
  EXPECT_EQ("0", received.arguments[1]);
  for (int i = 0; i < 50; ++i) {
    // The data-modified event sits at index 1, so worker 0 is at index 0 and each later one is
    // shifted by one: worker 1 is at 2, worker 49 at 50.
    const size_t at = i == 0 ? 0 : static_cast<size_t>(i) + 1;
    EXPECT_EQ("worker", received.names[at]);
    EXPECT_EQ(std::to_string(i), received.arguments[at]);
  }
  for (const std::thread::id& id : received.threads) EXPECT_EQ(std::this_thread::get_id(), id);
}

// The number of data-modified events that arrive depends on timing and is not checked. The 8 * 400
// = 3200 others must arrive once each, and in order for each thread.
TEST_F(Queue, ManyThreadsPostingAtOnceLoseNothing) {
  constexpr int kThreads = 8;
  constexpr int kEach = 400;
  std::vector<std::thread> posters = StartTogether(kThreads, [this](int t) {
    for (int i = 0; i < kEach; ++i) {
      engine->PostEvent(Event("stress", (std::to_string(t) + ":" + std::to_string(i)).c_str()));
      engine->PostEvent(Event("zunteEngine_datosModificados"));
    }
  });
  // The UI thread keeps delivering while they post.
  for (int round = 0; round < 100000; ++round) {
    {
      // The lock ends with this block, before the pump. Record takes the same mutex on this thread
      // when an event is delivered, and locking a std::mutex twice would hang.
      std::lock_guard<std::mutex> lock(received.mutex);
      if (std::count(received.names.begin(), received.names.end(), "stress") == kThreads * kEach) break;
    }
    engine->Pump();
    // 10 ms is the least that lets the next tick run.
    TickAfter(10);
  }
  for (std::thread& poster : posters) poster.join();
  TickAfter(10);

  std::vector<int> next(kThreads, 0);
  int stress = 0;
  for (size_t i = 0; i < received.names.size(); ++i) {
    if (received.names[i] != "stress") continue;
    ++stress;
    const std::string& arg = received.arguments[i];
    const int t = std::stoi(arg.substr(0, arg.find(':')));
    // An argument such as "3:17" is event 17 of thread 3. Each thread's numbers have to come as 0,
    // 1, 2 and so on, while the threads may mix freely.
    EXPECT_EQ(next[t]++, std::stoi(arg.substr(arg.find(':') + 1))) << "per-thread order";
  }
  EXPECT_EQ(kThreads * kEach, stress);
}

TEST_F(Queue, ThreadsPostingDataModifiedAtOnceLeaveOnePending) {
  constexpr int kThreads = 8;
  constexpr int kEach = 200;
  std::vector<std::thread> posters = StartTogether(kThreads, [this](int t) {
    for (int i = 0; i < kEach; ++i) {
      engine->PostEvent(Event("zunteEngine_datosModificados"));
      engine->PostEvent(Event("stress", std::to_string(t).c_str()));
    }
  });
  // No tick runs while the threads post, so the first data-modified event is still pending for the
  // later ones, whichever thread they come from.
  for (std::thread& poster : posters) poster.join();
  engine->Pump();
  TickAfter(20);

  EXPECT_EQ(1, std::count(received.names.begin(), received.names.end(), "zunteEngine_datosModificados"));
  EXPECT_EQ(kThreads * kEach, std::count(received.names.begin(), received.names.end(), "stress"));
}

TEST(EngineShutdown, ThreadPostingWhileTheEngineIsDestroyedNeverTouchesItAfterwards) {
  // Without the fixture the test sets up clock and display itself, because it has to delete the
  // engine while another thread is still posting.
  zw_clock::UseFake(true, 1700000000000ULL, zw_uitest::kStartTick);
  zw_display::Reset();
  ASSERT_TRUE(zw_display::UseBackend("headless"));
  auto* engine = new zw_uitest::TestEngine();
  std::atomic<bool> started{false};
  std::atomic<int> posted{0};
  std::thread downloader([engine, &started, &posted] {
    // The thread passes the engine's address on without using it. PostEventToLiveEngine returns
    // false once that engine is gone, and this ends the loop.
    while (TPDAUIEngine::PostEventToLiveEngine(engine, Event("PDAUIEngineDownloadManager.GetBitmapAsyncEndInUIThread(1,1,f,image/png,0)"))) {
      ++posted;
      // Set after a post that succeeded, so the engine is deleted only when the thread is surely
      // at work.
      started = true;
    }
  });
  while (!started) std::this_thread::yield();
  delete engine;
  downloader.join();
  EXPECT_GT(posted.load(), 0);
  // The address is now that of a deleted engine. It is only compared, and the event is refused.
  EXPECT_FALSE(TPDAUIEngine::PostEventToLiveEngine(engine, Event("late")));
  zw_display::Reset();
  zw_clock::UseFake(false);
}

TEST(DownloadCompletion, FieldsAreReadUpToTheLastParenthesis) {
  struct Case {
    const char* text;
    bool ok;
    int32_t id;
    bool success;
    const char* file;
    const char* mime;
    bool reload;
  };
  const char* p = "PDAUIEngineDownloadManager.GetBitmapAsyncEndInUIThread";
  // The file name may itself hold commas and parentheses. Id and success are read from the left,
  // mime type and reload flag from the right, and what lies between is the file:
  // "(7,0,a,b,c.jpg,image/jpg,1)" gives "a,b,c.jpg". An empty mime type is accepted; a missing
  // field or parenthesis is not.
  const Case cases[] = {
      {"(12,1,\\tmp\\tempuiedm12ab,image/png,0)", true, 12, true, "\\tmp\\tempuiedm12ab", "image/png", false},
      {"(7,0,a,b,c.jpg,image/jpg,1)", true, 7, false, "a,b,c.jpg", "image/jpg", true},
      {"(3,1,photo (2).png,,1)", true, 3, true, "photo (2).png", "", true},
      {"(3,1,x,image/png)", false, 0, false, "", "", false},
      {"3,1,x,image/png,0", false, 0, false, "", "", false},
      {"(3,1,x,image/png,0", false, 0, false, "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TDownloadCompletion out;
    ASSERT_EQ(c.ok, ParseDownloadCompletion(DString(p) + c.text, out));
    // After a refusal the fields are not looked at.
    if (!c.ok) continue;
    EXPECT_EQ(c.id, out.elementId);
    EXPECT_EQ(c.success, out.ok);
    EXPECT_STREQ(c.file, out.file.Get_str());
    EXPECT_STREQ(c.mime, out.mimeType.Get_str());
    EXPECT_EQ(c.reload, out.reload);
  }
}

TEST_F(Queue, DownloadCompletionsAreTakenOffTheQueueWithoutReachingPages) {
  // Without a sender this event would normally go to the application, but the engine recognises
  // the name and handles the event itself.
  engine->PostEvent(Event("PDAUIEngineDownloadManager.GetBitmapAsyncEndInUIThread(5,1,f,image/png,0)"));
  TickAfter(20);
  EXPECT_TRUE(received.names.empty());
  EXPECT_EQ(0, std::count(main->received.begin(), main->received.end(),
                          "PDAUIEngineDownloadManager.GetBitmapAsyncEndInUIThread(5,1,f,image/png,0)"));
}

// Opens no page of its own, so the cases below decide the whole stack.
class Animating : public EngineTest {};

// A page that answers the animation question as told.
class AnswerPage : public ColourPage {
 public:
  AnswerPage(TPDAUIEngine* owner, int answer, bool covers)
      : ColourPage(owner, "answer", kGrey), m_answer(answer) {
    coversScreen = covers;
  }
  int HasAnimation() override { return m_answer; }

 private:
  int m_answer;
};

// An answer of 1 means yes. 0 passes the question down, unless the page covers the screen. Another
// answer, such as 2, ends the search with no, even if a page below animates.
TEST_F(Animating, SearchFromTheTopStopsAtTheFirstAnswerOrACoveringPage) {
  struct Case {
    const char* what;
    int lower;
    int upper;
    bool upperCovers;
    bool expected;
  };
  const Case cases[] = {
      {"top animates", 0, 1, true, true},
      {"lower animates under a covering page", 1, 0, true, false},
      {"lower animates under a popup", 1, 0, false, true},
      {"top answers something else", 1, 2, false, false},
      {"nothing animates", 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine->OpenPage(std::make_unique<AnswerPage>(engine.get(), c.lower, true));
    engine->OpenPage(std::make_unique<AnswerPage>(engine.get(), c.upper, c.upperCovers));
    EXPECT_EQ(c.expected, engine->IsAnyPageAnimating());
    engine->ClosePage(engine->TopPage(), true);
    engine->ClosePage(engine->TopPage(), true);
  }
  EXPECT_FALSE(engine->IsAnyPageAnimating()) << "no pages";
  engine->OpenPage(std::make_unique<AnswerPage>(engine.get(), 0, true));
  // A held pointer counts as animation although the page answers 0, and shutting down overrules
  // even that.
  TTestPeer::Pointer(*engine).held = 1;
  EXPECT_TRUE(engine->IsAnyPageAnimating());
  engine->shuttingDown = 1;
  EXPECT_FALSE(engine->IsAnyPageAnimating());
}

// The container between the pressed element and the box that carries the
// context menu; a long press in a container that scrolls scrolls it.
enum class Between { kNothing, kScrollingBox, kStillBox, kHiddenBarBox, kScrollingList, kStillList };

// The caller becomes the owner. Each container gets a context menu of its own, so a case shows
// whether that menu counts or is passed over.
TPDAUIEngineElement* MakeBetween(Between kind) {
  if (kind == Between::kScrollingList || kind == Between::kStillList) {
    auto* list = new TPDAUIEngineElementListBox;
    list->onContextMenuCommand = "showListMenu";
    return list;
  }
  auto* box = new TPDAUIEngineElementBox;
  box->layoutKind = TPDAUIEngineElementBox::kVerticalScroll;
  box->scrollBar = new TPDAUIEngineElementVScrollBar;
  box->onContextMenuCommand = "showBoxMenu";
  return box;
}

// How far the container's content reaches past its view.
void SetScrolling(TPDAUIEngineElement* between, Between kind) {
  // The box with the hidden bar has as much content as the scrolling one. Only the bar's
  // visibility tells them apart.
  const bool scrolls = kind == Between::kScrollingBox || kind == Between::kScrollingList ||
                       kind == Between::kHiddenBarBox;
  if (auto* list = dynamic_cast<TPDAUIEngineElementListBox*>(between)) {
    // The list measures its rows itself at every layout.
    for (int i = 0; i < (scrolls ? 40 : 1); ++i) list->AddItem(new TPDAUIEngineElementListBox::ListBoxItem(i));
    list->SetBounds(0, 0, 200, scrolls ? 60 : 600);
    return;
  }
  // MakeBetween builds either a list or a box, and lists have returned above, so the cast holds.
  TPDAUIEngineElementVScrollBar* bar = static_cast<TPDAUIEngineElementBox*>(between)->scrollBar;
  bar->visible = kind != Between::kHiddenBarBox;
  bar->viewExtent = 50;
  // 300 reaches past the view of 50, 40 fits into it.
  bar->contentExtent = scrolls ? 300 : 40;
}

TEST_F(Queue, LongPressIndicatorShowsOnlyWhereAContextMenuWillOpen) {
  struct Case {
    const char* what;
    const char* command;
    const char* tag;
    uint32_t held;
    Between between;
    bool shown;
  };
  // The search climbs from the pressed element. A container that scrolls is passed over with its
  // own menu, and the outer box's command then decides. One that cannot scroll counts with its
  // menu, which is why the still cases show the indicator although the outer command is empty.
  const Case cases[] = {
      {"context menu after 260 ms", "showContextMenu", "label", 260, Between::kNothing, true},
      {"too early", "showContextMenu", "label", 240, Between::kNothing, false},
      {"no context menu", "", "label", 260, Between::kNothing, false},
      {"the empty command", "empty", "label", 260, Between::kNothing, false},
      {"a button", "showContextMenu", "button", 260, Between::kNothing, false},
      {"a scrolling box is passed over", "", "label", 260, Between::kScrollingBox, false},
      {"passed over up to the outer menu", "showContextMenu", "label", 260, Between::kScrollingBox, true},
      {"a box with nothing to scroll", "", "label", 260, Between::kStillBox, true},
      {"a box whose bar is hidden", "", "label", 260, Between::kHiddenBarBox, true},
      {"a scrolling list is passed over", "", "label", 260, Between::kScrollingList, false},
      {"a list with nothing to scroll", "", "label", 260, Between::kStillList, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* box = new TPDAUIEngineElementBox;
    box->onContextMenuCommand = c.command;
    main->AddChild(box);
    // A list is hung below the box without joining its layout, which would
    // size it again; the probe likewise below the list.
    std::unique_ptr<TPDAUIEngineElement> list;
    std::unique_ptr<ProbeElement> probeInList;
    TPDAUIEngineElement* holder = box;
    if (c.between != Between::kNothing) {
      holder = MakeBetween(c.between);
      if (dynamic_cast<TPDAUIEngineElementBox*>(holder) != nullptr) {
        box->AddChild(holder);
      } else {
        list.reset(holder);
        // Linked upwards by hand: the search climbs through parent, and the page and engine are
        // those that AddChild would otherwise have provided.
        holder->parent = box;
        holder->page = box->page;
        holder->engine = box->engine;
      }
    }
    auto* pressed = new ProbeElement;
    pressed->tagName = c.tag;
    if (auto* inner = dynamic_cast<TPDAUIEngineElementBox*>(holder)) {
      inner->AddChild(pressed);
    } else {
      probeInList.reset(pressed);
      pressed->parent = holder;
      pressed->page = holder->page;
      pressed->engine = holder->engine;
    }
    if (c.between != Between::kNothing) SetScrolling(holder, c.between);
    main->pressedElement = pressed;
    TTestPeer::Pointer(*engine).held = 1;
    TTestPeer::Pointer(*engine).pressedButton = TPDAUIEngine::kButtonLeft;
    TTestPeer::Pointer(*engine).pressTime = engine->GetMilliseconds();
    zw_clock::Advance(c.held);
    // Ticks without moving the clock further. With the usual 20 ms the case at 240 ms would be
    // looked at 260 ms after the press, where the indicator does show.
    TickAfter(0);
    EXPECT_EQ(c.shown, TTestPeer::LongPress(*engine).shown != 0);

    // Hiding an indicator that was shown takes exactly one redraw. Where none was shown the
    // release must not cause any.
    const int invalidations = engine->invalidations;
    TTestPeer::Pointer(*engine).held = 0;
    TickAfter(20);
    EXPECT_EQ(0, TTestPeer::LongPress(*engine).shown);
    EXPECT_EQ(c.shown ? 1 : 0, engine->invalidations - invalidations) << "cleared with a redraw";
    // Cleared before the element is freed. The probe then goes before the list it names as its
    // parent, and the box takes its own children with it.
    main->pressedElement = nullptr;
    probeInList.reset();
    list.reset();
    main->RemoveChild(box);
  }
}

}  // namespace
