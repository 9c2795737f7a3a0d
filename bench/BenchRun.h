#pragma once

// Running another program as a process of its own, so its wall time and peak
// memory are its own, and the figures of several such runs. Shared by the
// comparison benches.

#include <fcntl.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vantry::bench {

using BenchClock = std::chrono::steady_clock;

struct Run {
    bool ran = false;  // started and exited 0
    double seconds = 0;
    double cpuSeconds = 0;  // user + system
    double peakMB = 0;
    long waits = 0;  // voluntary context switches: time spent waiting
    // The share of the usable cores' time the hypervisor gave to others
    // while it ran (steal): on a virtual machine, load this program's
    // affinity mask does not keep out.
    double stolen = 0;
    std::string output;
};

// Ticks of steal so far, summed over the cores this process may run on.
inline long stolenTicks() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (::sched_getaffinity(0, sizeof mask, &mask) != 0) return 0;
    std::ifstream stat("/proc/stat");
    long total = 0;
    for (std::string line; std::getline(stat, line);) {
        int cpu = -1;
        if (std::sscanf(line.c_str(), "cpu%d", &cpu) != 1 || cpu < 0 || cpu >= CPU_SETSIZE) continue;
        if (!CPU_ISSET(cpu, &mask)) continue;
        std::istringstream fields(line);
        std::string name;
        long value = 0, steal = 0;
        fields >> name;
        // user nice system idle iowait irq softirq steal
        for (int field = 0; field < 8 && fields >> value; ++field) steal = value;
        total += steal;
    }
    return total;
}

// A program built next to the bench executable.
inline std::string siblingProgram(const std::string& name) {
    char self[4096] = {};
    ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return name;
    return (std::filesystem::path(std::string(self, static_cast<std::size_t>(length))).parent_path() / name).string();
}

// Runs a program under GNU time, or the timer built beside the bench
// (bench/probe/TimeProbe.cpp: the same figures, the CPU to the microsecond
// rather than the hundredth): the peak memory a parent sees through wait4
// would also hold the pages of this large process that the child had before
// its exec; a timer's own are few.
inline Run runProgram(const std::vector<std::string>& givenArguments) {
    Run run;
    std::FILE* output = std::tmpfile();
    std::FILE* peak = std::tmpfile();
    if (!output || !peak) return run;
    const std::string peakPath = "/proc/self/fd/" + std::to_string(::fileno(peak));
    const std::string timer = siblingProgram("vantry_time_probe");
    std::vector<std::string> arguments{timer, peakPath};
    if (::access(timer.c_str(), X_OK) != 0) arguments = {"/usr/bin/time", "-f", "%M %U %S %w", "-o", peakPath};
    arguments.insert(arguments.end(), givenArguments.begin(), givenArguments.end());
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const long stealBefore = stolenTicks();
    auto start = BenchClock::now();
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(::fileno(output), 1);
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    if (child < 0) {
        std::fclose(output);
        std::fclose(peak);
        return run;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    run.seconds = std::chrono::duration<double>(BenchClock::now() - start).count();
    cpu_set_t mask;
    CPU_ZERO(&mask);
    const int cores = ::sched_getaffinity(0, sizeof mask, &mask) == 0 ? CPU_COUNT(&mask) : 1;
    const double coreTicks = run.seconds * static_cast<double>(::sysconf(_SC_CLK_TCK)) * std::max(1, cores);
    if (coreTicks > 0) run.stolen = static_cast<double>(stolenTicks() - stealBefore) / coreTicks;
    run.ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::rewind(peak);
    long peakKB = 0;
    double user = 0, system = 0;
    if (std::fscanf(peak, "%ld %lf %lf %ld", &peakKB, &user, &system, &run.waits) >= 1) {
        run.peakMB = static_cast<double>(peakKB) / 1024.0;
        run.cpuSeconds = user + system;
    }
    std::fclose(peak);
    std::rewind(output);
    char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, output)) > 0;) run.output.append(buffer, got);
    std::fclose(output);
    return run;
}

struct Figures {
    bool ran = true;
    std::vector<double> seconds;
    std::vector<double> cpu;
    std::vector<double> peaks;
    std::vector<double> waits;
    std::vector<double> stolen;
    std::vector<std::string> outputs;

    void add(const Run& run) {
        ran = ran && run.ran;
        seconds.push_back(run.seconds);
        cpu.push_back(run.cpuSeconds);
        peaks.push_back(run.peakMB);
        waits.push_back(static_cast<double>(run.waits));
        stolen.push_back(run.stolen);
        outputs.push_back(run.output);
    }
    static double least(const std::vector<double>& values) {
        return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
    }
    static double most(const std::vector<double>& values) {
        return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
    }
    static double median(std::vector<double> values) {
        if (values.empty()) return 0;
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }
    double medianSeconds() const { return median(seconds); }
    double minSeconds() const { return seconds.empty() ? 0 : *std::min_element(seconds.begin(), seconds.end()); }
    double medianPeak() const { return median(peaks); }
    // The share stolen from the cores during the slowest and the fastest run.
    double stolenInSlowest() const { return stolenAt(std::max_element(seconds.begin(), seconds.end())); }
    double stolenInFastest() const { return stolenAt(std::min_element(seconds.begin(), seconds.end())); }
    double stolenAt(std::vector<double>::const_iterator run) const {
        const auto index = static_cast<std::size_t>(run - seconds.begin());
        return index < stolen.size() ? stolen[index] : 0;
    }
    // The median of the first number each run printed (its own timing).
    double medianInside() const {
        std::vector<double> inside;
        for (const auto& text : outputs) inside.push_back(std::atof(text.c_str()));
        return median(inside);
    }
};

inline double ratio(double ours, double theirs) { return theirs > 0 ? ours / theirs : 0; }

// The median of the runs' own ratios: run i of ours over run i of theirs,
// taken by turns under the same load (what the goals are held to).
inline double medianOfRunRatios(const Figures& ours, const Figures& theirs) {
    std::vector<double> ratios;
    for (std::size_t run = 0; run < std::min(ours.seconds.size(), theirs.seconds.size()); ++run) {
        ratios.push_back(ratio(ours.seconds[run], theirs.seconds[run]));
    }
    return Figures::median(ratios);
}

// Two programs run by turns, A B then B A, `pairs` times, after one warming
// run each: a change of load on a shared machine falls on both alike.
struct Pairing {
    Figures ours, theirs;
};

inline Pairing runByTurns(const std::vector<std::string>& ours, const std::vector<std::string>& theirs, int pairs) {
    Pairing pairing;
    runProgram(ours);
    runProgram(theirs);
    for (int pair = 0; pair < pairs; ++pair) {
        if (pair % 2 == 0) {
            pairing.ours.add(runProgram(ours));
            pairing.theirs.add(runProgram(theirs));
        } else {
            pairing.theirs.add(runProgram(theirs));
            pairing.ours.add(runProgram(ours));
        }
    }
    return pairing;
}

// Several programs run by turns, in the given order and then the reverse
// (A B C, C B A, …), `rounds` times, after one warming run each.
inline std::vector<Figures> runAllByTurns(const std::vector<std::vector<std::string>>& programs, int rounds) {
    std::vector<Figures> figures(programs.size());
    for (const auto& program : programs) runProgram(program);
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t turn = 0; turn < programs.size(); ++turn) {
            const std::size_t which = round % 2 == 0 ? turn : programs.size() - 1 - turn;
            figures[which].add(runProgram(programs[which]));
        }
    }
    return figures;
}

// The cores a pinned row runs on: VANTRY_BENCH_CORES (a taskset list) when
// set, so a bench can share the machine, else the goals' eight cores.
inline std::string benchCores() {
    const char* chosen = std::getenv("VANTRY_BENCH_CORES");
    return chosen && *chosen ? chosen : "8-15";
}

// The command run on the given cores (a taskset list such as "0-7"), or as
// it is when none are given.
inline std::vector<std::string> pinnedTo(const std::string& cores, std::vector<std::string> command) {
    if (!cores.empty()) command.insert(command.begin(), {"taskset", "-c", cores});
    return command;
}

// One line of a side-by-side table: min and median of wall time, CPU time and
// peak memory, and the medians of the waits and of the share stolen.
inline void printRow(const char* label, const Figures& figures) {
    std::fprintf(stderr,
                 "  %-18s wall %7.3f / %7.3f s   cpu %7.3f / %7.3f s   peak %7.1f / %7.1f MiB   waits %6.0f"
                 "   stolen %4.1f %%\n",
                 label, figures.minSeconds(), figures.medianSeconds(), Figures::least(figures.cpu),
                 Figures::median(figures.cpu), Figures::least(figures.peaks), figures.medianPeak(),
                 Figures::median(figures.waits), 100 * Figures::median(figures.stolen));
}

// The 1-, 5- and 15-minute load averages, as one line.
inline std::string loadLine() {
    double load[3] = {0, 0, 0};
    ::getloadavg(load, 3);
    char text[96];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", load[0], load[1], load[2]);
    return text;
}

// How many regular files of at least one byte `find` counts below a root.
inline long findCount(const std::string& root) {
    Run counted = runProgram({"sh", "-c", "find \"$1\" -type f -size +0c -printf x | wc -c", "sh", root});
    return counted.ran ? std::atol(counted.output.c_str()) : -1;
}

inline const char* verdict(double value, double goal) { return value > 0 && value <= goal ? "met" : "MISSED"; }

}  // namespace vantry::bench
