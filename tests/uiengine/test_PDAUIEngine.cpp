// The engine object: its hooks with their defaults, the key hand-off, the
// shutdown, the clock across its wrap, and the keyboard layouts.
#include "EngineTesting.h"
#include "TestPeer.h"

namespace {

using zw_uitest::ColourPage;
using zw_uitest::EngineTest;
using zw_uitest::ProbeElement;

// Travels through the hooks as their userData: it collects what was called and supplies the answer
// for the command hook.
struct Calls {
  std::vector<std::string> log;
  uint8_t roadAnswer = 0;
};

// The cast is unchecked, so userData must point to a Calls whenever a recording hook runs.
Calls& Of(void* user) {
  return *static_cast<Calls*>(user);
}

// Adding 100 keeps a hook's result apart from the 0 returned without hooks: volume 7 is logged as
// "setVolume 7" and comes back as 107.
int Logged(void* user, const char* what, int value) {
  Of(user).log.push_back(std::string(what) + " " + std::to_string(value));
  return value + 100;
}

// The lambdas capture nothing and reach the log through userData. Only the address of calls is
// stored, so it must stay alive while the hooks can be called.
TPDAUIEngineHooks RecordingHooks(Calls* calls) {
  TPDAUIEngineHooks hooks;
  hooks.userData = calls;
  hooks.setSoundVolume = [](void* u, int v, int) { return Logged(u, "setVolume", v); };
  hooks.getSoundVolume = [](void* u, int, int) { return Logged(u, "getVolume", 0); };
  hooks.getSoundMute = [](void* u, int, int) { return Logged(u, "getMute", 0); };
  hooks.setSoundMute = [](void* u, int v, int) { return Logged(u, "setMute", v); };
  hooks.setBrightness = [](void* u, int v, int) { return Logged(u, "setBrightness", v); };
  hooks.getBrightness = [](void* u, int, int) { return Logged(u, "getBrightness", 0); };
  // Packing the three arguments into one number exposes a swapped order: 1, 2, 3 logs 123, while
  // 2, 1, 3 would log 213.
  hooks.applicationRequest = [](void* u, int a, int b, int c) { return Logged(u, "request", a * 100 + b * 10 + c); };
  hooks.showComboBoxPage = [](void* u, TPDAUIEngineElement*, int n) { return Logged(u, "combo", n); };
  hooks.unhandledKey = [](void* u, TPDAUIEngineElement*) { return Logged(u, "key", 0); };
  // This hook returns nothing; its answer goes out through result. The bars in the log entry keep
  // an empty argument visible.
  hooks.engineCommand = [](void* u, const DString& name, const DString& argument, int elapsed, uint8_t* result,
                           void* data) {
    Of(u).log.push_back(std::string("command ") + name.Get_str() + "|" + argument.Get_str() + "|" +
                        std::to_string(elapsed) + "|" + (data == nullptr ? "null" : "data"));
    *result = Of(u).roadAnswer;
  };
  return hooks;
}

class EngineObject : public EngineTest {
 protected:
  Calls calls;
};

TEST_F(EngineObject, HookForwardersAndTheirDefaultsWithoutHooks) {
  struct Case {
    const char* what;
    std::function<int(TPDAUIEngine&)> call;
    int withHook;
  };
  // Each text is also the exact log entry expected, and withHook is its logged value plus 100.
  const Case cases[] = {
      {"setVolume 7", [](TPDAUIEngine& e) { return e.SetSoundVolume(7); }, 107},
      {"getVolume 0", [](TPDAUIEngine& e) { return e.GetSoundVolume(); }, 100},
      {"getMute 0", [](TPDAUIEngine& e) { return e.GetSoundMute(); }, 100},
      {"setMute 1", [](TPDAUIEngine& e) { return e.SetSoundMute(1); }, 101},
      {"setBrightness 40", [](TPDAUIEngine& e) { return e.SetBrightness(40); }, 140},
      {"getBrightness 0", [](TPDAUIEngine& e) { return e.GetBrightness(); }, 100},
      {"request 123", [](TPDAUIEngine& e) { return e.SendApplicationRequest(1, 2, 3); }, 223},
      {"combo 5", [](TPDAUIEngine& e) { return e.ShowComboBoxPage(nullptr, 5); }, 105},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The hooks from the previous round must go first, or the check for the default of 0 would
    // reach them.
    engine->hooks = TPDAUIEngineHooks();
    EXPECT_EQ(0, c.call(*engine)) << "no hook: nothing happened";
    engine->hooks = RecordingHooks(&calls);
    calls.log.clear();
    EXPECT_EQ(c.withHook, c.call(*engine));
    // Comparing the whole log also shows that the hook ran once and no other hook ran.
    EXPECT_EQ(std::vector<std::string>{c.what}, calls.log);
  }
}

TEST_F(EngineObject, OnRoadModeAsksTheApplicationThroughTheCommandHook) {
  EXPECT_EQ(0, engine->IsOnRoadMode());
  engine->hooks = RecordingHooks(&calls);
  calls.roadAnswer = 1;
  EXPECT_EQ(1, engine->IsOnRoadMode());
  // The two adjacent bars are the empty argument, followed by an elapsed time of 0 and no data.
  EXPECT_EQ(std::vector<std::string>{"command ZunteEngCommand:OnRoadMode||0|null"}, calls.log);
}

TEST_F(EngineObject, UnhandledKeyGoesToPlatformInputFirstThenToTheApplication) {
  ProbeElement field;
  EXPECT_EQ(0, engine->OnUnhandledKey(&field));
  EXPECT_EQ(0, TTestPeer::KeyHandled(*engine)) << "no hook was called";

  engine->hooks = RecordingHooks(&calls);
  // A nonzero platform answer ends the matter: it is returned as it is, the application hook is
  // not asked, and the handled flag stays clear.
  engine->platformInputAnswer = 5;
  EXPECT_EQ(5, engine->OnUnhandledKey(&field));
  EXPECT_TRUE(calls.log.empty());
  EXPECT_EQ(0, TTestPeer::KeyHandled(*engine));

  // With 0 from the platform the key goes on to the hook, whose 100 is returned and whose call
  // sets the flag. The flag stays set until ClearKeyHandled.
  engine->platformInputAnswer = 0;
  EXPECT_EQ(100, engine->OnUnhandledKey(&field));
  EXPECT_EQ(1, TTestPeer::KeyHandled(*engine));
  engine->ClearKeyHandled(&field);
  EXPECT_EQ(0, TTestPeer::KeyHandled(*engine));
}

TEST_F(EngineObject, ShutdownActsOnce) {
  // Counted relative to this value, as setting up the engine may already have invalidated.
  const int before = engine->invalidations;
  engine->Shutdown();
  engine->Shutdown();
  EXPECT_EQ(1, engine->shuttingDown);
  EXPECT_EQ(before + 1, engine->invalidations);
}

TEST_F(EngineObject, EscapeOnAPageBecomesCancel) {
  auto ownedPage = std::make_unique<ColourPage>(engine.get(), "page", TColorIG(1, 1, 1));
  // Taken before the move, since ownedPage is empty once OpenPage has the page.
  ColourPage* page = ownedPage.get();
  engine->OpenPage(std::move(ownedPage));
  bool handled = false;
  page->OnKeyUp(27, handled, 0);
  EXPECT_TRUE(handled);
  EXPECT_EQ("cancel", page->received.back());
  // handled is still true from the first key, so the second call has to write false itself.
  page->handles = false;
  page->OnKeyUp(27, handled, 0);
  EXPECT_FALSE(handled) << "a page that does not know cancel leaves the key unhandled";
}

// The map page leaves its tool view only after three quiet seconds since the
// last press or release: the engine stamps both, locked or not, and moves
// leave the stamp alone.
TEST_F(EngineObject, PressesAndReleasesStampTheLastPointerTime) {
  auto page = std::make_unique<ColourPage>(engine.get(), "page", TColorIG(1, 1, 1));
  engine->OpenPage(std::move(page));
  for (const bool locked : {false, true}) {
    SCOPED_TRACE(locked ? "locked" : "unlocked");
    engine->locked = locked ? 1 : 0;
    // The clock moves before each event, so a stamp left over from an earlier one cannot pass for
    // the new one.
    zw_clock::Advance(100);
    engine->OnPointerDown(10, 10, TPDAUIEngine::kButtonLeft);
    const uint32_t pressed = engine->GetMilliseconds();
    EXPECT_EQ(engine->LastPointerTime(), pressed);
    zw_clock::Advance(100);
    engine->OnPointerMove(20, 20, TPDAUIEngine::kButtonLeft);
    EXPECT_EQ(engine->LastPointerTime(), pressed);
    zw_clock::Advance(100);
    engine->OnPointerUp(20, 20, TPDAUIEngine::kButtonLeft);
    EXPECT_EQ(engine->LastPointerTime(), engine->GetMilliseconds());
  }
  engine->locked = 0;
}

TEST_F(EngineObject, FullScreenLayoutLaysThePagesOutWithoutAndWithTheBar) {
  engine->SetFullScreenLayout(true, 0, 0, 0, 26);
  // The bar's 26 rows come off the 800 of the screen, leaving 774.
  EXPECT_EQ((std::vector<int>{0, 0, 480, 800 - 26}), engine->sizes.back());
  EXPECT_EQ(1, TTestPeer::FullScreenOn(*engine));
  EXPECT_EQ(1, TTestPeer::FullScreenLayout(*engine));
  EXPECT_EQ(1, TTestPeer::KeyHandled(*engine));

  engine->SetFullScreenLayout(false, 0, 0, 0, 26);
  // Worked out from 800 again, giving 826; adding the bar back to the previous 774 would give 800.
  EXPECT_EQ((std::vector<int>{0, 0, 480, 800 + 26}), engine->sizes.back());
  EXPECT_EQ(0, TTestPeer::FullScreenOn(*engine));
  EXPECT_EQ(0, TTestPeer::FullScreenLayout(*engine));
  EXPECT_EQ(0, TTestPeer::KeyHandled(*engine));
  // Each call lays the pages out exactly once.
  EXPECT_EQ(2u, engine->sizes.size());
}

TEST_F(EngineObject, KeyboardLayoutsAndUnmeasuredScreen) {
  const std::string layouts = engine->keyboardLayouts.Get_str();
  // Five layouts; the inverted question mark is in UTF-8, the text's code page.
  EXPECT_EQ(
      "@ABCDEFGHIJKLMNOPQRSTUVWXYZ|@QWERTYUIOP ASDFGHJKL ZXCVBNM|@AZERTYUIOP QSDFGHJKLM WXCVBN|"
      "#7894561230-+|!0123456789-.,;=?\xC2\xBF!\"()\\/%$#@_+",
      layouts);
  EXPECT_EQ(-1, TTestPeer::PhysicalWidth(*engine));
  EXPECT_EQ(-1, TTestPeer::PhysicalHeight(*engine));
  // Constructing the engine points the global at that engine's own settings.
  EXPECT_EQ(&engine->skinSettings, g_skinSettings);
}

TEST(EngineClock, MillisecondsAndTicksRunOnAcrossTheCounterWrap) {
  // The tick counter starts 16 before its 32-bit wrap, so advancing by 32 leaves it at 16.
  // Unsigned subtraction of the start still gives 32. The clock is faked before the engine exists,
  // because the engine's time counts from its creation.
  zw_clock::UseFake(true, 1700000000000ULL, 0xFFFFFFF0u);
  zw_display::Reset();
  ASSERT_TRUE(zw_display::UseBackend("headless"));
  {
    // The inner scope destroys the engine before the display and the clock are put back.
    zw_uitest::TestEngine engine;
    auto ownedPage = std::make_unique<ColourPage>(&engine, "page", TColorIG(1, 1, 1));
    ColourPage* page = ownedPage.get();
    engine.OpenPage(std::move(ownedPage));
    auto* probe = new ProbeElement;
    probe->timerInterval = 20;
    page->AddChild(probe);
    probe->StartTimer();
    EXPECT_EQ(0u, engine.GetMilliseconds());

    zw_clock::Advance(32);
    EXPECT_EQ(32u, engine.GetMilliseconds()) << "the counter wrapped meanwhile";
    engine.OnTimerTick();
    zw_clock::Advance(10);
    engine.OnTimerTick();
    // The tick at 32 is past the 20 ms interval and fires. The one at 42 comes only 10 ms later
    // and does not.
    EXPECT_EQ((std::vector<uint32_t>{32}), probe->timerCalls);
    engine.ClosePage(page, true);
  }
  zw_display::Reset();
  zw_clock::UseFake(false);
}

}  // namespace
