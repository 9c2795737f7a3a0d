#pragma once

#include <string>
#include <vector>

namespace vantry {

struct DesktopEntry;

// An AI coding tool or model runtime found on disk, running or not.
struct InstalledAgent {
    enum class Kind { cli, ide, modelRuntime };
    std::string id;      // "home:" + the home-relative folder ("home:.claude")
    std::string name;    // the product name, as the running agent is named too
    std::string detail;  // where it was found, the home written "~"
    Kind kind = Kind::cli;
    std::string path;    // the app found for it, else the tool folder
    friend bool operator==(const InstalledAgent&, const InstalledAgent&) = default;
};

// The product name and kind of a home-relative tool folder (".claude"), or
// the fallback name (last part, leading "." dropped, words capitalised) and
// `cli` for a folder the table does not hold.
struct KnownAgentFolder {
    std::string name;
    InstalledAgent::Kind kind = InstalledAgent::Kind::cli;
};
KnownAgentFolder knownAgentFolder(const std::string& relativeFolder);

// The tools whose folder exists in the home (the shared list of AI tool
// folders, in its order), one per product name, pointing at an app of the
// same lower-cased name when one lies in /Applications, /Applications/Utilities
// or ~/Applications (through the system root), else at a desktop application
// of that Name=; sorted by name. Reads listings and existence only; never fails.
std::vector<InstalledAgent> findInstalledAgents(const std::string& home, const std::vector<DesktopEntry>& desktopApps);

}  // namespace vantry
