/*
 * Answers questions about one scan by pid, through an index from pid to the record's position in
 * the list. The token checks and the chain lookup go through process(), so they agree on one
 * record when a pid appears twice. withKnownSigners carries signers over from an earlier scan.
 */
#include "processes/ProcessSnapshot.h"

namespace vantry {

ProcessSnapshot::ProcessSnapshot(Date at, std::vector<TrackedProcess> processes)
    : at(at), processes_(std::move(processes)) {
    index_.reserve(processes_.size());
    for (std::size_t position = 0; position < processes_.size(); ++position) {
        // A position, unlike a pointer, stays right when the snapshot is copied or moved.
        index_.insert_or_assign(processes_[position].pid, position);
    }
}

const TrackedProcess* ProcessSnapshot::process(std::int32_t pid) const {
    auto found = index_.find(pid);
    return found == index_.end() ? nullptr : &processes_[found->second];
}

bool ProcessSnapshot::holds(const ProcessToken& token) const {
    const TrackedProcess* found = process(token.pid);
    return found && token.identified() && found->startTime == token.startTime;
}

std::vector<ProcessToken> ProcessSnapshot::stillHeld(const std::vector<ProcessToken>& tokens) const {
    std::vector<ProcessToken> held;
    for (const auto& token : tokens)
        if (holds(token)) held.push_back(token);
    return held;
}

const std::vector<std::int32_t>* ProcessSnapshot::spawnerChain(std::int32_t pid) const {
    const TrackedProcess* found = process(pid);
    return found ? &found->spawnerChain : nullptr;
}

ProcessSnapshot withKnownSigners(ProcessSnapshot scanned, const ProcessSnapshot* previous) {
    if (!previous) return scanned;
    for (auto& process : scanned.processes_) {
        if (process.signer) continue;
        const TrackedProcess* before = previous->process(process.pid);
        // An exec keeps pid and start time, so the path is compared too: a shell that became
        // another program must not keep the shell's signer.
        if (before && before->signer && before->startTime == process.startTime &&
            before->executablePath == process.executablePath) {
            process.signer = before->signer;
        }
    }
    return scanned;
}

}  // namespace vantry
