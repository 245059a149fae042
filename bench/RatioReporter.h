/*
 * Keeps the time of each benchmark while the console table prints, then divides the kept times by
 * the baseline's once the runs are done. The library drives it: runWithRatios passes the reporter
 * in, ReportRuns fills the map as results arrive, and Finalize reads it.
 */
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Prints the usual table, then every benchmark's time as a ratio to the
// plain copy of one image measured in the same run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::string baseline) : baseline_(std::move(baseline)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        // Aggregates such as a mean or median are skipped; with repetitions, the last one reported
        // overwrites the earlier ones.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto base = times_.find(baseline_);
        if (base == times_.end()) return;
        std::printf("\nRatio to %s:\n", baseline_.c_str());
        for (const auto& [name, time] : times_) std::printf("  %-40s %9.3fx\n", name.c_str(), time / base->second);
    }

private:
    std::string baseline_;
    std::map<std::string, double> times_;
};

inline int runWithRatios(int argc, char** argv, const char* baseline = "BM_CopyImage") {
    benchmark::Initialize(&argc, argv);
    // Adjusted times come in the run's own unit, so ratios need one unit throughout; this sets it
    // for benchmarks that choose none.
    benchmark::SetDefaultTimeUnit(benchmark::kMicrosecond);
    RatioReporter reporter(baseline);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
