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

std::optional<DaemonRefusal> refusal(const nlohmann::json& reply) {
    if (!reply.is_object()) return std::nullopt;
    auto found = reply.find("refusal");
    if (found == reply.end() || !found->is_string()) return std::nullopt;
    return enumFromRaw<DaemonRefusal>(found->get_ref<const std::string&>());
}

std::string_view refusalSentence(DaemonRefusal refusal) {
    switch (refusal) {
        case DaemonRefusal::notAuthorized:
            return "Not authorised: the system's policy does not let Vantry's helper do that for you.";
        case DaemonRefusal::dismissed:
            return "The administrator prompt was dismissed, so nothing was done.";
        case DaemonRefusal::noWayToAsk:
            return "This needs an administrator's password, and the system has no way to ask for it here (no "
                   "authentication agent is running), so nothing was done.";
        case DaemonRefusal::authorityUnavailable:
            return "The system's authorisation service (polkit) is not running, so Vantry's helper cannot be asked "
                   "to act.";
        case DaemonRefusal::callerGone:
            return "Vantry's helper refused the request: the program that asked had ended.";
        case DaemonRefusal::notPermitted:
            return "Only an administrator may read other users' connections.";
        case DaemonRefusal::malformed:
            return "Vantry's helper refused a request it could not read.";
    }
    return "Vantry's helper refused the request.";
}

Outcome refusalOutcome(DaemonRefusal refusal) {
    const std::string said(refusalSentence(refusal));
    switch (refusal) {
        case DaemonRefusal::dismissed: return Outcome::refusedBy(Refusal::dismissed, said);
        case DaemonRefusal::noWayToAsk:
        case DaemonRefusal::authorityUnavailable: return Outcome::refusedBy(Refusal::noWayToAsk, said);
        case DaemonRefusal::notAuthorized:
        case DaemonRefusal::callerGone:
        case DaemonRefusal::notPermitted:
        case DaemonRefusal::malformed: return Outcome::refusedBy(Refusal::notPermitted, said);
    }
    return Outcome::refusedBy(Refusal::notPermitted, said);
}

MaintenanceResult refusedTask(const std::string& id, DaemonRefusal refusal) {
    return MaintenanceResult{id, false, kRefusedExit, std::string(rawValue(refusal))};
}

std::optional<DaemonRefusal> refusalOf(const MaintenanceResult& result) {
    if (result.ok || result.exit != kRefusedExit) return std::nullopt;
    return enumFromRaw<DaemonRefusal>(result.output);
}

}  // namespace vantry::HelperReplies
