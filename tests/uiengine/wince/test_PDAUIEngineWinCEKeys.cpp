// Keys sent to the engine's window go through its own key handling (the key
// definitions first) and reach the top page, which moves the focus.
#include <gtest/gtest.h>

#include <memory>

#include "elements/PDAUIEngineElementButton.h"
#include "elements/PDAUIEngineElementPage.h"
#include "wince/PDAUIEngineWinCE.h"
#include "windows.h"
#include "wintime.h"
#include "zw_display.h"

namespace {

constexpr int kLeft = 37;
constexpr int kRight = 39;

class WinCEKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    zw_display::Reset();
    ASSERT_TRUE(zw_display::UseBackend("headless"));
    zw_clock::UseFake(true);
    engine = std::make_unique<TPDAUIEngineWinCE>(nullptr, u"ZWKEYSWINDOW", u"Keys", 2, 0, 1.0f, 0, 0, -1, -1, 0);
    ASSERT_NE(engine->mainWindow, nullptr);
    engine->ready = 1;
    // A page built in code with two buttons side by side.
    auto opened = std::make_unique<TPDAUIEngineElementPage>(engine.get(), DString("keys"));
    page = opened.get();
    engine->OpenPage(std::move(opened));
    page->layoutKind = TPDAUIEngineElementBox::kAbsolute;
    for (int i = 0; i < 2; ++i) {
      buttons[i] = new TPDAUIEngineElementButton;
      page->AddChild(buttons[i]);
      buttons[i]->SetBounds(10 + 110 * i, 10, 100, 40);
    }
    page->SetFocus(buttons[0]);
    ASSERT_EQ(page->focusedElement, buttons[0]);
  }
  void TearDown() override {
    engine.reset();
    zw_display::Reset();
    zw_clock::UseFake(false);
  }

  // A key pressed and let go on the window, as the keyboard sends it.
  void Tap(int key) {
    SendMessageW(engine->mainWindow, WM_KEYDOWN, static_cast<WPARAM>(key), 0);
    SendMessageW(engine->mainWindow, WM_KEYUP, static_cast<WPARAM>(key), 0);
  }

  std::unique_ptr<TPDAUIEngineWinCE> engine;
  TPDAUIEngineElementPage* page = nullptr;
  TPDAUIEngineElementButton* buttons[2] = {nullptr, nullptr};
};

TEST_F(WinCEKeys, ArrowKeysOnTheWindowMoveTheFocus) {
  Tap(kRight);
  EXPECT_EQ(page->focusedElement, buttons[1]);
  Tap(kLeft);
  EXPECT_EQ(page->focusedElement, buttons[0]);
  EXPECT_EQ(engine->keysManager.pressedKeys.Count(), 0) << "every key let go is forgotten";
  // A key the key file remaps to an arrow moves the focus as the arrow does.
  engine->keysManager.replacements.Insert({50, kRight, DString()});
  Tap(50);
  EXPECT_EQ(page->focusedElement, buttons[1]);
  // While the screen is locked no key moves the focus.
  engine->locked = 1;
  Tap(kLeft);
  EXPECT_EQ(page->focusedElement, buttons[1]);
}

}  // namespace
