#include "files/SizeWalk.h"

#include "base/PathText.h"
#include "platform/FolderDescent.h"
#include "files/FolderReader.h"
#include "platform/FreedBytes.h"
#include "platform/AreaLogs.h"
#include "platform/ConcurrentPerform.h"
#include "platform/FileStatus.h"
#include "platform/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace vantry {

namespace {

constexpr int kReportEvery = 512;
// Files a worker counts on its own before it adds them to its root's totals.
constexpr int kFlushEvery = 64;

struct Task {
    std::uint32_t root = 0;
    bool isRoot = false;
    std::string path;
    // The folder as its parent's listing saw it (a root has none).
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

class Crew {
public:
    Crew(const std::vector<std::string>& roots, const SizeWalk::Options& options)
        : roots_(roots), options_(options), outcomes_(roots.size()), states_(roots.size()), pending_(roots.size(), 0) {}

    std::vector<SizeWalk::Outcome> run();

private:
    struct RootState {
        std::mutex mutex;
        SizeWalk::Totals totals;
        int reported = 0;
        SharedNames sharedNames;  // each object once, however many names of it the root holds
        SharedObjects shared;     // those objects, as counted
    };

    bool stopRequested() {
        if (stopped_.load(std::memory_order_relaxed)) return true;
        if (options_.stop && options_.stop()) {
            {
                std::lock_guard lock(mutex_);
                stopped_ = true;
            }
            changed_.notify_all();
            return true;
        }
        return false;
    }

    void add(std::uint32_t root, const SizeWalk::Totals& local, SharedObjects* shared = nullptr);
    void measure(const Task& task, std::vector<Task>& children);
    void work();
    void finish(std::uint32_t root);

    const std::vector<std::string>& roots_;
    const SizeWalk::Options& options_;
    std::vector<SizeWalk::Outcome> outcomes_;
    std::vector<RootState> states_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Task> stack_;          // the newest folder is measured first
    std::vector<std::size_t> pending_;  // folders of each root not yet measured
    std::size_t outstanding_ = 0;       // folders of all roots not yet measured
    std::atomic<bool> stopped_{false};
};

void Crew::add(std::uint32_t root, const SizeWalk::Totals& local, SharedObjects* shared) {
    if (local.files == 0 && local.bytes == 0 && local.unreadable == 0) return;
    RootState& state = states_[root];
    std::lock_guard lock(state.mutex);
    if (shared && !shared->empty()) {
        state.shared.insert(state.shared.end(), shared->begin(), shared->end());
        shared->clear();
    }
    state.totals.bytes += local.bytes;
    state.totals.files += local.files;
    state.totals.unreadable += local.unreadable;
    if (!options_.every512Files) return;
    while (state.reported + kReportEvery <= state.totals.files) {
        state.reported += kReportEvery;
        SizeWalk::Totals sofar = state.totals;
        sofar.files = state.reported;
        options_.every512Files(root, sofar);
    }
}

void Crew::measure(const Task& task, std::vector<Task>& children) {
    SizeWalk::Totals local;
    FolderReader reader =
        task.isRoot ? FolderReader(task.path, false) : FolderReader(task.path, task.device, task.inode);
    if (!reader.isOpen()) {
        if (task.isRoot && FolderReader::isResourceFailure(reader.error())) {
            diskLog().error("could not traverse {}: errno {}", priv(task.path), reader.error());
            outcomes_[task.root].error = reader.error();
        } else {
            local.unreadable++;
        }
        add(task.root, local);
        return;
    }
    SharedObjects shared;
    while (const auto* entry = reader.next()) {
        if (stopRequested()) break;
        if (entry->d_type == DT_LNK) continue;
        auto status = FileStatus::readAt(reader.fd(), entry->d_name);
        if (!status) {
            local.unreadable++;
            continue;
        }
        if (status->isRegular()) {
            const std::int64_t bytes = status->allocatedBytes.value_or(status->size);
            const std::int64_t counted = states_[task.root].sharedNames.counted(*status, bytes);
            local.bytes += counted;
            if (status->linkCount > 1 && counted > 0) shared.push_back(sharedObject(*status, bytes));
            if (++local.files == kFlushEvery) {
                add(task.root, local, &shared);
                local = {};
            }
        } else if (status->isDirectory() && !status->isMountRoot) {
            children.push_back(Task{task.root, false, joinPath(task.path, entry->d_name), status->device, status->inode});
        }
    }
    if (reader.failed()) local.unreadable++;
    add(task.root, local, &shared);
}

void Crew::finish(std::uint32_t root) {
    SizeWalk::Outcome outcome;
    {
        std::lock_guard lock(states_[root].mutex);
        outcomes_[root].totals = states_[root].totals;
        outcomes_[root].shared = states_[root].shared;
        outcomes_[root].complete = true;
        outcome = outcomes_[root];
    }
    if (options_.finished) options_.finished(root, outcome);
}

void Crew::work() {
    std::vector<Task> children;
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopped_ || outstanding_ == 0 || !stack_.empty(); });
        if (stopped_ || outstanding_ == 0) break;
        Task task = std::move(stack_.back());
        stack_.pop_back();
        lock.unlock();

        children.clear();
        measure(task, children);

        lock.lock();
        // Reversed, so the first sub-folder is the next one measured.
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            stack_.push_back(std::move(*child));
        }
        pending_[task.root] += children.size();
        pending_[task.root] -= 1;
        outstanding_ += children.size();
        outstanding_ -= 1;
        const bool rootDone = pending_[task.root] == 0 && !stopped_;
        if (!children.empty() || outstanding_ == 0) changed_.notify_all();
        if (rootDone) {
            lock.unlock();
            finish(task.root);
            lock.lock();
        }
    }
    changed_.notify_all();
}

std::vector<SizeWalk::Outcome> Crew::run() {
    for (std::uint32_t root = 0; root < roots_.size(); ++root) {
        if (stopRequested()) break;
        const std::string& path = roots_[root];
        SizeWalk::Outcome& outcome = outcomes_[root];
        outcome.begun = true;
        if (path.empty()) {
            diskLog().error("could not traverse {}: errno {}", priv(path), ENOENT);
            outcome.error = ENOENT;
            finish(root);
            continue;
        }
        auto status = statusAt(path);
        if (status && status->isDirectory()) {
            stack_.push_back(Task{root, true, path});
            pending_[root] = 1;
            outstanding_++;
            continue;
        }
        if (!status) {
            outcome.totals.unreadable = 1;
        } else if (status->isRegular()) {
            outcome.totals.files = 1;
            outcome.totals.bytes = status->allocatedBytes.value_or(status->size);
            if (status->linkCount > 1) outcome.shared.push_back(sharedObject(*status, outcome.totals.bytes));
        }
        states_[root].shared = outcome.shared;
        states_[root].totals = outcome.totals;
        finish(root);
    }
    // The first root is measured first.
    std::reverse(stack_.begin(), stack_.end());

    std::size_t width = options_.width;
    if (width == 0) {
        width = isInsideConcurrentPerform() ? 1 : std::clamp<std::size_t>(usableCores(), 1, 16);
    }
    std::vector<std::jthread> helpers;
    if (outstanding_ > 0) {
        for (std::size_t helper = 1; helper < width; ++helper) helpers.emplace_back([this] { work(); });
        work();
    }
    helpers.clear();  // joins

    for (std::uint32_t root = 0; root < roots_.size(); ++root) {
        if (!outcomes_[root].complete) {
            std::lock_guard lock(states_[root].mutex);
            outcomes_[root].totals = states_[root].totals;
            outcomes_[root].shared = states_[root].shared;
        }
    }
    return std::move(outcomes_);
}

}  // namespace

std::vector<SizeWalk::Outcome> SizeWalk::run(const std::vector<std::string>& roots, const Options& options) {
    Crew crew(roots, options);
    return crew.run();
}

}  // namespace vantry
