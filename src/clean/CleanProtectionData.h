#pragma once

#include <array>
#include <string_view>

namespace vantry {

// The fixed protection lists of the clean engine. Only the endpoint-security
// vendors are held here so far; the path policy reads them lower-cased.
struct CleanProtectionData {
    static constexpr std::array<std::string_view, 9> securityAgentPrefixes{
        "com.crowdstrike.", "com.sentinelone.",     "com.sentinel-labs.",   "com.eset.",
        "com.jamf.",        "com.jamfsoftware.",    "com.paloaltonetworks.", "com.cisco.anyconnect",
        "com.cisco.secureclient"};
};

}  // namespace vantry
