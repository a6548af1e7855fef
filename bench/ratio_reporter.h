#pragma once

#include <benchmark/benchmark.h>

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

} // namespace fenplot::bench
