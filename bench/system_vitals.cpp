// One full vitals sample (every domain due), measured in processor time of
// the sampling thread, against the recorded laptop tree and the live machine.
// The counter "median_cpu_us" is the median over the samples taken.
#include "system/SystemVitals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <vector>

namespace {

using namespace vantry;

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

std::string recordedLaptop() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/data/system/laptop").string();
}

void fullSamples(benchmark::State& state, SystemVitals& vitals) {
    std::vector<double> samples;
    samples.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        // Bring the sampler to the next tick on which every domain is due.
        while (vitals.tick() % 30 != 0) benchmark::DoNotOptimize(vitals.sample());
        double start = threadCpuSeconds();
        auto snapshot = vitals.sample();
        double spent = threadCpuSeconds() - start;
        benchmark::DoNotOptimize(snapshot);
        state.SetIterationTime(spent);
        samples.push_back(spent);
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) state.counters["median_cpu_us"] = samples[samples.size() / 2] * 1e6;
}

void BM_FullVitalsSampleRecorded(benchmark::State& state) {
    SystemVitals::Sources sources;
    sources.root = recordedLaptop();
    SystemVitals vitals(sources);
    fullSamples(state, vitals);
}
BENCHMARK(BM_FullVitalsSampleRecorded)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMicrosecond);

// The sample of an ordinary tick (every 2 s: only the core readings due),
// in processor time; the counter relates it to the idle goal of issue 136.
void BM_CoreVitalsSampleLive(benchmark::State& state) {
    SystemVitals vitals;
    std::vector<double> samples;
    for (auto _ : state) {
        while (vitals.tick() % 2 == 0 || vitals.tick() % 15 == 0) benchmark::DoNotOptimize(vitals.sample());
        const double start = threadCpuSeconds();
        auto snapshot = vitals.sample();
        const double spent = threadCpuSeconds() - start;
        benchmark::DoNotOptimize(snapshot);
        state.SetIterationTime(spent);
        samples.push_back(spent);
    }
    std::sort(samples.begin(), samples.end());
    if (samples.empty()) return;
    state.counters["median_cpu_us"] = samples[samples.size() / 2] * 1e6;
    state.counters["pct_core_at_2s_of_goal_0.3"] = samples[samples.size() / 2] / 2.0 * 100.0;
}
BENCHMARK(BM_CoreVitalsSampleLive)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

void BM_FullVitalsSampleLive(benchmark::State& state) {
    SystemVitals vitals;
    fullSamples(state, vitals);
}
BENCHMARK(BM_FullVitalsSampleLive)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
