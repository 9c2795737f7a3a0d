// The overview's readings: the journal's power log over 14 days beside
// journalctl printing the same range (this machine's journal, and a busy
// recorded one printed by cat), and the health score of one vitals sample.
#include "BenchRun.h"

#include "monitoring/HealthScore.h"
#include "system/JournalPowerLog.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace vantry::bench {
namespace {

constexpr int kRuns = 5;

std::vector<std::string> journalArguments(const std::vector<std::string>& source) {
    return JournalPowerLog::arguments(std::chrono::system_clock::now() - std::chrono::hours(24 * JournalPowerLog::kWindowDays),
                                      source);
}

// Ours: the probe runs journalctl and parses. Theirs: journalctl alone, same arguments.
void compare(benchmark::State& state, const char* name, const std::string& journalctl,
             const std::vector<std::string>& source) {
    Figures ours, theirs;
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            std::vector<std::string> probe{siblingProgram("vantry_power_probe"), journalctl};
            probe.insert(probe.end(), source.begin(), source.end());
            ours.add(runProgram(probe));
            std::vector<std::string> alone{journalctl};
            for (const auto& argument : journalArguments(source)) alone.push_back(argument);
            theirs.add(runProgram(alone));
        }
        state.SetIterationTime(ours.medianInside());
    }
    // Our time is the read inside the probe (journalctl's run and the parse),
    // not the probe's own start; our memory is the probe's peak or its
    // journalctl's, whichever is larger.
    const double timeRatio = ratio(ours.medianInside(), theirs.medianSeconds());
    const double memoryRatio = ratio(ours.medianPeak(), theirs.medianPeak());
    state.counters["ours_s"] = ours.medianInside();
    state.counters["journalctl_s"] = theirs.medianSeconds();
    state.counters["time_ratio"] = timeRatio;
    state.counters["ours_MB"] = ours.medianPeak();
    state.counters["journalctl_MB"] = theirs.medianPeak();
    state.counters["memory_ratio"] = memoryRatio;
    std::printf("%s: ours %.4f s %.1f MB, journalctl %.4f s %.1f MB; time %.2fx (%s), memory %.2fx (%s); probe said: %s",
                name, ours.medianInside(), ours.medianPeak(), theirs.medianSeconds(),
                theirs.medianPeak(), timeRatio, verdict(timeRatio, 1.3), memoryRatio, verdict(memoryRatio, 1.3),
                ours.outputs.empty() ? "nothing\n" : ours.outputs.front().c_str());
    if (!ours.ran || !theirs.ran) state.SkipWithError("a run did not finish");
}

void BM_JournalPowerLogOverThisMachine(benchmark::State& state) { compare(state, "this machine", JournalPowerLog::kJournalctl, {}); }
BENCHMARK(BM_JournalPowerLogOverThisMachine)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Fourteen busy days: a login or session line every minute and a suspend
// and resume every hour, as `journalctl -o json` prints them, printed by cat.
void BM_JournalPowerLogOverARecordedFortnight(benchmark::State& state) {
    char pattern[] = "/var/tmp/vantry-journal-bench-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made) {
        state.SkipWithError("no private folder");
        return;
    }
    const std::string folder = made;
    const std::string recorded = folder + "/journal.json";
    {
        std::ofstream out(recorded);
        const auto start = std::chrono::duration_cast<std::chrono::seconds>(
                               (std::chrono::system_clock::now() - std::chrono::hours(24 * 14)).time_since_epoch())
                               .count();
        for (long minute = 0; minute < 14 * 24 * 60; ++minute) {
            const long at = (start + minute * 60) * 1'000'000;
            auto line = [&](long micros, const char* identifier, const char* message) {
                out << R"({"__CURSOR":"s=0;i=)" << micros << R"(","__REALTIME_TIMESTAMP":")" << micros
                    << R"(","__MONOTONIC_TIMESTAMP":"1","_BOOT_ID":"b","SYSLOG_IDENTIFIER":")" << identifier
                    << R"(","MESSAGE":")" << message << "\"}\n";
            };
            line(at, "systemd-logind", "New session 42 of user ada.");
            if (minute % 60 == 10) line(at + 1, "systemd-sleep", "Entering sleep state 'suspend'...");
            if (minute % 60 == 40) line(at + 1, "systemd-sleep", "System returned from sleep state.");
        }
    }
    // cat ignores the journal arguments: it prints the fortnight whatever they say.
    const std::string printer = folder + "/journalctl";
    std::ofstream(printer) << "#!/bin/sh\nexec cat " << recorded << "\n";
    ::chmod(printer.c_str(), 0755);
    compare(state, "a recorded fortnight", printer, {});
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_JournalPowerLogOverARecordedFortnight)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The parse alone of the recorded fortnight's lines, without the tool's run.
void BM_JournalParseOfAFortnight(benchmark::State& state) {
    std::string text;
    const long start = 1'741'600'000;
    for (long minute = 0; minute < 14 * 24 * 60; ++minute) {
        const std::string at = std::to_string((start + minute * 60) * 1'000'000);
        text += R"({"__CURSOR":"s=0;i=1","__REALTIME_TIMESTAMP":")" + at +
                R"(","__MONOTONIC_TIMESTAMP":"1","_BOOT_ID":"b","SYSLOG_IDENTIFIER":"systemd-logind","MESSAGE":"New session 42 of user ada."})" "\n";
        if (minute % 60 == 10)
            text += R"({"__REALTIME_TIMESTAMP":")" + at +
                    R"(","SYSLOG_IDENTIFIER":"systemd-sleep","MESSAGE":"Entering sleep state 'suspend'..."})" "\n";
    }
    for (auto _ : state) {
        auto reading = JournalPowerLog::parse(text);
        benchmark::DoNotOptimize(reading);
    }
    state.counters["lines"] = 14 * 24 * 60 + 14 * 24;
}
BENCHMARK(BM_JournalParseOfAFortnight)->Unit(benchmark::kMillisecond);

// Goal: under 5 µs a sample.
void BM_HealthScoreOfOneSample(benchmark::State& state) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> percent(0, 100);
    std::vector<VitalsSnapshot> samples(64);
    for (auto& sample : samples) {
        sample.memPressurePct = static_cast<int>(percent(random));
        sample.load1 = percent(random) / 10;
        sample.coresLogical = 8;
        sample.ramGB = 16;
        sample.swapGB = percent(random) / 20;
        sample.diskUsedPct = percent(random);
        sample.cpuTempC = 40 + percent(random) / 2;
        sample.chip = "AMD Ryzen 7 7840U";
    }
    std::size_t index = 0;
    for (auto _ : state) {
        auto score = HealthScore::compute(samples[index++ % samples.size()]);
        benchmark::DoNotOptimize(score);
    }
}
BENCHMARK(BM_HealthScoreOfOneSample)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace vantry::bench
