#include "support/PidReuse.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

extern char** environ;

namespace vantry::test {

namespace {

constexpr const char* kLastPid = "/proc/sys/kernel/ns_last_pid";
constexpr const char* kInsideMarker = "VANTRY_TEST_IN_PID_NAMESPACE";

bool setLastPid(pid_t pid) {
    int fd = ::open(kLastPid, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::string text = std::to_string(pid);
    bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

// Runs a program with our environment plus `extra`; its exit status, or -1.
int run(std::vector<std::string> arguments, const std::string& extra = {}) {
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
    if (!extra.empty()) environment.push_back(extra);
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// Whether writing the file is permitted (it opens for anyone; the write is
// what checks): the value it holds now is written back, which changes nothing
// that matters.
bool mayChoosePids() {
    std::ifstream in(kLastPid);
    pid_t last = 0;
    return in >> last && setLastPid(last);
}

PidChoice whereCanPidsBeChosen(std::string& why) {
    // Even root runs the test in a pid namespace of its own when it can: the
    // machine's ns_last_pid moves the next pid of every process, and a test
    // beside it that reaps a child and then checks its token would meet a
    // newcomer started in the same clock tick.
    if (std::getenv(kInsideMarker)) {
        if (mayChoosePids()) return PidChoice::here;
        why = "ns_last_pid is not writable even in a pid namespace of the test's own";
        return PidChoice::unavailable;
    }
    const std::string unshare = "/usr/bin/unshare";
    const std::vector<std::string> namespaceOptions{unshare, ::geteuid() == 0 ? "-pm" : "-Urpm", "--fork",
                                                    "--mount-proc"};
    auto probe = namespaceOptions;
    probe.push_back("/bin/true");
    if (::access(unshare.c_str(), X_OK) != 0 || run(probe) != 0) {
        if (mayChoosePids()) return PidChoice::here;
        why = "pid reuse needs root or a user and pid namespace of the test's own, and neither is permitted here";
        return PidChoice::unavailable;
    }
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    char self[4096] = {};
    if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) {
        why = "the test binary could not find itself to run again in a pid namespace";
        return PidChoice::unavailable;
    }
    auto again = namespaceOptions;
    again.push_back(self);
    again.push_back(std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name());
    EXPECT_EQ(run(again, std::string(kInsideMarker) + "=1"), 0) << "the test failed in a pid namespace of its own";
    return PidChoice::ranElsewhere;
}

std::unique_ptr<SleepingChild> sleeperWithPid(pid_t pid) {
    // Start times count clock ticks: a newcomer started in the same tick as
    // the process it replaces would be indistinguishable from it, which only
    // this forced reuse can bring about.
    const long tick = std::max(1L, 1000 / std::max(1L, ::sysconf(_SC_CLK_TCK)));
    std::this_thread::sleep_for(std::chrono::milliseconds(2 * tick));
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (!setLastPid(pid - 1)) return nullptr;
        auto child = std::make_unique<SleepingChild>();
        if (child->pid() == pid) return child;
        // Another process of the machine took it first: it may have ended
        // already (try again), or hold it still (no use trying).
        child.reset();
        if (::kill(pid, 0) == 0 || errno == EPERM) return nullptr;
    }
    return nullptr;
}

}  // namespace vantry::test
