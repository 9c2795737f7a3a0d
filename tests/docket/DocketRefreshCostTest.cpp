#include "DocketFixtures.h"

#include "apps/services/AppsState.h"
#include "docket/services/DocketRefresh.h"
#include "docket/services/DocketState.h"
#include "model/services/MemoryState.h"
#include "overview/services/OverviewState.h"
#include "processes/services/ProcessState.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace vantry {
namespace docketRefreshCostTest {

using test::at;

// The refresh over the readings it reacts to at rest, with the real
// diagnosis and a clock the test moves; it counts its refreshes and
// diagnoses.
struct DocketRefreshCostTest : ::testing::Test {
    test::DefaultLocale locale;
    MemoryState memory;
    ProcessState process;
    OverviewState overview;
    AppsState apps;
    double seconds = 0;
    std::unique_ptr<DocketState> state;
    std::unique_ptr<DocketRefresh> refresh;

    DocketRefreshCostTest() {
        test::ensureApp();
        state = std::make_unique<DocketState>();
        DocketSources sources;
        sources.memory = &memory;
        sources.process = &process;
        sources.overview = &overview;
        sources.apps = &apps;
        sources.clock = [this] { return at(seconds); };
        sources.isAlive = [](const ProcessToken&) { return false; };
        refresh = std::make_unique<DocketRefresh>(*state, std::move(sources));
        refresh->refreshNow();
    }
};

// A memory tick (every two seconds) diagnoses again only when it moves what
// the diagnosis reads: the pressure, the swap, or the scan of a quarter of an
// hour ago the time now compares with. A finding it makes appear is in the
// tasks of that same refresh.
TEST_F(DocketRefreshCostTest, AMemoryTickDiagnosesAgainOnlyWhenItMovesWhatTheDiagnosisReads) {
    auto history = std::make_shared<ProcessHistory>();
    TrackedProcess worker;
    worker.pid = 77;
    worker.startTime = 5;
    worker.comm = "render";
    for (const auto& [when, cpu] : {std::pair{0.0, 85.0}, std::pair{10.0, 5.0}}) {
        worker.cpuPct = cpu;
        history->record(ProcessSnapshot(at(when), {worker}));
    }
    process.setHistory(history);
    worker.cpuPct = 90;
    process.setSnapshot(ProcessSnapshot(at(20), {worker}));
    seconds = 905;  // compared with the scan at 0: no rise
    Snapshot reading{.totalGB = 16, .freeGB = 4, .swapUsedGB = 0.1};
    memory.setSnapshot(reading);
    QCoreApplication::processEvents();
    ASSERT_TRUE(refresh->tasks().empty());

    struct Case {
        const char* what;
        std::function<void(Snapshot&)> change;
        double seconds;
        bool diagnosesAgain;  // and refreshes: once for the ten ticks
        bool slowTask;
    };
    const Case cases[] = {
        {"ten ticks moving only what it does not read",
         [](Snapshot& r) {
             r.freeGB -= 0.01;
             r.appGB += 0.01;
             r.timestamp += std::chrono::seconds(2);
         },
         905, false, false},
        {"the swap", [](Snapshot& r) { r.swapUsedGB = 0.2; }, 905, true, false},
        {"the same again", [](Snapshot&) {}, 909, false, false},
        {"time alone reaching the next baseline", [](Snapshot&) {}, 915, true, true},
        {"the pressure", [](Snapshot& r) { r.pressureLevel = MemoryPressureLevel::warn; }, 915, true, true},
    };
    for (const Case& c : cases) {
        const long diagnosed = refresh->diagnosisCount();
        const long refreshed = refresh->refreshCount();
        seconds = c.seconds;
        for (int tick = 0; tick < 10; ++tick) {
            c.change(reading);
            memory.setSnapshot(reading);
            QCoreApplication::processEvents();
        }
        const long once = c.diagnosesAgain ? 1 : 0;
        EXPECT_EQ(refresh->diagnosisCount(), diagnosed + once) << c.what;
        EXPECT_EQ(refresh->refreshCount(), refreshed + once) << c.what;
        const auto& tasks = refresh->tasks();
        EXPECT_EQ(std::ranges::any_of(tasks, [](const DocketTask& t) { return t.id.starts_with("slow:cpu-storm:77"); }),
                  c.slowTask)
            << c.what;
    }
    // A process reading is diagnosed whatever the memory does.
    const long diagnosed = refresh->diagnosisCount();
    process.setSnapshot(ProcessSnapshot(at(21), {worker}));
    QCoreApplication::processEvents();
    EXPECT_EQ(refresh->diagnosisCount(), diagnosed + 1);
}

// The overview signals one change for all its readings, and each of its
// refreshes moves the time of its reading; the digest reads only the backup
// and whether a reading exists, and refreshes only when one of those moves.
TEST_F(DocketRefreshCostTest, AnOverviewReadingRefreshesTheDigestOnlyWhenTheBackupOrHavingAReadingMoves) {
    struct Case {
        const char* what;
        std::function<void(OverviewState&)> change;
        bool refreshes;
    };
    const Case cases[] = {
        {"the first reading", [](OverviewState& o) { o.setReadAt(at(1)); }, true},
        {"a later reading", [](OverviewState& o) { o.setReadAt(at(2)); }, false},
        {"the sleep holders", [](OverviewState& o) { o.setSleepHolders(std::vector<SleepAssertions::Holder>{}); },
         false},
        {"the capacity", [](OverviewState& o) { o.setStorageCapacityBytes(500'000'000'000); }, false},
        {"the backup", [](OverviewState& o) { o.setBackup(std::nullopt); }, true},
        {"the backup and a reading again", [](OverviewState& o) {
             o.setReadAt(at(3));
             o.setBackup(BackupStatus{BackupStates::Unknown{}});
         },
         true},
    };
    for (const Case& c : cases) {
        const long refreshed = refresh->refreshCount();
        c.change(overview);
        QCoreApplication::processEvents();
        EXPECT_EQ(refresh->refreshCount(), refreshed + (c.refreshes ? 1 : 0)) << c.what;
    }
}

// A refresh that assembles the digest it holds already stores nothing and
// announces nothing, so nothing showing it redraws.
TEST_F(DocketRefreshCostTest, AnUnchangedDigestIsNeitherStoredAgainNorAnnounced) {
    QSignalSpy announced(state.get(), &DocketState::docketChanged);
    refresh->refreshNow();
    refresh->refreshNow();
    EXPECT_EQ(announced.count(), 0);
    overview.setReadAt(at(1));  // a reading now exists: the digest has looked
    QCoreApplication::processEvents();
    EXPECT_EQ(announced.count(), 1);
    refresh->refreshNow();
    EXPECT_EQ(announced.count(), 1);
}

}  // namespace docketRefreshCostTest
}  // namespace vantry
