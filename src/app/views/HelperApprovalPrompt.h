#pragma once

#include "helper/HelperRegistration.h"
#include "app/views/PermissionRequestBanner.h"

#include <QCoro/QCoroTask>

namespace vantry {

// Asks the user to turn the helper daemon on where a page needs it: the
// permission request banner for the helper, neutral and stacked, with its
// own title and message whatever the helper's status, and the command that
// does the same in a terminal. "Turn On" asks the fan service to turn the
// installed helper on (the administrator prompt runs that command), then
// rechecks: a helper still off shows how to switch it on.
class HelperApprovalPrompt : public PermissionRequestBanner {
    Q_OBJECT
public:
    explicit HelperApprovalPrompt(VantryModel& model, QWidget* parent = nullptr);

    // Whether a page shows the prompt for this status. On Linux only a helper
    // whose units are installed but whose socket is not enabled
    // (requiresApproval) or masked by an administrator (notRegistered) waits
    // for an approval; a helper that is not installed cannot be approved.
    static bool isWanted(HelperRegistrationStatus status);

    // Turn On: nothing happens without the fan service, or while a turn-on runs.
    void ask() override;
    // True from the press until the recheck after the prompt.
    bool turningOn() const { return turningOn_; }

signals:
    // The recheck after a turn-on has been made.
    void turnOnFinished(bool on);

private:
    static QCoro::Task<> turnOn(QPointer<HelperApprovalPrompt> self);

    bool turningOn_ = false;
};

}  // namespace vantry
