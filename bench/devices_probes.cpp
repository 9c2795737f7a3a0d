// The devices page's reads: who holds a mount point, over this machine's
// /proc, set beside `lsof +f -- <mount>` run as a process (the goal is half
// its time), and the Bluetooth report of 20 paired devices read and merged
// with accessory batteries. Run alone:
//   vantry_bench --benchmark_filter=BM_Devices
#include "BenchRun.h"
#include "devices/DeviceProbes.h"
#include "devices/services/BlueZBluetooth.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace vantry;

void BM_DevicesBlockersOfTmp(benchmark::State& state) {
    std::size_t found = 0;
    for (auto _ : state) {
        auto blockers = processesHolding("/tmp");
        found = blockers.size();
        benchmark::DoNotOptimize(blockers);
    }
    state.counters["holders"] = static_cast<double>(found);
    const auto lsof = bench::runProgram({"lsof", "+f", "--", "/tmp"});
    if (lsof.ran) state.counters["lsof_ms"] = lsof.seconds * 1000;
}
BENCHMARK(BM_DevicesBlockersOfTmp)->Unit(benchmark::kMillisecond);

void BM_DevicesBluetoothReport(benchmark::State& state) {
    std::vector<BlueZDevice> paired;
    std::vector<AccessoryPowerSources::Charge> charges;
    for (int index = 0; index < 20; ++index) {
        char address[18];
        std::snprintf(address, sizeof address, "AA:BB:CC:00:11:%02X", index);
        paired.push_back({address, "Device " + std::to_string(index), index % 2 ? "input-mouse" : "audio-headset",
                          index % 3 == 0, index % 4 ? std::optional<int>(50 + index) : std::nullopt});
        charges.push_back({"Device  " + std::to_string(index), "Mouse", 40, false, 10, std::nullopt});
    }
    for (auto _ : state) {
        auto devices = parseBluetoothReport(bluetoothReportText(paired));
        mergeAccessoryCharges(devices, charges);
        benchmark::DoNotOptimize(devices);
    }
}
BENCHMARK(BM_DevicesBluetoothReport)->Unit(benchmark::kMicrosecond);

}  // namespace
