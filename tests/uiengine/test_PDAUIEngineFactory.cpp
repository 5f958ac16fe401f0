// Making elements by their skin tag.
#include <gtest/gtest.h>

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
  std::vector<std::string> tags;
  std::string presetId;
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
  void SetUp() override {
    zw_display::Reset();
    ASSERT_TRUE(zw_display::UseBackend("headless"));
    zw_clock::UseFake(true);
    engine = std::make_unique<TPDAUIEngineWinCE>(nullptr, u"ZWFACTORYTEST", u"factory", 2, 0, 1.0f, 0, 0,
                                                 -1, -1, 0);
  }
  void TearDown() override {
    engine.reset();
    zw_display::Reset();
    zw_clock::UseFake(false);
  }

  void ConnectHook() {
    engine->hooks.userData = &hook;
    engine->hooks.createUserControl = &UserControlHook::Make;
  }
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
    EXPECT_EQ(engine->elementCounter, made + (c.made ? 1 : 0));
    if (!c.made) continue;
    ++made;
    EXPECT_NE(dynamic_cast<TPDAUIEngineElementBox*>(element.get()), nullptr);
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
  EXPECT_EQ(Make("usercontrolSpeed"), nullptr);
  EXPECT_EQ(engine->elementCounter, 0);
}

TEST_F(FactoryTest, NumbersFollowTheEngineCounterAndAreAppendedToTheId) {
  ConnectHook();
  hook.presetId = "uc_";
  engine->elementCounter = 16;
  const auto first = Make("box");
  const auto second = Make("usercontrolMap");
  const auto third = Make("box");
  EXPECT_STREQ(first->id.Get_str(), "box17");
  EXPECT_STREQ(second->id.Get_str(), "uc_usercontrolMap18");
  EXPECT_STREQ(third->id.Get_str(), "box19");
}
