#include "processes/SafeTermination.h"

#include "platform/CommandRunner.h"

#include <chrono>
#include <set>
#include <thread>

namespace vantry {

namespace {

constexpr auto kSettle = std::chrono::milliseconds(200);

void waitSeconds(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Own processes (the app and the tools it runs) are never signalled here;
// the platform refuses pid <= 1, this process and other users' processes.
void signalIfStillSame(const ProcessToken& token, ProcessSignal signal) {
    if (token.pid <= 1 || isOwnPid(token.pid)) return;
    (void)sendSignal(token, signal);
}

}  // namespace

TerminationResult terminatePids(const std::vector<ProcessToken>& processes, bool force, double graceSeconds) {
    TerminationResult result;
    std::vector<ProcessToken> distinct;
    std::set<std::int32_t> seen;
    for (const auto& token : processes) {
        if (seen.insert(token.pid).second) distinct.push_back(token);
    }
    if (distinct.empty()) return result;

    if (force) {
        for (const auto& token : distinct) {
            if (isProcessAlive(token)) signalIfStillSame(token, ProcessSignal::kill);
        }
    } else {
        for (const auto& token : distinct) {
            if (isProcessAlive(token)) signalIfStillSame(token, ProcessSignal::terminate);
        }
        waitSeconds(graceSeconds);
        for (const auto& token : distinct) {
            if (isProcessAlive(token)) signalIfStillSame(token, ProcessSignal::kill);
        }
    }
    std::this_thread::sleep_for(kSettle);

    for (const auto& token : distinct) {
        bool ended = token.identified() && !isProcessAlive(token);
        (ended ? result.ended : result.stillRunning).push_back(token.pid);
    }
    return result;
}

TerminationResult terminateProcessGroup(const ProcessToken& leader, double graceSeconds) {
    if (!leader.identified()) return TerminationResult{{}, {leader.pid}};
    auto group = readProcessGroup(leader.pid);
    if (leader.pid < 2 || !group || *group != leader.pid) return terminatePids({leader}, false, graceSeconds);
    if (!isProcessAlive(leader)) return TerminationResult{{leader.pid}, {}};

    // The platform pins the leader with a pidfd and re-checks its start time
    // before each signal to the group; it refuses our own group.
    if (!isOwnPid(leader.pid)) (void)sendSignalToGroup(leader, ProcessSignal::terminate);
    waitSeconds(graceSeconds);
    if (isProcessAlive(leader) && !isOwnPid(leader.pid)) (void)sendSignalToGroup(leader, ProcessSignal::kill);
    std::this_thread::sleep_for(kSettle);
    if (isProcessAlive(leader)) return TerminationResult{{}, {leader.pid}};
    return TerminationResult{{leader.pid}, {}};
}

}  // namespace vantry
