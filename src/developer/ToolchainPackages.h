#pragma once

#include "developer/DeveloperStorage.h"
#include "developer/GlobalPackages.h"
#include "model/ToolPackage.h"
#include "platform/CommandRunner.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry::ToolchainPackages {

// Where the listings look: the home folder, the Homebrew prefixes tried
// first (Places::homebrewPrefixes) and the system root for /usr/local.
struct Roots {
    std::string home;
    std::string systemRoot;
    std::vector<std::string> homebrewPrefixes;
};

// What one toolchain holds: the version folders of "nvm", "pyenv", "rbenv",
// "rustup", the environments of "conda" (the first root present), or the
// Homebrew formulae and casks of "homebrew"; each with its size and the
// lines that remove (and for Homebrew upgrade) it. Any other id is empty.
// Blocking: every entry is measured, Homebrew asks `brew outdated`.
std::vector<ToolPackage> list(const std::string& toolchain, const Roots& roots, CommandRunner& runner,
                              const LocateTool& locate, const MeasureGB& measure);

// One version folder's visible entries, largest first (equal sizes in
// listing order); the entry named exactly `inUse` reads "in use".
std::vector<ToolPackage> versions(const std::string& folder, const std::optional<std::string>& inUse,
                                  const std::string& toolchain, const MeasureGB& measure);

// nvm's default alias as a folder name: "v" and the text without white
// space and without any lower-case "v"; none when the file can't be read.
std::optional<std::string> nvmInUse(const std::string& aliasFile);

// The first prefix with a Cellar: the given ones, then /usr/local.
std::optional<std::string> homebrewPrefix(const Roots& roots);

// The formulae of <prefix>/Cellar then the casks of <prefix>/Caskroom,
// largest first; `outdated` names those that have a newer version.
std::vector<ToolPackage> homebrew(const std::string& prefix, const std::set<std::string>& outdated,
                                  const MeasureGB& measure);

// One Homebrew folder's packages, appended in listing order.
void homebrewFolder(const std::string& folder, bool isCask, const std::set<std::string>& outdated,
                    const MeasureGB& measure, std::vector<ToolPackage>& into);

}  // namespace vantry::ToolchainPackages
