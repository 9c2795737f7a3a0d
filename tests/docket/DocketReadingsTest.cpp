#include "DocketFixtures.h"

#include "docket/DocketReadings.h"

#include <gtest/gtest.h>

namespace vantry {
namespace docketReadingsTest {
namespace {

using DocketReadings::assemble;
using DocketReadings::buildTasks;
using DocketReadings::footprintMap;
using DocketReadings::lastUsedByBundlePath;
using DocketReadings::looked;
using DocketReadings::temporaryBytes;
using DocketReadings::urgentIDs;
using DocketReadings::withheld;
using test::bareTask;
using test::daysBefore;
using test::kDocketNow;
using K = DocketTaskKind;

using test::idsOf;

InstalledApp app(std::string name, std::optional<Date> lastUsed) {
    return InstalledApp("id:" + name, name, "/apps/" + name + ".app", std::nullopt, "1", 1'000, 0, {}, lastUsed,
                        std::nullopt, false, false, "", false, std::nullopt);
}

// Every reading that raises a task, at once.
DocketInputs everything() {
    DocketInputs in;
    in.diskFreeGB = 20;
    in.diskTotalGB = 500;
    in.micMuted = true;
    in.findings = {DiagnosisFinding{"hog", "", "", DiagnosisSeverity::warn, DiagnosisActions::QuitPid{7, "Hog", 1}},
                   DiagnosisFinding{"mem", "", "", DiagnosisSeverity::error, DiagnosisActions::FreeMemory{}}};
    in.backup = BackupStatus{BackupStates::NotConfigured{}};
    in.pendingUpdates = {PendingUpdate{"apt", "2", "apt", false, 10}};
    in.updatesReadAt = kDocketNow;
    in.temporaryBytes = 5'000;
    FootprintIdentity identity;
    identity.displayName = "Gone";
    in.departed = {DepartedApp{"/gone.app", identity}};
    AppFootprint footprint;
    footprint.bundlePath = "/gone.app";
    footprint.paths = {AttributedPath{"/x", 900, AttributionEvidence::bundleIDAnchored}};
    in.footprints = {{"/gone.app", footprint}};
    in.readsOtherAppData = true;
    BTMItem login;
    login.id = "chat";
    login.name = "Chat";
    login.section = BTMItem::Section::openAtLogin;
    login.enabled = true;
    in.startupItems = {login};
    in.startupScanned = in.startupReadable = true;
    in.installed = {app("Old", daysBefore(kDocketNow, 400)), app("Fresh", daysBefore(kDocketNow, 2))};
    return in;
}

TEST(DocketReadingsTest, TheRawListIsInBuildOrderWithNothingFiltered) {
    test::DefaultLocale locale;
    const auto tasks = buildTasks(everything(), kDocketNow);
    EXPECT_EQ(idsOf(tasks), (std::vector<std::string>{"almostOutOfSpace", "microphoneMuted", "slow:mem", "slow:hog",
                                                      "backup", "updates", "temporaryFiles", "leftovers", "loginItems",
                                                      "unusedApps"}));
    EXPECT_EQ(urgentIDs(tasks),
              (std::set<std::string>{"almostOutOfSpace", "microphoneMuted", "slow:mem", "slow:hog"}));
    EXPECT_EQ(tasks.back().evidence.size(), 1u);  // only the app unopened for a year

    // Just launched: nothing read, nothing built, nothing looked at.
    DocketInputs nothing;
    nothing.backup = BackupStatus{BackupStates::Unknown{}};
    EXPECT_TRUE(buildTasks(nothing, kDocketNow).empty());
    EXPECT_FALSE(looked(nothing));
}

TEST(DocketReadingsTest, AssemblyFiltersOrdersAndCountsWhatIsHidden) {
    const std::vector<DocketTask> tasks{
        bareTask(K::almostOutOfSpace, "almostOutOfSpace"), bareTask(K::runningSlow, "slow:b"),
        bareTask(K::runningSlow, "slow:a"),                bareTask(K::backup, "backup"),
        bareTask(K::updates, "updates"),                   bareTask(K::unusedApps, "unusedApps"),
        bareTask(K::microphoneMuted, "microphoneMuted"),
    };
    struct Case {
        const char* name;
        DocketMarks marks;
        std::vector<std::string> shown;
        int putAside;
        int silenced;
    };
    const std::vector<Case> cases{
        {"nothing settled", {}, {"backup", "updates", "unusedApps"}, 0, 0},
        {"settled urgent lead, slow ones in built order",
         {{}, {}, {"slow:a", "slow:b", "microphoneMuted"}, {}},
         {"slow:b", "slow:a", "microphoneMuted", "backup", "updates", "unusedApps"},
         0,
         0},
        {"a skipped urgent counts whether settled or not",
         {{}, {"almostOutOfSpace", "slow:a"}, {"slow:a"}, {}},
         {"backup", "updates", "unusedApps"},
         2,
         0},
        {"muted and skipped counts once, as silenced",
         {{"backup"}, {"backup", "updates"}, {}, {}},
         {"unusedApps"},
         1,
         1},
        {"the remembered order", {{}, {}, {}, {"unusedApps", "backup"}}, {"unusedApps", "backup", "updates"}, 0, 0},
    };
    for (const auto& c : cases) {
        const Docket docket = assemble(tasks, DocketInputs{}, c.marks);
        EXPECT_EQ(idsOf(docket.tasks), c.shown) << c.name;
        EXPECT_EQ(docket.putAside, c.putAside) << c.name;
        EXPECT_EQ(docket.silenced, c.silenced) << c.name;
    }
}

TEST(DocketReadingsTest, WithheldAndLooked) {
    DocketInputs in;
    EXPECT_TRUE(withheld(in).empty());
    in.startupScanned = true;
    EXPECT_EQ(withheld(in), (std::vector<DocketWithheld>{
                                {"loginItems", "person.crop.circle", "Vantry cannot read what opens at login"}}));
    in.startupReadable = true;
    EXPECT_TRUE(withheld(in).empty());

    struct Case {
        const char* name;
        void (*set)(DocketInputs&);
    };
    for (const Case& c : {Case{"an overview reading", [](DocketInputs& i) { i.hasOverviewReadings = true; }},
                          Case{"a cleanup scan", [](DocketInputs& i) { i.hasCleanScan = true; }},
                          Case{"a disk reading", [](DocketInputs& i) { i.diskTotalGB = 1; }}}) {
        DocketInputs looking;
        EXPECT_FALSE(looked(looking));
        c.set(looking);
        EXPECT_TRUE(looked(looking)) << c.name;
    }
}

TEST(DocketReadingsTest, DerivedReadingsKeepTheFirstOfRepeats) {
    TrackedProcess first;
    first.pid = 4;
    first.footprintGB = 1.5;
    TrackedProcess repeat = first;
    repeat.footprintGB = 9;
    TrackedProcess other;
    other.pid = 5;
    other.footprintGB = 0.25;
    EXPECT_TRUE(footprintMap(std::nullopt).empty());
    EXPECT_EQ(footprintMap(ProcessSnapshot(kDocketNow, {first, repeat, other})),
              (std::map<std::int32_t, double>{{4, 1.5}, {5, 0.25}}));

    auto again = app("Old", daysBefore(kDocketNow, 1));
    const auto dates = lastUsedByBundlePath({app("Old", daysBefore(kDocketNow, 400)), again, app("Never", std::nullopt)});
    EXPECT_EQ(dates, (std::map<std::string, Date>{{"/apps/Old.app", daysBefore(kDocketNow, 400)}}));
}

TEST(DocketReadingsTest, TemporaryBytesCountTheScheduledCleansGroupsOnly) {
    using T = CleanTarget;
    CleanScanSnapshot snapshot;
    for (auto [target, bytes] : std::vector<std::pair<T, std::int64_t>>{{T::appCaches, 100},
                                                                         {T::firefoxCache, 20},
                                                                         {T::appLogs, 3},
                                                                         {T::orphanedAppData, 4000},
                                                                         {T::devToolCaches, 50000},
                                                                         {T::trash, 600000},
                                                                         {T::largeOldFiles, 7000000}}) {
        CleanFinding finding;
        finding.target = target;
        finding.bytes = bytes;
        snapshot.findings.push_back(finding);
    }
    SmartPlungeLedger ledger;
    EXPECT_FALSE(temporaryBytes(std::nullopt, ledger));
    EXPECT_EQ(temporaryBytes(snapshot, ledger), 54123);  // all five groups; never the Trash or large files
    ledger.groups = std::set<SmartPlungeGroup>{SmartPlungeGroup::browsers, SmartPlungeGroup::logs};
    EXPECT_EQ(temporaryBytes(snapshot, ledger), 23);
    ledger.groups = std::set<SmartPlungeGroup>{};
    EXPECT_EQ(temporaryBytes(snapshot, ledger), 0);  // none chosen: 0, not absent
}

}  // namespace
}  // namespace docketReadingsTest
}  // namespace vantry
