#pragma once

#include "base/Dates.h"
#include "developer/DeveloperStorage.h"
#include "model/DevToolEntry.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The version and package managers that live in the home folder or in a
// Homebrew prefix: nvm, pyenv, rbenv, rustup, conda, Homebrew, Gradle and
// CocoaPods, each present one measuring at least 0.02 GB as an entry with
// its count text, size, newest date and the line that lists what it holds.
// Largest first, equal sizes in that order. Reads the disk only; blocking.
// `homebrewPrefixes` are tried in order (Places::homebrewPrefixes), then
// /usr/local/Homebrew through `systemRoot`.
std::vector<DevToolEntry> scanDevTools(const std::string& home, const std::string& systemRoot,
                                       const std::vector<std::string>& homebrewPrefixes, const MeasureGB& measure);

namespace DevToolsFolders {

// The names of a folder's entries that do not begin with "."; 0 when it
// cannot be listed.
int visibleEntryCount(const std::string& folder);
// The newest modification among the folder and its first 200 listed
// entries, hidden ones skipped; none when no date can be read.
std::optional<Date> newestVisibleModification(const std::string& folder);
// Whether anything (file, folder, link to either) is at the path.
bool exists(const std::string& path);

}  // namespace DevToolsFolders

}  // namespace vantry
