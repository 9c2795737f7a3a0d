#pragma once

#include "privileged/FanCapability.h"
#include "base/Outcome.h"
#include "privileged/DaemonRefusal.h"
#include "privileged/MaintenanceResult.h"
#include "privileged/PrivilegedRemovalResult.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// Reading the daemon's reply objects. Each gives nothing when the reply does
// not have its shape; a list is taken whole or not at all, never in part.
namespace vantry::HelperReplies {

// (ok, message) of the fan writes, the hand-back and the launchd toggle.
struct OkMessage {
    bool ok = false;
    std::optional<std::string> message;
    friend bool operator==(const OkMessage&, const OkMessage&) = default;
};

std::optional<OkMessage> okMessage(const nlohmann::json& reply);
std::optional<bool> flag(const nlohmann::json& reply);
std::optional<std::string> text(const nlohmann::json& reply);

// The helper's refusal of a request, when the reply is one.
std::optional<DaemonRefusal> refusal(const nlohmann::json& reply);

// What the app says of a refusal, as itself (decision 35's kinds): polkit's
// no, a dismissed administrator prompt, no way to ask, polkit missing, the
// helper's own policy, a request the helper could not read.
std::string_view refusalSentence(DaemonRefusal refusal);

// The outcome a refusal is, in the app's own kinds (decision 35): polkit's
// no and the helper's own policy are not permitted, a dismissed prompt is
// dismissed, and no agent or no polkit at all is no way to ask.
Outcome refusalOutcome(DaemonRefusal refusal);

// A maintenance task the helper refused stands in its list as a record of
// its own: this exit, and the refusal's kind as its output.
inline constexpr int kRefusedExit = -3;
MaintenanceResult refusedTask(const std::string& id, DaemonRefusal refusal);
std::optional<DaemonRefusal> refusalOf(const MaintenanceResult& result);

template <class Record>
std::optional<std::vector<Record>> records(const nlohmann::json& reply) {
    if (!reply.is_object()) return std::nullopt;
    auto found = reply.find("data");
    if (found == reply.end() || !found->is_array()) return std::nullopt;
    try {
        return found->get<std::vector<Record>>();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

}  // namespace vantry::HelperReplies
