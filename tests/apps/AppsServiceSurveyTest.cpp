#include "apps/AppLedgerStore.h"
#include "apps/AppsServiceTestSupport.h"
#include "apps/FootprintBlindSpots.h"
#include "apps/UninstallFixtures.h"
#include "files/ScanScope.h"
#include "platform/Places.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QThreadPool>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace vantry {
namespace appsServiceSurveyTest {
namespace {

namespace fs = std::filesystem;

// Surveys over the sandbox's home, where each test's files carry a name of
// their own and go at its end.
class AppsServiceSurveyTest : public ::testing::Test {
protected:
    AppsServiceSurveyTest() : scopeBefore(ScanScope::current().readsOtherAppData) {
        ScanScope::setCurrent(true);
        tag = "vantrysurvey" + std::to_string(::getpid());
        harness.parts.ledger = ledger;
    }
    ~AppsServiceSurveyTest() override {
        harness.release();
        QThreadPool::globalInstance()->waitForDone();
        for (const auto& path : made) fs::remove_all(path);
        ScanScope::setCurrent(scopeBefore);
        FootprintBlindSpots::clear();
    }
    std::string made_(const std::string& path) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << std::string(3000, 'x');
        made.push_back(path);
        return path;
    }
    bool surveyed(const std::string& key) {
        return harness.waitFor([&] { return !harness.apps.footprintScanning().contains(key); });
    }

    bool scopeBefore;
    std::string tag;
    std::vector<std::string> made;
    test::TempFolder temp;
    test::AppsServiceHarness harness{temp};
    std::shared_ptr<AppLedgerStore> ledger = std::make_shared<AppLedgerStore>(temp / "ledger/app-ledger.json");
};

TEST_F(AppsServiceSurveyTest, AnAppsFootprintIsPublishedFoundThenMeasured) {
    const std::string home = Places::current().home();
    const std::string bundle = home + "/Applications/" + tag + ".app";
    made_(bundle + "/Contents/MacOS/tool");
    const std::string settings = made_(home + "/.config/org.example." + tag + "/settings.ini");
    auto app = test::installedApp(bundle);
    app.bundleId = "org.example." + tag;
    harness.apps.setInstalled({app});

    // Blind spots of an earlier batch of surveys are forgotten when a new one starts.
    FootprintBlindSpots::record(home + "/elsewhere", "a test", FootprintBlindSpots::Kind::couldNotLook);
    QSignalSpy published(&harness.apps, &AppsState::footprintsChanged);
    harness.service().surveyMissingFootprints({app});
    EXPECT_TRUE(FootprintBlindSpots::allPlaces().empty());
    harness.service().surveyFootprint(app);  // one survey per app at a time
    ASSERT_TRUE(surveyed(app.id));
    EXPECT_EQ(published.count(), 2) << "found, then measured";
    const auto& footprint = harness.apps.footprints().at(app.id);
    ASSERT_EQ(footprint.paths.size(), 1u);
    EXPECT_EQ(footprint.paths[0].path, fs::path(settings).parent_path().string());
    EXPECT_EQ(footprint.paths[0].evidence, AttributionEvidence::bundleIDAnchored);
    EXPECT_GE(footprint.paths[0].sizeBytes, 3000);

    // An app whose footprint is known is not surveyed again.
    harness.service().surveyMissingFootprints({app});
    EXPECT_TRUE(harness.apps.footprintScanning().empty());
}

TEST_F(AppsServiceSurveyTest, ADepartedAppIsForgottenOnlyWhenNothingIsLeftAndEverythingWasRead) {
    const std::string home = Places::current().home();
    auto departed = [&](const std::string& name) {
        AppLedgerRecord record;
        record.bundlePath = home + "/Applications/" + tag + name + ".app";
        record.identity.bundleID = "org.example." + tag + name;
        record.identity.displayName = name;
        return record;
    };
    const auto empty = departed("Empty");
    const auto left = departed("Left");
    made_(home + "/.cache/org.example." + tag + "Left/blob");
    ledger->upsert({empty, left});
    harness.apps.setDeparted({empty, left});
    harness.service().setSpokenLedger({empty.bundlePath, left.bundlePath});

    harness.service().surveyMissingFootprints({empty.installedApp(), left.installedApp()});
    ASSERT_TRUE(surveyed(empty.bundlePath));
    ASSERT_TRUE(surveyed(left.bundlePath));
    ASSERT_EQ(harness.apps.departed().size(), 1u);
    EXPECT_EQ(harness.apps.departed()[0].bundlePath, left.bundlePath);
    EXPECT_FALSE(harness.apps.footprints().contains(empty.bundlePath));
    EXPECT_EQ(harness.apps.footprints().at(left.bundlePath).paths.size(), 1u);
    // Forgetting it is no answer's end: only installing it again is.
    EXPECT_EQ(harness.service().spokenLedger(), (std::set<std::string>{empty.bundlePath, left.bundlePath}));
    ASSERT_TRUE(harness.waitFor([&] { return ledger->records().size() == 1; }));
    EXPECT_EQ(ledger->records()[0].bundlePath, left.bundlePath);

    // A departure Vantry caused itself is never announced.
    harness.service().forgetDepartures({left.bundlePath});
    EXPECT_EQ(harness.service().spokenLedger(), std::set<std::string>{empty.bundlePath});
    EXPECT_TRUE(harness.waitFor([&] { return ledger->records().empty(); }));
}

}  // namespace
}  // namespace appsServiceSurveyTest
}  // namespace vantry
