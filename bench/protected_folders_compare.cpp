// The protected-folder survey over a generated 200,000-file home (Desktop,
// Documents, Downloads, Library/Mail, Library/Messages and a Photos library
// of 10k, 80k, 30k, 40k, 20k and 20k files) beside `du -s` of the same six
// folders: wall time and peak memory of each as processes of their own, runs
// alternating so a change of load falls on both; medians are shown with the
// load average at the start. Goal: the survey takes at most du's time.
#include "BenchRun.h"
#include "FilesBenchTree.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>

namespace vantry::bench {
namespace {

constexpr int kRounds = 5;
constexpr char kHome[] = "protected-home-200k";

struct HomeFolder {
    const char* relative;
    TreeShape shape;
};

// About 40 small files a folder, as in the other trees.
constexpr std::array<HomeFolder, 6> kFolders{{
    {"Desktop", {"protected-home-200k/Desktop", 10'000, 5, 49, 16 * 1024, 0}},
    {"Documents", {"protected-home-200k/Documents", 80'000, 20, 99, 16 * 1024, 0}},
    {"Downloads", {"protected-home-200k/Downloads", 30'000, 10, 74, 16 * 1024, 0}},
    {"Library/Mail", {"protected-home-200k/Library/Mail", 40'000, 10, 99, 16 * 1024, 0}},
    {"Library/Messages", {"protected-home-200k/Library/Messages", 20'000, 10, 49, 16 * 1024, 0}},
    {"Pictures/Photos Library.photoslibrary",
     {"protected-home-200k/Pictures/Photos Library.photoslibrary", 20'000, 10, 49, 16 * 1024, 0}},
}};

std::expected<std::string, std::string> prepareHome() {
    const std::string home = treesFolder() + "/" + kHome;
    std::error_code error;
    for (const char* folder : {"/Library", "/Pictures"}) std::filesystem::create_directories(home + folder, error);
    for (const auto& folder : kFolders) {
        auto built = prepareTree(folder.shape);
        if (!built) return std::unexpected(built.error());
    }
    return home;
}

void BM_ProtectedFoldersVersusDu(benchmark::State& state) {
    double load[3] = {0, 0, 0};
    ::getloadavg(load, 3);
    auto home = prepareHome();
    if (!home) {
        state.SkipWithError(home.error().c_str());
        for (auto _ : state) {
        }
        return;
    }
    std::vector<std::string> du{"du", "-s"};
    for (const auto& folder : kFolders) du.push_back(*home + "/" + folder.relative);
    const std::string probe = siblingProgram("vantry_protected_probe");
    for (auto _ : state) {
        // Once each to warm the caches, not counted.
        runProgram(du);
        runProgram({probe, *home});
        Figures duFigures, survey;
        for (int round = 0; round < kRounds; ++round) {
            duFigures.add(runProgram(du));
            survey.add(runProgram({probe, *home}));
        }
        if (!duFigures.ran) state.SkipWithError("du failed");
        if (!survey.ran) state.SkipWithError("vantry_protected_probe failed");
        double inside = 0, bytes = 0, rows = 0;
        if (!survey.outputs.empty()) std::sscanf(survey.outputs.front().c_str(), "%lf %lf %lf", &inside, &bytes, &rows);
        // du's own total of the same folders (KiB a line), to see both count the same.
        double duBytes = 0;
        if (!duFigures.outputs.empty()) {
            std::istringstream lines(duFigures.outputs.front());
            for (std::string line; std::getline(lines, line);) duBytes += std::atof(line.c_str()) * 1024;
        }
        const double timeRatio = ratio(survey.medianSeconds(), duFigures.medianSeconds());
        const double memoryRatio = ratio(survey.medianPeak(), duFigures.medianPeak());
        std::fprintf(stderr,
                     "\nprotected folders: load average %.2f %.2f %.2f at the start (%s), %u threads\n"
                     "home %s (%.0f rows, %.0f bytes measured; du counts %.0f)\n"
                     "  du -s            median %7.3f s   min %7.3f s   peak %7.1f MiB\n"
                     "  survey           median %7.3f s   min %7.3f s   peak %7.1f MiB   (inside the process %.3f s)\n"
                     "    survey / du    time %.2f (goal 1.0: %s)   memory %.2f\n",
                     load[0], load[1], load[2], load[0] < 0.5 ? "quiet" : "busy; quiet is below 0.5",
                     std::thread::hardware_concurrency(), home->c_str(), rows, bytes, duBytes, duFigures.medianSeconds(),
                     duFigures.minSeconds(), duFigures.medianPeak(), survey.medianSeconds(), survey.minSeconds(),
                     survey.medianPeak(), survey.medianInside(), timeRatio, verdict(timeRatio, 1.0), memoryRatio);
        state.counters["load_average"] = load[0];
        state.counters["survey_per_du_time"] = timeRatio;
        state.counters["survey_per_du_memory"] = memoryRatio;
    }
}
BENCHMARK(BM_ProtectedFoldersVersusDu)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace vantry::bench
