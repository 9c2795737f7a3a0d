// A whole checkup against the same tools run one after another by a shell
// script, over recorded tool outputs and over this machine's own sources;
// and the ledger's append at its 200-entry bound.
#include "BenchRun.h"
#include "BenchWidgetApp.h"

#include "base/services/BackgroundLane.h"
#include "checkup/CheckRegistry.h"
#include "checkup/CheckupLedger.h"
#include "checkup/LinuxCheckupReadings.h"
#include "checkup/services/CheckupService.h"
#include "checkup/services/StandardCheckRegistry.h"

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace vantry::bench {
namespace {

namespace Linux = LinuxCheckupReadings;

std::string privateFolder() {
    // A writable array, because mkdtemp puts the chosen name in place of the X's. The result
    // points into this local array, so it is copied into a string before returning.
    char pattern[] = "/var/tmp/vantry-checkup-bench-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    return made ? std::string(made) : std::string();
}

void writeTool(const std::string& path, const std::string& body) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The stream closes with this statement, before the script is run. New files are not
    // executable, which is why the mode is set afterwards.
    std::ofstream(path) << "#!/bin/sh\n" << body;
    ::chmod(path.c_str(), 0755);
}

// Runs the service once over `checks`; its wall time in seconds.
double runCheckup(CheckList checks, const std::string& ledgerPath) {
    // The wait further down needs a Qt event loop, so the application object must exist first.
    widgetApp();
    CheckupServiceParts parts;
    parts.checks = std::move(checks);
    parts.ledger = std::make_shared<FileCheckupLedgerStore>(ledgerPath);
    // The profile, the grants and the ledger sample are fixed values, so gathering them adds
    // nothing to the time of the checks.
    parts.profileProvider = [] { return MachineProfile{"bench"}; };
    parts.grantsProvider = [] { return GrantedTiers{true, true}; };
    parts.ledgerSample = [](Date at) { return CheckupLedgerEntry{at, std::nullopt, std::nullopt, {}}; };
    CheckupService service(std::move(parts));
    // Started once the service is built, so its construction is not counted. The wait on the next
    // line runs the event loop until the whole checkup has finished.
    const auto started = BenchClock::now();
    QCoro::waitFor(service.run());
    return std::chrono::duration<double>(BenchClock::now() - started).count();
}

// Recorded outputs: each tool takes 100 ms, as a real one that reads the
// package database does, then prints what was recorded.
void BM_CheckupOverRecordedTools(benchmark::State& state) {
    const std::string root = privateFolder();
    // The common start of the tool scripts; the caller adds the quoted text to print. An empty
    // pair of quotes prints one blank line.
    const std::string sleepThenPrint = "sleep 0.1\nprintf '%s\\n' ";
    writeTool(root + "/usr/bin/dpkg", sleepThenPrint + "''\n");
    writeTool(root + "/usr/bin/apt-get", sleepThenPrint + "'Reading package lists...'\n");
    writeTool(root + "/usr/bin/apt-mark", sleepThenPrint + "''\n");
    writeTool(root + "/usr/bin/apt", sleepThenPrint + "'apt/bookworm-security 2.6.2 amd64 [upgradable from: 2.6.1]'\n");
    writeTool(root + "/usr/bin/journalctl", sleepThenPrint + "'-- No entries --'\n");
    std::filesystem::create_directories(root + "/var/lib/apt/lists");
    std::ofstream(root + "/var/lib/apt/lists/x_InRelease") << "x";
    std::ofstream(root + "/etc/hosts") << "127.0.0.1 localhost\n";
    const std::string script = root + "/one-after-another.sh";
    // Calls the five recorded tools by full path, so the machine's own are not picked up. At 100
    // ms each, this script cannot finish in less than half a second, which is the figure the
    // checkup is compared with.
    writeTool(script, root + "/usr/bin/dpkg --audit\n" + root + "/usr/bin/apt-get -o Debug::NoLocking=true -q check\n" +
                          root + "/usr/bin/apt-mark showhold\n" + root + "/usr/bin/apt list --upgradable\n" + root +
                          "/usr/bin/journalctl _TRANSPORT=kernel -o short-unix\n");

    CheckupProbes::Environment environment;
    // Tools and system files are both looked up under the recorded tree instead of the real
    // system.
    environment.toolRoot = root;
    environment.systemRoot = root;
    auto probes = std::make_shared<const CheckupProbes>(environment);
    CheckRegistry::LinuxSources sources;
    sources.probes = probes;
    // The helper answers with an error, so the run does not depend on one being installed.
    sources.helper = std::make_shared<HelperCheckupReadings>(
        []() -> std::expected<CheckupReadings, std::string> { return std::unexpected(std::string("no helper")); });
    sources.sampleInterval = std::chrono::milliseconds(100);
    auto readers = CheckRegistry::linuxReaders(sources);
    // Replaced before the checks are built from these readers. The lambda holds a share of the
    // probes, which keeps them alive as long as the checks may call it.
    readers.crashRecords = [probes](Date since) { return Linux::journalCrashes(*probes, since); };
    const auto checks = CheckRegistry::build(readers);

    double checkup = 0;
    double sequential = 0;
    for (auto _ : state) {
        checkup = runCheckup(checks, root + "/ledger.json");
        sequential = runProgram({"/bin/sh", script}).seconds;
        // The benchmark reports this value instead of its own clock, so the script that runs in
        // the same iteration does not count towards the time.
        state.SetIterationTime(checkup);
    }
    state.counters["checkup_s"] = checkup;
    state.counters["one_after_another_s"] = sequential;
    // Below 1 means the checkup was faster: 0.2 s against 0.5 s gives 0.4. A script time of zero
    // gives 0 instead of a division by zero.
    state.counters["ratio"] = sequential > 0 ? checkup / sequential : 0;
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_CheckupOverRecordedTools)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// This machine's own sources, against the tools the checks run, one after another.
void BM_CheckupOverThisMachine(benchmark::State& state) {
    const std::string folder = privateFolder();
    const std::string script = folder + "/one-after-another.sh";
    // Uses the tools found on the PATH and throws their output away, so printing to a terminal
    // does not slow the script down.
    writeTool(script,
              "dpkg --audit >/dev/null 2>&1\napt-get -o Debug::NoLocking=true -q check >/dev/null 2>&1\n"
              "apt-mark showhold >/dev/null 2>&1\napt list --upgradable >/dev/null 2>&1\n"
              "journalctl _TRANSPORT=kernel -o short-unix --since=-30d >/dev/null 2>&1\n");
    double checkup = 0;
    double sequential = 0;
    for (auto _ : state) {
        // The registry is built while the argument is evaluated, before the clock in the function
        // starts, so its cost is left out.
        checkup = runCheckup(CheckRegistry::standard(), folder + "/ledger.json");
        sequential = runProgram({"/bin/sh", script}).seconds;
        state.SetIterationTime(checkup);
    }
    state.counters["checkup_s"] = checkup;
    state.counters["one_after_another_s"] = sequential;
    state.counters["ratio"] = sequential > 0 ? checkup / sequential : 0;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CheckupOverThisMachine)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Goal: under 5 ms per append at the 200-entry bound.
void BM_CheckupLedgerAppendAt200(benchmark::State& state) {
    const std::string folder = privateFolder();
    const std::string path = folder + "/checkup-ledger.json";
    const Date now = std::chrono::system_clock::now();
    // Entries lie one hour apart with the oldest first: index 0 is 200 hours old and index 199 one
    // hour old.
    std::vector<CheckupLedgerEntry> full;
    for (int index = 0; index < 200; ++index)
        full.push_back({now - std::chrono::hours(200 - index), 0.93, false, {{"kernel", index}}});
    // Written with the store's own encoder, so the store finds a file in its own format that
    // already holds 200 entries. The file is closed before the store is created.
    std::ofstream(path) << FileCheckupLedgerStore::encode(full);
    FileCheckupLedgerStore store(path);
    int step = 0;
    // Each new entry is one second later than the last, so they stay in order and no two share a
    // time. The ledger is full from the start, so the first append already meets the bound.
    for (auto _ : state) store.append({now + std::chrono::seconds(++step), 0.92, true, {}}, now);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CheckupLedgerAppendAt200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantry::bench
