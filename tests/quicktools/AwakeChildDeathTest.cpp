// A Keep Awake child ends with the app that started it, however the app
// ends: the probe process holds one and is killed with SIGKILL.
#include "quicktools/KeepAwakePlan.h"

#include "support/ProcRecords.h"
#include "support/TestEnvironment.h"

#include <QTest>

#include <unicode/calendar.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

extern char** environ;

namespace vantry {
namespace awakeChildDeathTest {
namespace {

struct ProcessLine {
    char state = 0;
    pid_t parent = 0;
};

std::optional<ProcessLine> processLine(pid_t pid) {
    const auto stat = test::procStat(pid);
    if (!stat) return std::nullopt;
    return ProcessLine{.state = stat->state, .parent = stat->parent};
}

std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> found;
    for (const pid_t pid : test::listedPids()) {
        auto line = processLine(pid);
        if (line && line->parent == parent && line->state != 'Z') found.push_back(pid);
    }
    return found;
}

bool alive(pid_t pid) {
    auto line = processLine(pid);
    return line && line->state != 'Z';
}

// The probe, started with the plan's child; its pid once it says the child runs.
pid_t startProbe(const KeepAwakePlan& plan, int& output) {
    std::vector<std::string> argv{VANTRY_AWAKE_PROBE, plan.program};
    argv.insert(argv.end(), plan.arguments.begin(), plan.arguments.end());
    std::vector<char*> pointers;
    for (auto& argument : argv) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    int pipe[2];
    if (::pipe(pipe) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    output = pipe[0];
    return failed ? -1 : pid;
}

TEST(AwakeChildDeathTest, TheChildHoldingKeepAwakeEndsWhenTheAppIsKilled) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    ASSERT_TRUE(U_SUCCESS(status));
    const Date now = std::chrono::system_clock::now();
    struct Case {
        const char* name;
        AwakeDuration duration;
    };
    for (const Case& c : {Case{"for an hour", AwakeDuration::hour}, Case{"until turned off", AwakeDuration::indefinite}}) {
        SCOPED_TRACE(c.name);
        // The plan names this test as the app, so only the launcher's own
        // binding can end the child when the probe dies.
        const KeepAwakePlan plan = KeepAwakePlan::make({.system = true, .display = false, .duration = c.duration}, now,
                                                       *calendar, ::getpid(), true);
        int output = -1;
        const pid_t probe = startProbe(plan, output);
        ASSERT_GT(probe, 0);
        char said[16] = {};
        ASSERT_GT(::read(output, said, sizeof said - 1), 0);
        ::close(output);
        ASSERT_STREQ(said, "started\n");
        std::vector<pid_t> held;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !(held = childrenOf(probe)).empty(); }, 5000));
        ASSERT_EQ(held.size(), 1u);
        ASSERT_TRUE(alive(held[0]));

        ::kill(probe, SIGKILL);
        int waitStatus = 0;
        ::waitpid(probe, &waitStatus, 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !alive(held[0]); }, 5000));
        if (alive(held[0])) ::kill(held[0], SIGKILL);
    }
}

}  // namespace
}  // namespace awakeChildDeathTest
}  // namespace vantry
