// Side by side with the usual tools on the shared tree: the inventory walk
// against `du -s` and `gdu -np` (wall time, peak memory), the duplicate
// ladder against `jdupes -r -q` (wall time), and every duplicate set checked
// against `sha256sum` of the files. scripts/bench-files installs the tools
// and runs this. Each measured run is a process of its own so its peak memory
// is its own; the walk and the ladder run as this executable re-entered with
// VANTRY_BENCH_CHILD set.
#include "FilesBenchTree.h"

#include "files/FileDigest.h"
#include "files/FileInventory.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

extern char** environ;

namespace vantry::bench {
namespace {

using Clock = std::chrono::steady_clock;
using DuplicateSets = std::set<std::set<std::string>>;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// ---- the measured children ------------------------------------------------

std::vector<FileCandidate> walkCandidates(const std::string& root) {
    auto result = FileInventory::files(root, DiskCategoryID::documents, 256, [] { return false; },
                                       [](const std::string&, std::int64_t, int) {});
    std::vector<FileCandidate> candidates;
    candidates.reserve(result.items.size());
    for (const auto& item : result.items) candidates.push_back(item.candidate);
    return candidates;
}

void runChild(const std::string& mode) {
    const std::string root = std::getenv("VANTRY_BENCH_TREE") ? std::getenv("VANTRY_BENCH_TREE") : "";
    if (mode == "walk") {
        auto start = Clock::now();
        auto result = FileInventory::files(root, DiskCategoryID::documents, 256, [] { return false; },
                                           [](const std::string&, std::int64_t, int) {});
        std::printf("%.6f %zu %lld\n", secondsSince(start), result.items.size(),
                    static_cast<long long>(result.bytesSeen));
    } else if (mode == "ladder") {
        auto start = Clock::now();
        auto candidates = walkCandidates(root);
        double walked = secondsSince(start);
        start = Clock::now();
        auto confirmed = FileDigest::confirmIdentical(candidates, {}, [] { return false; });
        double laddered = secondsSince(start);
        std::printf("%.6f %.6f %zu\n", walked, laddered, confirmed.size());
        if (const char* out = std::getenv("VANTRY_BENCH_OUT")) {
            std::ofstream file(out);
            for (const auto& [path, key] : confirmed) file << key << '\t' << path << '\n';
        }
    }
    std::fflush(stdout);
}

struct ChildMode {
    ChildMode() {
        if (const char* mode = std::getenv("VANTRY_BENCH_CHILD")) {
            runChild(mode);
            std::_Exit(0);
        }
    }
} childMode;

// ---- running programs -----------------------------------------------------

struct Run {
    bool started = false;
    int exitCode = -1;
    double seconds = 0;
    double peakMB = 0;
    std::string output;
};

Run runProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment = {}) {
    Run run;
    char outputPath[] = "/tmp/vantry-bench-outXXXXXX";
    int outputFd = ::mkstemp(outputPath);
    if (outputFd < 0) return run;
    ::unlink(outputPath);

    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        if (std::string_view(*entry).starts_with("VANTRY_BENCH_CHILD=")) continue;
        environment.emplace_back(*entry);
    }
    for (const auto& entry : extraEnvironment) environment.push_back(entry);
    std::vector<char*> argv, envp;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    for (const auto& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    auto start = Clock::now();
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(outputFd, 1);
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    if (child < 0) {
        ::close(outputFd);
        return run;
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    run.seconds = secondsSince(start);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.started = run.exitCode != 127;
    run.peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    ::lseek(outputFd, 0, SEEK_SET);
    char buffer[65536];
    for (ssize_t got; (got = ::read(outputFd, buffer, sizeof buffer)) > 0;) run.output.append(buffer, got);
    ::close(outputFd);
    return run;
}

// The middle of three runs by time (with that run's memory and output).
Run medianOfThree(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {}) {
    std::vector<Run> runs;
    for (int attempt = 0; attempt < 3; ++attempt) runs.push_back(runProgram(arguments, environment));
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
    return runs[1];
}

// ---- duplicate sets -------------------------------------------------------

DuplicateSets setsFromGroups(const std::map<std::string, std::set<std::string>>& groups) {
    DuplicateSets sets;
    for (const auto& [key, paths] : groups) {
        if (paths.size() >= 2) sets.insert(paths);
    }
    return sets;
}

DuplicateSets ladderSets(const std::string& file) {
    std::map<std::string, std::set<std::string>> groups;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        auto tab = line.find('\t');
        if (tab != std::string::npos) groups[line.substr(0, tab)].insert(line.substr(tab + 1));
    }
    return setsFromGroups(groups);
}

DuplicateSets jdupesSets(const std::string& output) {
    DuplicateSets sets;
    std::set<std::string> current;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) {
            if (current.size() >= 2) sets.insert(current);
            current.clear();
        } else {
            current.insert(line);
        }
    }
    if (current.size() >= 2) sets.insert(current);
    return sets;
}

DuplicateSets sha256Sets(const std::string& output) {
    std::map<std::string, std::set<std::string>> groups;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.size() > 66) groups[line.substr(0, 64)].insert(line.substr(66));
    }
    return setsFromGroups(groups);
}

double ratio(double ours, double theirs) { return theirs > 0 ? ours / theirs : 0; }

void BM_FilesVersusTools(benchmark::State& state) {
    const std::string root = ensureTree();
    const std::string self = "/proc/self/exe";
    char selfPath[4096] = {};
    ::readlink(self.c_str(), selfPath, sizeof selfPath - 1);
    const std::vector<std::string> childEnvironment{"VANTRY_BENCH_TREE=" + root};

    for (auto _ : state) {
        // sha256sum first: it also brings every file into the page cache.
        Run oracle = runProgram({"sh", "-c",
                                 "find \"$1\" -type f -size +0c -print0 | xargs -0 -n 1000 -P 8 sha256sum",
                                 "sh", root});
        Run du = medianOfThree({"du", "-s", root});
        Run gdu = medianOfThree({"gdu", "-np", root});
        Run walk = medianOfThree({selfPath}, [&] {
            auto environment = childEnvironment;
            environment.push_back("VANTRY_BENCH_CHILD=walk");
            return environment;
        }());
        Run jdupes = medianOfThree({"jdupes", "-r", "-q", root});
        char ladderOut[] = "/tmp/vantry-bench-ladderXXXXXX";
        int ladderFd = ::mkstemp(ladderOut);
        if (ladderFd >= 0) ::close(ladderFd);
        auto ladderEnvironment = childEnvironment;
        ladderEnvironment.push_back("VANTRY_BENCH_CHILD=ladder");
        ladderEnvironment.push_back(std::string("VANTRY_BENCH_OUT=") + ladderOut);
        Run ladder = medianOfThree({selfPath}, ladderEnvironment);

        double walkSeconds = 0;
        std::sscanf(walk.output.c_str(), "%lf", &walkSeconds);
        double ladderWalk = 0, ladderOnly = 0;
        std::sscanf(ladder.output.c_str(), "%lf %lf", &ladderWalk, &ladderOnly);

        const auto expected = sha256Sets(oracle.output);
        const auto ours = ladderSets(ladderOut);
        ::unlink(ladderOut);
        const bool jdupesRan = jdupes.started && jdupes.exitCode == 0;
        const auto theirs = jdupesRan ? jdupesSets(jdupes.output) : DuplicateSets{};

        if (!gdu.started || !jdupesRan || !du.started) {
            state.SkipWithError("du, gdu or jdupes is missing: run scripts/bench-files");
        }
        state.counters["du_s"] = du.seconds;
        state.counters["gdu_s"] = gdu.seconds;
        state.counters["gdu_MB"] = gdu.peakMB;
        state.counters["walk_s"] = walkSeconds;
        state.counters["walk_process_s"] = walk.seconds;
        state.counters["walk_MB"] = walk.peakMB;
        state.counters["jdupes_s"] = jdupes.seconds;
        state.counters["ladder_s"] = ladderOnly;
        state.counters["walk_ladder_process_s"] = ladder.seconds;
        state.counters["sets"] = static_cast<double>(expected.size());
        state.counters["sets_match"] = (ours == expected && theirs == expected) ? 1 : 0;

        std::fprintf(stderr,
                     "\nfiles comparison over %s (%d files, %d folders)\n"
                     "  du -s            %8.3f s\n"
                     "  gdu -np          %8.3f s   %7.1f MB peak\n"
                     "  inventory walk   %8.3f s   %7.1f MB peak (process %.3f s)\n"
                     "    walk / gdu     time %.2f   memory %.2f   (process time %.2f)\n"
                     "  jdupes -r -q     %8.3f s\n"
                     "  duplicate ladder %8.3f s   (with its walk, process %.3f s)\n"
                     "    ladder / jdupes time %.2f   (with walk, process %.2f)\n"
                     "  duplicate sets: sha256sum %zu, ladder %zu, jdupes %zu: %s\n",
                     root.c_str(), kTreeFiles, kFolders, du.seconds, gdu.seconds, gdu.peakMB, walkSeconds,
                     walk.peakMB, walk.seconds, ratio(walkSeconds, gdu.seconds), ratio(walk.peakMB, gdu.peakMB),
                     ratio(walk.seconds, gdu.seconds), jdupes.seconds, ladderOnly, ladder.seconds,
                     ratio(ladderOnly, jdupes.seconds), ratio(ladder.seconds, jdupes.seconds), expected.size(),
                     ours.size(), theirs.size(), (ours == expected && theirs == expected) ? "same" : "DIFFERENT");
    }
}
BENCHMARK(BM_FilesVersusTools)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace vantry::bench
