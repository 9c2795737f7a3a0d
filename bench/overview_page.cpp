// The overview's board as a page draws it: seventeen made at three columns
// (a lane of 760) made into cells and painted once, the first frame; and a
// re-pack after one card moves (every cell placed again and painted); and
// one frame of the glide that follows a re-pack (every cell moved a step
// along its way and the board painted). The first frame's target is under
// 60 ms, a re-pack's and a glide frame's under 16 ms. Run alone:
//   vantry_bench --benchmark_filter=BM_OverviewBoard
#include "BenchWidgetApp.h"
#include "model/OverviewArrangement.h"
#include "overview/BentoBoard.h"
#include "overview/services/OverviewBoardState.h"
#include "overview/services/OverviewCardsState.h"
#include "overview/views/BentoGridLayout.h"
#include "overview/views/BentoSection.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitEnvironment.h"

#include <QPixmap>

#include <benchmark/benchmark.h>

#include <unicode/calendar.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace vantry::bench {
namespace {

using namespace std::chrono;

// The board of a machine that has been read once: vitals, memory and the disk.
void fillBoard(OverviewBoardState& board) {
    const Date now = system_clock::now();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    BentoInputs in;
    in.sampled = true;
    in.snapshot = VitalsSnapshot::empty(now);
    in.snapshot.ramGB = 32;
    in.snapshot.diskTotalGB = 1000;
    in.snapshot.diskFreeGB = 120;
    in.snapshot.cpuTempC = 64;
    in.snapshot.fanRPM = 2200;
    in.snapshot.fanCount = 1;
    in.snapshot.bootTime = now - hours(24 * 12);
    in.snapshot.battery = BatteryInfo{55, false, false, 180};
    in.speed.ramGB = 32;
    in.speed.memory.totalGB = 32;
    in.readAt = in.benchReadAt = in.binReadAt = in.updatesReadAt = in.awakeReadAt = now;
    in.downloads = in.trash = BenchFolder{4'000'000'000, 20, 1'000'000'000, 5, {}};
    in.startupScanned = true;
    const auto made = BentoAssembly::widgetSlots(in, now, *calendar, {});
    const auto cards = BentoAssembly::cards(made, std::nullopt);
    board.setBoard(made, BentoAssembly::board(cards, OverviewArrangement{}, {}));
}

void BM_OverviewBoardFirstFrame(benchmark::State& state) {
    widgetApp();
    OverviewCardsState cards;
    OverviewBoardState board;
    fillBoard(board);
    for (auto _ : state) {
        BentoSection section(cards, board, {});
        section.setLane(760);
        section.resize(760, section.heightForWidth(760));
        QPixmap frame = section.grab();
        benchmark::DoNotOptimize(frame);
    }
    state.counters["cards"] = static_cast<double>(board.board().cards.size());
}
BENCHMARK(BM_OverviewBoardFirstFrame)->Unit(benchmark::kMillisecond);

// A board of seventeen laid out at three columns.
struct LaidOutBoard {
    LaidOutBoard() {
        widgetApp();
        fillBoard(board);
        section = std::make_unique<BentoSection>(cards, board, BentoSectionActions{});
        section->setLane(760);
        section->resize(760, section->heightForWidth(760));
    }
    OverviewCardsState cards;
    OverviewBoardState board;
    std::unique_ptr<BentoSection> section;
};

void BM_OverviewBoardRepack(benchmark::State& state) {
    LaidOutBoard laid;
    BentoSection& section = *laid.section;
    bool right = true;
    for (auto _ : state) {
        // The first card steps one place and back: every cell is placed again.
        section.move(section.shown().front(), right, section.shown());
        right = !right;
        section.resize(760, section.heightForWidth(760));
        QPixmap frame = section.grab();
        benchmark::DoNotOptimize(frame);
    }
}
BENCHMARK(BM_OverviewBoardRepack)->Unit(benchmark::kMillisecond);

void BM_OverviewBoardGlideFrame(benchmark::State& state) {
    LaidOutBoard laid;
    BentoSection& section = *laid.section;
    KitEnvironment::setOverrides(&section, {.reduceMotion = false});
    section.show();
    QApplication::processEvents();
    bool right = true;
    int frame = 0;
    KitAnimation& glide = section.gridLayout()->glideAnimation();
    for (auto _ : state) {
        if (!section.gridLayout()->gliding()) {
            state.PauseTiming();
            section.move(section.shown().front(), right, section.shown());
            right = !right;
            QApplication::processEvents();
            frame = 0;
            state.ResumeTiming();
        }
        // The next frame at 60 a second.
        glide.setCurrentTime(std::min(++frame * 1000 / 60, glide.duration()));
        QPixmap picture = section.grab();
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(BM_OverviewBoardGlideFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantry::bench
