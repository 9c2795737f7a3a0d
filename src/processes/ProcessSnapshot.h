#pragma once

#include "base/Dates.h"
#include "processes/TrackedProcess.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vantry {

// One whole scan. The index by pid is always rebuilt from `processes` by the
// constructor, never edited on its own; when a pid appears twice the later
// record is the indexed one.
class ProcessSnapshot {
public:
    ProcessSnapshot() = default;
    ProcessSnapshot(Date at, std::vector<TrackedProcess> processes);

    Date at{};
    // False when made; the coordinator sets it on the signer pass's result.
    bool signersResolved = false;

    // In the order of the kernel's process table.
    const std::vector<TrackedProcess>& processes() const { return processes_; }

    // byPid: the record indexed for a pid, or nullptr.
    const TrackedProcess* process(std::int32_t pid) const;
    bool contains(std::int32_t pid) const { return index_.contains(pid); }
    // True when this scan saw the very process the token names: the pid with
    // the same, known start time.
    bool holds(const ProcessToken& token) const;
    // The tokens this scan still holds, in their order; a process that left
    // the scan (or whose pid now names another) is dropped.
    std::vector<ProcessToken> stillHeld(const std::vector<ProcessToken>& tokens) const;
    // spawnerChainByPid: the chain of the record indexed for a pid, or nullptr.
    const std::vector<std::int32_t>* spawnerChain(std::int32_t pid) const;
    std::size_t indexedCount() const { return index_.size(); }

private:
    friend ProcessSnapshot withKnownSigners(ProcessSnapshot scanned, const ProcessSnapshot* previous);
    std::vector<TrackedProcess> processes_;
    std::unordered_map<std::int32_t, std::size_t> index_;
};

// A round's first pass has no signers yet: each process the last round saw
// (same pid, start time and program) takes the signer found for it then, so
// the signer pass has only new programs to read and the first pass judges
// with what is already known.
ProcessSnapshot withKnownSigners(ProcessSnapshot scanned, const ProcessSnapshot* previous);

}  // namespace vantry
