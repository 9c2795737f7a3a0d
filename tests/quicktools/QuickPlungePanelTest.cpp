#include "clean/SmartPlungePolicy.h"
#include "model/services/AppServices.h"
#include "support/FakeCleanService.h"
#include "quicktools/QuickPlungeFacts.h"
#include "quicktools/views/QuickPlungePanel.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"
#include "ui/views/Checkbox.h"
#include "ui/views/ChevronLink.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/ModeStrip.h"

#include <QGraphicsOpacityEffect>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace quickPlungePanelTest {
namespace {

using enum SmartPlungeGroup;
using Sizes = std::map<SmartPlungeGroup, std::int64_t>;

Date dayAt(int day) {
    using namespace std::chrono;
    return sys_days{year{2026} / June / day} + hours(12);
}

CleanFinding finding(CleanTarget target, std::int64_t bytes) {
    CleanFinding found;
    found.target = target;
    found.path = "/home/u/.cache/" + std::string(rawValue(target));
    found.bytes = bytes;
    return found;
}

CleanScanSnapshot scan(std::vector<CleanFinding> findings) {
    CleanScanSnapshot snapshot;
    snapshot.findings = std::move(findings);
    return snapshot;
}

TEST(QuickPlungeFacts, RhythmSentencesQuoteTheFloorOnlyWhenScheduled) {
    EXPECT_EQ(QuickPlungeFacts::rhythmExplanation(SmartPlungeSchedule::off),
              "Quick Plunge only runs when you press it. Pick a rhythm and Vantry will do it for you.");
    EXPECT_EQ(QuickPlungeFacts::rhythmExplanation(SmartPlungeSchedule::monthly),
              "A monthly run happens quietly in the background. If there's less than 500 MB to clear, it skips, so "
              "you'll never be interrupted over nothing.");
    EXPECT_EQ(QuickPlungeFacts::rhythmExplanation(SmartPlungeSchedule::daily).find("A daily run"), 0u);
}

TEST(QuickPlungeFacts, ReceiptAndComeBackLines) {
    SmartPlungeLedger never;
    never.lastRegrownBytes = 2'000'000;  // the come-back line follows the regrowth alone
    EXPECT_EQ(QuickPlungeFacts::receiptLine(never, dayAt(10)),
              "It hasn't run yet. Press Quick Plunge and it will leave a receipt.");
    EXPECT_EQ(QuickPlungeFacts::regrownLine(never),
              "2 MB of that has come back since. That's meant to happen, and it is why this is worth running again.");

    SmartPlungeLedger nothingFreed;
    nothingFreed.lastRunAt = dayAt(9);
    nothingFreed.lastFreedBytes = 0;
    EXPECT_EQ(QuickPlungeFacts::receiptLine(nothingFreed, dayAt(10)), "Last time it ran it freed 0 bytes, yesterday");

    SmartPlungeLedger freed = nothingFreed;
    freed.lastRunAt = dayAt(7);
    freed.lastFreedBytes = 1'234'000'000;
    EXPECT_EQ(QuickPlungeFacts::receiptLine(freed, dayAt(10)), "Last time it ran it freed 1.23 GB, 3 days ago");

    for (const std::optional<std::int64_t> regrown : {std::optional<std::int64_t>{}, std::optional<std::int64_t>{0}}) {
        SmartPlungeLedger ledger;
        ledger.lastRegrownBytes = regrown;
        EXPECT_FALSE(QuickPlungeFacts::regrownLine(ledger));
    }
    SmartPlungeLedger oneByte;
    oneByte.lastRegrownBytes = 1;
    EXPECT_EQ(QuickPlungeFacts::regrownLine(oneByte)->substr(0, 7), "1 byte ");
}

TEST(QuickPlungeFacts, GroupsShownAndTotalFromTheLastScan) {
    struct Case {
        const char* name;
        std::optional<CleanScanSnapshot> snapshot;
        std::optional<std::set<SmartPlungeGroup>> allowed;
        std::vector<SmartPlungeGroup> shown;
        std::optional<std::string> total;
    };
    const std::vector<Case> cases{
        {"before any scan", std::nullopt, std::nullopt, {rebuilt, browsers, logs, leftovers}, std::nullopt},
        {"developer only", scan({finding(CleanTarget::devToolCaches, 700'000'000)}), std::nullopt, {developer},
         "700 MB"},
        {"developer not allowed", scan({finding(CleanTarget::devToolCaches, 700'000'000)}),
         std::set<SmartPlungeGroup>{rebuilt}, {developer}, std::nullopt},
        {"targets of one group add up; a target of no group is skipped",
         scan({finding(CleanTarget::appCaches, 1'000'000), finding(CleanTarget::trash, 9'000'000'000),
               finding(CleanTarget::thumbnailCaches, 500'000), finding(CleanTarget::appLogs, 2'000)}),
         std::nullopt, {rebuilt, logs}, "1.5 MB"},
        {"a group at 0 bytes is not listed",
         scan({finding(CleanTarget::appLogs, 0), finding(CleanTarget::firefoxCache, 3'000)}), std::nullopt,
         {browsers}, "3 kB"},
        {"every measured group at 0", scan({finding(CleanTarget::appLogs, 0)}), std::nullopt, {}, std::nullopt},
        {"a disallowed group leaves the total",
         scan({finding(CleanTarget::appCaches, 2'000'000), finding(CleanTarget::orphanedAppData, 5'000'000)}),
         std::set<SmartPlungeGroup>{leftovers}, {rebuilt, leftovers}, "5 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPlungeLedger ledger;
        ledger.groups = c.allowed;
        const Sizes sizes = QuickPlungeFacts::sizesByGroup(c.snapshot);
        EXPECT_EQ(QuickPlungeFacts::shownGroups(sizes), c.shown);
        EXPECT_EQ(QuickPlungeFacts::rightNowTotal(ledger, sizes), c.total);
    }
}

class QuickPlungePanelView : public ::testing::Test {
protected:
    std::unique_ptr<QuickPlungePanel> makePanel(bool withServices) {
        auto panel = std::make_unique<QuickPlungePanel>([this] { ++seen; }, nullptr, [] { return dayAt(10); });
        if (withServices) KitEnvironment::setOverrides(panel.get(), {.services = &services});
        panel->resize(520, panel->heightForWidth(520) > 0 ? panel->heightForWidth(520) : 620);
        panel->show();
        return panel;
    }

    static double opacity(const QuickPlungePanel::Row& row) {
        return static_cast<QGraphicsOpacityEffect*>(row.row->graphicsEffect())->opacity();
    }

    static std::vector<SmartPlungeGroup> groupsOf(const QuickPlungePanel& panel) {
        std::vector<SmartPlungeGroup> groups;
        for (const auto& [group, row] : panel.rows()) groups.push_back(group);
        return groups;
    }

    QApplication& app = test::ensureApp();
    test::FakeCleanService clean;
    AppServices services{.clean = &clean};
    int seen = 0;
};

TEST_F(QuickPlungePanelView, WithoutServicesShowsTheDefaultLedgerAndDoesNothing) {
    auto panel = makePanel(false);
    EXPECT_EQ(panel->explanation()->text(), QuickPlungeFacts::rhythmExplanation(SmartPlungeSchedule::off).c_str());
    EXPECT_EQ(groupsOf(*panel), (std::vector<SmartPlungeGroup>{rebuilt, browsers, logs, leftovers}));
    for (const auto& [group, row] : panel->rows()) {
        EXPECT_EQ(row.box->state(), CheckState::on);
        EXPECT_FALSE(row.size->isVisible());
    }
    EXPECT_FALSE(panel->total()->isVisible());
    EXPECT_EQ(panel->receipt()->text(), "It hasn't run yet. Press Quick Plunge and it will leave a receipt.");
    EXPECT_FALSE(panel->regrown()->isVisible());
    EXPECT_FALSE(panel->link()->isVisible());
    QTest::mouseClick(panel->rhythm(), Qt::LeftButton, {}, panel->rhythm()->segmentRect(2).center().toPoint());
    test::click(panel->rows().front().second.box);
    EXPECT_EQ(panel->rhythm()->selected(), 0);
    EXPECT_EQ(panel->rows().front().second.box->state(), CheckState::on);
    EXPECT_TRUE(clean.schedulesSet.empty());
}

TEST_F(QuickPlungePanelView, RhythmAndGroupsWriteThroughTheServiceAndRedraw) {
    clean.setSnapshot(scan({finding(CleanTarget::appCaches, 2'000'000), finding(CleanTarget::devToolCaches, 3'000'000)}));
    auto panel = makePanel(true);
    ASSERT_EQ(groupsOf(*panel), (std::vector<SmartPlungeGroup>{rebuilt, developer}));
    EXPECT_EQ(panel->total()->text(), "about 5 MB right now");
    EXPECT_EQ(panel->rows()[1].second.size->text(), "3 MB");

    QTest::mouseClick(panel->rhythm(), Qt::LeftButton, {}, panel->rhythm()->segmentRect(2).center().toPoint());
    EXPECT_EQ(clean.schedulesSet, std::vector<SmartPlungeSchedule>{SmartPlungeSchedule::weekly});
    EXPECT_EQ(panel->rhythm()->selected(), 2);
    EXPECT_TRUE(panel->explanation()->text().startsWith("A weekly run"));

    // Stored groups of none: the first untick stores the other four.
    test::click(panel->rows()[1].second.box);
    ASSERT_EQ(clean.groupsSet.size(), 1u);
    EXPECT_EQ(clean.groupsSet[0], std::make_pair(developer, false));
    EXPECT_EQ(clean.ledger.groups, (std::set<SmartPlungeGroup>{rebuilt, browsers, logs, leftovers}));
    const auto& developerRow = panel->rows()[1].second;
    EXPECT_EQ(developerRow.box->state(), CheckState::off);
    EXPECT_DOUBLE_EQ(opacity(developerRow), 0.5);
    EXPECT_TRUE(developerRow.size->isVisible());  // keeps its size, leaves the total
    EXPECT_EQ(panel->total()->text(), "about 2 MB right now");

    test::click(panel->rows()[1].second.box);
    EXPECT_EQ(clean.groupsSet.back(), std::make_pair(developer, true));
    EXPECT_DOUBLE_EQ(opacity(panel->rows()[1].second), 1.0);

    // A new scan changes the rows; nothing is listed when every group is at 0.
    clean.setSnapshot(scan({finding(CleanTarget::appLogs, 0)}));
    EXPECT_TRUE(panel->rows().empty());
    EXPECT_FALSE(panel->total()->isVisible());
}

TEST_F(QuickPlungePanelView, TheReceiptLinksToCleanOnlyAfterARun) {
    auto panel = makePanel(true);
    EXPECT_FALSE(panel->link()->isVisible());
    SmartPlungeLedger ran;
    ran.lastRunAt = dayAt(9);
    ran.lastFreedBytes = 0;
    ran.lastRegrownBytes = 1'000;
    clean.setLedger(ran);
    EXPECT_EQ(panel->receipt()->text(), "Last time it ran it freed 0 bytes, yesterday");
    EXPECT_TRUE(panel->regrown()->isVisible());
    ASSERT_TRUE(panel->link()->isVisible());
    test::click(panel->link());
    EXPECT_EQ(seen, 1);
}

}  // namespace
}  // namespace quickPlungePanelTest
}  // namespace vantry
