// The Overview under memory pressure: the pressure the kernel reports (its
// PSI file and MemAvailable, decision 6) is read from a recorded /proc tree
// by the memory service's real reading path, and from there reaches the
// speed card's diagnosis and the board the page draws; the card opens the
// memory sheet.
#include "FakeShellServices.h"

#include "app/services/VantryModel.h"
#include "model/AppDefaults.h"
#include "monitoring/MemorySampler.h"
#include "monitoring/services/MemoryService.h"
#include "model/services/MemoryState.h"
#include "overview/services/OverviewBoardState.h"
#include "overview/services/OverviewRefresh.h"
#include "overview/views/BentoCardCell.h"
#include "overview/views/BentoSection.h"
#include "overview/views/MetricSheet.h"
#include "overview/views/WidgetBones.h"
#include "platform/MemoryCounters.h"
#include "app/views/OverviewGrid.h"
#include "app/views/OverviewSheets.h"
#include "support/RecordingServices.h"
#include "support/TestEnvironment.h"
#include "ui/views/KitEnvironment.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace vantry {
namespace overviewPressureTest {
namespace {

using W = BentoWidget;

// /proc/meminfo of a 16 GiB machine with `availableKiB` to hand out and
// `swapUsedKiB` on the disk.
std::string meminfo(long availableKiB, long swapUsedKiB = 0) {
    // All amounts are in KiB, as in the kernel's file: 16 * 1024 * 1024 = 16777216 KiB is 16 GiB.
    const long total = 16L * 1024 * 1024;
    const long swapTotal = 2L * 1024 * 1024;
    // MemFree is half of what is available, so the two can't be taken for each other: with 6 GiB
    // available (6291456), it reads 3145728. With no swap used, SwapFree equals SwapTotal.
    return "MemTotal:       " + std::to_string(total) + " kB\n" +
           "MemFree:        " + std::to_string(availableKiB / 2) + " kB\n" +
           "MemAvailable:   " + std::to_string(availableKiB) + " kB\n" +
           "Buffers:          102400 kB\n"
           "Cached:          1048576 kB\n"
           "SwapCached:            0 kB\n"
           "Shmem:             65536 kB\n"
           "Unevictable:       16384 kB\n"
           "SUnreclaim:       131072 kB\n"
           "KernelStack:       16384 kB\n"
           "PageTables:        65536 kB\n"
           "SwapTotal:       " +
           std::to_string(swapTotal) + " kB\n" + "SwapFree:        " + std::to_string(swapTotal - swapUsedKiB) +
           " kB\n";
}

// The two lines of the kernel's PSI file: "some" is the share of time, in percent, in which at
// least one task stalled, "full" that in which all non-idle tasks did. Only the ten-second
// averages vary, and 30 is written as 30.000000; the longer averages and totals stay the same in
// every case.
std::string psi(double some, double full) {
    return "some avg10=" + std::to_string(some) + " avg60=1.00 avg300=0.50 total=123456\n" +
           "full avg10=" + std::to_string(full) + " avg60=0.50 avg300=0.20 total=65432\n";
}

// One recorded state of the kernel's files, with the level the service should read from it and
// whether the board should then carry a speed card.
struct Pressure {
    const char* name;
    std::string meminfo;
    std::optional<std::string> psi;  // no PSI file when absent
    MemoryPressureLevel level;
    bool speedCard;
};

// Carries a reading the whole way: record() writes the files, startService() ties the readers to
// them, readOnce() puts the result into the model, and showPage() draws it. They have to be called
// in that order, though record() and readOnce() may be repeated while the page shows.
class OverviewPressureTest : public ::testing::Test {
protected:
    OverviewPressureTest() {
        test::ensureApp();
        AppDefaults::store().removeAll();
        fake.services.processes = &processes;
    }
    ~OverviewPressureTest() override {
        // The page goes first, then the service that holds pointers into the model, and only then
        // is the store emptied.
        grid.reset();
        service.reset();
        AppDefaults::store().removeAll();
    }

    // The kernel's files as this case records them.
    void record(const Pressure& pressure) {
        // Overwrites what an earlier case wrote but removes nothing. A case without a PSI file has
        // to delete the old one itself, or it would be read with the previous case's stalls.
        root.write("proc/meminfo", pressure.meminfo);
        if (pressure.psi) root.write("proc/pressure/memory", *pressure.psi);
    }

    // The memory service reading the recorded tree through the machine's
    // readers, as the app's own sources do with "/".
    void startService() {
        MemorySources sources;
        // The path is copied into the readers because they are kept by the service after this
        // function returns. They open the files at each reading, so a later record() is seen
        // without a new service.
        const std::string at = root.path();
        sources.counters = [at] { return readMemorySnapshotCounters(at); };
        sources.kernelLevel = [at] { return readMemoryPressureLevel(at); };
        MemoryServiceParts parts;
        parts.memory = &model.memory();
        parts.process = &model.process();
        // The service is told that the window is visible, whether or not a page exists yet, as the
        // first reading is made before showPage().
        parts.uiVisible = [] { return true; };
        parts.sources = sources;
        service = std::make_unique<MemoryService>(std::move(parts));
    }

    void readOnce() {
        bool done = false;
        QObject::connect(service.get(), &MemoryService::refreshed, [&done] { done = true; });
        service->refresh(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    }

    // Makes a new page over the model as it is now. The board is refreshed by hand once the window
    // is up, so callers can look at the cards straight away.
    void showPage() {
        grid = std::make_unique<OverviewGrid>(model);
        KitEnvironment::setOverrides(grid.get(), {.reduceMotion = true, .services = &fake.services});
        grid->resize(1240, 900);
        grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
        grid->refresher().refreshNow();
        QApplication::processEvents();
    }

    // The pointer leads into the board's own list, so it holds only until the board is next
    // replaced; ask again after each reading. Null when the widget has no card.
    const BentoCard* boardCard(W widget) const {
        for (const BentoCard& card : grid->boardState().board().cards)
            if (card.widget == widget) return &card;
        return nullptr;
    }

    // The folder and the model come before the service and the page that use them, and so outlive
    // them.
    test::TempFolder root;
    VantryModel model;
    test::FakeShellServices fake;
    test::RecordingProcesses processes;
    std::unique_ptr<MemoryService> service;
    std::unique_ptr<OverviewGrid> grid;
};

TEST_F(OverviewPressureTest, TheKernelsPressureReachesTheSpeedCard) {
    const long gib = 1024L * 1024;
    // Each signal is tried without the other. With 6 GiB of 16 available, only the stalls can
    // raise the level; with 512 MiB, about 3%, and no PSI file, only the available memory can. A
    // "some" of 18 with a "full" of 2 gives warn, not critical.
    const std::vector<Pressure> cases{
        {"stalled in full", meminfo(6 * gib), psi(30, 24), MemoryPressureLevel::critical, true},
        {"almost nothing left, no PSI file", meminfo(gib / 2), std::nullopt, MemoryPressureLevel::critical, true},
        {"stalled in part", meminfo(6 * gib), psi(18, 2), MemoryPressureLevel::warn, true},
        {"room to spare", meminfo(9 * gib), psi(0.2, 0), MemoryPressureLevel::normal, false},
    };
    for (const Pressure& pressure : cases) {
        SCOPED_TRACE(pressure.name);
        // The model is kept from case to case, so each reading has to replace the one before. The
        // calm case comes last, and thereby shows that the card also goes away after three cases
        // under pressure.
        grid.reset();
        service.reset();
        // Removing a file that isn't there is no error, so the first turn needs no check.
        std::filesystem::remove(root / "proc/pressure/memory");
        record(pressure);
        startService();
        readOnce();
        EXPECT_EQ(model.memory().snapshot().pressureLevel, pressure.level);
        showPage();
        const BentoCard* speed = boardCard(W::speed);
        EXPECT_EQ(speed != nullptr, pressure.speedCard);
        // A missing card has been reported just above; going on to the next case avoids reading
        // through a null pointer.
        if (!speed || !pressure.speedCard) continue;
        ASSERT_TRUE(speed->content);
        const auto* sentence = std::get_if<SentenceContent>(&speed->content->payload());
        ASSERT_NE(sentence, nullptr);
        // The asterisks are part of the sentence as the card's content holds it: they mark the
        // words to stress.
        EXPECT_EQ(sentence->sentence, "This computer is **running short of memory**");
        // Drawn on the page, not left as bones.
        BentoCardCell* cell = grid->board()->cell(W::speed);
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(cell->findChildren<WidgetBones*>().isEmpty());
    }
}

TEST_F(OverviewPressureTest, PressureComingWhileThePageShowsPutsTheSpeedCardUp) {
    const long gib = 1024L * 1024;
    // Starts calm, so that the card's later appearance can only come from the second reading.
    record({"calm", meminfo(9 * gib), psi(0, 0), MemoryPressureLevel::normal, false});
    startService();
    readOnce();
    showPage();
    ASSERT_EQ(boardCard(W::speed), nullptr) << "calm memory has nothing to say";

    // The kernel starts stalling while the page shows.
    record({"critical", meminfo(gib / 2), psi(40, 30), MemoryPressureLevel::critical, true});
    // The same service reads again, and the page is neither rebuilt nor refreshed by hand.
    readOnce();
    ASSERT_EQ(model.memory().snapshot().pressureLevel, MemoryPressureLevel::critical);
    // The page has to follow the model by itself within five seconds. The card's entry on the
    // board and its cell are waited for one after the other, as the widget may come later than the
    // state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return boardCard(W::speed) != nullptr; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->board()->cell(W::speed) != nullptr; }, 5000));
}

TEST_F(OverviewPressureTest, TheSpeedCardOpensTheMemorySheetUnderCriticalPressure) {
    const long gib = 1024L * 1024;
    record({"critical", meminfo(gib / 2), psi(40, 30), MemoryPressureLevel::critical, true});
    startService();
    readOnce();
    showPage();
    BentoCardCell* cell = grid->board()->cell(W::speed);
    ASSERT_NE(cell, nullptr);
    // A real click on the cell, so the way from the mouse to the sheet is covered as well, not
    // just openCard().
    QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
    ASSERT_TRUE(model.overviewSheet());
    ASSERT_TRUE(model.overviewSheet()->tile);
    EXPECT_EQ(model.overviewSheet()->tile->domain, MetricDomain::speed);
    EXPECT_EQ(model.overviewSheet()->tile->verdict, "Slower than usual");

    // The sheet it opens is the memory sheet, and says memory is tight.
    std::unique_ptr<QWidget> card(makeOverviewSheetCard(model, *model.overviewSheet(), [] {}));
    auto* sheet = card->findChild<MetricSheet*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->content().cause, "Memory is getting tight");
    EXPECT_EQ(sheet->content().breakdownLabel, "Where it went");
}

}  // namespace
}  // namespace overviewPressureTest
}  // namespace vantry
