#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fenplot::bench {

// Keeps the fastest real time per iteration of each benchmark over its repetitions (the
// least disturbed by other load), so that a program can print ratios measured in one run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            std::string name = run.run_name.str();
            double time = run.GetAdjustedRealTime();
            auto known = times.find(name);
            if (known == times.end() || time < known->second) times[name] = time;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

// One ratio to print after the run: the time of `ours` over the time of `peer`, after the
// label. Left out when either benchmark did not run (filtered out, or its peer is missing).
struct Ratio {
    std::string label;
    std::string ours;
    std::string peer;
};

// The main of a benchmark program that reports ratios measured in one run; `after`, when
// given, sees the times too (for comparisons of its own).
inline int
run_with_ratios(int argc, char** argv, const std::vector<Ratio>& ratios,
                const std::function<void(const std::map<std::string, double>&)>& after = {}) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Ratio& ratio : ratios) {
        auto ours = reporter.times.find(ratio.ours);
        auto peer = reporter.times.find(ratio.peer);
        if (ours != reporter.times.end() && peer != reporter.times.end())
            std::printf("%s = %.2f\n", ratio.label.c_str(), ours->second / peer->second);
    }
    if (after) after(reporter.times);
    benchmark::Shutdown();
    return 0;
}

} // namespace fenplot::bench
