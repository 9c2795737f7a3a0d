#pragma once

#include "model/PermissionID.h"

namespace vantry {

// What views ask of the permissions service. Both return at once; what they
// learn reaches the permissions state.
class PermissionsServicing {
public:
    virtual ~PermissionsServicing() = default;
    // Asks for the permission the way it is asked for (a system prompt, the
    // settings, registering the helper), one ask at a time.
    virtual void ask(PermissionID id) = 0;
    // Reads the permission's status again and records it.
    virtual void recheck(PermissionID id) = 0;
};

}  // namespace vantry
