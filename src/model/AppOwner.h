#pragma once

#include "base/RawEnum.h"

namespace vantry {

// What put an installed application in place. An application bundle has no
// owner of its own (Homebrew casks are told by the cask token); a desktop
// application is owned by the package system that installed its entry.
enum class AppOwner {
    none,           // a bundle, or an entry no package system claims
    dpkg,           // a Debian package
    flatpakUser,    // a flatpak of the user's installation
    flatpakSystem,  // a flatpak of the system installation
    snap,           // a snap
    appImage,       // an AppImage in ~/Applications
};

template <>
struct RawNames<AppOwner> {
    static constexpr std::array names{"none", "dpkg", "flatpakUser", "flatpakSystem", "snap", "appImage"};
};

}  // namespace vantry
