// Opening and closing pages: modal runs, results and return events, pages
// flagged for closing, ownership, the replace rules and closing in bulk.
#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "EngineClock.h"
#include "EngineTesting.h"
#include "wince/PDAUIEngineWinCE.h"

namespace {

using zw_uitest::ColourPage;
using zw_uitest::EngineTest;
using zw_uitest::ProbeElement;
using zw_uitest::RulePage;

const TColorIG kGrey(100, 100, 100);

// What the engine's hooks reported. The three vectors grow together, so one index describes one
// command.
struct HookLog {
  std::vector<std::string> names;
  std::vector<std::string> arguments;
  std::vector<int> results;
  int modalQuits = 0;
};

// Stores the result by value at the time of the call, because the pointer belongs to the caller.
// The user pointer is cast unchecked: hooks.userData must point to a HookLog before this hook is
// installed.
void RecordCommand(void* user, const DString& name, const DString& argument, int, uint8_t* result,
                   void*) {
  auto* log = static_cast<HookLog*>(user);
  log->names.push_back(name.Get_str());
  log->arguments.push_back(argument.Get_str());
  log->results.push_back(*result);
}

void RecordModalQuit(void* user) {
  ++static_cast<HookLog*>(user)->modalQuits;
}

// Fixture for the page tests on the test engine. Pages opened through Open belong to the engine;
// pages built on the stack belong to the test and must not be freed by the engine.
class PageStack : public EngineTest {
 protected:
  // Keeps a plain pointer before the ownership moves to the engine. That pointer dangles once the
  // engine deletes the page, so tests watch the deletions counter instead of touching the page
  // afterwards.
  ColourPage* Open(const char* name, int* deletions = nullptr) {
    auto ownedPage = std::make_unique<ColourPage>(engine.get(), name, kGrey, deletions);
    ColourPage* page = ownedPage.get();
    engine->OpenPage(std::move(ownedPage));
    return page;
  }
  // Closes the page after the given number of idle steps of a modal loop.
  void CloseWhileIdle(ColourPage& page, int steps, uint8_t result) {
    // The counter is shared because the idle callback outlives this call. The page is captured by
    // reference and must still exist while the callback can run. Testing for equality closes it
    // once, not again on later steps.
    auto count = std::make_shared<int>(0);
    engine->onIdle = [&page, count, steps, result] {
      if (++*count == steps) page.Close(result);
    };
  }
  // Looks at the names of the events delivered to this page, in whatever order they came.
  int CountOf(const ColourPage& page, const char* name) {
    return static_cast<int>(std::count(page.received.begin(), page.received.end(), name));
  }

  HookLog hookLog;
};

TEST_F(PageStack, ModalPageRunsNestedLoopAndReturnsItsResultWithOneReturnEvent) {
  ColourPage* main = Open("pageMain");
  // The dialog lives on the stack, so the engine must hand it back undeleted when the modal run
  // ends.
  ColourPage dialog(engine.get(), "pageDialog", kGrey);
  dialog.returnEvent.name = "dialogEnd";
  CloseWhileIdle(dialog, 3, 7);

  EXPECT_EQ(7, engine->ShowModal(&dialog));

  EXPECT_EQ(1, engine->loopsEntered);
  EXPECT_EQ(1, engine->PageCount());
  EXPECT_EQ(main, engine->TopPage());
  ASSERT_EQ(1, CountOf(*main, "dialogEnd"));
  // The names, senders and results of a page's events are parallel lists, so the index of the name
  // also finds the sender and the result.
  const size_t at = std::find(main->received.begin(), main->received.end(), "dialogEnd") - main->received.begin();
  EXPECT_EQ(&dialog, main->senders[at]);
  EXPECT_EQ(7, main->results[at]);
  // Later ticks deliver nothing more.
  TickAfter(200);
  EXPECT_EQ(1, CountOf(*main, "dialogEnd"));
}

TEST_F(PageStack, NestedModalPagesUnwindInnermostFirst) {
  Open("pageMain");
  ColourPage outer(engine.get(), "outer", kGrey);
  ColourPage inner(engine.get(), "inner", kGrey);
  std::vector<std::string> order;
  int steps = 0;
  // The idle callback is installed from the outer page's load, so the steps are counted from the
  // moment that page opens.
  outer.onCommand = [&](TPDAUIEngineCommand& event) {
    if (event.name.Strcmp("load") != 0) return;
    engine->onIdle = [&] {
      // ShowModal blocks inside this idle step, and the inner loop's own idle steps re-enter the
      // same callback with the same counter. Step 4 therefore closes the inner page while step 2
      // is still waiting, and step 6 closes the outer one. The comma keeps the push under the same
      // if, so it runs once the inner run has returned.
      if (++steps == 2) engine->ShowModal(&inner), order.push_back("inner returned");
      if (steps == 4) inner.Close(2);
      if (steps == 6) outer.Close(1);
    };
  };
  inner.onCommand = [&](TPDAUIEngineCommand& event) {
    if (event.name.Strcmp("load") == 0) order.push_back("inner open");
  };

  EXPECT_EQ(1, engine->ShowModal(&outer));
  EXPECT_EQ(2, inner.result);
  EXPECT_EQ(2, engine->loopsEntered);
  // The inner page reports its load before ShowModal gives control back, which fixes this order.
  EXPECT_EQ((std::vector<std::string>{"inner open", "inner returned"}), order);
  EXPECT_EQ(1, engine->PageCount());
}

TEST_F(PageStack, FlaggedPageLeavesOnTheNextTickAndIsDeleted) {
  ColourPage* main = Open("pageMain");
  int deletions = 0;
  ColourPage* popup = Open("popup", &deletions);
  popup->returnEvent.name = "popupEnd";
  TickAfter(20);

  // Close hides the page and records the result, but the page stays on the stack until a tick.
  // That way a page can ask to close from within its own handlers without being deleted under
  // them.
  popup->Close(4);
  EXPECT_EQ(2, engine->PageCount());
  EXPECT_FALSE(popup->visible);
  TickAfter(20);

  EXPECT_EQ(1, engine->PageCount());
  // From here on popup is a dangling pointer; the checks use the counter and the page below.
  EXPECT_EQ(1, deletions);
  EXPECT_EQ(1, CountOf(*main, "popupEnd"));
  EXPECT_EQ(4, main->results.back());
}

TEST_F(PageStack, KeepAlivePageIsRemovedButNotDeleted) {
  Open("pageMain");
  int deletions = 0;
  ColourPage* kept = Open("kept", &deletions);
  // With keepAlive set the engine takes the page off the stack and clears its engine pointer, but
  // leaves the memory to whoever holds the page. That is why the test deletes it at the end.
  kept->keepAlive = 1;
  kept->Close(0);
  TickAfter(20);

  EXPECT_EQ(1, engine->PageCount());
  EXPECT_EQ(0, deletions);
  EXPECT_EQ(nullptr, kept->engine);
  delete kept;
}

TEST_F(PageStack, ReturnEventNotTakenGoesToTheEngineCommandHook) {
  ColourPage* main = Open("pageMain");
  // The page below declines the event, which makes the engine offer it to the hook instead.
  main->handles = false;
  engine->hooks.userData = &hookLog;
  engine->hooks.engineCommand = &RecordCommand;
  ColourPage* popup = Open("popup");
  popup->returnEvent.name = "popupEnd";
  popup->returnEvent.argument = "ignored";
  // The result is set directly and the page closed at once, without Close or a tick, so the event
  // must carry the field's current value.
  popup->result = 9;

  EXPECT_EQ(1, engine->ClosePage(popup, true));
  ASSERT_EQ(1u, hookLog.names.size());
  EXPECT_EQ("popupEnd", hookLog.names[0]);
  // The hook gets an empty argument, not the one set on the return event.
  EXPECT_EQ("", hookLog.arguments[0]);
  EXPECT_EQ(9, hookLog.results[0]);
}

TEST_F(PageStack, NoReturnEventWhileShuttingDownOrWithoutAPageBelow) {
  ColourPage* main = Open("pageMain");
  ColourPage* popup = Open("popup");
  popup->returnEvent.name = "popupEnd";
  // Set by hand rather than through Shutdown, so that the pages stay open and the missing event is
  // due to the flag alone.
  engine->shuttingDown = 1;
  engine->ClosePage(popup, true);
  EXPECT_EQ(0, CountOf(*main, "popupEnd"));

  engine->shuttingDown = 0;
  engine->hooks.userData = &hookLog;
  engine->hooks.engineCommand = &RecordCommand;
  main->returnEvent.name = "mainEnd";
  // With no page below there is nobody to return to, and the hook is not used as a substitute
  // either.
  engine->ClosePage(main, true);
  EXPECT_TRUE(hookLog.names.empty());
}

TEST_F(PageStack, ClosePageRefusals) {
  EXPECT_EQ(0, engine->ClosePage(engine->TopPage(), false)) << "no page open";
  ColourPage* lower = Open("same");
  // Both pages carry the same id, so a comparison by text would take the lower page for the top
  // one and close it.
  ColourPage* upper = Open("same");
  // Pages are told apart by identity, not by their id text.
  EXPECT_EQ(0, engine->ClosePage(lower, false));
  upper->closeBlocked = 1;
  EXPECT_EQ(0, engine->ClosePage(upper, false));
  EXPECT_EQ(2, engine->PageCount());
  upper->closeBlocked = 0;
  EXPECT_EQ(1, engine->ClosePage(upper, true));
  EXPECT_EQ(lower, engine->TopPage());
}

TEST_F(PageStack, ReplaceRulesByClassAndTarget) {
  using Page = TPDAUIEngineElementPage;
  // A case opens two pages of the same rule in turn and states what happens to each: whether the
  // first is flagged for closing, and whether the second gets onto the stack.
  struct Case {
    const char* what;
    int rule;
    bool sameTarget;
    bool firstCloses;
    bool secondPushed;
  };
  const Case cases[] = {
      {"alert popup and shutdown: always replaced", Page::kReplaceAlways, false, true, true},
      {"properties and show-in-map: same object", Page::kReplaceSameTarget, true, true, true},
      {"properties and show-in-map: other object", Page::kReplaceSameTarget, false, false, true},
      {"data tree: same root refused", Page::kRefuseSameTarget, true, false, false},
      {"data tree: other root", Page::kRefuseSameTarget, false, false, true},
      {"ordinary page", Page::kReplaceNever, true, false, true},
  };
  // The addresses alone serve as targets; the values are not used.
  int objectA = 0, objectB = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open("pageMain");
    int deletions = 0;
    // The rule is a template argument and so must be known at compile time; the switch turns the
    // table's run-time value into the matching page class.
    auto make = [&](const void* target) -> std::unique_ptr<Page> {
      switch (c.rule) {
        case Page::kReplaceAlways:
          return std::make_unique<RulePage<Page::kReplaceAlways>>(engine.get(), target, &deletions);
        case Page::kReplaceSameTarget:
          return std::make_unique<RulePage<Page::kReplaceSameTarget>>(engine.get(), target, &deletions);
        case Page::kRefuseSameTarget:
          return std::make_unique<RulePage<Page::kRefuseSameTarget>>(engine.get(), target, &deletions);
        default:
          return std::make_unique<RulePage<Page::kReplaceNever>>(engine.get(), target, &deletions);
      }
    };
    std::unique_ptr<Page> opened = make(&objectA);
    Page* first = opened.get();
    EXPECT_EQ(TPageOpening::kOpened, engine->OpenPage(std::move(opened), nullptr, true));
    opened = make(c.sameTarget ? &objectA : &objectB);
    Page* second = opened.get();
    const TPageOpening opening = engine->OpenPage(std::move(opened), nullptr, true);

    // The first page can still be read here, because a replaced page is only flagged and no tick
    // has run since.
    EXPECT_EQ(c.firstCloses, first->closing != 0);
    if (!c.secondPushed) {
      EXPECT_EQ(TPageOpening::kRefused, opening);
      // A refused page is already gone, so second dangles in this branch and is not used.
      EXPECT_EQ(1, deletions) << "the engine frees the refused page at once";
      EXPECT_EQ(first, engine->TopPage());
    } else {
      EXPECT_EQ(TPageOpening::kOpened, opening);
      EXPECT_EQ(second, engine->TopPage());
      // The replaced page leaves once it is on top again.
      engine->ClosePage(second, true);
      TickAfter(20);
      // With the second page closed, the tick finds the first on top. If it was flagged it goes
      // too, making 2 deletions; otherwise it stays and the count is 1.
      EXPECT_EQ(c.firstCloses ? 2 : 1, deletions);
    }
    while (engine->PageCount() > 1) engine->ClosePage(engine->TopPage(), true);
    EXPECT_EQ(2, deletions) << "each page is freed once, by its closing or by its refusal";
    // Closes the main page as well, so that the next case starts from an empty stack.
    engine->ClosePage(engine->TopPage(), true);
  }
}

TEST_F(PageStack, ClosePagesUntilFirstSparesTheFirstAndInitialStepsAndNewerPages) {
  Open("pageMain");
  ColourPage* old1 = Open("old1");
  ColourPage* steps = Open("steps");
  // The page is spared for its pageName; its id is a different text.
  steps->pageName = "pageinitialsteps";
  zw_clock::Advance(100);
  // The cut falls 100 ms after the older pages opened and 100 ms before the recent one, so the
  // first call flags old1 and spares recent.
  const uint32_t cut = GetTickCountAdv();
  zw_clock::Advance(100);
  ColourPage* recent = Open("recent");

  engine->ClosePagesUntilFirst(cut);
  EXPECT_TRUE(old1->closing);
  EXPECT_FALSE(steps->closing);
  EXPECT_FALSE(recent->closing);

  // Without a time the age no longer counts, and the recent page is flagged too.
  engine->ClosePagesUntilFirst();
  EXPECT_TRUE(recent->closing);
  EXPECT_FALSE(steps->closing);
  EXPECT_FALSE(engine->PageAt(0)->closing);
  // The tick takes the flagged pages off the top while they are flagged.
  TickAfter(20);
  // Recent leaves, but steps is not flagged and stops the tick there. The flagged old1 stays
  // beneath it, so the main page, old1 and steps make 3.
  EXPECT_EQ(3, engine->PageCount());
  EXPECT_EQ(steps, engine->TopPage());
}

TEST_F(PageStack, ClosePageByNameMatchesIdExactlyAndKeyWhenGiven) {
  Open("pageMain");
  ColourPage* keyed = Open("pageShutdown");
  keyed->key = 42;
  ColourPage* upper = Open("pageShutdown");

  // The id differs in case only, and neither page is flagged.
  engine->ClosePageByName(DString("pageshutdown"));
  EXPECT_FALSE(keyed->closing || upper->closing);
  // Both ids match, but the key 42 picks the lower page and leaves the one above it open.
  engine->ClosePageByName(DString("pageShutdown"), 42);
  EXPECT_TRUE(keyed->closing);
  EXPECT_FALSE(upper->closing);
  engine->ClosePageByName(DString("pageShutdown"));
  EXPECT_TRUE(upper->closing);
}

TEST_F(PageStack, CloseLastPageAsksTheTopPageToCloseUnlessItIsTheOnlyOne) {
  ColourPage* main = Open("pageMain");
  engine->CloseLastPage();
  EXPECT_FALSE(main->closing);
  ColourPage* top = Open("top");
  engine->CloseLastPage();
  EXPECT_TRUE(top->closing);
  EXPECT_EQ(0, top->result);
  EXPECT_FALSE(main->closing);
  TickAfter(20);
  EXPECT_EQ(main, engine->TopPage());
}

TEST_F(PageStack, ModalPageOpenedWhileShuttingDownReturnsAtOnceAndQuitsOnce) {
  Open("pageMain");
  engine->hooks.userData = &hookLog;
  engine->hooks.modalQuit = &RecordModalQuit;
  // Shutdown comes before the modal page, so the run has to end without a single wait; the
  // unchanged clock below proves it.
  engine->Shutdown();
  // Declared before the dialog so that it outlives it: the page keeps a pointer to this counter.
  int deletions = 0;
  ColourPage dialog(engine.get(), "dialog", kGrey, &deletions);
  const uint32_t before = engine->GetMilliseconds();

  EXPECT_EQ(0, engine->ShowModal(&dialog));
  EXPECT_EQ(before, engine->GetMilliseconds()) << "returned without waiting";
  EXPECT_EQ(1, hookLog.modalQuits);
  EXPECT_EQ(1, engine->PageCount());
  EXPECT_EQ(0, deletions);
}

TEST_F(PageStack, ShutdownInsideAModalPageClosesThePagesAboveIt) {
  Open("pageMain");
  engine->hooks.userData = &hookLog;
  engine->hooks.modalQuit = &RecordModalQuit;
  int deletions = 0;
  ColourPage dialog(engine.get(), "dialog", kGrey);
  int steps = 0;
  // The first idle step puts an engine-owned page above the dialog, and the second shuts down
  // while both are open. The modal run must then unwind through the upper page to reach its own.
  engine->onIdle = [&] {
    if (++steps == 1)
      engine->OpenPage(std::make_unique<ColourPage>(engine.get(), "above", kGrey, &deletions));
    if (steps == 2) engine->Shutdown();
  };

  engine->ShowModal(&dialog);
  EXPECT_EQ(1, hookLog.modalQuits);
  EXPECT_EQ(1, deletions) << "the page opened without waiting is the engine's";
  EXPECT_EQ(1, engine->PageCount());
  EXPECT_EQ(nullptr, dialog.engine) << "closed, and left to its opener";
}

TEST_F(PageStack, NewTopPageReloadsWhenTheSkinChangedAndForgetsItsHover) {
  ColourPage* main = Open("pageMain");
  auto* hovered = new ProbeElement;
  hovered->isFocusable = true;
  hovered->hover = true;
  main->AddChild(hovered);
  main->hoverElement = hovered;
  ColourPage* popup = Open("popup");

  // The skin changes while the popup covers the main page, so the reload can wait until that page
  // is on top again.
  engine->skinSettings.skinName = "other";
  engine->ClosePage(popup, true);
  EXPECT_EQ(2, CountOf(*main, "load")) << "opened, then reloaded";
  EXPECT_EQ(nullptr, main->hoverElement);
  EXPECT_FALSE(main->NeedsReload());
}

TEST_F(PageStack, HoveredElementLeavesWhenThePageAboveCloses) {
  ColourPage* main = Open("pageMain");
  auto* hovered = new ProbeElement;
  hovered->isFocusable = true;
  main->AddChild(hovered);
  hovered->hover = true;
  main->hoverElement = hovered;
  engine->ClosePage(Open("popup"), true);
  // The skin is unchanged here, so the hover is cleared by the page coming back on top and not by
  // a reload.
  EXPECT_FALSE(hovered->hover);
  EXPECT_EQ(nullptr, main->hoverElement);
}

TEST_F(PageStack, FocusMovesToTheFirstFocusableElementBeforeLoad) {
  // Built by hand rather than with Open, because load arrives during OpenPage and the children,
  // the focus flag and the handler must be in place before it.
  auto ownedPage = std::make_unique<ColourPage>(engine.get(), "form", kGrey);
  ColourPage* page = ownedPage.get();
  auto* label = new ProbeElement;
  auto* field = new ProbeElement;
  field->isFocusable = true;
  page->AddChild(label);
  page->AddChild(field);
  page->focusToFirstVisibleElementOnLoad = true;
  TPDAUIEngineElement* focusAtLoad = nullptr;
  page->onCommand = [&](TPDAUIEngineCommand& event) {
    // Takes down the focus at the moment of load, since a check after OpenPage could not tell
    // whether the focus came before or after it.
    if (event.name.Strcmp("load") == 0) focusAtLoad = page->focusedElement;
  };
  engine->OpenPage(std::move(ownedPage));
  EXPECT_EQ(field, focusAtLoad);
  EXPECT_TRUE(page->opened);
}

TEST_F(PageStack, FocusPreviousGoesBackwardsAndWraps) {
  auto ownedPage = std::make_unique<ColourPage>(engine.get(), "form", kGrey);
  ColourPage* page = ownedPage.get();
  auto* first = new ProbeElement;
  auto* table = new TPDAUIEngineElementBox;
  table->layoutKind = TPDAUIEngineElementBox::kTable;
  auto* cell = new ProbeElement;
  auto* last = new ProbeElement;
  page->AddChild(first);
  page->AddChild(table);
  table->AddChild(cell);
  page->AddChild(last);
  // Listed in tree order, with the table just before its own cell. Going back from last reaches
  // cell, but going back from cell skips the table that holds it and lands on first.
  const std::vector<TPDAUIEngineElement*> focusable{first, table, cell, last};
  for (TPDAUIEngineElement* e : focusable) e->isFocusable = true;
  engine->OpenPage(std::move(ownedPage));
  struct Case {
    const char* what;
    TPDAUIEngineElement* from;
    TPDAUIEngineElement* to;
  };
  const Case cases[] = {
      {"nothing focused: the last", nullptr, last},
      {"one back", last, cell},
      {"the first cell of a table goes back past its table", cell, first},
      {"the first wraps to the last", first, last},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    page->SetFocus(c.from);
    page->FocusPrevious();
    EXPECT_EQ(c.to, page->focusedElement);
  }
  // Without a focused element the first candidate (the backdrop) is not considered.
  for (TPDAUIEngineElement* e : focusable) e->isFocusable = false;
  page->ChildAt(0)->isFocusable = true;
  page->SetFocus(nullptr);
  page->FocusPrevious();
  EXPECT_EQ(nullptr, page->focusedElement);
}

TEST_F(PageStack, ShutdownClosesThePagesAboveTheFirstAndDeletesOnlyTheEnginesOwn) {
  ColourPage* main = Open("pageMain");
  int deletions = 0;
  Open("owned", &deletions);
  ColourPage kept(engine.get(), "kept", kGrey);
  // A kept page is passed by reference and stays its owner's, unlike the page moved in through
  // Open.
  engine->OpenKeptPage(kept);
  ColourPage modal(engine.get(), "modal", kGrey);
  modal.modal = 1;
  engine->OpenKeptPage(modal);

  engine->Shutdown();
  // Takes the flagged pages off directly instead of waiting for a tick. Three pages leave the
  // stack, yet the counter shows one deletion, that of the page the engine owns.
  engine->CloseFlaggedPages(true);
  EXPECT_EQ(1, engine->PageCount());
  EXPECT_EQ(main, engine->TopPage());
  EXPECT_EQ(1, deletions);
  EXPECT_EQ(nullptr, kept.engine) << "closed, and left to its owner";
  EXPECT_EQ(nullptr, modal.engine);
}

TEST_F(PageStack, PageOpenedInsideABoxBecomesItsChildAndIsNotPushed) {
  ColourPage* main = Open("pageMain");
  auto* frame = new TPDAUIEngineElementBox;
  main->AddChild(frame);
  auto ownedHosted = std::make_unique<ColourPage>(engine.get(), "hosted", kGrey);
  ColourPage* hosted = ownedHosted.get();

  engine->OpenPage(std::move(ownedHosted), frame);
  EXPECT_EQ(1, engine->PageCount());
  EXPECT_EQ(frame, hosted->parent);
  EXPECT_EQ(1, frame->ChildCount());
  EXPECT_TRUE(hosted->opened);
  EXPECT_EQ(1, CountOf(*hosted, "load"));
  // Since GetPage answers with the host, focus and hover of elements inside the hosted page are
  // kept on the main page.
  EXPECT_EQ(main, hosted->GetPage()) << "a hosted page answers for its host's page";
}

TEST_F(PageStack, ElementOfAHostedPageLeavesTheHostsPointers) {
  for (const bool deleted : {false, true}) {
    SCOPED_TRACE(deleted ? "taken out and deleted without a detach" : "removed from its box");
    ColourPage* main = Open("pageMain");
    auto* frame = new TPDAUIEngineElementBox;
    main->AddChild(frame);
    auto ownedHosted = std::make_unique<ColourPage>(engine.get(), "hosted", kGrey);
    ColourPage* hosted = ownedHosted.get();
    engine->OpenPage(std::move(ownedHosted), frame);
    auto* field = new ProbeElement;
    field->isFocusable = true;
    hosted->AddChild(field);
    hosted->SetFocus(field);
    ASSERT_EQ(field, main->focusedElement) << "the host keeps the focus";
    // All three of the host's pointers now refer to an element that sits in another page's child
    // list; one left behind would dangle.
    main->pressedElement = main->hoverElement = field;

    if (deleted) {
      // Ownership is switched off so that RemoveAt does not free the element, then restored for
      // the remaining children. The delete that follows must clear the host's pointers by itself,
      // with no call to RemoveChild.
      hosted->children.SetOwns(false);
      hosted->children.RemoveAt(hosted->IndexOfChild(field));
      hosted->children.SetOwns(true);
      delete field;
    } else {
      hosted->RemoveChild(field);
    }
    EXPECT_EQ(nullptr, main->focusedElement);
    EXPECT_EQ(nullptr, main->pressedElement);
    EXPECT_EQ(nullptr, main->hoverElement);
    engine->ClosePage(main, true);
  }
}

// The same modal run on the window engine: its nested loop waits for window
// messages, timer 6 brings the ticks while the test clock moves on.
TEST(WindowEngineModal, ModalPageClosesFromItsTimerAndReturnsItsResult) {
  zw_display::Reset();
  ASSERT_TRUE(zw_display::UseBackend("headless"));
  // The fake clock is on before the engine is built, so the engine never sees real time.
  zw_clock::UseFake(true);
  {
    TPDAUIEngineWinCE engine(nullptr, u"ZWMODALTEST", u"Test", 2, 0, 0.0f, 0, 0, -1, -1, 0);
    ASSERT_NE(nullptr, engine.mainWindow);
    auto ownedMain = std::make_unique<ColourPage>(&engine, "pageMain", kGrey);
    ColourPage* main = ownedMain.get();
    engine.OpenPage(std::move(ownedMain));
    ColourPage dialog(&engine, "pageDialog", kGrey);
    dialog.returnEvent.name = "dialogEnd";
    auto* timer = new ProbeElement;
    timer->timerInterval = 300;
    dialog.AddChild(timer);
    timer->onTimer = [&dialog, timer] {
      // Closes the dialog once two timer calls are on record, which also shows that the timer
      // repeats inside the nested loop.
      if (timer->timerCalls.size() == 2) dialog.Close(5);
    };
    dialog.onCommand = [timer](TPDAUIEngineCommand& event) {
      if (event.name.Strcmp("load") == 0) timer->StartTimer();
    };
    std::atomic<bool> done{false};
    // ShowModal holds this thread, so a second one moves the clock. Steps of 20 ms make 15 steps
    // for one 300 ms interval, and the limit of 200000 steps keeps a stuck loop from hanging the
    // test.
    std::thread clock([&] {
      for (int i = 0; !done && i < 200000; ++i) {
        zw_clock::Advance(20);
        std::this_thread::yield();
      }
      // A loop that never ended is ended the way the window's end ends it.
      if (!done) PostMessageW(engine.mainWindow, WM_DESTROY, 0, 0);
    });

    const uint8_t result = engine.ShowModal(&dialog);
    done = true;
    // The thread uses the engine's window and the local flag, so it must have ended before either
    // goes out of scope.
    clock.join();

    EXPECT_EQ(5, result);
    // A dialog that closes itself ends its own loop and must not put the engine into shutdown.
    EXPECT_EQ(0, engine.shuttingDown);
    EXPECT_EQ(1, engine.PageCount());
    EXPECT_EQ(1, std::count(main->received.begin(), main->received.end(), "dialogEnd"));
    engine.ClosePage(main, true);
  }
  // The engine is gone by the end of the block above, so the display and the clock are put back
  // with nothing still using them.
  zw_display::Reset();
  zw_clock::UseFake(false);
}

}  // namespace
