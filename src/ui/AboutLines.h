#pragma once

#include <string>

namespace vantry {

// The two lines of the About card, read from the app's information
// dictionary each time they are asked for.
struct AboutLines {
    // "Version " + short version + " (" + build + ")", each "—" when missing
    // or not text: "Version 1.4 (212)".
    static std::string versionLine();

    // "NSHumanReadableCopyright" when it is text; else "Vantry — " and the
    // product's one-line tagline.
    static std::string rightsLine();

    static constexpr const char* kFallbackRights = "Vantry — Keeps your computer light, quiet and uncluttered.";
};

}  // namespace vantry
