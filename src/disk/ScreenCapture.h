#pragma once

#include "base/HashCombine.h"
#include "files/FileCandidate.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

class FileTypes;

// One screenshot or screen recording the survey found.
struct ScreenCapture {
    FileCandidate candidate;  // as the walk found it, category screenshots
    double aspect = 1.0;      // pixel height / width; 1.0 when either is unknown or not above 0
    std::optional<std::string> captureType;  // display, window or selection; Linux records none
    bool isMovie = false;

    friend bool operator==(const ScreenCapture&, const ScreenCapture&) = default;

    // Whether the file is a screen capture: an image or a video named the way
    // the desktop names its captures ("Screenshot from …", "Screencast from …",
    // "Screenshot_…"). Localized names are not recognised.
    static bool isScreenCapture(const std::string& path, const FileTypes& types);
    static bool hasCaptureName(std::string_view name);

    // The record of a file that is a screen capture; nothing for any other file.
    static std::optional<ScreenCapture> make(const FileCandidate& candidate, const FileTypes& types);

    // The captures nobody looked at after they were taken (never opened, or
    // opened within a minute of being made), in their order.
    static std::vector<ScreenCapture> neverOpened(const std::vector<ScreenCapture>& captures);
};

}  // namespace vantry

template <>
struct std::hash<vantry::ScreenCapture> {
    std::size_t operator()(const vantry::ScreenCapture& capture) const {
        std::size_t seed = std::hash<vantry::FileCandidate>{}(capture.candidate);
        vantry::hashInto(seed, capture.aspect);
        vantry::hashInto(seed, capture.captureType.value_or(std::string()));
        vantry::hashInto(seed, capture.isMovie);
        return seed;
    }
};
