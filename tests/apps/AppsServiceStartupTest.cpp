#include "apps/AppsServiceTestSupport.h"
#include "apps/LoginItems.h"
#include "base/Text.h"
#include "helper/FakeHelperServer.h"
#include "helper/HelperTestSupport.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "apps/views/StartupListView.h"
#include "support/HoldingRunner.h"
#include "model/services/AppServices.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/ToggleSwitch.h"

#include <QStackedWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <mutex>

namespace vantry {
namespace appsServiceStartupTest {
namespace {

using test::RecordedToast;
using test::TempFolder;
using ::testing::ElementsAre;

constexpr const char* kSystemctl = "/usr/bin/systemctl";
constexpr const char* kPkexec = "/usr/bin/pkexec";

// The tools a session answers with, as recorded from systemctl: units keep
// an enabled state that enable and disable change.
class SessionTools final : public CommandRunner {
public:
    std::map<std::string, std::string> unitStates;  // unit -> is-enabled word
    bool promptRefused = false;
    // enable and disable exit 1 and change nothing.
    bool switchesFail = false;

    ShellResult run(const std::string& executable, const std::vector<std::string>& arguments,
                    std::optional<double>) override {
        std::lock_guard lock(mutex_);
        calls_.push_back(executable + " " + joinedWith(arguments, " "));
        if (executable == "/bin/sh" && arguments.size() == 4) {
            const std::string& name = arguments[3];
            if (name == "systemctl") return {std::string(kSystemctl) + "\n", "", 0};
            if (name == "pkexec") return {std::string(kPkexec) + "\n", "", 0};
            return {"", "", 1};
        }
        if (executable == kPkexec) {
            if (promptRefused) return {"", "Error executing command as another user: Not authorized", 127};
            std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
            return systemctl(rest);
        }
        if (executable == kSystemctl) {
            std::vector<std::string> rest = arguments;
            if (!rest.empty() && rest.front() == "--user") rest.erase(rest.begin());
            return systemctl(rest);
        }
        return {"", "No such file or directory", -1};
    }

    std::vector<std::string> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    ShellResult systemctl(const std::vector<std::string>& arguments) {
        const std::string& verb = arguments.at(0);
        const std::string& unit = arguments.back();
        if (verb == "is-enabled") return {unitStates[unit] + "\n", "", unitStates[unit] == "enabled" ? 0 : 1};
        if (switchesFail) return {"", "", 1};
        unitStates[unit] = verb == "enable" ? "enabled" : "disabled";
        return {"", "", 0};
    }

    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
};

class AppsServiceStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.parts.commands = tools;
        userUnits = temp.mkdir("home/.config/systemd/user");
        systemUnits = temp.mkdir("etc/systemd/system");
        userAutostart = temp.mkdir("home/.config/autostart");
        temp.mkdir("etc/xdg/autostart");
    }

    void addUserUnit(const std::string& name, const std::string& state) {
        temp.write("home/.config/systemd/user/" + name, "[Service]\nExecStart=/usr/bin/sync-tool\n");
        tools->unitStates[name] = state;
    }
    void addSystemUnit(const std::string& name, const std::string& state) {
        temp.write("etc/systemd/system/" + name, "[Service]\nExecStart=/opt/backup/run\n");
        tools->unitStates[name] = state;
    }

    // Reads the startup list and waits until it is published.
    void readList() {
        harness.service().readStartupItems();
        ASSERT_TRUE(harness.waitFor([&] { return harness.apps.startupScanned(); }));
    }

    const BTMItem& item(const std::string& name) const {
        for (const auto& entry : harness.apps.startupItems()) {
            if (entry.name == name) return entry;
        }
        throw std::runtime_error("not listed: " + name);
    }

    TempFolder temp;
    test::AppsServiceHarness harness{temp};
    std::shared_ptr<SessionTools> tools = std::make_shared<SessionTools>();
    std::string userUnits;
    std::string systemUnits;
    std::string userAutostart;
};

TEST_F(AppsServiceStartupTest, TheSessionsStartupItemsAreRead) {
    addUserUnit("sync.service", "enabled");
    addSystemUnit("backup.timer", "disabled");
    temp.write("home/.config/autostart/tray.desktop", "[Desktop Entry]\nName=Tray\nExec=tray\n");
    readList();
    EXPECT_FALSE(harness.apps.startupScanning());
    EXPECT_TRUE(harness.apps.startupReadable());  // read from the session's own folders, no helper needed
    ASSERT_EQ(harness.apps.startupItems().size(), 3u);
    EXPECT_TRUE(item("sync.service").enabled);
    EXPECT_FALSE(item("backup.timer").enabled);
    EXPECT_EQ(item("Tray").section, BTMItem::Section::openAtLogin);
    EXPECT_EQ(harness.apps.backgroundServices().size(), 2u);
}

TEST_F(AppsServiceStartupTest, AUserUnitIsSwitchedAndTheListReadAfterwards) {
    addUserUnit("sync.service", "enabled");
    readList();
    const auto before = tools->calls().size();
    harness.service().setBackgroundItem(item("sync.service"), false);
    ASSERT_TRUE(harness.waitFor([&] { return !item("sync.service").enabled; }));
    EXPECT_TRUE(harness.toasts.empty());
    const auto calls = tools->calls();
    // The switch, then the listing again with the new state.
    const auto switched = std::find(calls.begin() + before, calls.end(),
                                    std::string(kSystemctl) + " --user disable --now -- sync.service");
    ASSERT_NE(switched, calls.end());
    EXPECT_NE(std::find(switched, calls.end(), std::string(kSystemctl) + " --user is-enabled -- sync.service"),
              calls.end());
    EXPECT_FALSE(harness.apps.backgroundServices().front().enabled);
}

TEST_F(AppsServiceStartupTest, ASystemUnitGoesThroughThePrompt) {
    addSystemUnit("backup.service", "enabled");
    readList();
    harness.service().setBackgroundItem(item("backup.service"), false);
    ASSERT_TRUE(harness.waitFor([&] { return !item("backup.service").enabled; }));
    const auto calls = tools->calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(),
                        std::string(kPkexec) + " " + kSystemctl + " disable --now -- backup.service"),
              calls.end());

    tools->promptRefused = true;
    harness.service().setStartupItem(harness.apps.backgroundServices().front(), true);
    ASSERT_TRUE(harness.waitFor([&] { return !harness.toasts.empty(); }));
    EXPECT_EQ(harness.toasts[0],
              (RecordedToast{"That isn't permitted here, so nothing was switched.", ToastStyle::error, std::nullopt}));
}

TEST_F(AppsServiceStartupTest, UnexpectedNamesAndTheSystemsUnitsAreRefused) {
    StartupItem odd;
    odd.label = "bad name.service";
    odd.path = userUnits + "/bad name.service";
    harness.service().setStartupItem(odd, false);
    StartupItem own;
    own.label = "com.vantry.bellows.socket";
    own.path = systemUnits + "/com.vantry.bellows.socket";
    own.kind = StartupItem::Kind::daemon;
    harness.service().setStartupItem(own, true);
    ASSERT_EQ(harness.toasts.size(), 2u);
    EXPECT_EQ(harness.toasts[0], (RecordedToast{"Refusing to disable a service with an unexpected name.",
                                               ToastStyle::error, std::nullopt}));
    EXPECT_EQ(harness.toasts[1].text, "Refusing to enable a service with an unexpected name.");
    QTest::qWait(20);
    EXPECT_TRUE(tools->calls().empty());
}

TEST_F(AppsServiceStartupTest, AnAutostartEntryIsSwitchedThroughTheUsersFolder) {
    temp.write("etc/xdg/autostart/sync.desktop", "[Desktop Entry]\nName=Sync\nExec=sync\n");
    readList();
    harness.service().setBackgroundItem(item("Sync"), false);
    ASSERT_TRUE(harness.waitFor([&] { return !item("Sync").enabled; }));
    EXPECT_EQ(harness.toasts.at(0), (RecordedToast{"Sync won't open at login anymore.", ToastStyle::success, std::nullopt}));
    EXPECT_THAT(readWholeFile(userAutostart + "/sync.desktop").value_or(""), ::testing::HasSubstr("Hidden=true"));
    EXPECT_EQ(readWholeFile(temp / "etc/xdg/autostart/sync.desktop").value_or(""),
              "[Desktop Entry]\nName=Sync\nExec=sync\n");

    harness.service().setBackgroundItem(item("Sync"), true);
    ASSERT_TRUE(harness.waitFor([&] { return item("Sync").enabled; }));
    EXPECT_FALSE(std::filesystem::exists(userAutostart + "/sync.desktop"));  // our override went away
    EXPECT_EQ(harness.toasts.size(), 1u);
}

// An item its own app manages opens that app, else its own entry, else
// nothing: never another system's settings address.
TEST_F(AppsServiceStartupTest, AnEntryManagedByItsAppOpensThatAppOrItsOwnEntry) {
    BTMItem bare;
    bare.name = "Cloud Helper";
    BTMItem withEntry = bare;
    withEntry.plistPath = "/Library/LaunchAgents/unknown.plist";
    BTMItem withApp = withEntry;
    withApp.appPath = "/usr/share/applications/cloud-helper.desktop";
    const struct {
        const char* name;
        BTMItem item;
        std::optional<QString> opened;
    } cases[] = {
        {"no entry, no app", bare, std::nullopt},
        {"its own entry", withEntry, QStringLiteral("file:///Library/LaunchAgents/unknown.plist")},
        {"its app first", withApp, QStringLiteral("file:///usr/share/applications/cloud-helper.desktop")},
    };
    for (const auto& c : cases) {
        harness.opened.clear();
        harness.toasts.clear();
        harness.service().setBackgroundItem(c.item, true);
        ASSERT_EQ(harness.toasts.size(), 1u) << c.name;
        EXPECT_EQ(harness.toasts[0], (RecordedToast{"“Cloud Helper” is managed by its own app. Turn it off in that "
                                                   "app's own settings.",
                                                   ToastStyle::info, std::nullopt}))
            << c.name;
        if (c.opened) {
            ASSERT_EQ(harness.opened.size(), 1u) << c.name;
            EXPECT_EQ(harness.opened[0].toString(), *c.opened) << c.name;
        } else {
            EXPECT_TRUE(harness.opened.empty()) << c.name;
        }
        for (const QUrl& url : harness.opened) EXPECT_NE(url.scheme(), QStringLiteral("x-apple.systempreferences"));
    }
}

// No launchd runs here: a property list is listed but neither the helper
// nor a tool is asked to switch it, and the switch says it failed.
TEST_F(AppsServiceStartupTest, ALaunchdPropertyListIsNeverSwitched) {
    temp.write("root/Library/LaunchDaemons/com.example.d.plist", "x");
    StartupItem daemonItem;
    daemonItem.label = "com.example.d";
    daemonItem.path = "/Library/LaunchDaemons/com.example.d.plist";
    daemonItem.kind = StartupItem::Kind::daemon;
    StartupItem agentItem = daemonItem;
    agentItem.label = "com.example.a";
    agentItem.path = temp / "home/Library/LaunchAgents/com.example.a.plist";
    agentItem.kind = StartupItem::Kind::userAgent;

    test::FakeHelperServer server(temp, [](const DaemonRequest&) {
        return test::FakeHelperServer::Action{test::FakeHelperServer::Action::reply, nlohmann::json{{"ok", true}}};
    });
    auto registration = std::make_shared<test::FakeRegistration>();
    FanDaemon daemon(test::endpointAt(server.path()), registration);
    harness.parts.fanDaemon = &daemon;
    harness.power.setHelperReachable(true);

    harness.service().setStartupItem(daemonItem, false);
    ASSERT_TRUE(harness.waitFor([&] { return harness.toasts.size() == 1; }));
    harness.service().setStartupItem(agentItem, true);
    ASSERT_TRUE(harness.waitFor([&] { return harness.toasts.size() == 2; }));
    EXPECT_EQ(harness.toasts[0], (RecordedToast{"Couldn't disable com.example.d.", ToastStyle::error, std::nullopt}));
    EXPECT_EQ(harness.toasts[1], (RecordedToast{"Couldn't enable com.example.a.", ToastStyle::error, std::nullopt}));
    EXPECT_TRUE(server.requests().empty());
    for (const auto& call : tools->calls()) {
        EXPECT_THAT(call, ::testing::Not(::testing::AnyOf(::testing::HasSubstr("pkexec"),
                                                          ::testing::HasSubstr(" enable "),
                                                          ::testing::HasSubstr(" disable "))));
    }
}

// Only the session's autostart entries are login items: another item is
// not removed and nothing is run for it.
TEST_F(AppsServiceStartupTest, ALoginItemThatIsNoAutostartEntryIsNotRemoved) {
    harness.service().removeLoginItem(LoginItem{"Tool", "Tool", "/Applications/Tool.app", true, false});
    ASSERT_TRUE(harness.waitFor([&] { return !harness.toasts.empty(); }));
    EXPECT_EQ(harness.toasts[0],
              (RecordedToast{"Couldn't remove Tool from the startup apps.", ToastStyle::error, std::nullopt}));
    QTest::qWait(20);
    EXPECT_TRUE(tools->calls().empty());
}

TEST_F(AppsServiceStartupTest, TheDesktopsOwnEntriesAreNeverSwitched) {
    const std::string path = temp.write("etc/xdg/autostart/gnome-keyring-ssh.desktop",
                                        "[Desktop Entry]\nName=SSH Key Agent\nX-GNOME-Autostart-Phase=PreDisplayServer\n");
    readList();
    EXPECT_TRUE(harness.apps.startupItems().empty());  // not listed for switching
    harness.service().removeLoginItem(LoginItem{path, "SSH Key Agent", path, true, true});
    ASSERT_TRUE(harness.waitFor([&] { return !harness.toasts.empty(); }));
    EXPECT_EQ(harness.toasts[0].text, "Couldn't remove SSH Key Agent from the startup apps.");
    EXPECT_FALSE(std::filesystem::exists(userAutostart + "/gnome-keyring-ssh.desktop"));
}

// A switch whose program takes long says on its own row what it waits for,
// within 4 s of the press; its limit, where it has one, is said when it runs
// out; a switch that answers at once never says it waits. A table over the
// two ways a unit is switched.
TEST_F(AppsServiceStartupTest, ASwitchHeldLongSaysOnItsRowWhatItWaitsFor) {
    struct Case {
        const char* name;
        bool system;
        std::string held;
        std::string waiting;
        std::optional<std::string> timedOut;  // none: awaited to its end
    };
    const Case cases[] = {
        {"a unit of the user's", false, "systemctl", "Waiting for systemctl to turn off sync.service\u2026",
         "systemctl took longer than 2 minutes to turn off sync.service."},
        {"a unit of the system's, behind the prompt", true, "pkexec",
         "Waiting for the administrator prompt, then for systemctl to turn off sync.service\u2026", std::nullopt},
    };
    using Run = test::HoldingRunner::Run;
    for (const Case& c : cases) {
        for (Run run : test::HoldingRunner::kRuns) {
            SCOPED_TRACE(std::string(c.name) + test::HoldingRunner::named(run));
            if (run == Run::pastItsLimit && !c.timedOut) continue;
            TempFolder folder;
            test::AppsServiceHarness fresh{folder};
            folder.mkdir("home/.config/systemd/user");
            folder.mkdir("etc/systemd/system");
            folder.mkdir("home/.config/autostart");
            folder.write(std::string(c.system ? "etc/systemd/system/" : "home/.config/systemd/user/") + "sync.service",
                         "[Service]\nExecStart=/usr/bin/sync-tool\n");
            tools->unitStates["sync.service"] = "enabled";
            auto holding = std::make_shared<test::HoldingRunner>(tools, c.held);
            holding->heldArgument = "--now";
            holding->holdFor(run);
            fresh.parts.commands = holding;
            fresh.service().readStartupItems();
            ASSERT_TRUE(fresh.waitFor([&] { return fresh.apps.startupScanned(); }));
            ASSERT_EQ(fresh.apps.backgroundServices().size(), 1u);
            const StartupItem unit = fresh.apps.backgroundServices().front();
            std::vector<std::string> shown;
            QObject::connect(&fresh.apps, &AppsState::startupWaitsChanged, [&] {
                for (const auto& [path, words] : fresh.apps.startupWaits()) shown.push_back(words);
            });
            fresh.service().setStartupItem(unit, false);
            if (run == Run::held) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return fresh.apps.startupWaits().contains(unit.path); }, 4'000));
                EXPECT_EQ(fresh.apps.startupWaits().at(unit.path), c.waiting);
                // The row of that item reads it where its path stood.
                const BTMItem* row = nullptr;
                for (const auto& item : fresh.apps.startupItems())
                    if (item.plistPath == unit.path) row = &item;
                ASSERT_NE(row, nullptr);
                std::unique_ptr<QWidget> made(StartupListView::makeRow(*row, {}, {}, fresh.apps.startupWaits().at(unit.path)));
                auto* words = made->findChild<KitText*>(QStringLiteral("switchWaiting"));
                ASSERT_NE(words, nullptr);
                EXPECT_EQ(words->text().toStdString(), c.waiting);
                holding->release();
                ASSERT_TRUE(fresh.waitFor([&] { return !fresh.apps.startupWaits().contains(unit.path); }));
                EXPECT_TRUE(fresh.toasts.empty()) << fresh.toasts.front().text;
            } else if (run == Run::pastItsLimit) {
                ASSERT_TRUE(fresh.waitFor([&] { return !fresh.toasts.empty(); }));
                EXPECT_EQ(fresh.toasts.front().text, *c.timedOut);
                EXPECT_EQ(holding->limits(), std::vector<std::optional<double>>{120.0});
            } else {
                ASSERT_TRUE(fresh.waitFor([&] {
                    const auto& listed = fresh.apps.backgroundServices();
                    return !listed.empty() && !listed.front().enabled;
                }));
                QTest::qWait(static_cast<int>(kWaitSaidAfterSeconds * 1000) + 300);
                EXPECT_EQ(shown.size(), 0u) << "a quick switch said it waits";
                // Behind the prompt nothing limits the run: the prompt waits on a person.
                if (c.system) {
                    EXPECT_EQ(holding->limits(), std::vector<std::optional<double>>{std::nullopt});
                }
            }
            holding->release();
            fresh.release();
            QThreadPool::globalInstance()->waitForDone();
        }
    }
}

// A switch whose tool answers late, with a failure, while the user is on
// another page: the toast has come and gone, and when the user comes back
// the item's row still says how it failed, its switch where systemctl left
// it; switching it again takes the words away.
TEST_F(AppsServiceStartupTest, AFailureThatCameWhileThePageWasAwayIsOnItsRowOnReturn) {
    addUserUnit("sync.service", "enabled");
    tools->switchesFail = true;
    auto holding = std::make_shared<test::HoldingRunner>(tools, "systemctl");
    holding->heldArgument = "--now";
    holding->hold = std::chrono::minutes(10);
    harness.parts.commands = holding;
    readList();
    AppServices services;
    services.apps = &harness.service();
    QStackedWidget window;
    auto* page = new StartupListView(harness.apps, harness.power);
    auto* elsewhere = new QWidget;
    window.addWidget(page);
    window.addWidget(elsewhere);
    KitEnvironment::setOverrides(&window, {.reduceMotion = true, .services = &services});
    window.resize(900, 640);
    window.show();
    auto toggle = [&] { return page->findChild<ToggleSwitch*>(); };
    auto failure = [&]() -> KitText* {
        for (KitText* text : page->findChildren<KitText*>(QStringLiteral("switchFailure")))
            if (text->isVisibleTo(page)) return text;
        return nullptr;
    };
    ASSERT_TRUE(harness.waitFor([&] { return toggle() != nullptr; }));
    EXPECT_EQ(toggle()->accessibleName(), QStringLiteral("sync.service, open at startup"));
    toggle()->click();
    ASSERT_TRUE(harness.waitFor([&] { return holding->heldRuns() == 1; }));
    window.setCurrentWidget(elsewhere);
    holding->release();
    ASSERT_TRUE(harness.waitFor([&] { return !harness.toasts.empty(); }));
    const std::string said = "systemctl could not turn off sync.service.";
    EXPECT_EQ(harness.toasts.front(), (RecordedToast{said, ToastStyle::error, std::nullopt}));
    EXPECT_FALSE(page->isVisible());

    window.setCurrentWidget(page);
    ASSERT_TRUE(harness.waitFor([&] { return failure() != nullptr; }));
    EXPECT_EQ(failure()->text().toStdString(), said);
    EXPECT_EQ(toggle()->accessibleDescription().toStdString(), said);
    EXPECT_TRUE(toggle()->isOn()) << "systemctl still reads it enabled";

    // Switched again, and this time it takes: the old failure is gone.
    tools->switchesFail = false;
    toggle()->click();
    ASSERT_TRUE(harness.waitFor([&] { return toggle() && !toggle()->isOn(); }));
    EXPECT_EQ(failure(), nullptr);
    EXPECT_TRUE(harness.apps.startupFailures().empty());
    EXPECT_EQ(harness.toasts.size(), 1u);
    harness.release();
    QThreadPool::globalInstance()->waitForDone();
}

}  // namespace
}  // namespace appsServiceStartupTest
}  // namespace vantry
