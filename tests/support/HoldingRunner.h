#pragma once

#include "platform/CommandRunner.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vantry::test {

// A stand-in for a tool that takes long: every run of the held program (by
// its base name) waits `hold` before the runner behind answers it, unless
// released first. With `endAtLimit`, a run given a limit shorter than the
// hold is ended at that limit the way the runner ends one, marked timed
// out, and never reaches the runner behind.
class HoldingRunner final : public CommandRunner {
public:
    HoldingRunner(std::shared_ptr<CommandRunner> behind, std::string held) : behind_(std::move(behind)), held_(std::move(held)) {}

    std::chrono::milliseconds hold{5000};
    bool endAtLimit = false;

    // The runs a table of acts makes of each: held until the test releases
    // it (never ending on its own first, however slow the machine is to show
    // the wait; two minutes at most, so a test that stops early never hangs),
    // held far past the run's limit, or answered at once.
    enum class Run { held, pastItsLimit, quick };
    static constexpr Run kRuns[] = {Run::held, Run::pastItsLimit, Run::quick};
    static const char* named(Run run) {
        return run == Run::held ? ", held" : run == Run::quick ? ", quick" : ", past its limit";
    }
    void holdFor(Run run) {
        hold = run == Run::held    ? std::chrono::milliseconds(120'000)
               : run == Run::quick ? std::chrono::milliseconds(0)
                                   : std::chrono::milliseconds(600'000);
        endAtLimit = run == Run::pastItsLimit;
    }
    // When set, only the held program's runs with this among their arguments.
    std::string heldArgument;

    ShellResult run(const std::string& executable, const std::vector<std::string>& arguments,
                    std::optional<double> timeoutSeconds) override {
        const std::string name = executable.substr(executable.rfind('/') + 1);
        const bool named = heldArgument.empty() ||
                           std::find(arguments.begin(), arguments.end(), heldArgument) != arguments.end();
        if (name == held_ && named) {
            std::unique_lock lock(mutex_);
            ++heldRuns_;
            limits_.push_back(timeoutSeconds);
            const auto holdSeconds = std::chrono::duration<double>(hold).count();
            if (endAtLimit && timeoutSeconds && *timeoutSeconds < holdSeconds) {
                ShellResult ended{"", "", -2};
                ended.timedOut = true;
                return ended;
            }
            released_.wait_for(lock, hold, [&] { return released; });
        }
        return behind_->run(executable, arguments, timeoutSeconds);
    }

    // Lets every held run, now and later, go on at once.
    void release() {
        {
            std::lock_guard lock(mutex_);
            released = true;
        }
        released_.notify_all();
    }
    int heldRuns() const {
        std::lock_guard lock(mutex_);
        return heldRuns_;
    }
    // The limit each held run was given.
    std::vector<std::optional<double>> limits() const {
        std::lock_guard lock(mutex_);
        return limits_;
    }

private:
    std::shared_ptr<CommandRunner> behind_;
    std::string held_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool released = false;
    int heldRuns_ = 0;
    std::vector<std::optional<double>> limits_;
};

}  // namespace vantry::test
