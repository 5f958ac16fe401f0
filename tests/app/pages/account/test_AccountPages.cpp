// The account login page and the stored credentials page in the running
// application on the headless display: opened by their commands, their
// main paths and cancels, a login server that answers garbage or nothing,
// and a credentials file that is damaged or cannot be written.
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>

#include "AppTesting.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "Credentials.h"
#include "CredentialStore.h"
#include "LoopbackHttpServer.h"
#include "MonitorProc.h"
#include "ProcesoLento.h"
#include "SafeSave.h"
#include "VisorPocket.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementSliderBox.h"
#include "pages/account/LoginRequest.h"
#include "pages/account/PageCredentials.h"
#include "pages/account/PageLoginPasswordInputBox.h"
#include "pages/dialogs/PageInputBox.h"
#include "pages/dialogs/PageLoading.h"
#include "pages/dialogs/PageMessageBox.h"

namespace {

std::string Text(const DString& s) { return s.Get_str(); }

TEST(LoginRequestTest, EmailAddressesFollowTheServicesRule) {
  const struct {
    const char* text;
    bool valid;
  } cases[] = {{"a@b.c", true},          {"ana@example.org", true}, {"@b.cd", false}, {"ab@c.", false},
               {"ab@.cd", false},        {"a.b@cd", false},         {"a@b", false},   {"", false},
               {"x.y@sub.example.es", true}};
  for (const auto& c : cases) EXPECT_EQ(login::IsValidEmail(DString(c.text)), c.valid) << c.text;
}

TEST(LoginRequestTest, TheParameterStringIsReadAndTheAnswerWrittenInTheEnginesOrder) {
  const auto request = login::TLoginRequest::Parse(
      DString("/service=Maps /command=77 /fitx=a b!@ /UICommand=login done#@# /providerId=9!@ /hideRememberButton "
              "/showNewRegister:78 /formats=gpx /provider=p /providerName=Map Co@ /credentials=c /sendUserCancelled"));
  EXPECT_EQ(Text(request.service), "Maps");
  EXPECT_EQ(request.command, 77);
  EXPECT_EQ(Text(request.uiCommand), "login done");
  EXPECT_FALSE(request.rememberAllowed);
  EXPECT_EQ(request.newRegisterCommand, 78);
  EXPECT_EQ(request.forgotPasswordCommand, 0);
  EXPECT_TRUE(request.sendUserCancelled);
  login::TLoginAnswer answer;
  answer.password = "secret1";
  answer.remember = true;
  EXPECT_EQ(Text(login::BuildAnswer(request, answer)),
            "/pwd=secret1 /remember=true /fitx=a b!@ /providerId=9!@ /formats=gpx /provider=p /providerName=Map Co@ "
            "/credentials=c");
  answer.newAccount = true;
  answer.newsletter = false;
  answer.name = "Ana";
  answer.surname = "Ruiz";
  EXPECT_NE(Text(login::BuildAnswer(request, answer)).find(" /newsletter=0 /name=Ana!@ /surname=Ruiz!@"),
            std::string::npos);
  // A text with its field's end mark would cut its field short.
  EXPECT_FALSE(login::FitsAnswer(DString("my secret"), " "));
  EXPECT_FALSE(login::FitsAnswer(DString("An!@a"), "!@"));
  EXPECT_TRUE(login::FitsAnswer(DString("s3cr3t!"), " "));
}

class AccountPagesTest : public AppTest {
 protected:
  void TearDown() override {
    SetSaveFailureAfterBytes(-1);
    AppTest::TearDown();
  }

  static constexpr const char* kRequest = "/service=MyWayfen /command=3066 /showNewRegister:3070 /showRememberPassword:3071";
  // The request's answers for a new user and for a forgotten password.
  static constexpr int kNewRegisterCommand = 3070;
  static constexpr int kForgotPasswordCommand = 3071;

  TPageLoginPasswordInputBox* OpenLogin(const char* parameters) {
    app->ExecuteAppCommand(kCmdLogIn, nullptr, -1, parameters);
    Pump(100);
    return dynamic_cast<TPageLoginPasswordInputBox*>(Engine().TopPage());
  }

  TPageCredentials* OpenCredentials() {
    app->ExecuteAppCommand(kCmdAccounts, nullptr, -1, "");
    Pump(100);
    return dynamic_cast<TPageCredentials*>(Engine().TopPage());
  }

  void Type(TPageLoginPasswordInputBox& page, const char* login, const char* password) {
    page.Element("txtLogin")->SetAttribute("value", login);
    page.Element("txtPassword")->SetAttribute("value", password);
    TPDAUIEngineCommand refresh(nullptr, "refreshButtons");
    page.OnCommand(refresh);
  }

  int Slide(TPageLoginPasswordInputBox& page) {
    return dynamic_cast<TPDAUIEngineElementSliderBox*>(page.Element("sliderMain"))->cardIndex;
  }

  void Escape() {
    zw_display::KeyDown(app->mainWindow, 27);
    zw_display::KeyUp(app->mainWindow, 27);
    Pump(100);
  }

  // Runs the program in real time until the check holds (20 s at most, for
  // a loaded machine): the login server answers on its own thread.
  bool Until(const std::function<bool()>& check) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!check() && std::chrono::steady_clock::now() < end) Pump(50);
    return check();
  }

  std::string CredentialsFile() { return data.Native("ZunteWayfen/Credentials.dat"); }

  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // The login form filled in and confirmed; the page goes, the answer goes
  // to the engine library.
  void LogIn(const char* password) {
    auto* page = OpenLogin(kRequest);
    ASSERT_NE(page, nullptr);
    TPDAUIEngineCommand already(nullptr, "userAlready");
    page->OnCommand(already);
    Type(*page, "ana@example.org", password);
    Tap(*page->Element("btnOk"), 100);
  }

  bool LoginPageOpen() {
    for (int i = 0; i < Engine().PageCount(); ++i) {
      if (dynamic_cast<TPageLoginPasswordInputBox*>(Engine().PageAt(i)) != nullptr) return true;
    }
    return false;
  }

  // Whether an open message box says the text.
  bool Told(const char* text) {
    for (int i = 0; i < Engine().PageCount(); ++i) {
      auto* box = dynamic_cast<TPageMessageBox*>(Engine().PageAt(i));
      if (box != nullptr && Text(box->text).find(text) != std::string::npos) return true;
    }
    return false;
  }

  DString TopMessage() {
    auto* box = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
    return box != nullptr ? box->text : DString();
  }
};

TEST_F(AccountPagesTest, TheLoginPageStoresTheLoginAndTheServerLogsTheUserIn) {
  std::mutex guard;
  std::string target;
  LoopbackHttpServer server([&](int connection, const std::string& path) {
    {
      std::lock_guard<std::mutex> lock(guard);
      target = path;
    }
    LoopbackHttpServer::SendAll(connection, LoopbackHttpServer::Head("200 OK", "text/plain", 2) + "OK");
  });
  const auto requested = [&] {
    std::lock_guard<std::mutex> lock(guard);
    return target;
  };
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  app->engineInterface.Config().loginServer.SetValor(
      ("http://127.0.0.1:" + std::to_string(server.Port()) + "/login").c_str());
  auto* page = OpenLogin(kRequest);
  ASSERT_NE(page, nullptr);
  // The system's own service starts on the start view.
  EXPECT_EQ(Slide(*page), 0);
  Tap(*page->Element("btnUserAlready"), 600);
  EXPECT_EQ(Slide(*page), 1);
  EXPECT_TRUE(page->Element("boxForgotPassword")->visible);
  // Five characters keep OK off; six let it go.
  Type(*page, "ana@example.org", "12345");
  EXPECT_FALSE(page->Element("btnOk")->enabled);
  Type(*page, "ana@example.org", "123456");
  EXPECT_TRUE(page->Element("btnOk")->enabled);
  Tap(*page->Element("btnOk"), 100);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_EQ(Text(Credentials("MyWayfen").GetLogin()), "ana@example.org");
  EXPECT_TRUE(Credentials("MyWayfen").IsLogIn());
  // The login is stored at once; the server hears of it a moment later.
  ASSERT_TRUE(Until([&] { return !requested().empty(); }));
  EXPECT_EQ(requested(), "/login?service=MyWayfen&login=ana%40example.org&pwd=123456");
  // The map view's record of the answer keeps no password.
  const auto answers = [&] {
    int count = 0;
    for (const auto& run : app->engineInterface.visor->RegistroComandas()) {
      if (run.id != kCmdLoginAnswer) continue;
      EXPECT_TRUE(run.argumento.empty());
      ++count;
    }
    return count;
  };
  EXPECT_TRUE(Until([&] { return answers() > 0; }));
  // Written to the user's data folder, not in plain text.
  const std::string file = ReadAll(CredentialsFile());
  EXPECT_FALSE(file.empty());
  EXPECT_EQ(file.find("ana@example.org"), std::string::npos);
}

TEST_F(AccountPagesTest, ALoginServerThatAnswersGarbageOrNothingIsReportedWhileTheProgramRuns) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  app->engineInterface.Config().loginTimeoutMs.SetValor(2000);
  const struct {
    const char* name;
    std::function<void(int)> serve;
    const char* reason;
  } cases[] = {
      {"garbage", [](int c) { LoopbackHttpServer::SendAll(c, LoopbackHttpServer::Head("200 OK", "", 7) + "\x01garbag"); },
       "The login server's answer cannot be read."},
      {"nothing", [](int) { std::this_thread::sleep_for(std::chrono::milliseconds(3000)); },
       "The login server did not answer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackHttpServer server([&](int connection, const std::string&) { c.serve(connection); });
    app->engineInterface.Config().loginServer.SetValor(
        ("http://127.0.0.1:" + std::to_string(server.Port()) + "/login").c_str());
    ASSERT_NO_FATAL_FAILURE(LogIn("secret1"));
    // The page went at once: nothing waited for the server (a silent one
    // has not been given up yet).
    EXPECT_FALSE(LoginPageOpen());
    if (std::string(c.name) == "nothing") {
      EXPECT_TRUE(TopMessage().IsEmpty());
    }
    // Meanwhile the program runs: its ticks go on (Pump fails without them).
    Pump(100);
    ASSERT_TRUE(Until([&] { return !TopMessage().IsEmpty(); }));
    EXPECT_EQ(Text(TopMessage()).rfind(c.reason, 0), 0u) << Text(TopMessage());
    EXPECT_FALSE(Credentials("MyWayfen").IsLogIn());
    Escape();
    EXPECT_EQ(Engine().TopPage(), app->MainPage());
  }
}

// A progress page of a slow process under the login: when the login ends,
// answered by the server or left by the user, the page stops the process
// and closes. Other data changes leave it as it is.
TEST_F(AccountPagesTest, TheProgressPageUnderALoginClosesWhenTheLoginEnds) {
  LoopbackHttpServer server([&](int connection, const std::string&) {
    LoopbackHttpServer::SendAll(connection, LoopbackHttpServer::Head("200 OK", "text/plain", 2) + "OK");
  });
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  app->engineInterface.Config().loginServer.SetValor(
      ("http://127.0.0.1:" + std::to_string(server.Port()) + "/login").c_str());
  const struct {
    const char* name;
    std::function<void()> end;
  } cases[] = {
      {"left by the user",
       [this] {
         ASSERT_NE(OpenLogin("/service=MyWayfen /command=3066 /sendUserCancelled"), nullptr);
         Escape();
       }},
      {"answered", [this] { LogIn("secret1"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<bool> stopped{false};
    ASSERT_TRUE(TProcesoLento::Inicia("Connecting", [&stopped](TMonitorProc& monitor) {
      while (!monitor.HayStop()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      stopped = true;
    }));
    auto* loading = dynamic_cast<TPageLoading*>(Engine().TopPage());
    ASSERT_NE(loading, nullptr);
    app->BroadcastDataModified(nullptr, 0);
    Pump(100);
    EXPECT_EQ(Engine().TopPage(), loading);
    EXPECT_FALSE(stopped.load());

    ASSERT_NO_FATAL_FAILURE(c.end());
    EXPECT_TRUE(Until([&] {
      app->engineInterface.OnTimerBeat();
      return stopped.load() && !TProcesoLento::EnCurso() && Engine().TopPage() == app->MainPage();
    }));
  }
}

TEST_F(AccountPagesTest, CancelStepsBackThroughTheViewsBeforeItCloses) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  auto* page = OpenLogin(kRequest);
  ASSERT_NE(page, nullptr);
  Tap(*page->Element("btnNewRegister"), 600);
  EXPECT_TRUE(page->NewAccountView());
  EXPECT_TRUE(page->Element("boxNewRegister")->visible);
  // Cancel in the new-account view: the login view, and the start view.
  Escape();
  Pump(600);
  ASSERT_EQ(Engine().TopPage(), page);
  EXPECT_FALSE(page->NewAccountView());
  EXPECT_FALSE(page->Element("boxNewRegister")->visible);
  EXPECT_EQ(Slide(*page), 0);
  Escape();
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  // Another service starts on the login form, without the forgotten password.
  page = OpenLogin("/service=Maps /command=3066 /showRememberPassword:3071");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Slide(*page), 1);
  EXPECT_FALSE(page->Element("boxForgotPassword")->visible);
  Tap(*page->Element("btnCancel"), 600);
  ASSERT_EQ(Engine().TopPage(), page);
  EXPECT_EQ(Slide(*page), 0);
  Tap(*page->Element("btnCancel"), 100);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  // Without an argument (the user's own "Log in") the engine library's request is used.
  page = OpenLogin("");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Text(page->Request().service), "MyWayfen");
  EXPECT_EQ(page->Request().command, kCmdLoginAnswer);
  Escape();
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
}

TEST_F(AccountPagesTest, APasswordThatWouldBreakTheAnswerIsRefusedAndThePageStays) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  ASSERT_NO_FATAL_FAILURE(LogIn("my secret /remember=true"));
  EXPECT_NE(Text(TopMessage()).find("may not contain blanks"), std::string::npos);
  Escape();
  EXPECT_NE(dynamic_cast<TPageLoginPasswordInputBox*>(Engine().TopPage()), nullptr);
  for (const auto& run : app->engineInterface.visor->RegistroComandas()) EXPECT_NE(run.id, kCmdLoginAnswer);
}

// OK on a form whose fields the service would refuse sends nothing: the
// page stays and the user hears what is missing; the login stored before
// stays.
TEST_F(AccountPagesTest, AFormMissingAFieldIsNotSentAndTheUserHearsWhatIsMissing) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  Credentials("MyWayfen").SetLogin("old@example.org");
  struct Case {
    const char* view;  // the event that shows the view, or "" for the start view
    const char* login;
    const char* password;
    const char* name;
    const char* told;
  };
  const Case kCases[] = {
      {"", "", "", "", "Enter a valid e-mail address."},
      {"userAlready", "ana@example", "secret1", "", "Enter a valid e-mail address."},
      {"userAlready", "ana@example.org", "", "", "Enter a password of at least 6 characters."},
      {"newRegister", "ana@example.org", "secret1", "A", "Enter a name and a surname of at least 2 characters each."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.view) + " " + c.login + " " + c.password + " " + c.name);
    auto* page = OpenLogin(kRequest);
    ASSERT_NE(page, nullptr);
    if (c.view[0] != 0) {
      TPDAUIEngineCommand view(nullptr, c.view);
      page->OnCommand(view);
    }
    // The values as the keyboard page hands them back.
    page->Element("txtLogin")->SetAttribute("value", c.login);
    page->Element("txtPassword")->SetAttribute("value", c.password);
    page->Element("txtName")->SetAttribute("value", c.name);
    page->Element("txtSurname")->SetAttribute("value", c.name);
    page->Element("chkAccepted")->SetChecked(true);
    TPDAUIEngineCommand ok(nullptr, "ok");
    page->OnCommand(ok);
    Pump(100);
    EXPECT_EQ(Text(TopMessage()), c.told);
    Escape();
    EXPECT_TRUE(LoginPageOpen());
    EXPECT_EQ(Text(Credentials("MyWayfen").GetLogin()), "old@example.org");
    // Nothing went to the engine as the form's answer (the clock's own
    // commands, day and night at dusk, may run meanwhile).
    for (const auto& run : app->engineInterface.visor->RegistroComandas()) {
      EXPECT_TRUE(run.id != kCmdLoginAnswer && run.id != kNewRegisterCommand && run.id != kForgotPasswordCommand)
          << run.id;
    }
    Engine().ClosePagesUntilFirst();
    Pump(100);
  }
}

// The password is typed masked on the keyboard page too.
TEST_F(AccountPagesTest, ThePasswordStaysMaskedOnTheKeyboardPage) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  auto* page = OpenLogin(kRequest);
  ASSERT_NE(page, nullptr);
  Tap(*page->Element("btnUserAlready"), 600);
  struct Case {
    const char* box;
    bool masked;
  };
  for (const Case& c : {Case{"txtPassword", true}, Case{"txtLogin", false}}) {
    SCOPED_TRACE(c.box);
    Tap(*page->Element(c.box), 300);
    auto* keyboard = dynamic_cast<TPageInputBox*>(Engine().TopPage());
    ASSERT_NE(keyboard, nullptr);
    TPDAUIEngineElement* typed = keyboard->FindElementById(DString("txtValue"));
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(Text(typed->GetAttribute("showAsteriscs")), c.masked ? "true" : "false");
    Escape();
    ASSERT_EQ(Engine().TopPage(), page);
  }
}

// "Remember me" is as the user left it at the last login, after a quit
// and a new start.
TEST_F(AccountPagesTest, RememberMeIsKeptAcrossANewStart) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  for (const bool remember : {true, false}) {
    SCOPED_TRACE(remember);
    auto* page = OpenLogin(kRequest);
    ASSERT_NE(page, nullptr);
    Tap(*page->Element("btnUserAlready"), 600);
    TPDAUIEngineElement* check = page->Element("chkRemember");
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->checked != 0, !remember) << "as the last login left it";
    Tap(*check, 100);
    ASSERT_EQ(check->checked != 0, remember);
    Type(*page, "ana@example.org", "secret1");
    Tap(*page->Element("btnOk"), 100);
    ASSERT_FALSE(LoginPageOpen());

    app.reset();
    zw_display::Reset();
    ASSERT_TRUE(zw_display::UseBackend("headless"));
    ASSERT_NO_FATAL_FAILURE(StartToMainPage());
    page = OpenLogin(kRequest);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Element("chkRemember")->checked != 0, remember);
    Engine().ClosePagesUntilFirst();
    Pump(100);
  }
}

TEST_F(AccountPagesTest, TheCredentialsPageListsTheLoginsAndLogsOut) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  auto* page = OpenCredentials();
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->List(), nullptr);
  EXPECT_EQ(page->List()->ChildCount(), 0);
  Tap(*page->FindElementById(DString("btnOk")), 100);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  Credentials("Friends").SetLogin("ana@example.org");
  Credentials("Maps:Pro").SetLogin("marc@example.org");
  Credentials("Maps:Pro").SetLoggedIn(false);
  page = OpenCredentials();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->List()->ChildCount(), 2);
  const auto row = [&](int i, const char* id) {
    return dynamic_cast<TPDAUIEngineElementBox*>(page->List()->ChildAt(i))->FindElementById(DString(id));
  };
  EXPECT_EQ(Text(row(0, "lblService")->label), "Friends");
  EXPECT_EQ(Text(row(0, "lblLogin")->label), "ana@example.org");
  EXPECT_TRUE(row(0, "btnLogout")->visible);
  EXPECT_EQ(Text(row(1, "lblService")->label), "Maps:Pro");
  EXPECT_EQ(Text(row(1, "lblLogin")->label), "Not logged in");
  EXPECT_FALSE(row(1, "btnLogout")->visible);
  Tap(*row(0, "btnLogout"), 200);
  EXPECT_FALSE(Credentials("Friends").IsLogIn());
  ASSERT_EQ(page->List()->ChildCount(), 2);
  EXPECT_EQ(Text(row(0, "lblLogin")->label), "Not logged in");
  // A service name with ":" goes on whole.
  Credentials("Maps:Pro").SetLoggedIn(true);
  TPDAUIEngineCommand logout(nullptr, "logout:Maps:Pro");
  page->OnCommand(logout);
  Pump(200);
  EXPECT_FALSE(Credentials("Maps:Pro").IsLogIn());
  Tap(*page->FindElementById(DString("btnOk")), 100);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
}

TEST_F(AccountPagesTest, ADamagedCredentialsFileIsSetAsideAndAFileThatCannotBeWrittenIsKept) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  Credentials("Friends").SetLogin("ana@example.org");
  std::ofstream(CredentialsFile(), std::ios::binary | std::ios::trunc) << "ZWCRED1\n garbage that is no login";
  // Read again, as a new start of the program reads it.
  DString error;
  EXPECT_FALSE(TCredentialStore::Global().Load(CredentialsFile(), error));
  auto* page = OpenCredentials();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->List()->ChildCount(), 0);
  EXPECT_EQ(ReadAll(CredentialsFile() + ".damaged"), "ZWCRED1\n garbage that is no login");
  Tap(*page->FindElementById(DString("btnOk")), 100);
  // A login that cannot be written: the user hears it, the old file stays.
  Credentials("Friends").SetLogin("old@example.org");
  const std::string before = ReadAll(CredentialsFile());
  ASSERT_FALSE(before.empty());
  SetSaveFailureAfterBytes(4);
  ASSERT_NO_FATAL_FAILURE(LogIn("secret1"));
  EXPECT_TRUE(Told("The login could not be saved"));
  EXPECT_EQ(ReadAll(CredentialsFile()), before);
}

// The account pages as the user sees them.
class AccountPictures : public PictureTest {
 protected:
  void Settle() { Advance(600); }
};

TEST_F(AccountPictures, TheLoginAndTheAccounts) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  app->ExecuteAppCommand(kCmdLogIn, nullptr, -1, "/service=MyWayfen /command=3066 /showNewRegister:3070 /showRememberPassword:3071");
  Settle();
  auto* login = dynamic_cast<TPageLoginPasswordInputBox*>(Engine().TopPage());
  ASSERT_NE(login, nullptr);
  ExpectPicture("login");
  TPDAUIEngineCommand already(nullptr, "userAlready");
  login->OnCommand(already);
  login->Element("txtLogin")->SetAttribute("value", "ana@example");
  login->Element("txtPassword")->SetAttribute("value", "secret1");
  TPDAUIEngineCommand refresh(nullptr, "refreshButtons");
  login->OnCommand(refresh);
  // The field check finds the address unfinished once the focus has left it.
  login->SetFocus(login->Element("txtPassword"));
  Settle();
  ExpectPicture("login-form");
  login->Close(0);
  Settle();
  Credentials("MyWayfen").SetLogin("ana@example.org");
  Credentials("Friends").SetLogin("ana.ruiz@example.org");
  Credentials("Maps").SetLogin("ana@maps.example");
  Credentials("Maps").SetLoggedIn(false);
  app->ExecuteAppCommand(kCmdAccounts, nullptr, -1, "");
  Settle();
  ASSERT_NE(dynamic_cast<TPageCredentials*>(Engine().TopPage()), nullptr);
  ExpectPicture("credentials");
}

}  // namespace

