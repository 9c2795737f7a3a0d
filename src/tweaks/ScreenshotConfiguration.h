#pragma once

#include <optional>
#include <string>

namespace vantry {

// How the system saves screen captures, one optional field per setting; a
// field is absent when the setting is not set (or holds another kind of value).
struct ScreenshotConfiguration {
    std::optional<std::string> location;  // the capture folder as stored; absent means the Desktop
    std::optional<bool> disableShadow;
    std::optional<std::string> format;    // "png", "jpg"…
    std::optional<bool> showThumbnail;
    std::optional<std::string> namePrefix;
    std::optional<bool> includeDate;

    // An example capture name: the prefix (or "Screenshot"), then the fixed
    // sample date " 2026-07-26 at 11.33.25" when dated, then "." and the
    // format in lower case (or "png").
    static std::string sampleName(const std::string& prefix, bool includeDate, const std::string& format);

    friend bool operator==(const ScreenshotConfiguration&, const ScreenshotConfiguration&) = default;
};

}  // namespace vantry
