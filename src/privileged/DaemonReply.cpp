#include "privileged/DaemonReply.h"

#include "privileged/DaemonRefusal.h"

namespace vantry {

using nlohmann::json;

std::string encodeJson(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

json dataReply(std::uint64_t seq, json array) {
    if (!array.is_array()) array = json::array();
    return json{{"seq", seq}, {"data", std::move(array)}};
}

json recordReply(std::uint64_t seq, json object) {
    if (!object.is_object()) object = json::object();
    return json{{"seq", seq}, {"record", std::move(object)}};
}

json okErrorReply(std::uint64_t seq, bool ok, const std::optional<std::string>& error) {
    return json{{"seq", seq}, {"ok", ok}, {"error", error ? json(*error) : json(nullptr)}};
}

json textReply(std::uint64_t seq, const std::string& text) { return json{{"seq", seq}, {"text", text}}; }

json boolReply(std::uint64_t seq, bool ok) { return json{{"seq", seq}, {"ok", ok}}; }

json countMessageReply(std::uint64_t seq, std::int64_t count, const std::optional<std::string>& message) {
    return json{{"seq", seq}, {"count", count}, {"message", message ? json(*message) : json(nullptr)}};
}

json refusalReply(std::uint64_t seq, DaemonRefusal refusal) {
    return json{{"seq", seq}, {"refusal", std::string(rawValue(refusal))}};
}

}  // namespace vantry
