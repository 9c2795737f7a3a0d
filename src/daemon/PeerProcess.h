#pragma once

#include <sys/types.h>

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

namespace vantry::daemon {

// The process at the other end of one connection, as the kernel recorded it
// when it connected: its pid, uid and groups (SO_PEERCRED, SO_PEERGROUPS,
// read once and never looked up again), its start time, and a pidfd that
// holds that very process (SO_PEERPIDFD where the kernel has it; else
// pidfd_open of the pid, its start time read before and after). Moves only.
class PeerProcess {
public:
    // Nothing, with the reason for the log, when the process is gone already.
    static std::expected<PeerProcess, std::string> ofConnection(int connection);
    ~PeerProcess();
    PeerProcess(PeerProcess&& other) noexcept;
    PeerProcess& operator=(PeerProcess&& other) noexcept;
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    pid_t pid() const { return pid_; }
    uid_t uid() const { return uid_; }
    std::uint64_t startTime() const { return startTime_; }
    const std::vector<gid_t>& groups() const { return groups_; }
    int pidfd() const { return pidfd_; }

    // True while the process that connected is alive and still the one its
    // pid names (same start time).
    bool isStillThere() const;
    // uid 0, or a member of the group (the administrators' group).
    bool isAdministrator(gid_t administrators) const;

private:
    PeerProcess() = default;
    pid_t pid_ = 0;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    std::uint64_t startTime_ = 0;
    std::vector<gid_t> groups_;
    int pidfd_ = -1;
};

}  // namespace vantry::daemon
