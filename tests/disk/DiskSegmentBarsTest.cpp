#include "disk/views/DiskSegmentBars.h"

#include "disk/DiskHomeBarSegments.h"
#include "disk/DiskLedger.h"

#include "support/TestEnvironment.h"
#include "ui/views/KitText.h"

#include <QApplication>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <map>
#include <numeric>

namespace vantry {
namespace diskSegmentBarsTest {
namespace {

constexpr std::int64_t GB = 1'000'000'000;

TEST(DiskSegmentBars, TheCapacityRowNeverRunsPastItsTrack) {
    const struct {
        std::vector<std::int64_t> bytes;
        std::int64_t total;
        double width;
    } cases[] = {
        {{1, 1, 1'000'000'000'000 - 2}, 1'000'000'000'000, 300},
        {{1, 1, 1, 1}, 1'000'000'000'000, 600},
        {{500, 500}, 1000, 200},
        {{0, -5, 1000}, 1000, 100},
    };
    for (const auto& c : cases) {
        const auto widths = capacityBarWidths(c.bytes, c.total, c.width);
        EXPECT_LE(std::accumulate(widths.begin(), widths.end(), 0.0), c.width + 1e-9);
        for (std::size_t i = 0; i < widths.size(); ++i) {
            if (c.bytes[i] <= 0) EXPECT_EQ(widths[i], 0);
            else EXPECT_GE(widths[i], 3);
        }
    }
    // A total below 1 counts as 1.
    EXPECT_EQ(capacityBarWidths({1}, 0, 50), std::vector<double>{50});
}

TEST(DiskSegmentBars, CoverageSegmentsShareTheWidthLeftBetweenGaps) {
    EXPECT_EQ(coverageBarWidths({100}, 100, 200), std::vector<double>{200});
    EXPECT_EQ(coverageBarWidths({50, 50}, 100, 203), (std::vector<double>{100, 100}));
    EXPECT_EQ(coverageBarWidths({1, 0}, 1'000'000'000'000, 400), (std::vector<double>{4, 0}));
    // Gaps that use up the width leave 1 pixel to share; every segment keeps 4.
    EXPECT_EQ(coverageBarWidths({10, 10, 10}, 30, 5), (std::vector<double>{4, 4, 4}));
    EXPECT_TRUE(diagonalHatch(QRectF(0, 0, 10, 0), 6).isEmpty());
    EXPECT_TRUE(diagonalHatch(QRectF(0, 0, 10, 6), 0).isEmpty());
}

TEST(DiskSegmentBars, TheCoverageBarReadsAsOneElementWithItsLockedPlaces) {
    test::ensureApp();
    std::vector<CoverageSegment> segments{{"downloads", 2 * GB, "Downloads", DiskCategoryID::downloads, {}, {}},
                                          {"not-looked-at", GB, "not looked at yet", std::nullopt, {}, {}}};
    CoverageSegmentBar one(segments, 1, 3 * GB, "What Vantry can see.", 26);
    EXPECT_EQ(one.spokenValue(), "2 GB Downloads, 1 GB not looked at yet, 1 place behind a permission, not measured");
    CoverageSegmentBar two(segments, 2, 3 * GB, "x", 26);
    EXPECT_TRUE(two.spokenValue().endsWith("2 places behind a permission, not measured"));
    CoverageSegmentBar none(segments, 0, 3 * GB, "x", 26);
    EXPECT_TRUE(none.spokenValue().endsWith("not looked at yet"));
}

// The capacity bar's spans; space the system can reclaim only where the
// volume reports some (Linux purges nothing, so its disks never do).
TEST(DiskSegmentBars, TheCapacitySpansLeaveOutAReclaimOfNothing) {
    const struct {
        std::optional<std::int64_t> posix;
        std::vector<std::string> ids;
        std::int64_t available;
    } cases[] = {
        {std::nullopt, {"safe", "used", "available"}, 200 * GB},
        {200 * GB, {"safe", "used", "available"}, 200 * GB},
        {150 * GB, {"safe", "used", "purgeable", "available"}, 150 * GB},
    };
    for (const auto& c : cases) {
        DiskLedger ledger;
        ledger.capacityBytes = 500 * GB;
        ledger.freeSpace.importantUsageBytes = 200 * GB;
        ledger.freeSpace.posixBytes = c.posix;
        const std::map<std::string, std::string> labels{{"safe", "can be removed"},
                                                        {"used", "in use"},
                                                        {"purgeable", "the system can reclaim"},
                                                        {"available", "available"}};
        std::vector<std::string> ids;
        std::int64_t available = -1;
        for (const auto& segment : capacitySegments(ledger)) {
            ids.push_back(segment.id);
            EXPECT_EQ(segment.label, labels.at(segment.id));
            if (segment.id == "available") available = segment.bytes;
        }
        EXPECT_EQ(ids, c.ids) << c.posix.value_or(-1);
        EXPECT_EQ(available, c.available);
    }
}

// A legend of many places goes on to further lines in a narrow page rather
// than widening the page past its window, whose edge would cut the home's
// buttons off.
TEST(DiskSegmentBars, TheirLegendsWrapInsideANarrowPage) {
    test::ensureApp();
    std::vector<CoverageSegment> places;
    for (const char* label : {"System Data", "Photos & Videos", "Music & Audio", "Downloads", "6 smaller places",
                              "not looked at yet"})
        places.push_back({label, 900'000'000, label, std::nullopt, {}, {}});
    std::vector<DiskCapacitySegment> spans;
    for (const char* label : {"can be removed", "in use", "the system can reclaim", "available"})
        spans.push_back({label, 240 * GB, label, {}, {}, false});
    const int narrow = 420;
    QWidget coverage, capacity;
    const std::pair<QWidget*, QWidget*> pages[] = {{&coverage, new CoverageSegmentBar(places, 2, 6 * GB, "x", 26)},
                                                   {&capacity, new CapacitySegmentBar(spans, 1000 * GB, 20)}};
    for (const auto& [page, bar] : pages) {
        SCOPED_TRACE(bar->metaObject()->className());
        (new QVBoxLayout(page))->addWidget(bar);
        page->resize(narrow, 300);
        page->show();
        QApplication::processEvents();
        EXPECT_LE(page->minimumSizeHint().width(), narrow);
        EXPECT_LE(bar->width(), narrow);
        // Every label of the legend inside the bar's width, one line or more.
        int labels = 0;
        for (const KitText* text : bar->findChildren<KitText*>()) {
            EXPECT_LE(text->mapTo(bar, QPoint(text->width(), 0)).x(), bar->width()) << text->text().toStdString();
            ++labels;
        }
        EXPECT_GE(labels, 8);
    }
}

}  // namespace
}  // namespace diskSegmentBarsTest
}  // namespace vantry
