#pragma once

#include "base/services/OwnedWork.h"

#include "monitoring/BackgroundAlerts.h"
#include "platform/Log.h"
#include "platform/qt/UserNotifications.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// What the background monitors are built from. Device probes run off the
// main thread; everything else is called on it.
struct MonitorsServiceParts {
    // The four alerting switches as the settings and autopilot states hold them.
    std::function<AlertingMonitors()> switches;
    std::shared_ptr<UserNotifying> notifier;
    std::function<bool()> micInUse;
    std::function<bool()> cameraInUse;
    std::function<std::vector<BluetoothAccessory>()> accessories;
    // The background activity that keeps alerting alive (absent on Linux:
    // nothing throttles the app there).
    std::function<void()> beginBackgroundActivity;
    std::function<void()> endBackgroundActivity;
};

// Watches, even while no window is open, for the camera or microphone being
// switched on and for accessories whose battery runs low, and posts one
// notification per event. Main thread; ticked every 5 s by the monitors job.
class MonitorsService : public QObject {
    Q_OBJECT
public:
    explicit MonitorsService(MonitorsServiceParts parts, QObject* parent = nullptr);

    // The machine's probes and notifier around the given switches.
    static MonitorsServiceParts systemParts(std::function<AlertingMonitors()> switches);

    // Takes the device states as they are now, so a device already in use
    // when privacy alerts come on is not announced.
    void start();
    void updateBackgroundActivity();
    void switchesChanged();
    void tick();

    long tickCount() const { return tickCount_; }
    bool holdsBackgroundActivity() const { return activityHeld_; }
    bool askedForNotifications() const { return askedForNotifications_; }
    const std::set<std::string>& lowBTNotified() const { return lowBTNotified_; }

signals:
    // A tick's device check has been applied (or dropped).
    void checked();

private:
    struct Sample {
        bool mic = false;
        bool camera = false;
        std::vector<BluetoothAccessory> accessories;
    };
    static QCoro::Task<> runCheck(QPointer<MonitorsService> self, bool privacy, bool bluetoothDue);
    void post(const std::vector<AlertNotice>& notices);

    MonitorsServiceParts parts_;
    long tickCount_ = 0;
    bool lastMicInUse_ = false;
    bool lastCamInUse_ = false;
    std::set<std::string> lowBTNotified_;
    bool activityHeld_ = false;
    bool askedForNotifications_ = false;
    std::optional<AlertingMonitors> lastSeenSwitches_;
    Log log_{"notifications"};
    // Last: the work it hands to a pool reads what it holds.
    OwnedWork offMain_;
};

}  // namespace vantry
