#include "platform/BundleIdentifierQuery.h"

namespace vantry {

// No file system index of bundle identifiers exists on Linux.
std::expected<BundleIdentifierAnswer, BundleIdentifierQueryError> runBundleIdentifierQuery() {
    return std::unexpected(BundleIdentifierQueryError::cannotCreate);
}

}  // namespace vantry
