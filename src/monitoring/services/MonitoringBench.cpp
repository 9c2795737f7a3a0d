// The overview's hourly bench reading: how much the Photos libraries take,
// what the Downloads folder holds and how much of it went untouched for
// three months.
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
    std::vector<std::string> pictures = self->parts_.picturesFolders;
    if (pictures.empty()) pictures = Places::current().paths(Place::pictures);
    const bool readsOtherAppData = ScanScope::current().readsOtherAppData;
    auto photosPending = self->offMain_.run(QualityOfService::utility, [pictures, readsOtherAppData] {
        return BenchFolder::measurePhotos(pictures, readsOtherAppData, kBenchBudget);
    });
    std::optional<std::int64_t> photosBytes = co_await photosPending;
    if (!self) co_return;

    std::vector<std::string> folders = self->parts_.downloadsFolders;
    if (folders.empty()) folders = Places::current().paths(Place::downloads);
    const Date now = std::chrono::system_clock::now();
    // The budget runs from the request, so waiting for the lane counts too.
    const auto deadline = std::chrono::steady_clock::now() + kBenchBudget;
    auto pending = self->offMain_.run(QualityOfService::utility, [folders, readsOtherAppData, now, deadline] {
        return BenchFolder::measureFirst(folders, now - kUntouchedFor, readsOtherAppData, deadline);
    });
    std::optional<BenchFolder> downloads = co_await pending;
    if (!self) co_return;
    self->benchReading_ = false;
    std::optional<BenchFolder> photos;
    if (photosBytes) photos = BenchFolder{*photosBytes, 0, std::nullopt, std::nullopt, {}, {}};
    if (self->parts_.overview) self->parts_.overview->setBench(std::move(photos), std::move(downloads), now);
    emit self->benchRead();
}

}  // namespace vantry
