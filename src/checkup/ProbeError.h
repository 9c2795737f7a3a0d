#pragma once

#include <cstdint>
#include <string>

namespace vantry {

// Why a probe could not read what a check needs, in one sentence that quotes
// the tool's own words where it printed any. A missing tool is always
// `toolMissing` (the check does not apply), never a failed answer.
struct ProbeError {
    enum class Kind { toolMissing, toolTimedOut, toolFailed, unrecognisedOutput, pathUnreadable, unreadableEntries };

    Kind kind = Kind::unrecognisedOutput;
    std::string subject;       // the tool or its label, the path, or what could not be read
    std::int32_t status = 0;   // toolFailed: the exit status
    std::string text;          // toolFailed: the answer; unrecognisedOutput: the output; pathUnreadable: the reason
    std::int64_t count = 0;    // unreadableEntries

    static ProbeError toolMissing(std::string tool) { return {Kind::toolMissing, std::move(tool)}; }
    static ProbeError toolTimedOut(std::string tool) { return {Kind::toolTimedOut, std::move(tool)}; }
    static ProbeError toolFailed(std::string tool, std::int32_t status, std::string answer) {
        return {Kind::toolFailed, std::move(tool), status, std::move(answer)};
    }
    static ProbeError unrecognisedOutput(std::string tool, std::string output) {
        return {Kind::unrecognisedOutput, std::move(tool), 0, std::move(output)};
    }
    static ProbeError pathUnreadable(std::string path, std::string reason) {
        return {Kind::pathUnreadable, std::move(path), 0, std::move(reason)};
    }
    static ProbeError unreadableEntries(std::string what, std::int64_t count) {
        return {Kind::unreadableEntries, std::move(what), 0, {}, count};
    }

    // "/usr/bin/tmutil is not present on this computer", "lsof exited 2
    // instead of answering: …", "3 reports could not be read".
    std::string userMessage() const;

    friend bool operator==(const ProbeError&, const ProbeError&) = default;
};

}  // namespace vantry
