#pragma once

#include "daemon/DaemonHarness.h"
#include "helper/HelperRegistration.h"
#include "helper/services/FanDaemon.h"

#include <QCoro/QCoroTask>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <memory>
#include <string>
#include <thread>

namespace vantry::test {

// A registration whose status the test sets; its actions are recorded. The
// services call the actions from a pool thread, so `current` and `actions`
// are guarded; the test sets the other fields only while nothing runs.
class FakeRegistration final : public HelperRegistration {
public:
    std::atomic<HelperRegistrationStatus> current{HelperRegistrationStatus::enabled};
    std::expected<void, std::string> registerResult{};
    std::expected<void, std::string> unregisterResult{};
    // The status after a register, whether it reported success or not (when set).
    std::optional<HelperRegistrationStatus> afterRegister;

    std::vector<std::string> actions() const {
        std::lock_guard guard(mutex_);
        return actions_;
    }
    void clearActions() {
        std::lock_guard guard(mutex_);
        actions_.clear();
    }

    HelperRegistrationStatus status() const override { return current; }
    std::expected<void, std::string> registerService() override {
        note("register");
        if (afterRegister) current = *afterRegister;
        return registerResult;
    }
    std::expected<void, std::string> unregisterService() override {
        note("unregister");
        return unregisterResult;
    }
    std::expected<void, std::string> openApproval() override {
        note("approve");
        return {};
    }

private:
    void note(const char* action) {
        std::lock_guard guard(mutex_);
        actions_.push_back(action);
    }
    mutable std::mutex mutex_;
    std::vector<std::string> actions_;
};

// The endpoint of a daemon started by the test: it runs as this user.
inline HelperEndpoint endpointAt(const std::string& socketPath) { return HelperEndpoint{socketPath, ::getuid()}; }

// Runs a task to its end on a nested event loop.
template <class T>
T await(QCoro::Task<T>&& task) {
    return QCoro::waitFor(std::move(task));
}

inline double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One controllable fan on a generic chip, as hwmon shows it; returns the
// hwmon root.
inline std::string writeFanHwmonTree(TempFolder& folder) {
    folder.write("hwmon/hwmon0/name", "nct6775");
    folder.write("hwmon/hwmon0/fan1_input", "900\n");
    folder.write("hwmon/hwmon0/fan1_min", "1200\n");
    folder.write("hwmon/hwmon0/fan1_max", "5000\n");
    folder.write("hwmon/hwmon0/fan1_target", "0\n");
    folder.write("hwmon/hwmon0/pwm1_enable", "2\n");
    return folder / "hwmon";
}

// Waits up to five seconds for a daemon to open its socket at `path`.
inline bool waitForSocket(const std::string& path) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

}  // namespace vantry::test
