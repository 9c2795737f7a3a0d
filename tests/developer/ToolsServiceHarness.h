/*
 * Builds a ToolsService whose outside effects are replaced by lambdas that record calls and return
 * values set by the test. A test fills in the canned answers, starts an action through finish or
 * read, and then compares state, toasts and recorded lines. Commands go to a fake runner by
 * default, or to a GatedRunner that holds them so a test can look at what happens in between.
 * Actions and reads end on signals, so both helpers wait up to five seconds for one. The
 * destructor lets held runs go and drains the thread pools before the shared members disappear.
 */
#pragma once

// The tools service over a recorded runner, for its tests: a runner that
// can hold its runs at a gate, and the harness that builds the service.
#include "base/services/BackgroundLane.h"
#include "developer/services/ToolsService.h"
#include "developer/services/ToolsState.h"
#include "model/AuditLog.h"
#include "model/AuditRecord.h"
#include "support/FakeCommandRunner.h"
#include "support/RecordedToast.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QThreadPool>
#include <QTest>

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <mutex>

namespace vantry::toolsservicetest {

using test::FakeCommandRunner;
using test::RecordedToast;
using Args = std::vector<std::string>;

// A runner whose runs wait until the test opens the gate, and which fails a
// run that starts while another is in flight.
class GatedRunner final : public CommandRunner {
public:
    // The call is recorded before it waits, so a test can see a command that has started but not
    // ended. Waiting releases the mutex, which lets further runs enter and be recorded.
    ShellResult run(const std::string& executable, const std::vector<std::string>& arguments,
                    std::optional<double>) override {
        std::unique_lock lock(mutex_);
        // Only the later run counts as overlapping. With two held runs, the first saw running_ at
        // 0 and succeeds, while the second saw 1, fails and raises overlaps_ to 1 once the gate
        // opens.
        const bool overlapped = running_ > 0;
        ++running_;
        std::vector<std::string> line{executable};
        line.insert(line.end(), arguments.begin(), arguments.end());
        calls_.push_back(std::move(line));
        // Held runs and waitForCalls share one condition variable, so all are woken: waking a
        // single waiter could pick a held run and leave the test asleep.
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
        --running_;
        if (overlapped) ++overlaps_;
        return overlapped ? ShellResult{"", "Error: Another active Homebrew process is already in progress.", 1}
                          : ShellResult{"", "", 0};
    }
    // The gate doesn't close again, so later runs pass without waiting and a second call, as from
    // the destructor, changes nothing.
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Counts started calls, not finished ones, and returns false after five seconds. It blocks the
    // calling thread without running its event loop, so signals queued to that thread are not
    // delivered meanwhile.
    bool waitForCalls(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return calls_.size() >= count; });
    }
    std::size_t calls() {
        std::lock_guard lock(mutex_);
        return calls_.size();
    }
    // Returns a copy made under the lock, so a test can go through it while further runs are being
    // added.
    std::vector<std::vector<std::string>> lines() {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    int overlaps() {
        std::lock_guard lock(mutex_);
        return overlaps_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    int running_ = 0;
    int overlaps_ = 0;
    std::vector<std::vector<std::string>> calls_;
};

struct Harness {
    explicit Harness(std::shared_ptr<CommandRunner> runner = nullptr) {
        test::ensureApp();
        // Without a runner the FakeCommandRunner from the member initialiser stays in place.
        if (runner) commands = std::move(runner);
        ToolsServiceParts parts;
        parts.tools = &state;
        parts.home = "/home/dev";
        parts.commands = commands;
        parts.audit = &audit;
        // The map is read at the time of the call, so a test can add or erase tools after the
        // service is built. An unknown name gives an empty string, which the service treats as
        // missing.
        parts.findCommand = [this](std::string_view name) {
            auto found = tools.find(std::string(name));
            return found == tools.end() ? std::string() : found->second;
        };
        parts.showToast = [this](const std::string& text, ToastStyle style, std::optional<std::string> icon) {
            toasts.push_back({text, style, std::move(icon)});
        };
        parts.rescanDevSpace = [this] { ++rescans; };
        parts.listBrew = [this] {
            ++brewReads;
            return brewListing;
        };
        parts.listGlobals = [this] {
            ++globalReads;
            return globalListing;
        };
        parts.latestGlobals = [this] { return latest; };
        parts.listToolPackages = [this](const std::string& toolchain) {
            // Lists, removals and disposals can arrive on pool threads, so the mutex guards the
            // vectors they append to.
            std::lock_guard lock(mutex);
            listed.push_back(toolchain);
            return std::vector<ToolPackage>{};
        };
        parts.reclaim = [this](const std::string& path, const std::string& label, bool permanent) {
            std::lock_guard lock(mutex);
            reclaimed.push_back(path + (permanent ? " for good" : " to the Trash"));
            // The answer is copied and given the caller's label, so reclaimAnswer itself stays
            // unchanged for a further call.
            ReclaimOutcome outcome = reclaimAnswer;
            outcome.label = label;
            return outcome;
        };
        parts.disposePermanently = [this](const std::string& path, const std::optional<FileIdentity>&) {
            std::lock_guard lock(mutex);
            disposed.push_back(path);
            return disposeWorks;
        };
        service = std::make_unique<ToolsService>(std::move(parts));
    }
    // Follow-up reads (a rescan after an action) still run on the pools and
    // call back into these members: they end before the members go.
    ~Harness() {
        // A step that failed may have left runs at a closed gate.
        if (auto* gated = dynamic_cast<GatedRunner*>(commands.get())) gated->open();
        // Pool tasks may still call the lambdas, so the pools are drained while the members exist.
        // These waits have no time limit, and a run left at a closed gate would block them
        // forever.
        service.reset();
        QThreadPool::globalInstance()->waitForDone();
        BackgroundLane::shared().userInitiatedPool().waitForDone();
        BackgroundLane::shared().utilityPool().waitForDone();
    }
    // The service's lambdas hold this, so a copy would leave them pointing at the first harness.
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Starts an action and waits for its toast and follow-up.
    bool finish(const std::function<void()>& act) {
        // The spy is made before the action, because a signal may fire during act itself. wait
        // sees only later signals, hence the check of the count first.
        QSignalSpy done(service.get(), &ToolsService::actionFinished);
        act();
        return done.count() > 0 || done.wait(5000);
    }
    bool read(const std::function<void()>& act) {
        QSignalSpy done(service.get(), &ToolsService::readFinished);
        act();
        return done.count() > 0 || done.wait(5000);
    }
    // Valid only when the harness was built without a runner of its own: with a GatedRunner the
    // cast would be wrong.
    FakeCommandRunner& fake() { return static_cast<FakeCommandRunner&>(*commands); }
    // Puts the program in front of its arguments, so one call compares as one full command line.
    std::vector<Args> runs() {
        std::vector<Args> lines;
        for (const auto& call : fake().calls()) {
            Args line{call.executable};
            line.insert(line.end(), call.arguments.begin(), call.arguments.end());
            lines.push_back(line);
        }
        return lines;
    }
    std::vector<AuditRecord> auditRecords() {
        std::vector<AuditRecord> records;
        std::ifstream file(auditPath);
        for (std::string line; std::getline(file, line);) {
            // Parsing is told not to throw, so a malformed line doesn't end the test with an
            // exception. A log that was not written yields an empty list.
            if (auto record = auditRecordFromJson(nlohmann::json::parse(line, nullptr, false))) records.push_back(*record);
        }
        return records;
    }

    // The order of these three matters: the path is built from the folder, and the log from the
    // path.
    test::TempFolder folder;
    std::string auditPath = folder / "audit.jsonl";
    AuditLog audit{auditPath};
    ToolsState state;
    std::shared_ptr<CommandRunner> commands = std::make_shared<FakeCommandRunner>();
    // Tests rely on what is absent as well: bun is missing here, and so are docker and podman
    // until a test adds them.
    std::map<std::string, std::string> tools{{"brew", "/b/brew"}, {"npm", "/n/npm"}, {"yarn", "/n/yarn"},
                                             {"bash", "/bin/bash"}, {"pyenv", "/p/pyenv"}};
    std::vector<RecordedToast> toasts;
    int rescans = 0;
    int brewReads = 0;
    int globalReads = 0;
    std::vector<BrewItem> brewListing;
    std::vector<GlobalPackage> globalListing;
    std::map<std::string, std::string> latest;
    std::mutex mutex;
    std::vector<std::string> listed;
    std::vector<std::string> reclaimed;
    std::vector<std::string> disposed;
    ReclaimOutcome reclaimAnswer{"", 1, true, ReclaimOutcome::Freed{}};
    bool disposeWorks = true;
    std::unique_ptr<ToolsService> service;
};

// Error toasts carry no icon, so tests compare those with std::nullopt.
inline const std::optional<std::string> kDone = "checkmark.circle";
inline const std::optional<std::string> kSeal = "checkmark.seal";

// The id's prefix keeps formulae and casks apart and serves as the busy key in a batch update: a
// gives formula:a, and the cask b gives cask:b.
inline BrewItem brewItem(const std::string& name, bool cask = false, bool outdated = false) {
    BrewItem item;
    item.id = std::string(cask ? "cask:" : "formula:") + name;
    item.name = name;
    item.isCask = cask;
    item.outdated = outdated;
    return item;
}

// The id, such as npm:eslint, is the key under which the busy mark appears. An empty uninstall
// list makes a package that can't be uninstalled.
inline GlobalPackage npmPackage(const std::string& name, std::vector<std::string> uninstall) {
    GlobalPackage package;
    package.id = "npm:" + name;
    package.name = name;
    package.manager = "npm";
    package.version = "1.0.0";
    package.uninstallArguments = std::move(uninstall);
    return package;
}

}  // namespace vantry::toolsservicetest
