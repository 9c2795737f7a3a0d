#pragma once

#include "base/RawEnum.h"

#include <array>
#include <cstdint>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace vantry {

// Why the helper answered a request without doing it. The reply
// {"seq", "refusal": kind} is the request's one reply; the app says each
// kind as itself (the words live with the app, in helper/).
enum class DaemonRefusal {
    notAuthorized,         // polkit said no
    dismissed,             // an administrator's prompt was shown and dismissed
    noWayToAsk,            // polkit would ask, but no authentication agent is there to ask
    authorityUnavailable,  // polkit could not be reached
    callerGone,            // the process that connected ended or was replaced
    notPermitted,          // the helper's own policy (an administrator only)
    malformed,             // a frame, an operation or arguments it could not read; the connection closes
};

template <>
struct RawNames<DaemonRefusal> {
    static constexpr std::array names{"notAuthorized", "dismissed",   "noWayToAsk", "authorityUnavailable",
                                      "callerGone",    "notPermitted", "malformed"};
};

// {"seq", "refusal": kind}.
nlohmann::json refusalReply(std::uint64_t seq, DaemonRefusal refusal);

}  // namespace vantry
