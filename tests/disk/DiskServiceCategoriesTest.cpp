#include "disk/DiskServiceFixture.h"

#include "disk/CacheRegrowthCue.h"

namespace vantry {
namespace diskServiceCategoriesTest {
namespace {

using std::chrono::hours;

// Rule measurements held until the test lets them through.
struct HeldMeasurements {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<test::Gate>> gates;
    std::map<std::string, double> sizes;
    std::atomic<int> taken = 0;

    bool allOpen = false;

    std::shared_ptr<test::Gate> gate(const std::string& id) {
        std::lock_guard lock(mutex);
        auto& held = gates[id];
        if (!held) {
            held = std::make_shared<test::Gate>();
            if (allOpen) held->open();
        }
        return held;
    }
    // Lets every measurement through, those to come too.
    void openAll() {
        std::lock_guard lock(mutex);
        allOpen = true;
        for (auto& [id, held] : gates) held->open();
    }
};

class DiskServiceCategoriesTest : public test::DiskServiceFixture {
protected:
    DiskServiceCategoriesTest() {
        auto& settings = model.settings();
        SettingsValues values = settings.values();
        values.features = {FeatureFlag::developer};
        settings.setValues(values);
        parts().tools = std::make_shared<ToolLocations>([this](std::string_view name) {
            probedOffMain = probedOffMain && !test::onMainThread();
            ++probes;
            return name == "docker" ? std::string("/usr/bin/docker") : std::string();
        });
        parts().measureRule = [this](const DiskRule& rule) {
            measured.gate(rule.id)->wait();
            ++measured.taken;
            std::lock_guard lock(measured.mutex);
            return RuleReading{measured.sizes.count(rule.id) ? measured.sizes[rule.id] : 1.0, {}};
        };
        QObject::connect(&disk(), &DiskState::categoriesChanged, [this] { ++categoryWrites; });
    }
    // The measurements still running read `measured`.
    ~DiskServiceCategoriesTest() override {
        measured.openAll();
        drain();
    }

    std::vector<std::string> rowIDs() const {
        std::vector<std::string> ids;
        for (const auto& row : model.disk().categories()) ids.push_back(row.ruleId);
        return ids;
    }
    bool allMeasured() const {
        const auto& rows = model.disk().categories();
        return !rows.empty() && std::none_of(rows.begin(), rows.end(), [](const auto& row) { return row.scanning; });
    }

    HeldMeasurements measured;
    std::atomic<bool> probedOffMain = true;
    std::atomic<int> probes = 0;
    int categoryWrites = 0;
};

TEST_F(DiskServiceCategoriesTest, RowsComeFromTheApplicableRulesAndTheToolsAreProbedInTheBackground) {
    AppDefaults::store().set("vantry.protected", std::vector<PropertyValue>{PropertyValue(std::string("docker"))});
    measured.openAll();
    make().scanCategories();
    EXPECT_TRUE(make().categoryScanInFlight());
    EXPECT_TRUE(disk().scanning());
    ASSERT_TRUE(waitFor([&] { return !make().categoryScanInFlight(); }));
    EXPECT_EQ(rowIDs(), (std::vector<std::string>{"docker", "appcaches", "derived", "devsupport", "npm", "cargo", "bun",
                                                  "gradle", "ipsw", "logs"}));
    EXPECT_TRUE(probedOffMain);
    EXPECT_EQ(probes.load(), 4);  // docker, pnpm, go, brew
    const auto& rows = disk().categories();
    EXPECT_TRUE(rows[0].isProtected);
    EXPECT_FALSE(rows[1].isProtected);
    EXPECT_TRUE(allMeasured());
    // The summary stands beside the categories.
    ASSERT_TRUE(waitFor([&] { return !disk().scanning(); }));
    EXPECT_EQ(disk().usedGB(), 70);
    EXPECT_EQ(disk().totalGB(), 100);

    // Tools are looked up once per launch.
    make().scanCategories();
    ASSERT_TRUE(waitFor([&] { return !make().categoryScanInFlight(); }));
    EXPECT_EQ(probes.load(), 4);
}

TEST_F(DiskServiceCategoriesTest, ASecondScanWhileOneMeasuresDoesNothing) {
    make().scanCategories();
    // The summary beside the rows writes too; it is the first scan's.
    ASSERT_TRUE(waitFor([&] { return !disk().categories().empty() && !disk().scanning(); }));
    const int writes = categoryWrites;
    make().scanCategories();
    settle();
    EXPECT_EQ(categoryWrites, writes);
    measured.openAll();
    ASSERT_TRUE(waitFor([&] { return !make().categoryScanInFlight(); }));
}

TEST_F(DiskServiceCategoriesTest, ReadingsThatArriveTogetherAreWrittenInOneBatch) {
    // The gap runs from the group's start: a busy machine must not stretch the
    // readings past it.
    parts().timings.categoryBatchGap = std::chrono::minutes(1);
    make().scanCategories();
    // The summary beside the rows writes too, and on a busy machine it can land
    // after them: count from when both are in.
    ASSERT_TRUE(waitFor([&] { return !disk().categories().empty() && !disk().scanning(); }));
    const int afterRows = categoryWrites;
    const auto rows = disk().categories().size();
    measured.openAll();
    ASSERT_TRUE(waitFor([&] { return !make().categoryScanInFlight(); }));
    // Within the gap every reading waits for the last: one write.
    EXPECT_EQ(categoryWrites - afterRows, 1);
    EXPECT_EQ(measured.taken.load(), static_cast<int>(rows));
    EXPECT_TRUE(allMeasured());
}

TEST_F(DiskServiceCategoriesTest, ReadingsApartByTheGapAreWrittenAsTheyCome) {
    parts().timings.categoryBatchGap = std::chrono::milliseconds(0);
    {
        std::lock_guard lock(measured.mutex);
        measured.sizes = {{"docker", 4.0}, {"logs", 2.5}};
    }
    make().scanCategories();
    // As above: the summary can land after the rows on a busy machine.
    ASSERT_TRUE(waitFor([&] { return !disk().categories().empty() && !disk().scanning(); }));
    const int afterRows = categoryWrites;
    const auto ids = rowIDs();
    // One at a time: each lands in its own row, whatever the order they
    // finish in (the second before the first here).
    std::vector<std::string> order = ids;
    std::swap(order[0], order[1]);
    for (const auto& id : order) {
        const int before = categoryWrites;
        measured.gate(id)->open();
        ASSERT_TRUE(waitFor([&] { return categoryWrites == before + 1; })) << id;
        if (id == ids[1]) {
            EXPECT_FALSE(disk().categories()[1].scanning);
            EXPECT_TRUE(disk().categories()[0].scanning);
        }
    }
    ASSERT_TRUE(waitFor([&] { return !make().categoryScanInFlight(); }));
    EXPECT_EQ(categoryWrites - afterRows, static_cast<int>(ids.size()));
    EXPECT_EQ(disk().categories().front().sizeGB, 4.0);
    EXPECT_EQ(disk().categories().back().sizeGB, 2.5);
}

TEST_F(DiskServiceCategoriesTest, WithNoRuleTheScanEndsAtOnceAndTheSummaryStillArrives) {
    SettingsValues values = model.settings().values();
    values.features = {};
    values.clearAppCaches = false;
    model.settings().setValues(values);
    bool askedWithDeveloper = true;
    parts().staleProjects = [&](const std::vector<std::string>&, bool developer) {
        askedWithDeveloper = developer;
        return std::optional<SmartFinding>();
    };
    make().scanCategories();
    ASSERT_TRUE(waitFor([&] { return !make().categoryScanInFlight(); }));
    EXPECT_TRUE(disk().categories().empty());
    ASSERT_TRUE(waitFor([&] { return !disk().scanning(); }));
    EXPECT_FALSE(askedWithDeveloper);
    EXPECT_FALSE(disk().smartFinding().has_value());
}

TEST_F(DiskServiceCategoriesTest, ARemeasureWritesOnlyIntoTheRowOfItsRule) {
    measured.openAll();
    make().scanCategories();
    ASSERT_TRUE(waitFor([&] { return !make().categoryScanInFlight(); }));
    {
        std::lock_guard lock(measured.mutex);
        measured.gates.clear();
        measured.allOpen = false;
        measured.sizes = {{"docker", 9.0}, {"appcaches", 7.0}};
    }
    make().remeasureCategories();
    // The list changes under the re-measure: the second row is another rule now.
    auto rows = disk().categories();
    rows[1].ruleId = "somethingElse";
    rows[1].sizeGB = 0.5;
    disk().setCategories(rows);
    measured.openAll();
    ASSERT_TRUE(waitFor([&] { return disk().categories().front().sizeGB == 9.0; }));
    settle();
    EXPECT_EQ(disk().categories()[1].sizeGB, 0.5);
}

TEST_F(DiskServiceCategoriesTest, TheRegrowthNoticeComesAtMostOnceADay) {
    SettingsValues values = model.settings().values();
    values.reclogAlerts = true;
    model.settings().setValues(values);
    const Date now = std::chrono::system_clock::now();
    auto& store = AppDefaults::store();
    store.set(CacheRegrowthRecord::kBaselineGBKey, 10.0);
    store.set(CacheRegrowthRecord::kBaselineDateKey, now - hours(24 * 8));
    store.set(CacheRegrowthRecord::kLastCuedKey, now - hours(48));
    {
        std::lock_guard lock(measured.mutex);
        measured.sizes = {{"appcaches", 12.5}};
    }
    parts().measureRule = [](const DiskRule& rule) { return RuleReading{rule.id == "appcaches" ? 12.5 : 0.0, {}}; };
    SettingsValues appOnly = model.settings().values();
    appOnly.features = {};
    model.settings().setValues(appOnly);

    make().scanCategories();
    ASSERT_TRUE(waitFor([&] { return !make().categoryScanInFlight(); }));
    ASSERT_EQ(notifications->posted.size(), 1u);
    EXPECT_EQ(notifications->posted[0].title, "Caches have grown back");
    EXPECT_EQ(notifications->posted[0].identifier, "vantry.reclog");
    EXPECT_EQ(store.object(CacheRegrowthRecord::kBaselineGBKey)->doubleReading(), 12.5);

    // The caches grow on, but a day has not passed.
    parts();
    service.reset();
    parts().measureRule = [](const DiskRule& rule) { return RuleReading{rule.id == "appcaches" ? 20.0 : 0.0, {}}; };
    store.set(CacheRegrowthRecord::kBaselineDateKey, now - hours(24 * 8));
    make().scanCategories();
    ASSERT_TRUE(waitFor([&] { return !make().categoryScanInFlight(); }));
    EXPECT_EQ(notifications->posted.size(), 1u);

    // Switched off: nothing is read or written.
    values.reclogAlerts = false;
    values.features = {};
    model.settings().setValues(values);
    store.remove(CacheRegrowthRecord::kBaselineGBKey);
    make().scanCategories();
    ASSERT_TRUE(waitFor([&] { return !make().categoryScanInFlight(); }));
    EXPECT_FALSE(store.hasObject(CacheRegrowthRecord::kBaselineGBKey));
}

}  // namespace
}  // namespace diskServiceCategoriesTest
}  // namespace vantry
