// One package change as the installed-apps listing meets it, over this
// machine's dpkg database (its lists linked, its status copied into a
// private admin folder, as scripts/bench-idle-page's fixture does): a
// made-up package with a desktop entry installed, then the owner lookup's
// reading; the status reading for that one package; and one walk of this
// machine's processes for the running apps. Counters say what each read.
#include "processes/DebianOwners.h"
#include "processes/OpenApplications.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace vantry;
namespace fs = std::filesystem;

struct AdminFolder {
    std::string path;
    std::string status;
    AdminFolder() {
        char pattern[] = "/tmp/vantry-bench-dpkg-XXXXXX";
        if (!::mkdtemp(pattern)) return;
        path = pattern;
        fs::create_directories(path + "/info");
        std::error_code error;
        for (const auto& entry : fs::directory_iterator("/var/lib/dpkg/info", error)) {
            if (entry.path().extension() != ".list") continue;
            fs::create_symlink(entry.path(), path + "/info/" + entry.path().filename().string(), error);
        }
        std::ifstream in("/var/lib/dpkg/status");
        std::ostringstream text;
        text << in.rdbuf();
        status = text.str();
        write("status", status);
    }
    ~AdminFolder() {
        std::error_code error;
        if (!path.empty()) fs::remove_all(path, error);
    }
    void write(const std::string& relative, const std::string& text) const {
        std::ofstream(path + "/" + relative + "-new") << text;
        fs::rename(path + "/" + relative + "-new", path + "/" + relative);
    }
};

constexpr const char* kEntry = "/usr/share/applications/vantry-bench.desktop";

void BM_PackageInstalledThenRead(benchmark::State& state) {
    AdminFolder admin;
    DebianOwners owners(admin.path);
    const std::vector<std::string> asked{kEntry};
    owners.owners(asked);
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++turn;
        admin.write("info/vantry-bench.list", std::string("/.\n") + kEntry + "\n");
        admin.write("status", admin.status + "\nPackage: vantry-bench\nStatus: install ok installed\nVersion: " +
                                  std::to_string(turn) + "\n");
        state.ResumeTiming();
        benchmark::DoNotOptimize(owners.owners(asked));
    }
    const auto reading = owners.lastReading();
    state.counters["lists read"] = static_cast<double>(reading.listsRead.size());
    state.counters["status read"] = reading.statusRead;
}
BENCHMARK(BM_PackageInstalledThenRead)->Unit(benchmark::kMillisecond);

void BM_OnePackagesStatus(benchmark::State& state) {
    AdminFolder admin;
    const std::string status = admin.status + "\nPackage: vantry-bench\nStatus: install ok installed\nVersion: 1\n";
    for (auto _ : state) benchmark::DoNotOptimize(DebianOwners::parseStatus(status, {"vantry-bench"}));
    state.counters["status KiB"] = static_cast<double>(status.size()) / 1024;
}
BENCHMARK(BM_OnePackagesStatus)->Unit(benchmark::kMillisecond);

void BM_RunningAppsWalk(benchmark::State& state) {
    const DesktopApplications applications(DesktopApplications::Folders::current().withPackageExports());
    const auto& table = ProcessTable::system();
    for (auto _ : state) benchmark::DoNotOptimize(OpenApplications::runningAppIdentifiers(table, applications, ""));
    state.counters["processes"] = static_cast<double>(table.listAllPids().size());
}
BENCHMARK(BM_RunningAppsWalk)->Unit(benchmark::kMillisecond);

}  // namespace
