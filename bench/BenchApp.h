// What the application benchmarks share: the application without modal
// loops on the headless display, a data folder of their own, and the
// settings of a start after the first, so that a start goes straight to
// the main page instead of the first-run language page.
#pragma once

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "PDAUIEngine.h"
#include "WayfenAppWinCE.h"
#include "zw_display.h"

namespace zw_bench {

class BenchApp : public TWayfenAppWinCE {
 public:
  BenchApp() : TWayfenAppWinCE(nullptr, u"") {}

 protected:
  void CreateUiEngine(bool compileSkins, bool inchVersion) override {
    TWayfenAppWinCE::CreateUiEngine(compileSkins, inchVersion);
    Engine()->modalLoop = 0;
  }
};

// A new, empty folder under the temporary folder (never one another run
// of a benchmark may be using), made the application-data folder.
inline std::string UseFreshDataFolder(const char* prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return std::string();
  setenv("XDG_DATA_HOME", pattern.c_str(), 1);
  return pattern;
}

// Runs the window's messages until done answers true or about a second passes.
template <typename Done>
bool PumpUntil(Done done) {
  for (int i = 0; i < 5000 && !done(); ++i) {
    zw_display::RunPending();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return done();
}

// A first start in the current data folder, which leaves settings in which
// the first-run language step is done.
inline void WriteSettingsOfALaterStart() {
  zw_display::Reset();
  zw_display::UseBackend("headless");
  auto* app = new BenchApp();
  if (app->Init() != 0) {
    app->Run();
    PumpUntil([app] { return app->SplashPage() == nullptr; });
    TConfig& config = app->engineInterface.Config();
    config.initialSteps.SetValor("stepShowPageIdioma:never");
    DString error;
    config.Save(error);
  }
  delete app;
}

}  // namespace zw_bench
