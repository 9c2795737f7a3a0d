#include "disk/services/DiskDeveloperSurveys.h"

#include "base/ByteUnits.h"
#include "disk/services/DiskServiceCore.h"
#include "disk/services/DiskState.h"
#include "model/services/SettingsState.h"
#include "platform/PlaceFitness.h"
#include "platform/Places.h"
#include "platform/SystemRoot.h"
#include "ui/ValueFormatting.h"

#include <cmath>

namespace vantry {

namespace {

constexpr long kStaleDays = 365;

}  // namespace

DiskDeveloperSurveys::DiskDeveloperSurveys(DiskServiceCore& core) : core_(core) {}

void DiskDeveloperSurveys::scanConfig() {
    auto& disk = core_.disk;
    if (disk.configScanning() || !core_.parts.scanDotfiles) return;
    disk.setConfigScanning(true);
    runConfig(QPointer(this));
}

QCoro::Task<> DiskDeveloperSurveys::runConfig(QPointer<DiskDeveloperSurveys> self) {
    auto scan = self->core_.parts.scanDotfiles;
    auto pending = self->core_.offMain.run(QualityOfService::utility, [scan] { return scan(); });
    auto dotfiles = co_await pending;
    if (!self) co_return;
    auto& disk = self->core_.disk;
    disk.setDotfiles(std::move(dotfiles));
    disk.setConfigScanning(false);
    disk.setConfigScanned(true);
    self->refreshReclaimFixes();
}

void DiskDeveloperSurveys::scanEnvironment() {
    auto& disk = core_.disk;
    if (disk.envScanning() || !core_.parts.readLoginShell || !core_.parts.readCronJobs) return;
    disk.setEnvScanning(true);
    runEnvironment(QPointer(this));
}

QCoro::Task<> DiskDeveloperSurveys::runEnvironment(QPointer<DiskDeveloperSurveys> self) {
    struct Environment {
        std::vector<EnvVar> variables;
        std::vector<CronJob> jobs;
        std::map<std::string, EnvOrigin> origins;
    };
    auto shell = self->core_.parts.readLoginShell;
    auto cron = self->core_.parts.readCronJobs;
    auto origins = self->core_.parts.findEnvOrigins;
    auto home = self->core_.parts.places->home();
    auto pending = self->core_.offMain.run(QualityOfService::utility, [=] {
        Environment read;
        read.variables = shell();
        read.jobs = cron();
        read.origins = origins(home);
        return read;
    });
    Environment read = co_await pending;
    if (!self) co_return;
    auto& disk = self->core_.disk;
    disk.setEnvVars(std::move(read.variables));
    disk.setCronJobs(std::move(read.jobs));
    disk.setEnvOrigins(std::move(read.origins));
    disk.setEnvScanning(false);
}

void DiskDeveloperSurveys::scanDeveloperTools() {
    if (!core_.settings.features().contains(FeatureFlag::developer)) return;
    auto& disk = core_.disk;
    if (disk.devScanning() || !core_.parts.surveyDeveloperTools) return;
    disk.setDevScanning(true);
    runDeveloperTools(QPointer(this), core_.settings.values().watchedFolders, disk.categories());
}

QCoro::Task<> DiskDeveloperSurveys::runDeveloperTools(QPointer<DiskDeveloperSurveys> self, std::vector<std::string> watched,
                                                      std::vector<DiskCategory> categories) {
    auto survey = self->core_.parts.surveyDeveloperTools;
    auto space = self->core_.parts.homeVolumeSpace;
    using Found = std::pair<DiskServiceParts::DeveloperSurvey, VolumeUsageGB>;
    auto pending = self->core_.offMain.run(QualityOfService::utility, [survey, space, watched, categories]() -> Found {
        const VolumeUsageGB usage = space();
        return {survey(watched, categories, usage), usage};
    });
    auto [found, usage] = co_await pending;
    if (!self) co_return;
    auto& disk = self->core_.disk;
    disk.setDevTools(std::move(found.tools));
    disk.setRuntimes(std::move(found.runtimes));
    if (self->core_.parts.publishGlobalPackages) self->core_.parts.publishGlobalPackages(std::move(found.globalPackages));
    disk.setGraveyard(std::move(found.graveyard));
    disk.setStorageSegments(std::move(found.segments));
    if (disk.totalGB() == 0) {
        disk.setUsedGB(usage.used);
        disk.setTotalGB(usage.total);
    }
    disk.setDevScanning(false);
    self->refreshReclaimFixes();
}

void DiskDeveloperSurveys::refreshReclaimFixes() {
    if (!core_.parts.reclaimFixes) return;
    auto& disk = core_.disk;
    const Date now = std::chrono::system_clock::now();
    int stale = 0;
    for (const auto& entry : disk.dotfiles()) {
        if (!entry.isConfig && entry.lastActive && wholeDaysBetween(*entry.lastActive, now) >= kStaleDays) ++stale;
    }
    disk.setReclaimFixes(
        core_.parts.reclaimFixes(stale, disk.attributedLeftoverGB(), disk.staleGraveyardGB(now), disk.cleanableGB()));
}

void DiskDeveloperSurveys::clearDotfileCache(const DotfileEntry& entry, const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    const bool permanent = core_.settings.values().cacheRemovalPermanent;
    std::string scope = entry.path;
    if (scope == "~" || scope.starts_with("~/")) scope = core_.parts.places->home() + scope.substr(1);
    runClearDotfileCache(QPointer(this), entry.name, paths, permanent, std::move(scope));
}

QCoro::Task<> DiskDeveloperSurveys::runClearDotfileCache(QPointer<DiskDeveloperSurveys> self, std::string name,
                                                         std::vector<std::string> paths, bool permanent, std::string scope) {
    auto reclaim = self->core_.parts.reclaim;
    const Places* places = self->core_.parts.places;
    auto pending = self->core_.offMain.run(QualityOfService::userInitiated, [reclaim, places, paths, name, permanent, scope] {
        // A work tree or a user folder is never a cache, whatever folder holds it.
        std::vector<std::string> caches = paths;
        if (places) std::erase_if(caches, [&](const std::string& path) { return neverACache(*places, path).has_value(); });
        if (caches.empty()) {
            ReclaimOutcome refused;
            refused.label = name + " cache";
            refused.status = ReclaimOutcome::Failed{"Vantry left " + name +
                                                    " alone: it holds a version-control work tree or one of your "
                                                    "personal folders, which are never a cache."};
            return refused;
        }
        return reclaim(caches, name + " cache", permanent, {scope}, DisposalFunnel::Provenance::vantryFinding);
    });
    ReclaimOutcome outcome = co_await pending;
    if (!self) co_return;
    if (const auto* failed = std::get_if<ReclaimOutcome::Failed>(&outcome.status)) {
        self->core_.toast(failed->sentence, ToastStyle::error);
        co_return;
    }
    if (outcome.didFree()) {
        // The measure is GB; the user reads it by the one byte rule.
        const std::string size = formatByteCount(std::llround(outcome.sizeGB * kBytesPerGB));
        self->core_.toast(outcome.recoverable ? "Moved " + name + " cache to Trash \u00B7 " + size
                                        : "Cleared " + name + " cache \u00B7 " + size,
                    ToastStyle::success, "trash");
    } else {
        self->core_.toast(name + " cache was already clear", ToastStyle::info);
    }
    self->scanConfig();
}

}  // namespace vantry
