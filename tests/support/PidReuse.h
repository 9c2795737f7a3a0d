#pragma once

#include "support/SleepingChild.h"

#include <gtest/gtest.h>

#include <sys/types.h>

#include <memory>
#include <string>

namespace vantry::test {

// Lets a test hand a pid that has just been freed to a new process, to show
// that a reused pid is never mistaken for the process that had it before.
// It writes /proc/sys/kernel/ns_last_pid inside a pid namespace of the test's
// own (`unshare -pm --fork --mount-proc`, with -Ur for anyone but root), so
// the tests running beside it keep their pids; only where no namespace can be
// made does root write the machine's.
enum class PidChoice {
    here,          // this process may choose pids: go on
    ranElsewhere,  // the test ran in a namespace of its own and its outcome is recorded
    unavailable,   // neither is permitted here
};

// Where the current test can choose pids; `why` says why not when unavailable.
PidChoice whereCanPidsBeChosen(std::string& why);

// A sleeping child that got exactly `pid` (free by now), started at least a
// clock tick after the call; nothing when other processes of the machine kept
// taking the pid first.
std::unique_ptr<SleepingChild> sleeperWithPid(pid_t pid);

}  // namespace vantry::test

// At the top of a test that needs pid reuse.
#define VANTRY_NEEDS_PID_REUSE()                                                                   \
    do {                                                                                          \
        std::string vantryWhyNot;                                                                 \
        switch (::vantry::test::whereCanPidsBeChosen(vantryWhyNot)) {                             \
            case ::vantry::test::PidChoice::here: break;                                          \
            case ::vantry::test::PidChoice::ranElsewhere: return;                                 \
            case ::vantry::test::PidChoice::unavailable: GTEST_SKIP() << vantryWhyNot;            \
        }                                                                                         \
    } while (false)
