#pragma once

#include "daemon/DaemonHarness.h"
#include "helper/HelperRegistration.h"
#include "helper/services/FanDaemon.h"

#include <QCoro/QCoroTask>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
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

// Whether a socket at `path` is listening: the socket file is there from
// bind() on, but a connection is refused until listen(), which the kernel's
// table of Unix sockets marks with the accepting flag.
inline bool isListening(const std::string& path) {
    constexpr unsigned long kAcceptsConnections = 0x10000;  // __SO_ACCEPTCON
    std::ifstream table("/proc/net/unix");
    std::string line;
    std::getline(table, line);  // the header
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string number, references, protocol, flags, type, state, inode, socketPath;
        if (!(fields >> number >> references >> protocol >> flags >> type >> state >> inode >> socketPath)) continue;
        if (socketPath == path && (std::stoul(flags, nullptr, 16) & kAcceptsConnections) != 0) return true;
    }
    return false;
}

// Waits for a daemon to listen at `path`; a daemon under the sanitizers, on
// a busy machine, takes seconds to get there.
inline bool waitForSocket(const std::string& path) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!isListening(path)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace vantry::test
