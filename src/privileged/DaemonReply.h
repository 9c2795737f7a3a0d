#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// The reply shapes: every reply is one JSON object carrying the request's
// "seq" and the operation's answer.
namespace vantry {

// Compact JSON that cannot fail to encode: ill-formed UTF-8 in any string is
// replaced with U+FFFD.
std::string encodeJson(const nlohmann::json& value);

// {"seq", "data": [...]}: the JSON array of records of a data reply.
nlohmann::json dataReply(std::uint64_t seq, nlohmann::json array);
// {"seq", "record": {...}}: one JSON object (anything else is sent as {}).
nlohmann::json recordReply(std::uint64_t seq, nlohmann::json object);
// {"seq", "ok", "error": text or null}
nlohmann::json okErrorReply(std::uint64_t seq, bool ok, const std::optional<std::string>& error);
// {"seq", "text"}
nlohmann::json textReply(std::uint64_t seq, const std::string& text);
// {"seq", "ok"}
nlohmann::json boolReply(std::uint64_t seq, bool ok);
// {"seq", "count", "message": text or null}
nlohmann::json countMessageReply(std::uint64_t seq, std::int64_t count, const std::optional<std::string>& message);

}  // namespace vantry
