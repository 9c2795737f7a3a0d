#pragma once

#include <chrono>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace vantry::live {

// The last driver actions, each with the time since the check began: what a
// failure prints, so it can be repeated by hand.
class ActionRing {
public:
    static constexpr std::size_t kKept = 30;

    void add(const std::string& action) {
        const auto at = std::chrono::duration<double>(std::chrono::steady_clock::now() - began_).count();
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%8.2f s  ", at);
        actions_.push_back(stamp + action);
        if (actions_.size() > kKept) actions_.pop_front();
        if (echo_) std::printf("  %s\n", actions_.back().c_str());
    }
    std::vector<std::string> last() const { return {actions_.begin(), actions_.end()}; }
    void setEcho(bool echo) { echo_ = echo; }
    double seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - began_).count(); }

private:
    std::chrono::steady_clock::time_point began_ = std::chrono::steady_clock::now();
    std::deque<std::string> actions_;
    bool echo_ = false;
};

struct Failure {
    std::string run;      // which start of the app
    std::string kind;     // crash, abort, sanitizer, warning, hang, exit, setup
    std::string detail;
    int count = 1;        // a named warning seen again counts here
    std::vector<std::string> lastActions;
    std::vector<std::string> lastOutput;
};

class LiveReport {
public:
    Failure& fail(Failure failure) {
        std::printf("FAIL [%s] %s: %s\n", failure.run.c_str(), failure.kind.c_str(), failure.detail.c_str());
        std::fflush(stdout);
        failures_.push_back(std::move(failure));
        return failures_.back();
    }
    Failure* find(const std::string& run, const std::string& detail) {
        for (auto& failure : failures_)
            if (failure.run == run && failure.detail == detail) return &failure;
        return nullptr;
    }
    const std::deque<Failure>& failures() const { return failures_; }
    bool any(const std::string& run) const {
        for (const auto& failure : failures_)
            if (failure.run == run) return true;
        return false;
    }

    void print() const {
        for (const auto& failure : failures_) {
            std::printf("\n=== %s in %s: %s", failure.kind.c_str(), failure.run.c_str(), failure.detail.c_str());
            if (failure.count > 1) std::printf(" (%d times)", failure.count);
            std::printf("\n--- last actions before it:\n");
            for (const auto& action : failure.lastActions) std::printf("    %s\n", action.c_str());
            if (!failure.lastOutput.empty()) {
                std::printf("--- the app's last output:\n");
                for (const auto& line : failure.lastOutput) std::printf("    %s\n", line.c_str());
            }
        }
        std::fflush(stdout);
    }

private:
    std::deque<Failure> failures_;  // a deque keeps references from fail() valid
};

}  // namespace vantry::live
