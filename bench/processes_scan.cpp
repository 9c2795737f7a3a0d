// One full process scan against `ps -eo pid,ppid,uid,rss,time,comm,args` on
// the same machine, with 1,000 extra processes running.
#include "platform/CommandRunner.h"
#include "processes/ProcessScanner.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// 1,000 sleeping processes for the life of the bench run. They are children
// of a shell, not of the bench, because the scanner leaves out the direct
// children of its own process.
class ExtraProcesses {
public:
    static void ensure() { static ExtraProcesses processes(1000); }

private:
    explicit ExtraProcesses(int count) {
        std::string script = "i=0; while [ $i -lt " + std::to_string(count) +
                             " ]; do /bin/sleep 3600 & i=$((i+1)); done; echo started; wait";
        char shell[] = "/bin/sh";
        char flag[] = "-c";
        char* argv[] = {shell, flag, script.data(), nullptr};
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        if (::posix_spawn(&shell_, shell, &actions, &attributes, argv, environ) != 0) shell_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        ::close(pipeFds[1]);
        char line[16];
        (void)!::read(pipeFds[0], line, sizeof line);  // "started" once all are running
        ::close(pipeFds[0]);
    }
    ~ExtraProcesses() {
        if (shell_ <= 0) return;
        ::kill(-shell_, SIGKILL);
        ::waitpid(shell_, nullptr, 0);
    }
    pid_t shell_ = -1;
};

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

}  // namespace
