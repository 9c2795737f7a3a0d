#include "platform/ProcessMemory.h"

#include <benchmark/benchmark.h>

// The benches run the app's code on the app's heap settings.
int main(int argc, char** argv) {
    vantry::keepHeapSmall();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
