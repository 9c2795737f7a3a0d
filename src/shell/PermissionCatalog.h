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

    // The label of the button that acts on the permission: "Allow" for
    // notifications and input monitoring, "Enable" for the helper, while not
    // yet determined; "Open System Settings" otherwise.
    std::string_view actionTitle(PermissionStatus status) const;
};

}  // namespace vantry
