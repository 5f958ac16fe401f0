// The console table of Google Benchmark, followed by every benchmark's time
// over a baseline benchmark's time measured in the same run (a plain copy
// of the same frame, say), so that the numbers read the same on any machine.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace zw_bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // baseline: the benchmark the others are divided by; title: the line over
  // the ratios; nameWidth and ratioWidth: the columns' widths.
  RatioReporter(const char* baseline, const char* title, int nameWidth, int ratioWidth)
      : m_baseline(baseline), m_title(title), m_nameWidth(nameWidth), m_ratioWidth(ratioWidth) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    // With repetitions the median stands for the benchmark.
    for (const Run& run : runs) {
      const std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        m_times[name] = run.GetAdjustedRealTime();
        m_medians[name] = true;
      } else if (run.run_type == Run::RT_Iteration && !m_medians[name]) {
        m_times[name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto base = m_times.find(m_baseline);
    if (base == m_times.end() || base->second <= 0) return;
    std::printf("\n%s\n", m_title.c_str());
    for (const auto& t : m_times) {
      std::printf("  %-*s %*.2f x\n", m_nameWidth, t.first.c_str(), m_ratioWidth, t.second / base->second);
    }
  }

 private:
  std::string m_baseline;
  std::string m_title;
  int m_nameWidth;
  int m_ratioWidth;
  std::map<std::string, double> m_times;
  std::map<std::string, bool> m_medians;
};

// Runs the benchmarks that the command line selects through the reporter.
inline int RunWithRatios(int argc, char** argv, RatioReporter& reporter) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace zw_bench
