// One scenario in a real desktop window (under a virtual X server in CI):
// the window shows exactly what the headless display draws for the page.
// Skips without a display, unless ZW_SDL_REQUIRED is set.
#include <cstdlib>

#include "AcceptanceTesting.h"

namespace {

using zw_accept::AcceptanceFixture;

class DesktopWindow : public AcceptanceFixture {
 protected:
  void SetUp() override {
    setenv("XDG_DATA_HOME", folder.Native().c_str(), 1);
    if (!Start("sdl")) {
      if (std::getenv("ZW_SDL_REQUIRED") != nullptr) FAIL() << "the virtual display could not be opened";
      GTEST_SKIP() << "no desktop display can be opened";
    }
  }
};

// A tap in the window opens the text page; the window's own pixels match
// the frame buffer and the headless reference of that page.
TEST_F(DesktopWindow, TheWindowShowsTheHeadlessFrame) {
  EXPECT_STREQ(zw_display::BackendName(), "sdl");
  zw_accept::AcceptancePage* home = Open("home");
  Tap(home->Find("toText"));
  ASSERT_EQ(engine->TopPage()->id.Strcmp("text"), 0);
  engine->Invalidate(1);
  zw_display::RunPending();

  const zw_display::Frame presented = zw_display::ReadPresented(Window());
  ASSERT_EQ(presented.width, 480);
  ASSERT_EQ(presented.height, 800);
  EXPECT_EQ(zw_accept::DifferingPixels(presented, Frame(), 0), 0u) << "the window shows its frame buffer";
  ExpectReference(presented, "text-truetype");
}

}  // namespace
