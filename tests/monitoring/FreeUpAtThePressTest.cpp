// Free Up Memory looks for the leftovers itself at the press: a development
// server left running a moment ago, which no periodic deep look has listed,
// is found, ended, named, and recorded with the memory it held.
#include "model/services/MemoryState.h"
#include "monitoring/services/MemoryService.h"
#include "processes/services/ProcessState.h"
#include "support/ProcRecords.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace vantry {
namespace freeUpAtThePressTest {

struct RunNow final : FreeFlowRunning {
    std::vector<FreeOutcome> outcomes;
    void run(FreeKind, const QString&, std::function<FreeOutcome()> work) override { outcomes.push_back(work()); }
};

// A server left behind by the shell that started it: a copy of Python named
// "vite", holding about 200 MB of its own, its parent gone (adopted by init),
// its output on /dev/null.
class OrphanedServer {
public:
    explicit OrphanedServer(const std::string& program) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        const pid_t middle = ::fork();
        if (middle == 0) {
            const pid_t server = ::fork();
            if (server == 0) {
                ::setsid();
                // Nothing of the test's own held open: a server writing no file.
                const int null = ::open("/dev/null", O_RDWR);
                for (int fd : {0, 1, 2}) ::dup2(null, fd);
                ::close_range(3, ~0U, 0);
                ::execl(program.c_str(), program.c_str(), "-c",
                        "import time\nheld = b'x' * (200 * 1024 * 1024)\ntime.sleep(120)\n", nullptr);
                ::_exit(127);
            }
            (void)!::write(fds[1], &server, sizeof server);
            ::_exit(0);
        }
        ::close(fds[1]);
        ::waitpid(middle, nullptr, 0);
        if (::read(fds[0], &pid_, sizeof pid_) != sizeof pid_) pid_ = -1;
        ::close(fds[0]);
    }
    ~OrphanedServer() {
        if (pid_ > 1) ::kill(pid_, SIGKILL);
    }
    pid_t pid() const { return pid_; }

    // A field of /proc/<pid>/status in kB, or -1.
    long statusKiB(const std::string& field) const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(in, line);)
            if (line.starts_with(field + ":")) return std::stol(line.substr(field.size() + 1));
        return -1;
    }
    long parent() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(in, line);)
            if (line.starts_with("PPid:")) return std::stol(line.substr(5));
        return -1;
    }
    bool alive() const { return ::kill(pid_, 0) == 0 && statusKiB("VmRSS") >= 0; }

private:
    pid_t pid_ = -1;
};

TEST(FreeUpAtThePressTest, AServerStartedSinceTheLastLookIsFoundEndedNamedAndRecordedWithItsMemory) {
    test::ensureApp();
    test::TempFolder folder;
    const std::string python = std::filesystem::canonical("/usr/bin/python3");
    const std::string vite = folder / "vite";
    std::filesystem::copy_file(python, vite);
    OrphanedServer server(vite);
    ASSERT_GT(server.pid(), 1);
    const auto began = std::chrono::steady_clock::now();
    while (server.statusKiB("RssAnon") < 190 * 1024 && std::chrono::steady_clock::now() - began < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_GE(server.statusKiB("RssAnon"), 190 * 1024) << "the server never held its memory";
    if (server.parent() != 1) GTEST_SKIP() << "a subreaper other than init adopted the server here";

    MemoryState memory;
    ProcessState process;
    RunNow flow;
    MemoryServiceParts parts;
    parts.memory = &memory;
    parts.process = &process;
    parts.freeFlow = &flow;
    parts.defaults = std::make_shared<PreferenceDomain>("com.dunmarrow.vantry.tests.free-up-at-the-press");
    // The machine's search and ending, kept to this test's server: a shared
    // machine may run leftovers of others that are not this test's to end,
    // nor to read.
    FreeUpTools tools = FreeUpTools::system();
    const pid_t mine = server.pid();
    tools.findLeftovers = [mine] { return idleLeftoversNow(test::ownProcessTable({mine})); };
    parts.freeTools = tools;
    MemoryService service(std::move(parts));
    ASSERT_TRUE(memory.snapshot().safeReclaimPids.empty()) << "no deep look has listed anything";

    service.freeUpMemory();
    ASSERT_EQ(flow.outcomes.size(), 1u);
    const FreeOutcome& outcome = flow.outcomes[0];
    ASSERT_EQ(outcome.ended.size(), 1u) << outcome.title;
    EXPECT_EQ(outcome.ended[0].pid, mine);
    EXPECT_NE(outcome.title, "Nothing safe to free right now");
    EXPECT_FALSE(outcome.ended[0].name.empty());
    // The memory it held as read at the press, and the record keeps that.
    EXPECT_GT(outcome.ended[0].memoryGB, 0.18);
    EXPECT_LT(outcome.ended[0].memoryGB, 0.35);
    EXPECT_DOUBLE_EQ(outcome.recordedGB(), outcome.ended[0].memoryGB);
    EXPECT_FALSE(server.alive()) << "ended, and read back as ended";

    // Pressed again, nothing safe is left: said so, nothing claimed.
    service.freeUpMemory();
    ASSERT_EQ(flow.outcomes.size(), 2u);
    EXPECT_EQ(flow.outcomes[1].title, "Nothing safe to free right now");
    EXPECT_EQ(flow.outcomes[1].recordedGB(), 0);
}

}  // namespace freeUpAtThePressTest
}  // namespace vantry
