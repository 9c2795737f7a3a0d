#include "processes/RelaunchedProcesses.h"

#include <mutex>
#include <set>

namespace vantry {

namespace {

std::mutex relaunchedLock;
std::set<ProcessToken>& relaunchedSet() {
    static auto* processes = new std::set<ProcessToken>();
    return *processes;
}

}  // namespace

void noteRelaunched(const ProcessToken& process) {
    if (!process.identified()) return;
    std::lock_guard lock(relaunchedLock);
    auto& processes = relaunchedSet();
    // Forget the ones that have ended, so the set stays as small as what runs.
    std::erase_if(processes, [](const ProcessToken& known) { return !isProcessAlive(known); });
    processes.insert(process);
}

bool wasRelaunched(const ProcessToken& process) {
    if (!process.identified()) return false;
    std::lock_guard lock(relaunchedLock);
    return relaunchedSet().contains(process);
}

}  // namespace vantry
