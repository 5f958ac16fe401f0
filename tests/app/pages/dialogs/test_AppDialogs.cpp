// The message box, the splash page and the shipped key file on the real
// application object, and start-up on a broken copy of the default skin.
#include <algorithm>
#include <filesystem>
#include <set>
#include <fstream>

#include "AppTesting.h"
#include "ComandasZuntemap.h"
#include "DatosZuntemap.h"
#include "ElementoGPS.h"
#include "ElementosGPS.h"
#include "VisorPocket.h"
#include "fonts/PDAUIEngineShownText.h"
#include "winproc.h"
#include "EngineRequests.h"
#include "Comandas.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "pages/dialogs/PageChooseLanguage.h"
#include "pages/dialogs/PageHelpAbout.h"
#include "pages/dialogs/PageInitialSteps.h"
#include "pages/tree/PageArbolDeDatos.h"
#include "pages/dialogs/PageInputSaveFiles.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/dialogs/PageSplash.h"
#include "pages/map/PageMain.h"
#include "pages/map/PageMap.h"
#include "pages/menu/PageMenu.h"

namespace {

// Callback records of the engine library: each call counted, and what
// the next call does to the box.
struct Heard {
  static void Record(TCallbackZunte* record) {
    ++calls;
    last = static_cast<int>(record->resultado);
    if (onCall) onCall();
  }
  static void Reset() {
    calls = 0;
    last = 0;
    onCall = nullptr;
  }
  static int calls;
  static int last;
  static std::function<void()> onCall;
};
int Heard::calls = 0;
int Heard::last = 0;
std::function<void()> Heard::onCall;

bool Shown(const TPDAUIEngineElement* element) {
  return element != nullptr && element->visible;
}

}  // namespace

class DialogTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    testClock = true;
    Heard::Reset();
  }

  // A box opened without waiting, as the engine library's requests are.
  TPageMessageBox* OpenBox(int type, int seconds, const char* title = "Title") {
    auto ownedBox = std::make_unique<TPageMessageBox>(app.get(), seconds);
    TPageMessageBox* box = ownedBox.get();
    box->type = type;
    box->caption = title;
    box->text = "Body";
    box->callbackRecord.funcion = &Heard::Record;
    Engine().OpenPage(std::move(ownedBox));
    return box;
  }

  static void Send(TPDAUIEngineElementPage* page, const char* name) {
    TPDAUIEngineCommand event(nullptr, name);
    page->OnCommand(event);
  }

  int Answers() { return TEngineAnswers::Global().Count("EndMessageBox"); }
  int LastAnswer() {
    TEngineAnswer answer;
    return TEngineAnswers::Global().Last("EndMessageBox", answer) ? answer.result : -1;
  }
};

TEST_F(DialogTest, EachTypeShowsItsIconAndButtons) {
  Start();
  ASSERT_EQ(started, 1);
  const struct {
    int type;
    int seconds;
    const char* icon;
    bool yes, no, cancel, secondsShown;
  } cases[] = {
      {0, 0, "commonInformation", true, false, false, false},
      {0, 3, "commonInformation", false, false, false, false},
      {0, 5, "commonInformation", false, false, false, true},
      {0, 6, "commonInformation", true, false, false, true},
      {1, 0, "commonWarning", true, false, false, false},
      {2, 0, "commonError", true, false, false, false},
      {3, 0, "commonQuestion", true, true, false, false},
      {4, 10, "commonQuestion", true, true, true, true},
      {5, 0, "commonQuestion", true, true, false, false},
      {6, 0, "commonInformation", false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " seconds " << c.seconds);
    TPageMessageBox* box = OpenBox(c.type, c.seconds);
    ASSERT_NE(TTestPeer::BtnYes(*box), nullptr);
    EXPECT_STREQ(TTestPeer::ImgIcon(*box)->GetAttribute("imageName").Get_str(), c.icon);
    EXPECT_NE(TTestPeer::ImgIcon(*box)->imageBitmap, nullptr) << "the default skin draws the icon";
    EXPECT_EQ(Shown(TTestPeer::BtnYes(*box)), c.yes);
    EXPECT_EQ(Shown(TTestPeer::BtnNo(*box)), c.no);
    EXPECT_EQ(Shown(TTestPeer::BtnCancel(*box)), c.cancel);
    EXPECT_EQ(Shown(TTestPeer::LblSeconds(*box)), c.secondsShown);
    EXPECT_FALSE(Shown(TTestPeer::LblSubText(*box)));
    EXPECT_STREQ(TTestPeer::LblText(*box)->label.Get_str(), "Body");
    Engine().ClosePage(box, true);
  }
}

TEST_F(DialogTest, AnEmptyTitleShowsTheFirstLanguageText) {
  Start();
  ASSERT_EQ(started, 1);
  TPageMessageBox* box = OpenBox(0, 0, "");
  EXPECT_STREQ(TTestPeer::LblTitle(*box)->label.Get_str(), Engine().GetTranslatedText(DString("{E1}")).Get_str());
  EXPECT_GT(TTestPeer::LblTitle(*box)->label.Length(), 0);
}

// A message of any length costs what a screen can show: the box lays out
// the start of it, lines across the screen down its whole height, with an
// ellipsis, and keeps the whole text for whoever asked.
TEST_F(DialogTest, AHugeMessageShowsWhatTheScreenCanHold) {
  Start();
  ASSERT_EQ(started, 1);
  std::string huge;
  while (huge.size() < 4 * 1024 * 1024) huge += "The harbour road is closed. ";
  auto ownedBox = std::make_unique<TPageMessageBox>(app.get(), 0);
  TPageMessageBox* box = ownedBox.get();
  box->text = huge.c_str();
  Engine().OpenPage(std::move(ownedBox));
  Pump(100);
  const std::string shown = TTestPeer::LblText(*box)->label.Get_str();
  const int longest = std::max(Engine().skinSettings.screenWidth, Engine().skinSettings.screenHeight);
  const size_t room = zw_shown_text::MostBytes(longest, longest / 8);
  EXPECT_LT(room, huge.size());
  EXPECT_EQ(shown, huge.substr(0, room) + "\xE2\x80\xA6");
  EXPECT_EQ(box->text.Length(), static_cast<int>(huge.size()));
}

// The engine library asks from a worker with a countdown; each answer
// reaches it and the callback record once.
TEST_F(DialogTest, TheEngineLibrarysBoxCountsDownAndTakesEachAnswerOnce) {
  Start();
  ASSERT_EQ(started, 1);
  const struct {
    const char* event;
    int code;
  } cases[] = {{"yes", 6}, {"no", 7}, {"cancel", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event);
    TEngineAnswers::Global().Reset();
    Heard::Reset();
    TCallbackZunte record;
    record.funcion = &Heard::Record;
    std::thread worker([&]() { PideMessageBox("Delete the track?", "Tracks", 3, 90, &record); });
    worker.join();
    Pump(300);
    auto* box = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->type, 4);
    // Each tick counts one second down on the label.
    box->OnTimer(1000, 0);
    EXPECT_EQ(TTestPeer::SecondsLeft(*box), 89);
    EXPECT_STREQ(TTestPeer::LblSeconds(*box)->label.Get_str(),
                 app->engineInterface.FormateaTiempo(89, false, true, true).Get_str());
    Send(box, c.event);
    Send(box, c.event);
    Pump(100);
    EXPECT_EQ(Engine().PageCount(), 0);
    EXPECT_EQ(Answers(), 1);
    EXPECT_EQ(LastAnswer(), c.code);
    EXPECT_EQ(Heard::calls, 1);
    EXPECT_EQ(Heard::last, c.code);
  }
}

TEST_F(DialogTest, ACountdownThatRunsOutCancelsWithoutTheCallbackRecord) {
  Start();
  ASSERT_EQ(started, 1);
  RecordingPage* below = Open("pageBelow");
  TPageMessageBox* box = OpenBox(0, 3);
  box->cancelEvent = "timedOut";
  TPDAUIEngineElementPage::Watch watch(box);
  for (int tick = 0; tick < 3 && watch.PageAlive() && !box->closing; ++tick) box->OnTimer(1000, 0);
  ASSERT_TRUE(watch.PageAlive());
  EXPECT_TRUE(box->closing);
  EXPECT_EQ(box->result, 0);
  EXPECT_EQ(box->resultCode, 2);
  EXPECT_EQ(Answers(), 1);
  EXPECT_EQ(LastAnswer(), 2);
  EXPECT_EQ(Heard::calls, 0);
  EXPECT_EQ(below->Count("timedOut"), 1);
  Pump(300);
  EXPECT_EQ(Engine().TopPage(), below);
  EXPECT_EQ(Answers(), 1);
  EXPECT_EQ(Heard::calls, 0);
}

TEST_F(DialogTest, ABoxClosesAtATickOnExternalPowerWhenAsked) {
  Start();
  ASSERT_EQ(started, 1);
  TPageMessageBox* box = OpenBox(0, 30);
  box->closeOnExternalPower = 1;
  box->OnTimer(1000, 0);
  EXPECT_FALSE(box->closing);
  app->onExternalPower = 1;
  box->OnTimer(1000, 0);
  EXPECT_TRUE(box->closing);
  EXPECT_EQ(box->result, 0);
  EXPECT_EQ(Answers(), 1);
}

TEST_F(DialogTest, WarningsCloseWithZeroAndSaveQuestionsLeaveTheEngineUnanswered) {
  Start();
  ASSERT_EQ(started, 1);
  TPageMessageBox* warning = OpenBox(1, 0);
  Send(warning, "yes");
  EXPECT_EQ(warning->result, 0);
  EXPECT_EQ(LastAnswer(), 6);
  EXPECT_EQ(Heard::last, 6);
  Pump(100);
  TEngineAnswers::Global().Reset();
  Heard::Reset();
  // A changed waypoint keeps the save-files page waiting for the user.
  TDatos_Zuntemap* store = app->engineInterface.visor->GetDatos();
  TElementoGPS* changed = store->CreaElementoGPS(kTipoBaliza, store->GetRaizBalizas());
  ASSERT_NE(changed, nullptr);
  changed->SetModified(true);
  TPageMessageBox* save = OpenBox(5, 0);
  // Kept for the test to read once the engine has closed it.
  save->keepAlive = 1;
  Send(save, "yes");
  auto* files = dynamic_cast<TPageInputSaveFiles*>(Engine().TopPage());
  ASSERT_NE(files, nullptr);
  EXPECT_EQ(files->mode, TPageInputSaveFiles::kSaveAndQuit);
  EXPECT_EQ(Heard::calls, 0) << "the box waits for the save-files page";
  // Whatever that page's answer, its return closes the box with 1.
  Send(files, "cancel");
  Pump(100);
  EXPECT_EQ(save->result, 1);
  EXPECT_EQ(Heard::calls, 1);
  EXPECT_EQ(Heard::last, 6);
  EXPECT_EQ(Answers(), 0);
  delete save;
}

TEST_F(DialogTest, AYesEventNobodyBelowTakesReachesTheCommandHook) {
  Start();
  ASSERT_EQ(started, 1);
  RecordingPage* below = Open("pageBelow");
  TPageMessageBox* box = OpenBox(3, 0);
  box->yesEvent = "ZunteEngCommand:675";
  Send(box, "yes");
  // The page below heard it first and left it; the hook ran the command (quit).
  EXPECT_EQ(below->Count("ZunteEngCommand:675"), 1);
  EXPECT_EQ(Engine().shuttingDown, 1);
}

// Callback records and events that close or delete the box while it answers.
TEST_F(DialogTest, CallOutsThatCloseOrDeleteTheBoxAreSurvived) {
  Start();
  ASSERT_EQ(started, 1);
  RecordingPage* below = Open("pageBelow");
  for (const char* answer : {"yes", "no", "cancel"}) {
    for (const bool deleteIt : {false, true}) {
      SCOPED_TRACE(::testing::Message() << answer << (deleteIt ? " deleted" : " closed"));
      TEngineAnswers::Global().Reset();
      Heard::Reset();
      TPageMessageBox* box = OpenBox(4, 0);
      Heard::onCall = [this, box, deleteIt]() {
        if (deleteIt) {
          Engine().ClosePage(box, true);
        } else {
          box->CloseWithResult(1);
        }
      };
      Send(box, answer);
      Pump(200);
      EXPECT_EQ(Engine().TopPage(), below);
      EXPECT_EQ(Heard::calls, 1);
      EXPECT_EQ(Answers(), 1);
    }
  }
}

TEST_F(DialogTest, EscapeCancelsTheBoxOnce) {
  Start();
  ASSERT_EQ(started, 1);
  ASSERT_TRUE(Engine().keysManager.LoadKeyDefinitions(DString(ZW_SHIPPED_KEYS)));
  Open("pageBelow");
  OpenBox(4, 0);
  Pump(50);
  zw_display::KeyDown(app->mainWindow, 27);
  zw_display::KeyUp(app->mainWindow, 27);
  Pump(200);
  EXPECT_EQ(Answers(), 1);
  EXPECT_EQ(LastAnswer(), 2);
  EXPECT_EQ(Heard::calls, 1);
}

// Every box with a button focuses its first one (the quit question is a
// type-5 box), so that Return answers it.
TEST_F(DialogTest, ReturnAnswersTheFirstButtonOfTheBox) {
  Start();
  ASSERT_EQ(started, 1);
  ASSERT_TRUE(Engine().keysManager.LoadKeyDefinitions(DString(ZW_SHIPPED_KEYS)));
  Open("pageBelow");
  const struct {
    int type;
    int seconds;
    bool focused;
  } cases[] = {{0, 0, true}, {0, 3, false}, {2, 0, true}, {3, 0, true}, {4, 0, true}, {5, 0, true}, {6, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " seconds " << c.seconds);
    TPageMessageBox* box = OpenBox(c.type, c.seconds);
    EXPECT_EQ(box->focusedElement.Get(), c.focused ? TTestPeer::BtnYes(*box) : nullptr);
    Engine().ClosePage(box, true);
  }
  TEngineAnswers::Global().Reset();
  OpenBox(3, 0);
  Pump(50);
  zw_display::KeyDown(app->mainWindow, VK_RETURN, u"\r");
  zw_display::KeyUp(app->mainWindow, VK_RETURN);
  Pump(200);
  EXPECT_EQ(Answers(), 1);
  EXPECT_EQ(LastAnswer(), TPageMessageBox::kYes);
}

TEST_F(DialogTest, TheShippedKeysBindTheArrowsEnterEscapeAndTheMenuKeysOnTheMap) {
  Start();
  ASSERT_EQ(started, 1);
  TPDAUIEngineKeysManager& keys = Engine().keysManager;
  ASSERT_TRUE(keys.LoadKeyDefinitions(DString(ZW_SHIPPED_KEYS)));
  const struct {
    int key;
    const char* command;
  } cases[] = {{38, "ZunteEngCommand:101"}, {40, "ZunteEngCommand:102"}, {13, "showMenu"},
               {93, "showMenu"},            {112, "showMenu"},           {27, "cancel"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    bool found = false;
    for (int i = 0; i < keys.definitions.Count(); ++i) {
      const auto* d = keys.definitions.At(i);
      if (d->key != c.key) continue;
      found = true;
      EXPECT_STREQ(d->command.Get_str(), c.command);
      EXPECT_GE(d->onlyInPages.strstr("pageMain"), 0);
    }
    EXPECT_TRUE(found);
  }
}

TEST_F(DialogTest, TheSplashShowsVersionAndBuildAndEndsOnAReenteringTick) {
  TestApp& a = Start();
  ASSERT_EQ(started, 1);
  ASSERT_NE(a.SplashPage(), nullptr);
  EXPECT_EQ(a.SplashPage()->state, TPageSplash::kDone);
  // A splash page on the screen shows the version and the build.
  auto ownedAgain = std::make_unique<TPageSplash>(&a);
  TPageSplash* again = ownedAgain.get();
  Engine().OpenPage(std::move(ownedAgain));
  ASSERT_NE(TTestPeer::LblVersion(*again), nullptr);
  DString version("v. ");
  version << a.version;
  EXPECT_STREQ(TTestPeer::LblVersion(*again)->label.Get_str(), version.Get_str());
  DString build("Build: ");
  build << a.engineInterface.GetBuildNumber();
  EXPECT_STREQ(TTestPeer::LblBuildNumber(*again)->label.Get_str(), build.Get_str());
  // A tick that arrives while the engine library initialises ends the start.
  again->state = TPageSplash::kInitialising;
  again->OnTimer(1, 0);
  EXPECT_EQ(again->state, TPageSplash::kAborted);
  EXPECT_EQ(again->result, 0);
  EXPECT_EQ(Engine().shuttingDown, 1);
}

TEST(SplashFit, TheImageKeepsItsShapeInsideThePage) {
  const struct {
    int bw, bh, pw, ph, w, h;
  } cases[] = {
      {400, 200, 480, 800, 480, 240},  // portrait page: full width
      {200, 400, 480, 800, 400, 800},  // taller than the page: full height
      {400, 200, 800, 480, 800, 400},  // landscape page, wide picture: full width
      {200, 400, 800, 480, 240, 480},  // landscape page: full height
      {0, 400, 480, 800, 0, 0},        {400, 200, 480, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.bw << "x" << c.bh << " in " << c.pw << "x" << c.ph);
    int w = -1, h = -1;
    FitSplashImage(c.bw, c.bh, c.pw, c.ph, w, h);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
  }
}

TEST_F(DialogTest, TheProgramStartsThroughTheSplashToTheMainPage) {
  TestApp& a = Start(u"", false);
  ASSERT_EQ(started, 1);
  EXPECT_EQ(a.Run(), 0);
  Pump(600);
  EXPECT_EQ(a.SplashPage(), nullptr);
  // The first start's language question, then the main page.
  auto* languages = dynamic_cast<TPageChooseLanguage*>(Engine().TopPage());
  ASSERT_NE(languages, nullptr);
  Send(languages, "ok");
  Pump(300);
  ASSERT_EQ(Engine().TopPage(), a.MainPage());
  EXPECT_EQ(a.engineInterface.Stage(), 3);
}

TEST_F(DialogTest, TheStartUpChainOpensTheInitialStepsAndEndsOnTheMainPage) {
  TestApp& a = Start(u"", false);
  ASSERT_EQ(started, 1);
  a.engineInterface.Config().initialSteps.SetValor("stepShowPageIdioma:first");
  EXPECT_EQ(a.Run(), 0);
  Pump(600);
  auto* languages = dynamic_cast<TPageChooseLanguage*>(Engine().TopPage());
  ASSERT_NE(languages, nullptr);
  ASSERT_NE(TTestPeer::LstItems(*languages), nullptr);
  TTestPeer::LstItems(*languages)->selectedIndex = 0;
  Send(languages, "listBoxElementSelectedIndexChanged");
  Send(languages, "ok");
  Pump(400);
  EXPECT_EQ(Engine().TopPage(), a.MainPage());
  EXPECT_STREQ(a.engineInterface.Config().initialSteps.GetValor().Get_str(), "stepShowPageIdioma:never");
}

// The first start's language page opens with its list in the focus: Down
// then Return takes the second language, at once and with keys alone.
TEST_F(DialogTest, TheFirstStartsLanguageIsChosenWithDownAndReturn) {
  Start(u"", false);
  ASSERT_EQ(started, 1);
  ASSERT_EQ(app->Run(), 0);
  Pump(600);
  auto* languages = dynamic_cast<TPageChooseLanguage*>(Engine().TopPage());
  ASSERT_NE(languages, nullptr);
  ASSERT_NE(TTestPeer::LstItems(*languages), nullptr);
  EXPECT_EQ(languages->focusedElement, TTestPeer::LstItems(*languages));
  EXPECT_EQ(TTestPeer::LstItems(*languages)->selectedIndex, 0);
  for (const UINT key : {static_cast<UINT>(VK_DOWN), static_cast<UINT>(VK_RETURN)}) {
    zw_display::KeyDown(app->mainWindow, key, key == VK_RETURN ? u"\r" : u"");
    zw_display::KeyUp(app->mainWindow, key);
    Pump(100);
    if (key == VK_DOWN) {
      EXPECT_EQ(TTestPeer::LstItems(*languages)->selectedIndex, 1);
    }
  }
  Pump(300);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_EQ(Engine().languageId, 1);
  EXPECT_STREQ(app->engineInterface.Config().initialSteps.GetValor().Get_str(), "stepShowPageIdioma:never");
  app->engineInterface.CambiaIdioma(0);
}

namespace {

// The application that looks at its window when the engine library starts.
class SplashWatch : public TestApp {
 public:
  SplashWatch() : TestApp(u"", false) {}
  int InitEngine() override {
    const zw_display::Frame frame = zw_display::ReadFrame(mainWindow);
    std::set<uint32_t> colours(frame.pixels.begin(), frame.pixels.end());
    coloursAtInit = colours.size();
    splashOnTop = dynamic_cast<TPageSplash*>(Engine()->TopPage()) != nullptr;
    return TestApp::InitEngine();
  }
  size_t coloursAtInit = 0;
  bool splashOnTop = false;
};

}  // namespace

// The first start in a fresh data folder: the splash is on the screen while
// the engine library starts, then the shipped configuration's first step
// asks for the language; the next start goes straight to the map.
TEST_F(DialogTest, TheFirstStartShowsTheSplashThenAsksTheLanguageOnce) {
  auto* watch = new SplashWatch();
  app.reset(watch);
  started = app->Init();
  ASSERT_EQ(started, 1);
  ASSERT_EQ(app->Run(), 0);
  Pump(600);
  EXPECT_TRUE(watch->splashOnTop);
  EXPECT_GT(watch->coloursAtInit, 2u) << "the splash picture was painted before the engine library started";
  auto* languages = dynamic_cast<TPageChooseLanguage*>(Engine().TopPage());
  ASSERT_NE(languages, nullptr) << "the first start asks for the language";
  EXPECT_FALSE(Shown(TTestPeer::BtnCancel(*languages)));
  ASSERT_NE(TTestPeer::BtnOk(*languages), nullptr);
  Tap(*TTestPeer::BtnOk(*languages));
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_STREQ(app->engineInterface.Config().initialSteps.GetValor().Get_str(), "stepShowPageIdioma:never");
  // Quit and start again on the same data folder, in a fresh process's
  // state.
  app->ExecuteAppCommand(kCmdSwitchOff, nullptr, -1, nullptr);
  TearDown();
  SetUp();
  Start(u"", false);
  ASSERT_EQ(started, 1);
  ASSERT_EQ(app->Run(), 0);
  Pump(600);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
}

namespace {

// A copy of the default skin beside the program under a name of its own,
// standing alone (its own default skin), removed afterwards.
struct SkinCopy {
  explicit SkinCopy(const std::string& nameIn) : name(nameIn) {
    const std::filesystem::path skins =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "symbols" / "skins";
    folder = skins / name;
    std::filesystem::remove_all(folder);
    std::filesystem::copy(skins / "default", folder, std::filesystem::copy_options::recursive);
    std::ifstream in(folder / "skin.xml");
    std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string from = "<defaultSkinName value=\"default\"/>";
    const size_t at = xml.find(from);
    if (at != std::string::npos) xml.replace(at, from.size(), "<defaultSkinName value=\"" + name + "\"/>");
    std::ofstream(folder / "skin.xml", std::ios::binary) << xml;
  }
  ~SkinCopy() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::string name;
  std::filesystem::path folder;
};

bool AnyMessageHas(const char16_t* part) {
  for (const auto& box : zw_display::MessageBoxes()) {
    if (box.text.find(part) != std::u16string::npos) return true;
  }
  return false;
}

}  // namespace

class BrokenSkinTest : public DialogTest {
 protected:
  // A page that cannot load ends the program: here that is recorded.
  void SetUp() override {
    DialogTest::SetUp();
    terminated = -1;
    zw_process::SetSelfTerminateHandler([](UINT code, void* user) { *static_cast<int*>(user) = static_cast<int>(code); },
                                        &terminated);
  }
  void TearDown() override {
    DialogTest::TearDown();
    zw_process::SetSelfTerminateHandler(nullptr, nullptr);
  }
  void StartOn(const SkinCopy& skin, bool modal = true) {
    app = std::make_unique<TestApp>(u"", modal);
    // Start-up reads the settings file again: the skin goes there.
    TConfig& config = app->engineInterface.Config();
    config.skinName.SetValor(skin.name.c_str());
    DString error;
    ASSERT_TRUE(config.Save(error)) << error.Get_str();
    started = app->Init();
    EXPECT_STREQ(Engine().skinSettings.skinName.Get_str(), skin.name.c_str());
  }
  int terminated = -1;
};

TEST_F(BrokenSkinTest, AMissingSplashPageIsReportedAndEndsTheStart) {
  SkinCopy skin("brokensplash");
  std::filesystem::remove(skin.folder / "pageSplash.xml");
  StartOn(skin);
  EXPECT_EQ(started, 0);
  EXPECT_TRUE(AnyMessageHas(u"Error loading pagesplash.xml"));
  EXPECT_EQ(terminated & 0xFF, 255);
}

// The data pages' skin page is missing: opening them ends the program, and
// the track recorded until then is in the saved data first, with the
// settings of the run.
TEST_F(BrokenSkinTest, APageErrorSavesTheRecordingTrackBeforeTheEnd) {
  SkinCopy skin("brokendatapages");
  std::filesystem::remove(skin.folder / "pagePolivalentData.xml");
  UseTestClock();
  ASSERT_NO_FATAL_FAILURE(StartOn(skin, false));
  ASSERT_EQ(started, 1);
  ASSERT_EQ(app->Run(), 0);
  PassTime(startUpMs);
  ASSERT_NO_FATAL_FAILURE(AnswerFirstStartLanguage());
  ASSERT_EQ(Engine().TopPage(), app->MainPage());
  app->ExecuteAppCommand(kCmdTrackRecord, nullptr, -1, nullptr);
  PassTime(6000);
  ASSERT_NE(app->engineInterface.visor, nullptr);
  const auto savedTracks = [this] {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data.native())) {
      if (entry.path().extension() != ".gpx") continue;
      std::ifstream in(entry.path());
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (text.find("<trkpt") != std::string::npos) found.push_back(entry.path().string());
    }
    return found;
  };
  ASSERT_TRUE(savedTracks().empty()) << "the track was saved before the end";
  app->engineInterface.Config().dayBrightness.SetValor(37);
  app->ExecuteAppCommand(kCmdDataPages, nullptr, -1, nullptr);
  PassTime(300);
  EXPECT_TRUE(AnyMessageHas(u"Error loading pagepolivalentdata.xml"));
  ASSERT_EQ(terminated & 0xFF, 255);
  EXPECT_EQ(savedTracks().size(), 1u);
  // The settings file of the run holds the change made before the end.
  TConfig reread;
  DString error;
  ASSERT_TRUE(reread.Load(error)) << error.Get_str();
  EXPECT_EQ(reread.dayBrightness.GetValor(), 37);
}

TEST_F(BrokenSkinTest, ACorruptStyleSheetStillStarts) {
  SkinCopy skin("brokenstyles");
  std::ofstream(skin.folder / "styles.css", std::ios::binary)
      << std::string("#pageSplash{background:\x01\xff\xfe;;{{}}}\n.msg\0x", 39)
      << "{fontSize:-99999999999;border:Round";
  StartOn(skin);
  ASSERT_EQ(started, 1);
  ASSERT_NE(app->SplashPage(), nullptr);
  EXPECT_EQ(app->SplashPage()->result, 1);
  TPageMessageBox* box = OpenBox(3, 5);
  EXPECT_NE(TTestPeer::BtnYes(*box), nullptr);
  Pump(100);
  Send(box, "no");
  EXPECT_EQ(LastAnswer(), 7);
}

TEST_F(BrokenSkinTest, AMissingIconLeavesTheBoxWithoutIt) {
  SkinCopy skin("brokenicon");
  std::filesystem::remove(skin.folder / "commonQuestion.png");
  StartOn(skin);
  ASSERT_EQ(started, 1);
  TPageMessageBox* box = OpenBox(3, 0);
  ASSERT_NE(TTestPeer::ImgIcon(*box), nullptr);
  EXPECT_EQ(TTestPeer::ImgIcon(*box)->imageBitmap, nullptr);
  Pump(100);
  Engine().Invalidate(1, true);
  Send(box, "yes");
  EXPECT_EQ(LastAnswer(), 6);
  EXPECT_EQ(Heard::calls, 1);
}

TEST_F(BrokenSkinTest, AMissingMessageBoxPageIsReportedAndTheBoxStillAnswersOnce) {
  SkinCopy skin("brokenbox");
  std::filesystem::remove(skin.folder / "pageMessageBox.xml");
  StartOn(skin);
  ASSERT_EQ(started, 1);
  TPageMessageBox* box = OpenBox(4, 10);
  EXPECT_TRUE(AnyMessageHas(u"Error loading pagemessagebox.xml"));
  EXPECT_EQ(terminated & 0xFF, 255);
  EXPECT_EQ(TTestPeer::BtnYes(*box), nullptr);
  box->OnTimer(1000, 0);
  Send(box, "cancel");
  Pump(100);
  EXPECT_EQ(Answers(), 1);
  EXPECT_EQ(Heard::calls, 1);
}

class StepsTest : public DialogTest {
 protected:
  // The steps page opened over a page that waits for its end, as the main
  // page opens it.
  TPageInitialSteps* OpenSteps(const char* list) {
    below = Open("pageBelow");
    auto ownedSteps = std::make_unique<TPageInitialSteps>(app.get(), DString(list));
    TPageInitialSteps* steps = ownedSteps.get();
    steps->returnEvent = TPDAUIEngineCommand(nullptr, "showPageInitialStepsEnd");
    Engine().OpenPage(std::move(ownedSteps));
    return steps;
  }
  DString Stored() { return app->engineInterface.Config().initialSteps.GetValor(); }
  RecordingPage* below = nullptr;
};

TEST_F(StepsTest, TheFirstLanguageChoiceIsAskedOnceAndStoredAsNever) {
  Start();
  ASSERT_EQ(started, 1);
  OpenSteps("stepShowPageIdioma:first,stepShowSplash");
  auto* languages = dynamic_cast<TPageChooseLanguage*>(Engine().TopPage());
  ASSERT_NE(languages, nullptr);
  ASSERT_NE(TTestPeer::LstItems(*languages), nullptr);
  EXPECT_FALSE(Shown(TTestPeer::BtnCancel(*languages))) << "the first start must end with a language";
  ASSERT_GE(TTestPeer::LstItems(*languages)->items.Count(), 2);
  // Exactly the selected row is checked, and "ok" switches to it.
  TTestPeer::LstItems(*languages)->selectedIndex = 1;
  Send(languages, "listBoxElementSelectedIndexChanged");
  EXPECT_EQ(TTestPeer::LstItems(*languages)->items.At(0)->checked, 0);
  EXPECT_EQ(TTestPeer::LstItems(*languages)->items.At(1)->checked, 1);
  Send(languages, "ok");
  Pump(200);
  EXPECT_EQ(app->engineInterface.Config().language.GetValor(), 1);
  // The splash step shows the about page until the user closes it.
  auto* about = dynamic_cast<TPageHelpAbout*>(Engine().TopPage());
  ASSERT_NE(about, nullptr);
  Send(about, "cancel");
  Pump(200);
  EXPECT_EQ(Engine().TopPage(), below);
  EXPECT_EQ(below->Count("showPageInitialStepsEnd"), 1);
  EXPECT_STREQ(Stored().Get_str(), "stepShowPageIdioma:never,stepShowSplash");
  // The next start skips the choice.
  OpenSteps(Stored().Get_str());
  Pump(200);
  EXPECT_EQ(dynamic_cast<TPageChooseLanguage*>(Engine().TopPage()), nullptr);
  about = dynamic_cast<TPageHelpAbout*>(Engine().TopPage());
  ASSERT_NE(about, nullptr);
  Send(about, "cancel");
  Pump(200);
  EXPECT_EQ(Engine().TopPage(), below);
  EXPECT_EQ(below->Count("showPageInitialStepsEnd"), 1);
}

// The language page switches the texts the pages look up and the names
// the menus show.
TEST_F(StepsTest, ChoosingALanguageChangesTheTexts) {
  Start();
  ASSERT_EQ(started, 1);
  EXPECT_STREQ(Engine().GetTranslatedText(DString("{R204}")).Get_str(), "Cancel");
  auto ownedLanguages = std::make_unique<TPageChooseLanguage>(app.get());
  TPageChooseLanguage* languages = ownedLanguages.get();
  Engine().OpenPage(std::move(ownedLanguages));
  ASSERT_NE(TTestPeer::LstItems(*languages), nullptr);
  int german = -1;
  for (int i = 0; i < TTestPeer::LstItems(*languages)->items.Count(); ++i)
    if (TTestPeer::LstItems(*languages)->items.At(i)->label.Strcmp("Deutsch") == 0) german = i;
  ASSERT_GE(german, 0) << "German is offered";
  TTestPeer::LstItems(*languages)->selectedIndex = german;
  Send(languages, "listBoxElementSelectedIndexChanged");
  Send(languages, "ok");
  Pump(200);
  EXPECT_STREQ(Engine().GetTranslatedText(DString("{R204}")).Get_str(), "Abbrechen");
  DString quit;
  ASSERT_TRUE(app->engineInterface.NomComanda(kCmdQuit, quit));
  EXPECT_STREQ(quit.Get_str(), "Beenden");
  // A page opened now reads its skin's labels in German.
  auto ownedAgain = std::make_unique<TPageChooseLanguage>(app.get());
  TPageChooseLanguage* again = ownedAgain.get();
  Engine().OpenPage(std::move(ownedAgain));
  TPDAUIEngineElement* title = again->FindElementById(DString("lblTitle"));
  ASSERT_NE(title, nullptr);
  EXPECT_STREQ(title->label.Get_str(), "Sprache");
  app->engineInterface.CambiaIdioma(0);
}

// The language chosen from the menu's tile: back on the map, its buttons
// read in that language.
TEST_F(DialogTest, TheMapReadsInTheLanguageChosenFromTheMenu) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  app->ExecuteAppCommand(kCmdLanguage, nullptr, -1, "");
  auto* languages = dynamic_cast<TPageChooseLanguage*>(Engine().TopPage());
  ASSERT_NE(languages, nullptr);
  ASSERT_NE(TTestPeer::LstItems(*languages), nullptr);
  int german = -1;
  for (int i = 0; i < TTestPeer::LstItems(*languages)->items.Count(); ++i)
    if (TTestPeer::LstItems(*languages)->items.At(i)->label.Strcmp("Deutsch") == 0) german = i;
  ASSERT_GE(german, 0);
  TTestPeer::LstItems(*languages)->selectedIndex = german;
  Send(languages, "listBoxElementSelectedIndexChanged");
  Send(languages, "ok");
  Pump(300);
  ASSERT_EQ(Engine().TopPage(), app->MainPage());
  TPageMap* map = app->MainPage()->MapPage();
  ASSERT_NE(map, nullptr);
  TPDAUIEngineElement* centre = map->FindElementById(DString("btnAutoCenter"));
  ASSERT_NE(centre, nullptr);
  EXPECT_STREQ(centre->label.Get_str(), "Zentrieren");
  app->engineInterface.CambiaIdioma(0);
}

TEST_F(StepsTest, OkWithoutALanguageLeavesThePageOpen) {
  Start();
  ASSERT_EQ(started, 1);
  auto ownedLanguages = std::make_unique<TPageChooseLanguage>(app.get());
  TPageChooseLanguage* languages = ownedLanguages.get();
  Engine().OpenPage(std::move(ownedLanguages));
  ASSERT_NE(TTestPeer::LstItems(*languages), nullptr);
  EXPECT_TRUE(Shown(TTestPeer::BtnCancel(*languages)));
  TTestPeer::LstItems(*languages)->selectedIndex = -1;
  Send(languages, "listBoxElementSelectedIndexChanged");
  EXPECT_FALSE(TTestPeer::BtnOk(*languages)->enabled);
  Send(languages, "ok");
  EXPECT_FALSE(languages->closing);
  Send(languages, "cancel");
  EXPECT_EQ(languages->result, 0);
}

TEST_F(StepsTest, AStepNobodyKnowsIsSkipped) {
  Start();
  ASSERT_EQ(started, 1);
  OpenSteps("noSuchStep,stepWaitForDefaultData,alsoUnknown");
  Pump(200);
  EXPECT_EQ(below->Count("showPageInitialStepsEnd"), 1);
  EXPECT_STREQ(Stored().Get_str(), "noSuchStep,stepWaitForDefaultData,alsoUnknown");
}

TEST_F(StepsTest, TheContinueQuestionClearsOrResumesThePreviousNavigation) {
  for (const bool accept : {false, true}) {
    SCOPED_TRACE(accept ? "accepted" : "declined");
    TearDown();
    SetUp();
    Start();
    ASSERT_EQ(started, 1);
    TConfig& config = app->engineInterface.Config();
    config.previousNavigation.SetValor("N>\\routes\\trip.gpx>3");
    OpenSteps("stepShowContinueOrNewNavigation,stepNavigateTo:previous");
    EXPECT_EQ(config.askContinueNavigation.IsOn(), true);
    auto* box = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
    ASSERT_NE(box, nullptr);
    EXPECT_GE(box->text.strstr("trip.gpx"), 0);
    EXPECT_LT(box->text.strstr("N>"), 0);
    Send(box, accept ? "yes" : "no");
    Pump(300);
    EXPECT_EQ(below->Count("showPageInitialStepsEnd"), 1);
    EXPECT_EQ(config.previousNavigation.GetValor().Length() != 0, accept);
  }
}

// The answer of the navigation step's data tree: left without a choice the
// sequence goes back to the step before (here the splash, shown again), with
// a choice it goes on.
TEST_F(StepsTest, ADataTreeLeftWithoutAChoiceGoesBackAStep) {
  for (const int chosen : {0, 1}) {
    SCOPED_TRACE(chosen);
    TearDown();
    SetUp();
    Start();
    ASSERT_EQ(started, 1);
    TPageInitialSteps* steps = OpenSteps("stepShowSplash,stepNavigateTo:new");
    ASSERT_NE(dynamic_cast<TPageHelpAbout*>(Engine().TopPage()), nullptr);
    TPageArbolDeDatos tree(app.get(), nullptr, TPageArbolDeDatos::kChoose, nullptr, true, "", false);
    tree.result = static_cast<uint8_t>(chosen);
    TPDAUIEngineCommand answer(&tree, "stepNavigateToEnd");
    steps->OnCommand(answer);
    Pump(200);
    int splashes = 0;
    for (int i = 0; i < Engine().PageCount(); ++i) {
      splashes += dynamic_cast<TPageHelpAbout*>(Engine().PageAt(i)) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(splashes, chosen == 0 ? 2 : 1);
  }
}

TEST_F(DialogTest, AFailingEngineStartClosesTheSplashWithoutOpeningTheStartUpFiles) {
  app = std::make_unique<TestApp>(u"\"/no such folder/walk.gpx\"");
  app->engineInterface.SetStageFailure(2, "no maps");
  EXPECT_EQ(app->Init(), 0);
  ASSERT_NE(app->SplashPage(), nullptr);
  EXPECT_EQ(app->SplashPage()->result, 0);
  EXPECT_EQ(app->SplashPage()->state, TPageSplash::kInitialising);
  TVisor_ZuntemapPocket* view = app->engineInterface.visor;
  if (view != nullptr) {
    EXPECT_LT(view->ErroresAutoOpen().strstr("walk.gpx"), 0);
  }
}

namespace {

class DialogPictures : public PictureTest {};

}  // namespace

// The first start: the splash page, then the initial steps' language page.
TEST_F(DialogPictures, TheSplashThenTheLanguagePage) {
  Start(u"", false);
  ASSERT_EQ(started, 1);
  app->engineInterface.Config().initialSteps.SetValor("stepShowPageIdioma:first");
  ASSERT_EQ(app->Run(), 0);
  zw_display::RunPending();
  ASSERT_NE(dynamic_cast<TPageSplash*>(Engine().TopPage()), nullptr);
  ExpectPicture("splash");
  Advance(1000);
  auto* languages = dynamic_cast<TPageChooseLanguage*>(Engine().TopPage());
  ASSERT_NE(languages, nullptr);
  // Every language shows a flag of the skin's strip, each its own picture.
  const TPDAUIEngineElementListBox* list = TTestPeer::LstItems(*languages);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->items.Count(), app->engineInterface.GetIdioma_Count());
  std::set<std::vector<uint32_t>> flags;
  for (int i = 0; i < list->items.Count(); ++i) {
    const TDibIG* picture = list->items.At(i)->image;
    ASSERT_NE(picture, nullptr) << "language " << i;
    std::vector<uint32_t> pixels;
    for (int y = 0; y < picture->AbsHeight(); ++y) {
      for (int x = 0; x < picture->Width(); ++x) {
        const TColorIG c = picture->GetPixel(x, y);
        pixels.push_back(uint32_t(c.red) << 24 | uint32_t(c.green) << 16 | uint32_t(c.blue) << 8 | c.alpha);
      }
    }
    flags.insert(pixels);
  }
  EXPECT_EQ(flags.size(), size_t(list->items.Count()));
  ExpectPicture("language");
}

// Over the map: a box of each type with its icon, then the engine
// library's question with its countdown, answered by a tap on "yes".
TEST_F(DialogPictures, TheMessageBoxOfEachTypeAndTheCountdown) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  const struct {
    int type;
    const char* caption;
    const char* text;
    const char* picture;
  } cases[] = {
      {0, "Tracks", "The track was saved.", "messagebox-information"},
      {1, "GPS", "No position from the GPS yet.", "messagebox-warning"},
      {2, "Maps", "The map file cannot be read.", "messagebox-error"},
      {3, "Routes", "Start the route from here?", "messagebox-question"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    auto ownedBox = std::make_unique<TPageMessageBox>(app.get(), 0);
    TPageMessageBox* box = ownedBox.get();
    box->type = c.type;
    box->caption = c.caption;
    box->text = c.text;
    Engine().OpenPage(std::move(ownedBox));
    Advance(300);
    ExpectPicture(c.picture);
    Engine().ClosePage(box, true);
    Advance(300);
    ASSERT_EQ(Engine().TopPage(), app->MainPage());
  }

  Heard::Reset();
  TCallbackZunte record;
  record.funcion = &Heard::Record;
  std::thread worker([&]() { PideMessageBox("Delete the track?", "Tracks", 3, 90, &record); });
  worker.join();
  Advance(2300);
  auto* box = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(TTestPeer::SecondsLeft(*box), 88);
  ExpectPicture("messagebox-countdown");
  ASSERT_NE(TTestPeer::BtnYes(*box), nullptr);
  Tap(*TTestPeer::BtnYes(*box));
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_EQ(Heard::last, 6);
}

// The save question's page: each changed waypoint gets a checked box;
// "yes" saves the checked ones only, then quits; with nothing to save the
// page goes on to the quit at once; "cancel" stays.
TEST_F(DialogTest, TheSaveFilesPageSavesTheCheckedObjectsThenQuits) {
  const struct {
    const char* answer;
    bool keepFirst;
    bool savedFirst, savedSecond, quits;
  } cases[] = {
      {"yes", false, false, true, true},
      {"no", true, false, false, true},
      {"cancel", true, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    TearDown();
    SetUp();
    ASSERT_NO_FATAL_FAILURE(StartToMainPage());
    TDatos_Zuntemap* store = app->engineInterface.visor->GetDatos();
    ASSERT_NE(store, nullptr);
    TElementoGPS* first = store->CreaElementoGPS(kTipoBaliza, store->GetRaizBalizas());
    TElementoGPS* second = store->CreaElementoGPS(kTipoBaliza, store->GetRaizBalizas());
    ASSERT_TRUE(first != nullptr && second != nullptr);
    first->SetName("First");
    second->SetName("Second");
    first->SetModified(true);
    second->SetModified(true);
    auto ownedPage = std::make_unique<TPageInputSaveFiles>(app.get(), TPageInputSaveFiles::kSaveAndQuit);
    TPageInputSaveFiles* page = ownedPage.get();
    Engine().OpenPage(std::move(ownedPage));
    ASSERT_EQ(Engine().TopPage(), page);
    ASSERT_NE(TTestPeer::BoxOptions(*page), nullptr);
    EXPECT_TRUE(Shown(TTestPeer::BtnCancel(*page)));
    ASSERT_EQ(page->objects.Count(), 2);
    auto* box = static_cast<TPDAUIEngineElementBox*>(TTestPeer::BoxOptions(*page));
    int checkedBoxes = 0;
    for (int i = 0; i < box->ChildCount(); ++i) checkedBoxes += box->children.At(i)->visible && box->children.At(i)->checked;
    EXPECT_EQ(checkedBoxes, 2);
    if (!c.keepFirst) {
      for (int i = 0; i < box->ChildCount(); ++i) {
        if (box->children.At(i)->label.Strcmp("First") == 0) box->children.At(i)->checked = 0;
      }
    }
    Send(page, c.answer);
    Pump(200);
    EXPECT_EQ(first->IsModified(), !c.savedFirst);
    EXPECT_EQ(second->IsModified(), !c.savedSecond);
    EXPECT_EQ(Engine().shuttingDown != 0, c.quits);
  }
  // Nothing to save: the page answers "no" for the user and the program quits.
  TearDown();
  SetUp();
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  Engine().OpenPage(std::make_unique<TPageInputSaveFiles>(app.get(), TPageInputSaveFiles::kSaveAndQuit));
  Pump(200);
  EXPECT_EQ(Engine().shuttingDown, 1);
}

// Save and Save as say what they wrote: the recorded track saved without
// asking and the ticked waypoint, by name. A track the auto-save could not
// write is offered with the others, and "yes" then says why nothing was saved.
TEST_F(DialogTest, SaveAndSaveAsTellWhatWasSavedOrWhyNot) {
  const struct {
    int command;
    bool writable;
  } cases[] = {{kCmdSave, true}, {kCmdSaveAs, true}, {kCmdSave, false}, {kCmdSaveAs, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command << (c.writable ? " writable" : " blocked"));
    TearDown();
    SetUp();
    ASSERT_NO_FATAL_FAILURE(StartToMainPage());
    TDatos_Zuntemap* store = app->engineInterface.visor->GetDatos();
    TElementoGPS* point = store->CreaElementoGPS(kTipoBaliza, store->GetRaizBalizas());
    auto* track = static_cast<TTrackRutaBase*>(store->CreaElementoGPS(kTipoTrack, store->GetCarpetaTracks()));
    ASSERT_TRUE(point != nullptr && track != nullptr);
    point->SetName("Harbour");
    point->SetModified(true);
    track->SetName("Morning ride");
    track->AnyadePunto(TPuntoCoord(1.01, 40.0, 100), 1780299000);
    track->SetModified(true);
    if (!c.writable) std::ofstream(data.Native("blocked")) << "a file where the folder should be";
    store->SetCarpetaGuardados(data.Native(c.writable ? "Saved" : "blocked").c_str());
    app->ExecuteAppCommand(c.command, nullptr, -1, nullptr);
    Pump(200);
    auto* page = dynamic_cast<TPageInputSaveFiles*>(Engine().TopPage());
    ASSERT_NE(page, nullptr);
    // The track goes without asking unless its write failed.
    ASSERT_EQ(page->objects.Count(), c.writable ? 1 : 2);
    EXPECT_EQ(page->objects.At(0), point);
    Send(page, "yes");
    Pump(200);
    auto* box = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
    ASSERT_NE(box, nullptr);
    const std::string text = box->text.Get_str();
    EXPECT_EQ(text.find("The changes have been saved.") != std::string::npos, c.writable) << text;
    // Saved: each name; failed: the file that could not be written.
    EXPECT_NE(text.find(c.writable ? "\nHarbour" : "Harbour.gpx"), std::string::npos) << text;
    EXPECT_EQ(text.find("\nMorning ride") != std::string::npos, c.writable) << text;
    EXPECT_EQ(point->IsModified(), !c.writable);
    EXPECT_EQ(track->IsModified(), !c.writable);
    Send(box, "yes");
    Pump(200);
    // A failed write keeps the page for another try; a done one is gone.
    EXPECT_EQ(Engine().TopPage() == page, !c.writable);
  }
}

// A write that fails keeps the page and the ticks: the second "yes" saves
// exactly the ticked objects, however the first one went.
TEST_F(DialogTest, TheSaveFilesPageSavesTheTickedObjectsAfterAFailedWrite) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  TDatos_Zuntemap* store = app->engineInterface.visor->GetDatos();
  TElementoGPS* first = store->CreaElementoGPS(kTipoBaliza, store->GetRaizBalizas());
  TElementoGPS* second = store->CreaElementoGPS(kTipoBaliza, store->GetRaizBalizas());
  first->SetName("First");
  second->SetName("Second");
  first->SetModified(true);
  second->SetModified(true);
  // A saved-data folder that cannot be made: a file stands in its way.
  std::ofstream(data.Native("blocker"), std::ios::binary) << "x";
  const std::u16string blocked = zw_path::FromNative(data.Native("blocker")) + u"\\Saved";
  store->SetCarpetaGuardados(DString(reinterpret_cast<const WCHAR*>(blocked.c_str())).Get_str());
  auto ownedPage = std::make_unique<TPageInputSaveFiles>(app.get(), TPageInputSaveFiles::kSave);
  TPageInputSaveFiles* page = ownedPage.get();
  Engine().OpenPage(std::move(ownedPage));
  ASSERT_EQ(Engine().TopPage(), page);
  auto* box = static_cast<TPDAUIEngineElementBox*>(TTestPeer::BoxOptions(*page));
  ASSERT_NE(box, nullptr);
  for (int i = 0; i < box->ChildCount(); ++i) {
    if (box->children.At(i)->label.Strcmp("First") == 0) box->children.At(i)->checked = 0;
  }
  Send(page, "yes");
  Pump(200);
  EXPECT_TRUE(first->IsModified());
  EXPECT_TRUE(second->IsModified()) << "nothing was written";
  std::filesystem::remove(data.Native("blocker"));
  std::filesystem::create_directories(data.Native("blocker"));
  Send(page, "yes");
  Pump(200);
  EXPECT_TRUE(first->IsModified()) << "not ticked: not saved";
  EXPECT_FALSE(second->IsModified());
}
