// A person's road through leftovers offers, with real files and the real
// folder watch: two AppImages deleted, one offer acted on in part, the other
// waved away on the panel, then a Debian package installed and removed, and
// Vantry started again. Each answer holds; nothing answered is offered again.
#include "apps/AppLedgerStore.h"
#include "apps/AppsServiceTestSupport.h"
#include "apps/LeftoversAnnouncers.h"
#include "apps/services/AppDisappearanceWatcher.h"
#include "apps/services/AppsState.h"
#include "files/ScanScope.h"
#include "model/services/SettingsState.h"
#include "notch/services/NotchPanelController.h"
#include "platform/Places.h"
#include "support/FakeNotchWindow.h"
#include "support/PackageSystemTurn.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QThreadPool>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>

namespace vantry {
namespace leftoversJourneyTest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = DepartureWeighing::Clock;

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

bool run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(120'000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

class LeftoversJourneyTest : public ::testing::Test {
protected:
    LeftoversJourneyTest() : scopeBefore(ScanScope::current().readsOtherAppData) {
        ScanScope::setCurrent(true);
        fs::create_directories(home + "/Applications");
        fs::create_directories(home + "/.local/share/applications");
        fs::create_directories(trash);
        auto& parts = harness.parts;
        DesktopApplications::Folders folders = *parts.desktopFolders;
        folders.dataHome = home + "/.local/share";
        folders.dataDirs = {"/usr/share"};
        parts.desktopFolders = folders;
        parts.ledger = ledger;
        parts.watcher = std::make_shared<AppDisappearanceWatcher>();
        parts.watchedFolders = {home + "/Applications", home + "/.local/share/applications", "/usr/share/applications",
                                trash};
        parts.trashFiles = trash;
        parts.unreadablePlaces = [] { return std::vector<std::string>{}; };
        parts.runningApps = [] { return std::map<std::string, std::vector<ProcessToken>>{}; };
        parts.monotonicNow = [this] {
            std::lock_guard lock(mutex);
            return now;
        };
        parts.removal = AppRemovalTools::standard(harness.commands, [](const std::string&, double) { return true; });
        parts.runningCopies = [](const std::string&) { return std::vector<ProcessToken>{}; };
        parts.driveSpace = [] { return std::pair<std::int64_t, std::int64_t>{1'000'000'000, 400'000'000}; };
        parts.timings.reconcileDelay = 1ms;
        parts.timings.reconcileInterval = 1ms;
        parts.announcer = &announcers;
        makePanel();
    }
    ~LeftoversJourneyTest() override {
        harness.release();
        panel.reset();
        QThreadPool::globalInstance()->waitForDone();
        if (installedPackage) run("dpkg", {"--purge", QString::fromStdString(package)});
        ScanScope::setCurrent(scopeBefore);
    }

    void makePanel() {
        NotchPanelParts parts;
        parts.settings = &settings;
        parts.window = window;
        parts.wavedAway = [this](const std::vector<std::string>& ids) {
            harness.service().answerLeftovers(ids, LeftoversAnswerKind::wavedAway);
        };
        parts.moveLeftovers = [this](const NotchLeftoversCommit& commit,
                                     std::function<void(const NotchLeftoversReceipt&)> done) {
            harness.service().moveNotchLeftovers(commit, [done](NotchLeftoversReceipt receipt) { done(receipt); });
        };
        panel = std::make_unique<NotchPanelController>(std::move(parts));
        announcers = LeftoversAnnouncers({panel.get()});
    }

    // An AppImage with its desktop entry, and what it leaves in the home.
    std::string appImage(const std::string& name) {
        const std::string id = "org.example." + name + std::to_string(::getpid());
        const std::string image = home + "/Applications/" + name + ".AppImage";
        writeFile(image, "#!/bin/sh\n");
        fs::permissions(image, fs::perms::owner_all);
        const std::string entry = home + "/.local/share/applications/" + id + ".desktop";
        writeFile(entry, "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + image + "\n");
        writeFile(home + "/.config/" + id + "/settings.ini", std::string(8192, 's'));
        writeFile(home + "/.cache/" + id + "/blob", std::string(16384, 'c'));
        return entry;
    }
    void remove(const std::vector<std::string>& paths) {
        for (const auto& path : paths) fs::remove(path);
    }
    AppsService& service() { return harness.service(); }
    bool settled() {
        return harness.waitFor([&] {
            return !service().launchReconcileRunning() && !service().weighingDepartures() &&
                   harness.apps.footprintScanning().empty();
        });
    }
    // The watch saw it go; its wait runs out.
    void goneForGood(const std::string& key) {
        ASSERT_TRUE(harness.waitFor([&] { return service().pendingDepartures().contains(key); })) << key;
        ASSERT_TRUE(settled());
        {
            std::lock_guard lock(mutex);
            now += 120s;
        }
        service().recheckPendingDepartures();
        ASSERT_TRUE(harness.waitFor([&] {
            const auto& departed = harness.apps.departed();
            return std::ranges::any_of(departed, [&](const AppLedgerRecord& r) { return r.bundlePath == key; });
        })) << key;
        ASSERT_TRUE(settled());
    }
    const NotchAnnouncement::Offer* panelOffer() {
        if (!harness.waitFor([&] { return window->root && window->root->announcement.asOffer(); })) return nullptr;
        return window->root->announcement.asOffer();
    }
    std::vector<std::string> offeredKeys() {
        std::vector<std::string> keys;
        if (const auto* offer = panelOffer())
            for (const auto& subject : offer->offer.subjects) keys.push_back(subject.id);
        return keys;
    }
    const LeftoversAnswer* answerOf(const std::string& key) { return service().leftoversAnswers().find(key); }
    // Takes the panel down at once, as its retract would.
    void panelDown() {
        panel->takeDown();
        window->root.reset();
    }

    bool scopeBefore;
    test::TempFolder temp;
    std::string home = Places::current().home();
    std::string trash = temp / "Trash/files";
    test::AppsServiceHarness harness{temp};
    std::shared_ptr<AppLedgerStore> ledger = std::make_shared<AppLedgerStore>(temp / "ledger/app-ledger.json");
    std::shared_ptr<test::FakeNotchWindow> window = std::make_shared<test::FakeNotchWindow>();
    SettingsState settings;
    std::unique_ptr<NotchPanelController> panel;
    LeftoversAnnouncers announcers;
    std::mutex mutex;
    Clock::time_point now = Clock::time_point{} + 1000s;
    std::string package = "vantry-journey-" + std::to_string(::getpid());
    bool installedPackage = false;
};

TEST_F(LeftoversJourneyTest, AnsweredOffersStayAnsweredThroughOtherInstallsAndARestart) {
    const std::string sketch = appImage("Sketch");
    const std::string paint = appImage("Paint");
    service().startWatching();
    ASSERT_TRUE(settled());
    for (const auto& key : {sketch, paint}) {
        const auto records = ledger->records();
        ASSERT_TRUE(std::ranges::any_of(records, [&](const AppLedgerRecord& r) { return r.bundlePath == key; }))
            << key << " is written down before it can go";
    }

    // Sketch goes: the panel offers it, and one of its two folders is moved.
    remove({sketch, home + "/Applications/Sketch.AppImage"});
    goneForGood(sketch);
    ASSERT_EQ(offeredKeys(), std::vector<std::string>{sketch});
    const auto* offer = panelOffer();
    const std::string moved = offer->offer.subjects[0].items[0].path;
    window->root->commit(NotchLeftoversCommit{{sketch}, {{sketch, {moved}}}, offer->offer.subjects[0].items[0].sizeBytes});
    ASSERT_TRUE(harness.waitFor([&] { return answerOf(sketch) && answerOf(sketch)->kind == LeftoversAnswerKind::actedOn; }));
    EXPECT_FALSE(fs::exists(moved));
    EXPECT_GT(answerOf(sketch)->bytesMoved, 0);
    panelDown();

    // Paint goes: its offer names Paint alone, priced from what is on disk, and is waved away.
    remove({paint, home + "/Applications/Paint.AppImage"});
    goneForGood(paint);
    ASSERT_EQ(offeredKeys(), std::vector<std::string>{paint});
    window->root->act(NotchOutcome::skip());
    ASSERT_NE(answerOf(paint), nullptr);
    EXPECT_EQ(answerOf(paint)->kind, LeftoversAnswerKind::wavedAway);
    panelDown();

    // A Debian package comes and goes: only it may be spoken of.
    if (::geteuid() != 0 || !fs::exists("/usr/bin/dpkg-deb")) {
        std::printf("skipping the Debian package: installing one needs root and dpkg-deb\n");
    } else {
        const test::PackageSystemTurn turn;
        const std::string root = temp / "deb";
        const std::string desktopID = package + ".desktop";
        writeFile(root + "/DEBIAN/control", "Package: " + package +
                                                "\nVersion: 1.0\nArchitecture: all\nMaintainer: Vantry Tests <t@example.org>\n"
                                                "Description: a package a test installs and removes\n");
        writeFile(root + "/usr/share/applications/" + desktopID,
                  "[Desktop Entry]\nType=Application\nName=Journey\nExec=/bin/true\n");
        ASSERT_TRUE(run("dpkg-deb", {"--build", QString::fromStdString(root), QString::fromStdString(temp / "p.deb")}));
        ASSERT_TRUE(run("dpkg", {"-i", QString::fromStdString(temp / "p.deb")}));
        installedPackage = true;
        const std::string entry = "/usr/share/applications/" + desktopID;
        writeFile(home + "/.config/" + package + "/state", std::string(4096, 'j'));
        ASSERT_TRUE(harness.waitFor([&] {
            const auto records = ledger->records();
            return std::ranges::any_of(records, [&](const AppLedgerRecord& r) { return r.bundlePath == entry; });
        })) << "the watch saw the package's entry arrive";
        ASSERT_TRUE(settled());
        ASSERT_TRUE(run("dpkg", {"-r", QString::fromStdString(package)}));
        goneForGood(entry);
        const auto keys = offeredKeys();
        EXPECT_EQ(keys, std::vector<std::string>{entry}) << "the answered AppImages are not named again";
        panelDown();
    }
    EXPECT_EQ(answerOf(sketch)->kind, LeftoversAnswerKind::actedOn);
    EXPECT_EQ(answerOf(paint)->kind, LeftoversAnswerKind::wavedAway);

    // Started again: the answers are read back, and nothing is offered.
    harness.release();
    makePanel();
    service().startWatching();
    ASSERT_TRUE(settled());
    EXPECT_EQ(answerOf(sketch)->kind, LeftoversAnswerKind::actedOn);
    EXPECT_EQ(answerOf(paint)->kind, LeftoversAnswerKind::wavedAway);
    const auto silence = service().followUpDepartures();
    ASSERT_TRUE(silence);
    EXPECT_EQ(silence->kind, DepartureSilence::Kind::alreadySpoken);
    QTest::qWait(50);
    EXPECT_FALSE(window->root && window->root->announcement.asOffer()) << "nothing answered is offered again";
}

}  // namespace
}  // namespace leftoversJourneyTest
}  // namespace vantry
