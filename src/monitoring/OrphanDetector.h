#pragma once

#include "model/OrphanedProcess.h"
#include "processes/ProcessSnapshot.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vantry {

// What the coordinator needs of an orphan detector.
class OrphanDetecting {
public:
    virtual ~OrphanDetecting() = default;
    // Updates `orphans` in place and returns the orphans found now.
    virtual std::vector<OrphanedProcess> detect(const ProcessSnapshot& snapshot,
                                                std::vector<OrphanedProcess>& orphans) = 0;
};

// Finds processes left running after the process a coding agent started has
// exited: each scan remembers, per process, its nearest agent-started
// ancestor; when that ancestor is gone in a later scan and the process is
// not, the process is an orphan, announced once. Never signals anything.
// Main thread only.
class OrphanDetector final : public OrphanDetecting {
public:
    std::vector<OrphanedProcess> detect(const ProcessSnapshot& snapshot,
                                        std::vector<OrphanedProcess>& orphans) override;

    // The nearest agent-started ancestor of a process seen in the last scan.
    struct AgentLink {
        std::int32_t agentPid = 0;
        std::string agentName;
        std::uint64_t childStartTime = 0;  // the child as that scan saw it
    };

    const std::map<std::int32_t, AgentLink>& childToAgent() const { return childToAgent_; }
    const std::set<std::int32_t>& announced() const { return announced_; }

private:
    // A pid that now names another process is not the child that was seen.
    static bool sameProcess(const TrackedProcess& current, std::uint64_t startTime) {
        return startTime == 0 || current.startTime == 0 || current.startTime == startTime;
    }

    std::map<std::int32_t, AgentLink> childToAgent_;
    std::set<std::int32_t> announced_;
    std::map<std::int32_t, std::uint64_t> orphanStarts_;
};

}  // namespace vantry
