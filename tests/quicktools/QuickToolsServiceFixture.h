#pragma once

// The quick tools service over a recorded runner and a fake pactl, for its tests.
#include "quicktools/services/QuickToolsService.h"

#include "model/services/QuickToolsState.h"
#include "support/FakeAwakeLauncher.h"
#include "support/FakeCommandRunner.h"
#include "support/RecordedToast.h"
#include "support/TestEnvironment.h"
#include "tweaks/FakePreferenceStore.h"
#include "tweaks/services/SystemServices.h"

#include <QCoro/QCoroTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <atomic>
#include <mutex>
#include <thread>
#include <set>

namespace vantry::quicktoolsservicetest {

using test::RecordedToast;
using V = PreferenceValue;

constexpr const char* kShowHidden = "gsettings:org.gtk.gtk4.Settings.FileChooser";
constexpr const char* kShowHiddenGtk3 = "gsettings:org.gtk.Settings.FileChooser";
constexpr const char* kNotifications = "gsettings:org.gnome.desktop.notifications";
inline const std::vector<std::string> kGetVolume{"get-source-volume", "@DEFAULT_SOURCE@"};

inline std::vector<std::string> setVolume(int percent) {
    return {"set-source-volume", "@DEFAULT_SOURCE@", std::to_string(percent) + "%"};
}

inline ShellResult volumeReply(int percent) {
    return {"Volume: front-left: 1 / " + std::to_string(percent) + "% / 0 dB,   front-right: 1 / " +
                std::to_string(percent) + "% / 0 dB\n",
            "", 0};
}

// pactl over one default source: reads give its volume, sets change it
// unless the test makes them fail or say yes without taking.
class FakePactl final : public CommandRunner {
public:
    std::optional<int> volume = 40;  // none: the reads print no percentage
    bool refuseSets = false;
    bool setsDoNotTake = false;
    // Sets take, then pactl exits as if they had failed.
    bool failAfterTaking = false;
    std::vector<std::vector<std::string>> sets;

    ShellResult run(const std::string& executable, const std::vector<std::string>& arguments,
                    std::optional<double>) override {
        std::lock_guard lock(mutex_);
        if (executable != "pactl" || arguments.size() < 2) return {"", "not found", -1};
        if (arguments == kGetVolume) return volume ? volumeReply(*volume) : ShellResult{"garbled", "", 0};
        sets.push_back(arguments);
        if (refuseSets) return {"", "Failure: No such entity", 1};
        if (!setsDoNotTake) volume = std::stoi(arguments.back());
        if (failAfterTaking) return {"", "Failure: Timeout", 1};
        return {"", "", 0};
    }

private:
    std::mutex mutex_;
};

template <class T>
QCoro::Task<T> answerLater(T answer) {
    auto waiting = QCoro::sleepFor(std::chrono::milliseconds(10));
    co_await waiting;
    co_return answer;
}

struct QuickToolsServiceTest : ::testing::Test {
    test::TempFolder folder;
    QuickToolsState state;
    std::vector<RecordedToast> toasts;
    std::vector<std::string> notifications;
    bool reminders = true;
    std::shared_ptr<test::FakeCommandRunner> commands = std::make_shared<test::FakeCommandRunner>();
    std::shared_ptr<FakePactl> pactl = std::make_shared<FakePactl>();
    // The runner the service is made with: pactl unless a test hands in the recorded one.
    std::shared_ptr<CommandRunner> runner = pactl;
    std::shared_ptr<test::FakeAwakeLauncher> launcher = std::make_shared<test::FakeAwakeLauncher>();
    std::shared_ptr<test::FakePreferenceStore> prefs = std::make_shared<test::FakePreferenceStore>();
    std::unique_ptr<SystemServices> system;
    std::optional<std::string> clipboard;
    int clipboardWrites = 0;
    Date now = std::chrono::sys_days{std::chrono::year{2026} / 12 / 19} + std::chrono::hours(12);
    std::map<std::string, std::string> interfaceAddresses;
    std::string routeTable;
    std::string computerName = "Atelier";
    // Read off the main thread in place of `routeTable` when set.
    std::function<std::string()> routeTableSource;
    // pactl by default, so the microphone can be muted here.
    std::set<std::string> installedTools{"pactl"};
    // What the helper answers the maintenance call; none: the helper is not approved.
    std::optional<std::vector<MaintenanceResult>> helperAnswer;
    std::vector<std::vector<std::string>> helperCalls;
    std::optional<std::string> publicAnswer;
    bool publicSetUp = true;
    DesktopFamily family = DesktopFamily::gnome;
    std::unique_ptr<QuickToolsService> service;

    void SetUp() override {
        test::ensureApp();
        system = std::make_unique<SystemServices>(SystemServices::Parts{
            .prefs = prefs, .ledgerPath = folder / "ledger.json", .family = DesktopFamily::gnome});
        service = make();
    }

    std::unique_ptr<QuickToolsService> make() {
        QuickToolsServiceParts parts;
        parts.state = &state;
        parts.showToast = [this](const std::string& text, ToastStyle style, std::optional<std::string> icon) {
            toasts.push_back({text, style, std::move(icon)});
        };
        parts.postNotification = [this](const std::string& title, const std::string& body, const std::string& id) {
            notifications.push_back(title + " | " + body + " | " + id);
        };
        parts.awakeReminders = [this] { return reminders; };
        parts.tweaks = &system->tweaks();
        parts.finder = &system->finder();
        parts.family = family;
        parts.helperApproved = [this] { return helperAnswer.has_value(); };
        parts.runHelperTasks = [this](std::vector<std::string> ids, double) {
            helperCalls.push_back(ids);
            return answerLater(helperAnswer.value_or(std::vector<MaintenanceResult>{}));
        };
        parts.commands = runner;
        parts.findTool = [this](const std::string& tool) -> std::optional<std::string> {
            if (!installedTools.contains(tool)) return std::nullopt;
            return "/usr/bin/" + tool;
        };
        parts.launcher = launcher;
        parts.bus = QDBusConnection(QStringLiteral("quick-tools-without-a-bus"));
        parts.appPid = 4242;
        parts.now = [this] { return now; };
        parts.routeTable = routeTableSource ? routeTableSource : [this] { return routeTable; };
        parts.interfaceAddress = [this](const std::string& name) {
            auto found = interfaceAddresses.find(name);
            return found == interfaceAddresses.end() ? std::string() : found->second;
        };
        parts.computerName = [this] { return computerName; };
        // The coroutines are free functions: a lambda's captures go with the service.
        parts.fetchPublicAddress = [this] { return answerLater(publicAnswer); };
        if (!publicSetUp) parts.fetchPublicAddress = nullptr;
        parts.publicAddressURL = std::string();
        parts.readClipboard = [this] { return clipboard; };
        parts.writeClipboard = [this](const std::string& text) {
            clipboard = text;
            ++clipboardWrites;
        };
        parts.clearClipboard = [this] { clipboard.reset(); };
        return std::make_unique<QuickToolsService>(std::move(parts));
    }

    // Runs the event loop until the count of toasts reaches `count`.
    bool waitForToasts(std::size_t count) {
        return QTest::qWaitFor([&] { return toasts.size() >= count; }, 10'000);
    }
    void settle() { QTest::qWait(50); }
};

}  // namespace vantry::quicktoolsservicetest
