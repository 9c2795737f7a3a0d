#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// What the helper reads for the checkup as root, with fixed programs and no
// arguments from the app: the firewall's rules, the programs listening for
// connections, the root disk's own health verdict, the snapshots of the root
// volume and the crash records the firmware kept. Each section says whether
// it was read, has no source on this computer, or failed.
struct HelperSection {
    enum class State { read, absent, failed };
    // Why a section failed, in the terms the checkup's probe errors use.
    struct Problem {
        enum class Kind { toolFailed, toolTimedOut, unrecognisedOutput };
        Kind kind = Kind::unrecognisedOutput;
        std::string tool;
        std::int32_t status = 0;
        std::string text;
        friend bool operator==(const Problem&, const Problem&) = default;
    };

    State state = State::absent;
    std::string absentSource;  // absent: what this computer does not have ("/usr/sbin/smartctl")
    Problem problem;           // failed

    void markAbsent(std::string source) {
        state = State::absent;
        absentSource = std::move(source);
    }
    void markFailed(Problem why) {
        state = State::failed;
        problem = std::move(why);
    }

    friend bool operator==(const HelperSection&, const HelperSection&) = default;
};

struct FirewallSection : HelperSection {
    bool filtering = false;  // an input hook drops by policy, or drops or rejects by rule
    friend bool operator==(const FirewallSection&, const FirewallSection&) = default;
};

struct ListenersSection : HelperSection {
    std::vector<std::string> reachablePrograms;     // ascending
    std::vector<std::string> loopbackOnlyPrograms;  // ascending, none of the above
    friend bool operator==(const ListenersSection&, const ListenersSection&) = default;
};

struct DriveHealthSection : HelperSection {
    struct Drive {
        std::string device;  // "/dev/nvme0n1"
        bool passed = true;
        friend bool operator==(const Drive&, const Drive&) = default;
    };
    std::vector<Drive> drives;
    friend bool operator==(const DriveHealthSection&, const DriveHealthSection&) = default;
};

struct SnapshotSection : HelperSection {
    std::string kind;  // "btrfs", "lvm", "snapper", "timeshift", joined by "+" ("btrfs+timeshift")
    std::int64_t count = 0;
    friend bool operator==(const SnapshotSection&, const SnapshotSection&) = default;
};

struct CrashRecordSection : HelperSection {
    std::vector<std::int64_t> recordedAt;  // seconds since 1970, one per record
    friend bool operator==(const CrashRecordSection&, const CrashRecordSection&) = default;
};

struct CheckupReadings {
    FirewallSection firewall;
    ListenersSection listeners;
    DriveHealthSection driveHealth;
    SnapshotSection snapshots;
    CrashRecordSection crashRecords;
    friend bool operator==(const CheckupReadings&, const CheckupReadings&) = default;
};

// {"firewall": {"state": "read", "filtering": true}, "driveHealth": {"state":
// "absent", "source": "/usr/sbin/smartctl"}, "snapshots": {"state": "failed",
// "problem": {"kind", "tool", "status", "text"}}, …}. Reading fails on a
// missing section or a wrong type.
void to_json(nlohmann::json& json, const CheckupReadings& readings);
void from_json(const nlohmann::json& json, CheckupReadings& readings);

}  // namespace vantry
