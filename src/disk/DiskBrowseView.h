#pragma once

#include "base/RawEnum.h"
#include "platform/PreferenceDomain.h"

#include <array>

namespace vantry {

// How the disk file browser presents files. The raw value is kept in the
// defaults under "disk-browse-view" across launches.
enum class DiskBrowseView { icons, list, columns, gallery };

template <>
struct RawNames<DiskBrowseView> {
    static constexpr std::array names{"icons", "list", "columns", "gallery"};
};

inline constexpr const char* kDiskBrowseViewKey = "disk-browse-view";

// The presentation kept in the store; `list` when none is kept or the text
// names none.
DiskBrowseView storedDiskBrowseView(const PreferenceDomain& store);

// Keeps the presentation in the store; written on every call, also when it
// did not change.
void storeDiskBrowseView(PreferenceDomain& store, DiskBrowseView view);

}  // namespace vantry
