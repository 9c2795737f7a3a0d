#include "QuickToolsServiceFixture.h"

namespace vantry {
namespace quickToolsSwitchesTest {
namespace {

using namespace quicktoolsservicetest;

// MARK: - Microphone

// Both ways, the source's volume read after the set decides what is said;
// what pactl answered only explains a change that did not take.
TEST_F(QuickToolsServiceTest, AMicrophoneSwitchCountsOnlyWhatTheSourceReadsAfterwards) {
    struct Case {
        const char* name;
        bool mute;
        bool refuse, doesNotTake, failsAfterTaking;
        bool took;
        const char* said;  // the toast of a change that did not take
    };
    const Case cases[] = {
        {"a mute that took", true, false, false, false, true, ""},
        {"a mute pactl refused", true, true, false, false, false,
         "pactl could not mute the microphone, so nothing was muted."},
        {"a mute said yes, still live", true, false, true, false, false,
         "pactl could not mute the microphone, so nothing was muted."},
        {"a mute that took though pactl failed", true, false, false, true, true, ""},
        {"an unmute that took", false, false, false, false, true, ""},
        {"an unmute pactl refused", false, true, false, false, false,
         "pactl could not unmute the microphone, so nothing was unmuted."},
        {"an unmute said yes, still silent", false, false, true, false, false,
         "pactl could not unmute the microphone, so nothing was unmuted."},
        {"an unmute that took though pactl failed", false, false, false, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toasts.clear();
        state.setMicMuted(!c.mute);
        pactl->volume = c.mute ? 40 : 0;
        pactl->refuseSets = c.refuse;
        pactl->setsDoNotTake = c.doesNotTake;
        pactl->failAfterTaking = c.failsAfterTaking;
        service = make();
        service->setMicMuted(c.mute);
        ASSERT_TRUE(waitForToasts(1));
        EXPECT_EQ(state.micMuted(), c.took ? c.mute : !c.mute);
        // Only a mute that took remembers what it read; nothing else moves the
        // remembered level from where a new service starts it.
        EXPECT_EQ(service->savedInputVolume(), c.mute && c.took ? 40 : 75);
        // An unmute asks for the remembered level.
        EXPECT_EQ(pactl->sets.back(), setVolume(c.mute ? 0 : 75));
        RecordedToast told{c.said, ToastStyle::error, "exclamationmark.triangle"};
        if (c.took && c.mute) told = {"Microphone muted (system input)", ToastStyle::info, "mic.slash.fill"};
        if (c.took && !c.mute) told = {"Microphone unmuted", ToastStyle::info, "mic.fill"};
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
    // GTK 4's key and GTK 3's, each in the ledger on its own.
    EXPECT_EQ((prefs->values[{kShowHidden, "show-hidden"}]), V::boolean(true));
    EXPECT_EQ((prefs->values[{kShowHiddenGtk3, "show-hidden"}]), V::boolean(true));
    EXPECT_EQ(toasts[0], (RecordedToast{"Hidden files shown in Files", ToastStyle::info, "eye"}));
    const auto entries = system->tweaks().entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].domain, kShowHidden);
    EXPECT_EQ(entries[1].domain, kShowHiddenGtk3);
    EXPECT_EQ(entries[1].key, "show-hidden");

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
    EXPECT_EQ(toasts[0].text, "Presentation mode on \u2014 pactl could not mute the microphone");
}

// Without pactl, or without a sound server, the microphone switch says why
// where it stands; presentation mode leaves that step out and says nothing
// failed, and switching off unmutes nothing it never muted.
TEST_F(QuickToolsServiceTest, AMicrophoneThatCannotBeMutedHereIsSaidWhereItsControlIs) {
    struct Case {
        const char* name;
        std::set<std::string> installed;
        ShellResult volume;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"no pactl", {}, {"", "pactl: not found", -1}, "Muting needs pactl, which is not installed"},
        {"no sound server", {"pactl"}, {"", "Connection failure: Connection refused\n", 1}, "No sound server is running"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        toasts.clear();
        commands->answer("pactl", kGetVolume, c.volume);
        runner = commands;
        installedTools = c.installed;
        QuickToolsValues values;
        values.order = defaultToolOrder();
        state.setValues(values);
        // Without pactl the reason stands before the read-back has asked
        // anything: its volume read is waited for too, or it lands among
        // the steps counted below.
        const auto volumeReads = [&] {
            return std::ranges::count_if(commands->calls(), [](const auto& call) { return call.arguments == kGetVolume; });
        };
        const auto readsBefore = volumeReads();
        service = make();
        service->refreshSwitchStates();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return volumeReads() > readsBefore && state.unavailableReason(QuickToolID::mic).has_value(); }, 10'000));
        EXPECT_EQ(state.unavailableReason(QuickToolID::mic), c.reason);
        // The tool stays in the lists.
        const auto shown = state.shownTools();
        EXPECT_NE(std::find(shown.begin(), shown.end(), QuickToolID::mic), shown.end());

        service->setMicMuted(true);
        ASSERT_TRUE(waitForToasts(1));
        EXPECT_EQ(toasts[0].text, c.reason + ", so the microphone can't be muted.");

        state.setPresentationConfig({.hideDesktopIcons = false, .doNotDisturb = false, .muteMic = true,
                                     .clearClipboard = false});
        const auto setsBefore = commands->calls().size();
        service->setPresentationMode(true);
        ASSERT_TRUE(waitForToasts(2));
        EXPECT_EQ(toasts[1], (RecordedToast{"Presentation mode on", ToastStyle::success, "tv"}));
        service->setPresentationMode(false);
        ASSERT_TRUE(waitForToasts(3));
        EXPECT_EQ(toasts[2], (RecordedToast{"Presentation mode off", ToastStyle::info, "tv"}));
        EXPECT_EQ(commands->calls().size(), setsBefore) << "no step it cannot do is tried";
        EXPECT_FALSE(state.micMuted());
    }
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
        {"no helper, not authorised", {"resolvectl"}, std::nullopt, ShellResult{"", "Not authorized", 127},
         {"That isn't permitted here, so nothing was flushed.", ToastStyle::error, "network"}},
        {"no helper, resolvectl ended by a signal", {"resolvectl"}, std::nullopt,
         ShellResult{"flushing\n", "", 9, 9},
         {"resolvectl was stopped before it could flush the DNS cache.", ToastStyle::error, "network"}},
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

TEST_F(QuickToolsServiceTest, AToolWhoseFacilityIsAbsentIsLeftOutOfEveryListAndAMissingPactlIsSaid) {
    using enum QuickToolID;
    const std::set<std::string> everything{"pactl", "resolvectl", "systemd-inhibit"};
    struct Case {
        const char* name;
        std::set<std::string> installed;
        std::vector<const char*> missingSchemas;  // of the two hidden-files keys
        DesktopFamily family;
        std::vector<QuickToolID> absent;
    };
    const std::vector<const char*> neither{kShowHidden, kShowHiddenGtk3};
    const Case cases[] = {
        {"everything there", everything, {}, DesktopFamily::gnome, {}},
        // The microphone stays on show, unavailable with its reason.
        {"no pactl", {"resolvectl", "systemd-inhibit"}, {}, DesktopFamily::gnome, {}},
        {"nscd keeps the cache", {"pactl", "nscd", "systemd-inhibit"}, {}, DesktopFamily::gnome, {}},
        {"no resolver keeps a cache", {"pactl", "systemd-inhibit"}, {}, DesktopFamily::gnome, {dns}},
        // The test's bus has no portal either.
        {"nothing to hold Keep Awake", {"pactl", "resolvectl"}, {}, DesktopFamily::gnome, {awake}},
        {"GTK 3's hidden-files key only", everything, {kShowHidden}, DesktopFamily::gnome, {}},
        {"GTK 4's hidden-files key only", everything, {kShowHiddenGtk3}, DesktopFamily::gnome, {}},
        {"the desktop lacks both hidden-files keys", everything, neither, DesktopFamily::gnome, {files}},
        {"a desktop with no such key at all", everything, {}, DesktopFamily::other, {files}},
        {"nothing at all", {}, neither, DesktopFamily::gnome, {dns, files, awake}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        installedTools = c.installed;
        family = c.family;
        prefs->missing.clear();
        for (const char* schema : c.missingSchemas) prefs->missing.insert({schema, "show-hidden"});
        prefs->values[{kShowHidden, "show-hidden"}] = V::boolean(false);
        prefs->values[{kShowHiddenGtk3, "show-hidden"}] = V::boolean(false);
        // pactl, where it is installed, answers with a sound server behind it.
        commands = std::make_shared<test::FakeCommandRunner>();
        if (c.installed.contains("pactl")) commands->answer("pactl", kGetVolume, volumeReply(40));
        runner = commands;
        QuickToolsValues values;
        values.order = defaultToolOrder();
        state.setValues(values);
        state.setHiddenFilesShown(true);
        service = make();
        // The programs are known at once; the desktop's key at the first read-back.
        std::vector<QuickToolID> atStart = c.absent;
        if (c.missingSchemas.size() == neither.size()) std::erase(atStart, files);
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
        EXPECT_EQ(state.unavailableReason(mic),
                  c.installed.contains("pactl") ? std::nullopt
                                                : std::optional<std::string>("Muting needs pactl, which is not installed"));
        // Eight or fewer fill the popover row with no More tile.
        EXPECT_EQ(more.empty(), shown.size() <= 8);
    }
}

}  // namespace
}  // namespace quickToolsSwitchesTest
}  // namespace vantry
