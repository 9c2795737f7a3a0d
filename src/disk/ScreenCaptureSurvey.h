#pragma once

#include "disk/ScreenCapture.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

class FileTypes;
class Places;
class WalkStop;

// The screenshots and screen recordings saved on this computer, newest first.
struct ScreenCaptureSurvey {
    std::vector<ScreenCapture> captures;
    std::vector<std::string> roots;  // the folders given, in walking order, walked or not

    friend bool operator==(const ScreenCaptureSurvey&, const ScreenCaptureSurvey&) = default;

    // The folder the user set for macOS captures ("location" of the
    // "com.apple.screencapture" defaults), as written; nothing when unset.
    static std::optional<std::string> configuredLocation();

    // The capture folders that exist, in survey order: the Desktop, the
    // configured folder (a leading "~" expanded), then where Linux desktops
    // save them: the Pictures folder and its "Screenshots", the Videos
    // folder and its "Screencasts". A folder already listed is not listed again.
    static std::vector<std::string> locations(const Places& places, const std::optional<std::string>& configured);
    static std::vector<std::string> locations(const Places& places);

    // Walks the roots in order and keeps the captures, newest creation first
    // (stable; no creation date counts as the distant past). A capture under
    // two roots (one folder inside another) is listed once. Stops at the next
    // root or item once `cancelled` is stopped and returns what it found.
    // `onProgress` gets the running count of captures found, from worker threads.
    static ScreenCaptureSurvey run(const std::vector<std::string>& roots, const std::function<void(int)>& onProgress,
                                   const FileTypes& types, const WalkStop& cancelled);

    // "Screenshots & recordings" when any capture is a movie, else "Screenshots".
    static std::string title(const std::vector<ScreenCapture>& captures);
};

}  // namespace vantry
