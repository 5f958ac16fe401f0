/*
 * Runs numbered application commands through ExecuteAppCommand and ExecuteCommand on a started
 * application, then checks the page stack, the settings, the events a page recorded and what the
 * map view logged. The application handles some commands itself and passes others to the map view,
 * whose results and side effects a test sets beforehand. A reply names a receiver page and an
 * event, and it arrives either during the call or when a page closes, which is why events are
 * counted before and after closing. A page closed in the normal way leaves the stack once the loop
 * is pumped, so Pump stands between such steps. Two text helpers are tested without an
 * application.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <utility>

#include "AppCommands.h"
#include "AppTesting.h"
#include "ComandasZuntemap.h"
#include "TestPeer.h"
#include "GeoCode.h"
#include "VisorPocket.h"
#include "pages/dialogs/PageBlocker.h"
#include "pages/dialogs/PageChooseLanguage.h"
#include "pages/dialogs/PageInputSaveFiles.h"
#include "pages/dialogs/PageListas.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/search/PageMenuAddress.h"
#include "pages/places/PageMenuPOIS.h"
#include "VisorPocket.h"
#include "pages/map/PageMain.h"
#include "pages/map/PageMap.h"

// Works on plain text, with no application. Entries are separated by semicolons, and each holds a
// key, a colon and ids separated by commas. Removing 21 from "name_1:21,47;name_2:21" gives
// "name_1:47;name_2:": the comma goes with the id, and an entry that loses its last id keeps its
// key and colon.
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
    // Names the input in a failure message, because one expectation serves all the rows.
    SCOPED_TRACE(c.before);
    EXPECT_STREQ(RemoveFieldFromDataPages(DString(c.before), c.field).Get_str(), c.after);
  }
}

// The field id travels as the second value of the last argument. Exactly one of the two settings
// may change: either "p_1:21,47" becomes "p_1:47" or "a_1:21,5" becomes "a_1:5", and the other
// keeps its 21.
TEST_F(AppTest, Command240EditsTheDataPagesThatTheDataPagesRead) {
  Start();
  ASSERT_EQ(started, 1);
  TConfig& config = app->engineInterface.Config();
  // The data bar reads the setting the engine library's ANT+ switch picks;
  // the other configured switch does not change which one that is.
  for (const bool selector : {false, true}) {
    SCOPED_TRACE(selector ? "selector on" : "selector off");
    config.dataPagesSelector.SetValor(selector);
    // Both settings are written again in each round, because the round before has removed the
    // field from one of them.
    config.dataPages.SetValor("p_1:21,47");
    config.dataPagesAntPlus.SetValor("a_1:21,5");
    // Asked after the selector is set, so the expectations follow the engine's own answer instead
    // of assuming that the selector decides it.
    const bool antPlus = app->engineInterface.IsANTPlus();
    EXPECT_EQ(app->ExecuteAppCommand(kCmdRemoveDataField, nullptr, -1, nullptr, {.second = 21}), 1);
    EXPECT_STREQ(config.dataPages.GetValor().Get_str(), antPlus ? "p_1:21,47" : "p_1:47");
    EXPECT_STREQ(config.dataPagesAntPlus.GetValor().Get_str(), antPlus ? "a_1:5" : "a_1:21,5");
  }
  // The last round leaves the selector on, so it is switched off again before the test ends.
  config.dataPagesSelector.SetValor(false);
}

// Expects the ordinary dataPages setting to be the one in use. From "p_1:121,21,47" the whole id
// 21 goes while 121 stays. The sender hears both its own reply and the broadcast of changed data
// without a Pump, so both are sent inside the call.
TEST_F(AppTest, Command240EditsTheDataPagesAnswersAtOnceAndBroadcasts) {
  Start();
  ASSERT_EQ(started, 1);
  app->engineInterface.Config().dataPages.SetValor("p_1:121,21,47");
  RecordingPage* sender = Open("pageSender");
  TPDAUIEngineCommand reply(sender, "removed");
  EXPECT_EQ(app->ExecuteAppCommand(kCmdRemoveDataField, &reply, -1, nullptr, {.second = 21}), 1);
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
  // The argument is empty, so nothing has been confirmed yet: the command returns 0 and puts one
  // question on top of the page below.
  EXPECT_EQ(app->ExecuteAppCommand(kCmdResetSettings, nullptr, -1, ""), 0);
  auto* question = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(Engine().PageCount(), pages + 1);
  // The box keeps the argument for the second run. Without it the repeated command would ask again
  // instead of acting.
  EXPECT_STREQ(question->yesArgument.Get_str(), "force");
  // "yes" brings the command back with "force": it resets and closes the
  // pages above the first, then tells the user.
  TPDAUIEngineCommand yes(nullptr, "yes");
  // Hands the answer to the box directly, in place of a tap on its button. The command then comes
  // back while the loop is pumped.
  question->OnCommand(yes);
  Pump(400);
  ASSERT_GE(Engine().PageCount(), 1);
  EXPECT_EQ(Engine().PageAt(0), below);
  auto* notice = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  ASSERT_NE(notice, nullptr);
  EXPECT_STREQ(notice->text.Get_str(), app->engineInterface.Get_Idioma_GPS(317).Get_str());
  // The question was the command's own: the engine library, which asked
  // nothing, hears no answer.
  EXPECT_EQ(TEngineAnswers::Global().Count("EndMessageBox"), 0);
}

// A command the application does not run itself goes to the map view, which
// is told to refuse it here: the caller's reply hears 0 once and no page opens.
TEST_F(AppTest, ACommandOfNoPageGoesToTheMapViewAndAnswersItsReplyOnce) {
  Start();
  ASSERT_EQ(started, 1);
  RecordingPage* sender = Open("pageSender");
  ASSERT_NE(app->engineInterface.visor, nullptr);
  // Sets the map view's answer before the command runs. Id 99999 has no row in the application, so
  // this 0 is what the caller gets back.
  app->engineInterface.visor->SetResultadoComanda(99999, 0);
  TPDAUIEngineCommand reply(sender, "answer");
  // Starts at a value the command does not give, so the 0 checked below must have been written by
  // the command.
  reply.result = 9;
  EXPECT_EQ(app->ExecuteAppCommand(99999, &reply, -1, nullptr), 0);
  ASSERT_EQ(sender->Count("answer"), 1);
  EXPECT_EQ(sender->Find("answer")->result, 0);
  EXPECT_EQ(Engine().TopPage(), sender);
}

// The number is found by looking at the files in the folder: with 1 and 2 taken the next shot is
// screenshot-3.png, and the existing files are not overwritten.
TEST_F(AppTest, ScreenshotsTakeTheFirstFreeNumber) {
  Start();
  ASSERT_EQ(started, 1);
  TempFolder shots;
  // The native path goes through UTF-16 into the engine's string type, which is the form in which
  // the setting is stored.
  const std::u16string folder = zw_path::FromNative(shots.native());
  app->engineInterface.Config().screenshotFolders.SetValor(DString(folder.c_str()).Get_str());
  shots.Write("screenshot-1.png", "x");
  shots.Write("screenshot-2.png", "x");
  Pump(200);
  EXPECT_EQ(app->ExecuteAppCommand(kCmdScreenshot, nullptr, -1, nullptr), 1);
  EXPECT_TRUE(shots.Exists("screenshot-3.png"));
  EXPECT_EQ(shots.Read("screenshot-1.png"), "x");
  // A folder whose name is not plain ASCII is written to as it is named.
  const std::string accented = "Capturas \xC3\xB1";
  ASSERT_TRUE(std::filesystem::create_directory(shots.Native(accented)));
  // The same folder name in its UTF-16 spelling: the bytes C3 B1 used to create the folder are the
  // UTF-8 form of U+00F1. If the two did not match, the shot would land elsewhere and the check
  // below would fail.
  app->engineInterface.Config().screenshotFolders.SetValor(DString(shots.Path(u"Capturas \u00F1").c_str()).Get_str());
  // The numbering belongs to the folder and not to the session, so the first shot in this empty
  // folder is number 1 again.
  EXPECT_EQ(app->ExecuteAppCommand(kCmdScreenshot, nullptr, -1, nullptr), 1);
  EXPECT_TRUE(shots.Exists(accented + "/screenshot-1.png"));
}

// Fires the callback from a second thread with false, which asks for a later run. Pages belong to
// the UI thread, so the command has to wait until that thread pumps its loop.
TEST_F(AppTest, PostedCommandsRunLaterOnTheUiThread) {
  Start();
  ASSERT_EQ(started, 1);
  Open("pageBelow");
  TCommandZuntemapadv record(kCmdLowStorage, "later");
  std::thread worker([this, &record]() { EngineCallbacks().ejecutaComanda.Fire(&record, false); });
  worker.join();
  // The worker has already ended here, so a count of 1 shows that its call opened nothing by
  // itself.
  EXPECT_EQ(Engine().PageCount(), 1);
  Pump(300);
  auto* box = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  ASSERT_NE(box, nullptr);
  EXPECT_STREQ(box->text.Get_str(), "later");
}

// Passing true asks for the command to run during the call, but a worker thread may not open
// pages. The call returns 0, and the command runs on the UI thread at the next Pump, as a posted
// one does.
TEST_F(AppTest, ACommandToRunNowFromAWorkerRunsLaterOnTheUiThread) {
  Start();
  ASSERT_EQ(started, 1);
  Open("pageBelow");
  TCommandZuntemapadv record(kCmdLowStorage, "now");
  // Set to -1 so that the 0 checked below must come from the callback. Joining the worker first
  // makes the value safe to read here.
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

// The question is one the engine library asked for, so an answer would be counted as
// EndMessageBox. Both menu keys are taken, with result 1, yet the box stays on top with result
// code 0 and no answer goes out.
TEST_F(AppTest, TheMenuKeyOverAQuestionLeavesItUnanswered) {
  Start();
  ASSERT_EQ(started, 1);
  Open("pageBelow");
  app->ShowRequestedMessageBox("Delete the track?", "Tracks", 0x1004, 0, nullptr);
  auto* box = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  ASSERT_NE(box, nullptr);
  for (const int id : {kCmdMenu, kCmdPagedMenu}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(app->ExecuteAppCommand(id, nullptr, -1, nullptr), 1);
    // Gives a close that the key might have started the time to finish, so that the checks below
    // would notice it.
    Pump(150);
    EXPECT_EQ(Engine().TopPage(), box);
    EXPECT_EQ(box->resultCode, 0);
  }
  EXPECT_EQ(TEngineAnswers::Global().Count("EndMessageBox"), 0);
}

// These commands open nothing. Each is turned into a named event for the page on top, and the
// return value differs: back gives 1, the other two give 0 although their event was delivered.
TEST_F(AppTest, CommandsThatTalkToOpenPages) {
  Start();
  ASSERT_EQ(started, 1);
  RecordingPage* top = Open("pageTop");
  struct Case {
    int id;
    const char* event;
    int result;
  };
  const Case cases[] = {{kCmdBack, "cancel", 1},
                        {kCmdTools, "showToolsMenu", 0},
                        {kCmdCentreOrData, "centerOrShowDataPage", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(app->ExecuteAppCommand(c.id, nullptr, -1, nullptr), c.result);
    EXPECT_EQ(top->Count(c.event), 1);
  }
}

// Quitting opens a question of type 5. A second quit while it is open must not stack another, so
// the count stays at 1, and after cancel it drops to 0.
TEST_F(AppTest, TheQuitQuestionIsNeverAskedTwiceAndNotWhileLocked) {
  Start();
  ASSERT_EQ(started, 1);
  app->ExecuteAppCommand(kCmdQuit, nullptr, -1, nullptr);
  auto* question = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->type, 5);
  app->ExecuteAppCommand(kCmdQuit, nullptr, -1, nullptr);
  EXPECT_EQ(Engine().PageCount(), 1);
  TPDAUIEngineCommand cancel(nullptr, "cancel");
  question->OnCommand(cancel);
  Pump(300);
  EXPECT_EQ(Engine().PageCount(), 0);
  // The lock is set by hand. With it on, the same command that opened a question above opens
  // nothing.
  Engine().locked = 1;
  app->ExecuteAppCommand(kCmdQuit, nullptr, -1, nullptr);
  EXPECT_EQ(Engine().PageCount(), 0);
  // The lock is engine state and not part of a page, so it has to be cleared by hand too.
  Engine().locked = 0;
}

// The command switches between modes 1 and 3: the first run goes from 1 to 3, the second from 3
// back to 1. The reply is there without a Pump, so it is sent during the call.
TEST_F(AppTest, ScreenModeToggleAnswersAtOnce) {
  Start();
  ASSERT_EQ(started, 1);
  TConfig& config = app->engineInterface.Config();
  config.screenMode.SetValor(1);
  RecordingPage* sender = Open("pageSender");
  TPDAUIEngineCommand reply(sender, "toggled");
  app->ExecuteAppCommand(kCmdFullScreen, &reply, -1, nullptr);
  EXPECT_EQ(config.screenMode.GetValor(), 3);
  ASSERT_NE(sender->Find("toggled"), nullptr);
  EXPECT_EQ(sender->Find("toggled")->result, 1);
  app->ExecuteAppCommand(kCmdFullScreen, nullptr, -1, nullptr);
  EXPECT_EQ(config.screenMode.GetValor(), 1);
}

// Where the reply goes depends on the sender's place in the page stack when the command ends. The
// four parts use the same command and change just that place, or the return event of the page
// above.
TEST_F(AppTest, MapViewCommandsRouteTheirReplyThroughThePageAboveTheSender) {
  Start();
  ASSERT_EQ(started, 1);
  const int kMapCommand = kCmdZoomIn;
  RecordingPage* sender = Open("pageSender");
  // On top: answered at once.
  TPDAUIEngineCommand now(sender, "zoomed");
  app->ExecuteAppCommand(kMapCommand, &now, -1, nullptr);
  EXPECT_EQ(sender->Count("zoomed"), 1);

  // Below a page without a return event: answered when that page closes.
  RecordingPage* above = Open("pageAbove");
  TPDAUIEngineCommand later(sender, "zoomedLater");
  app->ExecuteAppCommand(kMapCommand, &later, -1, nullptr);
  // Nothing yet: the reply now waits on the page above and is delivered by closing it.
  EXPECT_EQ(sender->Count("zoomedLater"), 0);
  above->Close(1);
  Pump(300);
  ASSERT_EQ(sender->Count("zoomedLater"), 1);
  EXPECT_EQ(sender->Find("zoomedLater")->result, 1);

  // Below a page that has its own return event: that page is told.
  RecordingPage* named = Open("pageNamed");
  // Having a return event of its own is what sets this page apart from the one before. The reply
  // must not overwrite it, which the last check of this test confirms.
  named->returnEvent.name = "namedDone";
  TPDAUIEngineCommand told(sender, "zoomedNamed");
  app->ExecuteAppCommand(kMapCommand, &told, -1, nullptr);
  EXPECT_EQ(named->Count("zoomedNamed"), 1);
  EXPECT_EQ(sender->Count("zoomedNamed"), 0);

  // A sender that is not open: nobody is answered.
  RecordingPage gone(&Engine(), "pageGone");
  // This page is a live object that was never opened, so the pointer is valid but the page is not
  // in the stack. The reply is dropped and not passed to whichever page is on top.
  TPDAUIEngineCommand lost(&gone, "lost");
  app->ExecuteAppCommand(kMapCommand, &lost, -1, nullptr);
  EXPECT_EQ(named->Count("lost"), 0);
  EXPECT_EQ(sender->Count("lost"), 0);
  EXPECT_TRUE(named->returnEvent.name.Strcmp("namedDone") == 0);
}

// The first %s or %d takes the value and a doubled percent sign in the pattern becomes one, so
// "%d%% done" with 7 gives "7% done". A later place stays as written, as do %x, "% s" and a
// percent sign at the end. The value is inserted untouched: "%s%d%%" keeps its doubled sign.
TEST(TranslatedPattern, FillsTheFirstPlaceAndLeavesOtherPercentSigns) {
  struct Case {
    const char* pattern;
    const char* value;
    const char* text;
  };
  const Case cases[] = {
      {"Near %s", "Mill", "Near Mill"},
      {"%d%% done", "7", "7% done"},
      {"%s and %s", "A", "A and %s"},
      {"100% sure: %x %s", "B", "100% sure: %x B"},
      // A value that holds a place is not filled again.
      {"Name: %s", "%s%d%%", "Name: %s%d%%"},
      {"no place", "C", "no place"},
      {"ends with %", "D", "ends with %"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_STREQ(FillTranslatedPattern(DString(c.pattern), DString(c.value)).Get_str(), c.text);
  }
}

// The executor with the engine library's map view.
class ExecutorTest : public AppTest {
 protected:
  // Switches the fixture to its test clock after the base has set itself up and before a test
  // calls Start.
  void SetUp() override {
    AppTest::SetUp();
    testClock = true;
  }
  void StartWithMapView() {
    Start();
    ASSERT_EQ(started, 1);
    ASSERT_NE(app->engineInterface.visor, nullptr);
    // Empties the map view's logs, so commands that ran during the start are not mistaken for
    // those of the test.
    View().BorraRegistros();
  }
  // Dereferences the map view directly, so it may be called only once the application has started
  // and the view exists.
  TVisor_ZuntemapPocket& View() { return *app->engineInterface.visor; }
  // The object belongs to the engine's data, so the caller must not delete it.
  TElementoGPS* Waypoint(int index = 0) { return app->engineInterface.Datos().GetRaizBalizas()->Hijo(index); }
  // Searches from the newest entry back and returns null when the command never reached the map
  // view, which several tests rely on. The pointer leads into the view's log, so read it before
  // the log is cleared or another command is run.
  const TVisor_ZuntemapPocket::TRegistroComanda* LastRun(int id) {
    const auto& log = View().RegistroComandas();
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
      if (it->id == id) return &*it;
    }
    return nullptr;
  }
};

// An id the application has no row for, so running it goes straight to the map view.
const int kMapViewCommand = 99999;

// The log hook is asked before a command does anything. When it refuses, the id is still noted,
// but the call returns 0 and there is no page, no question about leaving, no entry in the view's
// command log and not even a reply.
TEST_F(ExecutorTest, TheCommandLogCanStopAnyCommand) {
  StartWithMapView();
  RecordingPage* sender = Open("pageSender");
  View().SetPreCommandLog(false);
  // The ids take different ways through the executor: a message box, a command run under a busy
  // box, switching off, and one left to the map view. The refusal has to come before they part.
  for (const int id :
       std::initializer_list<int>{kCmdLowStorage, kCmdDayNight, kCmdSwitchOff, kMapViewCommand}) {
    SCOPED_TRACE(id);
    TPDAUIEngineCommand reply(sender, "answer");
    EXPECT_EQ(app->ExecuteAppCommand(id, &reply, -1, "text"), 0);
    EXPECT_EQ(View().PreCommandLogIds().back(), id);
  }
  EXPECT_TRUE(View().RegistroComandas().empty());
  EXPECT_TRUE(View().RegistroSalir().empty());
  EXPECT_EQ(sender->Count("answer"), 0);
  EXPECT_EQ(Engine().TopPage(), sender);
  EXPECT_EQ(Engine().shuttingDown, 0);
  View().SetPreCommandLog(true);
  View().SetAccionComanda(kMapViewCommand, [](TCommandZuntemapadv&) {});
  EXPECT_EQ(app->ExecuteAppCommand(kMapViewCommand, nullptr, -1, nullptr), 1);
  // Exactly one entry: the allowed run is logged, and none of the refused ones was added late.
  EXPECT_EQ(View().RegistroComandas().size(), 1u);
}

// A command given no object gets the selected one, while an object that was given is passed on
// unchanged even though another is selected. The view's answer, 1 or 0, becomes both the return
// value and the result of the reply.
TEST_F(ExecutorTest, TheMapViewRunsOtherCommandsOnTheSelectedObjectAndAnswers) {
  StartWithMapView();
  TElementoGPS* selected = Waypoint(0);
  TElementoGPS* other = Waypoint(1);
  ASSERT_NE(selected, nullptr);
  ASSERT_NE(other, nullptr);
  View().SetObjetoSeleccionado(selected);
  RecordingPage* sender = Open("pageSender");
  struct Case {
    TElementoGPS* given;
    int answer;
    TElementoGPS* expected;
  };
  const Case cases[] = {{nullptr, 1, selected}, {nullptr, 0, selected}, {other, 1, other}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // The page is shared by the rows, so its events are cleared to let each row expect exactly one
    // answer.
    sender->events.clear();
    View().SetResultadoComanda(kMapViewCommand, c.answer);
    // The record is built here because ExecuteCommand takes it whole, which lets the test name the
    // object.
    TCommandZuntemapadv record(kMapViewCommand, "arg", c.given);
    TPDAUIEngineCommand reply(sender, "answer");
    reply.result = 9;
    EXPECT_EQ(app->ExecuteCommand(record, &reply, 0, 0, nullptr, 0), c.answer);
    ASSERT_NE(LastRun(kMapViewCommand), nullptr);
    EXPECT_EQ(LastRun(kMapViewCommand)->objeto, c.expected);
    EXPECT_EQ(LastRun(kMapViewCommand)->argumento, "arg");
    ASSERT_EQ(sender->Count("answer"), 1);
    EXPECT_EQ(sender->Find("answer")->result, c.answer);
  }
}

// The executor has to notice that a page appeared above the sender while the map view ran. The
// reply is then held back until that page closes, although the call itself already returns 1.
TEST_F(ExecutorTest, ACommandThatOpensAPageAnswersWhenThatPageCloses) {
  StartWithMapView();
  RecordingPage* sender = Open("pageSender");
  RecordingPage* opened = nullptr;
  // The map view opens a page of its own while it runs the command.
  View().SetAccionComanda(kMapViewCommand, [&](TCommandZuntemapadv&) { opened = Open("pageOpened"); });
  TPDAUIEngineCommand reply(sender, "chosen");
  EXPECT_EQ(app->ExecuteAppCommand(kMapViewCommand, &reply, -1, nullptr), 1);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(sender->Count("chosen"), 0);
  // The opened page carries the reply but must not receive it as an event of its own.
  EXPECT_EQ(opened->Count("chosen"), 0);
  opened->Close(1);
  Pump(300);
  EXPECT_EQ(Engine().TopPage(), sender);
  ASSERT_EQ(sender->Count("chosen"), 1);
  EXPECT_EQ(sender->Find("chosen")->result, 1);
}

// The sender is deleted in the middle of its own command, while the reply still points at it. The
// executor must find out whether the page is still open before answering, or it would call into
// freed memory.
TEST_F(ExecutorTest, TheMapViewMayCloseTheSenderWhileItRuns) {
  StartWithMapView();
  Open("pageBelow");
  for (const int id : std::initializer_list<int>{kMapViewCommand, kCmdDayNight, kCmdGoHome}) {
    SCOPED_TRACE(id);
    // Without a home position the go-home command opens a box and never reaches the map view, so
    // the action below would not run.
    app->engineInterface.SetHomePosition(TGeoCode(), false);
    // Opened anew in each round, since the action deletes it.
    RecordingPage* sender = Open("pageSender");
    TPDAUIEngineCommand reply(sender, "answer");
    View().SetAccionComanda(id, [&](TCommandZuntemapadv&) {
      // Everything above the first page goes at once, the sender with it.
      while (Engine().PageCount() > 1) Engine().ClosePage(Engine().TopPage(), true);
    });
    // The return value is left unchecked: what counts is that the call comes back and leaves the
    // first page alone.
    app->ExecuteAppCommand(id, &reply, -1, nullptr);
    Pump(200);
    EXPECT_EQ(Engine().PageCount(), 1);
  }
}

// A page that, told the answer, deletes every page above the first, itself
// included.
class ClosingReceiver : public TPDAUIEngineElementPage {
 public:
  // The counter belongs to the test and not to the page, because the page is gone by the time the
  // number is read.
  ClosingReceiver(TPDAUIEngine* owner, int* answers)
      : TPDAUIEngineElementPage(owner, DString("pageClosingReceiver")), m_answers(answers) {}
  void OnCommand(TPDAUIEngineCommand& event) override {
    if (event.name.Strcmp("answer") != 0) {
      // Marks other events as not handled, so they are not swallowed here.
      event.handled = 0;
      return;
    }
    // Counted before the pages are closed, because the loop below deletes this object and its
    // members with it.
    ++*m_answers;
    // Copied to a local variable because the loop deletes this page and then reads the engine
    // again. Going through the member would read freed memory.
    TPDAUIEngine* owner = engine;
    while (owner->PageCount() > 1) owner->ClosePage(owner->TopPage(), true);
  }

 private:
  int* m_answers;
};

// Here the harm comes from the receiver: it deletes itself and all pages above the first while it
// is being told the answer. After that the executor may touch neither the receiver nor a page it
// opened on the way, such as the busy box.
TEST_F(ExecutorTest, AReceiverThatClosesPagesWhenAnsweredIsSurvived) {
  StartWithMapView();
  Open("pageBelow");
  app->engineInterface.SetHomePosition(TGeoCode(), false);
  for (const int id : std::initializer_list<int>{kCmdDayNight, kCmdGoHome, kMapViewCommand}) {
    SCOPED_TRACE(id);
    int answers = 0;
    auto ownedReceiver = std::make_unique<ClosingReceiver>(&Engine(), &answers);
    // The engine takes ownership below, so this plain pointer serves to address the reply and must
    // not be used after the command has run.
    ClosingReceiver* receiver = ownedReceiver.get();
    Engine().OpenPage(std::move(ownedReceiver));
    TPDAUIEngineCommand reply(receiver, "answer");
    // The map view does its part, whatever it is.
    View().SetAccionComanda(id, [](TCommandZuntemapadv&) {});
    EXPECT_EQ(app->ExecuteAppCommand(id, &reply, -1, nullptr), 1);
    // Counted once per command, so the answer is neither lost nor sent a second time when the
    // pages close.
    EXPECT_EQ(answers, 1);
    Pump(200);
    EXPECT_EQ(Engine().PageCount(), 1);
  }
}

// Follows one day/night switch from start to end: a box of type 6 opens, the map view works under
// it, the night setting flips, the raster cache is cleared, the box starts to close and the sender
// is answered.
TEST_F(ExecutorTest, ViewModeShowsABusyBoxWhileTheMapViewWorks) {
  StartWithMapView();
  TConfig& config = app->engineInterface.Config();
  config.nightMode.SetValor(false);
  View().SetObjetoSeleccionado(Waypoint());
  RecordingPage* sender = Open("pageSender");
  TPageMessageBox* busy = nullptr;
  // Runs while the map view is at work, so the page on top at this moment is the busy box, which
  // cannot be reached this way after the call.
  View().SetAccionComanda(kCmdDayNight, [&](TCommandZuntemapadv& record) {
    busy = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
    EXPECT_EQ(record.objeto, Waypoint());
    // Changes a receiver setting during the command, which is what makes the executor save the
    // receiver's settings once afterwards.
    config.gpsSetting.SetValor(config.gpsSetting.GetValor() + 1);
  });
  // Both counters are compared with their values before the command, so what the start added does
  // not matter.
  const int clears = app->engineInterface.LimpiezasCacheRaster();
  const int saves = app->engineInterface.GPSParamsGuardados();
  TPDAUIEngineCommand reply(sender, "switched");
  EXPECT_EQ(app->ExecuteAppCommand(kCmdDayNight, &reply, -1, nullptr), 1);
  ASSERT_NE(busy, nullptr);
  EXPECT_EQ(busy->type, 6);
  EXPECT_EQ(busy->busy, 0);
  // The box is marked as closing but still exists, because the loop has not been pumped since.
  // These checks on it must therefore stay before the Pump.
  EXPECT_TRUE(busy->closing);
  EXPECT_EQ(busy->result, 1);
  EXPECT_TRUE(config.nightMode.IsOn());
  EXPECT_EQ(app->engineInterface.LimpiezasCacheRaster(), clears + 1);
  EXPECT_EQ(app->engineInterface.GPSParamsGuardados(), saves + 1);
  ASSERT_EQ(sender->Count("switched"), 1);
  EXPECT_EQ(sender->Find("switched")->result, 1);
  Pump(300);
  EXPECT_EQ(Engine().TopPage(), sender);
  // The box answers nobody in the engine library.
  EXPECT_EQ(TEngineAnswers::Global().Count("EndMessageBox"), 0);

  // A failure is the answer; the receiver's settings are kept only when changed.
  View().SetAccionComanda(kCmdDayNight, nullptr);
  // With the action removed the view simply returns this 0, and it no longer touches the
  // receiver's settings, so the save counter must stay where the first run left it.
  View().SetResultadoComanda(kCmdDayNight, 0);
  TPDAUIEngineCommand failed(sender, "failed");
  EXPECT_EQ(app->ExecuteAppCommand(kCmdDayNight, &failed, -1, nullptr), 0);
  EXPECT_EQ(sender->Find("failed")->result, 0);
  EXPECT_EQ(app->engineInterface.GPSParamsGuardados(), saves + 1);
  Pump(300);
  EXPECT_EQ(Engine().TopPage(), sender);
}

// The exception passes through to the caller, but the busy box must still be closed on the way
// out, or it would stay above the sender. No reply is sent, since there is no result to report.
TEST_F(ExecutorTest, TheBusyBoxClosesWhenTheMapViewFails) {
  StartWithMapView();
  RecordingPage* sender = Open("pageSender");
  View().SetAccionComanda(kCmdDayNight,
                          [](TCommandZuntemapadv&) { throw std::runtime_error("map view failed"); });
  TPDAUIEngineCommand reply(sender, "switched");
  EXPECT_THROW(app->ExecuteAppCommand(kCmdDayNight, &reply, -1, nullptr), std::runtime_error);
  Pump(300);
  EXPECT_EQ(Engine().TopPage(), sender);
  EXPECT_EQ(sender->Count("switched"), 0);
}

TEST_F(ExecutorTest, ObjectTextShowsWhatTheMapViewGives) {
  StartWithMapView();
  RecordingPage* below = Open("pageBelow");
  // Nothing given: no text of an object; the map view says that there is
  // no track to save.
  EXPECT_EQ(app->ExecuteAppCommand(kCmdSaveTrack, nullptr, -1, nullptr), 0);
  auto* notice = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  ASSERT_NE(notice, nullptr);
  EXPECT_STREQ(notice->text.Get_str(), Engine().GetTranslatedText(DString("{N15}")).Get_str());
  // With true the page leaves the stack inside the call, so the next check needs no Pump.
  Engine().ClosePage(notice, true);
  EXPECT_EQ(Engine().TopPage(), below);
  TElementoGPS* waypoint = Waypoint();
  DString name;
  waypoint->GetName(name);
  // The view now succeeds and hands back an object, whose name is what the box should show.
  View().SetResultadoComanda(kCmdSaveTrack, 1, waypoint);
  // The call returns 0 although the map view gave 1. The argument is not passed on either: the
  // view's log shows an empty text.
  EXPECT_EQ(app->ExecuteAppCommand(kCmdSaveTrack, nullptr, -1, "ignored"), 0);
  ASSERT_NE(LastRun(kCmdSaveTrack), nullptr);
  EXPECT_EQ(LastRun(kCmdSaveTrack)->argumento, "");
  auto* box = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  ASSERT_NE(box, nullptr);
  DString pattern("{R212}");
  // Replaces the id in braces with the text of the current language, giving the pattern that is
  // then filled with the name.
  app->engineInterface.Sustituye_Id_Idioma(pattern);
  EXPECT_STREQ(box->text.Get_str(), FillTranslatedPattern(pattern, name).Get_str());
  // The search returns a position, so 0 or more means found. This check would fail if the
  // translated pattern had no place for the name, which the comparison above would let through.
  EXPECT_GE(box->text.strstr(name.Get_str()), 0);
}

// The pages above the first are closed before the map view is asked, so they go even when it
// refuses. Each run asks the view once, and the engine starts to shut down only after it has
// agreed.
TEST_F(ExecutorTest, SwitchingOffQuitsOnlyWhenTheMapViewAgrees) {
  StartWithMapView();
  Open("pageFirst");
  RecordingPage* above = Open("pageAbove");
  View().SetPuedeSalir(false);
  app->ExecuteAppCommand(kCmdSwitchOff, nullptr, -1, nullptr);
  EXPECT_TRUE(above->closing);
  ASSERT_EQ(View().RegistroSalir().size(), 1u);
  EXPECT_TRUE(View().RegistroSalir()[0]);
  EXPECT_EQ(Engine().shuttingDown, 0);
  View().SetPuedeSalir(true);
  app->ExecuteAppCommand(kCmdSwitchOff, nullptr, -1, nullptr);
  EXPECT_EQ(View().RegistroSalir().size(), 2u);
  EXPECT_EQ(Engine().shuttingDown, 1);
}

TEST_F(ExecutorTest, CommandsOfTheMapViewItself) {
  StartWithMapView();
  Open("pageFirst");
  // 2486: the view's sub-operation (4, 0).
  app->ExecuteAppCommand(kCmdMapTools, nullptr, -1, nullptr);
  ASSERT_EQ(View().RegistroSubOperaciones().size(), 1u);
  EXPECT_EQ(View().RegistroSubOperaciones()[0], std::make_pair(4, 0));
  // 312 runs on the selected object when the map data is there.
  View().SetObjetoSeleccionado(Waypoint());
  EXPECT_EQ(app->ExecuteAppCommand(kCmdRouteHere, nullptr, -1, nullptr), 1);
  ASSERT_NE(LastRun(kCmdRouteHere), nullptr);
  EXPECT_EQ(LastRun(kCmdRouteHere)->objeto, Waypoint());
  // 595 with "force": the view resets too.
  app->ExecuteAppCommand(kCmdResetSettings, nullptr, -1, "force");
  EXPECT_NE(LastRun(kCmdResetSettings), nullptr);
  // 612 is the same reset without the view.
  View().BorraRegistros();
  // The log was emptied just before, so an empty log afterwards means that this command did not
  // reach the view.
  app->ExecuteAppCommand(kCmdResetMenus, nullptr, -1, "force");
  EXPECT_TRUE(View().RegistroComandas().empty());
}

// Seven commands need map data, and without it each stops at a box with the same text, whose type
// differs by command. The map view is not run.
TEST_F(ExecutorTest, WithoutMapDataTheNoMapBoxAnswers) {
  StartWithMapView();
  RecordingPage* sender = Open("pageSender");
  app->engineInterface.SetSinMapaRutable(true);
  struct Case {
    int id;
    int type;
  };
  const Case cases[] = {{kCmdRouteHere, 0},    {kCmdFindAddress, 1},    {kCmdAddressDestination, 1},
                        {kCmdItinerary, 1},    {kCmdRouteSimulator, 1}, {kCmdFindPointOfInterest, 0},
                        {kCmdFindPlaceName, 0}};
  const DString text = app->engineInterface.Get_Idioma_Movingmap(105);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    TPDAUIEngineCommand reply(sender, "answer");
    app->ExecuteAppCommand(c.id, &reply, -1, nullptr);
    auto* box = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->type, c.type);
    EXPECT_STREQ(box->text.Get_str(), text.Get_str());
    // The box takes over the name of the reply's event, so the sender is answered when the box
    // closes and not during the call.
    EXPECT_TRUE(box->returnEvent.name.Strcmp("answer") == 0);
    // The logs were empty at the start, so null shows that the command stopped before reaching the
    // view.
    EXPECT_EQ(LastRun(c.id), nullptr);
    Engine().ClosePage(box, true);
  }
  // With the map data the row goes on to its page, which answers the reply
  // when it closes.
  app->engineInterface.SetSinMapaRutable(false);
  TPDAUIEngineCommand reply(sender, "answer");
  app->ExecuteAppCommand(kCmdFindAddress, &reply, -1, nullptr);
  auto* address = dynamic_cast<TPageMenuAddress*>(Engine().TopPage());
  ASSERT_NE(address, nullptr);
  EXPECT_TRUE(address->returnEvent.name.Strcmp("answer") == 0);
  Engine().ClosePage(address, true);
  EXPECT_EQ(Engine().TopPage(), sender);
  // Points of interest the view already holds need no map data: their
  // list opens.
  app->engineInterface.SetSinMapaRutable(true);
  View().SetPuntosInteres(true);
  app->ExecuteAppCommand(kCmdFindPointOfInterest, nullptr, -1, nullptr);
  bool listed = false;
  // Looks through the whole stack, since the list need not be the page on top.
  for (int i = 0; i < Engine().PageCount(); ++i) listed |= dynamic_cast<TPageMenuPOIS*>(Engine().PageAt(i)) != nullptr;
  EXPECT_TRUE(listed);
}

// With no home set, both commands open a box of type 3 that carries the command for managing
// destinations, and they return 0 without running the map view. The reply waits on that box.
TEST_F(ExecutorTest, HomeCommandsWithoutHomeOfferToSetOne) {
  StartWithMapView();
  RecordingPage* sender = Open("pageSender");
  // The rest of the test makes sense only if the start left no home position.
  ASSERT_EQ(app->engineInterface.GetHomeGeocode(), nullptr);
  for (const int id : {kCmdGoHome, kCmdShowHome}) {
    SCOPED_TRACE(id);
    TPDAUIEngineCommand reply(sender, "home");
    EXPECT_EQ(app->ExecuteAppCommand(id, &reply, -1, nullptr), 0);
    auto* box = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->type, 3);
    EXPECT_EQ(box->command, kCmdManageDestinations);
    EXPECT_STREQ(box->text.Get_str(), app->engineInterface.Get_Idioma_Movingmap(202).Get_str());
    EXPECT_TRUE(box->returnEvent.name.Strcmp("home") == 0);
    EXPECT_EQ(LastRun(id), nullptr);
    Engine().ClosePage(box, true);
  }
  // With a home the map view runs 271 and answers at once.
  app->engineInterface.SetHomePosition(TGeoCode(), false);
  // The view is made to fail, so the 0 in the reply has to be its own result. The earlier 0 came
  // from the box, and the log entry checked below tells the two apart.
  View().SetResultadoComanda(kCmdGoHome, 0);
  TPDAUIEngineCommand reply(sender, "homeRun");
  EXPECT_EQ(app->ExecuteAppCommand(kCmdGoHome, &reply, -1, nullptr), 0);
  EXPECT_NE(LastRun(kCmdGoHome), nullptr);
  ASSERT_EQ(sender->Count("homeRun"), 1);
  EXPECT_EQ(sender->Find("homeRun")->result, 0);
}

// A page that records the context menus it is asked for.
class ContextMenuPage : public RecordingPage {
 public:
  using RecordingPage::RecordingPage;
  // Counts the request and opens nothing, so the page stack stays as it was.
  void OnContextMenu(int, int, bool&) override { ++menus; }
  int menus = 0;
};

// With a page above the first, either menu key is turned into a request to the top page for its
// context menu. Two keys give two requests, and the page is not sent "ok" instead.
TEST_F(ExecutorTest, TheMenuKeyOverOtherPagesAsksTheTopPageForItsContextMenu) {
  StartWithMapView();
  Open("pageFirst");
  auto ownedTop = std::make_unique<ContextMenuPage>(&Engine(), "pageTop");
  ContextMenuPage* top = ownedTop.get();
  Engine().OpenPage(std::move(ownedTop));
  for (const int id : {kCmdMenu, kCmdPagedMenu}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(app->ExecuteAppCommand(id, nullptr, -1, nullptr), 1);
  }
  EXPECT_EQ(top->menus, 2);
  EXPECT_EQ(top->Count("ok"), 0);
  EXPECT_EQ(Engine().TopPage(), top);
}

// A single page that is not the main page gets nothing from the key: the command returns 1, but no
// context menu is asked for and the reply is not delivered, even after a Pump.
TEST_F(ExecutorTest, TheMenuKeyOverALonePageThatIsNotTheMainPageIsTakenWithoutAMenu) {
  StartWithMapView();
  auto ownedOnly = std::make_unique<ContextMenuPage>(&Engine(), "pageOnly");
  ContextMenuPage* only = ownedOnly.get();
  Engine().OpenPage(std::move(ownedOnly));
  ASSERT_EQ(Engine().PageCount(), 1);
  for (const int id : {kCmdMenu, kCmdPagedMenu}) {
    SCOPED_TRACE(id);
    TPDAUIEngineCommand reply(only, "menuReply");
    EXPECT_EQ(app->ExecuteAppCommand(id, &reply, -1, nullptr), 1);
    Pump(100);
    EXPECT_EQ(only->Count("menuReply"), 0);
  }
  EXPECT_EQ(only->menus, 0);
  EXPECT_EQ(Engine().PageCount(), 1);
  EXPECT_EQ(Engine().TopPage(), only);
}

// The page on top is closed so that the screen behind it is what gets shared. This must not empty
// the stack: when one page is left it stays open, and the picture is handed over all the same.
TEST_F(ExecutorTest, AScreenshotForTheWallClosesTheTopPageAndHandsOverTheScreen) {
  StartWithMapView();
  Open("pageFirst");
  RecordingPage* top = Open("pageTop");
  Pump(200);
  app->ExecuteAppCommand(kCmdShareScreenshot, nullptr, -1, nullptr);
  EXPECT_TRUE(top->closing);
  ASSERT_EQ(View().ImagenesMuro(), 1);
  // The size shows that a real picture was handed over, not an empty one.
  EXPECT_GT(View().TamanyoUltimaImagenMuro().x, 0);
  EXPECT_GT(View().TamanyoUltimaImagenMuro().y, 0);
  // The only page stays.
  Pump(200);
  RecordingPage* only = dynamic_cast<RecordingPage*>(Engine().TopPage());
  ASSERT_EQ(Engine().PageCount(), 1);
  app->ExecuteAppCommand(kCmdShareScreenshot, nullptr, -1, nullptr);
  EXPECT_FALSE(only->closing);
  EXPECT_EQ(View().ImagenesMuro(), 2);
}

// The first shot is taken with the option off and tells the view nothing. The second, with the
// option on, runs the save-track command on the view with the file as its argument. That file is
// screenshot-2.png, because the first shot used number 1.
TEST_F(ExecutorTest, AScreenshotTellsTheMapViewItsFileWhenAsked) {
  StartWithMapView();
  Open("pageFirst");
  TempFolder shots;
  TConfig& config = app->engineInterface.Config();
  config.screenshotFolders.SetValor(DString(zw_path::FromNative(shots.native()).c_str()).Get_str());
  Pump(200);
  EXPECT_EQ(app->ExecuteAppCommand(kCmdScreenshot, nullptr, -1, nullptr), 1);
  EXPECT_EQ(LastRun(kCmdSaveTrack), nullptr);
  config.screenshotOption.SetValor(true);
  EXPECT_EQ(app->ExecuteAppCommand(kCmdScreenshot, nullptr, -1, nullptr), 1);
  ASSERT_NE(LastRun(kCmdSaveTrack), nullptr);
  EXPECT_NE(LastRun(kCmdSaveTrack)->argumento.find("screenshot-2.png"), std::string::npos);
}

// With no folder set there is nothing to open, so the counter stays at 0. Once a folder is set,
// one command opens it exactly once.
TEST_F(ExecutorTest, ThePhotoFolderOpensBeforeItsTree) {
  StartWithMapView();
  TConfig& config = app->engineInterface.Config();
  config.photoFolder.SetValor("");
  app->ExecuteAppCommand(kCmdPhotos, nullptr, -1, nullptr);
  EXPECT_EQ(View().AperturasCarpetaFotos(), 0);
  config.photoFolder.SetValor("/photos");
  app->ExecuteAppCommand(kCmdPhotos, nullptr, -1, nullptr);
  EXPECT_EQ(View().AperturasCarpetaFotos(), 1);
}

TEST_F(ExecutorTest, RowsWhosePagesExistOpenThem) {
  StartWithMapView();
  TElementoGPS* selected = Waypoint();
  View().SetObjetoSeleccionado(selected);
  RecordingPage* sender = Open("pageSender");
  // 199: the language page, answering nobody.
  TPDAUIEngineCommand reply(sender, "answer");
  EXPECT_EQ(app->ExecuteAppCommand(kCmdLanguage, &reply, -1, nullptr), 0);
  auto* languages = dynamic_cast<TPageChooseLanguage*>(Engine().TopPage());
  ASSERT_NE(languages, nullptr);
  // An empty event name means that closing this page answers nobody, although a reply was given to
  // the command.
  EXPECT_EQ(languages->returnEvent.name.Length(), 0);
  Engine().ClosePage(languages, true);
  // 247: the engine's current list, context flags 4, no reply.
  EXPECT_EQ(app->ExecuteAppCommand(kCmdLists, &reply, -1, nullptr), 0);
  auto* list = dynamic_cast<TPageListas*>(Engine().TopPage());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->owner, app->engineInterface.ObjetoListaActual());
  EXPECT_EQ(list->contextFlags, 4);
  EXPECT_EQ(list->mode, 0);
  EXPECT_EQ(list->returnEvent.name.Length(), 0);
  Engine().ClosePage(list, true);
  // 870: the selected object, context flags 2, answering the sender on close.
  EXPECT_EQ(app->ExecuteAppCommand(kCmdListElements, &reply, -1, nullptr), 0);
  list = dynamic_cast<TPageListas*>(Engine().TopPage());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->owner, selected);
  EXPECT_EQ(list->contextFlags, 2);
  EXPECT_EQ(list->mode, 0);
  list->Close(1);
  Pump(300);
  EXPECT_EQ(Engine().TopPage(), sender);
  // A total of one for the whole test: the language page and the first list were closed earlier
  // with the same reply given to their commands, and they sent nothing.
  EXPECT_EQ(sender->Count("answer"), 1);
}

// 502 opens the save-files page in the mode its argument names, 503 to save
// and close; either answers the sender when the page closes.
TEST_F(ExecutorTest, TheSaveFilesRowsOpenTheirPageInTheirMode) {
  StartWithMapView();
  // Marks a waypoint as changed so that there is something to save when the page opens.
  Waypoint()->SetModified(true);
  RecordingPage* sender = Open("pageSender");
  const struct {
    int id;
    const char* argument;
    int32_t mode;
  } cases[] = {
      {kCmdSave, "saveAndQuit", TPageInputSaveFiles::kSaveAndQuit},
      {kCmdSave, "saveAndClose", TPageInputSaveFiles::kSaveAndClose},
      {kCmdSave, "", TPageInputSaveFiles::kSave},
      {kCmdSaveAs, "", TPageInputSaveFiles::kSaveAndClose},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    TPDAUIEngineCommand reply(sender, "answer");
    // The sender collects answers over all the rows, so each row is compared with the count just
    // before it.
    const int before = sender->Count("answer");
    app->ExecuteAppCommand(c.id, &reply, -1, c.argument);
    auto* page = dynamic_cast<TPageInputSaveFiles*>(Engine().TopPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->mode, c.mode);
    // The page is closed with result 0 and nothing saved, and the sender must still be answered.
    page->Close(0);
    Pump(300);
    EXPECT_EQ(Engine().TopPage(), sender);
    EXPECT_EQ(sender->Count("answer"), before + 1);
  }
}

TEST_F(ExecutorTest, ChangeViewGoesToTheMainPagesMapPage) {
  // A fatal assertion inside a helper leaves only the helper. This wrapper stops the test as well,
  // before it uses a main page that may not exist.
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  ASSERT_NE(app->MainPage()->MapPage(), nullptr);
  TConfig& config = app->engineInterface.Config();
  // The map page keeps the view it turned to.
  config.sliderState.SetValor("untouched");
  // The return value is 0 even though the command does its work, so the changed setting below is
  // the evidence to look at.
  EXPECT_EQ(app->ExecuteAppCommand(kCmdChangeView, nullptr, -1, nullptr), 0);
  EXPECT_STRNE(config.sliderState.GetValor().Get_str(), "untouched");
}

// The alarm text comes from a file named after the current language, with the English file as the
// reserve. A file that exists but is empty has to count as missing.
TEST_F(ExecutorTest, TheRoadBookAlarmFallsBackToEnglishWhenItsTextIsMissingOrEmpty) {
  StartWithMapView();
  int other = -1;
  // Takes the first language that has a name and is not the current one, and stops as soon as it
  // is found. With none the index stays -1 and the test ends at the assertion.
  for (int i = 0; i < app->engineInterface.GetIdioma_Count() && other < 0; ++i) {
    if (app->engineInterface.GetIdioma_Name(i).Length() > 0 && i != app->engineInterface.Config().language.GetValor())
      other = i;
  }
  ASSERT_GE(other, 0);
  const int before = app->engineInterface.Config().language.GetValor();
  app->engineInterface.CambiaIdioma(other);
  const std::string code = app->engineInterface.NomCurtIdioma2().Get_str();
  // If the language chosen were English, its own text and the reserve would be the same file and
  // the test would prove nothing.
  ASSERT_NE(code, "en");
  // The texts sit beside the program.
  const std::filesystem::path folder = std::filesystem::canonical("/proc/self/exe").parent_path() / "res.res";
  // Returns false when the folder was already there, so that the cleanup removes only a folder
  // this test has made.
  const bool made = std::filesystem::create_directory(folder);
  {
    std::ofstream(folder / "roadbookAlarm_en.txt") << "Stop at the bridge";
  }
  for (const bool present : {false, true}) {
    SCOPED_TRACE(present ? "an empty text of the language" : "no text of the language");
    // Opening the stream creates the file, and nothing is written to it, so it stays at zero
    // length.
    if (present) std::ofstream(folder / ("roadbookAlarm_" + code + ".txt")).flush();
    app->ExecuteAppCommand(kCmdRoadBookAlarm, nullptr, -1, nullptr);
    auto* box = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
    ASSERT_NE(box, nullptr);
    // Position 0 means that the box text begins with the English sentence, whatever may follow it.
    EXPECT_EQ(box->text.strstr("Stop at the bridge"), 0);
    Engine().ClosePage(box, true);
  }
  // The files go first, because this remove call deletes a folder only when it is empty.
  std::filesystem::remove(folder / ("roadbookAlarm_" + code + ".txt"));
  std::filesystem::remove(folder / "roadbookAlarm_en.txt");
  if (made) std::filesystem::remove(folder);
  app->engineInterface.CambiaIdioma(before);
}

// The map page polls the speed and runs the lock command itself, so the test just sets the speed
// and lets time pass. At 50 against a limit of 30 the lock closes once and holds, and at 0 it
// opens again and its text is cleared.
TEST_F(ExecutorTest, TheSpeedLockTakesHoldOnceAndLetsGoBelowTheSpeed) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  app->engineInterface.Config().lockSpeed.SetValor(30.0);
  static constexpr int kSpeedField = 21;
  // The speed the receiver reports, whatever happens to the test.
  struct SpeedPin {
    // Releases the pinned value in the destructor, so it is undone even when an assertion leaves
    // the test early. The table of fields is global and would carry the value into later tests.
    ~SpeedPin() { TTablaCampos::Global().Suelta(kSpeedField); }
  } pin;
  TTablaCampos::Global().FijaNumero(kSpeedField, 50.0);
  // The map page looks at the speed every two seconds.
  for (int i = 0; i < 40 && Engine().locked == 0; ++i) PassTime(200);
  // The lock holds and its text is kept, so that the map page does not ask again.
  EXPECT_EQ(Engine().locked, 1);
  EXPECT_EQ(Engine().screenOff, 0);
  EXPECT_STREQ(Engine().lockText.Get_str(), Engine().GetTranslatedText(DString("{H301}")).Get_str());
  // Held, also once its notice has gone: the map page neither asks again
  // nor lets go while the speed stays over.
  PassTime(5500);
  EXPECT_EQ(Engine().locked, 1);
  const std::vector<int>& ran = View().PreCommandLogIds();
  // Counted over the whole time the lock was held: a map page that asked again at each look would
  // log the command several times.
  EXPECT_EQ(std::count(ran.begin(), ran.end(), 551), 1);
  TTablaCampos::Global().FijaNumero(kSpeedField, 0.0);
  // Waits in small steps and stops as soon as the lock opens. The limit of 50 steps keeps a lock
  // that never opens from hanging the test.
  for (int i = 0; i < 50 && Engine().locked != 0; ++i) PassTime(200);
  EXPECT_EQ(Engine().locked, 0);
  EXPECT_EQ(Engine().lockText.Length(), 0);
}

// A speed past the integers is over any lock speed; one that is not a
// number is no speed; a lock speed past the integers is never reached.
TEST_F(ExecutorTest, TheSpeedLockReadsSpeedsPastTheIntegersSafely) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  static constexpr int kSpeedField = 21;
  struct SpeedPin {
    ~SpeedPin() { TTablaCampos::Global().Suelta(kSpeedField); }
  } pin;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // In the first two rows the speed is far beyond the range of a 32-bit integer and must still
  // lock at 30. Not-a-number compares false with everything and must not lock, and 50 must stay
  // below a limit of 1e300.
  const struct {
    double speed;
    double lockSpeed;
    bool locks;
  } cases[] = {{1e12, 30.0, true}, {1e300, 30.0, true}, {nan, 30.0, false}, {50.0, 1e300, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << " over " << c.lockSpeed);
    app->engineInterface.Config().lockSpeed.SetValor(c.lockSpeed);
    TTablaCampos::Global().FijaNumero(kSpeedField, c.speed);
    // The map page looks at the speed every two seconds.
    for (int i = 0; i < 25 && Engine().locked == 0; ++i) PassTime(200);
    // In a row that must not lock, the loop above runs through all its 25 steps first, so the map
    // page has had time to look at the speed before this check.
    EXPECT_EQ(Engine().locked != 0, c.locks);
    TTablaCampos::Global().FijaNumero(kSpeedField, 0.0);
    for (int i = 0; i < 50 && Engine().locked != 0; ++i) PassTime(200);
    // Fatal, because a lock left over from this row would make the next one look locked from the
    // start.
    ASSERT_EQ(Engine().locked, 0);
  }
}

// Each lock page has one state in which it may open: the notice when the screen is already locked,
// the screen-off page when it is not. Opening the screen-off page also sets the lock, so 0 becomes
// 1.
TEST_F(ExecutorTest, TheLockPagesComeOnlyInTheirLockState) {
  StartWithMapView();
  RecordingPage* below = Open("pageBelow");
  struct Case {
    int id;
    uint8_t locked;
    int mode;  // the lock page's mode, -1: none opens
    uint8_t lockedAfter;
  };
  const Case cases[] = {{kCmdLockedInput, 0, -1, 0},
                        {kCmdLockedInput, 1, TPageBlocker::kNotice, 1},
                        {kCmdScreenOff, 1, -1, 1},
                        {kCmdScreenOff, 0, TPageBlocker::kLockScreenOff, 1},
                        // Lock/unlock with nothing locked leaves all as it is
                        // and says so.
                        {kCmdLockUnlock, 0, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << (c.locked ? " locked" : " unlocked"));
    // The state is forced at the start of each row, because the row before may have left the lock
    // on.
    Engine().locked = c.locked;
    Engine().screenOff = 0;
    EXPECT_EQ(app->ExecuteAppCommand(c.id, nullptr, -1, nullptr), 0);
    auto* blocker = dynamic_cast<TPageBlocker*>(Engine().TopPage());
    EXPECT_EQ(blocker != nullptr ? blocker->GetMode() : -1, c.mode);
    // Closing the page this way does not unlock: the rows with a lock page still expect the lock
    // to be 1 below.
    if (blocker != nullptr) Engine().ClosePage(blocker, true);
    // This command opens a notice instead of a lock page, and it has to be closed before the check
    // that the first page is on top again.
    if (c.id == kCmdLockUnlock) {
      auto* notice = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
      ASSERT_NE(notice, nullptr);
      Engine().ClosePage(notice, true);
    }
    EXPECT_EQ(Engine().TopPage(), below);
    EXPECT_EQ(Engine().locked, c.lockedAfter);
  }
  Engine().locked = 0;
  Engine().screenOff = 0;
}

// Every page a command opens takes what a user does to it: a tap in its
// middle, Escape (twice: the second one answers a question the first may
// have asked) and a return to the map, in any order.
TEST_F(AppTest, EveryPageACommandOpensTakesATapAndEscape) {
  // Runs each command twice over, once tapping first and once pressing Escape first, since the
  // first input may close the page and leave the second to meet whatever lies beneath.
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  const int commands[] = {kCmdStatus,         kCmdControl,         kCmdAbout,          kCmdDataPages,
                          kCmdDataFields,     kCmdFieldSelector,   kCmdSkins,          kCmdHardwareKeys,
                          kCmdInterfaceStatus, kCmdSatellites,      kCmdToolBarButtons, kCmdTrackProfile,
                          kCmdRouteProfile,   kCmdVolumeUp,        kCmdAudio,          kCmdBrightness,
                          kCmdAutonomy,       kCmdBatteryLow,      kCmdTools,          kCmdShutDown,
                          kCmdTripLog,        kCmdDestination,     kCmdWhereAmI,       kCmdWeather,
                          kCmdLogIn,          kCmdAccounts,        kCmdSettings,       kCmdMapSettings,
                          kCmdGpsSettings,    kCmdCurrentTrack};
  for (const bool tapFirst : {true, false}) {
    for (const int id : commands) {
      SCOPED_TRACE(testing::Message() << "command " << id << (tapFirst ? " tap first" : " escape first"));
      app->ExecuteAppCommand(id, nullptr, -1, "");
      Pump(100);
      const auto tapMiddle = [&] {
        TPDAUIEngineElementPage* top = Engine().TopPage();
        // There may be nothing to tap: the earlier Escape can have closed the page, the command
        // may have opened none, or the page has no width yet. The main page is left out because
        // the test is about the pages above it.
        if (top == nullptr || top == app->MainPage() || top->width <= 0) return;
        Tap(*top, 100);
      };
      const auto escape = [&] {
        // Sends code 27, Escape, through the window as a key press and release, so it takes the
        // way of real input and not a direct call to the page.
        zw_display::KeyDown(app->mainWindow, 27);
        zw_display::KeyUp(app->mainWindow, 27);
        Pump(100);
      };
      if (tapFirst) tapMiddle();
      escape();
      if (!tapFirst) tapMiddle();
      escape();
      // Brings the stack back to its first page, so that each command starts from the same place.
      Engine().ClosePagesUntilFirst();
      Pump(100);
      ASSERT_GT(Engine().PageCount(), 0);
      // One of these inputs may have confirmed a question that ends the program. No further
      // command can be tried after that, so the test stops here without failing.
      if (Engine().shuttingDown) return;
    }
  }
}

// The warnings' boxes carry their countdown, their power rule and the
// switch-off event where each warning puts it.
TEST_F(AppTest, TheWarningBoxesCarryTheirCountdownsAndTheSwitchOffEvent) {
  Start();
  ASSERT_EQ(started, 1);
  // The two warning switches are set explicitly, so the table below does not depend on the default
  // settings.
  app->engineInterface.Config().warningSwitch1.SetValor(true);
  app->engineInterface.Config().warningSwitch2.SetValor(false);
  struct Case {
    int id;
    int seconds;
    bool untilPowerBack;
    bool replySwitchesOff;
    bool cancelSwitchesOff;
  };
  const Case cases[] = {{kCmdPowerLost, 1800, true, false, true},
                        {kCmdAlarm, 10, false, true, false},
                        {kCmdPowerWarning, 10, true, true, false},
                        {kCmdLowStorage, 0, false, false, false}};
  // The event is a fixed prefix followed by the command's number. A box that sends it runs the
  // switch-off command.
  DString switchOff("ZunteEngCommand:");
  switchOff << kCmdSwitchOff;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    app->ExecuteAppCommand(c.id, nullptr, -1, "low");
    auto* box = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->modalBox, 0);
    // The remaining time is not public, so it is read through the test peer. It is compared
    // exactly, which works because no time is pumped between opening the box and this line. For
    // the lost-power warning 1800 seconds are half an hour, and 0 means no countdown.
    EXPECT_EQ(TTestPeer::SecondsLeft(*box), c.seconds);
    EXPECT_EQ(box->closeOnExternalPower, c.untilPowerBack ? 1 : 0);
    // Where the event sits decides which way of leaving the box switches off: the lost-power box
    // has it as its cancel event, the alarm and the power warning as their return event, and low
    // storage has it in neither.
    EXPECT_STREQ(box->returnEvent.name.Get_str(), c.replySwitchesOff ? switchOff.Get_str() : "");
    EXPECT_STREQ(box->cancelEvent.Get_str(), c.cancelSwitchesOff ? switchOff.Get_str() : "");
    EXPECT_STREQ(box->yesEvent.Get_str(), "");
    box->Close(0);
    Pump(100);
  }
}
