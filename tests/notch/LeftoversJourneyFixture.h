#pragma once

// A person's road through leftovers offers, with real files, the real folder
// watch and the real panel controller over a window stand-in. Its waits
// answer false rather than assert, so a body run in a sandboxed child can
// use them too.
#include "apps/AppLedgerStore.h"
#include "apps/AppsServiceTestSupport.h"
#include "apps/LeftoversAnnouncers.h"
#include "apps/services/AppDisappearanceWatcher.h"
#include "apps/services/AppsState.h"
#include "base/services/LaneDrain.h"
#include "files/ScanScope.h"
#include "model/services/SettingsState.h"
#include "notch/services/NotchPanelController.h"
#include "platform/Places.h"
#include "platform/PropertyList.h"
#include "support/FakeNotchWindow.h"
#include "support/FixturePrefix.h"
#include "support/MountSandbox.h"
#include "support/PrivatePackageSystem.h"

#include <QThreadPool>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>

namespace vantry::test {

class LeftoversJourney {
public:
    using Clock = DepartureWeighing::Clock;

    // `systemData`: where system desktop entries are read and watched;
    // by default an empty folder of the journey's own, so what the
    // machine's other programs install or remove meanwhile never comes into
    // it. A journey over a package system's entries runs in its sandbox.
    explicit LeftoversJourney(std::optional<std::string> systemData = std::nullopt)
        : scopeBefore(ScanScope::current().readsOtherAppData) {
        namespace fs = std::filesystem;
        const std::string systemDataDir = systemData.value_or(temp / "share");
        fs::create_directories(systemDataDir + "/applications");
        ScanScope::setCurrent(true);
        fs::create_directories(home + "/Applications");
        fs::create_directories(home + "/.local/share/applications");
        fs::create_directories(trash);
        auto& parts = harness.parts;
        DesktopApplications::Folders folders = *parts.desktopFolders;
        folders.dataHome = home + "/.local/share";
        folders.dataDirs = {systemDataDir};
        parts.desktopFolders = folders;
        parts.ledger = ledger;
        parts.watcher = std::make_shared<AppDisappearanceWatcher>();
        parts.watchedFolders = {home + "/Applications", home + "/.local/share/applications",
                                systemDataDir + "/applications", trash};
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
        parts.timings.reconcileDelay = std::chrono::milliseconds(1);
        parts.timings.reconcileInterval = std::chrono::milliseconds(1);
        parts.announcer = &announcers;
        makePanel();
    }
    // Every pool's threads end with the journey, so none outlives its test.
    virtual ~LeftoversJourney() {
        harness.release();
        panel.reset();
        drainBackgroundWork(60'000);
        ScanScope::setCurrent(scopeBefore);
        // The home is the process's: the next journey, a later round of the
        // same test among them, finds it as this one did.
        std::error_code ignored;
        for (const std::string& path : planted) std::filesystem::remove_all(path, ignored);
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

    static void writeFile(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // An AppImage with its desktop entry, and what it leaves in the home.
    std::string appImage(const std::string& name) {
        const std::string id = "org.example." + name + std::to_string(::getpid());
        const std::string image = home + "/Applications/" + name + ".AppImage";
        writeFile(image, "#!/bin/sh\n");
        std::filesystem::permissions(image, std::filesystem::perms::owner_all);
        const std::string entry = home + "/.local/share/applications/" + id + ".desktop";
        writeFile(entry, "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + image + "\n");
        writeFile(home + "/.config/" + id + "/settings.ini", std::string(8192, 's'));
        writeFile(home + "/.cache/" + id + "/blob", std::string(16384, 'c'));
        planted.insert(planted.end(), {image, entry, home + "/.config/" + id, home + "/.cache/" + id});
        return entry;
    }
    // Its entry and its image go, as a person deleting it in Files does.
    void removeAppImage(const std::string& entry, const std::string& name) {
        std::filesystem::remove(entry);
        std::filesystem::remove(home + "/Applications/" + name + ".AppImage");
    }
    AppsService& service() { return harness.service(); }
    bool settled() {
        return harness.waitFor([&] {
            return !service().launchReconcileRunning() && !service().weighingDepartures() &&
                   harness.apps.footprintScanning().empty();
        });
    }
    bool isPending(const std::string& key) {
        return harness.waitFor([&] { return service().pendingDepartures().contains(key); });
    }
    bool isDeparted(const std::string& key) {
        const auto& departed = harness.apps.departed();
        return std::ranges::any_of(departed, [&](const AppLedgerRecord& r) { return r.bundlePath == key; });
    }
    // The watch's clock moves on and the watch weighs again.
    void advance(Clock::duration by) {
        {
            std::lock_guard lock(mutex);
            now += by;
        }
        service().recheckPendingDepartures();
    }
    // The watch saw it go; its wait runs out.
    bool goneForGood(const std::string& key) {
        if (!isPending(key) || !settled()) return false;
        advance(std::chrono::seconds(120));
        return harness.waitFor([&] { return isDeparted(key); }) && settled();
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
    // Waits for the panel to name exactly these apps, in any order.
    bool panelNames(std::vector<std::string> keys) {
        std::ranges::sort(keys);
        return harness.waitFor([&] {
            auto shown = offeredKeys();
            std::ranges::sort(shown);
            return shown == keys;
        });
    }
    const LeftoversAnswer* answerOf(const std::string& key) { return service().leftoversAnswers().find(key); }
    // Takes the panel down at once, as its retract would.
    void panelDown() {
        panel->takeDown();
        window->root.reset();
    }
    // The answers as the defaults file on disk holds them; nothing when
    // the file or the key cannot be read.
    std::optional<LeftoversAnswerLedger> answersOnDisk() {
        harness.defaults->synchronize();
        const auto file = readPropertyListFile(harness.defaults->filePath());
        if (!file || !file->asDictionary()) return std::nullopt;
        const auto found = file->asDictionary()->find(AppsService::kLeftoversAnswersKey);
        if (found == file->asDictionary()->end() || !found->second.asString()) return std::nullopt;
        return LeftoversAnswerLedger::decoded(*found->second.asString());
    }

    bool scopeBefore;
    // What appImage() put in the home, taken away with the journey.
    std::vector<std::string> planted;
    TempFolder temp;
    std::string home = Places::current().home();
    std::string trash = temp / "Trash/files";
    AppsServiceHarness harness{temp};
    std::shared_ptr<AppLedgerStore> ledger = std::make_shared<AppLedgerStore>(temp / "ledger/app-ledger.json");
    std::shared_ptr<FakeNotchWindow> window = std::make_shared<FakeNotchWindow>();
    SettingsState settings;
    std::unique_ptr<NotchPanelController> panel;
    LeftoversAnnouncers announcers;
    std::mutex mutex;
    Clock::time_point now = Clock::time_point{} + std::chrono::seconds(1000);
};

// Before a journey's sandbox: its child is a fork of this process with this
// thread alone, and a pool that still counts an idle thread of an earlier
// test would hand the child's work to a thread that is not there. False
// when some work still runs.
inline bool endPoolThreadsBeforeTheFork() { return drainBackgroundWork(60'000); }

// Inside a private mount sandbox: dpkg over a private copy of its database
// and a package of one desktop entry, its name kFixturePrefix, `stem` and
// the pid, shown as `appName`, built in `scratch`. The entry goes where the
// watch looks, under `share`; the folder outlives the package. Skips where
// the sandbox cannot have a package system of its own.
struct SandboxPackage {
    std::string name, share, entry, deb;
};
inline SandboxPackage buildSandboxPackage(const std::string& scratch, const std::string& stem,
                                          const std::string& appName) {
    requirePrograms({"/usr/bin/dpkg-deb", "/usr/bin/dpkg", "/usr/bin/dpkg-query"});
    layerPackageSystem(scratch);
    SandboxPackage package;
    package.name = fixtureName(stem);
    package.share = "/opt/" + package.name + "-share";
    package.entry = package.share + "/applications/" + package.name + ".desktop";
    LeftoversJourney::writeFile(package.share + "/applications/.kept", "");
    std::string error;
    package.deb = buildPackage(
        {package.name, {{package.entry, "[Desktop Entry]\nType=Application\nName=" + appName + "\nExec=/bin/true\n"}}, {}},
        scratch, error);
    if (package.deb.empty()) throw SandboxSkip{"dpkg-deb could not build the fixture: " + error};
    return package;
}
// The same, installed.
inline SandboxPackage installSandboxPackage(const std::string& scratch, const std::string& stem,
                                            const std::string& appName) {
    SandboxPackage package = buildSandboxPackage(scratch, stem, appName);
    installPackage(package.deb);
    return package;
}

}  // namespace vantry::test
