// The delegate's notices over a fake notification center: the posting
// discipline, where a click goes, the memory alerts' episodes and the
// leftovers notices.
#include "DelegateHarness.h"

#include "app/NotificationCatalog.h"
#include "apps/services/AppsService.h"
#include "apps/services/AppsState.h"
#include "leftovers/LeftoverScan.h"
#include "disk/services/DiskState.h"
#include "model/AppDefaults.h"
#include "model/services/SettingsState.h"
#include "notch/services/NotchPanelController.h"
#include "model/services/MemoryState.h"
#include "platform/Log.h"
#include "app/services/PermissionsState.h"

#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace vantry {
namespace notificationsTest {
namespace {

using test::DelegateHarness;

bool logged(const std::string& category, const std::string& message) {
    for (const auto& record : Log::recent()) {
        if (record.category == category && record.message == message) return true;
    }
    return false;
}

struct NotificationsTest : ::testing::Test {
    void SetUp() override {
        AppDefaults::store().removeAll();
        Log::clearRecent();
        harness.launch();
        harness.callLog.clear();
        harness.application.log.clear();
        QObject::connect(&harness.model(), &VantryModel::toastChanged, [this] {
            if (auto toast = harness.model().toast()) toasts.push_back(toast->text);
        });
    }

    // Lets the permission gate answer.
    void settle() { QTest::qWait(20); }

    std::vector<NotificationRequest>& posted() { return harness.notifications->posted; }

    DelegateHarness harness;
    std::vector<std::string> toasts;
};

// MARK: - Responses

TEST_F(NotificationsTest, AClickIsRoutedByCategoryActionAndKind) {
    harness.callLog.clear();
    struct Case {
        const char* what;
        QString category;
        QString action;
        QString identifier;
        std::vector<std::string> calls;
        bool rescueSheet;
        // The page shown afterwards, the last open one being Disk.
        DesktopSection page;
        std::size_t windowsOpened = 1;
    };
    const std::vector<Case> cases{
        {"a click on a camera notice", "", "default", "vantry.privacy.camera", {"memory.refresh"}, false,
         DesktopSection::disk},
        {"Free space now on the swapping notice", "vantry.freeSpace", "vantry.freeSpaceNow", "vantry.sustained",
         {"memory.refresh", "memory.freeUpMemory"}, false, DesktopSection::dashboard},
        {"a click on the swapping notice", "vantry.freeSpace", "default", "vantry.sustained", {"memory.refresh"}, false,
         DesktopSection::dashboard},
        {"a click on the freeze notice", "", "default", "vantry.backup", {"memory.refresh"}, true,
         DesktopSection::dashboard},
        {"the swapping notice closed unread opens nothing", "vantry.freeSpace", "dismissed", "vantry.sustained", {},
         false, DesktopSection::disk, 0},
    };
    harness.attachWindows();
    for (const auto& c : cases) {
        harness.callLog.clear();
        harness.application.log.clear();
        harness.model().setShowMemoryRescue(false);
        harness.model().navigate(DesktopSection::disk);
        // Through the center, as the desktop reports it.
        harness.notifications->click(c.category, c.action, c.identifier);
        QTest::qWait(10);
        EXPECT_EQ(harness.application.count("window dashboard"), c.windowsOpened) << c.what;
        std::vector<std::string> memoryCalls;
        for (const auto& call : harness.callLog) {
            if (call.starts_with("memory.")) memoryCalls.push_back(call);
        }
        EXPECT_EQ(memoryCalls, c.calls) << c.what;
        EXPECT_EQ(harness.model().showMemoryRescue(), c.rescueSheet) << c.what;
        EXPECT_EQ(harness.model().desktopSection(), c.page) << c.what;
    }
}

// MARK: - Posting discipline

TEST_F(NotificationsTest, WithNotificationsOffTheFirstNoticeBecomesOneToastAndLaterOnesAreDropped) {
    harness.notifications->available = false;
    harness.delegate->postNotification("Camera on", "An app uses the camera.", "vantry.privacy.camera");
    harness.delegate->postNotification("Camera on", "An app uses the camera.", "vantry.privacy.camera");
    harness.delegate->postNotification("Mic on", "An app uses the microphone.", "vantry.privacy.mic");
    settle();
    EXPECT_TRUE(posted().empty());
    EXPECT_EQ(toasts, std::vector<std::string>{std::string(NotificationCatalog::kNotificationsOffToast)});
    EXPECT_EQ(harness.model().toast()->icon, "bell.slash");
    EXPECT_TRUE(harness.delegate->didWarnNotificationsDenied());
    EXPECT_EQ(harness.model().permissions().status(PermissionID::notifications), PermissionStatus::denied);

    harness.notifications->available = true;
    harness.delegate->postNotification("Camera on", "An app uses the camera.", "vantry.privacy.camera");
    settle();
    ASSERT_EQ(posted().size(), 1u);
    EXPECT_EQ(posted()[0], (NotificationRequest{"vantry.privacy.camera", "Camera on", "An app uses the camera.", {},
                                                {}, InterruptionLevel::platformDefault, {}}));
    EXPECT_EQ(toasts.size(), 1u);
}

// MARK: - Memory alerts

struct Reading {
    Health health;
    std::optional<Prediction> prediction;
    int secondsLater;        // after the previous reading
    bool popover = false;
    double swapGB = 0;
};

struct MemoryAlertsTest : NotificationsTest {
    // Publishes each reading, runs the alerts as the memory service does
    // after a refresh, and answers which readings posted which kinds.
    std::vector<std::string> play(const std::vector<Reading>& readings) {
        std::vector<std::string> outcome;
        for (const auto& reading : readings) {
            harness.clock += std::chrono::seconds(reading.secondsLater);
            Snapshot snapshot;
            snapshot.totalGB = 16;
            snapshot.health = reading.health;
            snapshot.hogs = {{"Chrome", 12.34}};
            snapshot.swapUsedGB = reading.swapGB;
            harness.model().memory().setSnapshot(snapshot);
            harness.model().memory().setPrediction(reading.prediction);
            harness.model().popoverVisible = reading.popover;
            const auto before = posted().size();
            harness.delegate->evaluateMemoryAlerts();
            settle();
            std::string kinds;
            for (auto index = before; index < posted().size(); ++index) {
                kinds += (kinds.empty() ? "" : "+") + posted()[index].identifier.toStdString();
            }
            outcome.push_back(kinds.empty() ? "-" : kinds);
        }
        return outcome;
    }
};

TEST_F(MemoryAlertsTest, EachAlertComesOncePerEpisodeAndTheSwappingOneAfter45ClockedSeconds) {
    harness.model().settings().set(&SettingsValues::sustainedPressureAlerts, true);
    const Prediction soon{12.6, 0.25};
    using H = Health;
    struct Case {
        const char* what;
        std::vector<Reading> readings;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {"clogged every 30 s: the swapping notice with the third reading",
         {{H::clogged, {}, 0}, {H::clogged, {}, 30}, {H::clogged, {}, 30}, {H::clogged, {}, 30}},
         {"-", "-", "vantry.sustained", "-"}},
        {"a backing-up reading restarts the count without re-arming",
         {{H::flowing, {}, 30}, {H::clogged, {}, 30}, {H::backingUp, {}, 30}, {H::clogged, {}, 30},
          {H::clogged, {}, 30}, {H::clogged, {}, 30}},
         {"-", "-", "-", "-", "-", "vantry.sustained"}},
        {"the freeze forecast once per episode; a flowing reading re-arms it",
         {{H::flowing, {}, 30}, {H::backingUp, soon, 30}, {H::backingUp, soon, 30}, {H::flowing, soon, 30},
          {H::backingUp, soon, 30}},
         {"-", "vantry.backup", "-", "vantry.backup", "-"}},
        {"nothing while the popover shows; the notice is raised once it closes",
         {{H::flowing, {}, 30}, {H::backingUp, soon, 30, true}, {H::backingUp, soon, 30}},
         {"-", "-", "vantry.backup"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(play(c.readings), c.expected) << c.what;
    }
}

TEST_F(MemoryAlertsTest, TheNoticesSayHowMuchAndHowSoon) {
    harness.model().settings().set(&SettingsValues::sustainedPressureAlerts, true);
    play({{Health::backingUp, Prediction{12.6, 0.25}, 0}});
    ASSERT_EQ(posted().size(), 1u);
    EXPECT_EQ(posted()[0].title, "Your computer is backing up");
    EXPECT_EQ(posted()[0].body.toStdString(),
              "About 3.15 GB of free memory will be gone in about 13 min \u2014 open Vantry to free space safely.");
    EXPECT_EQ(posted()[0].level, InterruptionLevel::timeSensitive);
    EXPECT_TRUE(posted()[0].category.isEmpty());

    play({{Health::clogged, {}, 30, false, 1.5}, {Health::clogged, {}, 50, false, 1.5}});
    ASSERT_EQ(posted().size(), 2u);
    EXPECT_EQ(posted()[1].title, "Your computer is swapping");
    EXPECT_EQ(posted()[1].body.toStdString(), "Chrome is using 12.34 GB \u2014 memory is critically low.");
    EXPECT_EQ(posted()[1].category, "vantry.freeSpace");
    EXPECT_EQ(posted()[1].actions, (std::vector<NotificationAction>{{"vantry.freeSpaceNow", "Free space now"}}));

    struct Case {
        Prediction prediction;
        std::optional<Hog> hog;
        bool swapping;
        const char* backup;
        const char* sustained;
    };
    const std::vector<Case> texts{
        {{0.4, 0.5}, Hog{"Xcode", 0.75}, true, "Heading toward a freeze in under a minute",
         "Xcode is using 750 MB \u2014 memory is critically low."},
        {{30, -0.2}, std::nullopt, true, "Heading toward a freeze in about 30 min",
         "Memory is critically low and your computer is swapping to disk."},
        {{30, -0.2}, std::nullopt, false, "Heading toward a freeze in about 30 min", "Memory is critically low."},
    };
    for (const auto& c : texts) {
        EXPECT_EQ(NotificationCatalog::backupBody(c.prediction, "en_US"),
                  std::string(c.backup) + " \u2014 open Vantry to free space safely.");
        EXPECT_EQ(NotificationCatalog::sustainedBody(c.hog, c.swapping, "en_US"), c.sustained);
    }
}

TEST_F(MemoryAlertsTest, TheClogNoticeSpeaksOfSwappingOnlyWhenTheReadingShowsSwapInUse) {
    harness.model().settings().set(&SettingsValues::sustainedPressureAlerts, true);
    struct Case {
        const char* what;
        double swapGB;
        const char* title;
    };
    for (const Case& c : {Case{"no swap at all", 0, "Memory is running low"},
                          Case{"swap in use", 0.25, "Your computer is swapping"}}) {
        play({{Health::flowing, {}, 0}});
        const auto before = posted().size();
        play({{Health::clogged, {}, 30, false, c.swapGB}, {Health::clogged, {}, 50, false, c.swapGB}});
        ASSERT_EQ(posted().size(), before + 1) << c.what;
        EXPECT_EQ(posted().back().title.toStdString(), c.title) << c.what;
        EXPECT_EQ(posted().back().body.toStdString(), "Chrome is using 12.34 GB \u2014 memory is critically low.")
            << c.what;
    }
}

TEST_F(MemoryAlertsTest, ARefusedOrVanishedAlertStillUsesUpTheEpisode) {
    harness.notifications->available = false;
    EXPECT_EQ(play({{Health::backingUp, Prediction{5, 1}, 0}, {Health::backingUp, Prediction{5, 1}, 30}}),
              (std::vector<std::string>{"-", "-"}));
    EXPECT_EQ(toasts, std::vector<std::string>{std::string(NotificationCatalog::kNotificationsOffToast)});

    // Granted again, but the forecast is gone by the time the answer comes.
    harness.notifications->available = true;
    play({{Health::flowing, {}, 30}});
    Snapshot snapshot;
    snapshot.health = Health::backingUp;
    harness.model().memory().setSnapshot(snapshot);
    harness.model().memory().setPrediction(Prediction{5, 1});
    harness.delegate->evaluateMemoryAlerts();
    harness.model().memory().setPrediction(std::nullopt);
    settle();
    harness.model().memory().setPrediction(Prediction{5, 1});
    harness.delegate->evaluateMemoryAlerts();
    settle();
    EXPECT_TRUE(posted().empty());

    // A post that fails is logged.
    harness.notifications->failPostsWith = QStringLiteral("the server is full");
    play({{Health::flowing, {}, 30}, {Health::backingUp, Prediction{5, 1}, 30}});
    EXPECT_TRUE(logged("notifications", "freeze alert failed to post: the server is full"));
}

TEST_F(MemoryAlertsTest, ACalmerKernelLevelReArmsTheFreezeForecast) {
    EXPECT_EQ(play({{Health::backingUp, Prediction{5, 1}, 0}}), std::vector<std::string>{"vantry.backup"});
    // A critical level over a flowing reading keeps the episode.
    harness.delegate->applyKernelPressure(MemoryPressureLevel::critical);
    EXPECT_EQ(harness.model().memory().snapshot().health, Health::clogged);
    harness.model().memory().setPrediction(Prediction{5, 1});
    harness.delegate->evaluateMemoryAlerts();
    settle();
    EXPECT_EQ(posted().size(), 1u);
    // A normal level makes the reading flowing: the next forecast is raised again.
    Snapshot calm;
    calm.totalGB = 16;
    calm.freeGB = 8;
    harness.model().memory().setSnapshot(calm);
    harness.delegate->applyKernelPressure(MemoryPressureLevel::normal);
    ASSERT_EQ(harness.model().memory().snapshot().health, Health::flowing);
    Snapshot pressed = calm;
    pressed.health = Health::backingUp;
    harness.model().memory().setSnapshot(pressed);
    harness.delegate->evaluateMemoryAlerts();
    settle();
    EXPECT_EQ(posted().size(), 2u);
}

// MARK: - Leftovers notices

LeftoversOffer offerAbout(std::vector<std::string> ids, std::optional<std::vector<std::uint8_t>> png = std::nullopt) {
    LeftoversOffer offer;
    offer.title = "2 apps left 1.2 GB behind";
    offer.body = "Review what stayed.";
    offer.iconPNG = std::move(png);
    for (auto& id : ids) offer.subjects.push_back({std::move(id), "App"});
    return offer;
}

LeftoversAccessOffer askAbout(std::vector<std::string> ids) {
    LeftoversAccessOffer ask;
    ask.title = "Some leftovers are out of reach";
    ask.body = "Allow Full Disk Access to see them all.";
    for (auto& id : ids) ask.subjects.push_back({std::move(id), "App"});
    return ask;
}

// The apps service speaks through the delegate's announcers: a registered
// announcer (the leftovers panel) goes first, the notification only when it
// declines; a withdrawal reaches both.
TEST_F(NotificationsTest, DepartedAppsAreOfferedThroughARegisteredAnnouncerBeforeTheNotification) {
    auto& delegate = *harness.delegate;
    // No screen to hang the leftovers panel from: it passes the offer on.
    harness.notchWindow->screen = std::nullopt;
    NoLeftoversAnnouncement panel(true);
    delegate.registerLeftoversAnnouncer(&panel);
    // The leftovers panel at the top of the screen comes first, then what is
    // registered, then the notification.
    ASSERT_EQ(delegate.leftoversAnnouncers().members(),
              (std::vector<LeftoversAnnouncing*>{static_cast<LeftoversAnnouncing*>(&delegate.notchPanel()), &panel,
                                                 static_cast<LeftoversAnnouncing*>(&delegate)}));
    test::TempFolder leftovers;
    auto depart = [&](const std::string& name) {
        AppLedgerRecord record;
        record.bundlePath = "/Applications/" + name + ".app";
        record.identity.displayName = name;
        AppFootprint footprint;
        // A real file: an offer is priced from what is still on disk.
        AttributedPath kept;
        kept.path = leftovers / name;
        std::ofstream(kept.path) << std::string(4096, 'x');
        kept.sizeBytes = 4096;
        kept.evidence = AttributionEvidence::bundleIDAnchored;
        footprint.paths = {kept};
        // The Leftovers page offers it too: the announcers say only what the page offers.
        LeftoverScan page = harness.model().disk().leftoverScan().value_or(LeftoverScan{});
        LeftoverItem item;
        item.id = kept.path;
        item.name = name;
        item.root = LeftoverRoot::applicationSupport;
        item.paths = {kept.path};
        item.sizeBytes = kept.sizeBytes;
        item.verdict = {LeftoverVerdict::Attributed{{name, std::nullopt, record.bundlePath, std::nullopt}, {LeftoverProof::Ledger{}}}};
        page.items.push_back(item);
        harness.model().disk().setLeftoverScan(page);
        auto departed = harness.model().apps().departed();
        departed.push_back(record);
        harness.model().apps().setDeparted(departed);
        harness.model().apps().setFootprint(record.bundlePath, footprint);
    };
    depart("Tool");
    EXPECT_FALSE(delegate.apps().offerLeftovers({}, {}));
    // The offer is priced off the main thread; a busy machine takes longer.
    (void)QTest::qWaitFor([&] { return !panel.offers.empty(); }, 5000);
    settle();
    EXPECT_EQ(panel.offers.size(), 1u);
    EXPECT_TRUE(posted().empty());

    panel.presenting = false;
    depart("Other");
    EXPECT_FALSE(delegate.apps().offerLeftovers({}, {}));
    (void)QTest::qWaitFor([&] { return !posted().empty(); }, 5000);
    EXPECT_EQ(panel.offers.size(), 2u);
    ASSERT_EQ(posted().size(), 1u);
    EXPECT_EQ(posted()[0].identifier.toStdString(), "vantry.leftovers");
    // The notification offered it; an answer has yet to settle it.
    ASSERT_NE(delegate.apps().leftoversAnswers().find("/Applications/Other.app"), nullptr);
    EXPECT_EQ(delegate.apps().leftoversAnswers().find("/Applications/Other.app")->kind, LeftoversAnswerKind::offered);

    // Other is back: each announcer takes back what it said about it.
    const auto stillGone = harness.model().apps().departed().front();
    const std::vector<BundleOnDisk> installedAgain{{"/Applications/Other.app", std::nullopt, std::nullopt, "Other"}};
    delegate.apps().publishDepartures({stillGone}, false, &installedAgain);
    ASSERT_EQ(panel.withdrawn.size(), 1u);
    EXPECT_EQ(panel.withdrawn[0], std::set<std::string>{"/Applications/Other.app"});
    EXPECT_EQ(harness.notifications->withdrawn.size(), 1u);
}

TEST_F(NotificationsTest, AnOfferIsPostedWithItsButtonsAndPictureInAPrivateFolder) {
    test::TempFolder runtime;
    ::chmod(runtime.path().c_str(), 0700);
    test::ScopedEnv runtimeDir("XDG_RUNTIME_DIR", runtime.path());
    const std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', 0, 1, 2};
    std::optional<bool> shown;
    harness.delegate->announce(offerAbout({"/Applications/A.app", "/Applications/B.app"}, png),
                               [&](bool s) { shown = s; });
    settle();
    EXPECT_EQ(shown, true);
    EXPECT_EQ(harness.delegate->leftoversSubjects(),
              (std::vector<std::string>{"/Applications/A.app", "/Applications/B.app"}));
    ASSERT_EQ(posted().size(), 1u);
    const auto& notice = posted()[0];
    EXPECT_EQ(notice.identifier, "vantry.leftovers");
    EXPECT_EQ(notice.category, "vantry.leftovers");
    EXPECT_EQ(notice.level, InterruptionLevel::active);
    EXPECT_EQ(notice.actions, (std::vector<NotificationAction>{{"vantry.leftovers.move", "See what stayed"},
                                                               {"vantry.leftovers.skip", "Skip"}}));
    EXPECT_EQ(notice.imagePath.toStdString(), runtime / "Vantry/vantry.leftovers.png");
    std::ifstream file(notice.imagePath.toStdString(), std::ios::binary);
    EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {}), png);
    struct stat folder {};
    ASSERT_EQ(::stat((runtime / "Vantry").c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);

    // Without a picture: no attachment, and no file written.
    std::filesystem::remove(runtime / "Vantry/vantry.leftovers.png");
    harness.delegate->announce(offerAbout({"/Applications/C.app"}), {});
    settle();
    ASSERT_EQ(posted().size(), 2u);
    EXPECT_TRUE(posted()[1].imagePath.isEmpty());
    EXPECT_FALSE(std::filesystem::exists(runtime / "Vantry/vantry.leftovers.png"));
}

TEST_F(NotificationsTest, AnAppComingBackTakesBackTheNoticesThatNamedIt) {
    harness.delegate->announce(offerAbout({"/Applications/A.app", "/Applications/B.app"}), {});
    harness.delegate->askForAccess(askAbout({"/Applications/C.app"}), {});
    settle();
    Log::clearRecent();
    harness.delegate->withdraw({"/Applications/Z.app"});
    EXPECT_TRUE(harness.notifications->withdrawn.empty());
    EXPECT_TRUE(Log::recent().empty());

    harness.delegate->withdraw({"/Applications/B.app", "/Applications/Y.app"});
    EXPECT_EQ(harness.notifications->withdrawn, std::vector<QString>{"vantry.leftovers"});
    EXPECT_TRUE(harness.delegate->leftoversSubjects().empty());
    EXPECT_EQ(harness.delegate->leftoversAccessSubjects(), std::vector<std::string>{"/Applications/C.app"});
    EXPECT_TRUE(logged("app-watch", "taking back what was said about 2 app(s) \u2014 they are on this computer again"));
}

TEST_F(NotificationsTest, TheLeftoversButtonsAndClicksActOnTheAppsTheyNamed) {
    harness.calls->departed = {"/Applications/Gone.app"};
    struct Step {
        const char* what;
        std::function<void()> before;
        QString category;
        QString action;
        std::vector<std::string> calls;
        const char* logLine;  // nullptr: none checked
    };
    auto announce = [this] { harness.delegate->announce(offerAbout({"/Applications/A.app", "/Applications/B.app"}), {}); };
    auto ask = [this] { harness.delegate->askForAccess(askAbout({"/Applications/C.app"}), {}); };
    const std::vector<Step> steps{
        {"See what stayed opens the review over the offer's apps", announce, "vantry.leftovers", "vantry.leftovers.move",
         {"apps.openLeftoversReview(/Applications/A.app,/Applications/B.app)"}, nullptr},
        {"after that (as after a relaunch) the button names no app", {}, "vantry.leftovers", "vantry.leftovers.move", {},
         "the leftovers action named no app \u2014 nothing to review, and nothing was touched"},
        {"a click on the notice falls back to the departed apps", {}, "vantry.leftovers", "default",
         {"apps.openLeftoversReview(/Applications/Gone.app)"},
         "the leftovers notification was tapped over 1 app(s)"},
        {"a click on the access ask reviews the offer's apps, not the ask's", [&] { announce(); ask(); },
         "vantry.leftovers.access", "default", {"apps.openLeftoversReview(/Applications/A.app,/Applications/B.app)"},
         nullptr},
        {"Skip forgets the offer", announce, "vantry.leftovers", "vantry.leftovers.skip", {}, nullptr},
    };
    for (const auto& step : steps) {
        if (step.before) step.before();
        settle();
        harness.callLog.clear();
        Log::clearRecent();
        harness.notifications->click(step.category, step.action, step.category);
        QTest::qWait(10);
        EXPECT_EQ(harness.callLog, step.calls) << step.what;
        if (step.logLine) {
            EXPECT_TRUE(logged(step.category == "vantry.leftovers" && step.action == "default"
                                   ? "notifications"
                                   : "app-watch",
                               step.logLine))
                << step.what;
        }
    }
    EXPECT_TRUE(harness.delegate->leftoversSubjects().empty());
    EXPECT_EQ(harness.delegate->leftoversAccessSubjects(), std::vector<std::string>{"/Applications/C.app"});
    // See what stayed was the reader's answer about both apps the notice
    // named: taken up; the Skip of the same notice posted again undoes nothing.
    for (const char* key : {"/Applications/A.app", "/Applications/B.app"}) {
        const auto* answer = harness.delegate->apps().leftoversAnswers().find(key);
        ASSERT_NE(answer, nullptr) << key;
        EXPECT_EQ(answer->kind, LeftoversAnswerKind::actedOn) << key;
    }
}

TEST_F(NotificationsTest, TheAccessAskOffersSettingsOnlyWhereTheyOpenAndSkipStopsAskingForGood) {
    AppDefaults::store().set("vantry.leftovers.access.asked", 2);
    std::optional<bool> shown;
    harness.delegate->askForAccess(askAbout({"/Applications/C.app", "/Applications/D.app"}), [&](bool s) { shown = s; });
    settle();
    EXPECT_EQ(shown, true);
    ASSERT_EQ(posted().size(), 1u);
    // This desktop has no panel for it: only Skip.
    EXPECT_EQ(posted()[0].actions, (std::vector<NotificationAction>{{"vantry.leftovers.access.skip", "Skip"}}));
    EXPECT_TRUE(logged("app-watch", "asked for access to every folder over 2 app(s) whose leftovers are only partly readable"));

    harness.delegate->routeNotificationResponse("vantry.leftovers.access", "vantry.leftovers.access.skip",
                                                "vantry.leftovers.access");
    EXPECT_EQ(LeftoversAccessAsking::read(AppDefaults::store()), (LeftoversAccessAsking{2, true}));
    EXPECT_TRUE(harness.delegate->leftoversAccessSubjects().empty());

    // The grant button of an earlier notice forgets the ask's apps and goes to the settings.
    harness.delegate->askForAccess(askAbout({"/Applications/C.app"}), {});
    settle();
    harness.delegate->routeNotificationResponse("vantry.leftovers.access", "vantry.leftovers.grant",
                                                "vantry.leftovers.access");
    EXPECT_TRUE(harness.delegate->leftoversAccessSubjects().empty());
    EXPECT_TRUE(logged("app-watch", "opening the folder-access settings from the leftovers access offer"));
}

TEST_F(NotificationsTest, ALeftoversNoticeThatCannotBeShownReportsFalse) {
    harness.notifications->available = false;
    std::optional<bool> shown;
    harness.delegate->announce(offerAbout({"/Applications/A.app"}), [&](bool s) { shown = s; });
    settle();
    EXPECT_EQ(shown, false);
    EXPECT_EQ(harness.delegate->leftoversSubjects(), std::vector<std::string>{"/Applications/A.app"});
    EXPECT_EQ(toasts, std::vector<std::string>{std::string(NotificationCatalog::kNotificationsOffToast)});
    EXPECT_TRUE(logged("app-watch", "no banner for vantry.leftovers \u2014 the system has Vantry's notifications switched off"));

    harness.notifications->available = true;
    harness.notifications->failPostsWith = QStringLiteral("no room");
    shown.reset();
    harness.delegate->announce(offerAbout({"/Applications/A.app"}), [&](bool s) { shown = s; });
    settle();
    EXPECT_EQ(shown, false);
    EXPECT_TRUE(logged("app-watch", "vantry.leftovers failed to post: no room"));
}

}  // namespace
}  // namespace notificationsTest
}  // namespace vantry
