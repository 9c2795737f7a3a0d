#include "apps/AppsServiceTestSupport.h"

#include "app/services/VantryModel.h"
#include "apps/services/AppDisappearanceWatcher.h"
#include "apps/views/UpdatesListView.h"
#include "base/Text.h"
#include "model/services/MemoryState.h"
#include "monitoring/services/MonitoringCoordinator.h"
#include "overview/LinuxSoftwareUpdates.h"
#include "overview/services/OverviewState.h"
#include "processes/services/ProcessState.h"
#include "support/FileContents.h"
#include "support/FixtureAptState.h"
#include "support/HoldingRunner.h"
#include "ui/views/CollectionBrowser.h"
#include "ui/views/PageChrome.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <unistd.h>

namespace vantry {
namespace updatesFollowAptTest {
namespace {

constexpr const char* kList = "/var/lib/apt/lists/deb.fixture.invalid_dists_stable_main_binary-amd64_Packages";

using test::packagedApp;

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// What the page says at one moment: its subtitle and its sections' titles.
struct PageSays {
    std::string subtitle;
    std::vector<std::string> titles;
    std::string text() const {
        std::string all = subtitle;
        for (const auto& title : titles) all += " | " + title;
        return all;
    }
    bool saysUpToDate() const {
        return std::ranges::any_of(titles, [](const std::string& title) { return title.starts_with("Up to date"); });
    }
};

// A package state of the fixture's own that apt reads: "vtt6app", the
// package of the installed app "vtt6app Fixture", and one library, both
// installed at 1.0-1. The lists first offer the versions installed, so
// nothing is upgradable; `offerNewer` renames lists offering 1.1-1 into
// place, as apt's refresh does. The overview's reading over real apt, the
// apps service's check and the Updates page all over one model.
class UpdatesFollowApt : public ::testing::Test {
protected:
    void SetUp() override {
        if (::access("/usr/bin/apt", X_OK) != 0) GTEST_SKIP() << "apt is not installed";
        test::ensureApp();
        fixture = test::writeFixtureAptState(root.path(), 2, {"vtt6app"});
        newer = test::contentsOf(root / kList);
        // The installed build exactly: its version and its installed size.
        std::ofstream(root / kList) << replaced(replaced(newer, "Version: 1.1-1", "Version: 1.0-1"),
                                                "Installed-Size: 12", "Installed-Size: 10");
        systemRoot = std::make_unique<test::ScopedSystemRoot>(root.path());
        model.apps().setInstalled({packagedApp("vtt6app Fixture", "vtt6app"), packagedApp("Atlas", std::nullopt)});
    }

    void TearDown() override {
        apt->release();
        page.reset();
        coordinator.reset();
        harness.release();
    }

    void start(bool watch, bool updaters = true) {
        MonitoringCoordinatorParts parts;
        parts.memory = &model.memory();
        parts.process = &model.process();
        parts.overview = &model.overview();
        parts.defaults = PreferenceDomain::named("com.dunmarrow.vantry.tests.updates-follow-apt");
        parts.startupFreeBytes = [] { return std::optional<std::int64_t>(); };
        parts.productName = [] { return std::optional<std::string>("Fixture PC"); };
        // A change waits only as long as apt's last listing took.
        parts.updatesShare = 1;
        apt->hold = std::chrono::milliseconds(0);
        LinuxSoftwareUpdates::Parts reading;
        reading.runner = apt;
        parts.updates = std::make_shared<LinuxSoftwareUpdates>(std::move(reading));
        if (watch) {
            auto watcher = std::make_shared<AppDisappearanceWatcher>(std::chrono::milliseconds(200));
            watcher->holdDuringPackageRuns(root / "var/lib/dpkg");
            parts.packageStateWatch = watcher;
            parts.packageStateFolders = {root / "var/lib/apt/lists", root / "var/lib/dpkg"};
        }
        coordinator = std::make_unique<MonitoringCoordinator>(std::move(parts));

        harness.parts.apps = &model.apps();
        harness.parts.updateSources.packageManagers = [] { return PackageManagerScan{}; };
        harness.parts.updateSources.bundles = [] { return std::vector<InstalledBundle>{}; };
        harness.parts.updateSources.debianTools = [updaters] {
            if (!updaters) return std::optional<AppUpdateFeeds::LinuxUpdaters>();
            return std::optional(AppUpdateFeeds::LinuxUpdaters{"/usr/bin/pkexec", "/usr/bin/apt-get", ""});
        };
        harness.parts.readSystemUpdates = [this] { return coordinator->readUpdatesAgain(); };
        harness.service();

        page = std::make_unique<UpdatesListView>(model.apps());
        page->resize(900, 700);
        page->show();
        auto note = [this] { said.push_back(now()); };
        QObject::connect(&model.apps().updatesWaiting().reading(), &FactReadingSignals::changed, page.get(), note);
        QObject::connect(&model.apps(), &AppsState::updatesChanged, page.get(), note);
        QObject::connect(&model.apps(), &AppsState::updatesCheckingChanged, page.get(), note);

        coordinator->overviewSlowTick();
        harness.service().checkForUpdates();
        ASSERT_TRUE(harness.waitFor([&] { return model.apps().updatesChecked() && !coordinator->updatesReading(); }));
        ASSERT_TRUE(now().subtitle.starts_with("0 available")) << now().text();
        ASSERT_TRUE(now().saysUpToDate()) << now().text();
    }

    PageSays now() const {
        PageSays says;
        says.subtitle = PageChrome::of(page.get())->modifier().subtitle.value_or("");
        // A message page shows instead of the sections.
        if (!page->messageText().isEmpty()) says.titles.push_back(page->messageText().toStdString());
        else
            for (const auto& section : page->sections()) says.titles.push_back(section.title);
        return says;
    }

    void offerNewer() {
        const std::string partial = root / "var/lib/apt/lists/partial/Packages";
        std::ofstream(partial) << newer;
        ASSERT_EQ(std::rename(partial.c_str(), (root / kList).c_str()), 0);
    }

    std::string count() const { return std::to_string(fixture.packages.size()) + " available"; }

    // "Check updates" to its end, and the page's section of the system's packages then.
    const UpdateSection* systemAfterACheck() {
        harness.service().checkForUpdates();
        if (!harness.waitFor([&] { return !model.apps().updatesChecking(); })) return nullptr;
        const auto& sections = page->sections();
        const auto system = std::ranges::find(sections, std::string("system"), &UpdateSection::id);
        return system == sections.end() ? nullptr : &*system;
    }

    // The final page: the app's row carries its package's update, the other
    // package is the one system package, and the app is not up to date.
    void expectOneVerdictEach() const {
        const auto& sections = page->sections();
        std::map<std::string, std::vector<std::string>> listed;
        for (const auto& section : sections)
            for (const auto& entry : section.entries) listed[section.id].push_back(entry.name);
        EXPECT_EQ(listed["inplace"], (std::vector<std::string>{"vtt6app Fixture"}));
        EXPECT_EQ(listed["system"], (std::vector<std::string>{fixture.packages[1]}));
        EXPECT_EQ(listed["current"], (std::vector<std::string>{"Atlas"}));
        std::size_t items = 0;
        for (const auto& [id, names] : listed)
            if (id != "current") items += names.size();
        EXPECT_EQ(items, fixture.packages.size()) << "each waiting package is one item";
    }

    test::TempFolder root;
    test::FixtureAptState fixture;
    std::string newer;
    std::unique_ptr<test::ScopedSystemRoot> systemRoot;
    VantryModel model;
    test::TempFolder temp;
    test::AppsServiceHarness harness{temp};
    // apt itself, each run held while a test holds it.
    std::shared_ptr<test::HoldingRunner> apt = std::make_shared<test::HoldingRunner>(systemCommandRunner(), "apt");
    std::unique_ptr<MonitoringCoordinator> coordinator;
    std::unique_ptr<UpdatesListView> page;
    std::vector<PageSays> said;
};

// The fault seen: apt listed two upgradable packages while the page went on
// saying "0 available · Up to date". Now the lists renamed into place are
// noticed, the page says nothing is up to date until apt was read again,
// then says the new count; dpkg's status renamed into place is followed too.
TEST_F(UpdatesFollowApt, ListsChangingWithThePageOpenShowTheNewCountWithoutUpToDateBetween) {
    start(true);
    if (HasFatalFailure() || IsSkipped()) return;
    said.clear();
    // While apt is read again after the change, the page says it is checking.
    apt->hold = std::chrono::minutes(10);
    const int runs = apt->heldRuns();
    offerNewer();
    ASSERT_TRUE(harness.waitFor([&] { return apt->heldRuns() > runs; })) << "the change was not noticed";
    QApplication::processEvents();
    EXPECT_FALSE(now().saysUpToDate()) << now().text();
    EXPECT_TRUE(now().subtitle.starts_with("Checking")) << now().text();
    apt->release();
    ASSERT_TRUE(harness.waitFor([&] { return now().subtitle.starts_with(count()) && !coordinator->updatesReading(); }))
        << now().text();
    ASSERT_FALSE(said.empty());
    for (const PageSays& moment : said) {
        if (moment.subtitle.starts_with(count())) break;
        EXPECT_FALSE(moment.saysUpToDate()) << "before the new count: " << moment.text();
        EXPECT_FALSE(moment.subtitle.starts_with("0 available")) << "the old count after the lists changed";
    }
    expectOneVerdictEach();

    // dpkg's status renamed into place with the app's package at the offered
    // build, as an upgrade leaves it: the app is up to date, one package waits.
    const std::string status = test::contentsOf(root / "var/lib/dpkg/status");
    const auto firstEnd = status.find("\n\n");
    ASSERT_NE(firstEnd, std::string::npos);
    const std::string upgraded =
        replaced(replaced(status.substr(0, firstEnd), "Version: 1.0-1", "Version: 1.1-1"), "Installed-Size: 10",
                 "Installed-Size: 12") +
        status.substr(firstEnd);
    std::ofstream(root / "var/lib/dpkg/status-new") << upgraded;
    ASSERT_EQ(std::rename((root / "var/lib/dpkg/status-new").c_str(), (root / "var/lib/dpkg/status").c_str()), 0);
    const std::string one = std::to_string(fixture.packages.size() - 1) + " available";
    ASSERT_TRUE(harness.waitFor([&] { return now().subtitle.starts_with(one) && !coordinator->updatesReading(); }))
        << now().text();
    const auto current = std::ranges::find(page->sections(), std::string("current"), &UpdateSection::id);
    ASSERT_NE(current, page->sections().end());
    EXPECT_EQ(current->title, "Up to date \u00B7 2");
    EXPECT_EQ(std::ranges::find(page->sections(), std::string("inplace"), &UpdateSection::id), page->sections().end());
}

// "Check updates" reads the package system again: with nothing watching,
// the check ends only once apt's new answer is on the page.
TEST_F(UpdatesFollowApt, CheckUpdatesReadsThePackagesAgain) {
    start(false);
    if (HasFatalFailure() || IsSkipped()) return;
    offerNewer();
    QTest::qWait(300);
    EXPECT_TRUE(now().subtitle.starts_with("0 available")) << "nothing watches: the old reading stands";
    said.clear();
    page->checkButton()->click();  // reaches no service without the environment's
    harness.service().checkForUpdates();
    ASSERT_TRUE(harness.waitFor([&] { return !model.apps().updatesChecking(); }));
    EXPECT_TRUE(now().subtitle.starts_with(count())) << now().text();
    for (const PageSays& moment : said) {
        if (moment.subtitle.starts_with(count())) break;
        EXPECT_FALSE(moment.saysUpToDate()) << "while checking: " << moment.text();
    }
    expectOneVerdictEach();
}

// A listing apt cannot give (its lists damaged) is said on the page with
// apt's own reason, and no app the package system answers for is called up
// to date.
TEST_F(UpdatesFollowApt, AFailedListingIsSaidWithAptsReason) {
    start(false);
    if (HasFatalFailure() || IsSkipped()) return;
    std::ofstream(root / kList) << "Package: vtt6app\nVersion 1.1-1 with no colon\n\n";
    // apt's own words for the damage, from apt itself.
    const ShellResult apt =
        (*systemCommandRunner())("/usr/bin/apt", {"-o", "Dir=" + root.path() + "/", "list", "--upgradable"}, 45);
    ASSERT_NE(apt.exit, 0) << "apt read the damaged lists";
    std::string reason;
    for (std::string_view line : splitNonEmpty(apt.err, '\n'))
        if (line.starts_with("E: ")) reason = std::string(line.substr(3));
    ASSERT_FALSE(reason.empty()) << apt.err;

    const UpdateSection* system = systemAfterACheck();
    ASSERT_TRUE(system && system->subtitle) << now().text();
    const auto& sections = page->sections();
    EXPECT_NE(system->subtitle->find(reason), std::string::npos) << *system->subtitle;
    EXPECT_NE(system->subtitle->find("could not list the package updates"), std::string::npos) << *system->subtitle;
    for (const auto& section : sections)
        for (const auto& entry : section.entries)
            EXPECT_NE(entry.name, "vtt6app Fixture") << "the app's verdict was not read, in " << section.title;
    const auto current = std::ranges::find(sections, std::string("current"), &UpdateSection::id);
    ASSERT_NE(current, sections.end());
    EXPECT_EQ(current->title, "Up to date \u00B7 1");
}

// The packages apt itself lists as upgradable under the fixture's root,
// read from its own output: "<name>/<suites> <version> <arch> [...]".
std::set<std::string> aptUpgradable(const std::string& root) {
    const ShellResult apt =
        (*systemCommandRunner())("/usr/bin/apt", {"-o", "Dir=" + root + "/", "list", "--upgradable"}, 45);
    std::set<std::string> names;
    for (std::string_view line : splitNonEmpty(apt.out, '\n')) {
        const auto slash = line.find('/');
        if (slash != std::string_view::npos && line.find(" [upgradable from: ") != std::string_view::npos)
            names.emplace(line.substr(0, slash));
    }
    return names;
}

// A list of the fixture's source offering 1.1-1 of the packages named, the
// installed 1.0-1 of the others, as apt's refresh leaves it.
std::string listOffering(const std::vector<std::string>& packages, const std::set<std::string>& newer) {
    std::string list;
    for (std::size_t index = 0; index < packages.size(); ++index) {
        const bool offered = newer.contains(packages[index]);
        list += "Package: " + packages[index] + "\nPriority: optional\nSection: misc\nInstalled-Size: " +
                (offered ? "12" : "10") + "\nMaintainer: Ada <ada@fixture.invalid>\nArchitecture: amd64\nVersion: " +
                (offered ? "1.1-1" : "1.0-1") + "\nFilename: pool/main/" + packages[index] + "_1.1-1_amd64.deb\nSize: " +
                std::to_string(1'572'864 + index) + "\nDescription: a fixture package\n\n";
    }
    return list;
}

// With the page open, apt's lists are replaced again and again: at every
// reading the page publishes with a count, the packages it lists as waiting
// (an app's item for its package, the system's packages) are the count and
// are apt's own list, each once, and an app is up to date only when its
// package is not among them; what the browser shows is what the page lists.
TEST_F(UpdatesFollowApt, TheSectionsFollowAptsListAtEveryReading) {
    start(true);
    if (HasFatalFailure() || IsSkipped()) return;
    fixture = test::writeFixtureAptState(root.path(), 3, {"vtt6app"});
    std::ofstream(root / kList) << listOffering(fixture.packages, {});
    // The packages each publication lists as waiting, and its count.
    struct Moment {
        std::optional<std::size_t> count;
        std::vector<std::string> waiting;
        bool appUpToDate = false;
        std::vector<QString> browserIDs;
        std::vector<QString> sectionIDs;
    };
    std::vector<Moment> moments;
    auto note = [&] {
        Moment moment;
        const auto& waiting = model.apps().updatesWaiting();
        if (!waiting.reading().isCollecting() && !waiting.value().outdated) moment.count = waiting.value().all.size();
        for (const auto& section : page->sections()) {
            for (const auto& entry : section.entries) {
                moment.sectionIDs.push_back(QString::fromStdString(entry.id));
                if (section.id == "current") {
                    if (entry.name == "vtt6app Fixture") moment.appUpToDate = true;
                    continue;
                }
                if (entry.package) moment.waiting.push_back(entry.package->name);
                else if (entry.update) moment.waiting.push_back(WaitingUpdates::packageOf(*entry.update));
            }
        }
        if (page->browser()->isVisibleTo(page.get())) moment.browserIDs = page->browser()->listedIDs();
        moments.push_back(std::move(moment));
    };
    QObject::connect(&model.apps(), &AppsState::updatesChanged, page.get(), note);
    QObject::connect(&model.apps().updatesWaiting().reading(), &FactReadingSignals::changed, page.get(), [&] {
        QTimer::singleShot(0, page.get(), note);  // once the page has rebuilt
    });

    const std::vector<std::set<std::string>> steps{
        {"vtt6app", "lib-fixture-1"}, {"lib-fixture-1"}, {"vtt6app", "lib-fixture-1", "lib-fixture-2"}, {"vtt6app"}, {}};
    for (const auto& offered : steps) {
        const std::string partial = root / "var/lib/apt/lists/partial/Packages";
        std::ofstream(partial) << listOffering(fixture.packages, offered);
        ASSERT_EQ(std::rename(partial.c_str(), (root / kList).c_str()), 0);
        const std::set<std::string> apt = aptUpgradable(root.path());
        ASSERT_EQ(apt, offered) << "apt itself lists what the fixture offers";
        const std::string count = std::to_string(apt.size()) + " available";
        moments.clear();
        ASSERT_TRUE(harness.waitFor([&] {
            return now().subtitle.starts_with(count) && !coordinator->updatesReading() &&
                   !model.apps().updatesWaiting().value().outdated;
        })) << now().text();
        QTest::qWait(50);
        note();
        for (const Moment& moment : moments) {
            if (!moment.count) continue;
            std::vector<std::string> sorted = moment.waiting;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "one item per package";
            EXPECT_EQ(moment.waiting.size(), *moment.count) << "the count and the list";
            if (!moment.browserIDs.empty()) {
                EXPECT_EQ(moment.browserIDs, moment.sectionIDs) << "what the screen shows";
            }
        }
        const Moment& last = moments.back();
        ASSERT_TRUE(last.count);
        EXPECT_EQ(std::set<std::string>(last.waiting.begin(), last.waiting.end()), apt);
        EXPECT_EQ(last.appUpToDate, !apt.contains("vtt6app")) << "the app is up to date only when its package is";
        EXPECT_EQ(last.browserIDs, last.sectionIDs);
    }
}

// With nothing here to apply a Debian update (no pkexec), an app's package
// waiting is still one item: the package's, named by its app, and the app is
// not also up to date.
TEST_F(UpdatesFollowApt, WithNothingToApplyThemAnAppsPackageIsStillOneItem) {
    start(false, false);
    if (HasFatalFailure() || IsSkipped()) return;
    offerNewer();
    harness.service().checkForUpdates();
    ASSERT_TRUE(harness.waitFor([&] { return !model.apps().updatesChecking(); }));
    EXPECT_TRUE(now().subtitle.starts_with(count())) << now().text();
    std::map<std::string, std::vector<std::string>> listed;
    std::size_t waiting = 0;
    for (const auto& section : page->sections()) {
        for (const auto& entry : section.entries) {
            listed[section.id].push_back(entry.name);
            if (section.id != "current") ++waiting;
        }
    }
    EXPECT_EQ(std::set<std::string>(listed["system"].begin(), listed["system"].end()),
              (std::set<std::string>{"vtt6app Fixture", fixture.packages[1]}));
    EXPECT_EQ(listed["current"], (std::vector<std::string>{"Atlas"})) << "the app is its package's item";
    EXPECT_EQ(waiting, fixture.packages.size());
    EXPECT_TRUE(listed["inplace"].empty()) << "nothing here applies it";
}

// Two sources, one with no list (its fetch never succeeded): the page names
// it, and no app the package system answers for is up to date, while the
// other source's upgrade is listed.
TEST_F(UpdatesFollowApt, ASourceWithoutAListIsNamed) {
    start(false);
    if (HasFatalFailure() || IsSkipped()) return;
    std::ofstream(root / "etc/apt/sources.list")
        << "deb [trusted=yes] http://deb.fixture.invalid stable main\n"
        << "deb [trusted=yes] http://broken.fixture.invalid stable main\n";
    offerNewer();
    const UpdateSection* system = systemAfterACheck();
    ASSERT_TRUE(system && system->subtitle) << now().text();
    const auto& sections = page->sections();
    EXPECT_NE(system->subtitle->find("apt has no package list for http://broken.fixture.invalid stable"),
              std::string::npos)
        << *system->subtitle;
    EXPECT_EQ(system->subtitle->find("deb.fixture.invalid stable"), std::string::npos) << "the source that has its list";
    EXPECT_TRUE(now().subtitle.starts_with(count())) << now().text();
    for (const auto& section : sections) {
        if (section.id != "current") continue;
        for (const auto& entry : section.entries) EXPECT_NE(entry.app->owner, AppOwner::dpkg) << entry.name;
    }
}

}  // namespace
}  // namespace updatesFollowAptTest
}  // namespace vantry
