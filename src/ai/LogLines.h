#pragma once

#include "base/Dates.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// Hands each non-empty piece of a JSON Lines file, cut at line-feed bytes, to
// `line` until it answers false. The file is mapped, not copied; a link or
// anything but a regular file is not read. False when it could not be read.
bool forEachLogLine(const std::string& path, const std::function<bool(std::string_view line)>& line);

// Where the coding agent keeps its projects: ~/.claude/projects, then
// $XDG_CONFIG_HOME/claude/projects ("" leaves it out).
std::vector<std::string> codingAgentProjectRoots(const std::string& home, const std::string& configHome);

// The content-modification date of what the path names (links followed).
std::optional<Date> modificationDate(const std::string& path);

}  // namespace vantry
