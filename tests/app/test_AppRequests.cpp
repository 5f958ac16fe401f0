/*
 * Exercises the requests that worker threads and the UI thread make for dialogs, progress pages,
 * text viewers and repaints. A worker's request only leaves its thread: the page opens when the
 * test pumps the UI thread, a command sent to the page plays the user's press, and TEngineAnswers
 * shows what went back to the engine library. The recurring rule is one answer per request, also
 * when pages are closed from outside or the program quits first. Destroying the app is therefore a
 * step of several tests, and what they check afterwards must live outside it.
 */
#include "AppTesting.h"
#include "VisorPocket.h"
#include "pages/dialogs/PageBlocker.h"
#include "pages/dialogs/PageFileOpen.h"
#include "EngineRequests.h"
#include "pages/dialogs/PageInputBox.h"
#include "MonitorProc.h"
#include "ProcesoLento.h"
#include "pages/dialogs/PageListas.h"
#include "pages/dialogs/PageLoading.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/dialogs/PageTextViewer.h"
#include "pages/map/PageMain.h"
#include "pages/map/PageSatellites.h"
#include "pages/search/PageMenuChooseWithMap.h"
#include "pages/tree/PageArbolDeDatos.h"
#include "pages/tree/PageShowInMap.h"

namespace {

// Fires the request on a thread of its own, as the engine library's
// workers do, and waits for the call to return.
void FromWorker(std::function<void()> request) {
  // The join means the request has returned before the test goes on, so lambdas may capture the
  // test's locals by reference and the test may read them without a lock.
  std::thread worker(request);
  worker.join();
}

// Stands in for a caller that wants its answer through a callback. Record is a static function
// that is handed only the record, so what it hears is kept in static fields, which outlive a
// single test.
struct Answered {
  static void Record(TCallbackZunte* record) {
    ++calls;
    last = static_cast<int>(record->resultado);
  }
  // Tests set this to zero before asking; a second answer to the same box would show here as 2.
  static int calls;
  // Holds the result of the latest answer and is not cleared between tests, so it means something
  // only once calls has risen from zero.
  static int last;
};
int Answered::calls = 0;
int Answered::last = 0;

}  // namespace

// The worker gets 0 back before any page exists, and the real answer comes later by two ways: the
// engine library's EndMessageBox and the caller's record. Both must carry the same result.
TEST_F(AppTest, AMessageBoxAskedByAWorkerOpensOnTheUiThreadAndAnswersOnce) {
  Start();
  ASSERT_EQ(started, 1);
  Answered::calls = 0;
  TCallbackZunte record;
  record.funcion = &Answered::Record;
  // Starts at a value the call is not expected to give, so the 0 below proves that it was written.
  int immediate = -1;
  FromWorker([&]() { immediate = PideMessageBox("Delete the track?", "Tracks", 4, 0, &record); });
  EXPECT_EQ(immediate, 0);
  // Nothing has been pumped yet, so the request is still waiting for the UI thread.
  EXPECT_EQ(Engine().PageCount(), 0);
  Pump(300);
  auto* box = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  ASSERT_NE(box, nullptr);
  EXPECT_STREQ(box->text.Get_str(), "Delete the track?");
  // The flags value 4 becomes type 3; MessageBoxFlagsGiveItsTypeAndButtons lists more of these
  // pairs.
  EXPECT_EQ(box->type, 3);
  TPDAUIEngineCommand no(nullptr, "no");
  box->OnCommand(no);
  // The second press comes before the next pump, as from a double tap. The counts of 1 below hold
  // only if the box lets just the first press answer.
  box->OnCommand(no);
  Pump(300);
  EXPECT_EQ(Engine().PageCount(), 0);
  EXPECT_EQ(TEngineAnswers::Global().Count("EndMessageBox"), 1);
  TEngineAnswer answer;
  ASSERT_TRUE(TEngineAnswers::Global().Last("EndMessageBox", answer));
  // A "no" is reported as 7, here and in the callback record.
  EXPECT_EQ(answer.result, 7);
  EXPECT_EQ(Answered::calls, 1);
  EXPECT_EQ(Answered::last, 7);
}

// A box that nobody pressed still owes its answer, and gives 2 to both the engine library and the
// record. The round that quits has to be the last, as it destroys the app that the other round
// needs.
TEST_F(AppTest, AMessageBoxOfAWorkerStillOpenWhenThePagesGoAnswersOnceAsCancelled) {
  Start();
  ASSERT_EQ(started, 1);
  Open("pageBelow");
  TCallbackZunte record;
  record.funcion = &Answered::Record;
  // First the pages above the first close, then the program quits.
  for (const bool quit : {false, true}) {
    SCOPED_TRACE(quit ? "the program quits" : "the pages above the first close");
    Answered::calls = 0;
    // Drops the answer of the round before, so that the count of 1 belongs to this round alone.
    TEngineAnswers::Global().Reset();
    FromWorker([&]() { PideMessageBox("Delete the track?", "Tracks", 4, 0, &record); });
    Pump(300);
    ASSERT_NE(dynamic_cast<TPageMessageBox*>(Engine().TopPage()), nullptr);
    if (quit) {
      // Destroys the app with the box still open. The checks after the branches read only
      // TEngineAnswers and Answered, which do not go with it.
      app.reset();
    } else {
      // Only pageBelow, the first page, stays open, which gives the page count of 1.
      Engine().ClosePagesUntilFirst(0);
      Pump(300);
      EXPECT_EQ(Engine().PageCount(), 1);
    }
    EXPECT_EQ(TEngineAnswers::Global().Count("EndMessageBox"), 1);
    EXPECT_EQ(TEngineAnswers::Global().Pending("EndMessageBox"), 0);
    TEngineAnswer answer;
    ASSERT_TRUE(TEngineAnswers::Global().Last("EndMessageBox", answer));
    EXPECT_EQ(answer.result, 2);
    EXPECT_EQ(Answered::calls, 1);
    EXPECT_EQ(Answered::last, 2);
  }
}

// Here the two ways of answering part: when the time runs out the engine library gets its
// EndMessageBox, but the function in the record is not called. Code that waits on the record alone
// hears nothing in this case.
TEST_F(AppTest, AMessageBoxWhoseCountdownEndsAnswersTheEngineOnceAndLeavesItsCallbackRecord) {
  Start();
  ASSERT_EQ(started, 1);
  Open("pageBelow");
  Answered::calls = 0;
  TCallbackZunte record;
  record.funcion = &Answered::Record;
  FromWorker([&]() { PideMessageBox("Arrived", "Route", 0, 1, &record); });
  // The box was asked for with a countdown of 1 instead of 0, and nobody presses anything; 2500 ms
  // leave it time to open, run out and close.
  Pump(2500);
  EXPECT_EQ(Engine().PageCount(), 1);
  EXPECT_EQ(TEngineAnswers::Global().Count("EndMessageBox"), 1);
  EXPECT_EQ(Answered::calls, 0);
}

TEST_F(AppTest, AListAndATextInputAskedByAWorkerAnswerOnceEachEvenWhenTheProgramQuits) {
  Start();
  ASSERT_EQ(started, 1);
  // The address of a plain int is passed as the list's owner. It is no TElementoGPS, so nothing on
  // this path may look into the object; the pointer can only be carried along.
  int object = 0;
  FromWorker([&]() {
    PideListas(reinterpret_cast<TElementoGPS*>(&object), 0, 0, 0, "Tracks");
    PideInputText("Name", "Track name", "Morning", "", 0, 0);
  });
  Pump(300);
  // The requests open their pages in the order they were made: the list is page 0 and the text
  // input lies on top of it.
  ASSERT_EQ(Engine().PageCount(), 2);
  auto* input = dynamic_cast<TPageInputBox*>(Engine().TopPage());
  ASSERT_NE(input, nullptr);
  ASSERT_NE(dynamic_cast<TPageListas*>(Engine().PageAt(0)), nullptr);
  TPDAUIEngineCommand ok(nullptr, "ok");
  // The typed text travels in the command's argument, so the answer must be "Evening" and not the
  // initial "Morning".
  ok.argument = "Evening";
  input->OnCommand(ok);
  Pump(300);
  EXPECT_EQ(TEngineAnswers::Global().Count("EndInputText"), 1);
  TEngineAnswer answer;
  ASSERT_TRUE(TEngineAnswers::Global().Last("EndInputText", answer));
  EXPECT_EQ(answer.text, "Evening");
  EXPECT_EQ(answer.result, 1);
  // The list is still open when the program ends: it answers as it goes.
  EXPECT_EQ(TEngineAnswers::Global().Count("EndLists"), 0);
  app.reset();
  EXPECT_EQ(TEngineAnswers::Global().Count("EndLists"), 1);
  EXPECT_EQ(TEngineAnswers::Global().Pending("EndLists"), 0);
}

// ShowMessageBox blocks the test's own thread here, so the press has to be handed in by another
// thread.
TEST_F(AppTest, AModalMessageBoxOnTheUiThreadReturnsItsAnswerToTheCaller) {
  Start();
  ASSERT_EQ(started, 1);
  // The box is answered from the queue while its modal loop runs.
  std::thread worker([this]() {
    // Leaves the call below time to open its box, since the posted lambda uses the top page
    // without a null check.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    app->RunOnUiThread([this]() {
      TPDAUIEngineCommand yes(nullptr, "yes");
      Engine().TopPage()->OnCommand(yes);
    });
  });
  // Without the 0x1000 flag the call waits for the user and returns the answer itself; with it, as
  // in MessageBoxFlagsGiveItsTypeAndButtons, it returns 0 with the box still open.
  const int result = app->ShowMessageBox("Quit?", "Wayfen", 4, 0, nullptr, "");
  worker.join();
  EXPECT_EQ(result, 6);
  EXPECT_EQ(Engine().PageCount(), 0);
  // The caller took the answer: the engine library is not answered.
  EXPECT_EQ(TEngineAnswers::Global().Count("EndMessageBox"), 0);
}

// Follows one process from start to end: the page appears, a timer beat copies the monitor's
// numbers to it, and beats after the work has ended take it away. The beats are called directly,
// so the test does not depend on when a timer fires.
TEST_F(AppTest, ASlowProcessShowsItsProgressPageUntilItEnds) {
  Start();
  ASSERT_EQ(started, 1);
  RecordingPage* below = Open("pageBelow");
  // Refresh and close with no progress page on top do nothing.
  EXPECT_EQ(app->ShowProgress(nullptr, "x", "", nullptr, 2, 0), 0);
  EXPECT_EQ(app->ShowProgress(nullptr, "x", "", nullptr, 3, 0), 0);
  EXPECT_EQ(Engine().TopPage(), below);
  // Holds the worker inside its job until the test has looked at the page. The job captures it by
  // reference, so it must outlive the process.
  std::atomic<bool> release{false};
  ASSERT_TRUE(TProcesoLento::Inicia("Copying maps", [&release](TMonitorProc& monitor) {
    // 5 done out of 10 is what the page shows as 50 percent after the next beat.
    monitor.total = 10;
    monitor.done = 5;
    while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }));
  // The page is already on top when Inicia returns; no pump is needed.
  auto* loading = dynamic_cast<TPageLoading*>(Engine().TopPage());
  ASSERT_NE(loading, nullptr);
  EXPECT_STREQ(loading->message.Get_str(), "Copying maps");
  // Gives the worker time to write its two numbers before the beat reads them.
  Pump(100);
  app->engineInterface.OnTimerBeat();
  EXPECT_EQ(loading->percent, 50);
  release = true;
  // At most 100 rounds of 20 ms, about two seconds, so a process that does not end fails the test
  // instead of hanging it.
  for (int i = 0; i < 100 && TProcesoLento::EnCurso(); ++i) {
    app->engineInterface.OnTimerBeat();
    Pump(20);
  }
  // One more beat after the process is seen to have ended, then a pump in which the page can
  // close.
  app->engineInterface.OnTimerBeat();
  Pump(300);
  EXPECT_EQ(Engine().TopPage(), below);
}

// The progress page cannot simply close when it is not the top page. It has to drop its pointer to
// the monitor at once and leave by itself after the covering page has gone.
TEST_F(AppTest, AProgressPageCoveredWhenItsProcessEndsForgetsTheMonitorAndClosesLater) {
  Start();
  ASSERT_EQ(started, 1);
  RecordingPage* below = Open("pageBelow");
  std::atomic<bool> release{false};
  ASSERT_TRUE(TProcesoLento::Inicia("Copying maps", [&release](TMonitorProc&) {
    while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }));
  auto* loading = dynamic_cast<TPageLoading*>(Engine().TopPage());
  ASSERT_NE(loading, nullptr);
  // Opened while the worker is still held back, so the process is sure to end with its page
  // covered.
  RecordingPage* cover = Open("pageCover");
  release = true;
  for (int i = 0; i < 100 && TProcesoLento::EnCurso(); ++i) {
    app->engineInterface.OnTimerBeat();
    Pump(20);
  }
  ASSERT_FALSE(TProcesoLento::EnCurso());
  // The monitor has gone with the process: the page must not reach it.
  EXPECT_EQ(loading->process, nullptr);
  TPDAUIEngineCommand cancel(nullptr, "cancel");
  // A press on the covered page after the end must neither follow the cleared process pointer nor
  // close the page above it.
  loading->OnCommand(cancel);
  EXPECT_EQ(Engine().TopPage(), cover);
  // With the cover gone the progress page closes too, which is why pageBelow and not the progress
  // page is expected on top. The loading pointer is not used from here on.
  cover->Close(0);
  Pump(300);
  EXPECT_EQ(Engine().TopPage(), below);
}

// Each call with kind 1 or 2 opens a viewer of its own on top of the last; kind 0 opens nothing
// and closes them all, whatever texts come with it.
TEST_F(AppTest, TextViewersOpenAndAllCloseOnKindZero) {
  Start();
  ASSERT_EQ(started, 1);
  EngineCallbacks().textViews.Fire("first", "A", 1);
  EngineCallbacks().textViews.Fire("second", "B", 2);
  ASSERT_EQ(Engine().PageCount(), 2);
  auto* viewer = dynamic_cast<TPageTextViewer*>(Engine().TopPage());
  ASSERT_NE(viewer, nullptr);
  EXPECT_STREQ(viewer->text.Get_str(), "second");
  EngineCallbacks().textViews.Fire("", "", 0);
  Pump(400);
  EXPECT_EQ(Engine().PageCount(), 0);
}

TEST_F(AppTest, AYesEventThatClosesTheBoxItselfIsSurvived) {
  Start();
  ASSERT_EQ(started, 1);
  RecordingPage* below = Open("pageBelow");
  // The 0x1000 flag lets the call return with the box open, and the last argument names the event
  // that a "yes" sends out.
  app->ShowMessageBox("Go?", "", 0x1004, 0, nullptr, "", "goNow");
  auto* box = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  ASSERT_NE(box, nullptr);
  // The page below answers the yes event by closing and deleting the box.
  below->onEvent = [this, box](TPDAUIEngineCommand& e) {
    // The handler acts on this one event and leaves the others the page receives alone.
    if (e.name.Strcmp("goNow") != 0) return;
    e.handled = 1;
    // The box is deleted while its own OnCommand is still on the call stack, so that method may
    // not touch its members once the event has been sent. The test likewise does not use box again
    // after the press.
    Engine().ClosePage(box, true);
  };
  TPDAUIEngineCommand yes(nullptr, "yes");
  box->OnCommand(yes);
  EXPECT_EQ(Engine().TopPage(), below);
}

TEST_F(AppTest, AnInputBoxWithAReplyAnswersItsOpenerWhenItCloses) {
  Start();
  ASSERT_EQ(started, 1);
  RecordingPage* opener = Open("pageOpener");
  // The reply is a command prepared in advance: the sender is the page that is to hear it and the
  // name is the event it hears. The box fills in result and argument when it closes.
  TPDAUIEngineCommand reply(opener, "nameEntered");
  app->ShowInputBoxWithReply("Name", "Track name", "Morning", "", 0, &reply, 0);
  auto* input = dynamic_cast<TPageInputBox*>(Engine().TopPage());
  ASSERT_NE(input, nullptr);
  // Opening the box must not send the reply; it belongs to the closing.
  EXPECT_EQ(opener->Count("nameEntered"), 0);
  TPDAUIEngineCommand ok(nullptr, "ok");
  ok.argument = "Evening";
  input->OnCommand(ok);
  Pump(300);
  ASSERT_EQ(Engine().TopPage(), opener);
  const TPDAUIEngineCommand* answer = opener->Find("nameEntered");
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->result, 1);
  EXPECT_STREQ(answer->argument.Get_str(), "Evening");
  // The opener asked, not the engine library.
  EXPECT_EQ(TEngineAnswers::Global().Count("EndInputText"), 0);
}

// The opener may ask the closed box for its text while the box's elements
// are already gone: it hears the answer's text.
TEST_F(AppTest, AClosedInputBoxStillTellsItsTextToItsOpener) {
  Start();
  ASSERT_EQ(started, 1);
  RecordingPage* opener = Open("pageOpener");
  // One way for the box to close, with the result and the text that the opener must then hear.
  struct Case {
    const char* how;  // the box's event, or "" when another closes it
    const char* argument;
    int result;
    const char* text;
  };
  // Only "ok" takes over the typed text, with result 1. A "cancel" and a close from outside both
  // give result 0 and the initial "Morning".
  const Case cases[] = {{"ok", "Evening", 1, "Evening"}, {"cancel", "", 0, "Morning"}, {"", "", 0, "Morning"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Without a sender of its own the reply comes from the box.
    TPDAUIEngineCommand reply(nullptr, "nameEntered");
    app->ShowInputBoxWithReply("Name", "Track name", "Morning", "", 0, &reply, 0);
    auto* input = dynamic_cast<TPageInputBox*>(Engine().TopPage());
    ASSERT_NE(input, nullptr);
    // Neither this text nor the -1 below is expected by any case, so a reply that does not come
    // fails the test.
    std::string heard = "(nothing)";
    int result = -1;
    opener->onEvent = [&heard, &result](TPDAUIEngineCommand& e) {
      // The opener reaches the box through the event's sender and asks it for its text during the
      // event, when its elements can no longer be relied on.
      auto* box = dynamic_cast<TPageInputBox*>(e.sender);
      if (e.name.Strcmp("nameEntered") != 0 || box == nullptr) return;
      heard = box->CurrentText().Get_str();
      result = e.result;
    };
    if (c.how[0] == 0) {
      input->Close(0);
    } else {
      TPDAUIEngineCommand event(nullptr, c.how);
      event.argument = c.argument;
      input->OnCommand(event);
    }
    Pump(300);
    ASSERT_EQ(Engine().TopPage(), opener);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(heard, c.text);
    // The handler refers to heard and result of this round, so it must be taken off before they go
    // out of scope.
    opener->onEvent = nullptr;
  }
}

TEST_F(AppTest, MessageBoxFlagsGiveItsTypeAndButtons) {
  Start();
  ASSERT_EQ(started, 1);
  // Each pair is the flags and the type expected from them. The values 6 and 15 fall back to type
  // 0, and the 0x2000 flag wins over the low digits: 0x2003 gives 2, though 3 alone gives 4.
  const int cases[][2] = {{0, 0}, {3, 4}, {1, 3}, {2, 3}, {4, 3}, {5, 3}, {6, 0}, {15, 0}, {0x2003, 2}, {0x2000, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    // The added 0x1000 makes the call return 0 without waiting for an answer. The boxes are left
    // open and pile up, and each round checks the one on top.
    EXPECT_EQ(app->ShowMessageBox("text", "title", c[0] | 0x1000, 0, nullptr, ""), 0);
    auto* box = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->type, c[1]);
    EXPECT_EQ(box->modalBox, 0);
  }
}

TEST_F(AppTest, RedrawRequestsOfTheEngineLibraryPaintOnlyUnderPagesThatShowTheMap) {
  Start();
  ASSERT_EQ(started, 1);
  // The engine gets a reference here and not a unique_ptr as for the pages below: the main page
  // stays the app's.
  Engine().OpenKeptPage(*app->MainPage());
  Pump(200);
  // A failed ASSERT in a helper returns only from the helper; the wrapper makes it end this test
  // too.
  ASSERT_NO_FATAL_FAILURE(AnswerFirstStartLanguage());
  int frames = Engine().FramesPainted();
  // On the UI thread the paint happens inside the call, so exactly one more frame can be expected
  // without pumping.
  EngineCallbacks().invalidate.Fire(true);
  EXPECT_EQ(Engine().FramesPainted(), frames + 1);
  TElementoGPS* root = app->engineInterface.visor->GetDataObject();
  // The page is built by a function so that it comes into being only when its turn comes, with the
  // main page already open.
  struct Case {
    const char* what;
    std::function<std::unique_ptr<TPDAUIEngineElementPage>()> make;
    bool painted;
  };
  // The main page lies under each of these. The menu is the one that does not let the map show, so
  // a redraw request must cost no frame while it is on top.
  const Case cases[] = {
      {"the menu", [this]() { return std::make_unique<RecordingPage>(&Engine(), "pageMenu"); }, false},
      {"the satellites", [this]() { return std::make_unique<TPageSatellites>(app.get()); }, true},
      {"the blocker",
       [this]() {
         return std::make_unique<TPageBlocker>(app.get(), TPageBlocker::kNotice, "", "busy", "", "");
       },
       true},
      {"choose with the map",
       [this]() { return std::make_unique<TPageMenuChooseWithMap>(app.get(), "where", 0); }, true},
      {"show in the map", [this, root]() { return std::make_unique<TPageShowInMap>(app.get(), root); }, true},
      {"the data tree",
       [this, root]() {
         return std::make_unique<TPageArbolDeDatos>(app.get(), root, TPageArbolDeDatos::kBrowse, nullptr,
                                                    false, "", true);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<TPDAUIEngineElementPage> owned = c.make();
    // Kept because ownership moves to the engine on the next line, while the page is still needed
    // for the check and for closing it.
    TPDAUIEngineElementPage* page = owned.get();
    Engine().OpenPage(std::move(owned));
    Pump(200);
    ASSERT_EQ(Engine().TopPage(), page);
    // Counted again after the pump, so that paints caused by opening the page are not taken for
    // the request's.
    frames = Engine().FramesPainted();
    EngineCallbacks().invalidate.Fire(true);
    EXPECT_EQ(Engine().FramesPainted(), frames + (c.painted ? 1 : 0));
    Engine().ClosePage(page, true);
    Pump(200);
  }
}

// A request for which no page opens must still be answered, or the engine library would go on
// waiting. Count shows that it was answered once, and Pending that nothing is left over.
TEST_F(AppTest, ListRequestsWithoutTheirPageAnswerTheEngineOnce) {
  Start();
  ASSERT_EQ(started, 1);
  int object = 0;
  auto* owner = reinterpret_cast<TElementoGPS*>(&object);
  // The data tree (0x80), asked on the UI thread and by a worker (the chat
  // page's answer is tested with the chat page).
  for (const int flags : {0x80}) {
    for (const bool worker : {false, true}) {
      SCOPED_TRACE(testing::Message() << "flags " << flags << (worker ? " from a worker" : ""));
      TEngineAnswers::Global().Reset();
      auto ask = [&]() { PideListas(owner, flags, 0, 0, "Friends"); };
      if (worker) {
        FromWorker(ask);
        Pump(200);
      } else {
        // Asked on the UI thread, the answer is there when the call returns; only the worker's
        // request needs a pump.
        ask();
      }
      EXPECT_EQ(TEngineAnswers::Global().Count("EndLists"), 1);
      EXPECT_EQ(TEngineAnswers::Global().Pending("EndLists"), 0);
      EXPECT_EQ(Engine().PageCount(), 0);
    }
  }
}

TEST_F(AppTest, AFileRequestOfAWorkerIsAnsweredOnce) {
  Start();
  ASSERT_EQ(started, 1);
  // One that need not wait goes over to the UI thread, whose file page
  // answers it once the user is done.
  TOpenFileNameZunte later;
  later.fichero = "track.gpx";
  FromWorker([&]() { PideFileOpen(&later); });
  Pump(200);
  auto* page = dynamic_cast<TPageFileOpen*>(Engine().TopPage());
  ASSERT_NE(page, nullptr);
  // While the page is open the user has not decided, so nothing may have been answered yet.
  EXPECT_EQ(TEngineAnswers::Global().Count("EndFileOpen"), 0);
  TPDAUIEngineCommand cancel(page, "cancel");
  page->OnCommand(cancel);
  Pump(200);
  EXPECT_EQ(TEngineAnswers::Global().Count("EndFileOpen"), 1);
  EXPECT_EQ(TEngineAnswers::Global().Pending("EndFileOpen"), 0);
  // A worker cannot wait for the user: its modal request is cancelled at once.
  TOpenFileNameZunte modal;
  modal.modal = 1;
  // Set to 1 beforehand, so that the 0 expected below can only have been written by the call.
  modal.resultado = 1;
  FromWorker([&]() { PideFileOpen(&modal); });
  EXPECT_EQ(modal.resultado, 0);
  Pump(200);
  // Still 1, from the first request: the modal one was answered through its resultado and not by a
  // second EndFileOpen.
  EXPECT_EQ(TEngineAnswers::Global().Count("EndFileOpen"), 1);
}

// Eight requests are made and nothing is pumped, so none of them has a page when the app goes.
// Each must still be answered: the message box with 2, the others with 0.
TEST_F(AppTest, WorkerRequestsStillQueuedWhenTheProgramEndsAreAnsweredOnceAsCancelled) {
  Start();
  ASSERT_EQ(started, 1);
  Answered::calls = 0;
  TCallbackZunte record;
  record.funcion = &Answered::Record;
  int object = 0;
  auto* owner = reinterpret_cast<TElementoGPS*>(&object);
  // The options and the file record are passed by address; as locals of the test they outlive both
  // the queue and the app.
  VectorS<DString> options(2, 2);
  options.Insert(DString("Car"));
  TOpenFileNameZunte file;
  FromWorker([&]() {
    PideMessageBox("Delete the track?", "Tracks", 4, 0, &record);
    PideInputText("Name", "Track name", "Morning", "", 0, 0);
    PideInputTime("1", "2", "3");
    PideAskRadio("Profile", "Which one?", &options, 0, 0);
    PideListas(owner, 0, 0, 0, "Tracks");
    PideProperties(owner, 2);
    PideAskGeoCode("Where?", 0x1, "");
    PideFileOpen(&file);
  });
  // The program ends before the UI thread took them.
  app.reset();
  for (const char* kind : {"EndMessageBox", "EndInputText", "EndAskRadio", "EndLists", "EndProperties",
                           "EndAskGeoCode", "EndFileOpen"}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(TEngineAnswers::Global().Pending(kind), 0);
    TEngineAnswer answer;
    ASSERT_TRUE(TEngineAnswers::Global().Last(kind, answer));
    EXPECT_EQ(answer.result, std::string(kind) == "EndMessageBox" ? 2 : 0);
  }
  // PideInputText and PideInputTime both answer as EndInputText, hence two for this kind.
  EXPECT_EQ(TEngineAnswers::Global().Count("EndInputText"), 2);
  EXPECT_EQ(TEngineAnswers::Global().Count("EndMessageBox"), 1);
  EXPECT_EQ(Answered::calls, 1);
  EXPECT_EQ(Answered::last, 2);
}

TEST_F(AppTest, TheWakeOfASlowProcessReadsTheQuittingFlagSafely) {
  // The worker of a slow process wakes the UI thread when its work ends,
  // while the UI thread may be quitting: the ThreadSanitizer build sees
  // whether that flag is shared safely.
  Start();
  ASSERT_EQ(started, 1);
  std::atomic<bool> release{false};
  ASSERT_TRUE(TProcesoLento::Inicia("Copying maps", [&release](TMonitorProc&) {
    // Relaxed on purpose: the flag must not order the two threads' work.
    while (!release.load(std::memory_order_relaxed)) std::this_thread::yield();
  }));
  // Sets the quitting flag on the UI thread while the worker is still held in its loop, so that
  // the worker's wake at the end meets it.
  Engine().Shutdown();
  release.store(true, std::memory_order_relaxed);
  // The worker's wake comes before the UI thread looks at the process again.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // The engine no longer ticks once quitting: the beat is the test's.
  for (int i = 0; i < 100 && TProcesoLento::EnCurso(); ++i) {
    app->engineInterface.OnTimerBeat();
    PumpFor(std::chrono::milliseconds(20));
  }
  EXPECT_FALSE(TProcesoLento::EnCurso());
  EXPECT_EQ(Engine().shuttingDown, 1);
}

namespace {

// A callback registered for the application that a worker is still inside
// while the application goes.
struct SlowCallback {
  // Tells the test it has been entered, stays inside for 150 ms, and then notes whether the app's
  // destruction had already returned.
  static bool Run(void*) {
    entered = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    endedBeforeTheApplicationWent = !applicationGone.load();
    return true;
  }
  // Lets the test wait until the worker is inside the callback; destroying the app earlier would
  // prove nothing.
  static std::atomic<bool> entered;
  // Set by the test right after app.reset() returns.
  static std::atomic<bool> applicationGone;
  // Starts as false, so a callback that did not get to its end fails the test as well.
  static std::atomic<bool> endedBeforeTheApplicationWent;
};
std::atomic<bool> SlowCallback::entered{false};
std::atomic<bool> SlowCallback::applicationGone{false};
std::atomic<bool> SlowCallback::endedBeforeTheApplicationWent{false};

}  // namespace

TEST_F(AppTest, TheApplicationGoesOnlyAfterTheCallbacksRunningForItHaveReturned) {
  Start();
  ASSERT_EQ(started, 1);
  // Registered with the app's pointer, which ties the callback to the app and obliges its
  // destruction to wait for calls in progress.
  EngineCallbacks().wakeUp.Set(&SlowCallback::Run, app.get());
  std::thread worker([]() { EngineCallbacks().wakeUp.Fire(); });
  while (!SlowCallback::entered.load()) std::this_thread::yield();
  // Must block for what is left of the 150 ms. If it returned early, applicationGone would be true
  // before the callback looks at it.
  app.reset();
  SlowCallback::applicationGone = true;
  worker.join();
  EXPECT_TRUE(SlowCallback::endedBeforeTheApplicationWent.load());
  EXPECT_FALSE(EngineCallbacks().wakeUp.IsSet());
}

TEST_F(AppTest, ARedrawRequestOfAWorkerPaintsUnderTheMainPage) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  Pump(300);
  // A quiet moment first, without a paint of the program's own, so that
  // the request's paint shows. (With other pages on top nothing is painted:
  // the same check as for the UI thread's requests.)
  const auto kWindow = std::chrono::milliseconds(150);
  int frames = Engine().FramesPainted();
  // Up to 20 windows of 150 ms, three seconds in all, and the first one without a paint ends the
  // wait. Otherwise frames still holds the latest count.
  for (int i = 0; i < 20; ++i) {
    PumpFor(kWindow);
    if (Engine().FramesPainted() == frames) break;
    frames = Engine().FramesPainted();
  }
  FromWorker([]() { EngineCallbacks().invalidate.Fire(true); });
  PumpFor(kWindow);
  // Not an exact count as on the UI thread: the worker's request is painted during the pump, where
  // the program may add frames of its own.
  EXPECT_GT(Engine().FramesPainted(), frames);
}

TEST_F(AppTest, WhetherTheMainMapShowsIsAnsweredOnEveryThread) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  Pump(200);
  // Returns the answer given on the UI thread first and the one given to a worker second; the two
  // must agree in each state.
  auto ask = []() {
    bool visible = false;
    FromWorker([&]() { visible = EngineCallbacks().isMainMapVisible.Fire(); });
    return std::make_pair(EngineCallbacks().isMainMapVisible.Fire(), visible);
  };
  EXPECT_EQ(ask(), std::make_pair(true, true));
  // The main page is still on top here: losing the focus alone is enough for the map to count as
  // not visible.
  Engine().hasFocus = 0;
  EXPECT_EQ(ask(), std::make_pair(false, false));
  Engine().hasFocus = 1;
  RecordingPage* menu = Open("pageMenu");
  EXPECT_EQ(ask(), std::make_pair(false, false));
  Engine().ClosePage(menu, true);
  EXPECT_EQ(ask(), std::make_pair(true, true));
}
