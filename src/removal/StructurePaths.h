#pragma once

#include "platform/PlaceFitness.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The folders that make up the shape of the disk and of the accounts, which
// no removal or selection may take: a disk's root and what sits directly at
// its top, each account's folder and its standard folders, each mounted
// volume's top and what sits directly at that top. Pure apart from the path
// standardisation and the mount table the place table reads.

// The eleven standard folders of a home, compared exactly.
inline constexpr std::string_view homeStructureFolderNames[] = {
    "Applications", "Desktop", "Documents", "Downloads", "Library", "Movies",
    "Music",        "Pictures", "Public",   "Sites",     ".Trash",
};
// The folders whose entries are accounts or volumes.
inline constexpr std::string_view accountContainerNames[] = {"Users", "Volumes"};

// The number of components of a path in clean absolute form, on its text:
// none for "", "/", a relative path, an empty, "." or ".." component, a
// trailing "/", and what begins with "/private" or "/System/Volumes" (reached
// through links). "/Users/ann/Desktop" gives 3; "/.../x" gives 2.
std::optional<int> structuralPathDepth(std::string_view path);

// "/System/Volumes/Data/x" -> "/x"; "/System/Volumes/Preboot" -> "/Volumes/Preboot".
std::string strippingFirmlink(std::string_view path);

// The components of the path below the root (both standardised, firmlink
// folded); an empty list for the root itself, nothing when the path is not
// at or below the root.
std::optional<std::vector<std::string>> componentsBelow(std::string_view path, std::string_view root);

// "/Volumes/<name>" when the path lies at or below that folder (on its text).
std::optional<std::string> mountedVolumeTop(std::string_view path);

// Whether the path is such a structure folder. Callers pass "/" as the root
// (the whole disk); with another root the same rules apply below it.
//
// With the root "/", the place table adds what these are on Linux: the home
// folder, its standard folders (the names above and the XDG user folders),
// "/home/<name>" and "/root" and the folder that holds the home folder taken
// as /Users is, and the top of every mount point other than "/" with what
// sits directly at that top (the entries of the temporary folders and of a
// disk mounted at or below the XDG cache or state folder excepted: they are
// scratch, as those of /var/folders are).
bool isSystemOrAccountStructure(std::string_view path, std::string_view root);
bool isSystemOrAccountStructure(std::string_view path, std::string_view root, const Places& places);
// The same with the root "/", for a path a door has standardised already
// (a removal target's spelling), with the base folder the door found it in.
bool isStructureOfStandardPath(std::string_view standardPath, const Places& places,
                               const std::optional<BaseHolding>& base);

}  // namespace vantry
