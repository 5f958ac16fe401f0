// Key definitions: when they fire for taps, holds and releases, what they
// keep from the page, remapping and rotation, the input lock, callers that
// change everything while a definition fires, and the key file.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "EngineTesting.h"
#include "TempFolder.h"
#include "elements/PDAUIEngineElementLabel.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "SafeSave.h"
#include "skin/PDAUIEngineKeysManager.h"
#include "TestPeer.h"

namespace {

using zw_uitest::ColourPage;
using TKeyDefinition = TPDAUIEngineKeysManager::TKeyDefinition;

// Windows virtual-key codes, as the engine's OnKeyDown and OnKeyUp take them. Letter keys are
// given by their capital, 'A' being 65, while OnChar takes character codes, 'a' being 97.
constexpr int kEnter = 13;
constexpr int kLeft = 37;
constexpr int kUp = 38;
constexpr int kDown = 40;
constexpr int kF11 = 122;

// A page that records the keys that reach it.
class KeyPage : public ColourPage {
 public:
  // Setting id gives the page the name that the definitions' onlyInPages lists refer to.
  KeyPage(TPDAUIEngine* owner, const char* pageId) : ColourPage(owner, pageId, TColorIG(1, 2, 3)) { id = pageId; }
  // The key is noted before the answer is given, so a test sees it whether or not handleKeys makes
  // the page take it.
  void OnKeyDown(int code, bool& handled, bool&) override {
    keys.push_back("down " + std::to_string(code));
    handled = handleKeys;
  }
  void OnChar(int character, bool& handled, bool&) override {
    keys.push_back("char " + std::to_string(character));
    handled = handleKeys;
  }
  void OnKeyUp(int code, bool& handled, uint32_t) override {
    keys.push_back("up " + std::to_string(code));
    handled = handleKeys;
  }
  std::vector<std::string> keys;
  bool handleKeys = false;
};

// What reached the application's side of the hooks. The fixture passes its address as userData,
// and the plain functions below cast it back.
struct HookLog {
  std::vector<std::string> commands;
  std::vector<std::string> aux;
  int lockedTouches = 0;
};

void RecordCommand(void* user, const DString& name, const DString& argument, int, uint8_t* result, void*) {
  auto* log = static_cast<HookLog*>(user);
  log->commands.push_back(name.Get_str());
  log->aux.push_back(argument.Get_str());
  *result = 1;
}

// Counts the times a key command was refused because the engine is locked.
int RecordLockedTouch(void* user) {
  ++static_cast<HookLog*>(user)->lockedTouches;
  return 0;
}

// The application's answer, here: only the keys lock's own command runs
// over locked keys.
int RunsWhileLockedIfItUnlocks(void*, const DString& command) {
  // Strcmp gives 0 for equal text, so the whole command has to match, not just its beginning.
  return command.Strcmp("ZunteEngCommand:551") == 0 ? 1 : 0;
}

// The default "*" lets the definition fire on whichever page is on top. Fields not named here keep
// the defaults of TKeyDefinition.
TKeyDefinition Definition(int key, int when, const char* command, const char* pages = "*") {
  TKeyDefinition d;
  d.key = key;
  d.when = when;
  d.command = command;
  d.onlyInPages = pages;
  return d;
}

// An engine that is ready and has one recording page open. A command can be seen in two places: in
// Received() when the page was told it, and in log.commands when it went on to the application.
class Keys : public zw_uitest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Until ready is set the engine does nothing with keys, as the end of
    // RemappingRotationAndScreenModeKey shows.
    engine->ready = 1;
    engine->hooks.userData = &log;
    engine->hooks.engineCommand = &RecordCommand;
    engine->hooks.touchWhileLocked = &RecordLockedTouch;
    engine->hooks.runsWhileLocked = &RunsWhileLockedIfItUnlocks;
    auto opened = std::make_unique<KeyPage>(engine.get(), "pageMain");
    // The raw pointer is taken before the move below hands the page to the engine; it is good
    // while the page stays open.
    page = opened.get();
    page->onCommand = [this](TPDAUIEngineCommand& e) { elapsed.push_back(e.elapsed); };
    engine->OpenPage(std::move(opened));
    // Whatever opening the page brought in is dropped, so the tests compare just what their own
    // keys cause.
    page->received.clear();
    elapsed.clear();
  }
  TPDAUIEngineKeysManager& Manager() { return engine->keysManager; }
  void Add(const TKeyDefinition& d) { Manager().definitions.Insert(d); }
  // The held time passes in a single tick, so a definition that fires while the key is down gets
  // one chance before the release.
  void Tap(int key, uint32_t heldMs) {
    engine->OnKeyDown(key);
    TickAfter(heldMs);
    engine->OnKeyUp(key, 0);
  }
  std::vector<std::string>& Received() { return page->received; }

  HookLog log;
  KeyPage* page = nullptr;
  std::vector<uint32_t> elapsed;
};

// One key carries both definitions, and the time it is held decides between them. The 100 ms tap
// stays below the threshold of 650 ms, so the short press fires on its release.
TEST_F(Keys, ShortAndLongPressesAreToldApart) {
  Add(Definition(kEnter, TPDAUIEngineKeysManager::kShortPressed, "short"));
  Add(Definition(kEnter, TPDAUIEngineKeysManager::kLongPressed, "long"));
  Tap(kEnter, 100);
  EXPECT_EQ(Received(), std::vector<std::string>({"short"}));
  // Held past 650 ms: the long press fires on the next tick, the short one never.
  engine->OnKeyDown(kEnter);
  TickAfter(300);
  TickAfter(300);
  // 300 + 300 = 600 ms is still below 650, so nothing has been added to the first tap's command.
  EXPECT_EQ(Received().size(), 1u);
  TickAfter(100);
  // The tick before brought the time to 700 ms and fired the long press; this one, at 800 ms, must
  // not fire it again.
  TickAfter(100);
  engine->OnKeyUp(kEnter, 0);
  EXPECT_EQ(Received(), std::vector<std::string>({"short", "long"}));
  // The page saw the key go down; once a definition fired, not its release.
  EXPECT_EQ(page->keys, std::vector<std::string>({"down 13", "down 13"}));
  // The release has to drop the record of the held key, or later ticks would still count it as
  // pressed.
  EXPECT_EQ(Manager().pressedKeys.Count(), 0);
}

// The 50 ms tap ends before any repeat is due, so its single firing comes from the release.
TEST_F(Keys, PressedRepeatsWhileHeldWithTheTimeSinceTheLastFiring) {
  Add(Definition(kEnter, TPDAUIEngineKeysManager::kPressed, "repeat"));
  Tap(kEnter, 50);
  EXPECT_EQ(Received(), std::vector<std::string>({"repeat"}));
  elapsed.clear();
  Received().clear();
  engine->OnKeyDown(kEnter);
  TickAfter(100);  // 100 ms: not yet
  TickAfter(100);  // 200 ms
  TickAfter(100);  // 300 ms
  TickAfter(100);  // 400 ms
  engine->OnKeyUp(kEnter, 0);
  // The first firing waits for the 150 ms threshold and comes at 200 ms with 0, as none went
  // before it. After that the ticks at 300 and 400 ms fire with 100 each, so the threshold delays
  // just the first. The release adds a last firing, 0 ms after the one at 400.
  EXPECT_EQ(elapsed, std::vector<uint32_t>({0, 100, 100, 0}));
}

// A press definition fires on the key-down and takes the whole key with it: its character, its
// repeat and its release stay away from the page. 'A' has no definition, so its three events pass
// through.
TEST_F(Keys, PressConsumesTheKeyAndOthersReachThePage) {
  Add(Definition(kEnter, TPDAUIEngineKeysManager::kPress, "enter"));
  engine->OnKeyDown(kEnter);
  engine->OnChar(kEnter, 0);
  engine->OnKeyDown(kEnter);  // auto-repeat of a key that fired
  engine->OnKeyUp(kEnter, 0);
  EXPECT_EQ(Received(), std::vector<std::string>({"enter"}));
  EXPECT_TRUE(page->keys.empty());
  engine->OnKeyDown('A');
  engine->OnChar('a', 0);
  engine->OnKeyUp('A', 0);
  EXPECT_EQ(page->keys, std::vector<std::string>({"down 65", "char 97", "up 65"}));
  // The page's key handling state must be back at 0 once the handlers have returned.
  EXPECT_EQ(page->keyHandling, 0);
}

TEST_F(Keys, RemappingRotationAndScreenModeKey) {
  // The replacement is applied first and the rotation second: 50 becomes the left arrow, 37, which
  // a display turned by 90 degrees makes the up arrow, 38. In the other order 50 would be no arrow
  // when the rotation looks at it, and "up" would not fire.
  Manager().replacements.Insert({50, kLeft, DString()});
  engine->skinSettings.displayRotation = 90;
  Add(Definition(kUp, TPDAUIEngineKeysManager::kUnpress, "up"));
  Tap(50, 10);
  EXPECT_EQ(Received(), std::vector<std::string>({"up"}));
  // At 90 degrees an arrow code moves on by one, 38 to 39, and the last one wraps round, 40 to 37.
  EXPECT_EQ(Manager().TranslateKey(kUp), 39);
  EXPECT_EQ(Manager().TranslateKey(40), kLeft);
  engine->skinSettings.displayRotation = 0;
  engine->screenMode = 1;
  // F11 needs no definition: it switches the screen mode between 1 and 3.
  Tap(kF11, 10);
  EXPECT_EQ(engine->screenMode, 3);
  Tap(kF11, 10);
  EXPECT_EQ(engine->screenMode, 1);
  // Nothing happens before the application says the engine is ready.
  engine->ready = 0;
  Tap(kF11, 10);
  EXPECT_EQ(engine->screenMode, 1);
}

TEST_F(Keys, PagesEmptyCommandsAndTheLock) {
  // Four definitions for one release. The empty command and the one for another page are passed
  // over without ending the pass, so the two after them still fire. In the third, the doubled
  // comma at the end of the list does no harm.
  Add(Definition(kEnter, TPDAUIEngineKeysManager::kUnpress, ""));
  Add(Definition(kEnter, TPDAUIEngineKeysManager::kUnpress, "elsewhere", "pageMap,"));
  Add(Definition(kEnter, TPDAUIEngineKeysManager::kUnpress, "here", "pageMap,pageMain,,"));
  TKeyDefinition toApp = Definition(kEnter, TPDAUIEngineKeysManager::kUnpress, "appOnly");
  toApp.commandAux = "aux";
  Add(toApp);
  page->handles = false;  // the page knows no command: they go on to the application
  Tap(kEnter, 10);
  EXPECT_EQ(Received(), std::vector<std::string>({"here", "appOnly"}));
  EXPECT_EQ(log.commands, std::vector<std::string>({"here", "appOnly"}));
  EXPECT_EQ(log.aux.back(), "aux");
  // Locked: only the few unlocking commands run; any other ends the pass.
  Manager().definitions.Clear(true);
  Add(Definition(kEnter, TPDAUIEngineKeysManager::kUnpress, "ZunteEngCommand:551"));
  Add(Definition(kEnter, TPDAUIEngineKeysManager::kUnpress, "blocked"));
  Add(Definition(kEnter, TPDAUIEngineKeysManager::kUnpress, "never"));
  // With the lock on, the pass runs the first definition, refuses "blocked" and stops there.
  // "never" is not reached, which is why one tap counts one locked touch and not two.
  engine->locked = 1;
  log.commands.clear();
  Tap(kEnter, 10);
  EXPECT_EQ(log.commands, std::vector<std::string>({"ZunteEngCommand:551"}));
  EXPECT_EQ(log.lockedTouches, 1);
  // Without the application's answer no command runs over locked keys.
  engine->hooks.runsWhileLocked = nullptr;
  log.commands.clear();
  Tap(kEnter, 10);
  EXPECT_TRUE(log.commands.empty());
  // Now the first definition is already refused, so this tap adds one more touch to the earlier
  // one.
  EXPECT_EQ(log.lockedTouches, 2);
}

// A scroll bar that takes the arrow keys.
class Bar : public TPDAUIEngineElement {
 public:
  // The tag name is all that sets this element apart as a scroll bar; otherwise it is a plain
  // element that takes keys.
  Bar() { tagName = "vscrollbar"; }
  void Paint(IDC&, int, int) override {}
  void OnKeyDown(int code, bool& handled, bool&) override {
    keys.push_back(code);
    handled = true;
  }
  std::vector<int> keys;
};

TEST_F(Keys, TwoKeysAndScrollCommands) {
  // A two-key definition needs key and key2 down together: Enter alone fires nothing, and the
  // press of 'A' while Enter is held completes the pair.
  TKeyDefinition both = Definition(kEnter, TPDAUIEngineKeysManager::kTwoKeysPress, "both");
  both.key2 = 'A';
  Add(both);
  Add(Definition('S', TPDAUIEngineKeysManager::kPress, "scrollUp"));
  Add(Definition('D', TPDAUIEngineKeysManager::kPress, "scrollDown"));
  auto* bar = new Bar;
  page->AddChild(bar);
  engine->OnKeyDown(kEnter);
  EXPECT_TRUE(Received().empty());
  engine->OnKeyDown('A');
  EXPECT_EQ(Received(), std::vector<std::string>({"both"}));
  engine->OnKeyUp('A', 0);
  engine->OnKeyUp(kEnter, 0);
  Tap('S', 10);
  Tap('D', 10);
  // The scroll commands arrive at the bar as the up and down arrows, 38 and 40.
  EXPECT_EQ(bar->keys, std::vector<int>({38, 40}));
  EXPECT_EQ(Received(), std::vector<std::string>({"both"}));  // the bar handled them
}

// A page that, told a command, replaces the key definitions and deletes itself.
class SelfDeletingPage : public KeyPage {
 public:
  // The manager is the engine's own and outlives the page, so a reference is enough.
  SelfDeletingPage(TPDAUIEngine* owner, TPDAUIEngineKeysManager& manager) : KeyPage(owner, "pageTop"), m_keys(manager) {}
  void OnCommand(TPDAUIEngineCommand& event) override {
    if (event.name.Strcmp("first") != 0) return;
    // This empties the list while the manager is still working through it for the key that sent
    // "first".
    m_keys.definitions.Clear(true);
    m_keys.LoadKeyDefinitions(DString("\\no\\such\\file.cxml"));
    m_keys.definitions.Insert(Definition(kEnter, TPDAUIEngineKeysManager::kPress, "other"));
    engine->ClosePage(this, true);  // last: nothing of the page is touched afterwards
  }

 private:
  TPDAUIEngineKeysManager& m_keys;
};

// The manager has to finish the key without going back to the old definition list or the page that
// was on top. "second" belonged to the emptied list and must not reach the application, and the
// list stays as the handler left it, with one entry.
TEST_F(Keys, HandlersMayReplaceTheDefinitionsOrDeleteTheirPage) {
  Add(Definition(kEnter, TPDAUIEngineKeysManager::kPress, "first"));
  Add(Definition(kEnter, TPDAUIEngineKeysManager::kPress, "second"));
  engine->OpenPage(std::make_unique<SelfDeletingPage>(engine.get(), Manager()));
  engine->OnKeyDown(kEnter);
  engine->OnKeyUp(kEnter, 0);
  EXPECT_EQ(engine->TopPage(), page);
  EXPECT_TRUE(log.commands.empty());
  EXPECT_EQ(Manager().definitions.Count(), 1);
}

// A page that closes itself on the up arrow without taking the key.
class ClosingOnUpPage : public KeyPage {
 public:
  using KeyPage::KeyPage;
  // The close comes last, as the page may be gone afterwards. The key is reported as not handled,
  // so the engine goes on looking for a receiver.
  void OnKeyDown(int code, bool& handled, bool&) override {
    handled = false;
    if (code == kUp) engine->ClosePage(this, true);
  }
};

// The command "keyUp" is first offered as an up arrow, on which the top page closes. As that page
// did not take it, the command itself goes to the page that is now on top.
TEST_F(Keys, AKeyCommandWhosePageClosesOnTheKeyGoesToThePageBelow) {
  Add(Definition('K', TPDAUIEngineKeysManager::kPress, "keyUp"));
  engine->OpenPage(std::make_unique<ClosingOnUpPage>(engine.get(), "pageTop"));
  Received().clear();
  Tap('K', 10);
  EXPECT_EQ(engine->TopPage(), page);
  // Exactly one: the command must be neither lost with the closed page nor delivered twice.
  EXPECT_EQ(std::count(Received().begin(), Received().end(), "keyUp"), 1);
}

// A focused element whose key-down handler takes it out of its page, as a
// list box rebuilt by its own selection command or a text box whose
// value-changed receiver rebuilds the form.
class SelfRemovingOnKey : public zw_uitest::ProbeElement {
 public:
  SelfRemovingOnKey() { isFocusable = true; }
  // handled is set first and remove runs last, because remove may take this element out of its
  // page and nothing of it should be used after that.
  void OnKeyDown(int, bool& handled, bool&) override {
    handled = true;
    if (remove) remove(*this);
  }
  // Takes the release, so if it were wrongly delivered here, the page would not record "up 40" and
  // the test would fail.
  void OnKeyUp(int, bool& handled, uint32_t) override { handled = true; }
  std::function<void(SelfRemovingOnKey&)> remove;
};

// The press goes to the focused element, which takes it, so the page sees no "down 40". By the
// release the element is gone; the key-up then falls to the page, leaving "up 40" as its one
// entry.
TEST_F(Keys, AnElementRemovedByItsOwnKeyDownIsNotGivenTheKeyUp) {
  enum How { kRemovesItself, kRebuildsThePage, kListCommandRemovesIt };
  const struct {
    const char* what;
    How how;
  } cases[] = {{"removed from its box", kRemovesItself},
               {"its page rebuilt", kRebuildsThePage},
               {"a list box whose selection command removes it", kListCommandRemovesIt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TPDAUIEngineElement* focused = nullptr;
    if (c.how == kListCommandRemovesIt) {
      auto* list = new TPDAUIEngineElementListBox;
      page->AddChild(list);
      // With several items the down arrow has somewhere to move, and the change of selection sends
      // the command set below.
      for (int i = 0; i < 5; ++i) list->AddItem(new TPDAUIEngineElementListBox::ListBoxItem(i));
      TTestPeer::OnSelectedIndexChangedCommand(*list) = "selected";
      // Runs inside the list box's own key-down, so the list is removed while it is still handling
      // the key.
      page->onCommand = [this, list](TPDAUIEngineCommand& e) {
        if (e.name.Strcmp("selected") == 0) page->RemoveChild(list);
      };
      focused = list;
    } else {
      auto* element = new SelfRemovingOnKey;
      page->AddChild(element);
      const bool rebuild = c.how == kRebuildsThePage;
      // The function is kept in the element, so it captures the choice by value.
      element->remove = [this, rebuild](SelfRemovingOnKey& self) {
        if (rebuild) page->Reload(0, 0);
        else page->RemoveChild(&self);
      };
      focused = element;
    }
    page->SetFocus(focused);
    // Without the focus the key would go straight to the page, and the checks below would say
    // nothing about a removed element.
    ASSERT_EQ(page->focusedElement, focused);
    page->keys.clear();
    engine->OnKeyDown(kDown);
    // The element is freed once the key-down returned: nothing may name it.
    EXPECT_EQ(page->keyDownTarget, nullptr);
    EXPECT_EQ(page->focusedElement, nullptr);
    TickAfter(10);
    engine->OnKeyUp(kDown, 0);
    EXPECT_EQ(page->keys, std::vector<std::string>({"up 40"}));
    // The list box case leaves a handler holding a pointer to the removed list, so it must not
    // stay for a later command.
    page->onCommand = nullptr;
  }
}

// A label acts on the release of Enter: only when its press went to it
// too, never when the focus came to it between the press and the release.
TEST_F(Keys, AReleaseActsOnlyOnTheElementThatReceivedThePress) {
  auto* first = new zw_uitest::ProbeElement;
  first->isFocusable = true;
  page->AddChild(first);
  auto* label = new TPDAUIEngineElementLabel;
  label->isFocusable = true;
  label->onCommand = "label";
  page->AddChild(label);
  const struct {
    const char* what;
    bool focusMoves;
    std::vector<std::string> commands;
    std::vector<std::string> pageKeys;
  } cases[] = {
      {"pressed and released on the label", false, {"label"}, {"down 13"}},
      {"the focus comes to the label between the press and the release", true, {}, {"down 13", "up 13"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Received().clear();
    page->keys.clear();
    // The cast gives both branches of the conditional the same pointer type, which two different
    // element classes would not have.
    page->SetFocus(c.focusMoves ? static_cast<TPDAUIEngineElement*>(first) : label);
    engine->OnKeyDown(kEnter);
    TickAfter(10);
    // The label has the focus at the release in both cases; they differ just in who had it at the
    // press.
    if (c.focusMoves) page->SetFocus(label);
    ASSERT_EQ(page->focusedElement, label);
    engine->OnKeyUp(kEnter, 0);
    EXPECT_EQ(Received(), c.commands);
    // The label leaves the press to the page but takes the release, so "up 13" is missing in the
    // first case. In the second the label is passed over: the release reaches the page and no
    // command is sent.
    EXPECT_EQ(page->keys, c.pageKeys);
  }
}

TEST_F(Keys, ACommandThatThrowsFiresOnceForItsPressOrRelease) {
  Add(Definition('P', TPDAUIEngineKeysManager::kPress, "boom"));
  Add(Definition('U', TPDAUIEngineKeysManager::kUnpress, "boom"));
  page->onCommand = [](TPDAUIEngineCommand&) { throw std::runtime_error("handler failed"); };
  // Counts afresh on every call. The page records a command before its handler throws, so failed
  // firings count too.
  auto fired = [this] { return std::count(Received().begin(), Received().end(), "boom"); };
  EXPECT_ANY_THROW(engine->OnKeyDown('P'));
  // The key is still down after the exception; these ticks must not fire the press a second time.
  TickAfter(100);
  TickAfter(100);
  EXPECT_EQ(fired(), 1);
  engine->OnKeyUp('P', 0);
  engine->OnKeyDown('U');
  // The release definition throws on the key-up, and by then the key must already count as
  // released, or the ticks below could fire it again.
  EXPECT_ANY_THROW(engine->OnKeyUp('U', 0));
  TickAfter(100);
  TickAfter(100);
  EXPECT_EQ(fired(), 2);
  // Nothing of either key is left held.
  page->onCommand = nullptr;
  // A key still marked as held would take this press for a repeat and fire nothing.
  Tap('P', 10);
  EXPECT_EQ(fired(), 3);
}

// --- The key file ----------------------------------------------------------------------

class KeyFile : public Keys {
 protected:
  void SetUp() override {
    Keys::SetUp();
    // Copied into a string because setenv may overwrite what getenv points to. Unset and empty are
    // both kept as "", and TearDown unsets the variable for either; the XDG rules treat the two
    // alike.
    saved = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    // SaveKeyDefinitions gets a bare file name and writes below the user's data folder, so this
    // sends it to the temporary one.
    setenv("XDG_DATA_HOME", folder.native().c_str(), 1);
  }
  void TearDown() override {
    if (saved.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", saved.c_str(), 1);
    Keys::TearDown();
  }
  // Where a save under the name "WfKeys.cxml" ends up, as a native path; Path() gives the same
  // file in the engine's form.
  std::string Native() const { return folder.Native("ZunteWayfen/WfKeys.cxml"); }
  DString Path() const { return DString(zw_path::FromNative(Native()).c_str()); }
  static std::string Read(const std::string& path) {
    // Binary mode keeps the bytes as they are, so two versions of the file can be compared
    // exactly.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  TempFolder folder;
  std::string saved;
};

TEST_F(KeyFile, WrittenDefinitionsReadBackTheSame) {
  // Quotes, angle brackets and an ampersand mean something in XML, so this command comes back
  // whole only if they are escaped on writing.
  TKeyDefinition d = Definition(kEnter, TPDAUIEngineKeysManager::kTwoKeysPress, "cmd \"<&>\"", "pageMain,pageMap,");
  d.key2 = 40;
  d.commandAux = "1,2";
  d.breakPass = 1;
  d.editable = 1;
  d.comments = "a comment";
  d.title = "Two keys";
  Add(d);
  Add(Definition(kUp, TPDAUIEngineKeysManager::kLongPressed, "global"));
  Manager().replacements.Insert({50, 51, DString("swap")});
  Manager().shortLongTicksUmbral = 999;
  ASSERT_TRUE(Manager().SaveKeyDefinitions(DString("WfKeys.cxml")));

  // A second manager starts with empty lists, so what it holds after loading can only come from
  // the file.
  TPDAUIEngineKeysManager other(engine.get());
  ASSERT_TRUE(other.LoadKeyDefinitions(Path()));
  ASSERT_EQ(other.definitions.Count(), 2);
  const TKeyDefinition& back = *other.definitions.At(0);
  EXPECT_EQ(back.key, kEnter);
  EXPECT_EQ(back.key2, 40);
  EXPECT_EQ(back.when, TPDAUIEngineKeysManager::kTwoKeysPress);
  // Reading adds a comma to a list of pages, as the next test shows, so the writer has to leave
  // off the last one for the list to come back unchanged.
  EXPECT_STREQ(back.onlyInPages.Get_str(), "pageMain,pageMap,");
  EXPECT_STREQ(back.command.Get_str(), "cmd \"<&>\"");
  EXPECT_STREQ(back.commandAux.Get_str(), "1,2");
  EXPECT_EQ(back.breakPass, 1);
  EXPECT_EQ(back.editable, 1);
  EXPECT_STREQ(back.comments.Get_str(), "a comment");
  EXPECT_STREQ(back.title.Get_str(), "Two keys");
  EXPECT_STREQ(other.definitions.At(1)->onlyInPages.Get_str(), "*");
  ASSERT_EQ(other.replacements.Count(), 1);
  EXPECT_EQ(other.replacements.At(0)->to, 51);
  // The thresholds are written as "keysAtributes" and read only from "keyAtributes".
  EXPECT_EQ(other.shortLongTicksUmbral, 650u);
  EXPECT_NE(Read(Native()).find("<keysAtributes shortLongTicksUmbral=\"999\" pressedTicksUmbral=\"150\""),
            std::string::npos);
}

TEST_F(KeyFile, ReadingFollowsTheFileRules) {
  std::filesystem::create_directories(folder.Native("ZunteWayfen"));
  // The unnamed stream is closed at the end of the statement, so the whole text is on disk before
  // it is loaded.
  std::ofstream(Native()) << "<keysDefinitions>\n"
                             "<keyAtributes shortLongTicksUmbral=\"800\"/>\n"
                             "<keyDefinition key=\"13\" when=\"bogus\" onlyInPages=\"pageMain,\" command=\"a\"/>\n"
                             "<keyDefinition key2=\"5\" key=\"7\" onlyInPages=\"*,\" command=\"b\"/>\n"
                             "</keysDefinitions>\n";
  ASSERT_TRUE(Manager().LoadKeyDefinitions(Path()));
  EXPECT_EQ(Manager().shortLongTicksUmbral, 800u);
  // The element is present but lacks this attribute, which then reads as 0 and does not keep the
  // default of 150.
  EXPECT_EQ(Manager().pressedTicksUmbral, 0u);
  ASSERT_EQ(Manager().definitions.Count(), 2);
  // An unknown word for when, "bogus" here, falls back to firing on the release.
  EXPECT_EQ(Manager().definitions.At(0)->when, TPDAUIEngineKeysManager::kUnpress);
  // The reader adds its own comma even though the file's list already ends in one; a list of "*,"
  // is reduced to "*" instead.
  EXPECT_STREQ(Manager().definitions.At(0)->onlyInPages.Get_str(), "pageMain,,");
  // Names match by prefix: "key" finds "key2" when it stands first.
  EXPECT_EQ(Manager().definitions.At(1)->key, 5);
  EXPECT_STREQ(Manager().definitions.At(1)->onlyInPages.Get_str(), "*");
  // "pageMain,," still matches the page.
  page->handles = true;
  Tap(kEnter, 10);
  EXPECT_EQ(Received(), std::vector<std::string>({"a"}));

  // Not a key file, or no file: nothing changes.
  std::ofstream(folder.Native("other.xml")) << "<skin><x/></skin>";
  EXPECT_FALSE(Manager().LoadKeyDefinitions(DString(zw_path::FromNative(folder.Native("other.xml")).c_str())));
  EXPECT_FALSE(Manager().LoadKeyDefinitions(DString("\\missing\\WfKeys.cxml")));
  // Both definitions of the earlier load survive, so a load that fails must not clear the lists
  // first.
  EXPECT_EQ(Manager().definitions.Count(), 2);
}

// A user key file that opens but is not a key file counts as missing: the
// shipped file loads, and the damaged one is moved aside before a save can
// write over it.
TEST_F(KeyFile, ADamagedUserFileIsSetAsideAndTheShippedOneLoads) {
  const std::string shipped = folder.Native("WfKeys_D.cxml");
  std::ofstream(shipped) << "<keysDefinitions><keyDefinition key=\"13\" command=\"shipped\"/></keysDefinitions>";
  const DString shippedPath(zw_path::FromNative(shipped).c_str());
  struct Case {
    const char* what;
    const char* user;  // null: no user file
    const char* command;
    bool setAside;
  };
  const Case kCases[] = {
      {"a user file loads", "<keysDefinitions><keyDefinition key=\"13\" command=\"mine\"/></keysDefinitions>",
       "mine", false},
      {"no user file", nullptr, "shipped", false},
      {"a user file that does not parse", "<keysDefinitions><keyDefinition key=", "shipped", true},
      {"a user file of another root", "<skin><x/></skin>", "shipped", true},
  };
  std::filesystem::create_directories(folder.Native("ZunteWayfen"));
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Each case starts without the files of the one before; removing a file that does not exist is
    // no error.
    std::filesystem::remove(Native());
    std::filesystem::remove(Native() + ".damaged");
    if (c.user != nullptr) std::ofstream(Native()) << c.user;
    ASSERT_TRUE(Manager().LoadUserKeyDefinitions(Path(), shippedPath));
    // One definition, not a growing number: a load replaces those of the previous case.
    ASSERT_EQ(Manager().definitions.Count(), 1);
    EXPECT_STREQ(Manager().definitions.At(0)->command.Get_str(), c.command);
    EXPECT_EQ(std::filesystem::exists(Native() + ".damaged"), c.setAside);
    if (!c.setAside) continue;
    // The damaged file was moved, not copied, so its old name is free for the save that follows.
    EXPECT_FALSE(std::filesystem::exists(Native()));
    ASSERT_TRUE(Manager().SaveKeyDefinitions(DString("WfKeys.cxml")));
    // The save made a new user file and left the user's damaged text as it was, byte for byte.
    EXPECT_EQ(Read(Native() + ".damaged"), c.user);
  }
  // With neither a user file nor a shipped one there is nothing to load, and the call reports
  // failure.
  const DString none(zw_path::FromNative(Native() + ".none").c_str());
  EXPECT_FALSE(Manager().LoadUserKeyDefinitions(none, DString("\\missing\\WfKeys_D.cxml")));
}

TEST_F(KeyFile, AFailedSaveKeepsThePreviousFile) {
  Add(Definition(kEnter, TPDAUIEngineKeysManager::kPress, "first"));
  ASSERT_TRUE(Manager().SaveKeyDefinitions(DString("WfKeys.cxml")));
  const std::string before = Read(Native());
  // Changes what would be written, so the comparison below would notice if the target had been
  // replaced.
  Manager().definitions.At(0)->command = "second";
  // The file is written beside the target; when the disk fills up midway
  // the target stays.
  SetSaveFailureAfterBytes(10);
  EXPECT_FALSE(Manager().SaveKeyDefinitions(DString("WfKeys.cxml")));
  // Switches the simulated failure off again; the setting is not part of the fixture, so it would
  // also hit later saves.
  SetSaveFailureAfterBytes(-1);
  EXPECT_EQ(Read(Native()), before);
  // What the failed attempt left behind must not stand in the way of the next save.
  ASSERT_TRUE(Manager().SaveKeyDefinitions(DString("WfKeys.cxml")));
  EXPECT_NE(Read(Native()).find("second"), std::string::npos);
}

}  // namespace

// A page whose key-down of Enter changes the pages, as a confirmed input box does.
class PageChangingOnEnter : public KeyPage {
 public:
  using KeyPage::KeyPage;
  // The base class records the key first, as onEnter may close this page. The test for an empty
  // function is needed because calling one throws.
  void OnKeyDown(int code, bool& handled, bool& noCharacters) override {
    KeyPage::OnKeyDown(code, handled, noCharacters);
    if (code == kEnter && onEnter) onEnter();
  }
  std::function<void()> onEnter;
};

// No definitions are added, so the keys go straight to the pages. The press settles which page a
// key belongs to: if that page is closed or covered before the key is over, the rest of the key is
// dropped and not handed to the page now on top.
TEST_F(Keys, TheCharacterRepeatAndReleaseOfAKeyReachOnlyThePageThatReceivedItsPress) {
  enum Change { kNone, kOpensAPageOnTop, kClosesItself };
  const struct {
    const char* what;
    Change change;
    std::vector<std::string> pressPageKeys;
    std::vector<std::string> otherPageKeys;
  } cases[] = {
      {"the pages stay", kNone, {"down 13", "down 13", "char 13", "up 13"}, {}},
      {"the press opens a page on top", kOpensAPageOnTop, {"down 13"}, {}},
      {"the press closes its page, uncovering the one beneath", kClosesItself, {"down 13"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    page->keys.clear();
    auto ownedPressed = std::make_unique<PageChangingOnEnter>(engine.get(), "pageInput");
    PageChangingOnEnter* pressed = ownedPressed.get();
    engine->OpenPage(std::move(ownedPressed));
    KeyPage* other = page;
    // Kept outside the page, because in the closing case the page's own list is gone by the time
    // of the checks.
    std::vector<std::string> pressedKeys;
    // std::function needs a copyable callable, so the unique_ptr is wrapped in a shared_ptr that
    // the lambda can copy.
    if (c.change == kOpensAPageOnTop) {
      // Held until the press hands it to the engine.
      auto next =
          std::make_shared<std::unique_ptr<KeyPage>>(std::make_unique<KeyPage>(engine.get(), "pageNext"));
      other = next->get();
      pressed->onEnter = [this, next] {
        // The pointer is empty once the page has been handed over, so a second call opens nothing.
        if (*next != nullptr) engine->OpenPage(std::move(*next));
      };
    } else if (c.change == kClosesItself) {
      // The keys are copied out before the page closes; pressedKeys is declared ahead of the
      // function and is still alive when it runs.
      pressed->onEnter = [this, pressed, &pressedKeys] {
        pressedKeys = pressed->keys;
        engine->ClosePage(pressed, true);
      };
    }
    engine->OnKeyDown(kEnter);
    TickAfter(400);
    engine->OnKeyDown(kEnter);  // the keyboard's repeat
    engine->OnChar(kEnter, 0);
    TickAfter(100);
    engine->OnKeyUp(kEnter, 0);
    // In the closing case pressed no longer points to a page, and its keys were saved earlier.
    if (c.change != kClosesItself) pressedKeys = pressed->keys;
    EXPECT_EQ(pressedKeys, c.pressPageKeys);
    EXPECT_EQ(other->keys, c.otherPageKeys);
    // The held key is forgotten on release even when its page is no longer there to receive it.
    EXPECT_EQ(Manager().pressedKeys.Count(), 0);
    // The upper page closes first, then the one beneath, so the next case starts with just the
    // fixture's page open.
    if (c.change == kOpensAPageOnTop) engine->ClosePage(other, true);
    if (c.change != kClosesItself) engine->ClosePage(pressed, true);
  }
}
