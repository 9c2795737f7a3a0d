#pragma once

// The clean service over fakes: detectors that answer fixed findings, a
// helper that removes what it is sent, notifications that are recorded, and
// preferences of their own, for the service's tests.
#include "CleanFindings.h"
#include "support/RecordedToast.h"
#include "support/TestEnvironment.h"

#include "clean/CleanLedgerStore.h"
#include "clean/SmartPlungePolicy.h"
#include "clean/services/CleanService.h"
#include "helper/services/PrivilegedRemoving.h"
#include "platform/Log.h"
#include "platform/Places.h"
#include "platform/PreferenceDomain.h"
#include "platform/qt/UserNotifications.h"
#include "removal/DisposalFunnel.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <thread>

namespace vantry::cleanservicetest {

using enum CleanTarget;
using namespace std::chrono;
using test::finding;
using Funnel = DisposalFunnel;
using Target = PrivilegedRemoval::Target;

// A detector that answers fixed findings, or (blocking) waits for the stop.
class FakeDetector final : public CleanDetecting {
public:
    FakeDetector(CleanTarget target, std::vector<CleanFinding> findings, std::shared_ptr<std::atomic<int>> runs,
                 bool blocks = false)
        : target_(target), findings_(std::move(findings)), runs_(std::move(runs)), blocks_(blocks) {}
    CleanTarget target() const override { return target_; }
    CleanDetection detect(const CleanScanContext&, std::stop_token stop) const override {
        ++*runs_;
        if (blocks_) {
            while (!stop.stop_requested()) std::this_thread::sleep_for(milliseconds(2));
            return std::unexpected(CleanDetectorError::cancelled());
        }
        return findings_;
    }

private:
    CleanTarget target_;
    std::vector<CleanFinding> findings_;
    std::shared_ptr<std::atomic<int>> runs_;
    bool blocks_;
};

// A detector that answers fixed findings after running a hook, as if the
// user did something while the scan looked.
class LookingDetector final : public CleanDetecting {
public:
    LookingDetector(CleanTarget target, std::vector<CleanFinding> findings, std::function<void()> whileLooking)
        : target_(target), findings_(std::move(findings)), whileLooking_(std::move(whileLooking)) {}
    CleanTarget target() const override { return target_; }
    CleanDetection detect(const CleanScanContext&, std::stop_token) const override {
        whileLooking_();
        return findings_;
    }

private:
    CleanTarget target_;
    std::vector<CleanFinding> findings_;
    std::function<void()> whileLooking_;
};

// The helper as the clean sees it: it records each call and answers what the
// test decides.
class FakeRemover final : public PrivilegedRemoving {
public:
    std::vector<std::pair<Target, std::vector<std::string>>> calls;
    std::function<CleanRemovalRun::Reply(const std::vector<std::string>&)> answer =
        [](const std::vector<std::string>& paths) {
            std::vector<PrivilegedRemovalResult> results;
            for (const auto& path : paths) results.push_back({path, true, std::nullopt, std::nullopt});
            return CleanRemovalRun::Reply(results);
        };

    QCoro::Task<std::optional<std::vector<PrivilegedRemovalResult>>> removeViaHelper(std::vector<std::string> paths,
                                                                                     Target target) override {
        calls.emplace_back(target, paths);
        co_return answer(paths);
    }
};

class FakeNotifications final : public UserNotifying {
public:
    bool available = true;
    std::vector<std::array<QString, 3>> posts;
    void post(const QString& title, const QString& body, const QString& identifier) override {
        posts.push_back({title, body, identifier});
    }
    void requestAuthorization() override {}
    bool isAvailable() const override { return available; }
};

class CleanServiceTest : public ::testing::Test {
protected:
    CleanServiceTest() {
        test::ensureApp();
        domain = std::make_shared<PreferenceDomain>("com.dunmarrow.vantry.cleanservicetest." + std::to_string(++serial));
        domain->removeAll();
        ledgers = std::make_shared<CleanLedgerStore>(domain, [] { return std::int64_t{4'000'000'000}; });
        Log::clearRecent();
    }

    // The service over the fakes; the detectors are those of `fleet` at the time of each scan.
    CleanService& service() {
        if (!service_) {
            CleanServiceParts parts;
            parts.installedBundleIDs = [] { return std::optional<std::set<std::string>>(); };
            parts.privilegedRemover = &remover;
            parts.helperApproved = [this] { return approved; };
            parts.refreshDiskSpace = [this] { ++refreshes; };
            parts.showToast = [this](const std::string& text, ToastStyle style, std::optional<std::string> icon) {
                toasts.push_back({text, style, std::move(icon)});
            };
            parts.ledgers = ledgers;
            parts.notifications = notifications;
            parts.reveal = [this](const std::string& path) {
                revealed.push_back(path);
                return revealAnswer;
            };
            parts.detectors = [this] { return fleet; };
            parts.runningBundleIDs = [] { return std::optional<std::set<std::string>>(); };
            parts.readsOtherAppData = [] { return true; };
            parts.dispose = [this](const Funnel::Request& request) { return dispose(request); };
            parts.helperScreen = [](const std::vector<std::string>& paths, Target) {
                PrivilegedRemoval::Verdict verdict;
                for (const auto& path : paths) {
                    if (std::find(verdict.allowed.begin(), verdict.allowed.end(), path) == verdict.allowed.end())
                        verdict.allowed.push_back(path);
                }
                return verdict;
            };
            parts.exists = [](const std::string&) { return true; };
            parts.freeSpace = [this]() -> std::optional<std::int64_t> {
                if (onFreeSpace) onFreeSpace();
                return freeSpace;
            };
            parts.now = [this] { return now; };
            parts.homeDirectory = homeDirectory;
            parts.beforeReviewLayout = beforeReviewLayout;
            service_ = std::make_unique<CleanService>(std::move(parts));
        }
        return *service_;
    }

    // Removed at the scan's size (measured) unless the test says otherwise, or
    // given to the real funnel when there is one.
    Funnel::Disposal dispose(const Funnel::Request& request) {
        std::lock_guard lock(mutex);
        disposed.push_back(request.path);
        if (auto hook = hooks.find(request.path); hook != hooks.end()) hook->second();
        if (auto found = outcomes.find(request.path); found != outcomes.end()) return found->second;
        if (funnel) return Funnel::dispose(request, *funnel);
        // As the funnel reads it back: the Trash lane's items lie in the Trash.
        const auto bytes = request.estimatedBytes.value_or(0);
        if (request.lane == CleanDisposal::trash) {
            return {Funnel::Removed{bytes, Funnel::Departure::inTrash,
                                    Funnel::TrashEntry{homeDirectory + "/.local/share/Trash/files/x", ""}},
                    bytes, Funnel::ByteBasis::measured};
        }
        return {Funnel::Removed{bytes}, bytes, Funnel::ByteBasis::measured};
    }

    void use(CleanTarget target, std::vector<CleanFinding> findings, bool blocks = false) {
        fleet.push_back(std::make_shared<FakeDetector>(target, std::move(findings), runs[target], blocks));
    }
    void scan() {
        service().startScan();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !service().isScanning(); }, 30'000));
    }
    void clean(std::vector<CleanFinding> approved) {
        auto task = service().clean(std::move(approved));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !service().isCleaning(); }, 30'000));
    }
    void cleanApproved() { clean(service().review().approvedFindings()); }
    void run(QCoro::Task<> task) {
        bool done = false;
        auto watch = [](QCoro::Task<> inner, bool& finished) -> QCoro::Task<> {
            co_await inner;
            finished = true;
        };
        auto watched = watch(std::move(task), done);
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 30'000));
    }
    static bool logged(const std::string& message) {
        for (const auto& record : Log::recent()) {
            if (record.message == message) return true;
        }
        return false;
    }
    static std::vector<CleanFinding> many(CleanTarget target, const std::string& folder, int count, std::int64_t bytes) {
        std::vector<CleanFinding> made;
        for (int index = 0; index < count; ++index) made.push_back(finding(target, folder + "/" + std::to_string(index), bytes));
        return made;
    }

    static inline int serial = 0;
    std::shared_ptr<PreferenceDomain> domain;
    std::shared_ptr<CleanLedgerStore> ledgers;
    std::shared_ptr<FakeNotifications> notifications = std::make_shared<FakeNotifications>();
    FakeRemover remover;
    bool approved = false;
    int refreshes = 0;
    std::vector<test::RecordedToast> toasts;
    std::vector<std::string> revealed;
    Outcome revealAnswer = Outcome::succeeded();
    CleanDetectorFleet fleet;
    std::map<CleanTarget, std::shared_ptr<std::atomic<int>>> runs = [] {
        std::map<CleanTarget, std::shared_ptr<std::atomic<int>>> made;
        for (auto target : allCases<CleanTarget>()) made[target] = std::make_shared<std::atomic<int>>(0);
        return made;
    }();
    std::mutex mutex;
    std::vector<std::string> disposed;
    std::map<std::string, Funnel::Disposal> outcomes;
    std::map<std::string, std::function<void()>> hooks;
    std::optional<Funnel::Context> funnel;
    // A made-up home under a system root of the test's own: what the look
    // reads around it is never this machine's.
    test::TempFolder temp;
    test::ScopedSystemRoot systemRoot{temp.mkdir("root")};
    std::string homeDirectory = temp.mkdir("root/home/ann");
    std::optional<std::int64_t> freeSpace = 10'000'000'000;
    std::function<void()> onFreeSpace;
    // Runs on the look's worker before the review's layout is made.
    std::function<void()> beforeReviewLayout;
    Date now = Date(seconds(1'750'000'000));
    std::unique_ptr<CleanService> service_;
};

}  // namespace vantry::cleanservicetest
