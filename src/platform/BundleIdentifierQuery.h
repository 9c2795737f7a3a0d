#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The metadata index's answer to "every item on the computer that carries a
// bundle identifier": each item's path and identifier attributes as read
// (absent when the index gave no text), and the number of results it
// reported. Linux keeps no such index: the query cannot be made.
struct BundleIdentifierItem {
    std::optional<std::string> path;
    std::optional<std::string> bundleIdentifier;
};

struct BundleIdentifierAnswer {
    // One entry per result; nothing where the index gave no attributes.
    std::vector<std::optional<BundleIdentifierItem>> items;
    std::int64_t rowCount = 0;
};

enum class BundleIdentifierQueryError { cannotCreate, cannotExecute };

// Runs the query over the whole computer; blocks until it has answered.
std::expected<BundleIdentifierAnswer, BundleIdentifierQueryError> runBundleIdentifierQuery();

}  // namespace vantry
