/*
 * Answers the two probes, Full Disk Access through the file test when there is one and input
 * monitoring with a fixed denial.
 */
#include "app/services/PermissionProbing.h"

#include "base/services/BackgroundLane.h"

namespace vantry {

SystemPermissionProbes::SystemPermissionProbes(std::shared_ptr<FullDiskAccessFileTest> fileTest)
    : fileTest_(std::move(fileTest)) {}

QCoro::Task<PermissionStatus> SystemPermissionProbes::fullDiskAccessStatus() {
    if (!fileTest_) co_return PermissionStatus::granted;
    // The lambda holds its own reference, so the test stays alive on the background lane even if
    // these probes go first.
    auto test = fileTest_;
    auto reading = runOffMain(QualityOfService::userInitiated, [test] { return test->run(); });
    co_return co_await reading;
}

QCoro::Task<PermissionStatus> SystemPermissionProbes::inputMonitoringStatus() { co_return PermissionStatus::denied; }

}  // namespace vantry
