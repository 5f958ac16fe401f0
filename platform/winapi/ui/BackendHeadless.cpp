#include <algorithm>

#include "Backend.h"
#include "Display.h"

namespace zw_ui {
namespace {

constexpr uint32_t kDarkScreen = 0xFF000000u;

// Nothing on a screen: tests inject input (zw_display) and read the frame
// buffers, which is what this backend "shows" while the screen is on.
class HeadlessBackend : public Backend {
 public:
  const char* Name() const override { return "headless"; }
  zw_display::Frame ReadPresented(HWND window) override {
    zw_display::Frame frame = zw_display::ReadFrame(window);
    if (!ScreenPowered()) std::fill(frame.pixels.begin(), frame.pixels.end(), kDarkScreen);
    return frame;
  }
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace zw_ui
