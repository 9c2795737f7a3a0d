#pragma once

#include "base/Dates.h"
#include "model/SignerIdentity.h"
#include "platform/ProcessControl.h"
#include "processes/AgentEvidence.h"
#include "processes/Spawner.h"
#include "processes/Verdict.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// One process as one scan saw it. "GB" is 10^9 bytes; cpuPct is percent of
// one core (100 = one core busy).
struct TrackedProcess {
    std::int32_t pid = 0;
    std::int32_t ppid = 0;
    std::uint32_t uid = 0;
    std::string comm;
    std::string executablePath;  // empty when unreadable
    std::string args;            // argv joined by spaces; empty when not read
    std::optional<std::string> cwd;
    double footprintGB = 0;
    double residentGB = 0;
    double cpuPct = 0;
    bool cpuSampled = false;
    std::int64_t idleSeconds = 0;
    std::vector<std::int32_t> spawnerChain;  // parent first, ids >= 2, at most 6
    Spawner spawner;
    std::optional<std::string> project;
    Verdict verdict = Verdict::active;
    Date firstSeen{};
    std::optional<double> wakeupsPerSec;
    std::optional<double> pageinBytesPerSec;
    std::vector<std::string> apiKeyEnv;  // names only, never values
    std::optional<SignerIdentity> signer;
    AgentEvidence agent;
    bool translated = false;
    std::optional<Date> startedAt;
    // The kernel's start time of the process as read with the same scan
    // (clock ticks since boot; 0 when unread). With the pid it is the proof a
    // later action uses to make sure it still addresses this very process.
    std::uint64_t startTime = 0;
    // Part of the desktop session itself (the display server, window manager,
    // a panel, the session bus, the shell this app was started from...):
    // classed with the system's processes and never offered to pause or quit.
    bool sessionPart = false;
    // A thread of the kernel (no program of its own, or a child of kthreadd).
    bool kernelThread = false;
    // Ended and waiting for its parent to collect it (a zombie): nothing
    // can pause, quit or end it, so nothing offers to.
    bool zombie = false;
    // Run by a systemd service unit other than an app's own (its control
    // group says so): ended through the unit, never process by process.
    bool unitManaged = false;

    // The last component of the executable path, else the kernel's name.
    std::string displayName() const;
    // The caption of a process row that is not paused, for bundled apps.
    std::optional<std::string> pauseNote() const;
    // (pid, start time) as recorded by the scan.
    ProcessToken token() const { return ProcessToken{pid, startTime}; }

    friend bool operator==(const TrackedProcess&, const TrackedProcess&) = default;
};

// Whose process: the one rule every place asks before it offers to pause,
// quit or end a process. Offered only when the process is the user's own
// work: pid 2 or above and not this app, no kernel thread, run by `userID`,
// started by neither a daemon nor a tool, no part of the desktop session
// (its leader, bus, window manager, panel, compositor, display server, sound
// server, portals, service manager) and run by no service unit but an app's;
// and only what an act can end: no zombie, and none whose start time the
// scan could not read (every act refuses a pid it cannot prove).
// (Paused or not is the caller's question.)
bool isUserPausable(const TrackedProcess& process, std::uint32_t userID);

// The rule over a group shown as one (an app's processes): nothing of a
// group that holds a part of the session is offered; otherwise the members
// the rule offers, in their order.
std::vector<std::int32_t> offeredPids(const std::vector<TrackedProcess>& group, std::uint32_t userID);

}  // namespace vantry

template <>
struct std::hash<vantry::TrackedProcess> {
    std::size_t operator()(const vantry::TrackedProcess& process) const noexcept;
};
