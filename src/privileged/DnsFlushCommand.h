#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The flush of this computer's DNS cache as program and arguments, the
// same for the helper and the administrator prompt: systemd-resolved's
// `resolvectl flush-caches`, else nscd's `nscd --invalidate=hosts`. Nothing
// when neither is installed: the computer keeps no cache to flush. `find`
// answers a tool's absolute path, or nothing when it is not there.
std::optional<std::vector<std::string>> dnsFlushCommand(
    const std::function<std::optional<std::string>(const std::string& tool)>& find);

}  // namespace vantry
