#include "support/MountSandbox.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <sstream>
#include <vector>

extern char** environ;

namespace vantry::test {

namespace {

// Names the file that tells a fresh run of the program which call it answers.
constexpr const char* kCallVariable = "VANTRY_SANDBOX_CALL";
// Where the fresh run writes its answer; high, clear of what a program opens.
constexpr int kAnswerFd = 97;

// A test's sandboxed calls so far, with what each came to: a fresh run is
// told them, so that it takes the same way to the call it answers.
struct Calls {
    std::vector<SandboxOutcome> answered;
};

Calls& calls() {
    static Calls made;
    return made;
}

class CallsOfEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { calls().answered.clear(); }
};

void countCallsOfEachTest() {
    static const bool listening = [] {
        ::testing::UnitTest::GetInstance()->listeners().Append(new CallsOfEachTest);
        return true;
    }();
    (void)listening;
}

// What a fresh run was asked: the test, its call, and the answers before it.
struct Asked {
    bool active = false;
    std::string test;
    std::size_t call = 0;
    std::vector<SandboxOutcome> before;
};

Asked& asked() {
    static Asked made;
    return made;
}

void send(int fd, char kind, const std::string& text) {
    std::string message = kind + text;
    const char* data = message.data();
    std::size_t left = message.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

// "<test>\n<call>\n" then, for each earlier call, "<S|P><length>\n<message>".
std::string callDescription(const std::string& test, std::size_t call, const std::vector<SandboxOutcome>& before) {
    std::string text = test + "\n" + std::to_string(call) + "\n";
    for (const auto& outcome : before) {
        text += (outcome.skipped ? 'S' : 'P') + std::to_string(outcome.message.size()) + "\n" + outcome.message;
    }
    return text;
}

bool readDescription(const std::string& path, Asked& into) {
    std::ifstream in(path, std::ios::binary);
    std::size_t call = 0;
    if (!std::getline(in, into.test) || !(in >> call) || in.get() != '\n') return false;
    for (std::size_t index = 1; index < call; ++index) {
        char kind = 0;
        std::size_t length = 0;
        if (!in.get(kind) || !(in >> length) || in.get() != '\n') return false;
        std::string message(length, '\0');
        if (!in.read(message.data(), static_cast<std::streamsize>(length))) return false;
        into.before.push_back({kind == 'S', message});
    }
    into.call = call;
    return true;
}

// A fresh run enters its namespace here, before any thread of its own starts.
__attribute__((constructor)) void enterWhenAskedToAnswer() {
    const char* path = std::getenv(kCallVariable);
    if (path == nullptr) return;
    const std::string description = path;
    ::unsetenv(kCallVariable);
    // What the body starts must not hold the answer open past its end.
    ::fcntl(kAnswerFd, F_SETFD, FD_CLOEXEC);
    Asked& made = asked();
    if (!readDescription(description, made)) {
        send(kAnswerFd, 'F', "the fresh run could not read which call it answers");
        ::_exit(0);
    }
    if (auto refused = enterPrivateMounts(); !refused.empty()) {
        send(kAnswerFd, 'S', refused);
        ::_exit(0);
    }
    made.active = true;
}

std::string failedChecks(const ::testing::TestResult& result, int from) {
    std::string failures;
    for (int index = from; index < result.total_part_count(); ++index) {
        const auto& part = result.GetTestPartResult(index);
        if (!part.failed()) continue;
        failures += std::string(part.file_name() ? part.file_name() : "?") + ":" + std::to_string(part.line_number()) +
                    ": " + part.summary() + "\n";
    }
    return failures;
}

[[noreturn]] void answerWithBody(const std::function<std::string()>& body) {
    const auto* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    const int partsBefore = result->total_part_count();
    std::string failure;
    try {
        failure = body();
    } catch (const SandboxSkip& skip) {
        send(kAnswerFd, 'S', skip.reason);
        ::_exit(0);
    } catch (const std::exception& error) {
        failure = std::string("threw: ") + error.what();
    } catch (...) {
        failure = "threw something that is not an exception";
    }
    // A check the body made with the framework's own macros counts too.
    failure += failedChecks(*result, partsBefore);
    send(kAnswerFd, failure.empty() ? 'P' : 'F', failure);
    ::_exit(0);
}

std::string ownProgram() {
    char self[PATH_MAX] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    return length > 0 ? std::string(self, static_cast<std::size_t>(length)) : std::string();
}

bool passedOn(const char* entry) {
    // The run's own report, repeats and shards are this program's, not the fresh run's.
    for (const char* name : {"GTEST_OUTPUT=", "GTEST_REPEAT=", "GTEST_TOTAL_SHARDS=", "GTEST_SHARD_INDEX=",
                             "GTEST_SHARD_STATUS_FILE=", "TMPDIR="}) {
        if (std::strncmp(entry, name, std::strlen(name)) == 0) return false;
    }
    return std::strncmp(entry, kCallVariable, std::strlen(kCallVariable)) != 0;
}

std::string howItEnded(int status) {
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    return "status " + std::to_string(status);
}

SandboxOutcome answerInFreshRun(const std::string& test, std::size_t call, const std::vector<SandboxOutcome>& before) {
    const std::string program = ownProgram();
    if (program.empty()) return {false, "the test program cannot find itself to run again"};
    // Everything the fresh run makes (its HOME, its folders) lies here and goes with it.
    TempFolder scratch;
    const std::string description = scratch / "call";
    {
        std::ofstream out(description, std::ios::binary);
        out << callDescription(test, call, before);
        if (!out) return {false, "cannot write " + description};
    }
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) return {false, "cannot make a pipe"};
    if (channel[1] == kAnswerFd) {
        // dup2 onto itself would keep close-on-exec.
        const int moved = ::fcntl(channel[1], F_DUPFD_CLOEXEC, kAnswerFd + 1);
        ::close(channel[1]);
        channel[1] = moved;
    }

    std::vector<std::string> words{program, "--gtest_also_run_disabled_tests", "--gtest_filter=" + test};
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables{std::string(kCallVariable) + "=" + description, "TMPDIR=" + scratch.path()};
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        if (passedOn(*entry)) variables.emplace_back(*entry);
    }
    std::vector<char*> envp;
    for (auto& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, channel[1], kAnswerFd);
    // The fresh run's own report would read as this program's in its log.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t child = -1;
    const int spawned = ::posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(channel[1]);
    if (spawned != 0) {
        ::close(channel[0]);
        return {false, std::string("cannot run the test program again: ") + std::strerror(spawned)};
    }

    std::string received;
    char buffer[4096];
    while (true) {
        ssize_t got = ::read(channel[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        received.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (received.empty()) {
        return {false, "the sandboxed body ended without an answer (" + howItEnded(status) +
                           "): it crashed, or the test's fresh run took another way to the call"};
    }
    return {received.front() == 'S', received.substr(1)};
}

}  // namespace

SandboxOutcome runWithPrivateMounts(const std::function<std::string()>& body) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (info == nullptr) return {false, "a sandbox runs only inside a test"};
    countCallsOfEachTest();
    const std::string test = std::string(info->test_suite_name()) + "." + info->name();
    auto& answered = calls().answered;
    const std::size_t call = answered.size() + 1;
    Asked& fresh = asked();
    if (fresh.active && fresh.test == test) {
        if (call < fresh.call) {
            answered.push_back(fresh.before[call - 1]);
            return answered.back();
        }
        // A sandbox the body asks for itself is a fresh run of its own.
        fresh.active = false;
        answerWithBody(body);
    }
    answered.push_back(answerInFreshRun(test, call, answered));
    return answered.back();
}

}  // namespace vantry::test
