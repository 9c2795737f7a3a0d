// The assistant's readings of all eight domains from recorded states (the
// host name read afresh, as the app does; target under 1 ms), and a thread
// of 100 turns laid out again at a new width (target under 50 ms). Run alone:
//   vantry_bench --benchmark_filter=BM_Ask
#include "BenchWidgetApp.h"
#include "ask/AskReadings.h"
#include "ask/services/AskState.h"
#include "ask/views/AskThreadView.h"
#include "platform/ComputerName.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace vantry;

// Fixed readings, so that the results do not vary with the machine. The computer name is left out;
// the first benchmark fills it in for itself.
AskReadingInputs recordedMachine() {
    AskReadingInputs in;
    in.memory.totalGB = 16;
    in.memory.freeGB = 3;
    in.memory.cachedGB = 2;
    in.memory.swapUsedGB = 1.5;
    for (int index = 0; index < 4; ++index) {
        RankedApp app;
        app.name = "App " + std::to_string(index);
        // The numbers follow from the index: App 2 has the process IDs 2 and 12, 3.0 GB of memory
        // and 20 percent CPU. The same four apps go into both rankings.
        app.pids = {index, index + 10};
        app.footprintGB = 1.0 + index;
        app.cpuPct = 10.0 * index;
        in.rankings.topAppsByMemory.push_back(app);
        in.rankings.topAppsByCPU.push_back(app);
    }
    in.vitals.cpuPct = 42;
    in.vitals.load1 = 2.5;
    in.vitals.coresLogical = 8;
    in.vitals.diskTotalGB = 512;
    in.vitals.diskFreeGB = 80;
    // Agrees with the two figures above: 432 of 512 GB used is 84.4 percent. Change the three
    // together.
    in.vitals.diskUsedPct = 84;
    in.vitals.netDownBps = 250'000;
    in.vitals.netUpBps = 12'000;
    in.vitals.fanCount = 1;
    in.vitals.fanRPM = 2100;
    in.vitals.cpuTempC = 61;
    in.vitals.chip = "Ryzen 7 7840U";
    in.vitals.ramGB = 16;
    in.vitals.macOS = "Debian GNU/Linux 12 (bookworm)";
    in.vitals.battery = BatteryInfo{.percent = 64, .timeRemainingMin = 140, .healthPct = 91, .cycleCount = 210};
    in.cleanableGB = 4.2;
    // These entries keep their default values; here the lists serve by their length.
    in.startupItems.resize(6);
    in.backgroundServices.resize(9);
    for (int index = 0; index < 12; ++index) in.usage.push_back(AppBandwidth{.name = "Net " + std::to_string(index), .downBps = 100.0 * index});
    in.sockets.resize(20);
    in.features = {FeatureFlag::network};
    return in;
}

void BM_AskReadingsAllDomains(benchmark::State& state) {
    const AskReadingInputs recorded = recordedMachine();
    for (auto _ : state) {
        // A fresh copy per iteration, because the name is written into it while the recording
        // stays constant. The copy and the name lookup are both inside the measured time.
        AskReadingInputs in = recorded;
        in.computerName = computerName();
        benchmark::DoNotOptimize(AskReadings::readings(in));
    }
}
BENCHMARK(BM_AskReadingsAllDomains)->Unit(benchmark::kMicrosecond);

void BM_AskThreadLayout100Turns(benchmark::State& state) {
    bench::widgetApp();
    AskState ask;
    std::vector<AskTurn> turns;
    const std::vector<AskReading> readings = AskReadings::readings(recordedMachine());
    for (int index = 0; index < 100; ++index) {
        AskAnswer answer;
        answer.summary = "Memory is comfortable, and the disk has room for what comes next on this computer.";
        // Takes three readings in a row, starting at 0 to 4. Turn 4 uses readings 4, 5 and 6, so
        // the recorded machine must give at least seven.
        answer.evidence = {readings.begin() + (index % 5), readings.begin() + (index % 5) + 3};
        answer.sources = {"memory pressure", "disk headroom"};
        // Every third turn is a declined one, to mix the kinds of answer in the thread.
        answer.kind = index % 3 == 0 ? AskAnswerKind::declined : AskAnswerKind::answered;
        // Turns 6, 13 and so on up to 97 are failed, 14 in all, and for them the answer built
        // above is not used. Turn 6 would also be a declined one, but the failure wins.
        turns.push_back({"t" + std::to_string(index), "Question number " + std::to_string(index) + "?",
                         index % 7 == 6 ? AskTurnState::failed("Something went wrong reading this computer.")
                                        : AskTurnState::answered(answer)});
    }
    ask.setTurns(turns);
    AskThreadView view(ask, {});
    view.resize(1100, 800);
    view.show();
    // Finishes the first layout before the loop, so that the iterations measure a change of width
    // and not the building of the thread.
    QApplication::processEvents();
    int width = 1100;
    for (auto _ : state) {
        // Alternates between two widths, starting with 900, because a resize to the current size
        // would leave nothing to lay out again.
        width = width == 1100 ? 900 : 1100;
        view.resize(width, 800);
        // The resize posts layout work, which is carried out here, within the timing.
        QApplication::processEvents();
    }
}
BENCHMARK(BM_AskThreadLayout100Turns)->Unit(benchmark::kMillisecond);

}  // namespace
