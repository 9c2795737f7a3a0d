#include "app/views/HelperApprovalPrompt.h"

#include "helper/services/FanServicing.h"
#include "model/services/AppServices.h"
#include "privileged/DaemonIdentity.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/PillButton.h"

namespace vantry {

HelperApprovalPrompt::HelperApprovalPrompt(VantryModel& model, QWidget* parent)
    : PermissionRequestBanner(model, PermissionID::privilegedHelper,
                              Texts{tr("Turn on Vantry's background helper"),
                                    tr("Vantry's helper is installed but switched off. Turn it on once and Vantry reads "
                                       "startup apps and services with no password. To do it yourself, type this in "
                                       "a terminal:"),
                                    QString::fromUtf8(DaemonIdentity::kTurnOnCommand.data(),
                                                      static_cast<qsizetype>(DaemonIdentity::kTurnOnCommand.size()))},
                              Tone::neutral, Layout::stacked, {}, parent) {}

bool HelperApprovalPrompt::isWanted(HelperRegistrationStatus status) {
    return status == HelperRegistrationStatus::requiresApproval || status == HelperRegistrationStatus::notRegistered;
}

void HelperApprovalPrompt::ask() {
    const AppServices* services = KitEnvironment::of(this).services;
    if (turningOn_ || !services || !services->fans) return;
    turnOn(QPointer(this));
}

QCoro::Task<> HelperApprovalPrompt::turnOn(QPointer<HelperApprovalPrompt> self) {
    self->turningOn_ = true;
    self->primaryButton()->setEnabled(false);
    FanServicing* fans = KitEnvironment::of(self).services->fans;
    co_await fans->turnOnHelper();
    if (!self) co_return;
    self->turningOn_ = false;
    self->primaryButton()->setEnabled(true);
    // The fan service has recorded the helper's standing; the recheck judges it.
    const bool on = self->recheck();
    emit self->turnOnFinished(on);
}

}  // namespace vantry
