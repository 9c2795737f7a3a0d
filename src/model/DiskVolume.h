#pragma once

#include "base/RawEnum.h"
#include "model/DiskCategoryID.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vantry {

// How a volume is attached. Stored by its raw value; an unknown raw value
// (in any other case) is no role.
enum class VolumeRole { startup, internalDrive, external, removable };

template <>
struct RawNames<VolumeRole> {
    static constexpr std::array names{"startup", "internalDrive", "external", "removable"};
};

// Whether the app may scan a volume. A refused or read-only stance carries
// the sentence that tells the user why, shown as it is.
class VolumeStance {
public:
    enum class Kind { scannable, refused, readOnly };

    static VolumeStance scannable() { return VolumeStance(Kind::scannable, {}); }
    static VolumeStance refused(std::string reason) { return VolumeStance(Kind::refused, std::move(reason)); }
    static VolumeStance readOnly(std::string reason) { return VolumeStance(Kind::readOnly, std::move(reason)); }

    Kind kind() const { return kind_; }
    // Empty for a scannable volume.
    const std::string& reason() const { return reason_; }

    friend bool operator==(const VolumeStance&, const VolumeStance&) = default;

private:
    VolumeStance(Kind kind, std::string reason) : kind_(kind), reason_(std::move(reason)) {}

    Kind kind_ = Kind::scannable;
    std::string reason_;
};

// One mounted volume the disk pages can offer for a scan. Two readings of one
// volume with different free space are different values; `id` identifies it.
struct DiskVolume {
    std::string id;         // the file system's UUID, or the mount path when it has none
    std::string name;       // the volume's label, or the mount path's last component
    std::string mountPath;  // "/" for the startup volume
    std::int64_t capacityBytes = 0;   // 0 when unknown
    std::int64_t availableBytes = 0;  // free for important use; 0 when unknown
    VolumeRole role = VolumeRole::internalDrive;
    VolumeStance stance = VolumeStance::scannable();
    bool isTimeMachineDestination = false;

    // The categories a scan of this volume measures: every category but
    // `other` on the startup volume; documents, downloads, archives and trash
    // elsewhere.
    std::vector<DiskCategoryID> categories() const;
    // Where its size and free space are read: the startup volume's at the
    // home folder (given), the file system its files are on whatever the
    // mount table says; any other volume's at its mount path.
    std::string capacityPath(const std::string& home) const { return role == VolumeRole::startup ? home : mountPath; }

    friend bool operator==(const DiskVolume&, const DiskVolume&) = default;
};

}  // namespace vantry
