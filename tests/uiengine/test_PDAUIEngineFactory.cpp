// Making elements by their skin tag.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementPage.h"
#include "wince/PDAUIEngineWinCE.h"
#include "wintime.h"
#include "zw_display.h"

namespace {

// The application's user-control factory: a box for every tag it is given.
struct UserControlHook {
  // The tags the hook was asked for, in order, so a test can tell which requests reached it.
  std::vector<std::string> tags;
  // The id a control already carries when the engine gets it; the engine appends the tag and
  // number to it.
  std::string presetId;
  // Static, as the engine holds a plain function pointer; the hook object comes back through the
  // user pointer.
  static TPDAUIEngineElement* Make(void* user, const DString& tag) {
    auto* self = static_cast<UserControlHook*>(user);
    self->tags.push_back(tag.Get_str());
    auto* control = new TPDAUIEngineElementBox();
    control->id = self->presetId.c_str();
    return control;
  }
};

class FactoryTest : public ::testing::Test {
 protected:
  // The headless display and the fake clock are set before the engine is built. If the backend is
  // refused, the ASSERT ends SetUp and the test body is not run.
  void SetUp() override {
    zw_display::Reset();
    ASSERT_TRUE(zw_display::UseBackend("headless"));
    zw_clock::UseFake(true);
    engine = std::make_unique<TPDAUIEngineWinCE>(nullptr, u"ZWFACTORYTEST", u"factory", 2, 0, 1.0f, 0, 0,
                                                 -1, -1, 0);
  }
  // The engine goes first, while the display and clock it was built on are still in place.
  void TearDown() override {
    engine.reset();
    zw_display::Reset();
    zw_clock::UseFake(false);
  }

  void ConnectHook() {
    engine->hooks.userData = &hook;
    engine->hooks.createUserControl = &UserControlHook::Make;
  }
  // Takes ownership of the element, so one held in a test's local is freed before TearDown drops
  // the engine.
  std::unique_ptr<TPDAUIEngineElement> Make(const char* tag) {
    return std::unique_ptr<TPDAUIEngineElement>(engine->CreateElementByTag(DString(tag)));
  }

  std::unique_ptr<TPDAUIEngineWinCE> engine;
  UserControlHook hook;
};

}  // namespace

TEST_F(FactoryTest, TagsGiveTheirElementTheHooksControlOrNothing) {
  struct Case {
    const char* tag;
    bool made;
    bool toHook;
  };
  // Tags match whole and with case, except that everything beginning with "usercontrol" goes to
  // the hook, the bare word included.
  const Case kCases[] = {
      {"box", true, false},
      {"Box", false, false},
      {"box ", false, false},
      {"", false, false},
      {"usercontrolCompass", true, true},
      {"usercontrol", true, true},
      {"xusercontrol", false, false},
      {"Usercontrol", false, false},
  };
  ConnectHook();
  int made = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.tag);
    const size_t hookCalls = hook.tags.size();
    const std::unique_ptr<TPDAUIEngineElement> element = Make(c.tag);
    EXPECT_EQ(hook.tags.size(), hookCalls + (c.toHook ? 1 : 0));
    ASSERT_EQ(element != nullptr, c.made);
    // The counter moves only when an element is made, so refused tags leave no gaps in the
    // numbers.
    EXPECT_EQ(engine->elementCounter, made + (c.made ? 1 : 0));
    if (!c.made) continue;
    ++made;
    EXPECT_NE(dynamic_cast<TPDAUIEngineElementBox*>(element.get()), nullptr);
    // The id is the tag plus the new counter value: box1, then usercontrolCompass2 and
    // usercontrol3, although three refused tags lie between.
    EXPECT_EQ(element->id.Get_str(), std::string(c.tag) + std::to_string(made));
    if (c.toHook) {
      EXPECT_EQ(hook.tags.back(), c.tag);
    }
  }
}

TEST_F(FactoryTest, KnownTagsNeverReachTheUserControlHook) {
  ConnectHook();
  for (const char* tag : {"label", "button", "listbox", "usercontrol2", "anchor"}) Make(tag);
  EXPECT_EQ(hook.tags, std::vector<std::string>{"usercontrol2"});
}

TEST_F(FactoryTest, UserControlsWithoutTheHookGiveNothing) {
  // The hook is not connected here, so even a tag with the right prefix gives null and uses up no
  // number.
  EXPECT_EQ(Make("usercontrolSpeed"), nullptr);
  EXPECT_EQ(engine->elementCounter, 0);
}

TEST_F(FactoryTest, NumbersFollowTheEngineCounterAndAreAppendedToTheId) {
  ConnectHook();
  hook.presetId = "uc_";
  // The counter is raised before it is used, so the first element after 16 is number 17.
  engine->elementCounter = 16;
  const auto first = Make("box");
  const auto second = Make("usercontrolMap");
  const auto third = Make("box");
  EXPECT_STREQ(first->id.Get_str(), "box17");
  EXPECT_STREQ(second->id.Get_str(), "uc_usercontrolMap18");
  EXPECT_STREQ(third->id.Get_str(), "box19");
}

// An element made for a compiled record takes its id from the record, but
// moves the counter as a named one does: the names after it stay the same.
TEST_F(FactoryTest, AnElementForARecordIsUnnamedButCounted) {
  engine->elementCounter = 16;
  const std::unique_ptr<TPDAUIEngineElement> forRecord(engine->CreateElementForRecord(DString("label")));
  ASSERT_NE(forRecord, nullptr);
  EXPECT_STREQ(forRecord->tagName.Get_str(), "label");
  EXPECT_TRUE(forRecord->id.IsEmpty());
  // An unknown tag does not count: the label took 17, so the box below is 18.
  EXPECT_EQ(engine->CreateElementForRecord(DString("nosuchtag")), nullptr);
  EXPECT_STREQ(Make("box")->id.Get_str(), "box18");
}

namespace {

// Serves twice: as the tags to make, and as the lookup that tells whether an altered tag is itself
// a tag.
const char* const kSkinTags[] = {
    "box",         "label",        "button",        "checkbox",         "radiobutton",  "separator",
    "progressbar", "trackbar",     "canvas",        "toolbar",          "menu",         "menuitem",
    "imagebox",    "imagezoomeablebox", "imagelist", "listbox",         "repeater",     "repeateritem",
    "vscrollbar",  "textbox",      "combobox",      "imageanimatedbox", "autohidebox",  "keyboardbox",
    "sliderbox",   "sliderlabel",  "autofitlabel",  "iframe",           "tabbox",       "tabboxbuttons",
    "tabboxbutton", "tabboxpages", "tabboxpage",    "splitter",         "anchor",
};

}  // namespace

// Every tag of the vocabulary finds its own kind, and texts that differ from
// a tag by a letter, a case, a cut or an addition find none.
TEST_F(FactoryTest, EveryTagFindsItsKindAndNearMissesFindNone) {
  int made = 0;
  for (const char* tag : kSkinTags) {
    SCOPED_TRACE(tag);
    const std::unique_ptr<TPDAUIEngineElement> element = Make(tag);
    ASSERT_NE(element, nullptr);
    ++made;
    EXPECT_STREQ(element->tagName.Get_str(), tag);
    const std::string text(tag);
    std::string upper = text;
    upper[0] = static_cast<char>(upper[0] - 'a' + 'A');
    std::string changed = text;
    // "box" already ends in 'x', so such a tag gets 'y' to make sure that the text really changes.
    changed.back() = changed.back() == 'x' ? 'y' : 'x';
    for (const std::string& miss : {upper, changed, text.substr(0, text.size() - 1), text + "s", " " + text}) {
      SCOPED_TRACE(miss);
      // Some alterations hit another real tag: "tabboxpage" plus "s" is "tabboxpages", and
      // "tabboxbuttons" cut by one is "tabboxbutton". Those are skipped.
      const bool isTag = std::find_if(std::begin(kSkinTags), std::end(kSkinTags),
                                      [&](const char* t) { return miss == t; }) != std::end(kSkinTags);
      if (!isTag) {
        EXPECT_EQ(Make(miss.c_str()), nullptr);
      }
    }
  }
  // Only the real tags were counted in made, so equality shows that no near miss moved the
  // counter.
  EXPECT_EQ(engine->elementCounter, made);
}
