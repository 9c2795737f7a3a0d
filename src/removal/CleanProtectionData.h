#pragma once

#include "privileged/PrivilegedRemoval.h"

#include <array>
#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace vantry {

// The fixed lists the owner policy and the path policy read. Owner names are
// matched case-sensitively; the security-agent prefixes are compared
// lower-cased by the path policy. Nothing here reads the disk or a setting.
struct CleanProtectionData {
    using NameSet = std::set<std::string, std::less<>>;

    // Exact owner names of other makers' apps and tools (155).
    static const NameSet& protectedOwnerIDs();
    // Exact owner names of the operating system's own apps and agents (84).
    static const NameSet& systemOwnerIDs();
    // Wildcard patterns of the operating system's components, in testing order (45).
    static const std::array<std::string_view, 45>& systemOwnerPatterns();
    // Wildcard patterns of other makers and product families, in testing order (197).
    static const std::array<std::string_view, 197>& protectedOwnerPatterns();

    // Endpoint-security and device-management agents; the helper refuses the
    // same vendors, so both read one list.
    static constexpr const auto& securityAgentPrefixes = PrivilegedRemoval::kSecurityAgentPrefixes;
};

}  // namespace vantry
