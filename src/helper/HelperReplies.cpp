#include "helper/HelperReplies.h"

namespace vantry::HelperReplies {

std::optional<OkMessage> okMessage(const nlohmann::json& reply) {
    if (!reply.is_object()) return std::nullopt;
    auto ok = reply.find("ok");
    if (ok == reply.end() || !ok->is_boolean()) return std::nullopt;
    OkMessage result{ok->get<bool>(), std::nullopt};
    // The daemon names it "error"; absent or null means no message.
    for (const char* key : {"error", "message"}) {
        auto found = reply.find(key);
        if (found == reply.end() || found->is_null()) continue;
        if (!found->is_string()) return std::nullopt;
        result.message = found->get<std::string>();
        break;
    }
    return result;
}

std::optional<bool> flag(const nlohmann::json& reply) {
    if (!reply.is_object()) return std::nullopt;
    auto ok = reply.find("ok");
    if (ok == reply.end() || !ok->is_boolean()) return std::nullopt;
    return ok->get<bool>();
}

std::optional<std::string> text(const nlohmann::json& reply) {
    if (!reply.is_object()) return std::nullopt;
    auto found = reply.find("text");
    if (found == reply.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

}  // namespace vantry::HelperReplies
