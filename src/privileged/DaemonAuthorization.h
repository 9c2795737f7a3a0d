#pragma once

#include "privileged/DaemonOperation.h"

#include <string_view>

// Which polkit action authorises each operation of the helper: one action
// per verb, declared with its defaults in packaging/com.vantry.bellows.policy.
namespace vantry::DaemonAuthorization {

// What an action asks of the caller by default.
enum class Defaults {
    anyone,           // ping: answers a version and touches nothing
    activeUser,       // what the caller may do or read anyway (its own home and Trash, the fan readings)
    administrator,    // auth_admin_keep: system places, maintenance, forcing fans, others' things, ending the helper
};

struct Action {
    std::string_view id;
    Defaults defaults;
};

Action actionFor(DaemonOperation operation);

// Reading other users' things (their connections, with process names) is
// for an administrator whatever polkit answers.
bool needsAdministrator(DaemonOperation operation);

}  // namespace vantry::DaemonAuthorization
