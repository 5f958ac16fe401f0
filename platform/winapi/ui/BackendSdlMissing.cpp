// Built without SDL2: there is no desktop display.
#include "Backend.h"

namespace zw_ui {

std::unique_ptr<Backend> MakeSdlBackend() { return nullptr; }

}  // namespace zw_ui
