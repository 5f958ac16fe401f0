#include "Backend.h"

namespace zw_ui {
namespace {

// Nothing on a screen: tests inject input (zw_display) and read the frame
// buffers, which is what this backend "shows".
class HeadlessBackend : public Backend {
 public:
  const char* Name() const override { return "headless"; }
  zw_display::Frame ReadPresented(HWND window) override { return zw_display::ReadFrame(window); }
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace zw_ui
