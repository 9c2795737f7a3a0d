#pragma once

#include <functional>
#include <string>

// Mounts made by a test never reach the machine: the test's body runs in a
// child process with a mount namespace of its own, which vanishes with the
// child. As root the child unshares its mounts; otherwise it first becomes
// root of a user namespace of its own (like `unshare -Urm`). Where neither is
// permitted the test is skipped with the reason.
//
// The child is the test program run afresh for the one test, not a fork: a
// fork of a process with other threads may inherit a lock one of them held
// (the sanitizer's allocator takes none around a fork), and hang on it. The
// child enters its namespace before any thread starts, runs the test up to
// the same call, skipping the sandboxed calls before it (their own children
// ran them), and answers with that call's body. So what the test does before
// the call must come out the same in a fresh run: the property seed does.
namespace vantry::test {

struct SandboxOutcome {
    bool skipped = false;
    std::string message;  // the skip reason, or what failed ("" when all held)
};

// Thrown by a body that finds the sandbox unfit for it: the test is skipped.
struct SandboxSkip {
    std::string reason;
};

// Runs `body` in the sandbox; it answers "" when its checks held, else what
// failed. The body may start processes (the daemon): they share its mounts.
SandboxOutcome runWithPrivateMounts(const std::function<std::string()>& body);

// Collects failed checks inside a sandboxed body.
class SandboxChecks {
public:
    void operator()(bool held, const std::string& what) {
        if (!held) failures_ += what + "\n";
    }
    const std::string& failures() const { return failures_; }

private:
    std::string failures_;
};

// Unshares this process's mounts (as a user, in a user namespace of its own
// where it is root); "" when done, else why not. Only a process with no other
// thread may enter a user namespace.
std::string enterPrivateMounts();

// Mounts a small tmpfs, or binds `source`, at `target`; false when refused.
bool mountTmpfs(const std::string& target);
bool bindMount(const std::string& source, const std::string& target);

}  // namespace vantry::test

// Runs a body in the sandbox from a test, skipping when no sandbox can be made.
#define VANTRY_IN_PRIVATE_MOUNTS(...)                                         \
    do {                                                                      \
        auto vantryOutcome = ::vantry::test::runWithPrivateMounts(__VA_ARGS__); \
        if (vantryOutcome.skipped) GTEST_SKIP() << vantryOutcome.message;     \
        EXPECT_EQ(vantryOutcome.message, "");                                 \
    } while (false)
