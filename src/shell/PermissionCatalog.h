#pragma once

#include "model/PermissionID.h"
#include "platform/SettingsPane.h"

#include <array>
#include <optional>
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

    // The label of the button that acts on the permission: "Allow" for
    // notifications and input monitoring, "Enable" for the helper, while not
    // yet determined; "Open System Settings" otherwise.
    std::string_view actionTitle(PermissionStatus status) const;
};

}  // namespace vantry
