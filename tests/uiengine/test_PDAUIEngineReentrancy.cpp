// Code that the engine runs in the middle of its own operations (return
// events, transition frames, reloads while painting, the tick that painting
// runs for a held pointer) opening, closing and deleting pages; pages that
// leave the stack by other ways than closing; the engine going first.
#include <functional>
#include <memory>
#include <stdexcept>

#include "EngineClock.h"
#include "EngineTesting.h"
#include "TestPeer.h"
#include "VerificaDStrings.h"
#include "TestPeer.h"

namespace {

using zw_uitest::ColourPage;
using zw_uitest::EngineTest;
using zw_uitest::ProbeElement;

const TColorIG kGrey(100, 100, 100);
const TColorIG kBlue(0, 0, 255);
// Milliseconds that the onFrame hook adds to the test clock at each call; no test waits in real
// time.
constexpr uint32_t kFrameMs = 16;

// The two vectors grow together, one entry in each per command, so names[i] and results[i] belong
// to the same command.
struct HookLog {
  std::vector<std::string> names;
  std::vector<int> results;
};

// The user pointer has to be a HookLog, so userData and this hook are set as a pair. The result is
// only read through its pointer, never written, so logging does not change what the engine goes on
// with.
void RecordCommand(void* user, const DString& name, const DString&, int, uint8_t* result, void*) {
  auto* log = static_cast<HookLog*>(user);
  log->names.push_back(name.Get_str());
  log->results.push_back(*result);
}

class Reentrancy : public EngineTest {
 protected:
  void SetUp() override {
    // The base set-up goes first, because Open reads the engine pointer as soon as it builds a
    // page.
    EngineTest::SetUp();
    main = Open("pageMain");
  }
  // The raw pointer is taken before the move, since the page then belongs to the engine. The
  // caller only borrows the result and must not use it once the page has been deleted. The
  // transition is set before OpenPage, so that it already counts for this opening.
  ColourPage* Open(const char* name, int* deletions = nullptr, int transition = 0) {
    auto ownedPage = std::make_unique<ColourPage>(engine.get(), name, kGrey, deletions);
    ColourPage* page = ownedPage.get();
    page->transition = transition;
    engine->OpenPage(std::move(ownedPage));
    return page;
  }
  // Transitions on, a first frame shown, and every frame taking a frame time.
  void EnableTransitions() {
    engine->skinSettings.pageTransitions = 1;
    engine->PaintNow();
    // Set after the first PaintNow, so that frame leaves the clock alone. From here each call of
    // the hook moves time on by 16 ms.
    engine->onFrame = [] { zw_clock::Advance(kFrameMs); };
  }
  // The stack from the bottom, by page id.
  std::vector<std::string> Stack() const {
    std::vector<std::string> ids;
    for (int i = 0; i < engine->PageCount(); ++i) ids.push_back(engine->PageAt(i)->id.Get_str());
    return ids;
  }

  // Borrowed from the engine, which took the page in Open. SetUp assigns it anew, so a test that
  // calls SetUp again must not keep an older copy.
  ColourPage* main = nullptr;
  // A member and not a local, because the engine's hooks keep its address between the rounds of a
  // test.
  HookLog hookLog;
};

// The closing sends the return event to main first; as main does not take it, the event goes on to
// the engineCommand hook. The hook must still see name and result although the receiver has by
// then deleted the page they came from or put another page on the stack.
TEST_F(Reentrancy, ReturnEventReceiverMayDeleteTheClosedPageOrOpenAnother) {
  for (const bool deletes : {true, false}) {
    SCOPED_TRACE(deletes ? "the receiver deletes the closed keep-alive page" : "the receiver opens a page");
    engine->hooks.userData = &hookLog;
    engine->hooks.engineCommand = &RecordCommand;
    // The hook stays set from round to round, so the log is emptied to let the exact comparisons
    // below hold for this round alone.
    hookLog = HookLog();
    int deletions = 0;
    auto ownedDialog = std::make_unique<ColourPage>(engine.get(), "dialog", kGrey, &deletions);
    ColourPage* dialog = ownedDialog.get();
    // With keepAlive at 1 the engine does not delete the page, so the receiver's delete is the
    // only one. In the other round the engine deletes it. Both ways the count must end at 1.
    dialog->keepAlive = deletes ? 1 : 0;
    dialog->returnEvent.name = "dialogEnd";
    engine->OpenPage(std::move(ownedDialog));
    // Not taken, so that the event is read again after the receiver ran.
    main->handles = false;
    main->onCommand = [&](TPDAUIEngineCommand& event) {
      if (event.name.Strcmp("dialogEnd") != 0) return;
      if (deletes) {
        delete dialog;
      } else {
        Open("next");
      }
    };

    // The 5 is the page's result. It must come out of the hook's log unchanged, as the only entry.
    dialog->Close(5);
    TickAfter(20);
    // The handler holds references to locals of this round, so it is taken off before they go out
    // of scope; a later event to main would otherwise reach dead variables.
    main->onCommand = nullptr;
    main->handles = true;

    EXPECT_EQ(1, deletions);
    EXPECT_EQ((std::vector<std::string>{"dialogEnd"}), hookLog.names);
    EXPECT_EQ((std::vector<int>{5}), hookLog.results);
    const std::vector<std::string> stack =
        deletes ? std::vector<std::string>{"pageMain"} : std::vector<std::string>{"pageMain", "next"};
    EXPECT_EQ(stack, Stack());
    // In this round "next" is still on the stack and has to go to leave main alone. In the
    // deleting round main is already the top page and must stay.
    if (!deletes) engine->ClosePage(engine->TopPage(), true);
  }
}

TEST_F(Reentrancy, ReturnEventReceiverThatFailsLeavesTheClosingWhole) {
  int deletions = 0;
  auto ownedDialog = std::make_unique<ColourPage>(engine.get(), "dialog", kGrey, &deletions);
  ColourPage* dialog = ownedDialog.get();
  dialog->returnEvent.name = "dialogEnd";
  engine->OpenPage(std::move(ownedDialog));
  main->onCommand = [](TPDAUIEngineCommand& event) {
    if (event.name.Strcmp("dialogEnd") == 0) throw std::runtime_error("receiver failed");
  };
  // Changed while the dialog is open, so main, built under the earlier name, is due for a rebuild
  // when it comes back on top. The receiver throws before that, which shows whether the remaining
  // steps of the closing still run.
  engine->skinSettings.skinName = "other";

  // The exception must not leave this call: the closing still answers 1, deletes the page and
  // takes it off the stack.
  EXPECT_EQ(1, engine->ClosePage(dialog, true));
  main->onCommand = nullptr;
  EXPECT_EQ(1, deletions);
  EXPECT_EQ((std::vector<std::string>{"pageMain"}), Stack());
  EXPECT_FALSE(main->NeedsReload()) << "the page left on top was still rebuilt";
}

// The page below reloads inside a transition frame (its skin changed); its
// "load" handler opens a page or closes the page that moves.
TEST_F(Reentrancy, LoadHandlersRunByATransitionFrameMayOpenOrClosePages) {
  EnableTransitions();
  // The deletion counter is given to the dialog alone, so an intruder never counts. Where a page
  // opens above during a closing, the expected stack still holds the dialog and the count is 0:
  // the closing is given up, not finished later.
  struct Case {
    const char* what;
    bool opening;
    bool closesMovingPage;
    std::vector<std::string> stack;
    int deletions;
  };
  const Case cases[] = {
      {"opening, a page opens above", true, false, {"pageMain", "dialog", "intruder"}, 0},
      {"opening, the arriving page is closed", true, true, {"pageMain"}, 1},
      {"closing, a page opens above", false, false, {"pageMain", "dialog", "intruder"}, 0},
      {"closing, the leaving page is closed", false, true, {"pageMain"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int deletions = 0;
    auto ownedDialog = std::make_unique<ColourPage>(engine.get(), "dialog", kBlue, &deletions);
    ColourPage* dialog = ownedDialog.get();
    dialog->transition = TPDAUIEngineElementPage::kTransitionSlide;
    // For a closing round the dialog is opened before the handler and the reload request are in
    // place, so its opening cannot use them up. For an opening round the test still owns it until
    // the call further down.
    if (!c.opening) engine->OpenPage(std::move(ownedDialog));
    bool acted = false;
    main->onCommand = [&](TPDAUIEngineCommand& event) {
      // What the handler does can lead to more events, so only the first "load" acts. Strcmp gives
      // 0 for equal names.
      if (acted || event.name.Strcmp("load") != 0) return;
      acted = true;
      if (c.closesMovingPage) {
        engine->ClosePage(dialog, true);
      } else {
        Open("intruder");
      }
    };
    // Requested last, with the handler already set, so the reload falls into the transition
    // started next.
    main->reloadRequested = 1;

    if (c.opening) {
      engine->OpenPage(std::move(ownedDialog));
    } else {
      engine->ClosePage(dialog, true);
    }
    main->onCommand = nullptr;

    EXPECT_TRUE(acted);
    EXPECT_EQ(c.stack, Stack());
    EXPECT_EQ(c.deletions, deletions);
    for (int i = 0; i < engine->PageCount(); ++i) {
      EXPECT_EQ(nullptr, engine->PageAt(i)->transitionPicture) << "no page keeps a freed picture";
    }
    // In the rounds that closed the moving page, the dialog pointer no longer leads to an object.
    // Only the others may read it, and they close the intruder first and then the dialog, back to
    // main alone.
    if (!c.closesMovingPage) {
      EXPECT_FALSE(dialog->closing) << "its flags are back as they were";
      engine->ClosePage(engine->TopPage(), true);
      engine->ClosePage(dialog, true);
    }
    engine->PaintNow();
  }
}

// With the pointer held and the tick behind, painting runs the tick; a
// transition paints frames, and an element timer that opens a page must
// not run in the middle of one.
TEST_F(Reentrancy, HeldPointerTickNeverRunsInsideATransition) {
  EnableTransitions();
  for (const bool opening : {true, false}) {
    SCOPED_TRACE(opening ? "opening" : "closing");
    int deletions = 0;
    auto ownedDialog = std::make_unique<ColourPage>(engine.get(), "dialog", kBlue, &deletions);
    ColourPage* dialog = ownedDialog.get();
    dialog->transition = TPDAUIEngineElementPage::kTransitionFade;
    if (!opening) engine->OpenPage(std::move(ownedDialog));
    auto* timer = new ProbeElement;
    // The 500 ms the clock jumps below is ten times this interval, so the timer is overdue when
    // the transition starts.
    timer->timerInterval = 50;
    main->AddChild(timer);
    timer->StartTimer();
    // One entry per run of the timer. Comparing with a single false proves two things at once: it
    // ran exactly once, and no transition was running then.
    std::vector<bool> duringTransition;
    timer->onTimer = [&] {
      duringTransition.push_back(engine->TransitionRunning());
      // Stopped before the page opens, so the later ticks cannot open a second "fromTimer".
      timer->StopTimer();
      Open("fromTimer");
    };
    // The order matters: a tick brings the engine up to date, then the pointer is held, then the
    // clock jumps without a tick. That leaves the tick behind, which is the state in which
    // painting would run it.
    TickAfter(20);
    TTestPeer::Pointer(*engine).held = 1;
    zw_clock::Advance(500);

    if (opening) {
      engine->OpenPage(std::move(ownedDialog));
    } else {
      EXPECT_EQ(1, engine->ClosePage(dialog, true));
      EXPECT_EQ(1, deletions);
    }
    // With the pointer released, an ordinary tick gives the timer its chance if it has not run
    // yet.
    TTestPeer::Pointer(*engine).held = 0;
    TickAfter(100);

    EXPECT_EQ(std::vector<bool>{false}, duringTransition);
    EXPECT_EQ("fromTimer", Stack().back());
    // Opening leaves pageMain, dialog and fromTimer, which is 3; closing has removed the dialog,
    // which leaves 2.
    EXPECT_EQ(opening ? 3 : 2, engine->PageCount());
    while (engine->PageCount() > 1) engine->ClosePage(engine->TopPage(), true);
    // The timer's handler refers to this round's locals, and the next round adds a timer of its
    // own, so this one must not stay on main.
    main->RemoveChild(timer);
  }
}

TEST_F(Reentrancy, ReloadWhilePaintingThatClosesTheTopPageEndsTheFrame) {
  auto ownedMiddle = std::make_unique<ColourPage>(engine.get(), "middle", kBlue);
  ColourPage* middle = ownedMiddle.get();
  middle->maximumWidth = middle->maximumHeight = 300;
  engine->OpenPage(std::move(ownedMiddle));
  auto ownedTop = std::make_unique<ColourPage>(engine.get(), "top", kGrey);
  ColourPage* top = ownedTop.get();
  // Smaller than the middle page, 100 against 300. The assertion below makes sure that middle does
  // not cover the screen, since the case is about painting several pages of the stack.
  top->maximumWidth = top->maximumHeight = 100;
  engine->OpenPage(std::move(ownedTop));
  engine->PaintNow();
  ASSERT_FALSE(middle->coversScreen);
  middle->onCommand = [&](TPDAUIEngineCommand& event) {
    // This runs while the engine is painting the stack, which shrinks from three pages to two
    // under it.
    if (event.name.Strcmp("load") == 0) engine->ClosePage(top, true);
  };
  middle->reloadRequested = 1;
  // Read before the paint, so that any rise comes from the frame that was cut short.
  const int invalidations = engine->invalidations;

  engine->PaintNow();
  EXPECT_EQ((std::vector<std::string>{"pageMain", "middle"}), Stack());
  EXPECT_GT(engine->invalidations, invalidations) << "another frame is asked for";
  middle->onCommand = nullptr;
  // Counted only after the broken-off frame, so the rise shows that the following frame really
  // paints the page.
  const int paints = middle->paints;
  engine->PaintNow();
  EXPECT_GT(middle->paints, paints);
}

TEST_F(Reentrancy, ReloadOfThePageLeftOnTopMayOpenAnother) {
  ColourPage* popup = Open("popup");
  bool opened = false;
  main->onCommand = [&](TPDAUIEngineCommand& event) {
    // The flag is set before Open, so a further "load" reaching main does not open a second page.
    if (event.name.Strcmp("load") != 0 || opened) return;
    opened = true;
    Open("next");
  };
  engine->skinSettings.skinName = "other";
  // The closing counts as done, with answer 1, even though the page it uncovered is no longer the
  // top one when the call returns.
  EXPECT_EQ(1, engine->ClosePage(popup, true));
  main->onCommand = nullptr;
  EXPECT_EQ((std::vector<std::string>{"pageMain", "next"}), Stack());
  engine->PaintNow();
}

TEST_F(Reentrancy, PageDeletedWhileOpenLeavesTheStack) {
  ColourPage* top = Open("top");
  // No ClosePage here: the page's destruction alone has to take it off the stack. The paint and
  // the tick afterwards would run into any pointer the engine had kept.
  delete top;
  EXPECT_EQ((std::vector<std::string>{"pageMain"}), Stack());
  engine->PaintNow();
  TickAfter(20);
  EXPECT_EQ(main, engine->TopPage());
}

TEST_F(Reentrancy, ModalPageNeverStaysOnTheStackAfterShowModal) {
  struct Case {
    const char* what;
    bool shutdownInside;
    // Matters only when the shutdown happens inside, because the page above is opened from the
    // idle callback.
    bool aboveRefuses;
  };
  const Case cases[] = {
      {"opened while shutting down", false, false},
      {"shutdown inside the modal page, a page above it", true, false},
      {"shutdown inside the modal page, the page above refuses to close", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool shutdownInside = c.shutdownInside;
    // Every round shuts its engine down, so the next one needs a new engine and a new main.
    TearDown();
    SetUp();
    int deletions = 0;
    const long checks = VerificaTodosLosDStringsRuns();
    auto dialog = std::make_unique<ColourPage>(engine.get(), "dialog", kGrey);
    int steps = 0;
    engine->onIdle = [&] {
      // The first idle step puts a page above the modal one, the second shuts down. The page above
      // must be deleted even when closeBlocked is 1, and the modal page must leave the stack
      // beneath it.
      if (++steps == 1) Open("above", &deletions)->closeBlocked = c.aboveRefuses ? 1 : 0;
      if (steps == 2) engine->Shutdown();
    };
    if (!shutdownInside) engine->Shutdown();

    engine->ShowModal(dialog.get());
    // The counter runs on across rounds, so only the difference from the value taken before the
    // call is compared.
    EXPECT_EQ(1, VerificaTodosLosDStringsRuns() - checks) << "the strings are checked first";
    EXPECT_EQ(-1, engine->IndexOfPage(dialog.get())) << "no modal-quit hook is set";
    EXPECT_EQ((std::vector<std::string>{"pageMain"}), Stack());
    EXPECT_EQ(shutdownInside ? 1 : 0, deletions) << "a page opened without waiting is the engine's";
    // The test owns the modal page and frees it only now, since IndexOfPage above still needs its
    // address. The paint then shows that the engine no longer uses it.
    dialog.reset();
    engine->PaintNow();
  }
}

TEST_F(Reentrancy, EngineGoingFirstDeletesItsPagesAndLetsTheOthersGo) {
  int deletions = 0;
  auto owned = std::make_unique<ColourPage>(engine.get(), "owned", kGrey, &deletions);
  engine->OpenPage(std::move(owned));
  auto kept = std::make_unique<ColourPage>(engine.get(), "kept", kGrey);
  kept->keepAlive = 1;
  auto* probe = new ProbeElement;
  kept->AddChild(probe);
  engine->OpenKeptPage(*kept);
  probe->timerInterval = 10;
  // Leaves a timer running on the kept page, so the engine goes away while an element of that page
  // still depends on it.
  probe->StartTimer();

  engine.reset();
  EXPECT_EQ(1, deletions);
  EXPECT_EQ(nullptr, kept->engine);
  EXPECT_EQ(nullptr, probe->engine);
  EXPECT_EQ(nullptr, kept->resources.GetBitmap("btn")) << "its bitmaps no longer reach the engine";
  DString page("page.xml");
  EXPECT_TRUE(kept->resources.ReadSkinTextFile(page, nullptr).IsEmpty());
  EXPECT_EQ(nullptr, kept->resources.OpenSkinFile(page, nullptr));
  // Closing and invalidating must do without an engine, as both engine pointers are null by now.
  kept->Close(0);
  probe->Invalidate();
  // The page is destroyed while there is no engine at all, and only then does the fixture get a
  // new one. From the first reset on, main must not be used.
  kept.reset();
  engine.reset(new zw_uitest::TestEngine());
}

}  // namespace

// An element that runs the test's code when it gets or loses the focus.
class FocusProbe : public ProbeElement {
 public:
  FocusProbe() { isFocusable = true; }
  void OnGotFocus() override {
    // The base runs first, because nothing of this object may be touched once the handler has
    // returned.
    ProbeElement::OnGotFocus();
    // Copies: the handler may delete the element, and its callbacks with it.
    if (const std::function<void()> got = onGot) got();
  }
  void OnLostFocus(TPDAUIEngineElement* next, bool byKey) override {
    ProbeElement::OnLostFocus(next, byKey);
    // The local copy keeps the callable alive if it deletes the element, and as the last statement
    // it leaves nothing to run on a freed object.
    if (const std::function<void()> lost = onLost) lost();
  }
  std::function<void()> onGot;
  std::function<void()> onLost;
};

// A hosted page that its host takes out again while the page loads.
class RemovedWhileLoading : public ColourPage {
 public:
  RemovedWhileLoading(TPDAUIEngine* owner, int* deletions) : ColourPage(owner, "doomed", kBlue, deletions) {}
  void OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn, TPDAUIEngineElement* parentIn,
              TPDAUIEngineXml* node, TFicheroITV* stream) override {
    ColourPage::OnLoad(engineIn, pageIn, parentIn, node, stream);
    // Removing the page from its host frees it in the middle of its own load, so this has to be
    // the last statement. A null parent, or one that is not a box, fails the cast and nothing is
    // removed.
    if (auto* box = dynamic_cast<TPDAUIEngineElementBox*>(parentIn)) box->RemoveChild(this);
  }
};

// The "load" handlers (or a focus handler run by the load) free the page
// being opened: opening stops at once, answers 0 and never touches it again.
TEST_F(Reentrancy, PageFreedWhileItOpensIsNotTouchedAgain) {
  // The focus and the while-loading cases have no branch in the "load" handler below: the first
  // acts through a child's onGot, the second inside the page's own OnLoad.
  enum How { kDeletes, kClosesAndDeletes, kFocusHandlerDeletes, kHostRemovesIt, kRemovedWhileLoading };
  struct Case {
    const char* name;
    How how;
    bool modal;
  };
  const Case cases[] = {
      {"deletes itself in load", kDeletes, false},
      {"deletes itself in load, modal", kDeletes, true},
      {"closes itself and is deleted in load", kClosesAndDeletes, false},
      {"a focus handler deletes it on load", kFocusHandlerDeletes, false},
      {"a hosted page removed from its host in load", kHostRemovesIt, false},
      {"a hosted page removed from its host while it loads", kRemovedWhileLoading, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int deletions = 0;
    auto* page = c.how == kRemovedWhileLoading ? new RemovedWhileLoading(engine.get(), &deletions)
                                               : new ColourPage(engine.get(), "doomed", kBlue, &deletions);
    page->onCommand = [&, page](TPDAUIEngineCommand& event) {
      if (event.name.Strcmp("load") != 0) return;
      if (c.how == kDeletes) delete page;
      if (c.how == kClosesAndDeletes) { EXPECT_EQ(1, engine->ClosePage(page, true)); }
      if (c.how == kHostRemovesIt) main->RemoveChild(page);
    };
    if (c.how == kFocusHandlerDeletes) {
      auto* field = new FocusProbe;
      page->AddChild(field);
      field->onGot = [page] { delete page; };
      // Makes the load itself give the focus to the field, which runs the handler that deletes the
      // page.
      page->focusToFirstVisibleElementOnLoad = true;
    }
    const bool hosted = c.how == kHostRemovesIt || c.how == kRemovedWhileLoading;
    if (c.modal) {
      EXPECT_EQ(0, engine->ShowModal(page));
    } else {
      // The engine takes the page; what its load runs frees it.
      const TPageOpening opening =
          engine->OpenPage(std::unique_ptr<TPDAUIEngineElementPage>(page), hosted ? main : nullptr);
      EXPECT_EQ(TPageOpening::kGone, opening);
    }
    // The page was freed behind the back of the owner it was handed to, so a count of 1 also rules
    // out a second delete.
    EXPECT_EQ(1, deletions);
    EXPECT_EQ((std::vector<std::string>{"pageMain"}), Stack());
    // The same count holds for hosted and unhosted rounds, so a page taken out again leaves no
    // entry among main's children.
    EXPECT_EQ(1, main->ChildCount());
    engine->PaintNow();
    TickAfter(20);
  }
}

// A focus handler that the detach runs deletes the page being closed: the
// closing completes without it, and the page below hears of it, with no sender.
TEST_F(Reentrancy, FocusHandlerDeletingThePageItsDetachRunsLeavesTheClosingWhole) {
  for (const bool enginesToDelete : {true, false}) {
    SCOPED_TRACE(enginesToDelete ? "owned by the engine" : "kept alive by its owner");
    int deletions = 0;
    ColourPage* dialog = Open("dialog", &deletions);
    dialog->keepAlive = enginesToDelete ? 0 : 1;
    dialog->returnEvent = TPDAUIEngineCommand(nullptr, "dialogDone");
    // Has to be saved before the detach, because the page is already deleted when main receives
    // the event with this 7.
    dialog->result = 7;
    auto* field = new FocusProbe;
    dialog->AddChild(field);
    dialog->SetFocus(field);
    ASSERT_EQ(field, dialog->focusedElement);
    field->onLost = [dialog] { delete dialog; };
    // Opening pages and the earlier round may have left entries, and the comparison below is with
    // the exact list.
    main->received.clear();
    main->senders.clear();
    EXPECT_EQ(1, engine->ClosePage(dialog, enginesToDelete));
    EXPECT_EQ(1, deletions);
    EXPECT_EQ((std::vector<std::string>{"pageMain"}), Stack());
    // An assertion, so that the calls to back() are not reached when no event arrived.
    ASSERT_EQ((std::vector<std::string>{"dialogDone"}), main->received);
    EXPECT_EQ(nullptr, main->senders.back());
    EXPECT_EQ(7, main->results.back());
    engine->PaintNow();
  }
}

// Focus handlers that delete their page or move the focus while it moves.
TEST_F(Reentrancy, FocusHandlersMayDeleteThePageOrTheNextElement) {
  // Moving from first to second tells first of the loss, then second of the gain, so each case
  // breaks in at one of these two points. Removing second during the loss leaves no target, and
  // the focus ends as null. Moving on to third during the gain must stand: the outer call may not
  // put second back.
  enum What { kLostDeletesPage, kGotDeletesPage, kLostRemovesNext, kGotMovesFocus };
  for (const What what : {kLostDeletesPage, kGotDeletesPage, kLostRemovesNext, kGotMovesFocus}) {
    SCOPED_TRACE(what);
    int deletions = 0;
    ColourPage* page = Open("form", &deletions);
    auto* first = new FocusProbe;
    auto* second = new FocusProbe;
    auto* third = new FocusProbe;
    page->AddChild(first);
    page->AddChild(second);
    page->AddChild(third);
    page->SetFocus(first);
    if (what == kLostDeletesPage) first->onLost = [page] { delete page; };
    if (what == kGotDeletesPage) second->onGot = [page] { delete page; };
    if (what == kLostRemovesNext) first->onLost = [page, second] { page->RemoveChild(second); };
    if (what == kGotMovesFocus) second->onGot = [page, third] { page->SetFocus(third); };
    page->SetFocus(second);
    // Tells whether the page pointer may still be used; the checks and the closing below depend on
    // it.
    const bool pageGone = what == kLostDeletesPage || what == kGotDeletesPage;
    EXPECT_EQ(pageGone ? 1 : 0, deletions);
    if (what == kLostRemovesNext) { EXPECT_EQ(nullptr, page->focusedElement); }
    if (what == kGotMovesFocus) { EXPECT_EQ(third, page->focusedElement); }
    if (!pageGone) { EXPECT_EQ(1, engine->ClosePage(page, true)); }
    EXPECT_EQ((std::vector<std::string>{"pageMain"}), Stack());
  }
}

// A rebuild (the page below coming back on top, or a paint after a skin
// change) whose "load" handler deletes the page: nothing touches it after.
TEST_F(Reentrancy, PageDeletingItselfInTheLoadOfItsRebuildIsNotTouchedAgain) {
  for (const bool byPaint : {false, true}) {
    SCOPED_TRACE(byPaint ? "rebuilt by a paint" : "rebuilt when the page above closes");
    int deletions = 0;
    ColourPage* middle = Open("middle", &deletions);
    // A paint rebuilds middle while it is the top page, so that round opens nothing above it.
    ColourPage* top = byPaint ? nullptr : Open("top");
    middle->onCommand = [middle](TPDAUIEngineCommand& event) {
      if (event.name.Strcmp("load") == 0) delete middle;
    };
    // Each round uses a name of its own, because the engine lives through both and an unchanged
    // name would call for no rebuild.
    engine->skinSettings.skinName = byPaint ? "paintSkin" : "closeSkin";
    // Marks main as already loaded under the new name, so that middle is the page due for a
    // rebuild and main does not join in.
    TTestPeer::SkinNameAtLoad(*main) = engine->skinSettings.skinName;
    if (byPaint) {
      engine->PaintNow();
    } else {
      EXPECT_EQ(1, engine->ClosePage(top, true));
    }
    EXPECT_EQ(1, deletions);
    EXPECT_EQ((std::vector<std::string>{"pageMain"}), Stack());
    engine->PaintNow();
  }
}

// Popups and backwards focus move the focus; its handlers may delete the page.
TEST_F(Reentrancy, FocusHandlerDeletingThePageWhilePopupsOrTheFocusMove) {
  enum What { kShowPopup, kClosePopup, kCloseAllPopups, kPressClosesPopups, kFocusBackFromATableCell, kFocusUp };
  for (const What what :
       {kShowPopup, kClosePopup, kCloseAllPopups, kPressClosesPopups, kFocusBackFromATableCell, kFocusUp}) {
    SCOPED_TRACE(what);
    int deletions = 0;
    ColourPage* page = Open("form", &deletions);
    auto* table = new TPDAUIEngineElementBox;
    page->AddChild(table);
    table->layoutKind = TPDAUIEngineElementBox::kTable;
    auto* cell = new FocusProbe;
    table->AddChild(cell);
    auto* popup = new FocusProbe;
    page->AddChild(popup);
    // The starting point of every case: the cell has the focus, so it can lose it, or get it back
    // when a popup closes.
    page->SetFocus(cell);
    const auto deletePage = [page] { delete page; };
    switch (what) {
      case kShowPopup:
        popup->onGot = deletePage;
        page->ShowPopup(popup);
        break;
      case kClosePopup:
      case kCloseAllPopups:
      case kPressClosesPopups:
        // A popup that takes no focus itself, in contrast to the first case, where getting the
        // focus is what deletes the page.
        popup->isFocusable = false;
        page->ShowPopup(popup);
        if (what == kCloseAllPopups) {
          // With two popups open, the page is deleted while the loop that closes them may still
          // have one to go.
          auto* second = new FocusProbe;
          second->isFocusable = false;
          page->AddChild(second);
          page->ShowPopup(second);
        }
        // Set only after the popups are shown, so it is their closing, which gives the focus back
        // to the cell, that deletes the page.
        cell->onGot = deletePage;
        if (what == kClosePopup) page->ClosePopup(popup);
        if (what == kCloseAllPopups) page->CloseAllPopups();
        // A press outside the popups closes them first.
        if (what == kPressClosesPopups) engine->OnPointerDown(5, 5, TPDAUIEngine::kButtonLeft);
        break;
      case kFocusBackFromATableCell:
      case kFocusUp:
        cell->onLost = deletePage;
        if (what == kFocusUp) {
          page->FocusUp();
        } else {
          page->FocusPrevious();
        }
        break;
    }
    EXPECT_EQ(1, deletions);
    EXPECT_EQ((std::vector<std::string>{"pageMain"}), Stack());
  }
}

// Taking a hosted page out of its frame clears the focus of the page that
// hosts it; that focus handler may delete the host, the frame with it.
TEST_F(Reentrancy, FocusHandlerDeletingTheHostWhileAHostedPageIsTakenOut) {
  for (const bool all : {false, true}) {
    SCOPED_TRACE(all ? "the frame empties itself" : "the frame removes the hosted page");
    int deletions = 0;
    ColourPage* host = Open("host", &deletions);
    auto* frame = new TPDAUIEngineElementBox;
    host->AddChild(frame);
    auto* field = new FocusProbe;
    host->AddChild(field);
    host->SetFocus(field);
    // Shares its counter with the host, so the expected 2 means that each of them was deleted
    // exactly once.
    auto ownedHosted = std::make_unique<ColourPage>(engine.get(), "hosted", kBlue, &deletions);
    ColourPage* hosted = ownedHosted.get();
    EXPECT_EQ(TPageOpening::kOpened, engine->OpenPage(std::move(ownedHosted), frame));
    // The frame is a child of the host, so this delete destroys the frame while its own removal
    // call is still running.
    field->onLost = [host] { delete host; };
    if (all) {
      frame->RemoveAllChildren();
    } else {
      frame->RemoveChild(hosted);
    }
    EXPECT_EQ(2, deletions);
    EXPECT_EQ((std::vector<std::string>{"pageMain"}), Stack());
  }
}

// A page whose own paint deletes it (as an animation step may close it).
class DeletedByItsPaint : public ColourPage {
 public:
  DeletedByItsPaint(TPDAUIEngine* owner, int* deletions) : ColourPage(owner, "painted", kBlue, deletions) {}
  void Paint(IDC& dc, int ox, int oy) override {
    if (deleteOnPaint) {
      // Returns at once, since no member and no base method may be used after this.
      delete this;
      return;
    }
    ColourPage::Paint(dc, ox, oy);
  }
  // Off at first, so the page can be set up normally; the test turns it on just before opening.
  bool deleteOnPaint = false;
};

// The opening transition paints the arriving page into its picture; that
// paint deletes the page: the transition stops and opening answers that it
// is gone.
TEST_F(Reentrancy, PageDeletedByItsPaintInTheOpeningTransition) {
  EnableTransitions();
  int deletions = 0;
  auto page = std::make_unique<DeletedByItsPaint>(engine.get(), &deletions);
  page->transition = TPDAUIEngineElementPage::kTransitionSlide;
  auto* popup = new FocusProbe;
  page->AddChild(popup);
  page->ShowPopup(popup);
  page->deleteOnPaint = true;
  // The page is moved in and freed by its first paint, so the answer is all the caller can still
  // rely on.
  EXPECT_EQ(TPageOpening::kGone, engine->OpenPage(std::move(page)));
  EXPECT_EQ(1, deletions);
  EXPECT_EQ((std::vector<std::string>{"pageMain"}), Stack());
  engine->PaintNow();
}
