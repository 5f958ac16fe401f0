#include <filesystem>

#include "AppCommands.h"
#include "AppTesting.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/map/PageMain.h"

TEST(DataPagesEdit, RemovesTheFieldAsAWholeId) {
  struct Case {
    const char* before;
    int field;
    const char* after;
  };
  const Case cases[] = {
      {"name_1:21,47;name_2:21", 21, "name_1:47;name_2:"},
      {"a_1:21;b_1:47", 21, "a_1:;b_1:47"},
      {"a_1:47;21;b_1:5", 21, "a_1:47;86;b_1:5"},
      // Other ids that contain the digits stay.
      {"a_1:121,47,210;b_1:21", 21, "a_1:121,47,210;b_1:"},
      {"a_1:121;b_1:5", 21, "a_1:121;b_1:5"},
      {"", 21, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    EXPECT_STREQ(RemoveFieldFromDataPages(DString(c.before), c.field).Get_str(), c.after);
  }
}

TEST_F(AppTest, Command240EditsTheDataPagesAnswersAtOnceAndBroadcasts) {
  Start();
  ASSERT_EQ(started, 1);
  app->engineInterface.Config().dataPages.SetValor("p_1:121,21,47");
  RecordingPage* sender = Open("pageSender");
  TPDAUIEngineCommand reply(sender, "removed");
  EXPECT_EQ(app->ExecuteAppCommand(240, &reply, -1, nullptr, 0, 21), 1);
  EXPECT_STREQ(app->engineInterface.Config().dataPages.GetValor().Get_str(), "p_1:121,47");
  ASSERT_EQ(sender->Count("removed"), 1);
  EXPECT_EQ(sender->Find("removed")->result, 1);
  EXPECT_EQ(sender->Count("zunteEngine_datosModificados"), 1);
}

TEST_F(AppTest, ACommandThatAsksFirstActsOnlyWithForce) {
  Start();
  ASSERT_EQ(started, 1);
  RecordingPage* below = Open("pageBelow");
  const int pages = Engine().PageCount();
  EXPECT_EQ(app->ExecuteAppCommand(595, nullptr, -1, ""), 0);
  auto* question = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(Engine().PageCount(), pages + 1);
  EXPECT_STREQ(question->yesArgument.Get_str(), "force");
  // "yes" brings the command back with "force": it resets and closes the
  // pages above the first, then tells the user.
  TPDAUIEngineCommand yes(nullptr, "yes");
  question->OnCommand(yes);
  Pump(400);
  ASSERT_GE(Engine().PageCount(), 1);
  EXPECT_EQ(Engine().PageAt(0), below);
  auto* notice = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  ASSERT_NE(notice, nullptr);
  EXPECT_STREQ(notice->text.Get_str(), app->engineInterface.Get_Idioma_GPS(317).Get_str());
  // The question answered the engine library once.
  EXPECT_EQ(TEngineAnswers::Global().Count("EndMessageBox"), 1);
}

TEST_F(AppTest, CommandsWithoutTheirPageAnswerTheirReplyOnceWithZero) {
  Start();
  ASSERT_EQ(started, 1);
  RecordingPage* sender = Open("pageSender");
  for (int id : {12, 147, 2434, 1504}) {
    SCOPED_TRACE(id);
    sender->events.clear();
    TPDAUIEngineCommand reply(sender, "answer");
    reply.result = 9;
    EXPECT_EQ(app->ExecuteAppCommand(id, &reply, -1, nullptr), 0);
    ASSERT_EQ(sender->Count("answer"), 1);
    EXPECT_EQ(sender->Find("answer")->result, 0);
    EXPECT_EQ(Engine().TopPage(), sender);
  }
}

TEST_F(AppTest, ScreenshotsTakeTheFirstFreeNumber) {
  Start();
  ASSERT_EQ(started, 1);
  TempFolder shots;
  const std::u16string folder = zw_path::FromNative(shots.native());
  app->engineInterface.Config().screenshotFolders.SetValor(DString(folder.c_str()).Get_str());
  shots.Write("screenshot-1.png", "x");
  shots.Write("screenshot-2.png", "x");
  Pump(200);
  EXPECT_EQ(app->ExecuteAppCommand(550, nullptr, -1, nullptr), 1);
  EXPECT_TRUE(shots.Exists("screenshot-3.png"));
  EXPECT_EQ(shots.Read("screenshot-1.png"), "x");
  // A folder whose name is not plain ASCII is written to as it is named.
  const std::string accented = "Capturas \xC3\xB1";
  ASSERT_TRUE(std::filesystem::create_directory(shots.Native(accented)));
  app->engineInterface.Config().screenshotFolders.SetValor(DString(shots.Path(u"Capturas \u00F1").c_str()).Get_str());
  EXPECT_EQ(app->ExecuteAppCommand(550, nullptr, -1, nullptr), 1);
  EXPECT_TRUE(shots.Exists(accented + "/screenshot-1.png"));
}

TEST_F(AppTest, PostedCommandsRunLaterOnTheUiThread) {
  Start();
  ASSERT_EQ(started, 1);
  Open("pageBelow");
  TCommandZuntemapadv record(680, "later");
  std::thread worker([this, &record]() { EngineCallbacks().ejecutaComanda.Fire(&record, false); });
  worker.join();
  EXPECT_EQ(Engine().PageCount(), 1);
  Pump(300);
  auto* box = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  ASSERT_NE(box, nullptr);
  EXPECT_STREQ(box->text.Get_str(), "later");
}

TEST_F(AppTest, ACommandToRunNowFromAWorkerRunsLaterOnTheUiThread) {
  Start();
  ASSERT_EQ(started, 1);
  Open("pageBelow");
  TCommandZuntemapadv record(680, "now");
  int answer = -1;
  std::thread worker([&]() { answer = EngineCallbacks().ejecutaComanda.Fire(&record, true); });
  worker.join();
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(Engine().PageCount(), 1);
  Pump(300);
  auto* box = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  ASSERT_NE(box, nullptr);
  EXPECT_STREQ(box->text.Get_str(), "now");
}

TEST_F(AppTest, TheMenuKeyOverAQuestionLeavesItUnanswered) {
  Start();
  ASSERT_EQ(started, 1);
  Open("pageBelow");
  app->ShowMessageBox("Delete the track?", "Tracks", 0x1004, 0, nullptr, "");
  auto* box = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  ASSERT_NE(box, nullptr);
  for (const int id : {12, 3007}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(app->ExecuteAppCommand(id, nullptr, -1, nullptr), 1);
    Pump(150);
    EXPECT_EQ(Engine().TopPage(), box);
    EXPECT_EQ(box->resultCode, 0);
  }
  EXPECT_EQ(TEngineAnswers::Global().Count("EndMessageBox"), 0);
}

TEST_F(AppTest, CommandsThatTalkToOpenPages) {
  Start();
  ASSERT_EQ(started, 1);
  RecordingPage* top = Open("pageTop");
  struct Case {
    int id;
    const char* event;
    int result;
  };
  const Case cases[] = {{11, "cancel", 1}, {2445, "showToolsMenu", 0}, {2447, "centerOrShowDataPage", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(app->ExecuteAppCommand(c.id, nullptr, -1, nullptr), c.result);
    EXPECT_EQ(top->Count(c.event), 1);
  }
}

TEST_F(AppTest, TheQuitQuestionIsNeverAskedTwiceAndNotWhileLocked) {
  Start();
  ASSERT_EQ(started, 1);
  app->ExecuteAppCommand(506, nullptr, -1, nullptr);
  auto* question = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->type, 5);
  app->ExecuteAppCommand(506, nullptr, -1, nullptr);
  EXPECT_EQ(Engine().PageCount(), 1);
  TPDAUIEngineCommand cancel(nullptr, "cancel");
  question->OnCommand(cancel);
  Pump(300);
  EXPECT_EQ(Engine().PageCount(), 0);
  Engine().locked = 1;
  app->ExecuteAppCommand(506, nullptr, -1, nullptr);
  EXPECT_EQ(Engine().PageCount(), 0);
  Engine().locked = 0;
}

TEST_F(AppTest, ScreenModeToggleAnswersAtOnce) {
  Start();
  ASSERT_EQ(started, 1);
  TConfig& config = app->engineInterface.Config();
  config.screenMode.SetValor(1);
  RecordingPage* sender = Open("pageSender");
  TPDAUIEngineCommand reply(sender, "toggled");
  app->ExecuteAppCommand(128, &reply, -1, nullptr);
  EXPECT_EQ(config.screenMode.GetValor(), 3);
  ASSERT_NE(sender->Find("toggled"), nullptr);
  EXPECT_EQ(sender->Find("toggled")->result, 1);
  app->ExecuteAppCommand(128, nullptr, -1, nullptr);
  EXPECT_EQ(config.screenMode.GetValor(), 1);
}

TEST_F(AppTest, MapViewCommandsRouteTheirReplyThroughThePageAboveTheSender) {
  Start();
  ASSERT_EQ(started, 1);
  const int kMapCommand = 101;
  RecordingPage* sender = Open("pageSender");
  // On top: answered at once.
  TPDAUIEngineCommand now(sender, "zoomed");
  app->ExecuteAppCommand(kMapCommand, &now, -1, nullptr);
  EXPECT_EQ(sender->Count("zoomed"), 1);

  // Below a page without a return event: answered when that page closes.
  RecordingPage* above = Open("pageAbove");
  TPDAUIEngineCommand later(sender, "zoomedLater");
  app->ExecuteAppCommand(kMapCommand, &later, -1, nullptr);
  EXPECT_EQ(sender->Count("zoomedLater"), 0);
  above->Close(1);
  Pump(300);
  ASSERT_EQ(sender->Count("zoomedLater"), 1);
  EXPECT_EQ(sender->Find("zoomedLater")->result, 1);

  // Below a page that has its own return event: that page is told.
  RecordingPage* named = Open("pageNamed");
  named->returnEvent.name = "namedDone";
  TPDAUIEngineCommand told(sender, "zoomedNamed");
  app->ExecuteAppCommand(kMapCommand, &told, -1, nullptr);
  EXPECT_EQ(named->Count("zoomedNamed"), 1);
  EXPECT_EQ(sender->Count("zoomedNamed"), 0);

  // A sender that is not open: nobody is answered.
  RecordingPage gone(&Engine(), "pageGone");
  TPDAUIEngineCommand lost(&gone, "lost");
  app->ExecuteAppCommand(kMapCommand, &lost, -1, nullptr);
  EXPECT_EQ(named->Count("lost"), 0);
  EXPECT_EQ(sender->Count("lost"), 0);
  EXPECT_TRUE(named->returnEvent.name.Strcmp("namedDone") == 0);
}
