#pragma once

#include "model/PermissionID.h"

#include <QObject>

#include <map>

namespace vantry {

// The last known status of each tracked permission. Main thread only; a
// write notifies only on a change.
class PermissionsState : public QObject {
    Q_OBJECT
public:
    explicit PermissionsState(QObject* parent = nullptr);

    const std::map<PermissionID, PermissionStatus>& known() const { return known_; }
    // notDetermined while nothing is recorded.
    PermissionStatus status(PermissionID id) const;
    void setStatus(PermissionID id, PermissionStatus status);

signals:
    void knownChanged();

private:
    std::map<PermissionID, PermissionStatus> known_;
};

}  // namespace vantry
