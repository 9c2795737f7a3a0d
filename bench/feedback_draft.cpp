// The Send button's check on every keystroke of a message at the limit
// (4,000 characters, half of them letters with combining marks), and the
// crash search over fifty report files of which only the oldest is ours.
#include "feedback/FeedbackCrashFinder.h"
#include "feedback/FeedbackProblem.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <utime.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

using namespace vantry;

void BM_FeedbackDraftCheck(benchmark::State& state) {
    std::string message;
    for (int i = 0; i < 2000; ++i) message += "ae\xCC\x81";
    for (auto _ : state) benchmark::DoNotOptimize(FeedbackProblem::check(message, "me@example.org"));
}
BENCHMARK(BM_FeedbackDraftCheck)->Unit(benchmark::kMicrosecond);

void BM_FeedbackCrashSearch(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("vantry-bench-crashes-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const auto now = std::chrono::system_clock::now();
    for (int i = 0; i < 50; ++i) {
        const fs::path file = folder / ("Vantry-" + std::to_string(i) + ".ips");
        std::ofstream out(file);
        const bool ours = i == 0;
        out << R"({"app_name":"Vantry","bundleID":")" << (ours ? "com.vantry.app" : "org.other") << R"("})" << '\n'
            << R"({"exception":{"type":"EXC_CRASH"},"threads":[{"triggered":true,"frames":[)";
        for (int f = 0; f < 200; ++f) out << (f ? "," : "") << R"({"imageIndex":0,"imageOffset":)" << f;
        out << "]}],\"usedImages\":[{\"name\":\"vantry\"}]}";
        out.close();
        const auto stamp = std::chrono::system_clock::to_time_t(now - std::chrono::minutes(ours ? 100 : i));
        struct utimbuf times {stamp, stamp};
        ::utime(file.c_str(), &times);
    }
    FeedbackCrashFinder finder;
    finder.directories = {folder.string()};
    for (auto _ : state) benchmark::DoNotOptimize(finder.latest(now));
    fs::remove_all(folder);
}
BENCHMARK(BM_FeedbackCrashSearch)->Unit(benchmark::kMillisecond);

}  // namespace
