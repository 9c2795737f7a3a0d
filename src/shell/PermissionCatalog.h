#pragma once

#include "model/PermissionID.h"

#include <string>
#include <string_view>

namespace vantry {

// How one permission is described to the user: its name, why the app wants
// it and the symbol shown beside it.
struct PermissionDescriptor {
    PermissionID id;
    std::string_view title;
    std::string_view why;
    std::string_view symbol;

    // The catalog entry of a permission.
    static const PermissionDescriptor& forID(PermissionID id);

    // The label of the button that acts on the permission: "Turn On" for the
    // helper (it is installed but off: turning it on is the whole step);
    // "Allow" for notifications and input monitoring while not yet
    // determined; "Open Settings" (the desktop's own) otherwise.
    std::string_view actionTitle(PermissionStatus status) const;

    // What the user can still do while a recheck finds it off: the
    // helper's terminal command, the desktop's notification settings, or
    // nothing more where Linux has no switch for it.
    std::string stillOffHint() const;
};

}  // namespace vantry
