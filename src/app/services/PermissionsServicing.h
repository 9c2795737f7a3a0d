#pragma once

#include "model/PermissionID.h"

namespace vantry {

// What views ask of the permissions service. Each returns at once; what it
// learns reaches the permissions state.
class PermissionsServicing {
public:
    virtual ~PermissionsServicing() = default;
    // Asks for the permission the way it is asked for (a system prompt, the
    // settings, registering the helper), one ask at a time.
    virtual void ask(PermissionID id) = 0;
    // Reads the permission's status again and records it.
    virtual void recheck(PermissionID id) = 0;
    // Opens the desktop's settings where the permission is switched on and
    // reads it again while the user is there.
    virtual void openSettings(PermissionID id) = 0;
    // Whether this desktop has settings to open for the permission; a button
    // that would only open them is hidden when it has none.
    virtual bool canOpenSettings(PermissionID id) const = 0;
    // Whether asking can do anything here: false when the ask's only effect
    // would be opening settings this desktop does not have.
    virtual bool canAsk(PermissionID id) const = 0;
    // Settles the permissions the settings were opened for (after a refresh,
    // when the user comes back).
    virtual void settleAwaitingGrants() = 0;
    // Starts the app anew (for a grant or a language that takes effect at
    // launch); this copy quits once the new one has started.
    virtual void relaunch() = 0;
};

}  // namespace vantry
