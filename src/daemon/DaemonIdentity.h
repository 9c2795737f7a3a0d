#pragma once

namespace vantry::daemon {

// The daemon's label and the version the app compares to decide whether a
// running daemon is stale.
inline constexpr const char* kDaemonLabel = "com.vantry.bellows";
const char* daemonVersion();

}  // namespace vantry::daemon
