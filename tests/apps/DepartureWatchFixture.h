#pragma once

// An apps service noticing apps that leave, over fakes of the folder
// watcher, the monotonic clock, the installed apps and the running set; the
// footprints of departed apps are hunted for real in the sandbox's home.
#include "apps/AppLedgerStore.h"
#include "apps/AppsServiceTestSupport.h"
#include "apps/LeftoversAnnouncers.h"
#include "apps/UninstallFixtures.h"
#include "apps/services/AppDisappearanceWatcher.h"
#include "files/ScanScope.h"
#include "platform/Log.h"
#include "platform/Places.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThreadPool>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace vantry::test {

// Hands the service's callback whatever paths a test delivers.
class FakeAppWatcher final : public AppDirectoryWatching {
public:
    void start(const std::vector<std::string>& directories,
               std::function<void(const std::set<std::string>&)> onChange) override {
        folders = directories;
        callback = std::move(onChange);
        ++starts;
    }
    void stop() override {
        callback = nullptr;
        ++stops;
    }
    void deliver(const std::set<std::string>& paths) {
        if (callback) callback(paths);
    }
    std::vector<std::string> folders;
    std::function<void(const std::set<std::string>&)> callback;
    int starts = 0;
    int stops = 0;
};

// The lines logged while it lives, in one category.
class LogLines {
public:
    LogLines() {
        token_ = Log::subscribe([this](const LogRecord& record) {
            std::lock_guard lock(mutex_);
            lines_.push_back(record.category + ": " + record.message);
        });
    }
    ~LogLines() { Log::unsubscribe(token_); }
    std::vector<std::string> containing(const std::string& text) const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> found;
        for (const auto& line : lines_)
            if (line.find(text) != std::string::npos) found.push_back(line);
        return found;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    int token_ = 0;
};

class DepartureWatchSandbox {
public:
    using Clock = DepartureWeighing::Clock;

    DepartureWatchSandbox() : scopeBefore(ScanScope::current().readsOtherAppData) {
        using namespace std::chrono_literals;
        ScanScope::setCurrent(true);
        tag = "vantrydepart" + std::to_string(::getpid()) + std::to_string(++serial);
        auto& parts = harness.parts;
        parts.ledger = ledger;
        parts.watcher = watcher;
        parts.watchedFolders = {temp / "Applications", trash};
        parts.trashFiles = trash;
        parts.announcer = &announcer;
        parts.unreadablePlaces = [] { return std::vector<std::string>{}; };
        parts.monotonicNow = [this] {
            std::lock_guard lock(mutex);
            return now;
        };
        parts.scanInstalledApps = [this] {
            while (holdListing) std::this_thread::sleep_for(1ms);
            std::lock_guard lock(mutex);
            return installed;
        };
        parts.runningApps = [this] {
            std::lock_guard lock(mutex);
            return running;
        };
        parts.timings.reconcileDelay = 1ms;
        parts.timings.reconcileInterval = 1ms;
    }
    ~DepartureWatchSandbox() {
        harness.release();
        QThreadPool::globalInstance()->waitForDone();
        for (const auto& path : made) std::filesystem::remove_all(path);
        ScanScope::setCurrent(scopeBefore);
    }
    DepartureWatchSandbox(const DepartureWatchSandbox&) = delete;
    DepartureWatchSandbox& operator=(const DepartureWatchSandbox&) = delete;

    InstalledApp app(const std::string& path, const std::string& id, const std::string& name) const {
        return InstalledApp(path, name, path, id, "1", 100, 0, {}, std::nullopt, std::nullopt, false, false, "", false,
                            std::nullopt);
    }
    // A firmly attributed leftover in the sandbox's home, named after the identifier.
    void leaveBehind(const std::string& id) { made.push_back(test::leaveFirmLeftover(Places::current().home(), id)); }
    // An app that leaves something behind, gone from its path outside the
    // Trash: it waits out its window.
    void leaveOutsideTheTrash(const std::string& path, const std::string& id) {
        leaveBehind(id);
        setInstalled({app(path, id, "Toolmaker")});
        start();
        setInstalled({});
        deliver({path});
    }
    void setInstalled(std::vector<InstalledApp> apps) {
        std::lock_guard lock(mutex);
        installed = std::move(apps);
    }
    void advance(Clock::duration by) {
        std::lock_guard lock(mutex);
        now += by;
    }
    AppsService& service() { return harness.service(); }
    // Turns the event loop in short steps until `condition` holds (at most 20 s).
    static bool waitFor(const std::function<bool()>& condition) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > until) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    bool settled() {
        return waitFor([&] {
            return !service().launchReconcileRunning() && !service().weighingDepartures() &&
                   harness.apps.footprintScanning().empty();
        });
    }
    void start() {
        service().startWatching();
        ASSERT_TRUE(settled());
    }
    void deliver(const std::set<std::string>& paths) {
        watcher->deliver(paths);
        ASSERT_TRUE(settled());
    }
    // Quits: the watch stops and the service goes, and a new process will
    // start from nothing but what is stored and what the scan lists.
    void quit() {
        service().stopWatching();
        harness.quit();
        std::lock_guard lock(mutex);
        harness.apps.setInstalled(installed);
    }
    std::vector<std::string> departedKeys() const {
        std::vector<std::string> keys;
        for (const auto& record : harness.apps.departed()) keys.push_back(record.bundlePath);
        return keys;
    }

    static inline int serial = 0;
    bool scopeBefore;
    std::string tag;
    std::vector<std::string> made;
    test::TempFolder temp;
    std::string trash = temp / "Trash/files";
    test::AppsServiceHarness harness{temp};
    std::shared_ptr<AppLedgerStore> ledger = std::make_shared<AppLedgerStore>(temp / "ledger/app-ledger.json");
    std::shared_ptr<FakeAppWatcher> watcher = std::make_shared<FakeAppWatcher>();
    NoLeftoversAnnouncement announcer{true};
    std::mutex mutex;
    Clock::time_point now = Clock::time_point{} + std::chrono::seconds(1000);
    std::vector<InstalledApp> installed;
    std::atomic<bool> holdListing{false};  // keeps a survey away from the main thread
    std::map<std::string, std::vector<ProcessToken>> running;
    LogLines log;
};

}  // namespace vantry::test
