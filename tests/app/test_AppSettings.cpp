/*
 * Checks how the configuration reaches the skin, the device and the pages, and how the periodic
 * battery and day/night checks act on it. Most tests set values in TConfig, call the app or one of
 * its hooks, and read the outcome from the skin settings, the device or the top page. The tests on
 * PeriodicTest run on a fake clock that they advance by exact amounts; the later AppTest ones
 * shift the local hour and let real time pass. Device, field table and clock are global, so the
 * fixture has to put back what it changes.
 */
#include <string>

#include "AppHooks.h"
#include "AppTesting.h"
#include "CamposGlobal.h"
#include "ComandasZuntemap.h"
#include "EngineCallbacks.h"
#include "EngineDevice.h"
#include "VisorPocket.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementComboBox.h"
#include "elements/PDAUIEngineElementTextBox.h"
#include "pages/dialogs/PageInputBox.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/map/PageMain.h"
#include "pages/map/PageMap.h"
#include "pages/tree/PageProperties3.h"
#include "widgets/UserControlProperties.h"
#include "wintime.h"

TEST_F(AppTest, SkinThemesFollowTheOverrideTheModeAndNightMode) {
  Start();
  ASSERT_EQ(started, 1);
  TConfig& config = app->engineInterface.Config();
  config.themeFirst.SetValor("day");
  config.themeSecond.SetValor("night");
  // The first three members are the input, the others the expected skin settings.
  struct Case {
    const char* override;
    int mode;
    bool night;
    const char* theme;
    const char* second;
    const char* firstStateImage;
  };
  // Mode 1 swaps the two themes, and night adds "dark" to both names. An override replaces the
  // first theme only: "Night" with night on gives "nightdark", and the second theme stays
  // "nightdark" as well.
  const Case cases[] = {
      {"", 0, false, "day", "night", "pagemenuheaderon"},
      {"", 1, false, "night", "day", "pagemenuheaderoff"},
      {"", 0, true, "daydark", "nightdark", "pagemenuheaderon"},
      {"Night", 0, true, "nightdark", "nightdark", "pagemenuheaderoff"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.theme);
    TTestPeer::ThemeOverride(*app) = c.override;
    config.themeMode.SetValor(c.mode);
    config.nightMode.SetValor(c.night);
    EXPECT_EQ(app->ApplySkin(), 1);
    const TPDAUIEngineSkinSettings& skin = Engine().skinSettings;
    EXPECT_STREQ(skin.themeName.Get_str(), c.theme);
    EXPECT_STREQ(skin.secondThemeName.Get_str(), c.second);
    // This strstr gives a position, so 0 demands that the image comes first in the list and not
    // merely somewhere in it.
    EXPECT_EQ(skin.stateImages.strstr(c.firstStateImage), 0);
  }
}

TEST_F(AppTest, HardwareSettingsFollowNightModeAtTheMomentOfTheCall) {
  Start();
  ASSERT_EQ(started, 1);
  TConfig& config = app->engineInterface.Config();
  config.dayBrightness.SetValor(90);
  config.nightBrightness.SetValor(30);
  config.nightMode.SetValor(true);
  // The brightness is chosen from the mode in force during this call, so it is called again after
  // each change: 30 by night, then 90 by day.
  app->ApplyHardwareSettings();
  EXPECT_EQ(TEngineDevice::Global().GetBrightness(), 30);
  config.nightMode.SetValor(false);
  app->ApplyHardwareSettings();
  EXPECT_EQ(TEngineDevice::Global().GetBrightness(), 90);
}

TEST_F(AppTest, DisplayOrientationIsRememberedOnlyWhenAsked) {
  Start();
  ASSERT_EQ(started, 1);
  TConfig& config = app->engineInterface.Config();
  // None of the angles below gives 9, so finding it again shows that the hook wrote nothing.
  config.displayOrientation.SetValor(9);
  config.rememberOrientation.SetValor(false);
  AppHookSaveDisplayOrientation(app.get(), 90, 0);
  EXPECT_EQ(config.displayOrientation.GetValor(), 9);
  config.rememberOrientation.SetValor(true);
  // Pairs of angle and stored value. An angle that is no quarter turn, such as 45, is stored as 0,
  // the same as the upright position.
  const int cases[][2] = {{90, 1}, {180, 2}, {270, 4}, {0, 0}, {45, 0}};
  for (const auto& c : cases) {
    AppHookSaveDisplayOrientation(app.get(), c[0], 0);
    EXPECT_EQ(config.displayOrientation.GetValor(), c[1]) << c[0];
  }
  AppHookSaveWindowPlacement(app.get(), 2, 10, 20, 480, 800);
  EXPECT_STREQ(config.windowPlacement.GetValor().Get_str(), "2,10,20,480,800");
}

TEST_F(AppTest, AnUnhandledKeyOpensOneInputPageOnly) {
  Start();
  ASSERT_EQ(started, 1);
  // There is no element to edit here, yet the key is taken and a page opens. The second call also
  // returns 1 but leaves the open page as the only one.
  EXPECT_EQ(AppHookEditElementText(app.get(), nullptr), 1);
  ASSERT_EQ(Engine().PageCount(), 1);
  EXPECT_NE(dynamic_cast<TPageInputBox*>(Engine().TopPage()), nullptr);
  EXPECT_EQ(AppHookEditElementText(app.get(), nullptr), 1);
  EXPECT_EQ(Engine().PageCount(), 1);
}

TEST_F(AppTest, AnUnhandledKeyOnATextBoxEditsItsValueWithItsInputKind) {
  Start();
  ASSERT_EQ(started, 1);
  // The attribute on the text box and the input kind it must give: digits only asks for 2, free
  // text for 0.
  struct Case {
    const char* digitsOnly;
    int kind;
  };
  for (const Case& c : {Case{"true", 2}, Case{"false", 0}}) {
    SCOPED_TRACE(c.digitsOnly);
    TPDAUIEngineElementTextBox box;
    box.SetAttribute("value", "42");
    box.SetAttribute("onlyAcceptKeyCharNumbers", c.digitsOnly);
    EXPECT_EQ(AppHookEditElementText(app.get(), &box), 1);
    auto* input = dynamic_cast<TPageInputBox*>(Engine().TopPage());
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->kindFlags, c.kind);
    EXPECT_STREQ(input->initialValue.Get_str(), "42");
    // Closed before the next round, because the hook opens no second input page while one is
    // already open.
    Engine().ClosePage(input, true);
  }
}

TEST_F(AppTest, TheEngineLibraryLearnsTheUiEngineMemoryOnTheUiThreadOnly) {
  Start();
  ASSERT_EQ(started, 1);
  const int64_t used = EngineCallbacks().getUIEngineMemoryUsed.Fire();
  EXPECT_GT(used, 0);
  EXPECT_EQ(used, Engine().GetMemoryUsed());
  // Starts at -1 so that the 0 below is known to come from the callback. A worker gets 0 and not
  // the engine's count, which is given out on the UI thread only.
  int64_t fromWorker = -1;
  std::thread worker([&]() { fromWorker = EngineCallbacks().getUIEngineMemoryUsed.Fire(); });
  worker.join();
  EXPECT_EQ(fromWorker, 0);
}

// Runs the started app on a fake clock, so that waits of minutes cost no time and land on the
// exact millisecond. Battery is the usual step: it moves the clock, sets the level and runs the
// check, and Warnings then tells how many sounds came of it.
class PeriodicTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Start();
    ASSERT_EQ(started, 1);
    TEngineDevice::Global().Reset();
    // The fake tick count goes on from the real one, so times noted during Start do not lie in the
    // future.
    zw_clock::UseFake(true, 1700000000000ULL, GetTickCount());
  }
  void TearDown() override {
    // The field table and the clock are shared by the whole test program; a level or a fake time
    // left behind would reach the next test.
    TTablaCampos::Global().Suelta(98);
    zw_clock::UseFake(false);
    AppTest::TearDown();
  }
  // Counts the message box sounds since the device was reset in SetUp, so tests that warn more
  // than once compare differences or running totals.
  int Warnings() const {
    int n = 0;
    for (const std::string& s : TEngineDevice::Global().Sounds()) n += s.find("soundMessageBox") != std::string::npos;
    return n;
  }
  // The default step of 2000 ms is the shortest after which the battery is asked again; with less
  // the new level would go unnoticed.
  void Battery(double level, uint32_t after = 2000) {
    zw_clock::Advance(after);
    TTablaCampos::Global().FijaNumero(98, level);
    app->CheckBattery();
  }
};

TEST_F(PeriodicTest, BatteryLevelsThatCountAsLow) {
  // The limit itself is low: 10 warns and 10.5 does not. A negative level is no charge at all but
  // means external power.
  const struct {
    double level;
    bool low;
  } cases[] = {{10, true}, {0, true}, {10.5, false}, {95, false}, {-1, false}, {50, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    // Clearing the latch and the time of the last warning lets each level be judged by itself, not
    // held back by the case before.
    TTestPeer::BatteryLowLatch(*app) = 0;
    TTestPeer::LastBatteryLowTime(*app) = 0;
    const int before = Warnings();
    Battery(c.level);
    EXPECT_EQ(Warnings() - before, c.low ? 1 : 0);
    EXPECT_EQ(app->onExternalPower, c.level < 0 ? 1 : 0);
  }
}

TEST_F(PeriodicTest, ALowBatteryWarnsOnceAndAgainOnlyAfterTwoMinutes) {
  Battery(5);
  EXPECT_EQ(Warnings(), 1);
  const uint32_t warned = TTestPeer::LastBatteryLowTime(*app);
  // Up and down again a minute after the warning: nothing.
  Battery(20);
  // The step to 20 already took 2000 ms, so 58000 more make one minute since the warning.
  Battery(5, 60000 - 2000);
  EXPECT_EQ(Warnings(), 1);
  // Two minutes and a millisecond after it: a new warning.
  Battery(20);
  // By now 62000 ms have passed since the warning, so the next step is 58001 ms and ends at
  // 120001, just past the two minutes.
  const uint32_t now = Engine().GetMilliseconds();
  Battery(5, 120001 - (now - warned));
  EXPECT_EQ(Warnings(), 2);
  // Staying low for ten minutes warns no more.
  for (int i = 0; i < 300; ++i) Battery(5);
  EXPECT_EQ(Warnings(), 2);
}

TEST_F(PeriodicTest, LosingExternalPowerWarnsOnlyWhenConfigured) {
  TConfig& config = app->engineInterface.Config();
  config.warningSwitch2.SetValor(false);
  config.warnPowerLoss.SetValor(false);
  // A negative level followed by a positive one is the loss of external power. The first pair runs
  // with the warning off and must open nothing; the same pair opens the box once it is switched
  // on.
  Battery(-1);
  Battery(50);
  EXPECT_EQ(Engine().PageCount(), 0);
  config.warnPowerLoss.SetValor(true);
  Battery(-1);
  Battery(50);
  auto* box = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  ASSERT_NE(box, nullptr);
  EXPECT_STREQ(box->text.Get_str(), app->engineInterface.Get_Idioma_GPS(260).Get_str());
}

TEST_F(PeriodicTest, TheBatteryIsAskedAtMostEveryTwoSeconds) {
  Battery(5);
  EXPECT_EQ(Warnings(), 1);
  // With the latch and the last warning cleared, only the two-second rule can still hold a warning
  // back.
  TTestPeer::BatteryLowLatch(*app) = 0;
  TTestPeer::LastBatteryLowTime(*app) = 0;
  Battery(5, 1999);
  EXPECT_EQ(Warnings(), 1);
  // One more millisecond completes the 2000. The refused call at 1999 ms must therefore not have
  // started the wait anew.
  Battery(5, 1);
  EXPECT_EQ(Warnings(), 2);
}

TEST_F(PeriodicTest, DayAndNightFollowTheLocalHourWhenTheScreenWasRefreshed) {
  TConfig& config = app->engineInterface.Config();
  config.autoDayNight.SetValor(true);
  config.nightMode.SetValor(false);
  config.themeFirst.SetValor("day");
  config.themeSecond.SetValor("night");
  app->engineInterface.Inicializa2_hWnd(app->mainWindow, nullptr, app->mainWindow);
  // The test clock reads 22:13: night comes at the first check.
  zw_clock::Advance(2001);
  app->OnTimerBeat();
  EXPECT_EQ(TTestPeer::FastDayNightCheck(*app), 0);
  EXPECT_TRUE(config.nightMode.IsOn());
  EXPECT_STREQ(Engine().skinSettings.themeName.Get_str(), "daydark");
  // The next morning at 10:00.
  zw_clock::Advance(((24 - 22) * 60 - 13) * 60000 + 10 * 3600000);
  // From 22:13 it is 107 minutes to midnight, and ten hours more give the 10:00 at which the day
  // theme must be back.
  app->OnTimerBeat();
  EXPECT_FALSE(config.nightMode.IsOn());
  EXPECT_STREQ(Engine().skinSettings.themeName.Get_str(), "day");
  // The map view switched the mode each time: "1" for night, "0" for day.
  std::vector<std::string> switches;
  for (const auto& run : app->engineInterface.visor->RegistroComandas()) {
    if (run.id == 129) switches.push_back(run.argumento);
  }
  // Exactly two entries: each beat switched once, and none repeated a mode already in force.
  EXPECT_EQ(switches, (std::vector<std::string>{"1", "0"}));
}

// The brightness in force is the one set for the light: started after dusk
// the night's at once, then the day's when the morning comes, and the
// night's again in the evening, as the status page reads it.
TEST_F(AppTest, TheBrightnessInForceFollowsNightAndDay) {
  // Set before the start, so that the program comes up by night and no later check has to correct
  // it.
  LocalHourNow(22);
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  TConfig& config = app->engineInterface.Config();
  ASSERT_TRUE(config.nightMode.IsOn());
  EXPECT_EQ(Engine().GetBrightness(), config.nightBrightness.GetValor());
  // If the two defaults were equal, the check above would pass with the wrong one in force.
  EXPECT_NE(config.nightBrightness.GetValor(), config.dayBrightness.GetValor());
  config.dayBrightness.SetValor(90);
  config.nightBrightness.SetValor(30);
  // Day comes first because the program started by night, so both rounds are real changes.
  for (const bool night : {false, true}) {
    SCOPED_TRACE(night ? "night" : "day");
    LocalHourNow(night ? 22 : 10);
    Pump(2600);
    ASSERT_EQ(config.nightMode.IsOn(), night);
    EXPECT_EQ(Engine().GetBrightness(), night ? 30 : 90);
  }
}

// The automatic check of the running program, on the real clock: the
// evening comes to the user's time zone, then the morning, and the map is
// on the screen after each switch.
TEST_F(AppTest, TheMapStaysPaintedWhenNightComesAndGoes) {
  // Started after dusk: the night look comes with the main page, not a
  // moment later under the user's finger.
  LocalHourNow(22);
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  TConfig& config = app->engineInterface.Config();
  ASSERT_TRUE(config.autoDayNight.IsOn());
  EXPECT_TRUE(config.nightMode.IsOn());
  // An unpainted map area shows few colours; more than eight are taken as a sign that a map is
  // drawn.
  EXPECT_GT(MainMapColours(), 8u);
  for (const bool night : {false, true, false}) {
    SCOPED_TRACE(night ? "night" : "day");
    LocalHourNow(night ? 22 : 10);
    Pump(2600);
    EXPECT_EQ(config.nightMode.IsOn(), night);
    EXPECT_EQ(Engine().skinSettings.themeName.strstr("dark") >= 0, night);
    ASSERT_EQ(Engine().TopPage(), app->MainPage());
    // Asks for a fresh paint, so that the colours counted are those of the new look and not of a
    // frame from before the switch.
    Engine().Invalidate(1);
    Pump(100);
    EXPECT_GT(MainMapColours(), 8u) << "the map is drawn";
  }
}

namespace {

// The shown labels of that id under element, in order.
void ShownLabels(TPDAUIEngineElement& element, const char* id, std::string& joined) {
  // A hidden element ends the search in its branch, so labels inside a hidden box are left out
  // even if they are visible themselves.
  if (!element.visible) return;
  if (element.id.Strcmp(id) == 0 && !element.label.IsEmpty()) {
    joined += (joined.empty() ? "" : ", ") + std::string(element.label.Get_str());
  }
  // Boxes are the elements with children; going down in child order gives the labels in the order
  // of the tree.
  if (auto* box = dynamic_cast<TPDAUIEngineElementBox*>(&element)) {
    for (int i = 0; i < box->ChildCount(); ++i) ShownLabels(*box->ChildAt(i), id, joined);
  }
}

}  // namespace

// The general settings' summary rows read what is in force: the fields the
// map's data bar shows, by the names it shows them with, and the theme on
// screen, which the switch of day and night by hand changes.
TEST_F(AppTest, TheSettingsSummaryRowsShowTheFieldsAndTheThemeInForce) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  std::string bar;
  ShownLabels(*app->MainPage()->MapPage(), "lblPolivalentDataItemTitle", bar);
  // At least two labels are needed, or the comparison with the settings row would say nothing
  // about joining and order.
  ASSERT_NE(bar.find(", "), std::string::npos) << "the data bar shows its fields: " << bar;
  // Opens the settings anew for each reading, so the row is built from the state at that moment,
  // and closes them again to leave the main page on top.
  const auto row = [this](const char* key) {
    EXPECT_EQ(app->ExecuteAppCommand(kCmdSettings, nullptr, -1, ""), 1);
    Pump(300);
    auto* settings = dynamic_cast<TPageProperties3*>(Engine().TopPage());
    // EXPECT and a plain return, because ASSERT cannot be used in a lambda that returns a value.
    EXPECT_NE(settings, nullptr);
    if (settings == nullptr) return std::string();
    auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(settings->Editor()->TryFindElementById(DString(key)));
    // The text is copied before the pages close, as the combo box goes with its page.
    const std::string text = combo != nullptr ? combo->value.Get_str() : "(no row)";
    Engine().ClosePagesUntilFirst();
    Pump(200);
    return text;
  };
  // The title the skin gives the theme on screen.
  const auto themeOnScreen = [this]() {
    const TPDAUIEngineSkinSettings& skin = Engine().skinSettings;
    // The list has the form name=title;name=title. Searching with the "=" keeps "day" from
    // matching "daydark=", and the test for ";" before it refuses the tail of a longer name.
    const std::string list = skin.themeList.Get_str(), entry = std::string(skin.themeName.Get_str()) + "=";
    const size_t at = list.find(entry);
    if (at == std::string::npos || (at > 0 && list[at - 1] != ';')) return std::string("(not listed)");
    const size_t start = at + entry.size();
    // The title runs to the next ";". For the last entry find gives npos, and substr then stops at
    // the end of the list.
    return std::string(Engine().GetTranslatedText(DString(list.substr(start, list.find(';', start) - start).c_str())).Get_str());
  };
  EXPECT_EQ(row("combobox:2738"), bar);
  // Kept to show below that the press really changed the theme; otherwise a stale row would pass
  // the last check.
  const std::string before = themeOnScreen();
  EXPECT_EQ(row("combobox:2739"), before);
  // The map tool view's "Day / night" button puts on the look of the new
  // light at once.
  TPDAUIEngineCommand press(nullptr, "changeNightDay");
  app->MainPage()->MapPage()->OnCommand(press);
  Pump(500);
  ASSERT_NE(themeOnScreen(), before) << "day and night switched by hand";
  EXPECT_EQ(row("combobox:2739"), themeOnScreen());
}
