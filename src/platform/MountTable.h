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
    // The folder of that file system the mount shows: "/" for a whole file
    // system, the bound folder for a bind mount, a subvolume's own path.
    std::string root = "/";

    bool hasOption(std::string_view option) const;

    friend bool operator==(const MountEntry&, const MountEntry&) = default;
};

// The mount points of this process, read from "<root>/proc/self/mountinfo".
// A root of "" reads the process's disks (`disksRoot()`); tests point the
// root at a recorded tree.
class MountTable {
public:
    // Every mount in table order; empty when the table cannot be read.
    static std::vector<MountEntry> read(std::string_view root = {});

    // Where a reader given no root reads the disks this process sees: its
    // mount table and its block devices' facts (proc/self/mountinfo,
    // sys/class/block, dev/disk below it). "" is the live system; a picture of
    // a made-up computer points it at that computer's recorded tree, so every
    // page reads one set of disks. Safe to use from any thread.
    static std::string disksRoot();
    // "" or "/" restores the live system.
    static void setDisksRoot(std::string root);

    // Every mount point other than "/", in table order, without duplicates.
    static std::vector<std::string> mountPointsBelowRoot(std::string_view root = {});

    // Lines that do not have the mountinfo shape are skipped.
    static std::vector<MountEntry> parse(std::string_view mountinfo);
};

// An absolute, standard path as the folder it shows is spelled where the
// table shows that folder itself: a path at or below a bind mount whose
// folder another mount of the same file system shows too is spelled from
// there ("~/.cache/tool/x", with ~/Documents/work bound at ~/.cache/tool, is
// "~/Documents/work/x"), binds of binds followed. A path no such mount holds
// comes back as given, and so does one whose mount shows a folder no other
// mount shows (a subvolume mounted alone), which is its own place.
std::string throughBindMounts(std::string path, const std::vector<MountEntry>& mounts);

}  // namespace vantry
