#pragma once

#include "clean/CleanFinding.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// Which picture stands for a clean finding when it has no thumbnail: the
// icon of the tool or app it belongs to, else the file's own icon, else its
// target's artwork, else a folder. The rules are pure; what exists on disk
// and what the desktop's applications are is asked of a probe, so the whole
// ladder runs off the main thread and tests answer from a table.
namespace CleanFindingArtwork {

// A path cue: a lower-case needle found anywhere in the lower-cased path, or
// only at its end, names a tool.
struct PathCue {
    std::string_view needle;
    bool anchoredAtEnd = false;
    std::string_view key;
};
const std::vector<PathCue>& pathCues();

// What the file system and the desktop answer. Every member may be empty,
// which answers "no".
struct Probe {
    // Where a system path the rules name ("/Applications/...") is on this
    // system; the path itself when empty.
    std::function<std::string(const std::string& path)> systemPath;
    std::function<bool(const std::string& path)> exists;
    std::function<bool(const std::string& path)> isDirectory;
    // The entries of "/Applications" as the file system lists them.
    std::function<std::vector<std::string>()> applicationNames;
    // The icon of the installed desktop entry with this desktop id (without
    // ".desktop"): a bundle identifier stands for a desktop id.
    std::function<std::optional<std::string>(const std::string& desktopID)> iconForDesktopID;
    // The icon of the installed application named so: its desktop id, its
    // lower-cased name or its program's base name equals the lower-cased name.
    std::function<std::optional<std::string>(const std::string& lowerName)> iconForAppName;
};

// The tool a finding belongs to: the first cue its path matches, else the
// lower-cased first piece of its display name before a colon.
std::string toolKey(std::string_view path, std::string_view displayName);
// Where a tool's icon may be found, in order (as the rules name them).
std::vector<std::string> toolPaths(const std::string& key, const Probe& probe);
// The names an app of the finding may go by, in order, without repeats.
std::vector<std::string> candidateNames(const CleanFinding& finding);
// A name that reads as a bundle identifier: it holds a dot, no space, and
// does not start with a dot.
bool isBundleIdentifier(std::string_view name);
// The app bundle of that name in the application folders, if one exists.
std::optional<std::string> appPath(std::string_view name, const Probe& probe);
// Up to four JetBrains IDEs in "/Applications", in listing order.
std::vector<std::string> jetBrainsApps(const Probe& probe);

// The picture chosen for a finding.
struct Choice {
    enum class Kind {
        fileIcon,     // the desktop's icon of the file or bundle at `value` (on this system)
        desktopIcon,  // the icon theme's icon named `value`
        ownIcon,      // the finding's own file, by its type
        target,       // the target's artwork
        folder,       // the generic folder
    };
    Kind kind = Kind::folder;
    std::string value;

    friend bool operator==(const Choice&, const Choice&) = default;
};

// Tool icon, then app icon, then the file's own icon (a path that exists and
// is no folder), then the target's artwork. Only the target's artwork and
// the folder are never answered here: the caller falls back to them.
std::optional<Choice> choose(const CleanFinding& finding, const Probe& probe);

}  // namespace CleanFindingArtwork

}  // namespace vantry
