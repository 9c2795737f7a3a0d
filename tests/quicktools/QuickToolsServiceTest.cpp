#include "QuickToolsServiceFixture.h"

namespace vantry {
namespace quickToolsServiceTest {
namespace {

using namespace quicktoolsservicetest;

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

// A child that ran its course is announced when timed and wanted; one that
// failed (systemd-inhibit exits 1 where logind cannot hold) held nothing and
// is said to have failed, whatever its duration.
TEST_F(QuickToolsServiceTest, AChildThatEndsByItselfIsAnnouncedOnlyWhenTimedAndWanted) {
    const RecordedToast failed{"Couldn't start Keep Awake", ToastStyle::error, "exclamationmark.triangle"};
    struct Case {
        const char* name;
        AwakeDuration duration;
        bool reminders;
        AwakeChildEnd end;
        bool announced;
        bool saysFailed;
    };
    for (const auto& c : {Case{"timed, reminders on", AwakeDuration::hour, true, {}, true, false},
                          Case{"timed, reminders off", AwakeDuration::restOfDay, false, {}, false, false},
                          Case{"until turned off, killed from outside", AwakeDuration::indefinite, true,
                               {.signalled = true, .code = 15}, false, false},
                          Case{"timed, killed from outside", AwakeDuration::hour, true, {.signalled = true, .code = 9},
                               true, false},
                          Case{"timed, nothing held", AwakeDuration::hour, true, {.signalled = false, .code = 1}, false,
                               true},
                          Case{"until turned off, nothing held", AwakeDuration::indefinite, true,
                               {.signalled = false, .code = 1}, false, true}}) {
        SCOPED_TRACE(c.name);
        notifications.clear();
        toasts.clear();
        reminders = c.reminders;
        state.setAwakeConfig({.system = true, .display = false, .duration = c.duration});
        service->setKeepAwake(true);
        launcher->launches.back().exited(c.end);
        EXPECT_FALSE(state.awakeEnabled());
        EXPECT_EQ(state.awakeUntil(), std::nullopt);
        EXPECT_EQ(notifications.size(), c.announced ? 1u : 0u);
        if (c.announced) {
            EXPECT_EQ(notifications[0], "Keep-Awake ended | Your computer can sleep normally again. | vantry.awake.ended");
        }
        EXPECT_EQ(toasts, c.saysFailed ? std::vector<RecordedToast>{failed} : std::vector<RecordedToast>{});
    }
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
    // The lookup is still running when the service goes: the service's end
    // waits for it, so it is let go from another thread while the end waits.
    std::atomic<bool> entered = false;
    std::atomic<bool> released = false;
    routeTableSource = [&entered, &released, this] {
        entered = true;
        while (!released) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return routeTable;
    };
    service = make();
    service->copyLocalIP();
    service->copyPublicIP();
    // Waited for without running events, so no answer is taken in before the end.
    for (int waited = 0; !entered && waited < 10'000; ++waited) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(entered);
    std::thread releaser([&released] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        released = true;
    });
    service.reset();
    releaser.join();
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

}  // namespace
}  // namespace quickToolsServiceTest
}  // namespace vantry
