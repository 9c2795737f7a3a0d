/*
 * Supports tests of the ledger's upkeep by running the apps service with chosen installed apps, an
 * artwork store that records its calls, and a ledger file in a temporary folder. A test hands a
 * list of apps to the scan helper, which stores it under a lock, refreshes the service and waits
 * until state and ledger have settled. The test then reads the ledger records or the artwork's
 * notes. Leftovers go into the current home folder and the scan scope is a shared setting, so the
 * destructor has to undo both.
 */
#pragma once

#include "apps/AppLedgerStore.h"
#include "apps/AppsServiceTestSupport.h"
#include "apps/LeftoversAnnouncers.h"
#include "apps/UninstallFixtures.h"
#include "apps/services/LedgerArtworkStoring.h"
#include "files/ScanScope.h"
#include "platform/Places.h"

#include <gtest/gtest.h>

#include <QThreadPool>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <mutex>

// An apps service over a ledger file of the test's own, its installed apps
// given by the test, scans waited for until their upkeep is published.
namespace vantry::test {

class FakeArtwork final : public LedgerArtworkStoring {
public:
    // The running count makes each result unique: the first icon of "/x/A.app" is
    // "png:/x/A.app:1", and one made again straight after ends in ":2". A test can thus tell a
    // remade icon from a kept one.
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

class LedgerUpkeepFixture : public ::testing::Test {
protected:
    // The old scope is saved in the initialiser list, before the body replaces it. The body may
    // use ledger and artwork although they are declared further down, since members are complete
    // by then.
    LedgerUpkeepFixture() : scopeBefore(ScanScope::current().readsOtherAppData) {
        ScanScope::setCurrent(true);
        auto& parts = harness.parts;
        parts.ledger = ledger;
        parts.artwork = artwork;
        parts.announcer = &announcer;
        parts.runningApps = [] { return std::map<std::string, std::vector<ProcessToken>>{}; };
        parts.scanInstalledApps = [this] {
            // The service may call this from a worker thread while the test sets a new list, so
            // the copy is made under the lock.
            std::lock_guard lock(mutex);
            return installed;
        };
        // The later phases pass the apps through or return nothing, which keeps the results
        // independent of the machine running the test.
        auto same = [](std::vector<InstalledApp> apps) { return apps; };
        parts.phases.bundleSizes = same;
        parts.phases.associatedSizes = same;
        parts.phases.developers = [](const std::vector<InstalledApp>&) { return std::map<std::string, std::string>{}; };
        parts.phases.caskManifests = [] { return std::vector<CaskManifest>{}; };
        parts.phases.caskTokens = [](const std::vector<CaskManifest>&) { return std::map<std::string, std::string>{}; };
    }
    ~LedgerUpkeepFixture() override {
        // The order matters. The service is released and its pool work finished first, because the
        // scan lambda uses the mutex and the list, which are destroyed before the harness. Only
        // then can the folders go and the scope be put back without a late task seeing the change.
        harness.release();
        QThreadPool::globalInstance()->waitForDone();
        for (const auto& folder : made) std::filesystem::remove_all(folder);
        ScanScope::setCurrent(scopeBefore);
    }
    // An identifier of this run, with leftovers that keep its app departed once surveyed.
    std::string leaving(const std::string& name) {
        // The process number keeps runs side by side from sharing a folder in the home directory.
        const std::string id = "org.example." + name + std::to_string(::getpid());
        made.push_back(leaveFirmLeftover(Places::current().home(), id));
        return id;
    }
    static InstalledApp app(const std::string& path, const std::string& id, const std::string& version,
                            bool system = false) {
        // Takes the part between the last slash and the last dot: in "/x/Tool.app" these are at 2
        // and 7, so 4 characters from 3 give "Tool". The path needs a dot after its last slash.
        const std::string name = path.substr(path.rfind('/') + 1, path.rfind('.') - path.rfind('/') - 1);
        return InstalledApp(path, name, path, id, version, 4096, 0, {}, std::nullopt, std::nullopt, system, false, "",
                            false, std::nullopt);
    }
    // A scan, waited for until its upkeep published `departed` departures.
    void scan(std::vector<InstalledApp> apps, std::size_t departed = 0) {
        // Counted before the list is moved away. System apps are left out because the wait below
        // does not require a record for them.
        const auto count = static_cast<std::size_t>(std::ranges::count_if(apps, [](auto& a) { return !a.isSystem; }));
        {
            std::lock_guard lock(mutex);
            installed = std::move(apps);
        }
        harness.service().refresh();
        // The ledger may hold more records than apps, as departed ones can remain, hence "at
        // least". A timeout ends this helper but not the calling test.
        ASSERT_TRUE(harness.waitFor([&] {
            return !harness.apps.scanning() && harness.apps.footprintScanning().empty() && harness.apps.ledgerRead() &&
                   harness.apps.departed().size() == departed && ledger->records().size() >= count;
        }));
        // Footprint work can begin just after the first wait has seen none, so events run for a
        // moment and the check is repeated.
        QTest::qWait(50);
        ASSERT_TRUE(harness.waitFor([&] { return harness.apps.footprintScanning().empty(); }));
    }
    // Returns a copy of the first record with this path, so it stays valid when a later scan
    // changes the ledger.
    std::optional<AppLedgerRecord> record(const std::string& path) {
        for (auto& r : ledger->records())
            if (r.bundlePath == path) return r;
        return std::nullopt;
    }

    bool scopeBefore;
    std::vector<std::string> made;
    TempFolder temp;
    AppsServiceHarness harness{temp};
    std::shared_ptr<AppLedgerStore> ledger = std::make_shared<AppLedgerStore>(temp / "ledger/app-ledger.json");
    std::shared_ptr<FakeArtwork> artwork = std::make_shared<FakeArtwork>();
    NoLeftoversAnnouncement announcer{true};
    std::mutex mutex;
    std::vector<InstalledApp> installed;
};

}  // namespace vantry::test
