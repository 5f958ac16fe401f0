/*
 * Checks how requests reach a started application and what it does with them: command texts handed
 * straight to OnEngineCommand, callbacks fired by the engine library, closures queued from other
 * threads, and key presses. Recording pages stand on the page stack and log the events they get,
 * so a test reads the outcome from that log, from the stack's height or top page, or from the
 * handled flag. Whatever a worker thread asks for is only queued. Those tests therefore join the
 * worker first and then pump the UI thread, and a check made before the pump sees nothing done
 * yet.
 */
#include "AppCallbacks.h"
#include "AppTesting.h"
#include "ComandasZuntemap.h"
#include "TestPeer.h"
#include "ThreadITV.h"
#include "VisorPocket.h"
#include "zw_display.h"
#include "pages/dialogs/PageBlocker.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/dialogs/PageUIEngineStatus.h"
#include "pages/map/PageMain.h"


// The command text splits at its first comma only: "680,svc,x" runs command 680 with "svc,x". An
// argument inside the text wins over the separate one, so "680,a" shows "a" and not "ignored";
// without a comma the separate argument is used.
TEST_F(AppTest, EngineCommandTextsRunTheirCommandWithTheirArgument) {
  Start();
  ASSERT_EQ(started, 1);
  RecordingPage* below = Open("pageBelow");
  struct Case {
    const char* name;
    const char* argument;
    const char* shown;  // the text of the message box that command 680 opens
  };
  const Case cases[] = {
      {"ZunteEngCommand:680,svc,x", "", "svc,x"},
      {"ZunteEngCommand:680", "force", "force"},
      {"ZunteEngCommand:680,a", "ignored", "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Counted anew for each case, because the message boxes of the earlier cases stay open and the
    // stack grows by one each round.
    const size_t pages = Engine().PageCount();
    // 7 is neither of the two answers, so a call that leaves the flag alone cannot pass for one
    // that wrote 1.
    uint8_t handled = 7;
    app->OnEngineCommand(DString(c.name), DString(c.argument), -1, &handled, nullptr);
    EXPECT_EQ(handled, 1);
    ASSERT_EQ(static_cast<size_t>(Engine().PageCount()), pages + 1);
    auto* box = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->text.Get_str(), c.shown);
  }
  (void)below;
}

TEST_F(AppTest, EngineCommandVocabulary) {
  Start();
  ASSERT_EQ(started, 1);
  // Starts as the opposite of the expected answer: an unknown name must write 0, not merely leave
  // the flag as it was.
  uint8_t handled = 1;
  app->OnEngineCommand(DString("somethingElse"), DString(), 0, &handled, nullptr);
  EXPECT_EQ(handled, 0);

  // OnRoadMode works as a question: handled carries back the road mode setting, 1 while it is on
  // and 0 while it is off. The second call starts from the 1 left by the first, so its 0 must have
  // been written.
  app->engineInterface.Config().roadMode.SetValor(1);
  handled = 0;
  app->OnEngineCommand(DString("ZunteEngCommand:OnRoadMode"), DString(), 0, &handled, nullptr);
  EXPECT_EQ(handled, 1);
  app->engineInterface.Config().roadMode.SetValor(0);
  app->OnEngineCommand(DString("ZunteEngCommand:OnRoadMode"), DString(), 0, &handled, nullptr);
  EXPECT_EQ(handled, 0);

  // With the keys locked only the lock's own commands pass.
  Engine().locked = 1;
  handled = 7;
  const int pages = Engine().PageCount();
  app->OnEngineCommand(DString("ZunteEngCommand:680,blocked"), DString(), 0, &handled, nullptr);
  // A command refused by the lock leaves the flag untouched, which differs from the 0 written for
  // an unknown name.
  EXPECT_EQ(handled, 7);
  EXPECT_EQ(Engine().PageCount(), pages);
  app->OnEngineCommand(DString("ZunteEngCommand:551"), DString(), 0, &handled, nullptr);
  EXPECT_EQ(handled, 1);
  // 551 over locked keys unlocks them.
  EXPECT_EQ(Engine().locked, 0);

  // Taken after the locked part, so that the count rests only on the pages present now. Of the two
  // pages opened next, one close event may take just one: before + 2 becomes before + 1.
  const int before = Engine().PageCount();
  RecordingPage* a = Open("pageA");
  RecordingPage* b = Open("pageB");
  (void)a;
  (void)b;
  EXPECT_EQ(Engine().PageCount(), before + 2);
  app->OnEngineCommand(DString("zunteEngine_closeLastPage"), DString(), 0, &handled, nullptr);
  Pump(300);
  EXPECT_EQ(Engine().PageCount(), before + 1);
}

TEST_F(AppTest, DataModifiedBroadcastReachesEveryPageBottomUpWithOneRedraw) {
  Start();
  ASSERT_EQ(started, 1);
  std::vector<std::string> order;
  RecordingPage* a = Open("pageA");
  RecordingPage* b = Open("pageB");
  RecordingPage* c = Open("pageC");
  Pump(300);
  // Read after the pump, so that frames painted for the opening pages are not counted against the
  // broadcast.
  const int framesBefore = Engine().FramesPainted();
  for (RecordingPage* p : {a, b, c}) {
    // The page pointer is captured by value because each handler must report its own page after
    // the loop variable has moved on.
    p->onEvent = [&order, p, this](TPDAUIEngineCommand& e) {
      if (e.name.Strcmp("zunteEngine_datosModificados") != 0) return;
      order.push_back(p->id.Get_str());
      // Every page asks for a redraw while it reacts.
      Engine().Invalidate(1);
    };
  }
  int element = 0;
  // The two flags travel together in the event's y (0x10 | 0x4 is 0x14) and the element's address
  // in its data.
  app->BroadcastDataModified(&element, 0x10 | 0x4);
  EXPECT_EQ(order, (std::vector<std::string>{"pageA", "pageB", "pageC"}));
  const TPDAUIEngineCommand& event = c->events.back();
  EXPECT_STREQ(event.argument.Get_str(), "DM_loadAnim");
  EXPECT_EQ(event.y, 0x14);
  EXPECT_EQ(event.data, &element);
  // No hold on redraws may outlast the broadcast. During it three pages ask for a redraw, yet at
  // most one frame may be painted.
  EXPECT_EQ(TTestPeer::Paint(Engine()).held, 0);
  EXPECT_LE(Engine().FramesPainted() - framesBefore, 1);

  // Nobody asks: no redraw.
  for (RecordingPage* p : {a, b, c}) p->onEvent = nullptr;
  const int framesQuiet = Engine().FramesPainted();
  app->BroadcastDataModified(nullptr, 0);
  EXPECT_EQ(Engine().FramesPainted(), framesQuiet);
}

TEST_F(AppTest, APageThatClosesOthersDuringTheBroadcastEndsTheWalkSafely) {
  Start();
  ASSERT_EQ(started, 1);
  RecordingPage* a = Open("pageA");
  Open("pageB");
  // The bottom page hears the event first and closes the one above it, which the walk has not
  // reached yet. The walk must cope with a stack that shrinks under it.
  a->onEvent = [this](TPDAUIEngineCommand& e) {
    if (e.name.Strcmp("zunteEngine_datosModificados") == 0) Engine().ClosePage(Engine().TopPage(), true);
  };
  app->BroadcastDataModified(nullptr, 0);
  EXPECT_EQ(Engine().PageCount(), 1);
}

TEST_F(AppTest, GraphDataReachesThePagesByTheirIdsWhateverTheCase) {
  Start();
  ASSERT_EQ(started, 1);
  RecordingPage* polivalent = Open("pagePolivalentData");
  RecordingPage* other = Open("pageOther");
  // Written in lower case on purpose: the page must be found by its id without regard to case.
  RecordingPage* chart = Open("pagetrackgraph");
  app->BroadcastGraphData();
  EXPECT_EQ(polivalent->Count("zunteEngine_loadGraphData"), 1);
  EXPECT_EQ(chart->Count("zunteEngine_loadGraphData"), 1);
  EXPECT_EQ(other->Count("zunteEngine_loadGraphData"), 0);
}

TEST_F(AppTest, DataModifiedFromAWorkerIsPostedAndBroadcastLaterWithoutLoadAnimation) {
  Start();
  ASSERT_EQ(started, 1);
  RecordingPage* page = Open("pageA");
  Pump(200);
  // Fifty notices from the worker while the UI thread waits in join: none may reach the page
  // before the pump, and afterwards they arrive as one or two events instead of fifty.
  std::thread worker([this]() {
    for (int i = 0; i < 50; ++i) EngineCallbacks().datosModif.Fire(nullptr, 0x10);
  });
  worker.join();
  EXPECT_EQ(page->Count("zunteEngine_datosModificados"), 0);
  Pump(300);
  // The queue keeps one pending event of the name.
  ASSERT_GE(page->Count("zunteEngine_datosModificados"), 1);
  EXPECT_LE(page->Count("zunteEngine_datosModificados"), 2);
  EXPECT_STREQ(page->events.back().argument.Get_str(), "");
  // On the UI thread, without bit 4, at once and with the flags.
  AppCallbackDatosModif(app.get(), nullptr, 0x10);
  EXPECT_STREQ(page->events.back().argument.Get_str(), "DM_loadAnim");
}

TEST_F(AppTest, CloseRequestsOfTheEngineLibraryArePostedAndRunOnTheUiThread) {
  Start();
  ASSERT_EQ(started, 1);
  Open("pageA");
  // Index 0 with one page open: nothing.
  EngineCallbacks().closePage.Fire(0, nullptr, nullptr);
  Pump(250);
  EXPECT_EQ(Engine().PageCount(), 1);
  Open("pageB");
  Open("pageC");
  // With a page id given, that page is closed and the index of 0 does not matter: pageC goes, and
  // pageB stays at position 1.
  std::thread worker([]() { EngineCallbacks().closePage.Fire(0, "pageC", nullptr); });
  worker.join();
  Pump(300);
  ASSERT_EQ(Engine().PageCount(), 2);
  EXPECT_EQ(Engine().PageAt(1)->id.Strcmp("pageB"), 0);
  Open("pageC");
  Pump(100);
  // Index -1 without an id closes everything above the first page, so three pages become one.
  EngineCallbacks().closePage.Fire(-1, nullptr, nullptr);
  Pump(300);
  EXPECT_EQ(Engine().PageCount(), 1);
}

TEST_F(AppTest, APageThatThrowsDuringTheBroadcastLeavesRedrawsFree) {
  Start();
  ASSERT_EQ(started, 1);
  RecordingPage* page = Open("pageA");
  page->onEvent = [](TPDAUIEngineCommand& e) {
    if (e.name.Strcmp("zunteEngine_datosModificados") == 0) throw std::runtime_error("page failed");
  };
  // The exception reaches the caller, so the hold on redraws has to be released while the stack
  // unwinds; otherwise the count checked next would stay above zero.
  EXPECT_THROW(app->BroadcastDataModified(nullptr, 0), std::runtime_error);
  EXPECT_EQ(TTestPeer::Paint(Engine()).held, 0);
}

TEST_F(AppTest, AFailingRequestFromAWorkerLeavesTheOthersToRun) {
  Start();
  ASSERT_EQ(started, 1);
  int ran = 0;
  std::thread worker([this, &ran]() {
    // The first request throws when the UI thread runs it. The exception must end there, without
    // dropping the request queued behind it.
    app->RunOnUiThread([]() { throw std::runtime_error("request failed"); });
    app->RunOnUiThread([&ran]() { ++ran; });
  });
  worker.join();
  Pump(300);
  EXPECT_EQ(ran, 1);
}

// A worker may ask before the UI engine exists: its requests run, in
// order, once the engine is there, and each exactly once.
TEST_F(AppTest, RequestsQueuedBeforeTheUiEngineExistsRunOnceItDoes) {
  // Constructed but not yet initialised, so there is no engine to wake and the requests have to
  // wait in the application until Init has made one.
  app = std::make_unique<TestApp>(u"", false);
  ASSERT_EQ(app->Engine(), nullptr);
  std::vector<int> ran;
  std::thread worker([this, &ran]() {
    app->RunOnUiThread([&ran]() { ran.push_back(1); });
    app->RunOnUiThread([&ran]() { ran.push_back(2); });
  });
  worker.join();
  started = app->Init();
  ASSERT_EQ(started, 1);
  Pump(300);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  // Queued again once the engine runs: the UI thread is woken as usual.
  std::thread later([this, &ran]() { app->RunOnUiThread([&ran]() { ran.push_back(3); }); });
  later.join();
  Pump(300);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(AppTest, ACapturedImageGoesToTheMapViewsImagePicker) {
  Start();
  ASSERT_EQ(started, 1);
  uint8_t handled = 7;
  app->OnEngineCommand(DString("ProcessCapturedImage:/photos/IMG 1.jpg"), DString(), 0, &handled, nullptr);
  // The path is everything after the colon, spaces included. The flag keeps its 7: the image is
  // taken over, but the command is not reported as handled.
  EXPECT_EQ(handled, 7);
  EXPECT_STREQ(app->engineInterface.visor->ImagenElegida().Get_str(), "/photos/IMG 1.jpg");
}

TEST_F(AppTest, TheMainPageStaysTheApplicationsWhenItClosesAndShowsAgain) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  TPageMain* main = app->MainPage();
  // Lets the test ask whether the page still exists without touching the page itself, which may be
  // gone by then.
  TPDAUIEngineElementPage::Watch alive(main);
  // Opened without waiting, the main page is still the application's: its
  // closing must not free it under the application.
  main->Close(0);
  Pump(300);
  ASSERT_TRUE(alive.PageAlive());
  // Off the stack yet still alive; the show event then puts the same object back on top, not a new
  // page.
  EXPECT_EQ(Engine().IndexOfPage(main), -1);
  Engine().PostEvent(TPDAUIEngineCommand(nullptr, "zunteEngine_showMainPage"));
  Pump(300);
  EXPECT_EQ(Engine().TopPage(), main);
  // The application deletes it once, as it goes.
  app.reset();
  EXPECT_FALSE(alive.PageAlive());
}

// The commands that still run over locked keys are one list, asked the same
// by a command text and by a key's command.
TEST_F(AppTest, TheLockListIsOneAndAnswersIdsAndCommandTexts) {
  struct Case {
    const char* text;
    bool runs;
  };
  const Case cases[] = {{"ZunteEngCommand:548", true},     {"ZunteEngCommand:549", true},
                        {"ZunteEngCommand:551", true},     {"ZunteEngCommand:577", true},
                        {"ZunteEngCommand:2439", true},    {"ZunteEngCommand:3221", false},
                        {"ZunteEngCommand:551,text", false}, {"ZunteEngCommand:12", false},
                        {"ZunteEngCommand:680", false},    {"ZunteEngCommand:551x", false},
                        {"ZunteEngCommand:", false},       {"551", false},
                        {"scrollUp", false},               {"", false}};
  // The whole text has to match: "ZunteEngCommand:551" runs, while the same id with an argument,
  // with a trailing letter or without its prefix does not.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TWayfenApp::CommandTextRunsWhileLocked(DString(c.text)), c.runs);
  }
  // The engine-command road passes three more of the engine library's own.
  EXPECT_TRUE(TWayfenApp::RunsWhileLocked(kCmdLockKeys));
  for (int32_t id : kCmdsEngineWhileLocked) EXPECT_TRUE(TWayfenApp::RunsWhileLocked(id)) << id;
  EXPECT_FALSE(TWayfenApp::RunsWhileLocked(kCmdLowStorage));
}

TEST_F(AppTest, OverLockedKeysOnlyTheListedCommandsRunByEventAndByKey) {
  Start();
  ASSERT_EQ(started, 1);
  Engine().locked = 1;
  const int pages = Engine().PageCount();
  // The engine-command road: 680 (a warning box) is refused, 577 (the UI
  // engine's status) runs.
  uint8_t handled = 7;
  app->OnEngineCommand(DString("ZunteEngCommand:680,refused"), DString(), 0, &handled, nullptr);
  EXPECT_EQ(handled, 7);
  EXPECT_EQ(Engine().PageCount(), pages);
  app->OnEngineCommand(DString("ZunteEngCommand:577"), DString(), 0, &handled, nullptr);
  EXPECT_EQ(handled, 1);
  ASSERT_NE(dynamic_cast<TPageUIEngineStatus*>(Engine().TopPage()), nullptr);
  // Closed again so that the status page found at the end can only come from the key press.
  Engine().TopPage()->Close(0);
  Pump(100);
  ASSERT_EQ(Engine().PageCount(), pages);

  // The keys' road: the same two commands on two keys.
  constexpr int kRefusedKey = 0x7A;
  constexpr int kListedKey = 0x7B;
  const struct {
    int key;
    const char* command;
  } keys[] = {{kRefusedKey, "ZunteEngCommand:680,refused"}, {kListedKey, "ZunteEngCommand:577"}};
  for (const auto& k : keys) {
    TPDAUIEngineKeysManager::TKeyDefinition definition;
    definition.key = k.key;
    definition.when = TPDAUIEngineKeysManager::kPress;
    definition.command = k.command;
    Engine().keysManager.definitions.Insert(definition);
  }
  zw_display::KeyDown(app->mainWindow, kRefusedKey);
  zw_display::KeyUp(app->mainWindow, kRefusedKey);
  Pump(150);
  // Refused: no warning box; the locked keys' notice instead.
  EXPECT_EQ(dynamic_cast<TPageMessageBox*>(Engine().TopPage()), nullptr);
  auto* notice = dynamic_cast<TPageBlocker*>(Engine().TopPage());
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->GetMode(), TPageBlocker::kNotice);
  EXPECT_EQ(Engine().locked, 1);
  // The keys are still locked and the notice is still open here; the listed command opens its page
  // above it all the same.
  zw_display::KeyDown(app->mainWindow, kListedKey);
  zw_display::KeyUp(app->mainWindow, kListedKey);
  Pump(150);
  EXPECT_NE(dynamic_cast<TPageUIEngineStatus*>(Engine().TopPage()), nullptr);
}
