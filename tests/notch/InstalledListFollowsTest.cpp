// The Installed list follows apps that leave and come back while Vantry
// runs, through the real folder watch, and a removal Vantry is making owns
// its app: no reading taken around it puts the app back on the list.
#include "notch/LeftoversJourneyFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>

namespace vantry {
namespace installedListFollowsTest {

namespace fs = std::filesystem;

bool listsInstalled(const AppsState& apps, const std::string& key) {
    return std::ranges::any_of(apps.installed(), [&](const InstalledApp& app) { return app.bundlePath == key; });
}

// Holds back the next call through it, once that call has done its work,
// until the test lets it go.
class Gate {
public:
    void arm() {
        std::lock_guard lock(mutex_);
        armed_ = true;
        holding_ = false;
        open_ = false;
    }
    void pass() {
        std::unique_lock lock(mutex_);
        if (!armed_) return;
        armed_ = false;
        holding_ = true;
        changed_.wait(lock, [&] { return open_; });
        holding_ = false;
    }
    bool holding() {
        std::lock_guard lock(mutex_);
        return holding_;
    }
    void open() {
        std::lock_guard lock(mutex_);
        armed_ = false;
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool armed_ = false;
    bool holding_ = false;
    bool open_ = false;
};

class InstalledListFollowsTest : public ::testing::Test, public test::LeftoversJourney {
protected:
    bool listsInstalled(const std::string& key) { return installedListFollowsTest::listsInstalled(harness.apps, key); }
    void listAndWatch() {
        service().refresh();
        ASSERT_TRUE(harness.waitFor([&] { return !harness.apps.scanning(); }));
        service().startWatching();
        ASSERT_TRUE(settled());
    }
};

// Deleted, then put back: the list follows both as they happen, with no
// restart and no rescan asked for.
TEST_F(InstalledListFollowsTest, AnAppThatLeavesAndComesBack) {
    const std::string alpha = appImage("Alpha");
    listAndWatch();
    ASSERT_TRUE(listsInstalled(alpha));

    removeAppImage(alpha, "Alpha");
    ASSERT_TRUE(goneForGood(alpha));
    EXPECT_FALSE(listsInstalled(alpha)) << "off the list once it is gone for good";
    panelDown();

    appImage("Alpha");
    EXPECT_TRUE(harness.waitFor([&] { return listsInstalled(alpha); })) << "back on the list without a restart";
    EXPECT_TRUE(harness.waitFor([&] { return !isDeparted(alpha); })) << "and no longer departed";
}

// The watch reads the installed apps while Vantry removes Alpha, and Gamma
// arrives in that reading: whether the reading ends during the removal or
// after it, Alpha never comes back, nothing is scanned while Alpha's
// removal runs, and Gamma joins the list once the removal has ended.
TEST(InstalledListOwnershipTest, ARemovalUnderWayOwnsItsApp) {
    enum class Ends { duringTheRemoval, afterTheRemoval };
    for (const Ends ends : {Ends::duringTheRemoval, Ends::afterTheRemoval}) {
        const bool during = ends == Ends::duringTheRemoval;
        SCOPED_TRACE(during ? "the reading ends during the removal" : "the reading ends after the removal");
        // Names of their own: the cases share the test's home.
        const std::string suffix = during ? "One" : "Two";
        test::LeftoversJourney journey;
        auto listing = std::make_shared<Gate>();
        auto quitting = std::make_shared<Gate>();
        struct Opener {
            std::shared_ptr<Gate> a, b;
            ~Opener() {
                a->open();
                b->open();
            }
        } opener{listing, quitting};
        auto& parts = journey.harness.parts;
        parts.scanInstalledApps = [list = AppsService::installedAppsListing(parts), listing] {
            std::vector<InstalledApp> listed = list();
            listing->pass();
            return listed;
        };
        parts.removal->quitAndWait = [quitting](const std::string&, double) {
            quitting->pass();
            return true;
        };
        AppsState& apps = journey.harness.apps;
        bool scannedWhileRemoving = false;
        QObject::connect(&apps, &AppsState::scanningChanged, [&] {
            if (apps.scanning() && !apps.busy().empty()) scannedWhileRemoving = true;
        });
        // Once off the list, even for a moment back on it is the fault.
        std::string alpha;
        bool removalAsked = false;
        bool alphaLeft = false;
        bool alphaCameBack = false;
        QObject::connect(&apps, &AppsState::installedChanged, [&] {
            const bool listed = installedListFollowsTest::listsInstalled(apps, alpha);
            alphaCameBack = alphaCameBack || (alphaLeft && listed);
            alphaLeft = alphaLeft || (removalAsked && !listed);
        });

        alpha = journey.appImage("Alpha" + suffix);
        journey.service().refresh();
        ASSERT_TRUE(journey.harness.waitFor([&] { return !apps.scanning(); }));
        journey.service().startWatching();
        ASSERT_TRUE(journey.settled());
        const auto shown = std::ranges::find_if(apps.installed(), [&](const InstalledApp& app) { return app.bundlePath == alpha; });
        ASSERT_NE(shown, apps.installed().end());
        const InstalledApp alphaApp = *shown;

        listing->arm();
        const std::string gamma = journey.appImage("Gamma" + suffix);
        journey.service().departuresChanged({});
        ASSERT_TRUE(journey.harness.waitFor([&] { return listing->holding(); })) << "the watch reads Alpha and Gamma";

        quitting->arm();
        removalAsked = true;
        journey.service().removeItems({alphaApp.bundlePath}, alphaApp);
        ASSERT_TRUE(journey.harness.waitFor([&] { return quitting->holding(); })) << "the removal is under way";

        if (during) {
            listing->open();
            ASSERT_TRUE(journey.harness.waitFor([&] { return !journey.service().weighingDepartures(); }));
            EXPECT_FALSE(installedListFollowsTest::listsInstalled(apps, gamma)) << "the list is the removal's meanwhile";
            quitting->open();
            ASSERT_TRUE(journey.harness.waitFor([&] { return !installedListFollowsTest::listsInstalled(apps, alpha); }));
        } else {
            quitting->open();
            ASSERT_TRUE(journey.harness.waitFor([&] { return !installedListFollowsTest::listsInstalled(apps, alpha); }));
            ASSERT_TRUE(journey.harness.waitFor([&] { return apps.busy().empty(); }));
            listing->open();
        }
        EXPECT_TRUE(journey.harness.waitFor([&] { return installedListFollowsTest::listsInstalled(apps, gamma); }))
            << "Gamma joins once the removal has ended";
        EXPECT_TRUE(journey.harness.waitFor([&] {
            return !journey.service().weighingDepartures() && !journey.service().arrivalsOwed() && !apps.scanning();
        }));
        EXPECT_FALSE(installedListFollowsTest::listsInstalled(apps, alpha)) << "Alpha is off the list";
        EXPECT_TRUE(alphaLeft);
        EXPECT_FALSE(alphaCameBack) << "Alpha was put back on the list after its removal took it off";
        EXPECT_FALSE(fs::exists(alpha)) << "Alpha's entry went";
        EXPECT_FALSE(scannedWhileRemoving);
    }
}

TEST(InstalledListFollowsSandboxTest, APackageRemovedAndInstalledAgain) {
    test::TempFolder outside;
    const std::string scratch = outside.mkdir("sandbox");
    ASSERT_TRUE(test::endPoolThreadsBeforeTheFork()) << "work of an earlier test still runs";
    VANTRY_IN_PRIVATE_MOUNTS([&] {
        const test::SandboxPackage fixture = test::installSandboxPackage(scratch, "follows", "Gamma");
        const std::string& package = fixture.name;
        const std::string& share = fixture.share;
        const std::string& deb = fixture.deb;

        test::SandboxChecks check;
        test::LeftoversJourney journey(share);
        const std::string& entry = fixture.entry;
        test::LeftoversJourney::writeFile(journey.home + "/.config/" + package + "/state", std::string(12'288, 'g'));
        AppsState& apps = journey.harness.apps;
        journey.service().refresh();
        check(journey.harness.waitFor([&] { return !apps.scanning(); }), "the installed apps are listed");
        check(listsInstalled(apps, entry), "the package is on the Installed list");
        journey.service().startWatching();
        check(journey.settled(), "the first look settles");

        const ShellResult removed = runCommand("/usr/bin/dpkg", {"-r", package}, 120.0);
        check(removed.succeeded(), "dpkg -r: " + removed.err);
        check(journey.goneForGood(entry), "the package is gone for good");
        check(!listsInstalled(apps, entry), "the removed package left the Installed list");
        journey.panelDown();

        check(runCommand("/usr/bin/dpkg", {"-i", deb}, 120.0).succeeded(), "dpkg installs it again");
        check(journey.harness.waitFor([&] { return listsInstalled(apps, entry); }),
              "the package installed again is on the Installed list");
        check(journey.harness.waitFor([&] { return !journey.isDeparted(entry); }), "and no longer departed");
        return check.failures();
    });
}

}  // namespace installedListFollowsTest
}  // namespace vantry
