#include "monitoring/services/BenchReader.h"

#include "base/services/BackgroundLane.h"
#include "base/services/OwnedWork.h"
#include "files/ScanScope.h"
#include "monitoring/BenchFolder.h"
#include "monitoring/services/OverviewReadingsSink.h"
#include "platform/Places.h"

#include <chrono>

namespace vantry {

namespace {

constexpr auto kBenchBudget = std::chrono::seconds(20);
constexpr auto kUntouchedFor = std::chrono::seconds(7'776'000);  // 90 days

}  // namespace

void BenchReader::start() {
    if (reading_) return;
    reading_ = true;
    run(QPointer(parts_.owner), this);
}

QCoro::Task<> BenchReader::run(QPointer<QObject> owner, BenchReader* self) {
    std::vector<std::string> pictures = self->parts_.picturesFolders;
    if (pictures.empty()) pictures = Places::current().paths(Place::pictures);
    std::vector<ShotwellLibrary> shotwell = self->parts_.shotwellLibraries;
    if (shotwell.empty()) {
        const Places& places = Places::current();
        shotwell = ShotwellLibrary::places(places.home(), places.readingBase(BaseFolder::data),
                                           places.readingBase(BaseFolder::cache));
    }
    const bool readsOtherAppData = ScanScope::current().readsOtherAppData;
    auto photosPending = self->parts_.lane->run(QualityOfService::utility, [pictures, shotwell, readsOtherAppData] {
        return BenchFolder::measurePhotos(pictures, shotwell, readsOtherAppData, kBenchBudget);
    });
    std::optional<std::int64_t> photosBytes = co_await photosPending;
    if (!owner) co_return;

    std::vector<std::string> folders = self->parts_.downloadsFolders;
    if (folders.empty()) folders = Places::current().paths(Place::downloads);
    const Date now = std::chrono::system_clock::now();
    // The budget runs from the request, so waiting for the lane counts too.
    const auto deadline = std::chrono::steady_clock::now() + kBenchBudget;
    auto pending = self->parts_.lane->run(QualityOfService::utility, [folders, readsOtherAppData, now, deadline] {
        return BenchFolder::measureFirst(folders, now - kUntouchedFor, readsOtherAppData, deadline);
    });
    std::optional<BenchFolder> downloads = co_await pending;
    if (!owner) co_return;
    self->reading_ = false;
    std::optional<BenchFolder> photos;
    if (photosBytes) photos = BenchFolder{*photosBytes, 0, std::nullopt, std::nullopt, {}, {}};
    if (self->parts_.overview) self->parts_.overview->setBench(std::move(photos), std::move(downloads), now);
    if (self->parts_.didRead) self->parts_.didRead();
}

}  // namespace vantry
