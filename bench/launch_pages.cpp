// The give-back of launch pages, as after a settled burst of package
// changes: every read-only segment of the loaded objects (the bench links
// the whole app, Qt and ICU included) is read, one byte every <arg> pages
// (1: every page; 64: one 64 KiB fault-around window in four, resident here
// and there as code is at rest), then given back. Timed is the give-back
// alone, in processor time; what follows it is the faults that bring back
// what is used again.
#include "platform/LaunchPages.h"

#include <benchmark/benchmark.h>

#include <link.h>
#include <unistd.h>

#include <cstddef>

namespace {

struct Touch {
    unsigned long sum = 0;
    std::size_t stride = 1;
};

int touchReadOnlySegments(dl_phdr_info* info, std::size_t, void* data) {
    auto& touch = *static_cast<Touch*>(data);
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) * touch.stride;
    for (int index = 0; index < info->dlpi_phnum; ++index) {
        const auto& segment = info->dlpi_phdr[index];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W)) continue;
        const auto* from = reinterpret_cast<const volatile unsigned char*>(info->dlpi_addr + segment.p_vaddr);
        for (std::size_t at = 0; at < segment.p_memsz; at += page) touch.sum += from[at];
    }
    return 0;
}

void BM_LaunchPagesGiveBack(benchmark::State& state) {
    std::size_t given = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Touch touch{0, static_cast<std::size_t>(state.range(0))};
        ::dl_iterate_phdr(touchReadOnlySegments, &touch);
        benchmark::DoNotOptimize(touch.sum);
        state.ResumeTiming();
        given = vantry::releaseLaunchPages().residentBytes;
    }
    state.counters["given kB"] = static_cast<double>(given / 1024);
}
BENCHMARK(BM_LaunchPagesGiveBack)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
