// The app ledger kept current after each installed-apps scan, and what the
// apps service publishes from it: indexes, departures, returns.
#include "apps/AppLedgerStore.h"
#include "apps/AppsServiceTestSupport.h"
#include "apps/LeftoversAnnouncers.h"
#include "apps/UninstallFixtures.h"
#include "apps/services/LedgerArtworkStoring.h"

#include <gtest/gtest.h>

#include "files/ScanScope.h"
#include "platform/Places.h"

#include <QThreadPool>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace vantry {
namespace ledgerUpkeepTest {
namespace {

class FakeArtwork final : public LedgerArtworkStoring {
public:
    std::optional<std::string> makeIconPNG(const std::string& bundlePath) override {
        made.push_back(bundlePath);
        return "png:" + bundlePath + ":" + std::to_string(made.size());
    }
    void rememberIconPNG(const std::string& png, const std::string& key) override { remembered[key] = png; }
    void finishedMakingIcons() override { finishedAfter.push_back(made.size()); }
    std::vector<std::string> made;
    // How many icons had been made at each end of a run.
    std::vector<std::size_t> finishedAfter;
    std::map<std::string, std::string> remembered;
};

class LedgerUpkeepTest : public ::testing::Test {
protected:
    LedgerUpkeepTest() : scopeBefore(ScanScope::current().readsOtherAppData) {
        ScanScope::setCurrent(true);
        auto& parts = harness.parts;
        parts.ledger = ledger;
        parts.artwork = artwork;
        parts.announcer = &announcer;
        parts.runningApps = [] { return std::map<std::string, std::vector<ProcessToken>>{}; };
        parts.scanInstalledApps = [this] {
            std::lock_guard lock(mutex);
            return installed;
        };
        auto same = [](std::vector<InstalledApp> apps) { return apps; };
        parts.phases.bundleSizes = same;
        parts.phases.associatedSizes = same;
        parts.phases.developers = [](const std::vector<InstalledApp>&) { return std::map<std::string, std::string>{}; };
        parts.phases.caskManifests = [] { return std::vector<CaskManifest>{}; };
        parts.phases.caskTokens = [](const std::vector<CaskManifest>&) { return std::map<std::string, std::string>{}; };
    }
    ~LedgerUpkeepTest() override {
        harness.release();
        QThreadPool::globalInstance()->waitForDone();
        for (const auto& folder : made) std::filesystem::remove_all(folder);
        ScanScope::setCurrent(scopeBefore);
    }
    // An identifier of this run, with leftovers that keep its app departed once surveyed.
    std::string leaving(const std::string& name) {
        const std::string id = "org.example." + name + std::to_string(::getpid());
        made.push_back(test::leaveFirmLeftover(Places::current().home(), id));
        return id;
    }
    static InstalledApp app(const std::string& path, const std::string& id, const std::string& version,
                            bool system = false) {
        const std::string name = path.substr(path.rfind('/') + 1, path.rfind('.') - path.rfind('/') - 1);
        return InstalledApp(path, name, path, id, version, 4096, 0, {}, std::nullopt, std::nullopt, system, false, "",
                            false, std::nullopt);
    }
    // A scan, waited for until its upkeep published `departed` departures.
    void scan(std::vector<InstalledApp> apps, std::size_t departed = 0) {
        const auto count = static_cast<std::size_t>(std::ranges::count_if(apps, [](auto& a) { return !a.isSystem; }));
        {
            std::lock_guard lock(mutex);
            installed = std::move(apps);
        }
        harness.service().refresh();
        ASSERT_TRUE(harness.waitFor([&] {
            return !harness.apps.scanning() && harness.apps.footprintScanning().empty() && harness.apps.ledgerRead() &&
                   harness.apps.departed().size() == departed && ledger->records().size() >= count;
        }));
        QTest::qWait(50);
        ASSERT_TRUE(harness.waitFor([&] { return harness.apps.footprintScanning().empty(); }));
    }
    std::optional<AppLedgerRecord> record(const std::string& path) {
        for (auto& r : ledger->records())
            if (r.bundlePath == path) return r;
        return std::nullopt;
    }

    bool scopeBefore;
    std::vector<std::string> made;
    test::TempFolder temp;
    test::AppsServiceHarness harness{temp};
    std::shared_ptr<AppLedgerStore> ledger = std::make_shared<AppLedgerStore>(temp / "ledger/app-ledger.json");
    std::shared_ptr<FakeArtwork> artwork = std::make_shared<FakeArtwork>();
    NoLeftoversAnnouncement announcer{true};
    std::mutex mutex;
    std::vector<InstalledApp> installed;
};

TEST_F(LedgerUpkeepTest, EachScanRewritesOnlyWhatChangedAndLeavesSystemAppsOut) {
    const auto tool = app("/Applications/Tool.app", "org.Example.Tool", "1.0");
    const auto system = app("/Applications/Calculator.app", "org.system.calc", "1", /*system=*/true);
    scan({tool, system});
    auto first = record(tool.bundlePath);
    ASSERT_TRUE(first);
    EXPECT_FALSE(record(system.bundlePath)) << "system apps are not written down";
    EXPECT_EQ(first->appBytes, 4096);
    EXPECT_EQ(first->identity.bundleID, "org.Example.Tool");
    ASSERT_TRUE(first->iconPNG);
    EXPECT_EQ(artwork->made, std::vector<std::string>{tool.bundlePath});
    EXPECT_EQ(harness.apps.ledgerKeysByBundleID().at("org.example.tool"), tool.bundlePath);
    EXPECT_EQ(harness.apps.ledgerNamesToKeys().at("tool"), tool.bundlePath);
    EXPECT_EQ(artwork->remembered.at(tool.bundlePath), *first->iconPNG);

    // Unchanged: nothing drawn again, only seen later.
    scan({tool, system});
    auto second = record(tool.bundlePath);
    ASSERT_TRUE(second);
    EXPECT_EQ(artwork->made.size(), 1u);
    EXPECT_EQ(second->iconPNG, first->iconPNG);
    EXPECT_GE(second->lastSeen, first->lastSeen);
    EXPECT_EQ(second->firstSeen, first->firstSeen);

    // A new version is drawn and read again, keeping when it was first seen.
    scan({app(tool.bundlePath, "org.Example.Tool", "2.0"), system});
    auto third = record(tool.bundlePath);
    ASSERT_TRUE(third);
    EXPECT_EQ(artwork->made.size(), 2u);
    EXPECT_EQ(third->displayVersion, "2.0");
    EXPECT_NE(third->iconPNG, first->iconPNG);
    EXPECT_EQ(third->firstSeen, first->firstSeen);
}

TEST_F(LedgerUpkeepTest, ARunOfIconsEndsOnceAfterItsLastIconAndAScanThatDrawsNoneEndsNone) {
    const auto tool = app("/Applications/Tool.app", "org.Example.Tool", "1.0");
    const auto other = app("/Applications/Other.app", "org.Example.Other", "1.0");
    scan({tool, other});
    EXPECT_EQ(artwork->made.size(), 2u);
    EXPECT_EQ(artwork->finishedAfter, std::vector<std::size_t>{2});

    scan({tool, other});
    EXPECT_EQ(artwork->finishedAfter, std::vector<std::size_t>{2}) << "nothing was drawn";

    scan({app(tool.bundlePath, "org.Example.Tool", "2.0"), other});
    EXPECT_EQ(artwork->finishedAfter, (std::vector<std::size_t>{2, 3}));
}

TEST_F(LedgerUpkeepTest, AScanFindsDeparturesQuietlyAndTakesBackWhatWasSaidOfAnAppThatCameBack) {
    const auto tool = app("/Applications/Tool.app", leaving("tool"), "1.0");
    const auto other = app("/Applications/Other.app", leaving("other"), "1.0");
    scan({tool, other});
    scan({}, 2);
    EXPECT_EQ(harness.apps.departed().size(), 2u);
    EXPECT_EQ(harness.service().spokenLedger(), (std::set<std::string>{tool.bundlePath, other.bundlePath}))
        << "found gone by a scan: recorded as spoken about";
    EXPECT_TRUE(announcer.offers.empty());

    // The review is open over both when Tool comes back.
    harness.apps.setReviewIDs(std::set<std::string>{tool.bundlePath, other.bundlePath});
    scan({tool}, 1);
    ASSERT_EQ(harness.apps.departed().size(), 1u);
    EXPECT_EQ(harness.apps.departed()[0].bundlePath, other.bundlePath);
    ASSERT_EQ(announcer.withdrawn.size(), 1u);
    EXPECT_EQ(announcer.withdrawn[0], std::set<std::string>{tool.bundlePath});
    EXPECT_EQ(harness.apps.reviewIDs(), std::optional<std::set<std::string>>(std::set<std::string>{other.bundlePath}));
    // Other's answer holds: only Tool is installed again.
    EXPECT_EQ(harness.service().spokenLedger(), std::set<std::string>{other.bundlePath});

    // Other comes back as well: the review, now empty, closes, and nothing is answered.
    scan({tool, other});
    EXPECT_TRUE(harness.apps.departed().empty());
    EXPECT_TRUE(harness.service().spokenLedger().empty());
    EXPECT_FALSE(harness.apps.reviewIDs());
    EXPECT_TRUE(harness.apps.reviewSelection().appIDs.empty());
}

}  // namespace
}  // namespace ledgerUpkeepTest
}  // namespace vantry
