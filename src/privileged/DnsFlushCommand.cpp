#include "privileged/DnsFlushCommand.h"

namespace vantry {

std::optional<std::vector<std::string>> dnsFlushCommand(
    const std::function<std::optional<std::string>(const std::string& tool)>& find) {
    if (auto resolvectl = find("resolvectl")) return std::vector<std::string>{*resolvectl, "flush-caches"};
    if (auto nscd = find("nscd")) return std::vector<std::string>{*nscd, "--invalidate=hosts"};
    return std::nullopt;
}

}  // namespace vantry
