#pragma once

#include "model/AppleEventsOutcome.h"
#include "model/PermissionID.h"

#include <QObject>

#include <map>
#include <optional>
#include <set>
#include <string>

namespace vantry {

// What the app knows about its permissions. Nothing is kept across launches.
// The permissions service is its main writer; features that see a permission
// at work (a refused move, an Apple-events run) record through the three
// record operations. The record operations notify the observers of every
// field they touch, changed or not; the setters of a whole field only on a
// change. Main thread only.
class PermissionsState : public QObject {
    Q_OBJECT
public:
    explicit PermissionsState(QObject* parent = nullptr);

    // The last status recorded for each permission; none for one never read.
    const std::map<PermissionID, PermissionStatus>& known() const { return known_; }
    // notDetermined while nothing is recorded.
    PermissionStatus status(PermissionID id) const;
    // The app whose Apple events were refused or need consent.
    const std::optional<std::string>& automationTarget() const { return automationTarget_; }
    // Permissions that take effect only after the app starts again.
    const std::set<PermissionID>& pendingRelaunch() const { return pendingRelaunch_; }
    // Permissions the settings were opened for, not yet settled.
    const std::set<PermissionID>& awaitingGrant() const { return awaitingGrant_; }

    // Sets the status; a grant also ends its wait and its pending relaunch
    // (and, for Automation, forgets the refusing app).
    void record(PermissionID id, PermissionStatus status);
    // An operation that needed the permission was refused: denied, the
    // target kept when given, and pending a relaunch when a grant needs one.
    void recordObservedDenial(PermissionID id, std::optional<std::string> target);
    // What an Apple-events run showed about Automation: a refusal denies it,
    // a consent still to give leaves it undetermined, and a run that went
    // through grants it only after a refusal; a run that failed shows nothing.
    void recordAppleEvents(const AppleEventsOutcome& outcome);

    void setAutomationTarget(std::optional<std::string> target);
    void insertAwaitingGrant(PermissionID id);
    void removeAwaitingGrant(PermissionID id);
    void insertPendingRelaunch(PermissionID id);

signals:
    void knownChanged();
    void automationTargetChanged();
    void pendingRelaunchChanged();
    void awaitingGrantChanged();

private:
    std::map<PermissionID, PermissionStatus> known_;
    std::optional<std::string> automationTarget_;
    std::set<PermissionID> pendingRelaunch_;
    std::set<PermissionID> awaitingGrant_;
};

}  // namespace vantry
