/*
 * Fixes the banner's texts, tone and layout for the helper permission and decides which
 * registration statuses call for it. Asking, rechecking and the primary button's label stay with
 * the base class.
 */
#include "shell/views/HelperApprovalPrompt.h"

namespace vantry {

HelperApprovalPrompt::HelperApprovalPrompt(VantryModel& model, QWidget* parent)
    : PermissionRequestBanner(model, PermissionID::privilegedHelper,
                              Texts{tr("Enable Vantry's background helper"),
                                    tr("Login & background items live in a protected macOS database. Approve the helper "
                                       "once and Vantry reads it with no password — the same source as System Settings "
                                       "▸ Login Items.")},
                              Tone::neutral, Layout::stacked, {}, parent) {}

bool HelperApprovalPrompt::isWanted(HelperRegistrationStatus status) {
    // Any other status gives false, an already enabled helper included.
    return status == HelperRegistrationStatus::requiresApproval || status == HelperRegistrationStatus::notRegistered;
}

}  // namespace vantry
