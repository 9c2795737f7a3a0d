#pragma once

#include "app/PermissionProbes.h"
#include "model/PermissionID.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace vantry {

// The two permissions the app reads with probes of its own. Neither ever
// makes the system ask the user.
class PermissionProbing {
public:
    virtual ~PermissionProbing() = default;
    // granted or denied.
    virtual QCoro::Task<PermissionStatus> fullDiskAccessStatus() = 0;
    virtual QCoro::Task<PermissionStatus> inputMonitoringStatus() = 0;
};

// The probes of this system: Linux has no Full Disk Access gate, so it reads
// granted, and no input-monitoring grant, so that reads denied. Made with
// the file test, Full Disk Access runs it off the main thread instead.
class SystemPermissionProbes final : public PermissionProbing {
public:
    SystemPermissionProbes() = default;
    explicit SystemPermissionProbes(std::shared_ptr<FullDiskAccessFileTest> fileTest);

    QCoro::Task<PermissionStatus> fullDiskAccessStatus() override;
    QCoro::Task<PermissionStatus> inputMonitoringStatus() override;

    // The input-monitoring request: nothing can grant it here.
    static bool requestInputMonitoring() { return false; }

private:
    std::shared_ptr<FullDiskAccessFileTest> fileTest_;
};

}  // namespace vantry
