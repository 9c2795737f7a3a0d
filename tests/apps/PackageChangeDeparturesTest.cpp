// Packages coming, going and changing under the departure watch: a real
// folder watch over a sandbox's applications folder, the apps service's own
// installed-apps scan, and a dpkg admin folder changed the way dpkg does it.
#include "app/services/PackageReactionsSettle.h"
#include "apps/AppLedgerStore.h"
#include "apps/AppsServiceTestSupport.h"
#include "apps/services/AppDisappearanceWatcher.h"
#include "apps/services/LedgerArtworkStoring.h"
#include "processes/DebianOwners.h"
#include "support/DpkgAdminFolder.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <cstdio>
#include <fstream>
#include <thread>

namespace vantry {
namespace packageChangeDeparturesTest {

using namespace std::chrono_literals;

// The real watch, counting what it hands over.
class CountingWatch final : public AppDirectoryWatching {
public:
    // The count goes up before the service's callback runs, so a test that sees the new count
    // can't assume that the reaction is over; it calls settled() next. The callback keeps a bare
    // pointer to this object, which therefore has to outlive the inner watch's deliveries.
    void start(const std::vector<std::string>& directories,
               std::function<void(const std::set<std::string>&)> onChange) override {
        inner_.start(directories, [this, onChange = std::move(onChange)](const std::set<std::string>& paths) {
            ++deliveries;
            onChange(paths);
        });
    }
    void stop() override { inner_.stop(); }
    // Counts deliveries, not paths: one delivery hands over a set and may name several files.
    // Nothing resets it, so a test either expects absolute numbers from a fresh sandbox or
    // compares with a value it took earlier.
    int deliveries = 0;

private:
    // The window is 20ms, which is why tests sleep 40ms between changes that have to arrive as
    // separate deliveries.
    AppDisappearanceWatcher inner_{20ms};
};

// A system root with a dpkg admin folder and the desktop entries' folder,
// and an apps service over it whose folder watch is the real one.
struct PackageSandbox {
    // Declaration order matters here: the root, the dpkg folder, the applications folder and the
    // harness are all built from this folder's path. It is declared first and so destroyed last,
    // after everything that uses files in it.
    test::TempFolder temp;
    test::ScopedSystemRoot root{temp.mkdir("root")};
    test::DpkgAdminFolder dpkg{temp / "root/var/lib/dpkg"};
    std::string applications = temp.mkdir("root/usr/share/applications");
    test::AppsServiceHarness harness{temp};
    std::shared_ptr<CountingWatch> watch = std::make_shared<CountingWatch>();
    std::shared_ptr<AppLedgerStore> ledger;

    // Fills in the harness's parts before a test first asks for the service. Tests that replace a
    // part of their own, such as the listing or the artwork, also do so before that first call.
    PackageSandbox() {
        // Changes a copy of the harness's folders and puts it back, so the fields not named here
        // keep the values the harness gave them.
        DesktopApplications::Folders folders = *harness.parts.desktopFolders;
        folders.dataHome = temp / "home/.local/share";
        folders.dataDirs = {temp / "root/usr/share"};
        harness.parts.desktopFolders = folders;
        harness.parts.watcher = watch;
        harness.parts.watchedFolders = {applications};
        harness.parts.trashFiles = temp.mkdir("Trash/files");
        ledger = std::make_shared<AppLedgerStore>(temp / "ledger/app-ledger.json");
        harness.parts.ledger = ledger;
        // No app counts as running, which keeps the results independent of the processes on the
        // machine that runs the tests.
        harness.parts.runningApps = [] { return std::map<std::string, std::vector<ProcessToken>>{}; };
        harness.parts.timings.reconcileDelay = 1ms;
    }
    // This body runs before any member is destroyed. The watch stops first so that no new reaction
    // starts, then the service is released, and then the pool is drained, so background work
    // doesn't outlive the folder and the parts it uses. The check on made avoids asking for a
    // service that no test step needed.
    ~PackageSandbox() {
        if (harness.made) harness.service().stopWatching();
        harness.release();
        QThreadPool::globalInstance()->waitForDone();
    }

    std::string entryPath(const std::string& name) const { return applications + "/" + name + ".desktop"; }
    // An entry put in place in one step, as dpkg renames what it unpacked.
    void placeEntry(const std::string& name, const std::string& version) {
        // Staged in the sandbox's top folder, outside the watched one, so writing the file causes
        // no delivery; the rename is the one change the watch can see.
        const std::string staged = temp / ("staged-" + name);
        // The stream is a temporary, closed and flushed at the end of this statement, so the file
        // is complete before it is renamed.
        std::ofstream(staged) << "[Desktop Entry]\nType=Application\nName=" << name << " " << version
                              << "\nExec=/bin/true\n";
        // A rename replaces an entry that is already there, so the same call serves for an install
        // and for an upgrade.
        std::rename(staged.c_str(), entryPath(name).c_str());
    }
    static test::DpkgAdminFolder::Package package(const std::string& name, const std::string& version) {
        // dpkg lists what it installed as the system names it.
        return test::DpkgAdminFolder::Package{name, version, "10", "Team <t@example.org>",
                                              {"/usr/share/applications/" + name + ".desktop"}};
    }
    // The admin folder changes first. Only the applications folder is watched, so the entry's
    // arrival sets off the reaction, and by then dpkg's records already name its owner. In the
    // other order a survey could run before the package is listed.
    void install(const std::string& name, const std::string& version) {
        dpkg.install(package(name, version));
        placeEntry(name, version);
    }
    // Waits for a moment when all four kinds of work are idle together, and gives false if the
    // wait runs out. A service that hasn't begun to react is idle too, so after a change the tests
    // wait for the delivery before they call this.
    bool settled() {
        AppsService& service = harness.service();
        return harness.waitFor([&] {
            return !service.launchReconcileRunning() && !service.weighingDepartures() && !service.measuringArrivals() &&
                   !harness.apps.scanning();
        });
    }
};

TEST(PackageChangeDeparturesTest, TenPackageChangesAreTenDeliveriesThatReadOnlyTheChangedPackagesLists) {
    PackageSandbox sandbox;
    auto& dpkg = sandbox.dpkg;
    auto& harness = sandbox.harness;
    auto& watch = sandbox.watch;
    auto& ledger = sandbox.ledger;
    auto entryPath = [&](const std::string& name) { return sandbox.entryPath(name); };
    auto placeEntry = [&](const std::string& name, const std::string& version) { sandbox.placeEntry(name, version); };
    // A pointer to the static function, which lets the changes below call it like a local helper.
    auto package = &PackageSandbox::package;
    // These are in place before the watch starts, so they are no deliveries; the count begins with
    // the first change in the table.
    for (const char* name : {"alpha", "beta", "gamma"}) sandbox.install(name, "1");
    // Forty packages without a desktop entry. They set a full reading of the lists clearly apart
    // from a reading of the one list that changed.
    for (int index = 0; index < 40; ++index) dpkg.install({"lib" + std::to_string(index), "1", "1", "L <l@example.org>",
                                                             {"/usr/lib/lib" + std::to_string(index) + ".so"}});

    AppsService& service = harness.service();
    auto settled = [&] { return sandbox.settled(); };
    const std::shared_ptr<DebianOwners> owners = DebianOwners::shared();
    service.startWatching();
    ASSERT_TRUE(settled());
    ASSERT_EQ(owners->readings(), 1) << "the launch reconcile's scan";
    // Three apps and forty libraries make 43 lists, so the first reading goes through all of them.
    // The loop below expects at most one list per change.
    EXPECT_EQ(owners->lastReading().listsRead.size(), 43u);

    // One row of the table. An empty lists means that no list is read, as after a removal, and an
    // empty app skips the ledger check, as for upgrades and removals.
    struct Change {
        const char* what;
        std::function<void()> make;
        std::vector<std::string> lists;  // the lists read at the change
        std::string version;             // the version a new app is recorded with
        std::string app;
    };
    // In each row the comma operator keeps the order of the steps: dpkg's records first, then the
    // entry. Each row touches one file in the watched folder, hence one delivery. The lists
    // expected are those of the changed package alone, so upgrading alpha must not read the lists
    // of beta or the libraries again.
    const std::vector<Change> changes{
        {"delta installed", [&] { dpkg.install(package("delta", "1")), placeEntry("delta", "1"); }, {"delta.list"}, "1", "delta"},
        {"alpha upgraded", [&] { dpkg.install(package("alpha", "2")), placeEntry("alpha", "2"); }, {"alpha.list"}, "", ""},
        {"beta removed", [&] { dpkg.remove(package("beta", "1")), std::remove(entryPath("beta").c_str()); }, {}, "", ""},
        {"epsilon installed", [&] { dpkg.install(package("epsilon", "3")), placeEntry("epsilon", "3"); },
         {"epsilon.list"}, "3", "epsilon"},
        {"gamma upgraded", [&] { dpkg.install(package("gamma", "5")), placeEntry("gamma", "5"); }, {"gamma.list"}, "", ""},
        {"zeta installed", [&] { dpkg.install(package("zeta", "7")), placeEntry("zeta", "7"); }, {"zeta.list"}, "7", "zeta"},
        {"delta removed", [&] { dpkg.remove(package("delta", "1")), std::remove(entryPath("delta").c_str()); }, {}, "", ""},
        {"eta installed", [&] { dpkg.install(package("eta", "1")), placeEntry("eta", "1"); }, {"eta.list"}, "1", "eta"},
        {"alpha upgraded again", [&] { dpkg.install(package("alpha", "3")), placeEntry("alpha", "3"); }, {"alpha.list"}, "", ""},
        {"theta installed", [&] { dpkg.install(package("theta", "2")), placeEntry("theta", "2"); }, {"theta.list"}, "2", "theta"},
    };
    for (std::size_t index = 0; index < changes.size(); ++index) {
        const Change& change = changes[index];
        // Past the watch's window: this change goes out on its own.
        std::this_thread::sleep_for(40ms);
        change.make();
        ASSERT_TRUE(harness.waitFor([&] { return watch->deliveries == static_cast<int>(index) + 1; })) << change.what;
        ASSERT_TRUE(settled()) << change.what;
        // The launch took the first reading, so the count runs one ahead of the deliveries: at
        // index 0 there is 1 delivery and 2 readings, at index 9 there are 10 and 11.
        EXPECT_EQ(owners->readings(), static_cast<int>(index) + 2) << change.what << ": one survey per delivery";
        EXPECT_EQ(owners->lastReading().listsRead, change.lists) << change.what;
        if (change.app.empty()) continue;
        // Kept in a local so that the iterator found below and the end it is compared with belong
        // to the same container.
        const auto records = ledger->records();
        const auto record = std::find_if(records.begin(), records.end(), [&](const AppLedgerRecord& r) {
            return r.bundlePath == entryPath(change.app);
        });
        ASSERT_NE(record, records.end()) << change.what;
        EXPECT_EQ(record->displayVersion, change.version) << change.what;
    }
    // Also catches an extra delivery that came in after the last row's wait had been met.
    EXPECT_EQ(watch->deliveries, 10);
}

// A package installed after the installed apps were scanned: the delivery
// lists the apps once, and only the new app is measured and joins the list;
// no scan of every app follows.
TEST(PackageChangeDeparturesTest, AnInstalledPackageMeasuresItsAppAndNoOther) {
    PackageSandbox sandbox;
    for (const char* name : {"alpha", "beta", "gamma"}) sandbox.install(name, "1");
    auto& parts = sandbox.harness.parts;
    // Shared and atomic because the listing may run on another thread and its function object may
    // be copied; all copies count into the same number.
    auto listings = std::make_shared<std::atomic<int>>(0);
    // The real listing is captured before this assignment replaces the part, so the wrapper calls
    // that one and not itself.
    parts.scanInstalledApps = [list = AppsService::installedAppsListing(parts), listings] {
        ++*listings;
        return list();
    };
    // Every phase records the apps it was handed, by desktop id.
    auto measured = std::make_shared<std::map<std::string, std::vector<std::set<std::string>>>>();
    auto mutex = std::make_shared<std::mutex>();
    // Adds one set per run of a phase, so the vector's length tells how often the phase ran and
    // each set tells for which apps. The lock is there because phases may run on different
    // threads.
    auto noted = [measured, mutex](const char* phase, const std::vector<InstalledApp>& apps) {
        std::set<std::string> ids;
        for (const auto& app : apps) ids.insert(app.bundleId.value_or(app.id));
        std::lock_guard lock(*mutex);
        (*measured)[phase].push_back(std::move(ids));
    };
    // The size is a made-up mark: an app that shows 4096 later has been through this phase.
    parts.phases.bundleSizes = [noted](std::vector<InstalledApp> apps) {
        noted("sizes", apps);
        for (auto& app : apps) app.appBytes = 4096;
        return apps;
    };
    parts.phases.associatedSizes = [noted](std::vector<InstalledApp> apps) {
        noted("associated", apps);
        return apps;
    };
    parts.phases.developers = [noted](const std::vector<InstalledApp>& apps) {
        noted("developers", apps);
        std::map<std::string, std::string> names;
        for (const auto& app : apps) names[app.bundlePath] = "Team";
        return names;
    };
    AppsService& service = sandbox.harness.service();
    AppsState& apps = sandbox.harness.apps;
    // The full scan comes before the watch starts, so the list is filled and measured when delta
    // arrives. The check on sizes below expects one run in all, which also shows that the launch
    // reconcile measured nothing again.
    service.refresh();
    ASSERT_TRUE(sandbox.settled());
    service.startWatching();
    ASSERT_TRUE(sandbox.settled());
    const std::set<std::string> all{"alpha", "beta", "gamma"};
    ASSERT_EQ(measured->at("sizes"), (std::vector<std::set<std::string>>{all})) << "the scan measures every app";
    measured->clear();
    const int listedBefore = *listings;
    const int deliveriesBefore = sandbox.watch->deliveries;
    int scans = 0;
    // The signal fires at the start and at the end of a scan; adding the flag's value counts the
    // starts alone.
    QObject::connect(&apps, &AppsState::scanningChanged, [&] { scans += apps.scanning(); });

    sandbox.install("delta", "2");
    // Accepts more than one delivery, since the install may be split by timing. The listings are
    // therefore compared with the number of deliveries that came, not with a fixed 1.
    ASSERT_TRUE(sandbox.harness.waitFor([&] { return sandbox.watch->deliveries > deliveriesBefore; }));
    ASSERT_TRUE(sandbox.harness.waitFor([&] {
        return std::ranges::any_of(apps.installed(), [&](const InstalledApp& app) {
            return app.bundlePath == sandbox.entryPath("delta") && app.appBytes == 4096 && app.developer == "Team";
        });
    })) << "delta joins the list, measured";
    ASSERT_TRUE(sandbox.settled());
    // One run with one app. A second run for delta would add a second set and fail the comparison,
    // and a phase that did not run makes at() throw.
    const std::vector<std::set<std::string>> onlyDelta{{"delta"}};
    EXPECT_EQ(measured->at("sizes"), onlyDelta);
    EXPECT_EQ(measured->at("associated"), onlyDelta);
    EXPECT_EQ(measured->at("developers"), onlyDelta);
    EXPECT_EQ(scans, 0) << "no scan of every app";
    EXPECT_EQ(*listings - listedBefore, sandbox.watch->deliveries - deliveriesBefore) << "one listing per delivery";
    for (const auto& app : apps.installed()) {
        if (app.bundleId && all.contains(*app.bundleId)) {
            EXPECT_EQ(app.appBytes, 4096) << *app.bundleId << " kept its size";
        }
    }
    // The ledger is written by a step of its own, so the record is waited for instead of being
    // read at once.
    EXPECT_TRUE(sandbox.harness.waitFor([&] {
        return std::ranges::any_of(sandbox.ledger->records(), [&](const AppLedgerRecord& r) {
            return r.bundlePath == sandbox.entryPath("delta") && r.appBytes == 4096;
        });
    })) << "the ledger upkeep writes the measured record";
}

// Icons made, counted by the path they were made for.
class CountingArtwork final : public LedgerArtworkStoring {
public:
    // Returns a non-empty text for each path, so an icon is never reported as failed. Repeats stay
    // in the vector, and an icon made twice for one app shows.
    std::optional<std::string> makeIconPNG(const std::string& bundlePath) override {
        made.push_back(bundlePath);
        return "png:" + bundlePath;
    }
    void rememberIconPNG(const std::string&, const std::string&) override {}
    std::vector<std::string> made;
};

// dpkg unpacks an entry beside its place under its own name and renames it
// in: two deliveries, of which only the rename's names anything a survey
// weighs. One survey follows, the app arrives, and only its icon is made.
TEST(PackageChangeDeparturesTest, AnEntryUnpackedBesideAndRenamedInIsSurveyedOnce) {
    PackageSandbox sandbox;
    for (const char* name : {"alpha", "beta"}) sandbox.install(name, "1");
    auto artwork = std::make_shared<CountingArtwork>();
    sandbox.harness.parts.artwork = artwork;
    AppsService& service = sandbox.harness.service();
    service.refresh();
    ASSERT_TRUE(sandbox.settled());
    service.startWatching();
    ASSERT_TRUE(sandbox.settled());
    ASSERT_EQ(artwork->made.size(), 2u) << "the scan's icons";
    artwork->made.clear();
    // Connected after the launch has settled, so surveys made by the start are not counted.
    int surveys = 0;
    QObject::connect(&service, &AppsService::departuresSurveyed, [&] { ++surveys; });
    const int deliveries = sandbox.watch->deliveries;

    sandbox.dpkg.install(PackageSandbox::package("delta", "1"));
    const std::string entry = sandbox.entryPath("delta");
    // The name ends in .dpkg-new, not .desktop. The watch still delivers it, but the service finds
    // nothing in it to weigh, which the zero below checks.
    std::ofstream(entry + ".dpkg-new") << "[Desktop Entry]\nType=Application\nName=Delta\nExec=/bin/true\n";
    ASSERT_TRUE(sandbox.harness.waitFor([&] { return sandbox.watch->deliveries == deliveries + 1; }));
    ASSERT_TRUE(sandbox.settled());
    EXPECT_EQ(surveys, 0) << "the unpacked file alone";
    std::this_thread::sleep_for(40ms);  // past the watch's window: a delivery of its own
    ASSERT_EQ(std::rename((entry + ".dpkg-new").c_str(), entry.c_str()), 0);
    ASSERT_TRUE(sandbox.harness.waitFor([&] { return sandbox.watch->deliveries == deliveries + 2; }));
    // The icon is waited for first because it proves that the reaction has begun; settled() alone
    // could pass before that.
    ASSERT_TRUE(sandbox.harness.waitFor([&] { return artwork->made.size() == 1; })) << "delta's icon";
    ASSERT_TRUE(sandbox.settled());
    EXPECT_EQ(surveys, 1);
    EXPECT_TRUE(std::ranges::any_of(sandbox.harness.apps.installed(),
                                    [&](const InstalledApp& app) { return app.bundlePath == entry; }));
    EXPECT_EQ(artwork->made, std::vector<std::string>{entry}) << "the others' records have their icons";
}

// Packages installed one after another, each surveyed, the run longer than
// the wait: what the surveys faulted in goes back once, after the last of
// them; a change after that settles again.
TEST(PackageChangeDeparturesTest, ARunOfPackageChangesAsksTheGiveBackOnceItHasSettled) {
    PackageSandbox sandbox;
    sandbox.install("alpha", "1");
    AppsService& service = sandbox.harness.service();
    service.startWatching();
    ASSERT_TRUE(sandbox.settled());
    // The wait of 1500ms is longer than the 700ms pause between installs, so each survey has to
    // start it anew. The whole run is longer than the wait: the fourth count is read at least
    // 2100ms after the first survey, when a wait that was not restarted would already have ended.
    PackageReactionsSettle settle(1500ms);
    settle.follow(service);
    QSignalSpy settled(&settle, &PackageReactionsSettle::settled);
    int surveys = 0;
    QObject::connect(&service, &AppsService::departuresSurveyed, [&] { ++surveys; });

    std::vector<int> settledAfterEach;
    for (const char* name : {"beta", "gamma", "delta", "epsilon"}) {
        const int before = surveys;
        sandbox.install(name, "1");
        ASSERT_TRUE(sandbox.harness.waitFor([&] { return surveys > before; })) << name;
        settledAfterEach.push_back(static_cast<int>(settled.count()));
        // Runs the event loop while it waits, so a timer that is due can fire; a plain sleep would
        // hide a signal that came too early.
        QTest::qWait(700);
    }
    EXPECT_EQ(settledAfterEach, std::vector<int>(4, 0)) << "still changing";
    ASSERT_TRUE(settled.wait(10'000));
    // Time for a surplus signal to show before the count is checked.
    QTest::qWait(300);
    EXPECT_EQ(settled.count(), 1);

    // The wait works again after it has ended once: a single removal is enough to bring the second
    // signal.
    sandbox.dpkg.remove(PackageSandbox::package("beta", "1"));
    ASSERT_EQ(std::remove(sandbox.entryPath("beta").c_str()), 0);
    ASSERT_TRUE(settled.wait(10'000)) << "a later change";
    EXPECT_EQ(settled.count(), 2);
}

}  // namespace packageChangeDeparturesTest
}  // namespace vantry
