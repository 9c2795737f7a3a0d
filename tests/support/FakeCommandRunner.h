#pragma once

#include "platform/CommandRunner.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace vantry::test {

// Answers tool runs with recorded outputs. An answer registered for the exact
// arguments wins over one registered for the executable alone; anything else
// fails to start, the way a missing tool does.
class FakeCommandRunner final : public CommandRunner {
public:
    struct Call {
        std::string executable;
        std::vector<std::string> arguments;
        std::optional<double> timeoutSeconds;
    };

    void answer(const std::string& executable, const std::vector<std::string>& arguments, ShellResult result) {
        std::lock_guard lock(mutex_);
        exact_[{executable, arguments}] = std::move(result);
    }
    void answerAny(const std::string& executable, ShellResult result) {
        std::lock_guard lock(mutex_);
        any_[executable] = std::move(result);
    }

    ShellResult run(const std::string& executable, const std::vector<std::string>& arguments,
                    std::optional<double> timeoutSeconds) override {
        std::lock_guard lock(mutex_);
        calls_.push_back({executable, arguments, timeoutSeconds});
        if (auto found = exact_.find({executable, arguments}); found != exact_.end()) return found->second;
        if (auto found = any_.find(executable); found != any_.end()) return found->second;
        return ShellResult{"", "No such file or directory", -1};
    }

    std::vector<Call> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::vector<std::string>>, ShellResult> exact_;
    std::map<std::string, ShellResult> any_;
    std::vector<Call> calls_;
};

}  // namespace vantry::test
