// One full process scan against `ps -eo pid,ppid,uid,rss,time,comm,args` on
// the same machine, with 1,000 extra processes running, in wall time, and
// the second scan of the same processes in processor time; and the scan the
// process job makes every 10 s at rest, in processor time, alone and with
// the verdict passes of its round.
#include "BenchSleepers.h"
#include "platform/CommandRunner.h"
#include "processes/ProcessScanner.h"
#include "processes/ProcessVerdicts.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

namespace {

using vantry::bench::ExtraProcesses;
using Clock = std::chrono::steady_clock;

vantry::ProcessScanner& scanner() {
    static vantry::ProcessScanner instance(std::make_shared<vantry::ProjectResolver>(10, 300.0));
    return instance;
}

double scanOnce(vantry::ScanCursor& cursor) {
    auto start = Clock::now();
    auto result = scanner().scan(cursor, false);
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    benchmark::DoNotOptimize(result.snapshot.processes().size());
    cursor = std::move(result.cursor);
    return seconds;
}

double psOnce() {
    auto start = Clock::now();
    auto result = vantry::runCommand("/bin/ps", {"-eo", "pid,ppid,uid,rss,time,comm,args"}, 60);
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    benchmark::DoNotOptimize(result.out.size());
    return seconds;
}

void ProcessScan(benchmark::State& state) {
    ExtraProcesses::ensure();
    vantry::ScanCursor cursor = vantry::ScanCursor::empty();
    for (auto _ : state) state.SetIterationTime(scanOnce(cursor));
    state.counters["processes"] = static_cast<double>(scanner().scan(cursor, false).snapshot.processes().size());
}
BENCHMARK(ProcessScan)->UseManualTime()->Unit(benchmark::kMillisecond);

void PsListing(benchmark::State& state) {
    ExtraProcesses::ensure();
    for (auto _ : state) state.SetIterationTime(psOnce());
}
BENCHMARK(PsListing)->UseManualTime()->Unit(benchmark::kMillisecond);

// Both, alternating, so the ratio compares the same moments.
void ProcessScanVersusPs(benchmark::State& state) {
    ExtraProcesses::ensure();
    vantry::ScanCursor cursor = vantry::ScanCursor::empty();
    double scanTotal = 0;
    double psTotal = 0;
    for (auto _ : state) {
        double scan = scanOnce(cursor);
        double ps = psOnce();
        scanTotal += scan;
        psTotal += ps;
        state.SetIterationTime(scan + ps);
    }
    state.counters["scan_ms"] = benchmark::Counter(scanTotal * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ps_ms"] = benchmark::Counter(psTotal * 1000, benchmark::Counter::kAvgIterations);
    state.counters["scan_over_ps"] = psTotal > 0 ? scanTotal / psTotal : 0;
}
BENCHMARK(ProcessScanVersusPs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double childrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A scanner's second scan, with the cursor of its first, beside one ps run,
// in processor time: the scan's on this thread (a second scan meets no
// newcomers, so it starts no helper), ps's as this process collects it.
void ProcessSecondScanVersusPs(benchmark::State& state) {
    ExtraProcesses::ensure();
    double scanTotal = 0;
    double psTotal = 0;
    double processes = 0;
    for (auto _ : state) {
        vantry::ProcessScanner fresh(std::make_shared<vantry::ProjectResolver>(10, 300.0));
        const vantry::ScanCursor cursor = fresh.scan(vantry::ScanCursor::empty(), false).cursor;
        const double start = threadCpuSeconds();
        auto second = fresh.scan(cursor, false);
        const double spent = threadCpuSeconds() - start;
        processes = static_cast<double>(second.snapshot.processes().size());
        const double psStart = childrenCpuSeconds();
        psOnce();
        scanTotal += spent;
        psTotal += childrenCpuSeconds() - psStart;
        state.SetIterationTime(spent);
    }
    state.counters["processes"] = processes;
    state.counters["second_cpu_ms"] = benchmark::Counter(scanTotal * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ps_cpu_ms"] = benchmark::Counter(psTotal * 1000, benchmark::Counter::kAvgIterations);
    state.counters["second_over_ps_cpu_of_goal_1.0"] = psTotal > 0 ? scanTotal / psTotal : 0;
}
BENCHMARK(ProcessSecondScanVersusPs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The machine as it is (no extra processes), a scanner of its own, warmed by
// two scans so its held files and known runs are in place: what the process
// job costs each tick while the app rests. Processor time of this thread (at
// rest a scan meets too few newcomers to start helpers), user and kernel.
void ProcessScanAtRest(benchmark::State& state) {
    vantry::ProcessScanner resting(std::make_shared<vantry::ProjectResolver>(10, 300.0));
    vantry::ScanCursor cursor = resting.scan(vantry::ScanCursor::empty(), false).cursor;
    cursor = resting.scan(cursor, false).cursor;
    std::vector<double> samples;
    for (auto _ : state) {
        const double start = threadCpuSeconds();
        auto result = resting.scan(cursor, false);
        const double spent = threadCpuSeconds() - start;
        cursor = std::move(result.cursor);
        state.SetIterationTime(spent);
        samples.push_back(spent);
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) state.counters["median_cpu_us"] = samples[samples.size() / 2] * 1e6;
    // Its share of one core at the job's 10 s, against the idle goal of issue 136 (≤ 0.3 % for the whole app).
    if (!samples.empty()) state.counters["pct_core_at_10s_of_goal_0.3"] = samples[samples.size() / 2] / 10.0 * 100.0;
}
BENCHMARK(ProcessScanAtRest)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

// The round the monitoring job runs every tick at rest: the scan without
// signers judged against the last round's signed snapshot, then signers
// added and judged again, as the job does.
void ProcessRoundAtRest(benchmark::State& state) {
    vantry::ProcessScanner resting(std::make_shared<vantry::ProjectResolver>(10, 300.0));
    vantry::ScanCursor cursor = resting.scan(vantry::ScanCursor::empty(), false).cursor;
    auto round = [&](const vantry::ProcessSnapshot* previous) {
        auto result = resting.scan(cursor, false);
        cursor = std::move(result.cursor);
        vantry::ProcessSnapshot cheap = vantry::applyVerdicts(result.snapshot, previous);
        vantry::ProcessSnapshot signedSnapshot = resting.enrichSigners(cheap);
        return vantry::applyVerdicts(signedSnapshot, previous, std::nullopt, vantry::ProcessTable::system(), &cheap);
    };
    vantry::ProcessSnapshot previous = round(nullptr);
    previous = round(&previous);
    std::vector<double> samples;
    for (auto _ : state) {
        const double start = threadCpuSeconds();
        vantry::ProcessSnapshot judged = round(&previous);
        const double spent = threadCpuSeconds() - start;
        previous = std::move(judged);
        state.SetIterationTime(spent);
        samples.push_back(spent);
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) state.counters["median_cpu_us"] = samples[samples.size() / 2] * 1e6;
    // The processes a signer is read for: those the first pass used to classify again each tick.
    state.counters["processes"] = static_cast<double>(previous.processes().size());
    state.counters["signed"] = static_cast<double>(std::count_if(
        previous.processes().begin(), previous.processes().end(), [](const auto& p) { return p.signer.has_value(); }));
}
BENCHMARK(ProcessRoundAtRest)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

// The verdict passes of that round alone, on one scan of the machine: the
// user-space part, without the /proc reads' noise.
void ProcessVerdictsAtRest(benchmark::State& state) {
    vantry::ProcessScanner resting(std::make_shared<vantry::ProjectResolver>(10, 300.0));
    auto first = resting.scan(vantry::ScanCursor::empty(), false);
    const vantry::ProcessSnapshot raw = resting.scan(first.cursor, false).snapshot;
    const vantry::ProcessSnapshot signedRaw = resting.enrichSigners(raw);
    const vantry::ProcessSnapshot previous = vantry::applyVerdicts(signedRaw, nullptr);
    for (auto _ : state) {
        vantry::ProcessSnapshot cheap = vantry::applyVerdicts(raw, &previous);
        vantry::ProcessSnapshot judged = vantry::applyVerdicts(signedRaw, &previous, std::nullopt,
                                                               vantry::ProcessTable::system(), &cheap);
        benchmark::DoNotOptimize(judged.processes().data());
    }
}
BENCHMARK(ProcessVerdictsAtRest)->Unit(benchmark::kMicrosecond);

// The signer pass of a round at rest, on one judged scan of the machine whose
// signers are all known: 0 copies the snapshot to compare its signers (the
// pass as it was), 1 asks only whether any process gains one (as the job does).
void ProcessSignerPassAtRest(benchmark::State& state) {
    vantry::ProcessScanner resting(std::make_shared<vantry::ProjectResolver>(10, 300.0));
    auto first = resting.scan(vantry::ScanCursor::empty(), false);
    const vantry::ProcessSnapshot judged =
        vantry::applyVerdicts(resting.enrichSigners(resting.scan(first.cursor, false).snapshot), nullptr);
    const bool copies = state.range(0) == 0;
    for (auto _ : state) {
        bool added = false;
        if (copies) {
            const vantry::ProcessSnapshot signedSnapshot = resting.enrichSigners(judged);
            for (std::size_t i = 0; !added && i < judged.processes().size(); ++i)
                added = judged.processes()[i].signer != signedSnapshot.processes()[i].signer;
        } else {
            added = resting.addedSigners(judged).has_value();
        }
        benchmark::DoNotOptimize(added);
    }
    state.counters["processes"] = static_cast<double>(judged.processes().size());
}
BENCHMARK(ProcessSignerPassAtRest)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
