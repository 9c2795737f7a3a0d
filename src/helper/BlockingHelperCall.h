#pragma once

#include "helper/HelperEndpoint.h"
#include "privileged/DaemonOperation.h"

#include <chrono>
#include <expected>
#include <string>

#include <nlohmann/json.hpp>

namespace vantry {

// One request on a connection of its own, on the calling thread, bounded by
// a real deadline on the monotonic clock that covers connecting, sending and
// waiting. It needs no event loop, so it works while the app quits. The
// error is a sentence saying why no reply came.
std::expected<nlohmann::json, std::string> callHelperBlocking(const HelperEndpoint& endpoint, DaemonOperation operation,
                                                              const nlohmann::json& arguments,
                                                              std::chrono::milliseconds timeout);

}  // namespace vantry
