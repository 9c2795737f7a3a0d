#pragma once

// A process service over a real audit log and pause registry, recording its
// toasts and pause overlay, fed scripted memory and power readings.
#include "processes/services/ProcessService.h"

#include "model/AuditLog.h"
#include "model/AuditRecord.h"
#include "model/services/MemoryState.h"
#include "platform/AtomicFile.h"
#include "processes/MemoryHogFinders.h"
#include "processes/ProcessScanner.h"
#include "processes/SuspensionManager.h"
#include "processes/services/PauseOverlayPresenting.h"
#include "processes/services/ProcessState.h"
#include "support/FakeCommandRunner.h"
#include "support/PidReuse.h"
#include "support/SleepingChild.h"
#include "support/TestEnvironment.h"
#include "system/services/VitalsState.h"
#include "ui/ActReceipt.h"

#include "support/RecordedToast.h"

#include <QTest>

#include <map>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <mutex>

namespace vantry::processservicetest {

using test::SleepingChild;
using ::testing::ElementsAre;
using namespace std::chrono_literals;

using Toast = test::RecordedToast;

struct AuditEntry {
    std::string action;
    std::string label;
    double sizeGB;
    bool restorable;
    friend bool operator==(const AuditEntry&, const AuditEntry&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const AuditEntry& entry) {
    return out << entry.action << " / " << entry.label << " / " << entry.sizeGB << " / " << entry.restorable;
}

// What the audit file holds, line by line.
inline std::vector<AuditEntry> readAudit(const std::string& path) {
    std::vector<AuditEntry> entries;
    auto text = readWholeFile(path).value_or("");
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        auto record = auditRecordFromJson(nlohmann::json::parse(text.substr(start, end - start)));
        EXPECT_TRUE(record);
        if (record) {
            EXPECT_EQ(record->detail, "");
            entries.push_back({record->action, record->label, record->sizeGB, record->restorable});
        }
        start = end + 1;
    }
    return entries;
}

class RecordingOverlay final : public PauseOverlayPresenting {
public:
    void showPaused(const std::set<std::int32_t>& pids) override { shown.push_back(pids); }
    std::vector<std::set<std::int32_t>> shown;
};

// Hands out the given readings in order, repeating the last one.
class Readings {
public:
    explicit Readings(std::vector<std::optional<double>> values) { set(std::move(values)); }
    void set(std::vector<std::optional<double>> values) {
        std::lock_guard lock(mutex_);
        values_.assign(values.begin(), values.end());
    }
    std::optional<double> next() {
        std::lock_guard lock(mutex_);
        if (values_.size() > 1) {
            auto value = values_.front();
            values_.pop_front();
            return value;
        }
        return values_.empty() ? std::nullopt : values_.front();
    }

private:
    std::mutex mutex_;
    std::deque<std::optional<double>> values_;
};

// pid 1 as it runs now: never signalled, so it keeps running.
inline ProcessToken initProcess() { return currentProcessToken(1).value_or(ProcessToken{1, 1}); }

inline TrackedProcess tracked(std::int32_t pid, std::uint64_t startTime, std::string executablePath = "") {
    TrackedProcess process;
    process.pid = pid;
    process.startTime = startTime;
    process.executablePath = std::move(executablePath);
    return process;
}

class ProcessServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        registry = std::make_shared<SuspensionManager>(folder / "Vantry/suspended-processes.json");
        audit = std::make_shared<AuditLog>(folder / "audit.jsonl");
        commands = std::make_shared<test::FakeCommandRunner>();
        makeService();
    }
    void TearDown() override {
        service.reset();
        registry->resumeAll();
    }

    void makeService() {
        ProcessServiceParts parts;
        parts.process = &state;
        parts.memory = &memory;
        parts.suspension = registry;
        parts.pausedOverlay = &overlay;
        parts.audit = audit;
        parts.commands = commands;
        parts.showToast = [this](const std::string& text, ToastStyle style, std::optional<std::string> icon) {
            toasts.push_back({text, style, std::move(icon)});
        };
        parts.freeMemoryGB = [this] { return freeMemory.next().value_or(0); };
        parts.batteryPowerW = [this] { return power.next(); };
        parts.vitals = &vitals;
        // The fake window server: each pid's windows are numbered after it
        // and stay listed (an app asking to save, a window manager that never
        // closes them), unless the display is lost.
        parts.closeWindows = [this](const std::vector<std::int32_t>& pids) {
            WindowCloseRequest request;
            request.answered = !displayLost;
            for (std::int32_t pid : pids) {
                windowsClosed.push_back(pid);
                const int count = windowsOf.contains(pid) ? windowsOf.at(pid) : 0;
                for (int i = 0; i < count; ++i) request.asked.push_back(static_cast<std::uint32_t>(pid * 10 + i));
            }
            return request;
        };
        parts.openWindows = [this]() -> std::optional<std::vector<std::uint32_t>> {
            if (displayLost) return std::nullopt;
            std::vector<std::uint32_t> listed;
            for (const auto& [pid, count] : windowsOf)
                for (int i = 0; i < count; ++i) listed.push_back(static_cast<std::uint32_t>(pid * 10 + i));
            return listed;
        };
        parts.desktopApp = [this](const TrackedProcess& process) -> std::optional<ProcessApp> {
            auto found = desktopApps.find(process.executablePath);
            if (found == desktopApps.end()) return std::nullopt;
            return found->second;
        };
        parts.refreshAfterQuit = [this] { ++refreshes; };
        parts.setReceipt = [this](const ActReceipt& receipt, BentoWidget widget, Date) {
            receipts.emplace_back(receipt, widget);
        };
        parts.timings.quitReceiptDelay = 50ms;
        parts.timings.batteryReceiptDelay = 20ms;
        parts.timings.relaunchRefreshDelay = 10ms;
        parts.timings.quitGraceSeconds = 0.05;
        parts.timings.closeProjectGraceSeconds = 0.05;
        parts.timings.quitReadBack = 300ms;
        parts.timings.quitFollowUp = 300ms;
        service = std::make_unique<ProcessService>(std::move(parts));
    }

    // Runs the event loop until the service has shown this many toasts.
    ::testing::AssertionResult waitForToasts(std::size_t expected) {
        (void)QTest::qWaitFor([&] { return toasts.size() >= expected; }, 20'000);
        if (toasts.size() == expected) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << toasts.size() << " toasts instead of " << expected;
    }
    // Lets pending work finish where nothing is expected to show.
    void settle() { QTest::qWait(100); }
    // The latest scan holds these processes as well: callers take their
    // tokens from a scan, and the service acts only on what the latest holds.
    void scanned(std::initializer_list<ProcessToken> tokens) {
        std::vector<TrackedProcess> processes;
        if (state.snapshot()) processes = state.snapshot()->processes();
        for (const auto& token : tokens) {
            std::erase_if(processes, [&](const TrackedProcess& p) { return p.pid == token.pid; });
            processes.push_back(tracked(token.pid, token.startTime));
        }
        state.setSnapshot(ProcessSnapshot(std::chrono::system_clock::now(), std::move(processes)));
    }

    // The fake window server: the windows each pid owns, and whose windows
    // were asked to close, in order.
    std::map<std::int32_t, int> windowsOf;
    std::vector<std::int32_t> windowsClosed;
    std::atomic<bool> displayLost{false};
    test::TempFolder folder;
    ProcessState state;
    MemoryState memory;
    RecordingOverlay overlay;
    std::shared_ptr<SuspensionManager> registry;
    std::shared_ptr<AuditLog> audit;
    std::vector<AuditEntry> audited() const { return readAudit(audit->path()); }
    std::shared_ptr<test::FakeCommandRunner> commands;
    Readings freeMemory{{4.0}};
    Readings power{{std::nullopt}};
    VitalsState vitals;
    void setMinutesLeft(std::optional<int> minutes) {
        auto now = VitalsSnapshot::empty();
        now.battery = BatteryInfo{};
        now.battery->timeRemainingMin = minutes;
        vitals.setNow(now);
    }
    int refreshes = 0;
    // The desktop app of an executable outside any bundle.
    std::map<std::string, ProcessApp> desktopApps;
    std::vector<std::pair<ActReceipt, BentoWidget>> receipts;
    std::vector<Toast> toasts;
    std::unique_ptr<ProcessService> service;
};


// Ends the process the caller saw and gives its pid to a newcomer.
inline std::unique_ptr<SleepingChild> newcomerInPlaceOf(std::unique_ptr<SleepingChild> seen) {
    pid_t pid = seen->pid();
    seen.reset();  // ended and reaped: the pid is free
    return test::sleeperWithPid(pid);
}

// A process the caller saw, ended since, and the newcomer at its pid; tries
// a fresh pid while another process of the machine holds the freed one.
inline std::pair<ProcessToken, std::unique_ptr<SleepingChild>> seenThenTakenOver() {
    for (int round = 0; round < 10; ++round) {
        auto seen = std::make_unique<SleepingChild>();
        const ProcessToken old = seen->token();
        if (auto newcomer = newcomerInPlaceOf(std::move(seen))) return {old, std::move(newcomer)};
    }
    return {};
}

}  // namespace vantry::processservicetest
