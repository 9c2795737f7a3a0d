#pragma once

#include <sys/types.h>

#include <expected>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace vantry {

// Starts a program that lives on by itself: in its own session, its standard
// streams on /dev/null, our environment, reaped in the background so it never
// stays behind as a zombie of ours. `arguments` is the whole argument vector,
// the program's own name first, handed over unchanged (never through a shell).
std::expected<pid_t, std::error_code> launchDetached(const std::string& executable,
                                                     const std::vector<std::string>& arguments,
                                                     const std::optional<std::string>& workingDirectory);

}  // namespace vantry
