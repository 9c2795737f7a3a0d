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

namespace vantry {
namespace {

using test::RecordedToast;
using V = PreferenceValue;

constexpr const char* kShowHidden = "gsettings:org.gtk.gtk4.Settings.FileChooser";
constexpr const char* kNotifications = "gsettings:org.gnome.desktop.notifications";
const std::vector<std::string> kGetVolume{"get-source-volume", "@DEFAULT_SOURCE@"};

std::vector<std::string> setVolume(int percent) {
    return {"set-source-volume", "@DEFAULT_SOURCE@", std::to_string(percent) + "%"};
}

ShellResult volumeReply(int percent) {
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
    std::vector<std::vector<std::string>> sets;

    ShellResult run(const std::string& executable, const std::vector<std::string>& arguments,
                    std::optional<double>) override {
        std::lock_guard lock(mutex_);
        if (executable != "pactl" || arguments.size() < 2) return {"", "not found", -1};
        if (arguments == kGetVolume) return volume ? volumeReply(*volume) : ShellResult{"garbled", "", 0};
        sets.push_back(arguments);
        if (refuseSets) return {"", "Failure: No such entity", 1};
        if (!setsDoNotTake) volume = std::stoi(arguments.back());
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
    std::set<std::string> installedTools;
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

// MARK: - Keep Awake

TEST_F(QuickToolsServiceTest, KeepAwakeRunsOneChildAndEndsItSilently) {
    state.setAwakeConfig({.system = true, .display = false, .duration = AwakeDuration::hour});
    service->setKeepAwake(true);
    ASSERT_EQ(launcher->launches.size(), 1u);
    // No portal on this bus: logind holds it for as long as the child lives.
    EXPECT_EQ(launcher->launches[0].program, "systemd-inhibit");
    EXPECT_EQ(launcher->launches[0].arguments.back(), "3600");
    EXPECT_TRUE(state.awakeEnabled());
    EXPECT_EQ(state.awakeUntil(), now + std::chrono::hours(1));

    // On again restarts the child for the new choice, with no word.
    state.setAwakeConfig({.system = true, .display = false, .duration = AwakeDuration::indefinite});
    service->setKeepAwake(true);
    ASSERT_EQ(launcher->launches.size(), 2u);
    EXPECT_TRUE(*launcher->launches[0].ended);
    EXPECT_EQ(launcher->launches[1].arguments.back(), "/dev/null");
    EXPECT_EQ(state.awakeUntil(), std::nullopt);
    // A late exit of the replaced child changes nothing.
    launcher->launches[0].exited();
    EXPECT_TRUE(state.awakeEnabled());

    service->setKeepAwake(false);
    EXPECT_TRUE(*launcher->launches[1].ended);
    EXPECT_FALSE(state.awakeEnabled());
    service->setKeepAwake(false);
    EXPECT_EQ(launcher->launches.size(), 2u);
    EXPECT_TRUE(toasts.empty());
    EXPECT_TRUE(notifications.empty());
}

TEST_F(QuickToolsServiceTest, AChildThatEndsByItselfIsAnnouncedOnlyWhenTimedAndWanted) {
    struct Case {
        const char* name;
        AwakeDuration duration;
        bool reminders;
        bool announced;
    };
    for (const auto& c : {Case{"timed, reminders on", AwakeDuration::hour, true, true},
                          Case{"timed, reminders off", AwakeDuration::restOfDay, false, false},
                          Case{"until turned off, killed from outside", AwakeDuration::indefinite, true, false}}) {
        SCOPED_TRACE(c.name);
        notifications.clear();
        reminders = c.reminders;
        state.setAwakeConfig({.system = true, .display = false, .duration = c.duration});
        service->setKeepAwake(true);
        launcher->launches.back().exited();
        EXPECT_FALSE(state.awakeEnabled());
        EXPECT_EQ(state.awakeUntil(), std::nullopt);
        EXPECT_EQ(notifications.size(), c.announced ? 1u : 0u);
        if (c.announced) {
            EXPECT_EQ(notifications[0], "Keep-Awake ended | Your computer can sleep normally again. | vantry.awake.ended");
        }
    }
    EXPECT_TRUE(toasts.empty());
}

TEST_F(QuickToolsServiceTest, KeepAwakeThatCannotStartSaysSoAndStaysOff) {
    launcher->fails = true;
    service->setKeepAwake(true);
    EXPECT_FALSE(state.awakeEnabled());
    EXPECT_EQ(toasts, (std::vector<RecordedToast>{{"Couldn't start Keep Awake", ToastStyle::error,
                                                   "exclamationmark.triangle"}}));
}

TEST_F(QuickToolsServiceTest, StopEndsTheChildWithoutWritingOrTelling) {
    state.setAwakeConfig({.system = true, .display = false, .duration = AwakeDuration::hour});
    service->setKeepAwake(true);
    service->stop();
    EXPECT_TRUE(*launcher->launches[0].ended);
    // The state is left as it was; the child's own exit no longer counts.
    EXPECT_TRUE(state.awakeEnabled());
    launcher->launches[0].exited();
    EXPECT_TRUE(notifications.empty());
    EXPECT_TRUE(toasts.empty());
}

// MARK: - Clipboard

TEST_F(QuickToolsServiceTest, OnePressOfStripGivesOneOutcome) {
    struct Case {
        const char* name;
        std::optional<std::string> before;
        std::optional<std::string> after;
        RecordedToast toast;
    };
    const Case cases[] = {
        {"no text", std::nullopt, std::nullopt, {"Clipboard has no text to strip", ToastStyle::info, "doc.on.clipboard"}},
        {"empty text", "", "", {"Clipboard has no text to strip", ToastStyle::info, "doc.on.clipboard"}},
        {"already lean", "a\nb", "a\nb", {"Nothing to strip \u2014 already lean", ToastStyle::info, "wand.and.stars"}},
        {"reduced", "a\n\n  \nb  ", "a\nb",
         {"Stripped 66% \u00b7 ~2\u21920 tokens, on clipboard", ToastStyle::success, "wand.and.stars"}},
        {"only comments", "// one\n// two\n\n", "",
         {"Stripped 100% \u00b7 ~3\u21920 tokens, on clipboard", ToastStyle::success, "wand.and.stars"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        toasts.clear();
        clipboardWrites = 0;
        clipboard = c.before;
        service->stripClipboard();
        EXPECT_EQ(clipboard, c.after);
        EXPECT_EQ(clipboardWrites, c.toast.style == ToastStyle::success ? 1 : 0);
        EXPECT_EQ(toasts, std::vector<RecordedToast>{c.toast});
    }
}

// MARK: - Addresses

TEST_F(QuickToolsServiceTest, TheLocalAddressComesFromTheDefaultRouteElseEn0) {
    const std::string header = "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\tMTU\tWindow\tIRTT\n";
    struct Case {
        const char* name;
        std::string table;
        std::map<std::string, std::string> addresses;
        std::optional<std::string> copied;
    };
    const Case cases[] = {
        {"the route's interface, not en0",
         header + "enx00e04c\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n",
         {{"enx00e04c", "192.168.1.20"}, {"en0", "10.0.0.9"}},
         "192.168.1.20"},
        {"the route's interface has no address", header + "wg0\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n",
         {{"en0", "10.0.0.9"}}, "10.0.0.9"},
        {"nothing at all", header, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        toasts.clear();
        clipboard = "before";
        routeTable = c.table;
        interfaceAddresses = c.addresses;
        service->copyLocalIP();
        ASSERT_TRUE(waitForToasts(1));
        if (c.copied) {
            EXPECT_EQ(clipboard, c.copied);
            EXPECT_EQ(toasts[0], (RecordedToast{"Local IP " + *c.copied + " copied", ToastStyle::success, "doc.on.doc"}));
        } else {
            EXPECT_EQ(clipboard, "before");
            EXPECT_EQ(toasts[0], (RecordedToast{"No local IP \u2014 not connected?", ToastStyle::error, "wifi.slash"}));
        }
    }
}

TEST_F(QuickToolsServiceTest, ThePublicAddressIsCopiedOnlyWhenItIsOne) {
    struct Case {
        const char* name;
        bool setUp;
        std::optional<std::string> answer;
        std::optional<std::string> copied;
        RecordedToast toast;
    };
    const Case cases[] = {
        {"an address with a line feed", true, "198.51.100.4\n", "198.51.100.4",
         {"Public IP 198.51.100.4 copied", ToastStyle::success, "globe"}},
        {"a page instead", true, "<html>rate limited</html>", std::nullopt,
         {"Couldn't reach the IP service", ToastStyle::error, "globe"}},
        {"a word instead", true, "Forbidden", std::nullopt, {"Couldn't reach the IP service", ToastStyle::error, "globe"}},
        {"unreachable", true, std::nullopt, std::nullopt, {"Couldn't reach the IP service", ToastStyle::error, "globe"}},
        {"this build names no service", false, "198.51.100.4", std::nullopt,
         {"Public IP lookup is not set up in this build", ToastStyle::info, "globe"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        toasts.clear();
        clipboard.reset();
        publicSetUp = c.setUp;
        publicAnswer = c.answer;
        service = make();
        service->copyPublicIP();
        ASSERT_TRUE(waitForToasts(1));
        settle();
        EXPECT_EQ(clipboard, c.copied);
        EXPECT_EQ(toasts, std::vector<RecordedToast>{c.toast});
    }
}

TEST_F(QuickToolsServiceTest, ALookupThatComesBackAfterTheServiceWentShowsNothing) {
    routeTable = "eth0\t00000000\t0101A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
    interfaceAddresses = {{"eth0", "192.168.1.5"}};
    // The lookup is still running when the service goes.
    std::atomic<bool> released = false;
    routeTableSource = [&released, this] {
        while (!released) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return routeTable;
    };
    service = make();
    service->copyLocalIP();
    service->copyPublicIP();
    service.reset();
    released = true;
    settle();
    EXPECT_TRUE(toasts.empty());
    EXPECT_EQ(clipboard, std::nullopt);
}

TEST_F(QuickToolsServiceTest, TheComputerNameIsCopiedWhenItHasOne) {
    service->copyComputerName();
    EXPECT_EQ(clipboard, "Atelier");
    EXPECT_EQ(toasts, (std::vector<RecordedToast>{{"Atelier copied", ToastStyle::success, "doc.on.doc"}}));

    toasts.clear();
    clipboard = "kept";
    computerName.clear();
    service->copyComputerName();
    EXPECT_EQ(clipboard, "kept");
    EXPECT_EQ(toasts, (std::vector<RecordedToast>{{"This computer has no name set", ToastStyle::error, "desktopcomputer"}}));
}

// MARK: - Microphone

TEST_F(QuickToolsServiceTest, AMuteCountsOnlyWhenTheSourceReadsZeroAfterwards) {
    struct Case {
        const char* name;
        bool refuse;
        bool doesNotTake;
        bool muted;
    };
    for (const auto& c : {Case{"took", false, false, true}, Case{"pactl refused", true, false, false},
                          Case{"said yes, still live", false, true, false}}) {
        SCOPED_TRACE(c.name);
        toasts.clear();
        state.setMicMuted(false);
        pactl->volume = 40;
        pactl->refuseSets = c.refuse;
        pactl->setsDoNotTake = c.doesNotTake;
        service = make();
        service->setMicMuted(true);
        ASSERT_TRUE(waitForToasts(1));
        EXPECT_EQ(state.micMuted(), c.muted);
        EXPECT_EQ(service->savedInputVolume(), c.muted ? 40 : 75);
        const RecordedToast told = c.muted ? RecordedToast{"Microphone muted (system input)", ToastStyle::info, "mic.slash.fill"}
                                           : RecordedToast{"Couldn't mute the microphone", ToastStyle::error,
                                                           "exclamationmark.triangle"};
        EXPECT_EQ(toasts[0], told);
    }
}

TEST_F(QuickToolsServiceTest, AnUnmutePutsBackWhatTheFirstMuteRead) {
    struct Case {
        const char* name;
        std::optional<int> before;  // none: pactl prints no percentage before the mute
        int restored;
    };
    for (const auto& c : {Case{"nothing remembered", std::nullopt, 75}, Case{"a quiet input", 5, 10},
                          Case{"a usual level", 60, 60}}) {
        SCOPED_TRACE(c.name);
        toasts.clear();
        pactl = std::make_shared<FakePactl>();
        pactl->volume = c.before;
        runner = pactl;
        service = make();
        service->setMicMuted(true);
        ASSERT_TRUE(waitForToasts(1));
        // A second mute reads 0 and remembers nothing new.
        service->setMicMuted(true);
        ASSERT_TRUE(waitForToasts(2));
        service->setMicMuted(false);
        ASSERT_TRUE(waitForToasts(3));
        EXPECT_FALSE(state.micMuted());
        EXPECT_EQ(toasts.back(), (RecordedToast{"Microphone unmuted", ToastStyle::info, "mic.fill"}));
        EXPECT_EQ(pactl->sets.back(), setVolume(c.restored));
    }
}

TEST_F(QuickToolsServiceTest, AnUnmuteWithNoMuteBeforeSetsTheRememberedLevel) {
    state.setMicMuted(true);
    pactl->volume = 0;
    service->setMicMuted(false);
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_EQ(pactl->sets, std::vector<std::vector<std::string>>{setVolume(75)});
    EXPECT_FALSE(state.micMuted());
}

// MARK: - Hidden files

TEST_F(QuickToolsServiceTest, HiddenFilesGoThroughTheLedgerAndFollowOnlyAWriteThatTook) {
    service->toggleHiddenFiles();
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_TRUE(state.hiddenFilesShown());
    EXPECT_EQ((prefs->values[{kShowHidden, "show-hidden"}]), V::boolean(true));
    EXPECT_EQ(toasts[0], (RecordedToast{"Hidden files shown in Files", ToastStyle::info, "eye"}));
    const auto entries = system->tweaks().entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, "show-hidden");

    prefs->refused.insert({kShowHidden, "show-hidden"});
    service->toggleHiddenFiles();
    ASSERT_TRUE(waitForToasts(2));
    EXPECT_TRUE(state.hiddenFilesShown());
    EXPECT_EQ(toasts[1], (RecordedToast{"Couldn't hide hidden files", ToastStyle::error, "exclamationmark.triangle"}));
}

// MARK: - Presentation mode

TEST_F(QuickToolsServiceTest, PresentationModeMutesHoldsNotificationsAndPutsBackTheUsersOwn) {
    struct Case {
        const char* name;
        bool userHadDoNotDisturb;
        bool bannersAfterOff;
    };
    for (const auto& c : {Case{"banners were on", false, true}, Case{"the user had Do Not Disturb", true, false}}) {
        SCOPED_TRACE(c.name);
        toasts.clear();
        prefs->values[{kNotifications, "show-banners"}] = V::boolean(!c.userHadDoNotDisturb);
        pactl->volume = 55;
        state.setPresentationConfig({.hideDesktopIcons = true, .doNotDisturb = true, .muteMic = true,
                                     .clearClipboard = true});
        clipboard = "secret";
        service->setPresentationMode(true);
        EXPECT_TRUE(state.presentationActive());
        ASSERT_TRUE(waitForToasts(1));
        EXPECT_EQ(toasts[0], (RecordedToast{"Presentation mode on", ToastStyle::success, "tv"}));
        EXPECT_TRUE(state.micMuted());
        EXPECT_EQ(clipboard, std::nullopt);
        EXPECT_EQ((prefs->values[{kNotifications, "show-banners"}]), V::boolean(false));

        clipboard = "kept";
        service->setPresentationMode(false);
        EXPECT_FALSE(state.presentationActive());
        ASSERT_TRUE(waitForToasts(2));
        EXPECT_EQ(toasts[1], (RecordedToast{"Presentation mode off", ToastStyle::info, "tv"}));
        EXPECT_FALSE(state.micMuted());
        EXPECT_EQ(pactl->volume, 55);
        EXPECT_EQ(clipboard, "kept");
        EXPECT_EQ((prefs->values[{kNotifications, "show-banners"}]), V::boolean(c.bannersAfterOff));
    }
}

TEST_F(QuickToolsServiceTest, PresentationModeLeavesWhatItsOptionsLeaveOut) {
    prefs->values[{kNotifications, "show-banners"}] = V::boolean(true);
    state.setPresentationConfig({.hideDesktopIcons = false, .doNotDisturb = false, .muteMic = false,
                                 .clearClipboard = false});
    clipboard = "text";
    service->setPresentationMode(true);
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_TRUE(pactl->sets.empty());
    EXPECT_FALSE(state.micMuted());
    EXPECT_EQ(service->savedInputVolume(), 75);
    EXPECT_EQ(clipboard, "text");
    EXPECT_TRUE(prefs->log.empty());
}

TEST_F(QuickToolsServiceTest, APresentationMuteThatDidNotTakeIsToldAndLeavesTheSwitch) {
    pactl->setsDoNotTake = true;
    state.setPresentationConfig({.hideDesktopIcons = false, .doNotDisturb = false, .muteMic = true,
                                 .clearClipboard = false});
    service->setPresentationMode(true);
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_FALSE(state.micMuted());
    EXPECT_EQ(toasts[0].style, ToastStyle::error);
    EXPECT_EQ(toasts[0].text, "Presentation mode on \u2014 the microphone could not be muted");
}

// MARK: - DNS

TEST_F(QuickToolsServiceTest, TheDnsFlushTellsOneOutcomePerPress) {
    struct Case {
        const char* name;
        std::set<std::string> installed;
        std::optional<std::vector<MaintenanceResult>> helper;
        std::optional<ShellResult> prompt;  // none: the prompt must not run
        RecordedToast toast;
    };
    const RecordedToast done{"DNS cache flushed", ToastStyle::success, "network"};
    const RecordedToast failed{"Couldn't flush the DNS cache", ToastStyle::error, "network"};
    const Case cases[] = {
        {"the helper flushes", {"resolvectl"}, std::vector<MaintenanceResult>{{"dns", true, 0, ""}}, std::nullopt, done},
        {"the helper tried and failed", {"resolvectl"}, std::vector<MaintenanceResult>{{"dns", false, 1, "no"}},
         std::nullopt, failed},
        {"the helper does not know the task", {"resolvectl"},
         std::vector<MaintenanceResult>{{"dns", false, -1, "Unknown maintenance task"}}, ShellResult{"", "", 0}, done},
        {"the helper answers of other tasks", {"nscd"}, std::vector<MaintenanceResult>{{"spotlight", true, 0, ""}},
         ShellResult{"", "", 0}, done},
        {"no helper, the prompt dismissed", {"resolvectl"}, std::nullopt, ShellResult{"", "", 126},
         {"Cancelled at the administrator prompt", ToastStyle::info, "network"}},
        {"no helper, not authorised", {"resolvectl"}, std::nullopt, ShellResult{"", "Not authorized", 127}, failed},
        {"no resolver keeps a cache", {}, std::nullopt, std::nullopt,
         {"This computer keeps no DNS cache to flush", ToastStyle::info, "network"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        toasts.clear();
        helperCalls.clear();
        installedTools = c.installed;
        helperAnswer = c.helper;
        commands = std::make_shared<test::FakeCommandRunner>();
        if (c.prompt) commands->answerAny("pkexec", *c.prompt);
        runner = commands;
        service = make();
        service->flushDNS();
        ASSERT_TRUE(waitForToasts(1));
        settle();
        EXPECT_EQ(toasts, std::vector<RecordedToast>{c.toast});
        EXPECT_EQ(helperCalls.size(), c.helper ? 1u : 0u);
        const auto calls = commands->calls();
        ASSERT_EQ(calls.size(), c.prompt ? 1u : 0u);
        if (c.prompt) {
            EXPECT_EQ(calls[0].executable, "pkexec");
            const std::string tool = *c.installed.begin();
            EXPECT_EQ(calls[0].arguments.front(), "/usr/bin/" + tool);
        }
    }
}

// MARK: - Read-back

TEST_F(QuickToolsServiceTest, TheSwitchesAreReadBackFromTheDesktopAndTheInput) {
    struct Case {
        const char* name;
        std::optional<PreferenceValue> showHidden;
        ShellResult volume;
        bool micBefore;
        bool hidden;
        bool mic;
    };
    const Case cases[] = {
        {"shown, input at zero", V::boolean(true), volumeReply(0), false, true, true},
        {"hidden, input raised", V::boolean(false), volumeReply(35), true, false, false},
        {"key removed, pactl silent keeps the mic", std::nullopt, {"", "", 0}, true, false, true},
        {"pactl missing keeps the mic", V::boolean(true), {"", "not found", -1}, false, true, false},
    };
    runner = commands;
    service = make();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.showHidden) {
            prefs->values[{kShowHidden, "show-hidden"}] = *c.showHidden;
        } else {
            prefs->values.erase({kShowHidden, "show-hidden"});
        }
        commands->answer("pactl", kGetVolume, c.volume);
        state.setMicMuted(c.micBefore);
        state.setHiddenFilesShown(!c.hidden);
        service->refreshSwitchStates();
        ASSERT_TRUE(QTest::qWaitFor([&] { return state.hiddenFilesShown() == c.hidden; }, 10'000));
        settle();
        EXPECT_EQ(state.micMuted(), c.mic);
    }
    EXPECT_TRUE(toasts.empty());
    EXPECT_EQ(service->savedInputVolume(), 75);
}

// MARK: - Presence

TEST_F(QuickToolsServiceTest, AToolWhoseProgramOrDesktopKeyIsAbsentIsLeftOutOfEveryList) {
    using enum QuickToolID;
    const std::set<std::string> everything{"pactl", "resolvectl", "systemd-inhibit"};
    struct Case {
        const char* name;
        std::set<std::string> installed;
        bool keyMissing;
        DesktopFamily family;
        std::vector<QuickToolID> absent;
    };
    const Case cases[] = {
        {"everything there", everything, false, DesktopFamily::gnome, {}},
        {"no pactl", {"resolvectl", "systemd-inhibit"}, false, DesktopFamily::gnome, {mic}},
        {"nscd keeps the cache", {"pactl", "nscd", "systemd-inhibit"}, false, DesktopFamily::gnome, {}},
        {"no resolver keeps a cache", {"pactl", "systemd-inhibit"}, false, DesktopFamily::gnome, {dns}},
        // The test's bus has no portal either.
        {"nothing to hold Keep Awake", {"pactl", "resolvectl"}, false, DesktopFamily::gnome, {awake}},
        {"the desktop lacks the hidden-files key", everything, true, DesktopFamily::gnome, {files}},
        {"a desktop with no such key at all", everything, false, DesktopFamily::other, {files}},
        {"nothing at all", {}, true, DesktopFamily::gnome, {dns, mic, files, awake}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        installedTools = c.installed;
        family = c.family;
        prefs->missing.clear();
        if (c.keyMissing) prefs->missing.insert({kShowHidden, "show-hidden"});
        prefs->values[{kShowHidden, "show-hidden"}] = V::boolean(false);
        runner = commands;
        QuickToolsValues values;
        values.order = defaultToolOrder();
        state.setValues(values);
        state.setHiddenFilesShown(true);
        service = make();
        // The programs are known at once; the desktop's key at the first read-back.
        std::vector<QuickToolID> atStart = c.absent;
        if (c.keyMissing) std::erase(atStart, files);
        EXPECT_EQ(state.absentTools(), atStart);
        service->refreshSwitchStates();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !state.hiddenFilesShown(); }, 10'000));
        EXPECT_EQ(state.absentTools(), c.absent);
        std::vector<QuickToolID> shown = defaultToolOrder();
        for (QuickToolID tool : c.absent) std::erase(shown, tool);
        EXPECT_EQ(state.shownTools(), shown);
        std::vector<QuickToolID> listed = state.popoverTools();
        const std::vector<QuickToolID> more = state.moreTools();
        listed.insert(listed.end(), more.begin(), more.end());
        EXPECT_EQ(listed, shown);
        // Eight or fewer fill the popover row with no More tile.
        EXPECT_EQ(more.empty(), shown.size() <= 8);
    }
}

}  // namespace
}  // namespace vantry
