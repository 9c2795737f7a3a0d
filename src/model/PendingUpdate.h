#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// One update waiting to be installed.
struct PendingUpdate {
    std::string name;                 // trimmed, never empty
    std::optional<std::string> version;
    std::string identifier;           // trimmed, never empty; the update's identity
    bool isSystemUpdate = false;      // an update of the system itself
    std::optional<std::int64_t> sizeBytes;  // the download, once known
    // The version installed now, when the source says (apt's "upgradable from").
    std::optional<std::string> installedVersion;
    // The package system marks it a security update (apt: from a security
    // suite); nothing else is ever said to close a security hole.
    bool security = false;
    friend bool operator==(const PendingUpdate&, const PendingUpdate&) = default;
};

// What the updates waiting need to download, summed over those whose size
// is known; nothing when none is.
inline std::optional<std::int64_t> waitingDownloadBytes(const std::vector<PendingUpdate>& pending) {
    std::int64_t sum = 0;
    for (const PendingUpdate& update : pending) {
        if (update.sizeBytes && *update.sizeBytes > 0) sum += *update.sizeBytes;
    }
    if (sum < 1) return std::nullopt;
    return sum;
}

}  // namespace vantry
