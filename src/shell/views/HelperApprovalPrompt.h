#pragma once

#include "helper/HelperRegistration.h"
#include "shell/views/PermissionRequestBanner.h"

namespace vantry {

// Asks the user to approve the helper daemon where a page needs it: the
// permission request banner for the helper, neutral and stacked, with its
// own title and message whatever the helper's status.
class HelperApprovalPrompt : public PermissionRequestBanner {
    Q_OBJECT
public:
    explicit HelperApprovalPrompt(VantryModel& model, QWidget* parent = nullptr);

    // Whether a page shows the prompt for this status. On Linux only a helper
    // whose units are installed but whose socket is not enabled
    // (requiresApproval) or masked by an administrator (notRegistered) waits
    // for an approval; a helper that is not installed cannot be approved.
    static bool isWanted(HelperRegistrationStatus status);
};

}  // namespace vantry
