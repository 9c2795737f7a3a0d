#pragma once

#include "privileged/DaemonOperation.h"

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace vantry {

// The arguments of every operation, by their wire keys; each operation reads
// only its own (the parser requires exactly those to be present and typed).
struct DaemonArguments {
    std::int64_t index = 0;         // "index"
    bool manual = false;            // "manual"
    std::int64_t targetRPM = 0;     // "targetRPM"
    std::vector<std::string> taskIDs;  // "taskIDs"
    std::vector<std::string> paths;    // "paths"
    bool permanent = false;         // "permanent"
    std::int64_t days = 0;          // "days"
    std::string volume;             // "volume"
};

// One request: {"seq": unsigned, "op": selector, "args": {...}}.
struct DaemonRequest {
    std::uint64_t seq = 0;
    DaemonOperation operation = DaemonOperation::ping;
    DaemonArguments arguments;
};

enum class RequestError { notJson, tooDeep, notAnObject, badSequence, unknownOperation, badArguments };

std::string_view describe(RequestError error);

// Reads one frame payload. Anything that is not a well-formed request of a
// known operation with its arguments fails; the daemon then drops the
// connection without a reply.
std::expected<DaemonRequest, RequestError> parseRequest(std::string_view payload);

// The seq of a payload that is no well-formed request, where it has a
// readable one (0 otherwise), for its refusal reply.
std::uint64_t readableSequence(std::string_view payload);

// The payload a client sends (args: a JSON object).
std::string requestPayload(std::uint64_t seq, DaemonOperation operation, const nlohmann::json& args);

}  // namespace vantry
