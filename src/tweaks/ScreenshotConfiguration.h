#pragma once

#include <optional>
#include <string>

namespace vantry {

// The desktop's tool that takes and names the captures.
enum class ScreenshotTool {
    gnome,      // GNOME Shell, or gnome-screenshot: "Screenshot from 2026-07-26 11-33-25.png"
    spectacle,  // KDE's Spectacle: "Screenshot_20260726_113325.png"
};

// How the system saves screen captures, one optional field per setting; a
// field is absent when the setting is not set (or holds another kind of value).
struct ScreenshotConfiguration {
    std::optional<std::string> location;  // the capture folder as stored; absent means the Desktop
    std::optional<bool> disableShadow;
    std::optional<std::string> format;    // "png", "jpg"…
    std::optional<bool> showThumbnail;
    std::optional<std::string> namePrefix;
    std::optional<bool> includeDate;
    // The tool found to take the captures here; absent when none is known.
    std::optional<ScreenshotTool> tool;

    // An example capture name in the tool's own form, for the fixed sample
    // moment 2026-07-26 11:33:25, with "." and the format in lower case (or
    // "png"); nothing without a tool, whose names are not known.
    static std::optional<std::string> sampleName(std::optional<ScreenshotTool> tool, const std::string& format);

    friend bool operator==(const ScreenshotConfiguration&, const ScreenshotConfiguration&) = default;
};

}  // namespace vantry
