#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// Whether the owner of a cache, log or saved-window folder is one the
// everyday-buildup detectors must leave alone: password managers, input
// methods, tunnels, editors, creative and chat tools, and the operating
// system's own components. An owner is the folder's name: a bundle
// identifier ("com.example.App"), a desktop id ("org.gnome.Calculator") or a
// plain name ("Cursor", or on Linux the lower-case program name "cursor").
// Pure: it reads only the compiled-in lists of CleanProtectionData.
class CleanOwnerPolicy {
public:
    // True when the name is an exact system or protected owner, matches a
    // system or protected pattern (in list order), or is the lower-cased form
    // of a protected owner that is a plain app name (Linux program folders).
    static bool isProtected(std::string_view owner);

    // "*" stands for any run of characters, none included; the segments between
    // stars must occur in order without overlapping.
    static bool matches(std::string_view pattern, std::string_view name);

    // A name that does not begin with ".", holds a "." and holds no space.
    static bool looksLikeBundleID(std::string_view name);

    // The name itself and, for "group.<id>", the id without that prefix.
    static std::vector<std::string> ownerCandidates(std::string_view containerName);
};

}  // namespace vantry
