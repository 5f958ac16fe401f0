// A long drive on the test clock: the application guides the simulated
// vehicle round the demo town from stop to stop, a new route at every
// arrival, for ZW_SOAK_SECONDS of simulated time (1800 by default, a few
// seconds of real time; hours take minutes), and every ZW_SOAK_INTERVAL simulated seconds (30) a sample
// reads the process's resident memory, its open files and the real time of
// one whole frame. After the first third (start-up, caches filling) memory
// may not grow, the open files may not change and frames may not slow down.
// scripts/soak with ZW_SOAK_CLOCK=test runs it for hours and prints the
// figures; with ZW_DISPLAY=sdl and a desktop display the frames go to a
// window.
#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "AppTesting.h"
#include "GeoCode.h"
#include "PuntoCoord.h"

namespace {

long EnvNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == 0) return fallback;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return end != nullptr && *end == 0 && value > 0 ? value : fallback;
}

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

int OpenFiles() {
  DIR* folder = opendir("/proc/self/fd");
  if (folder == nullptr) return -1;
  int count = 0;
  while (const dirent* entry = readdir(folder)) count += entry->d_name[0] != '.' ? 1 : 0;
  closedir(folder);
  return count - 1;  // the listing's own
}

struct Sample {
  long seconds;
  long residentKb;
  int files;
  double frameMs;
  int frames;  // painted since the previous sample
  int routes;  // started so far
};

// The address checker keeps freed memory aside for a while (to catch its
// later use), so resident memory grows under it whatever the program does;
// its leak check at the end speaks for memory there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryMeasurable = false;
#else
constexpr bool kMemoryMeasurable = true;
#endif

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Corners of the demo town, far apart, as the stops of one long route.
const TPuntoCoord kStops[] = {
    TPuntoCoord(1.0180, 40.0130), TPuntoCoord(1.0000, 40.0040), TPuntoCoord(1.0180, 40.0020),
    TPuntoCoord(1.0020, 40.0130), TPuntoCoord(1.0100, 40.0020), TPuntoCoord(1.0060, 40.0150),
};

class SoakTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    if (WantsWindow()) {
      zw_display::Reset();
      ASSERT_TRUE(zw_display::UseBackend("sdl")) << "the desktop display could not be opened";
    }
    testClock = true;
    ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  }
  void TearDown() override {
    if (app != nullptr) app->engineInterface.StopNavigation();
    AppTest::TearDown();
  }

  static bool WantsWindow() {
    const char* display = std::getenv("ZW_DISPLAY");
    const char* x11 = std::getenv("DISPLAY");
    return display != nullptr && std::string(display) == "sdl" && x11 != nullptr && *x11 != 0;
  }

  // A route through every stop, beginning at a different one each time.
  bool StartRoute() {
    constexpr size_t kCount = sizeof(kStops) / sizeof(kStops[0]);
    std::vector<TGeoCode> places(kCount);
    std::vector<const TGeoCode*> stops;
    for (size_t i = 0; i < kCount; ++i) {
      places[i].nombre = "Stop";
      places[i].coord = kStops[(i + static_cast<size_t>(routes)) % kCount];
      stops.push_back(&places[i]);
    }
    ++routes;
    return app->engineInterface.Navega(stops);
  }

  // A user's taps: a message or page that came up (the arrival's notice)
  // is closed, and a guide that ended is started again.
  void Attend() {
    while (Engine().TopPage() != app->MainPage() && Engine().PageCount() > 1) {
      TPDAUIEngineElementPage* top = Engine().TopPage();
      top->Close(0);
      Advance(AppTest::kStepMs);
      if (Engine().TopPage() == top) break;
    }
    if (!app->engineInterface.Navegacion_Activada()) StartRoute();
  }

  // The real time of a whole frame painted again, the best of three (the
  // machine's other work only ever adds to it).
  double FrameMs() {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
      const auto begin = std::chrono::steady_clock::now();
      Engine().Invalidate(1);
      zw_display::RunPending();
      best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }
    return best;
  }

  static void Print(const Sample& s) {
    std::printf("%8ld %10ld %6d %9.2f %7d %7d\n", s.seconds, s.residentKb, s.files, s.frameMs, s.frames, s.routes);
    std::fflush(stdout);
  }

  int routes = 0;
};

TEST_F(SoakTest, HoursOfGuidedDrivingKeepMemoryFilesAndFramesFlat) {
  const long total = EnvNumber("ZW_SOAK_SECONDS", 1800);
  const long interval = EnvNumber("ZW_SOAK_INTERVAL", 30);
  ASSERT_TRUE(StartRoute());
  std::printf("soak: %ld s of driving on the test clock, a sample every %ld s\n", total, interval);
  std::printf("%8s %10s %6s %9s %7s %7s\n", "seconds", "rss_kb", "files", "frame_ms", "frames", "routes");
  std::vector<Sample> samples;
  const auto began = std::chrono::steady_clock::now();
  int framesBefore = Engine().FramesPainted();
  for (long at = interval; at <= total; at += interval) {
    // A user's look at the screen every few seconds.
    for (long spent = 0; spent < interval; spent += 5) {
      Advance(5000);
      Attend();
    }
    ASSERT_EQ(Engine().TopPage(), app->MainPage());
    const int frames = Engine().FramesPainted() - framesBefore;
    samples.push_back(Sample{at, ResidentKb(), OpenFiles(), FrameMs(), frames, routes});
    framesBefore = Engine().FramesPainted();
    Print(samples.back());
  }
  const double realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  ASSERT_GE(samples.size(), 3u) << "too short for figures";
  ASSERT_GE(routes, 2) << "no arrival within the drive";

  // Memory and files as the program has them once settled.
  const size_t settled = samples.size() / 3;
  long highest = 0;
  int fewestFiles = samples[settled].files, mostFiles = fewestFiles;
  std::vector<double> middle, last;
  for (size_t i = settled; i < samples.size(); ++i) {
    highest = std::max(highest, samples[i].residentKb);
    fewestFiles = std::min(fewestFiles, samples[i].files);
    mostFiles = std::max(mostFiles, samples[i].files);
    EXPECT_GT(samples[i].frames, 0) << "the map stood still at " << samples[i].seconds << " s";
    (i < settled + (samples.size() - settled) / 2 ? middle : last).push_back(samples[i].frameMs);
  }
  std::printf("soak: %.0f s of real time; after the first third: memory %ld -> %ld kB (highest %ld), "
              "open files %d..%d, frame %.2f -> %.2f ms (medians), %d routes\n",
              realSeconds, samples[settled].residentKb, samples.back().residentKb, highest, fewestFiles, mostFiles,
              Median(middle), Median(last), routes);
  // Wide bounds: a leak per frame or per fix outgrows them within the
  // drive, the machine's load does not reach them.
  const long settledKb = samples[settled].residentKb;
  if (kMemoryMeasurable) {
    EXPECT_LE(highest, settledKb + settledKb / 4 + 8192) << "memory grew";
  }
  EXPECT_LE(mostFiles - fewestFiles, 2) << "open files changed";
  EXPECT_LE(Median(last), Median(middle) * 3 + 10) << "frames slowed down";
}

}  // namespace
