#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// One mounted file system as the kernel lists it for this process.
struct MountEntry {
    std::string mountPoint;      // unescaped ("\040" is a space)
    std::string fileSystemType;  // "ext4", "tmpfs", "fuse.sshfs"...
    std::string source;          // "/dev/sda1", "server:/export"...
    std::string mountOptions;    // per-mount options: "rw,noatime,nosuid"
    std::uint64_t mountId = 0;   // the kernel's id of the mount (statx STATX_MNT_ID)
    std::string deviceNumber;    // "major:minor" of the device that holds it ("259:2")

    bool hasOption(std::string_view option) const;

    friend bool operator==(const MountEntry&, const MountEntry&) = default;
};

// The mount points of this process, read from "<root>/proc/self/mountinfo".
// The root is "" in the product; tests point it at a recorded tree.
class MountTable {
public:
    // Every mount in table order; empty when the table cannot be read.
    static std::vector<MountEntry> read(std::string_view root = {});

    // Every mount point other than "/", in table order, without duplicates.
    static std::vector<std::string> mountPointsBelowRoot(std::string_view root = {});

    // Lines that do not have the mountinfo shape are skipped.
    static std::vector<MountEntry> parse(std::string_view mountinfo);
};

}  // namespace vantry
