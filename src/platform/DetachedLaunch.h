#pragma once

#include "platform/ProcessControl.h"

#include <expected>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace vantry {

// Starts a program that lives on by itself, as if the user had started it:
// through a middle process that exits at once (a double fork), so the
// program's parent is the service manager and not this app; in a session of
// its own, its standard streams on /dev/null, our environment, every signal at
// its default. `arguments` is the whole argument vector, the program's own
// name first, handed over unchanged (never through a shell). Answers the
// started program as a token (its pid and start time, read while the pid was
// still held for us), or why it could not be started.
std::expected<ProcessToken, std::error_code> launchDetached(const std::string& executable,
                                                            const std::vector<std::string>& arguments,
                                                            const std::optional<std::string>& workingDirectory);

}  // namespace vantry
