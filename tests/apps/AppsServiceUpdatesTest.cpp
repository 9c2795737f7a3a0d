#include "apps/AppsFixture.h"
#include "apps/AppsServiceTestSupport.h"

#include "model/StoredValues.h"
#include "support/HoldingRunner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <condition_variable>
#include <mutex>
#include <set>

namespace vantry {
namespace appsServiceUpdatesTest {
namespace {

using test::RecordedToast;
using test::TempFolder;
using ::testing::ElementsAre;

AppUpdate inPlace(std::string id, std::string name, std::string program) {
    AppUpdate update;
    update.id = std::move(id);
    update.name = std::move(name);
    update.inPlace = true;
    update.upgrade = {std::move(program), "upgrade", update.id};
    return update;
}

AppUpdate opening(std::string id, std::string name, std::optional<std::string> openPath) {
    AppUpdate update;
    update.id = std::move(id);
    update.name = std::move(name);
    update.openPath = std::move(openPath);
    return update;
}

std::vector<std::string> ids(const std::vector<AppUpdate>& updates) {
    std::vector<std::string> result;
    for (const auto& update : updates) result.push_back(update.id);
    return result;
}

// Stands in for the package systems' own record of the apps: every app is at
// 1.0 until an update of it exits 0, then at 2.0, as dpkg-query, flatpak
// info and brew read it. Every other run goes to the runner behind it.
class PackageDatabase final : public CommandRunner {
public:
    // `lands`: whether an update that exits 0 changes what is installed.
    explicit PackageDatabase(std::shared_ptr<CommandRunner> behind, bool lands = true)
        : behind_(std::move(behind)), lands_(lands) {}
    ShellResult run(const std::string& executable, const std::vector<std::string>& arguments,
                    std::optional<double> timeoutSeconds) override {
        const std::string version = [&] {
            std::lock_guard lock(mutex_);
            return updated_.contains(arguments.back()) ? "2.0" : "1.0";
        }();
        if (executable.ends_with("/dpkg-query") && arguments.front() == "-W") return {"ii " + version + "\n", "", 0};
        if (executable.ends_with("/flatpak") && arguments.front() == "info")
            return {"     Version: " + version + "\n", "", 0};
        if (executable.ends_with("/brew") && arguments.front() == "list") return {arguments.back() + " " + version + "\n", "", 0};
        ShellResult result = behind_->run(executable, arguments, timeoutSeconds);
        std::lock_guard lock(mutex_);
        if (result.succeeded() && lands_) updated_.insert(arguments.back());
        return result;
    }

private:
    std::shared_ptr<CommandRunner> behind_;
    bool lands_ = true;
    std::mutex mutex_;
    std::set<std::string> updated_;
};

// Holds every run until the test opens it, then answers as recorded.
class GatedRunner final : public CommandRunner {
public:
    test::FakeCommandRunner recorded;

    ShellResult run(const std::string& executable, const std::vector<std::string>& arguments,
                    std::optional<double> timeoutSeconds) override {
        std::unique_lock lock(mutex_);
        ++started_;
        opened_.notify_all();
        opened_.wait(lock, [&] { return open_; });
        lock.unlock();
        return recorded.run(executable, arguments, timeoutSeconds);
    }
    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    bool waitUntilStarted() {
        std::unique_lock lock(mutex_);
        return opened_.wait_for(lock, std::chrono::seconds(20), [&] { return started_ > 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
    int started_ = 0;
};

class AppsServiceUpdatesTest : public ::testing::Test {
protected:
    void TearDown() override { gate->open(); }

    TempFolder temp;
    test::AppsServiceHarness harness{temp};
    std::shared_ptr<GatedRunner> gate = std::make_shared<GatedRunner>();
};

TEST_F(AppsServiceUpdatesTest, ACheckPublishesTheSortedListWithoutIgnoredUpdates) {
    harness.apps.setIgnoredUpdates({"cask:ignored"});
    std::set<std::string> ignoredSeen;
    int scans = 0;
    harness.parts.updateSources.packageManagers = [&] {
        ++scans;
        PackageManagerScan scan;
        scan.updates = {inPlace("cask:zed", "zed", "/b"), inPlace("cask:ignored", "Ignored", "/b")};
        return scan;
    };
    harness.parts.updateSources.bundles = [] {
        InstalledBundle bundle;
        bundle.name = "Chat";
        bundle.path = "/Applications/Chat.app";
        bundle.shortVersion = "1.0";
        bundle.electronConfig = "provider: generic\nurl: https://u.example.com\n";
        return std::vector<InstalledBundle>{bundle};
    };
    harness.parts.updateSources.fetch = [](const AppFeedRequest&) -> QCoro::Task<std::optional<std::string>> {
        co_return std::string("version: 1.1\n");
    };
    harness.service().checkForUpdates();
    harness.service().checkForUpdates();  // one check at a time
    EXPECT_TRUE(harness.apps.updatesChecking());
    ASSERT_TRUE(harness.waitFor([&] { return harness.apps.updatesChecked(); }));
    EXPECT_FALSE(harness.apps.updatesChecking());
    EXPECT_EQ(scans, 1);
    EXPECT_THAT(ids(harness.apps.updates()), ElementsAre("cask:zed", "electron:/Applications/Chat.app"));
    EXPECT_TRUE(harness.toasts.empty());
}

TEST_F(AppsServiceUpdatesTest, UpdatingOneAppInPlace) {
    harness.parts.commands = std::make_shared<PackageDatabase>(gate);
    gate->recorded.answer("/opt/brew", {"upgrade", "cask:a"}, test::output(""));
    gate->recorded.answer("/opt/brew", {"upgrade", "cask:b"}, ShellResult{"", "Error: download failed", 1});
    const AppUpdate a = inPlace("cask:a", "Alpha", "/opt/brew");
    const AppUpdate b = inPlace("cask:b", "Beta", "/opt/brew");
    harness.apps.setUpdates({a, b, a});

    harness.service().updateApp(a);
    EXPECT_EQ(harness.apps.busy().at("cask:a"), "Updating");
    gate->open();
    ASSERT_TRUE(harness.waitFor([&] { return harness.toasts.size() == 1; }));
    EXPECT_EQ(harness.toasts[0], (RecordedToast{"Updated Alpha to 2.0.", ToastStyle::success, "arrow.down.circle"}));
    EXPECT_THAT(ids(harness.apps.updates()), ElementsAre("cask:b"));  // both entries with its id gone
    EXPECT_TRUE(harness.apps.busy().empty());
    EXPECT_EQ(gate->recorded.calls()[0].timeoutSeconds, std::optional<double>(120));

    harness.service().updateApp(b);
    ASSERT_TRUE(harness.waitFor([&] { return harness.toasts.size() == 2; }));
    EXPECT_EQ(harness.toasts[1], (RecordedToast{"Beta is still at 1.0 — brew could not update Beta.", ToastStyle::error, std::nullopt}));
    EXPECT_THAT(ids(harness.apps.updates()), ElementsAre("cask:b"));  // kept, to try again
    EXPECT_TRUE(harness.apps.busy().empty());
}

// A Debian app's update that ran to its end leaves the list only once the
// package system, read again, no longer lists its package: one reading
// says both the package and its app.
TEST_F(AppsServiceUpdatesTest, ADebianAppsUpdateLeavesWhenThePackageSystemSaysSo) {
    InstalledApp app("/usr/share/applications/tiler.desktop", "Tiler", "/usr/share/applications/tiler.desktop",
                     std::nullopt, "1.0-1", 0, 0, {}, std::nullopt, std::nullopt, false, false, "", false, std::nullopt);
    app.owner = AppOwner::dpkg;
    app.package = "tiler";
    harness.apps.setInstalled({app});
    const PendingUpdate package{"tiler", "1.1-1", "apt:tiler", true, std::nullopt, "1.0-1"};
    harness.apps.updatesWaiting().setSystemUpdates({package});
    int systemReads = 0;
    harness.parts.readSystemUpdates = [&]() -> QCoro::Task<> {
        ++systemReads;
        co_return;
    };
    harness.parts.updateSources.packageManagers = [] { return PackageManagerScan{}; };
    harness.parts.updateSources.bundles = [] { return std::vector<InstalledBundle>{}; };
    harness.parts.updateSources.debianTools = [] {
        return std::optional(AppUpdateFeeds::LinuxUpdaters{"/usr/bin/pkexec", "/usr/bin/apt-get", ""});
    };
    harness.parts.commands = std::make_shared<PackageDatabase>(gate);
    gate->recorded.answerAny("/usr/bin/pkexec", test::output("Setting up tiler (1.1-1) ...\n"));
    harness.service().checkForUpdates();
    ASSERT_TRUE(harness.waitFor([&] { return harness.apps.updatesChecked(); }));
    EXPECT_EQ(systemReads, 1) << "the check reads the package system again";
    ASSERT_THAT(ids(harness.apps.updates()), ElementsAre("dpkg:tiler"));

    gate->open();
    harness.service().updateApp(harness.apps.updates()[0]);
    ASSERT_TRUE(harness.waitFor([&] { return harness.toasts.size() == 1; }));
    EXPECT_EQ(systemReads, 2) << "dpkg's status is read back";
    EXPECT_THAT(ids(harness.apps.updates()), ElementsAre("dpkg:tiler")) << "until the reading answers";
    harness.apps.updatesWaiting().setSystemUpdates({});
    EXPECT_TRUE(harness.apps.updates().empty());
}

// An updater that exits 0 while the package system still lists the old
// version did not update it: the app stays listed and the toast says what
// was read back, for apt behind the prompt and for flatpak alike.
TEST_F(AppsServiceUpdatesTest, AnUpdateThatExitsZeroButLeavesTheOldVersionStaysListed) {
    using Line = std::vector<std::string>;
    const std::vector<std::pair<Line, std::string>> cases{
        {{"/usr/bin/pkexec", "/usr/bin/apt-get", "install", "--only-upgrade", "-y", "gimp"},
         "Gimp is still at 1.0 — apt-get finished without changing it."},
        {{"/usr/bin/flatpak", "update", "-y", "--user", "org.gimp.GIMP"},
         "Gimp is still at 1.0 — flatpak finished without changing it."},
    };
    for (const auto& [upgrade, said] : cases) {
        TempFolder folder;
        test::AppsServiceHarness h(folder);
        AppUpdate update = inPlace("gimp", "Gimp", upgrade.front());
        update.upgrade = upgrade;
        h.commands->answer(upgrade.front(), Line(upgrade.begin() + 1, upgrade.end()), test::output("Done.\n"));
        h.parts.commands = std::make_shared<PackageDatabase>(h.commands, false);
        h.apps.setUpdates({update});
        h.service().updateApp(update);
        ASSERT_TRUE(h.waitFor([&] { return h.toasts.size() == 1; }));
        EXPECT_EQ(h.toasts[0], (RecordedToast{said, ToastStyle::error, std::nullopt}));
        EXPECT_THAT(ids(h.apps.updates()), ElementsAre("gimp"));
    }
}

// Only an app that is there or a web address over https is opened; when
// nothing opened, the toast says so.
TEST_F(AppsServiceUpdatesTest, AnAppThatUpdatesItselfIsOpened) {
    const std::string app = temp.mkdir("Applications/A.app");
    struct Case {
        std::optional<std::string> openPath;
        std::optional<QUrl> opened;
        bool answers;  // what opening reports
    };
    const std::vector<Case> cases = {
        {app, QUrl::fromLocalFile(QString::fromStdString(app)), true},
        {"https://example.org/download", QUrl(QStringLiteral("https://example.org/download")), true},
        {"https://example.org/download", QUrl(QStringLiteral("https://example.org/download")), false},
        {"macappstore://showUpdatesPage", std::nullopt, true},
        {"http://example.org/download", std::nullopt, true},
        {"file:///bin/sh", std::nullopt, true},
        {temp / "Applications/Gone.app", std::nullopt, true},
        {"relative/A.app", std::nullopt, true},
        {"bad://%zz", std::nullopt, true},
        {std::nullopt, std::nullopt, true},
    };
    for (const auto& test : cases) {
        harness.opened.clear();
        harness.toasts.clear();
        harness.parts.openURL = [&](const QUrl& url) {
            harness.opened.push_back(url);
            return test.answers;
        };
        harness.release();
        harness.apps.setUpdates({opening("electron:/A", "A", test.openPath)});
        harness.service().updateApp(harness.apps.updates()[0]);
        const std::string label = test.openPath.value_or("(none)");
        if (test.opened) {
            EXPECT_EQ(harness.opened, std::vector<QUrl>{*test.opened}) << label;
        } else {
            EXPECT_TRUE(harness.opened.empty()) << label;
        }
        ASSERT_EQ(harness.toasts.size(), 1u) << label;
        if (test.opened && test.answers) {
            EXPECT_EQ(harness.toasts[0],
                      (RecordedToast{"Opened A — finish the update in its own updater.", ToastStyle::info, std::nullopt}));
        } else {
            EXPECT_EQ(harness.toasts[0], (RecordedToast{"Couldn't open A — update it from its own updater.",
                                                        ToastStyle::error, std::nullopt}))
                << label;
        }
        EXPECT_EQ(harness.apps.updates().size(), 1u);  // stays listed
    }
    EXPECT_TRUE(harness.commands->calls().empty());
}

TEST_F(AppsServiceUpdatesTest, UpdatingAllRunsOneAfterAnotherAndSkipsBusyOnes) {
    harness.parts.commands = std::make_shared<PackageDatabase>(gate);
    gate->recorded.answer("/u/brew", {"upgrade", "a"}, test::output(""));
    gate->recorded.answer("/u/brew", {"upgrade", "b"}, test::output(""));
    harness.apps.setUpdates({inPlace("a", "A", "/u/brew"), opening("feed", "F", "/x"), inPlace("b", "B", "/u/brew")});
    harness.apps.setBusy("b", "Updating");  // already being updated on its own

    harness.service().updateAll();
    EXPECT_EQ(harness.apps.busy().at("a"), "Updating");
    gate->open();
    ASSERT_TRUE(harness.waitFor([&] { return !harness.toasts.empty(); }));
    EXPECT_EQ(harness.toasts[0], (RecordedToast{"Updated 1 app", ToastStyle::success, "arrow.down.circle"}));
    EXPECT_THAT(ids(harness.apps.updates()), ElementsAre("feed", "b"));
    ASSERT_EQ(gate->recorded.calls().size(), 1u);

    // Nothing left to do in place but the busy one: nothing happens.
    harness.service().updateAll();
    QTest::qWait(20);
    EXPECT_EQ(harness.toasts.size(), 1u);
}

TEST_F(AppsServiceUpdatesTest, TheSummaryOfUpdatingAll) {
    struct Case {
        std::vector<int> exits;
        RecordedToast expected;
    };
    const Case cases[] = {
        {{1}, {"App0 is still at 1.0 — brew could not update App0.", ToastStyle::error, std::nullopt}},
        {{1, 1, 1}, {"Couldn't update any of the 3 apps", ToastStyle::error, std::nullopt}},
        {{0, 1, 0, 1}, {"Updated 2, but 2 couldn't update: App1, App3", ToastStyle::error, std::nullopt}},
        {{0, 0}, {"Updated 2 apps", ToastStyle::success, "arrow.down.circle"}},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        test::AppsServiceHarness h(folder);
        h.parts.commands = std::make_shared<PackageDatabase>(h.commands);
        std::vector<AppUpdate> updates;
        for (std::size_t index = 0; index < c.exits.size(); ++index) {
            const std::string id = "id" + std::to_string(index);
            updates.push_back(inPlace(id, "App" + std::to_string(index), "/u/brew"));
            h.commands->answer("/u/brew", {"upgrade", id}, ShellResult{"", "", c.exits[index]});
        }
        h.apps.setUpdates(updates);
        h.service().updateAll();
        ASSERT_TRUE(h.waitFor([&] { return !h.toasts.empty(); }));
        EXPECT_EQ(h.toasts.front(), c.expected);
        std::vector<std::string> order;
        for (const auto& call : h.commands->calls()) order.push_back(call.arguments.back());
        EXPECT_EQ(order.size(), c.exits.size());
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
        EXPECT_TRUE(h.apps.busy().empty());
    }
}

// Ending a run behind the administrator prompt early cannot stop what runs
// as root; it only cuts its pipes, and dpkg then dies half done.
TEST_F(AppsServiceUpdatesTest, AnUpdateBehindTheAdministratorPromptIsAwaitedToItsEnd) {
    using Line = std::vector<std::string>;
    struct Case {
        Line upgrade;
        std::optional<double> limit;
    };
    const std::vector<Case> cases{
        {{"/usr/bin/pkexec", "/usr/bin/apt-get", "-o", "Dpkg::Options::=--force-confdef", "-o",
          "Dpkg::Options::=--force-confold", "install", "--only-upgrade", "--no-remove", "-y", "gimp"},
         std::nullopt},
        {{"/usr/bin/flatpak", "update", "-y", "--user", "org.gnome.Calculator"}, 120.0},
        {{"/opt/homebrew/bin/brew", "upgrade", "--cask", "zed"}, 120.0},
        {{"/opt/pkexec/brew", "upgrade", "--cask", "zed"}, 120.0},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        test::AppsServiceHarness h(folder);
        AppUpdate update = inPlace("x", "X", c.upgrade.front());
        update.upgrade = c.upgrade;
        const Line arguments(c.upgrade.begin() + 1, c.upgrade.end());
        h.commands->answer(c.upgrade.front(), arguments, ShellResult{"", "", 1});
        h.parts.commands = std::make_shared<PackageDatabase>(h.commands);
        h.apps.setUpdates({update});
        h.service().updateApp(update);
        ASSERT_TRUE(h.waitFor([&] { return h.toasts.size() == 1; }));
        h.service().updateAll();
        ASSERT_TRUE(h.waitFor([&] { return h.toasts.size() == 2; }));
        const auto calls = h.commands->calls();
        ASSERT_EQ(calls.size(), 2u);
        for (const auto& call : calls) {
            EXPECT_EQ(call.executable, c.upgrade.front());
            EXPECT_EQ(call.arguments, arguments);
            EXPECT_EQ(call.timeoutSeconds, c.limit) << c.upgrade.front();
        }
    }
}

// An update whose program takes long says on its row what it waits for,
// within 4 s; its limit, where it has one, is said when it runs out; one
// that answers at once never says it waits. A table over an update as the
// user and one behind the administrator prompt, each alone and among all.
TEST_F(AppsServiceUpdatesTest, AnUpdateHeldLongSaysOnItsRowWhatItWaitsFor) {
    using Line = std::vector<std::string>;
    struct Case {
        const char* name;
        Line upgrade;
        std::string held;
        std::string waiting;
        std::optional<std::string> timedOut;  // none: awaited to its end
    };
    const Case cases[] = {
        {"flatpak as the user", {"/usr/bin/flatpak", "update", "-y", "--user", "org.gnome.Calculator"}, "flatpak",
         "Waiting for flatpak to update Calculator\u2026", "Calculator is still at 1.0 — flatpak took longer than 2 seconds to update Calculator."},
        {"apt-get behind the prompt", {"/usr/bin/pkexec", "/usr/bin/apt-get", "install", "--only-upgrade", "-y", "gimp"},
         "pkexec", "Waiting for the administrator prompt, then for apt-get to update Calculator\u2026", std::nullopt},
    };
    using Run = test::HoldingRunner::Run;
    for (const Case& c : cases) {
        for (const bool all : {false, true}) {
            for (Run run : test::HoldingRunner::kRuns) {
                SCOPED_TRACE(std::string(c.name) + (all ? ", among all" : ", alone") +
                             test::HoldingRunner::named(run));
                if (run == Run::pastItsLimit && !c.timedOut) continue;
                TempFolder folder;
                test::AppsServiceHarness h(folder);
                AppUpdate update = inPlace("calculator", "Calculator", c.upgrade.front());
                update.upgrade = c.upgrade;
                h.commands->answer(c.upgrade.front(), Line(c.upgrade.begin() + 1, c.upgrade.end()), ShellResult{"", "", 0});
                auto holding = std::make_shared<test::HoldingRunner>(h.commands, c.held);
                holding->holdFor(run);
                h.parts.commands = std::make_shared<PackageDatabase>(holding);
                h.parts.timings.upgradeSeconds = 2;
                h.apps.setUpdates({update});
                std::vector<std::string> said;
                QObject::connect(&h.apps, &AppsState::busyChanged, [&] {
                    if (auto found = h.apps.busy().find(update.id); found != h.apps.busy().end() && found->second != "Updating")
                        said.push_back(found->second);
                });
                if (all) {
                    h.service().updateAll();
                } else {
                    h.service().updateApp(update);
                }
                if (run == Run::held) {
                    ASSERT_TRUE(QTest::qWaitFor([&] { return !said.empty(); }, 4'000));
                    EXPECT_EQ(h.apps.busy().at(update.id), c.waiting);
                    holding->release();
                    ASSERT_TRUE(h.waitFor([&] { return !h.toasts.empty(); }));
                    EXPECT_EQ(h.toasts.front().style, ToastStyle::success) << h.toasts.front().text;
                    EXPECT_FALSE(h.apps.busy().contains(update.id));
                } else if (run == Run::pastItsLimit) {
                    ASSERT_TRUE(h.waitFor([&] { return !h.toasts.empty(); }));
                    EXPECT_EQ(h.toasts.front().text, *c.timedOut);
                } else {
                    ASSERT_TRUE(h.waitFor([&] { return !h.toasts.empty(); }));
                    QTest::qWait(static_cast<int>(kWaitSaidAfterSeconds * 1000) + 300);
                    EXPECT_EQ(said.size(), 0u) << "a quick update said it waits";
                }
                holding->release();
                h.release();
                QThreadPool::globalInstance()->waitForDone();
            }
        }
    }
}

TEST_F(AppsServiceUpdatesTest, AnUpdateWithoutAProgramFails) {
    AppUpdate broken = inPlace("x", "X", "relative/brew");
    EXPECT_FALSE(AppsService::runUpgrade(*harness.commands, broken).succeeded());
    broken.upgrade.clear();
    EXPECT_FALSE(AppsService::runUpgrade(*harness.commands, broken).succeeded());
    EXPECT_TRUE(harness.commands->calls().empty());
}

TEST_F(AppsServiceUpdatesTest, IgnoringIsRememberedForGood) {
    harness.apps.setIgnoredUpdates({"old"});
    harness.apps.setUpdates({inPlace("cask:a", "A", "/b"), opening("feed", "F", "/x"), inPlace("cask:a", "A", "/b")});
    harness.service().ignoreUpdate(harness.apps.updates()[0]);
    EXPECT_THAT(ids(harness.apps.updates()), ElementsAre("feed"));
    EXPECT_EQ(harness.apps.ignoredUpdates(), (std::set<std::string>{"cask:a", "old"}));
    harness.defaults->reloadForTesting();
    auto stored = storedStringArray(*harness.defaults, AppsService::kIgnoredUpdatesKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ(std::set<std::string>(stored->begin(), stored->end()), (std::set<std::string>{"cask:a", "old"}));
}

TEST_F(AppsServiceUpdatesTest, AResultArrivingAfterTheServiceIsGoneChangesNothing) {
    harness.parts.commands = gate;
    gate->recorded.answer("/u", {"upgrade", "a"}, test::output(""));
    harness.apps.setUpdates({inPlace("a", "A", "/u")});
    harness.service().updateApp(harness.apps.updates()[0]);
    ASSERT_TRUE(gate->waitUntilStarted());
    // The service's end waits for the upgrade under way, let go meanwhile.
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        gate->open();
    });
    harness.release();
    EXPECT_EQ(gate->recorded.calls().size(), 1u);
    opener.join();
    QTest::qWait(50);
    EXPECT_TRUE(harness.toasts.empty());
    EXPECT_EQ(harness.apps.updates().size(), 1u);
    EXPECT_EQ(harness.apps.busy().count("a"), 1u);  // left as it was
}

}  // namespace
}  // namespace appsServiceUpdatesTest
}  // namespace vantry
