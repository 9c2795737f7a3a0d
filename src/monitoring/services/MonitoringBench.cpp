// The overview's hourly bench reading: what the Downloads folder holds and
// how much of it went untouched for three months.
#include "monitoring/services/MonitoringCoordinator.h"

#include "base/services/BackgroundLane.h"
#include "files/ScanScope.h"
#include "monitoring/BenchFolder.h"
#include "platform/Places.h"

#include <chrono>

namespace vantry {

namespace {

constexpr auto kBenchBudget = std::chrono::seconds(20);
constexpr auto kUntouchedFor = std::chrono::seconds(7'776'000);  // 90 days

}  // namespace

QCoro::Task<> MonitoringCoordinator::runBench(QPointer<MonitoringCoordinator> self) {
    std::vector<std::string> folders = self->parts_.downloadsFolders;
    if (folders.empty()) folders = Places::current().paths(Place::downloads);
    const bool readsOtherAppData = ScanScope::current().readsOtherAppData;
    const Date now = std::chrono::system_clock::now();
    // The budget runs from the request, so waiting for the lane counts too.
    const auto deadline = std::chrono::steady_clock::now() + kBenchBudget;
    auto pending = self->offMain_.run(QualityOfService::utility, [folders, readsOtherAppData, now, deadline] {
        return BenchFolder::measureFirst(folders, now - kUntouchedFor, readsOtherAppData, deadline);
    });
    std::optional<BenchFolder> downloads = co_await pending;
    if (!self) co_return;
    self->benchReading_ = false;
    // No Photos library lives in a Linux home; its figure stays absent.
    if (self->parts_.overview) self->parts_.overview->setBench(std::nullopt, std::move(downloads), now);
    emit self->benchRead();
}

}  // namespace vantry
