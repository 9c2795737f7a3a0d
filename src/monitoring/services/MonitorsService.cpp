/*
 * Turns microphone, camera and accessory battery readings into notifications, as far as the alert
 * switches allow. Each tick reads the switches afresh, settles the background activity and, when
 * something is due, samples off the calling thread, then resumes to compare the sample with
 * remembered state and post notices. Calling start() first gives the privacy comparison its
 * baseline.
 */
#include "monitoring/services/MonitorsService.h"

#include "base/services/BackgroundLane.h"
#include "system/AccessoryPowerSources.h"
#include "system/CaptureDevices.h"

namespace vantry {

MonitorsService::MonitorsService(MonitorsServiceParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)) {}

// The background activity callbacks are not set here; while they are empty, only the held flag
// changes.
MonitorsServiceParts MonitorsService::systemParts(std::function<AlertingMonitors()> switches) {
    MonitorsServiceParts parts;
    parts.switches = std::move(switches);
    parts.notifier = systemNotifications();
    parts.micInUse = [commands = systemCommandRunner()] { return vantry::micInUse(*commands); };
    parts.cameraInUse = [] { return vantry::cameraInUse(); };
    parts.accessories = [] { return bluetoothAccessories(); };
    return parts;
}

// Reads the devices inline, so a microphone already in use now counts as the previous state rather
// than as a new event.
void MonitorsService::start() {
    AlertingMonitors switches = parts_.switches ? parts_.switches() : AlertingMonitors{};
    if (switches.privacyAlerts) {
        lastMicInUse_ = parts_.micInUse && parts_.micInUse();
        lastCamInUse_ = parts_.cameraInUse && parts_.cameraInUse();
    } else {
        lastMicInUse_ = false;
        lastCamInUse_ = false;
    }
    if (!switches.bluetoothLowBattery) lowBTNotified_.clear();
}

void MonitorsService::updateBackgroundActivity() {
    AlertingMonitors switches = parts_.switches ? parts_.switches() : AlertingMonitors{};
    lastSeenSwitches_ = switches;
    // The held flag pairs the callbacks: going from one switch on to three begins nothing more,
    // and only the last one going off ends the activity.
    if (switches.any() && !activityHeld_) {
        if (parts_.beginBackgroundActivity) parts_.beginBackgroundActivity();
        activityHeld_ = true;
    } else if (!switches.any() && activityHeld_) {
        if (parts_.endBackgroundActivity) parts_.endBackgroundActivity();
        activityHeld_ = false;
    }
}

void MonitorsService::switchesChanged() {
    // Copied before updateBackgroundActivity() overwrites it; afterwards old and new would be
    // equal and no switch would seem turned on.
    std::optional<AlertingMonitors> previous = lastSeenSwitches_;
    AlertingMonitors now = parts_.switches ? parts_.switches() : AlertingMonitors{};
    updateBackgroundActivity();
    // With nothing seen before, the switches are only recorded, so those already on do not prompt.
    if (!previous) return;
    bool turnedOn = (!previous->backupAlerts && now.backupAlerts) || (!previous->privacyAlerts && now.privacyAlerts) ||
                    (!previous->bluetoothLowBattery && now.bluetoothLowBattery) ||
                    (!previous->autopilot && now.autopilot);
    if (turnedOn && !askedForNotifications_) {
        askedForNotifications_ = true;
        log_.notice("an alerting monitor was switched on \u2014 asking about notifications");
        if (parts_.notifier) parts_.notifier->requestAuthorization();
    }
}

void MonitorsService::tick() {
    updateBackgroundActivity();
    ++tickCount_;
    AlertingMonitors switches = parts_.switches ? parts_.switches() : AlertingMonitors{};
    // The count advances even while the switch is off: turned on after tick 13, the first battery
    // check comes at tick 24.
    bool bluetoothDue = switches.bluetoothLowBattery && tickCount_ % 12 == 0;
    if (!switches.privacyAlerts && !bluetoothDue) return;
    runCheck(QPointer(this), switches.privacyAlerts, bluetoothDue);
}

QCoro::Task<> MonitorsService::runCheck(QPointer<MonitorsService> self, bool privacy, bool bluetoothDue) {
    // Copied out so that the work in the pool never reaches through the service, which may be
    // destroyed meanwhile.
    auto mic = self->parts_.micInUse;
    auto camera = self->parts_.cameraInUse;
    auto accessories = self->parts_.accessories;
    auto pending = self->offMain_.run(QualityOfService::utility, [=] {
        Sample sample;
        if (privacy) {
            sample.mic = mic && mic();
            sample.camera = camera && camera();
        }
        if (bluetoothDue && accessories) sample.accessories = accessories();
        return sample;
    });
    Sample sample = co_await pending;
    // The service may have gone during the wait; its remembered state is touched only past this
    // check.
    if (!self) co_return;
    if (privacy) self->post(privacyAlerts(sample.camera, sample.mic, self->lastCamInUse_, self->lastMicInUse_));
    if (bluetoothDue) self->post(lowBatteryAlerts(sample.accessories, self->lowBTNotified_));
    emit self->checked();
}

void MonitorsService::post(const std::vector<AlertNotice>& notices) {
    if (!parts_.notifier) return;
    for (const auto& notice : notices)
        parts_.notifier->post(QString::fromStdString(notice.title), QString::fromStdString(notice.body),
                              QString::fromStdString(notice.identifier));
}

}  // namespace vantry
