#pragma once

#include "model/PermissionID.h"
#include "platform/SettingsPane.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// How the app learns a permission's status: `probed` ones can be read at
// any time (and are read again after the settings were opened for them);
// `observed` ones only from an operation that needed them.
enum class PermissionDetection { probed, observed };

// How one permission is described to the user: its name, why the app wants
// it, the symbol shown beside it, and where in the settings it is switched on.
struct PermissionDescriptor {
    PermissionID id;
    std::string_view title;
    std::string_view why;
    std::string_view symbol;
    PermissionDetection detection;
    SettingsPane pane;
    std::optional<PrivacyAnchor> anchor;
    // A grant takes effect only once the app starts again.
    bool requiresRelaunch;

    // One entry per permission, in PermissionID order.
    static const std::array<PermissionDescriptor, 6>& catalog();
    // The catalog entry of a permission.
    static const PermissionDescriptor& forID(PermissionID id);

    // The label of the button that acts on the permission: "Turn On" for the
    // helper (it is installed but off: turning it on is the whole step);
    // "Allow" for notifications and input monitoring while not yet
    // determined; "Open Settings" (the desktop's own) otherwise.
    std::string_view actionTitle(PermissionStatus status) const;

    // Whether this computer has the facility at all, a switch a person can
    // turn; a permission it lacks gets no row and no ask, and its absent path runs.
    bool presentHere() const;

    // What the user can still do while a recheck finds it off: the
    // helper's terminal command, the desktop's notification settings, or
    // nothing more where Linux has no switch for it.
    std::string stillOffHint() const;
};

}  // namespace vantry
