// The tweak service against a bare tool run: one keyboard change and its
// revert through the ledger (the previous value read, the write, the ledger
// saved twice) beside one `gsettings set` of the same key, on a private bus
// and dconf database; and loading a ledger of 500 entries from disk.
#include "platform/CommandRunner.h"
#include "tweaks/DesktopSettingsStore.h"
#include "tweaks/FileSystemLedgerStore.h"
#include "tweaks/SystemTweakLedger.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace vantry;

constexpr const char* kSchema = "org.gnome.desktop.peripherals.keyboard";

// Every tool through `env` with a private dconf database; gsettings on a bus
// of its own (dbus-run-session), for the bare run and the service alike.
class PrivateTools final : public CommandRunner {
public:
    PrivateTools() {
        char pattern[] = "/tmp/vantry-bench-XXXXXX";
        folder = mkdtemp(pattern);
        std::filesystem::create_directories(folder + "/config");
        std::filesystem::create_directories(folder + "/run");
        std::filesystem::permissions(folder + "/run", std::filesystem::perms::owner_all);
    }
    ~PrivateTools() override { std::filesystem::remove_all(folder); }
    ShellResult run(const std::string& executable, const std::vector<std::string>& arguments,
                    std::optional<double> timeout) override {
        std::vector<std::string> wrapped{"XDG_CONFIG_HOME=" + folder + "/config", "XDG_RUNTIME_DIR=" + folder + "/run"};
        if (executable.ends_with("/gsettings")) wrapped.insert(wrapped.end(), {"/usr/bin/dbus-run-session", "--"});
        wrapped.push_back(executable);
        wrapped.insert(wrapped.end(), arguments.begin(), arguments.end());
        return runCommand("/usr/bin/env", wrapped, timeout);
    }
    std::string folder;
};

void BM_BareGsettingsSet(benchmark::State& state) {
    PrivateTools tools;
    int value = 200;
    for (auto _ : state) tools.run("/usr/bin/gsettings", {"set", kSchema, "delay", "uint32 " + std::to_string(value++)}, 10);
}
BENCHMARK(BM_BareGsettingsSet)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ApplyAndRevert(benchmark::State& state) {
    auto tools = std::make_shared<PrivateTools>();
    SystemTweakLedger ledger(std::make_shared<DesktopSettingsStore>(tools),
                             std::make_shared<FileSystemLedgerStore>(tools->folder + "/ledger.json"));
    const std::string domain = std::string("gsettings:") + kSchema;
    for (auto _ : state) {
        ledger.apply({{"delay", PreferenceValue::integer(210)}}, domain);
        ledger.revert(ledger.entries().back());
    }
}
BENCHMARK(BM_ApplyAndRevert)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_LoadFiveHundredEntries(benchmark::State& state) {
    const std::string path = std::filesystem::temp_directory_path() / "vantry-bench-ledger.json";
    std::vector<PreferenceLedgerEntry> entries;
    for (int i = 0; i < 500; ++i)
        entries.push_back({"gsettings:org.bench.schema" + std::to_string(i % 7), "key" + std::to_string(i),
                           PreferenceValue::integer(i), PreferenceValue::string("value " + std::to_string(i)),
                           Date(std::chrono::seconds(1'760'000'000 + i))});
    FileSystemLedgerStore(path).save(entries);
    for (auto _ : state) {
        FileSystemLedgerStore store(path);
        benchmark::DoNotOptimize(store.load());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadFiveHundredEntries)->Unit(benchmark::kMillisecond);

}  // namespace
