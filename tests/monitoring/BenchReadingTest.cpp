// The overview's hourly bench reading fills the Downloads card from a real
// folder, through the overview state and the board's own refresh.
#include "model/services/MemoryState.h"
#include "monitoring/services/MonitoringCoordinator.h"
#include "overview/BentoBoard.h"
#include "overview/services/OverviewBoardState.h"
#include "overview/services/OverviewRefresh.h"
#include "overview/services/OverviewState.h"
#include "platform/PreferenceDomain.h"
#include "processes/services/ProcessState.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <unicode/calendar.h>

#include <algorithm>
#include <memory>

namespace vantry {
namespace benchReadingTest {
namespace {

// Keeps the pass away from real software updates: it reports no reading and hands a given one back
// unchanged.
struct NoUpdates final : SoftwareUpdateSource {
    std::optional<SoftwareUpdateReading> read() override { return std::nullopt; }
    std::optional<SoftwareUpdateReading> withSizes(const SoftwareUpdateReading& reading) override { return reading; }
};

// Takes the path from state to board anew on each call, with a fresh board state and refresh, so
// the result depends only on the overview passed in. If the layout has no Downloads slot, a
// default one is returned, and the caller's checks on its kind and card then decide.
BentoSlot downloadsSlot(OverviewState& overview) {
    OverviewBoardState board;
    OverviewSources sources;
    sources.overview = &overview;
    OverviewRefresh refresh(board, sources);
    const Date now = std::chrono::system_clock::now();
    UErrorCode status = U_ZERO_ERROR;
    // The factory hands over ownership of the calendar, hence the unique pointer.
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    auto laid = BentoAssembly::widgetSlots(refresh.inputs(now).board, now, *calendar, {});
    auto found = std::ranges::find(laid, BentoWidget::downloads, &BentoSlot::widget);
    return found == laid.end() ? BentoSlot{} : *found;
}

TEST(BenchReadingTest, TheSlowPassMeasuresDownloadsAndTheCardLeavesItsSkeleton) {
    test::ensureApp();
    test::TempFolder home;
    const std::string downloads = home.mkdir("Downloads");
    // The folder ends up with two items and at least 40,000 + 9,000 = 49,000 bytes: the report and
    // the photos folder, which counts as one item whatever it holds. The hidden file isn't
    // counted.
    home.write("Downloads/report.pdf", std::string(40'000, 'x'));
    home.write("Downloads/photos/one.jpg", std::string(9'000, 'y'));
    home.write("Downloads/.hidden", "not an item");

    const std::string notAFolder = home.write("Downloads.txt", "a file where a folder could be");
    home.write("Pictures/Summer.photoslibrary/originals/a.heic", std::string(30'000, 'p'));
    struct Case {
        std::string name;
        // Candidates for the folder, tried past the missing ones: the first row finds Downloads in
        // second place.
        std::vector<std::string> folders;
        std::vector<std::string> pictures;
        bool photos;  // a Photos figure
        std::optional<int> items;  // nothing: no measurement
        BentoSlot::Kind kind;
        bool card;
    };
    const std::vector<Case> cases = {
        {"a folder there", {home / "missing", downloads}, {home / "Pictures"}, true, 2, BentoSlot::Kind::built, true},
        // Absent is empty: no card, never "Couldn't look in your Downloads folder".
        {"no folder at all", {home / "missing"}, {home / "missing"}, false, 0, BentoSlot::Kind::built, false},
        {"a file in its place", {notAFolder}, {}, false, 0, BentoSlot::Kind::built, false},
    };
    for (const auto& c : cases) {
        OverviewState overview;
        MemoryState memory;
        ProcessState process;
        // Nothing has been read yet, so the slot must be waiting; otherwise the check after the
        // pass would not show that the pass filled it.
        ASSERT_EQ(downloadsSlot(overview).kind, BentoSlot::Kind::waiting) << c.name;
        // The coordinator gets plain pointers to the three states. They are declared before it and
        // so are destroyed after it.
        MonitoringCoordinatorParts parts;
        parts.memory = &memory;
        parts.process = &process;
        parts.overview = &overview;
        parts.defaults = PreferenceDomain::named("com.dunmarrow.vantry.tests.bench-reading");
        // Free space and product name answer with nothing, so the results rest on the folders of
        // the row and not on the machine.
        parts.startupFreeBytes = [] { return std::optional<std::int64_t>(); };
        parts.productName = [] { return std::optional<std::string>(); };
        parts.updates = std::make_shared<NoUpdates>();
        parts.downloadsFolders = c.folders;
        parts.picturesFolders = c.pictures;
        MonitoringCoordinator coordinator(std::move(parts));
        // Connected before the tick, because the read may be done by the time the tick returns.
        QSignalSpy read(&coordinator, &MonitoringCoordinator::benchRead);
        coordinator.overviewSlowTick();
        // A read that finished before the tick returned has already lowered the flag.
        EXPECT_TRUE(coordinator.benchReading() || read.count() > 0) << c.name;
        ASSERT_TRUE(read.count() > 0 || read.wait(10'000)) << c.name;
        EXPECT_FALSE(coordinator.benchReading()) << c.name;
        EXPECT_TRUE(overview.benchReadAt()) << c.name;
        // The Photos figure comes with the same pass: a library's bytes, or none without one.
        ASSERT_EQ(overview.photos().has_value(), c.photos) << c.name;
        if (overview.photos()) {
            // A lower bound instead of an exact size, so a figure that includes more than the
            // file's own length also passes.
            EXPECT_GE(overview.photos()->bytes, 30'000) << c.name;
            EXPECT_EQ(overview.photos()->itemCount, 0) << c.name;
            EXPECT_FALSE(overview.photos()->untouchedBytes) << c.name;
        }
        ASSERT_EQ(overview.downloads().has_value(), c.items.has_value()) << c.name;
        if (c.items) {
            EXPECT_EQ(overview.downloads()->itemCount, *c.items) << c.name;
            // The bound depends on the row: 49,000 bytes where items are expected, and 0 where the
            // folder is absent or is a file.
            EXPECT_GE(overview.downloads()->bytes, *c.items ? 49'000 : 0) << c.name;
            // Set even when there was no folder to measure, unlike the Photos figure, which
            // carries no untouched amount.
            EXPECT_TRUE(overview.downloads()->untouchedBytes) << c.name;
        }
        const BentoSlot slot = downloadsSlot(overview);
        // In all three rows the slot is built and no longer waiting; only the folder with items
        // also gets a card. An empty result therefore shows as a built slot without a card.
        EXPECT_EQ(slot.kind, c.kind) << c.name;
        EXPECT_EQ(slot.card.has_value(), c.card) << c.name;
    }
}

}  // namespace
}  // namespace benchReadingTest
}  // namespace vantry
