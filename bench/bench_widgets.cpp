// Each navigation widget's paint at the size of a full-screen view
// (480 x 800), in the running application on the headless display, beside
// a plain copy of a frame of that size.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DibIG.h"
#include "GPSSimulado.h"
#include "IDC.h"
#include "PDAUIEngine.h"
#include "VisorPocket.h"
#include "BenchApp.h"
#include "WayfenAppWinCE.h"
#include "elements/PDAUIEngineElementPage.h"
#include "pages/map/PageMain.h"
#include "widgets/GadgetMapaSatelites.h"
#include "widgets/UserControlGraficas_2011B.h"
#include "zw_display.h"

namespace {

// BM_FrameCopy and PaintWidget both size their frames from these, so the copy and the paints cover
// the same 384000 pixels.
constexpr int kWidth = 480, kHeight = 800;

// A page holding one widget built in code, laid out over the whole screen.
class HostPage : public TPDAUIEngineElementPage {
 public:
  HostPage(TPDAUIEngine* owner, TPDAUIEngineElement* widget)
      : TPDAUIEngineElementPage(owner, DString("pageWidgetsBench")), m_widget(widget) {}
  void OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn, TPDAUIEngineElement* parentIn,
              TPDAUIEngineXml* node, TFicheroITV* stream) override {
    // The base load runs first. The widget is attached after it, with align and flex already set
    // when AddChild takes it.
    TPDAUIEngineElementPage::OnLoad(engineIn, pageIn, parentIn, node, stream);
    m_widget->align = kStretch;
    m_widget->flex = 1;
    AddChild(m_widget);
  }

 private:
  TPDAUIEngineElement* m_widget;
};

// The application started with the main page on top, in a fresh data folder.
class Started {
 public:
  // A start-up failure is reported through state.SkipWithError and leaves the object built, so
  // whoever creates one must test state.error_occurred() before using app() or Host.
  explicit Started(benchmark::State& state)
      : m_data(zw_bench::UseFreshDataFolder("zw-bench-widgets")) {
    // Settings, display reset and backend choice all come before the application object is made,
    // so it starts with them in place.
    zw_bench::WriteSettingsOfALaterStart();
    zw_display::Reset();
    zw_display::UseBackend("headless");
    m_app = std::make_unique<zw_bench::BenchApp>();
    // Init signals failure with 0, the reverse of the usual exit-code convention.
    if (m_app->Init() == 0) {
      state.SkipWithError("start-up failed");
      return;
    }
    m_app->Run();
    if (!zw_bench::PumpUntil([this] { return m_app->Engine()->TopPage() == m_app->MainPage(); })) {
      state.SkipWithError("no main page");
    }
  }
  ~Started() {
    // Members are destroyed only after this body has run, so without the reset the application
    // would still be alive while its data folder is being deleted.
    m_app.reset();
    std::filesystem::remove_all(m_data);
  }
  // The destructor deletes the data folder, so two objects must not share one.
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;

  TWayfenApp* app() { return m_app.get(); }
  // Opens the widget on a page of its own and lets it settle.
  void Host(TPDAUIEngineElement* widget) {
    m_app->Engine()->OpenPage(std::make_unique<HostPage>(m_app->Engine(), widget));
    // Nothing ends the wait early: 200 rounds with a 500 microsecond sleep each give pending
    // display work at least 100 ms to run.
    for (int i = 0; i < 200; ++i) {
      zw_display::RunPending();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  }

 private:
  std::string m_data;
  std::unique_ptr<zw_bench::BenchApp> m_app;
};

void BM_FrameCopy(benchmark::State& state) {
  std::vector<uint32_t> source(kWidth * kHeight, 0x20262C);
  std::vector<uint32_t> target(kWidth * kHeight);
  for (auto _ : state) {
    // Moves 480 * 800 * 4 = 1536000 bytes. DoNotOptimize keeps the compiler from dropping a copy
    // whose result nobody reads.
    std::memcpy(target.data(), source.data(), source.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(target.data());
  }
}
BENCHMARK(BM_FrameCopy);

// Paints the widget made by make into a 480 x 800 frame per iteration.
void PaintWidget(benchmark::State& state, const std::function<TPDAUIEngineElement*(Started&)>& make) {
  Started started(state);
  // Must come before make, which relies on an application that has started.
  if (state.error_occurred()) return;
  TPDAUIEngineElement* widget = make(started);
  if (widget == nullptr) {
    state.SkipWithError("no widget");
    return;
  }
  started.Host(widget);
  TDibIG frame;
  // A negative height is the Windows DIB convention for rows stored from the top down.
  frame.Crea(kWidth, -kHeight, 32);
  IDC dc(&frame);
  for (auto _ : state) {
    // Painted straight into this frame and not through the engine's page stack, so neither the
    // host page nor the main page is in the timing.
    widget->Paint(dc, 0, 0);
    benchmark::DoNotOptimize(frame.Width());
  }
}

TPDAUIEngineElement* Make(Started& s, const char* name) {
  return s.app()->Engine()->CreateElementByTag(DString(name));
}

void BM_PaintVelocityBig(benchmark::State& state) {
  PaintWidget(state, [](Started& s) { return Make(s, "usercontrol/usercontrolVelocityBig"); });
}
BENCHMARK(BM_PaintVelocityBig)->Unit(benchmark::kMicrosecond);

void BM_PaintVelocity(benchmark::State& state) {
  PaintWidget(state, [](Started& s) { return Make(s, "usercontrol/usercontrolVelocity"); });
}
BENCHMARK(BM_PaintVelocity)->Unit(benchmark::kMicrosecond);

void BM_PaintSignpost(benchmark::State& state) {
  PaintWidget(state, [](Started& s) {
    TPDAUIEngineElement* sign = Make(s, "usercontrol/usercontrolSignpost");
    // Tested here because the label is written before PaintWidget gets to its own null check.
    if (sign != nullptr) sign->label = "Market Street - Old Town - Station";
    return sign;
  });
}
BENCHMARK(BM_PaintSignpost)->Unit(benchmark::kMicrosecond);

void BM_PaintRadarBar(benchmark::State& state) {
  PaintWidget(state, [](Started& s) {
    TVisor_ZuntemapPocket* visor = s.app()->engineInterface.visor;
    // Without a visor the widget is still made and painted, just without this record.
    if (visor != nullptr) {
      TVisor_ZuntemapPocket::TRadar record;
      record.valor = 62;
      record.referencia = record.marcador = 50;
      record.texto = "300 m";
      visor->SetRadar(record);
    }
    return Make(s, "usercontrol/usercontrolRadarBar");
  });
}
BENCHMARK(BM_PaintRadarBar)->Unit(benchmark::kMicrosecond);

void BM_PaintSatellites(benchmark::State& state) {
  PaintWidget(state, [](Started& s) { return Make(s, "usercontrol/usercontrolSatellites"); });
}
BENCHMARK(BM_PaintSatellites)->Unit(benchmark::kMicrosecond);

void BM_PaintSky(benchmark::State& state) {
  // The gadget is given a pointer into sky, so sky must outlive the application that PaintWidget
  // builds and destroys.
  static TMapaSatelites sky;
  sky.Lee_Satelites(TGPSSimulado::Global().TextoSatelites().Get_str(), 1, false, 1.0f);
  PaintWidget(state, [](Started& s) {
    auto* gadget = new TGadgetMapaSatelites(s.app());
    gadget->image = "pageSatellitesSky";
    gadget->satellites = &sky.satelites;
    return gadget;
  });
}
BENCHMARK(BM_PaintSky)->Unit(benchmark::kMicrosecond);

void BM_PaintChart(benchmark::State& state) {
  PaintWidget(state, [](Started& s) { return new TUserControlGraficas_2011B(s.app(), nullptr, 1, 0, nullptr); });
}
BENCHMARK(BM_PaintChart)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
