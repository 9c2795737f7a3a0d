// Packages coming, going and changing under the departure watch: a real
// folder watch over a sandbox's applications folder, the apps service's own
// installed-apps scan, and a dpkg admin folder changed the way dpkg does it.
#include "apps/AppLedgerStore.h"
#include "apps/AppsServiceTestSupport.h"
#include "apps/services/AppDisappearanceWatcher.h"
#include "processes/DebianOwners.h"
#include "support/DpkgAdminFolder.h"

#include <gtest/gtest.h>

#include <QThreadPool>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <thread>

namespace vantry {
namespace packageChangeDeparturesTest {

using namespace std::chrono_literals;

// The real watch, counting what it hands over.
class CountingWatch final : public AppDirectoryWatching {
public:
    void start(const std::vector<std::string>& directories,
               std::function<void(const std::set<std::string>&)> onChange) override {
        inner_.start(directories, [this, onChange = std::move(onChange)](const std::set<std::string>& paths) {
            ++deliveries;
            onChange(paths);
        });
    }
    void stop() override { inner_.stop(); }
    int deliveries = 0;

private:
    AppDisappearanceWatcher inner_{20ms};
};

TEST(PackageChangeDeparturesTest, TenPackageChangesAreTenDeliveriesThatReadOnlyTheChangedPackagesLists) {
    test::TempFolder temp;
    test::ScopedSystemRoot root(temp.mkdir("root"));
    test::DpkgAdminFolder dpkg(temp / "root/var/lib/dpkg");
    const std::string applications = temp.mkdir("root/usr/share/applications");
    auto entryPath = [&](const std::string& name) { return applications + "/" + name + ".desktop"; };
    // An entry put in place in one step, as dpkg renames what it unpacked.
    auto placeEntry = [&](const std::string& name, const std::string& version) {
        const std::string staged = temp / ("staged-" + name);
        std::ofstream(staged) << "[Desktop Entry]\nType=Application\nName=" << name << " " << version
                              << "\nExec=/bin/true\n";
        std::rename(staged.c_str(), entryPath(name).c_str());
    };
    auto package = [&](const std::string& name, const std::string& version) {
        // dpkg lists what it installed as the system names it.
        return test::DpkgAdminFolder::Package{name, version, "10", "Team <t@example.org>",
                                              {"/usr/share/applications/" + name + ".desktop"}};
    };
    for (const char* name : {"alpha", "beta", "gamma"}) {
        dpkg.install(package(name, "1"));
        placeEntry(name, "1");
    }
    for (int index = 0; index < 40; ++index) dpkg.install({"lib" + std::to_string(index), "1", "1", "L <l@example.org>",
                                                             {"/usr/lib/lib" + std::to_string(index) + ".so"}});

    test::AppsServiceHarness harness(temp);
    DesktopApplications::Folders folders = *harness.parts.desktopFolders;
    folders.dataHome = temp / "home/.local/share";
    folders.dataDirs = {temp / "root/usr/share"};
    harness.parts.desktopFolders = folders;
    auto watch = std::make_shared<CountingWatch>();
    harness.parts.watcher = watch;
    harness.parts.watchedFolders = {applications};
    harness.parts.trashFiles = temp.mkdir("Trash/files");
    auto ledger = std::make_shared<AppLedgerStore>(temp / "ledger/app-ledger.json");
    harness.parts.ledger = ledger;
    harness.parts.runningApps = [] { return std::map<std::string, std::vector<ProcessToken>>{}; };
    harness.parts.timings.reconcileDelay = 1ms;
    AppsService& service = harness.service();
    auto settled = [&] {
        return harness.waitFor([&] { return !service.launchReconcileRunning() && !service.weighingDepartures(); });
    };
    const std::shared_ptr<DebianOwners> owners = DebianOwners::shared();
    service.startWatching();
    ASSERT_TRUE(settled());
    ASSERT_EQ(owners->readings(), 1) << "the launch reconcile's scan";
    EXPECT_EQ(owners->lastReading().listsRead.size(), 43u);

    struct Change {
        const char* what;
        std::function<void()> make;
        std::vector<std::string> lists;  // the lists read at the change
        std::string version;             // the version a new app is recorded with
        std::string app;
    };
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
        EXPECT_EQ(owners->readings(), static_cast<int>(index) + 2) << change.what << ": one survey per delivery";
        EXPECT_EQ(owners->lastReading().listsRead, change.lists) << change.what;
        if (change.app.empty()) continue;
        const auto records = ledger->records();
        const auto record = std::find_if(records.begin(), records.end(), [&](const AppLedgerRecord& r) {
            return r.bundlePath == entryPath(change.app);
        });
        ASSERT_NE(record, records.end()) << change.what;
        EXPECT_EQ(record->displayVersion, change.version) << change.what;
    }
    EXPECT_EQ(watch->deliveries, 10);
    service.stopWatching();
    harness.release();
    QThreadPool::globalInstance()->waitForDone();
}

}  // namespace packageChangeDeparturesTest
}  // namespace vantry
