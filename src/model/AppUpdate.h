#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// A newer version of an installed app and how to get it.
struct AppUpdate {
    std::string id;  // unique per source and app; what the ignore list keeps
    std::string name;
    std::string current;
    std::string latest;
    std::string source;  // a short display word, such as "Homebrew" or "App Store"
    // Applied by running `upgrade`; otherwise `openPath` is opened and the
    // app's own updater finishes the job.
    bool inPlace = false;
    // The program (an absolute path) and its arguments, never a shell line;
    // empty when there is none.
    std::vector<std::string> upgrade;
    // A URL when it contains "://", else a file path.
    std::optional<std::string> openPath;
    // The build installed when the update was read, where its source names
    // one (flatpak's active commit); "" where it does not.
    std::string installedBuild;

    friend bool operator==(const AppUpdate&, const AppUpdate&) = default;
};

}  // namespace vantry
