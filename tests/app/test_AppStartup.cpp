#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "AppTesting.h"
#include "pages/dialogs/PageShutdown.h"
#include "ComandasZuntemap.h"
#include "EngineRegistrations.h"
#include "IDC.h"
#include "RelojTierra.h"
#include "SafeSave.h"
#include "StringNomFitx.h"
#include "VisorPocket.h"
#include "pages/dialogs/PageChooseLanguage.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/dialogs/PageSplash.h"
#include "pages/map/PageMain.h"
#include "pages/tree/PageArbolDeDatos.h"

extern char** environ;

namespace {

// Runs work on the UI thread from a helper thread until it answers true,
// the way another thread of the program reaches the UI thread.
void DriveFromWorker(TWayfenApp& app, std::function<bool()> step, std::atomic<bool>& done) {
  for (int i = 0; i < 400 && !done.load(); ++i) {
    app.RunOnUiThread([&done, step]() {
      if (!done.load() && step()) done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

TEST_F(AppTest, StartUpRunsItsStepsShowsTheMainPageAndQuitsInOrder) {
  TestApp& a = Start();
  ASSERT_EQ(started, 1);
  // The splash page ran the engine's second stage and closed with 1.
  EXPECT_EQ(a.engineInterface.Stage(), 3);
  ASSERT_NE(a.SplashPage(), nullptr);
  EXPECT_EQ(a.SplashPage()->result, 1);
  EXPECT_EQ(Engine().PageCount(), 0);
  EXPECT_TRUE(EngineCallbacks().messageBox.IsSet());
  EXPECT_TRUE(EngineCallbacks().isMainMapVisible.IsSet());
  EXPECT_STREQ(Engine().skinSettings.skinName.Get_str(), "default");
  EXPECT_EQ(Engine().ready, 1);
  EXPECT_STREQ(Engine().skinSettings.applicationTitle.Get_str(), a.engineInterface.Get_Idioma_GPS(1).Get_str());
  EXPECT_NE(Engine().skinsFolder.strstr("symbols\\skins"), -1);

  std::atomic<bool> done{false};
  int pagesWhenShown = -1;
  bool mainMapVisible = false;
  std::thread worker(DriveFromWorker, std::ref(a), [&]() {
    // The first start's language question is answered with the language offered.
    if (auto* languages = dynamic_cast<TPageChooseLanguage*>(Engine().TopPage())) {
      TPDAUIEngineCommand ok(nullptr, "ok");
      languages->OnCommand(ok);
      return false;
    }
    if (Engine().TopPage() != a.MainPage()) return false;
    pagesWhenShown = Engine().PageCount();
    mainMapVisible = EngineCallbacks().isMainMapVisible.Fire();
    a.ExecuteAppCommand(kCmdSwitchOff, nullptr, -1, nullptr);
    return true;
  }, std::ref(done));
  EXPECT_EQ(a.Run(), 0);
  worker.join();
  EXPECT_TRUE(done.load());
  EXPECT_EQ(a.SplashPage(), nullptr);
  EXPECT_EQ(pagesWhenShown, 1);
  EXPECT_TRUE(mainMapVisible);
  EXPECT_EQ(Engine().shuttingDown, 1);
  // The main page was painted into the window.
  EXPECT_GT(zw_display::ReadFrame(a.mainWindow).width, 0);
  app.reset();
  EXPECT_FALSE(EngineCallbacks().messageBox.IsSet());
  EXPECT_EQ(FindWindowW(u"ZUNTEPOCKETMAINW", nullptr), nullptr);
}

TEST_F(AppTest, ASecondStartBringsTheFirstWindowForwardAndEnds) {
  Start();
  ASSERT_EQ(started, 1);
  const HWND first = app->mainWindow;
  {
    TestApp second(u"");
    EXPECT_EQ(second.Init(), 0);
    EXPECT_EQ(second.Engine(), nullptr);
    EXPECT_EQ(second.mainWindow, nullptr);
  }
  const std::vector<HWND> raised = zw_display::ForegroundRequests();
  ASSERT_FALSE(raised.empty());
  EXPECT_EQ(raised.back(), first);
  // The first instance keeps its callbacks.
  EXPECT_TRUE(EngineCallbacks().messageBox.IsSet());
}

namespace {

// Starts the program again beside the running one; false when that copy
// still runs after the time (it is then ended). The time bounds a copy that
// ends at once on a machine busy with other builds and tests; a copy that
// ran on would never end.
constexpr auto kSecondCopyEnds = std::chrono::seconds(30);

bool SecondCopyEnds(int& status) {
  pid_t pid = 0;
  const char* argv[] = {ZW_PROGRAM, nullptr};
  if (posix_spawn(&pid, ZW_PROGRAM, nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return false;
  const auto end = std::chrono::steady_clock::now() + kSecondCopyEnds;
  while (std::chrono::steady_clock::now() < end) {
    if (waitpid(pid, &status, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return false;
}

}  // namespace

TEST_F(AppTest, TheProgramStartedAgainEndsAtOnceWithoutAWindowOfItsOwn) {
  Start();
  ASSERT_EQ(started, 1);
  int status = 0;
  ASSERT_TRUE(SecondCopyEnds(status)) << "the second copy ran beside the first";
  ASSERT_TRUE(WIFEXITED(status));
  // The other instance is a reason to end, not a failure.
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

namespace {

int MessagesWith(const char16_t* part) {
  int n = 0;
  for (const auto& box : zw_display::MessageBoxes()) n += box.text.find(part) != std::u16string::npos ? 1 : 0;
  return n;
}

}  // namespace

// A data folder that cannot be written (here one that cannot even be made,
// which holds for every user): the user hears of it once, and a second
// start still finds the first window and ends without one of its own.
TEST_F(AppTest, ADataFolderThatCannotBeWrittenIsToldOnceAndOneInstanceStillHolds) {
  setenv("XDG_DATA_HOME", "/proc/zw-read-only", 1);
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string savedRuntime = runtime != nullptr ? runtime : "";
  setenv("XDG_RUNTIME_DIR", data.native().c_str(), 1);
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  EXPECT_EQ(MessagesWith(u"cannot be written"), 1);
  EXPECT_EQ(MessagesWith(u"/proc/zw-read-only/ZunteWayfen"), 1);
  Pump(300);
  EXPECT_EQ(MessagesWith(u"cannot be written"), 1);
  int status = 0;
  EXPECT_TRUE(SecondCopyEnds(status)) << "the second copy ran beside the first";
  if (savedRuntime.empty()) {
    unsetenv("XDG_RUNTIME_DIR");
  } else {
    setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
  }
}

TEST_F(AppTest, CommandLineSwitches) {
  struct Case {
    const char16_t* line;
    uint8_t compile;
    uint8_t inch;
  };
  const Case cases[] = {
      {u"", 0, 0},
      {u"file.gpx /compileskins", 1, 0},
      {u"/inchversion", 0, 1},
      {u"/compileskins /inchversion", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line, c.line + std::char_traits<char16_t>::length(c.line)));
    Start(c.line);
    ASSERT_EQ(started, 1);
    EXPECT_EQ(Engine().skinCompiling, c.compile);
    EXPECT_EQ(Engine().inchVersion, c.inch);
    if (c.compile) {
      EXPECT_FLOAT_EQ(Engine().skinSettings.uiScale, 1.0f);
    }
    app.reset();
    zw_display::Reset();
  }
}

TEST_F(AppTest, CompatibilityFailuresAreShownAndEndTheStart) {
  struct Case {
    const char* what;
    std::function<void(TEngineCompat&)> change;
    const char* shown;
    const char* logged;
  };
  const Case cases[] = {
      {"sizes", [](TEngineCompat& c) { c.sizeVisor = 1; c.sizeConfig = 2; }, "Error: sizeof error dll",
       "Error sizeof dll visor: 1:4904config: 2:22648"},
      {"mask", [](TEngineCompat& c) { c.mask = 7; }, "Error: sizeof error dll", "mask 1:282 2: 7"},
      {"version", [](TEngineCompat& c) { c.version = "_Version__3.0"; },
       "Error: Incorrect dll-exe versions. Version", nullptr},
      {"build", [](TEngineCompat& c) { c.build = "1"; }, "Error: Incorrect dll-exe versions. Build ", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TZuntemapEngineInterface::Compat() = saved;
    c.change(TZuntemapEngineInterface::Compat());
    Start();
    EXPECT_EQ(started, 0);
    const auto boxes = zw_display::MessageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, std::u16string(c.shown, c.shown + std::strlen(c.shown)));
    app.reset();
    if (c.logged != nullptr) {
      std::ifstream log(data.Native("ZunteWayfen/ZunteWayfen.log"));
      const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
      EXPECT_NE(text.find(c.logged), std::string::npos) << text;
    }
    zw_display::Reset();
  }
}

TEST_F(AppTest, TheSecondStageFailureIsShownWithoutPrefix) {
  app = std::make_unique<TestApp>(u"");
  app->engineInterface.SetStageFailure(2, "no maps");
  EXPECT_EQ(app->Init(), 0);
  const auto boxes = zw_display::MessageBoxes();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().text, u"no maps");
}

namespace {

std::string KeysFile(const char* command) {
  return std::string("<keysDefinitions><keyDefinition key=\"250\" when=\"unpress\" command=\"") + command +
         "\"/></keysDefinitions>";
}

// The shipped key file beside the program, removed afterwards. Its key is
// one no test presses, for the other programs of that folder.
struct ShippedKeys {
  explicit ShippedKeys(const std::string& content)
      : path(std::filesystem::read_symlink("/proc/self/exe").parent_path() / "WfKeys_D.cxml") {
    std::ofstream(path, std::ios::binary) << content;
  }
  ~ShippedKeys() {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
  std::filesystem::path path;
};

}  // namespace

TEST_F(AppTest, StartUpLoadsTheUsersKeysElseTheShippedOnes) {
  ShippedKeys shipped(KeysFile("shipped"));
  // No file of the user's, the user's own, a broken one of the user's (set
  // aside, so that saving the keys cannot write over it).
  const struct {
    const char* user;
    const char* expected;
    bool setAside;
  } cases[] = {{nullptr, "shipped", false}, {"user", "user", false}, {"<keysDefin", "shipped", true}};
  for (const auto& c : cases) {
    TearDown();
    SetUp();
    if (c.user != nullptr) {
      std::filesystem::create_directories(data.Native("ZunteWayfen"));
      std::ofstream(data.Native("ZunteWayfen/WfKeys.cxml"), std::ios::binary)
          << (c.user[0] == '<' ? std::string(c.user) : KeysFile(c.user));
    }
    Start();
    ASSERT_EQ(started, 1) << c.expected;
    ASSERT_EQ(Engine().keysManager.definitions.Count(), 1);
    EXPECT_STREQ(Engine().keysManager.definitions.At(0)->command.Get_str(), c.expected);
    EXPECT_EQ(std::filesystem::exists(data.Native("ZunteWayfen/WfKeys.cxml.damaged")), c.setAside);
    EXPECT_EQ(std::filesystem::exists(data.Native("ZunteWayfen/WfKeys.cxml")), c.user != nullptr && !c.setAside);
    EXPECT_EQ(MessagesWith(u"WfKeys.cxml.damaged"), c.setAside ? 1 : 0) << "the user hears it once";
  }
}

// A damaged settings file is set aside and the user hears it once; settings
// that cannot be written at the end are told before the program ends.
TEST_F(AppTest, SettingsFilesThatFailAreToldToTheUser) {
  std::filesystem::create_directories(data.Native("ZunteWayfen"));
  std::ofstream(data.Native("ZunteWayfen/ZunteConfig.txt"), std::ios::binary) << "\x01\x02 no settings";
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  EXPECT_EQ(MessagesWith(u"ZunteConfig.txt.damaged"), 1);
  Pump(200);
  EXPECT_EQ(MessagesWith(u"ZunteConfig.txt.damaged"), 1);
  EXPECT_EQ(MessagesWith(u"settings could not be saved"), 0);
  SetSaveFailureAfterBytes(0);
  app.reset();
  SetSaveFailureAfterBytes(-1);
  EXPECT_EQ(MessagesWith(u"The settings could not be saved"), 1);
  EXPECT_EQ(MessagesWith(u"No space left"), 1);
}

TEST_F(AppTest, StartUpLendsTheSkinFontsAndTheBusyClockToTheEngineLibrary) {
  TestApp& a = Start();
  ASSERT_EQ(started, 1);
  const TIDCFontCallbacks& callbacks = IDC::GetFontFunctionCallbacks();
  EXPECT_EQ(callbacks.user, &Engine());
  EXPECT_NE(callbacks.drawText, nullptr);
  // A long busy span of the engine library draws the sand clock on the window.
  Open("pageBusy");
  Engine().Invalidate(1, true);
  Engine().Invalidate(1, true);
  ASSERT_GE(Engine().FramesPainted(), 2);
  const std::vector<uint32_t> before = zw_display::ReadFrame(a.mainWindow).pixels;
  ASSERT_FALSE(before.empty());
  {
    TRelojTierra busy(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(TRelojTierra::kShowAfterMs + 20));
    TRelojTierra inner(true);
  }
  EXPECT_TRUE(zw_display::ReadFrame(a.mainWindow).pixels != before) << "no sand clock shown";
  // The engine takes both back when it goes.
  app.reset();
  EXPECT_EQ(IDC::GetFontFunctionCallbacks().drawText, nullptr);
}

TEST_F(AppTest, WithoutModalLoopsTheMainPageFollowsTheSplashPage) {
  TestApp& a = Start(u"", false);
  ASSERT_EQ(started, 1);
  // The splash page is the engine's now and still open: the run step must
  // neither delete it nor put the main page above it.
  EXPECT_EQ(a.Run(), 0);
  Pump(600);
  EXPECT_EQ(a.SplashPage(), nullptr);
  // The main page, under the first start's language question.
  ASSERT_GE(Engine().PageCount(), 1);
  EXPECT_EQ(Engine().PageAt(0), a.MainPage());
  EXPECT_NE(dynamic_cast<TPageChooseLanguage*>(Engine().TopPage()), nullptr);
  EXPECT_EQ(a.engineInterface.Stage(), 3);
}

TEST_F(AppTest, UpdateCheck) {
  TestApp& a = Start();
  ASSERT_EQ(started, 1);
  TempFolder card;
  const std::string root = card.native();
  std::u16string rootWide = zw_path::FromNative(root);
  DString rootText(rootWide.c_str());
  a.engineInterface.Config().storageCards.SetValor(rootText.Get_str());
  // No package: start-up goes on.
  EXPECT_FALSE(a.CheckForUpdate(DString("")));
  // A package without its checksum is corrupted: it stays.
  card.Write("ZUpdater.exe", "#!/bin/sh\nexit 0\n");
  EXPECT_FALSE(a.CheckForUpdate(DString("")));
  EXPECT_TRUE(card.Exists("ZUpdater.exe"));
  DString sum;
  TStringNomFitx package(rootText);
  package << "\\ZUpdater.exe";
  package.FileMd5(sum, "", 0, 0, -1);
  card.Write("ZUpdater.exe.md5", std::string(sum.Get_str()) + "\n");
  // After the updater: the package goes, start-up goes on.
  EXPECT_FALSE(a.CheckForUpdate(DString("x /BACKUP")));
  EXPECT_FALSE(card.Exists("ZUpdater.exe"));
  // A package that cannot start does not end the program.
  card.Write("ZUpdater.exe", "#!/bin/sh\nexit 0\n");
  package.FileMd5(sum, "", 0, 0, -1);
  card.Write("ZUpdater.exe.md5", std::string(sum.Get_str()) + "\n");
  EXPECT_FALSE(a.CheckForUpdate(DString("")));
  EXPECT_EQ(TTestPeer::CloseCleanly(a), 1);
  // A package that starts ends the program.
  chmod(card.Native("ZUpdater.exe").c_str(), 0755);
  EXPECT_TRUE(a.CheckForUpdate(DString("")));
  EXPECT_EQ(TTestPeer::CloseCleanly(a), 0);
}

TEST_F(AppTest, TheSplashPageHandsTheStartUpFilesToTheMapView) {
  TestApp& a = Start(u"\"/no such folder/walk.gpx\" /inchversion");
  ASSERT_EQ(started, 1);
  ASSERT_NE(a.engineInterface.visor, nullptr);
  // The file named on the command line was tried, and only that one.
  const DString& errors = a.engineInterface.visor->ErroresAutoOpen();
  EXPECT_GE(errors.strstr("walk.gpx"), 0);
  EXPECT_LT(errors.strstr("inchversion"), 0);
}

namespace {

// Where the user asks to quit: the window's close button, the menu's
// "Quit" tile, which runs the quit command, or the shutdown page's button.
enum class QuitFrom { kCloseButton, kMenu, kShutdownPage };

// One step of a user's run, taken on the UI thread while the program runs:
// the first start's language is accepted, the quit is asked for on the
// main page, and the quit question is answered with a tap on its first
// button. Returns true once the tap is on its way.
struct QuitDriver {
  QuitDriver(TWayfenAppWinCE& appIn, QuitFrom fromIn) : app(appIn), from(fromIn) {}
  TWayfenAppWinCE& app;
  QuitFrom from;
  bool asked = false;
  TPageMessageBox* question = nullptr;
  DString caption;
  DString untitled;
  bool yesShown = false, noShown = false, cancelShown = false;

  bool Step() {
    TPDAUIEngine* engine = app.Engine();
    if (engine == nullptr) return false;
    TPDAUIEngineElementPage* top = engine->TopPage();
    if (auto* languages = dynamic_cast<TPageChooseLanguage*>(top)) {
      TPDAUIEngineCommand ok(nullptr, "ok");
      languages->OnCommand(ok);
      return false;
    }
    if (auto* shutdown = dynamic_cast<TPageShutdown*>(top)) {
      TPDAUIEngineCommand off(shutdown, "shutdown");
      shutdown->OnCommand(off);
      return false;
    }
    if (top == app.MainPage() && !asked) {
      asked = true;
      if (from == QuitFrom::kCloseButton) {
        PostMessageW(app.mainWindow, WM_CLOSE, 0, 0);
      } else if (from == QuitFrom::kShutdownPage) {
        app.ExecuteAppCommand(kCmdShutDown, nullptr, -1, nullptr);
      } else {
        app.ExecuteAppCommand(kCmdQuit, nullptr, -1, nullptr);
      }
      return false;
    }
    auto* box = dynamic_cast<TPageMessageBox*>(top);
    if (box == nullptr || TTestPeer::BtnYes(*box) == nullptr || box->relayoutRequested) return false;
    question = box;
    caption = TTestPeer::LblTitle(*box) != nullptr ? TTestPeer::LblTitle(*box)->label : DString();
    untitled = engine->GetTranslatedText(DString("{E1}"));
    yesShown = TTestPeer::BtnYes(*box)->visible;
    noShown = TTestPeer::BtnNo(*box) != nullptr && TTestPeer::BtnNo(*box)->visible;
    cancelShown = TTestPeer::BtnCancel(*box) != nullptr && TTestPeer::BtnCancel(*box)->visible;
    TRectIG r;
    TTestPeer::BtnYes(*box)->GetAbsoluteRect(r);
    const HWND window = app.mainWindow;
    zw_display::PointerDown(window, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    zw_display::PointerUp(window, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    return true;
  }
};

}  // namespace

namespace {

// The application that tells, through a state that outlives it, when its
// run step begins (from then on the UI thread takes work from other
// threads) or its start failed.
class RunningApp : public TestApp {
 public:
  enum State { kStarting, kRunning, kFailed };
  explicit RunningApp(std::atomic<int>& stateIn) : TestApp(u""), state(stateIn) {}
  int Init() override {
    const int result = TestApp::Init();
    if (result == 0) state = kFailed;
    return result;
  }
  int Run() override {
    state = kRunning;
    return TestApp::Run();
  }
  std::atomic<int>& state;
};

}  // namespace

// The program entry runs the whole start, the user quits through the
// question, and the entry reports success.
TEST_F(AppTest, TheCloseButtonAndTheMenuAskTheQuitQuestionAndTheProgramEndsWell) {
  for (const QuitFrom from : {QuitFrom::kCloseButton, QuitFrom::kMenu, QuitFrom::kShutdownPage}) {
    SCOPED_TRACE(from == QuitFrom::kCloseButton ? "close button" : from == QuitFrom::kMenu ? "menu" : "shutdown page");
    // Each run in a fresh process's state (the quit leaves its message).
    TearDown();
    SetUp();
    std::atomic<int> state{RunningApp::kStarting};
    auto* program = new RunningApp(state);
    QuitDriver driver(*program, from);
    std::atomic<bool> done{false};
    // Once the tap is on its way the worker queues nothing more: the
    // application may go at any moment after it.
    std::mutex gate;
    std::thread worker([&]() {
      for (int i = 0; i < 2000; ++i) {
        if (state.load() == RunningApp::kFailed) return;
        if (state.load() != RunningApp::kRunning) {
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
          continue;
        }
        {
          std::lock_guard<std::mutex> hold(gate);
          if (done.load()) return;
          program->RunOnUiThread([&]() {
            if (done.load() || !driver.Step()) return;
            std::lock_guard<std::mutex> closing(gate);
            done = true;
          });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    });
    // The entry deletes the application when the run ends.
    const int result = RunProgram(program);
    worker.join();
    ASSERT_NE(state.load(), RunningApp::kFailed);
    ASSERT_TRUE(done.load()) << "the quit question came";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(FindWindowW(u"ZUNTEPOCKETMAINW", nullptr), nullptr);
    // An untitled question: the caption is the untitled boxes' text.
    EXPECT_STREQ(driver.caption.Get_str(), driver.untitled.Get_str());
    EXPECT_TRUE(driver.yesShown);
    EXPECT_TRUE(driver.noShown);
    EXPECT_FALSE(driver.cancelShown);
  }
}

// The main page of skins of other shapes, started after dusk (the night look
// rebuilds the main page while its map frame opens) and in the day: every
// frame gets its page and the elements around the frames live on.
class MainPageShapes : public AppTest {
 protected:
  // A copy of the test skin beside the shipped ones, with the given main page.
  struct Skin {
    Skin(const std::string& nameIn, const std::string& mainPage) : name(nameIn + ".cskin") {
      const std::filesystem::path skins =
          std::filesystem::read_symlink("/proc/self/exe").parent_path() / "symbols" / "skins";
      folder = skins / name;
      std::filesystem::remove_all(folder);
      std::filesystem::create_directories(folder);
      std::filesystem::copy_file(std::filesystem::path(ZW_TEST_DATA) / "mainframes.cskin" / "skin.xml",
                                 folder / "skin.xml");
      std::ofstream(folder / "pageMain.xml", std::ios::binary)
          << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<page id=\"pageMain\" layout=\"Vertical\">" << mainPage
          << "</page>\n";
    }
    ~Skin() {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
    std::string name;
    std::filesystem::path folder;
  };

  void StartOn(const Skin& skin) {
    app = std::make_unique<TestApp>(u"", false);
    TConfig& config = app->engineInterface.Config();
    config.skinName.SetValor(skin.name.c_str());
    DString error;
    ASSERT_TRUE(config.Save(error)) << error.Get_str();
    started = app->Init();
    ASSERT_EQ(started, 1);
    ASSERT_EQ(app->Run(), 0);
    // The splash page stays as long as a loaded machine makes it.
    for (int waited = 0; waited < 10000 && Engine().TopPage() != app->MainPage(); waited += 100) {
      PassTime(100);
      ASSERT_NO_FATAL_FAILURE(AnswerFirstStartLanguage());
    }
    ASSERT_EQ(Engine().TopPage(), app->MainPage()) << Engine().TopPage()->loadedFileName.Get_str();
    ASSERT_STREQ(Engine().skinSettings.skinName.Get_str(), skin.name.c_str());
  }

  std::set<std::string> MainPageIds() {
    VectorP<TPDAUIEngineElement> all(50, 50, false);
    app->MainPage()->CollectElements(all, false);
    std::set<std::string> ids;
    for (int i = 0; i < all.Count(); ++i) ids.insert(all.At(i)->id.Get_str());
    return ids;
  }
};

struct MainPageShape {
  const char* name;
  const char* page;
  std::vector<std::string> ids;
};

const MainPageShape kShapes[] = {
    {"mapfirst", "<iframe id=\"ifrMap\" innerPageName=\"pageMap\" flex=\"1\"/><label id=\"lblAfter\" text=\"after\"/>",
     {"ifrMap", "lblAfter"}},
    {"around",
     "<label id=\"lblBefore\" text=\"before\"/><iframe id=\"ifrMap\" innerPageName=\"pageMap\" flex=\"1\"/>"
     "<label id=\"lblAfter\" text=\"after\"/><button id=\"btnAfter\" text=\"go\"/>",
     {"lblBefore", "ifrMap", "lblAfter", "btnAfter"}},
    {"nested",
     "<box id=\"boxTop\" layout=\"Horizontal\" flex=\"1\"><label id=\"lblLeft\" text=\"left\"/>"
     "<iframe id=\"ifrMap\" innerPageName=\"pageMap\" flex=\"1\"/><label id=\"lblRight\" text=\"right\"/></box>"
     "<iframe id=\"ifrTree\" innerPageName=\"pageArbolDeDatos\" minimumHeight=\"40\"/>"
     "<label id=\"lblBottom\" text=\"bottom\"/>",
     {"boxTop", "lblLeft", "ifrMap", "lblRight", "ifrTree", "lblBottom"}},
    {"treefirst",
     "<iframe id=\"ifrTree\" innerPageName=\"pageArbolDeDatos\" minimumHeight=\"40\"/>"
     "<iframe id=\"ifrMap\" innerPageName=\"pageMap\" flex=\"1\"/><label id=\"lblAfter\" text=\"after\"/>",
     {"ifrTree", "ifrMap", "lblAfter"}},
};

class MainPageShapesAtHours : public MainPageShapes, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(MainPageShapesAtHours, EveryFrameGetsItsPageAndTheElementsLiveOn) {
  const MainPageShape& shape = kShapes[std::get<0>(GetParam())];
  const int hour = std::get<1>(GetParam());
  const Skin skin("mainframes" + std::to_string(getpid()) + shape.name + std::to_string(hour), shape.page);
  LocalHourNow(hour);
  ASSERT_NO_FATAL_FAILURE(StartOn(skin));
  EXPECT_EQ(app->engineInterface.Config().nightMode.IsOn(), hour == 22);
  const std::set<std::string> ids = MainPageIds();
  for (const std::string& id : shape.ids) EXPECT_EQ(ids.count(id), 1u) << id;
  TPageMap* map = app->MainPage()->MapPage();
  ASSERT_NE(map, nullptr);
  // Each frame shows the page it names: the map, and the data tree where
  // the shape has its frame.
  int hosted = 0;
  VectorP<TPDAUIEngineElement> all(50, 50, false);
  app->MainPage()->CollectElements(all, false);
  for (int i = 0; i < all.Count(); ++i) {
    auto* frame = dynamic_cast<TPDAUIEngineElementIFrame*>(all.At(i));
    if (frame == nullptr) continue;
    ASSERT_NE(frame->hostedPage, nullptr) << frame->id.Get_str();
    ++hosted;
    if (frame->id.Strcmp("ifrMap") == 0) EXPECT_EQ(frame->hostedPage, map);
    else EXPECT_NE(dynamic_cast<TPageArbolDeDatos*>(frame->hostedPage), nullptr) << frame->id.Get_str();
  }
  EXPECT_EQ(hosted, static_cast<int>(std::count_if(shape.ids.begin(), shape.ids.end(), [](const std::string& id) {
              return id.rfind("ifr", 0) == 0;
            })));
  Engine().Invalidate(1);
  Pump(100);
  EXPECT_GT(MainMapColours(), 8u) << "the map is drawn";
}

// After dusk (22 o'clock) the night look rebuilds the main page while its
// map frame opens; in the day (10 o'clock) it does not.
INSTANTIATE_TEST_SUITE_P(ShapesNightAndDay, MainPageShapesAtHours,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kShapes))),
                                            ::testing::Values(22, 10)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& shape) {
                           return std::string(kShapes[std::get<0>(shape.param)].name) +
                                  (std::get<1>(shape.param) == 22 ? "AtNight" : "ByDay");
                         });
