#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// The name the user gave this computer, for texts ("Check " + name): the
// pretty host name (PRETTY_HOSTNAME of /etc/machine-info, read through the
// system root), else the host name, else "". Never fails and caches
// nothing: every call asks afresh.
std::string computerName();

// The same with the host name asked of `hostName` (tests).
std::string computerName(std::string_view root, const std::function<std::optional<std::string>()>& hostName);

// PRETTY_HOSTNAME of <root>/etc/machine-info; nothing when the file or the
// key is missing or the value is empty.
std::optional<std::string> readPrettyHostname(std::string_view root);

// The value of a shell-style assignment as systemd writes and reads it: runs
// of 'single-quoted' text (literal), "double-quoted" text (a backslash
// escapes only " \ ` $) and plain text (a backslash escapes any character)
// joined together, surrounding whitespace dropped.
std::string shellAssignmentValue(std::string_view text);

// The kernel's host name; nothing when it cannot be read or is empty.
std::optional<std::string> systemHostName();

}  // namespace vantry
