// The developer, config and environment surveys, the suggested fixes that
// follow from them, clearing a dot-folder's cache, and the two file actions.
#include "disk/services/DiskService.h"

#include "base/ByteUnits.h"
#include "disk/services/DiskState.h"
#include "model/services/SettingsState.h"
#include "platform/PlaceFitness.h"
#include "platform/SystemRoot.h"
#include "platform/qt/FileManagerReveal.h"
#include "ui/ValueFormatting.h"

#include "base/CountWording.h"
#include <cmath>

namespace vantry {

namespace {

constexpr long kStaleDays = 365;

}  // namespace

void DiskService::scanConfig() {
    auto& disk = disk_;
    if (disk.configScanning() || !parts_.scanDotfiles) return;
    disk.setConfigScanning(true);
    runConfig(QPointer(this));
}

QCoro::Task<> DiskService::runConfig(QPointer<DiskService> self) {
    auto scan = self->parts_.scanDotfiles;
    auto pending = self->offMain_.run(QualityOfService::utility, [scan] { return scan(); });
    auto dotfiles = co_await pending;
    if (!self) co_return;
    auto& disk = self->disk_;
    disk.setDotfiles(std::move(dotfiles));
    disk.setConfigScanning(false);
    disk.setConfigScanned(true);
    self->refreshReclaimFixes();
}

void DiskService::scanEnvironment() {
    auto& disk = disk_;
    if (disk.envScanning() || !parts_.readLoginShell || !parts_.readCronJobs) return;
    disk.setEnvScanning(true);
    runEnvironment(QPointer(this));
}

QCoro::Task<> DiskService::runEnvironment(QPointer<DiskService> self) {
    struct Environment {
        std::vector<EnvVar> variables;
        std::vector<CronJob> jobs;
        std::map<std::string, EnvOrigin> origins;
    };
    auto shell = self->parts_.readLoginShell;
    auto cron = self->parts_.readCronJobs;
    auto origins = self->parts_.findEnvOrigins;
    auto home = self->parts_.places->home();
    auto pending = self->offMain_.run(QualityOfService::utility, [=] {
        Environment read;
        read.variables = shell();
        read.jobs = cron();
        read.origins = origins(home);
        return read;
    });
    Environment read = co_await pending;
    if (!self) co_return;
    auto& disk = self->disk_;
    disk.setEnvVars(std::move(read.variables));
    disk.setCronJobs(std::move(read.jobs));
    disk.setEnvOrigins(std::move(read.origins));
    disk.setEnvScanning(false);
}

void DiskService::scanDeveloperTools() {
    if (!settings_.features().contains(FeatureFlag::developer)) return;
    auto& disk = disk_;
    if (disk.devScanning() || !parts_.surveyDeveloperTools) return;
    disk.setDevScanning(true);
    runDeveloperTools(QPointer(this), settings_.values().watchedFolders, disk.categories());
}

QCoro::Task<> DiskService::runDeveloperTools(QPointer<DiskService> self, std::vector<std::string> watched,
                                             std::vector<DiskCategory> categories) {
    auto survey = self->parts_.surveyDeveloperTools;
    auto space = self->parts_.homeVolumeSpace;
    using Found = std::pair<DiskServiceParts::DeveloperSurvey, VolumeUsageGB>;
    auto pending = self->offMain_.run(QualityOfService::utility, [survey, space, watched, categories]() -> Found {
        const VolumeUsageGB usage = space();
        return {survey(watched, categories, usage), usage};
    });
    auto [found, usage] = co_await pending;
    if (!self) co_return;
    auto& disk = self->disk_;
    disk.setDevTools(std::move(found.tools));
    disk.setRuntimes(std::move(found.runtimes));
    if (self->parts_.publishGlobalPackages) self->parts_.publishGlobalPackages(std::move(found.globalPackages));
    disk.setGraveyard(std::move(found.graveyard));
    disk.setStorageSegments(std::move(found.segments));
    if (disk.totalGB() == 0) {
        disk.setUsedGB(usage.used);
        disk.setTotalGB(usage.total);
    }
    disk.setDevScanning(false);
    self->refreshReclaimFixes();
}

void DiskService::refreshReclaimFixes() {
    if (!parts_.reclaimFixes) return;
    auto& disk = disk_;
    const Date now = std::chrono::system_clock::now();
    int stale = 0;
    for (const auto& entry : disk.dotfiles()) {
        if (!entry.isConfig && entry.lastActive && wholeDaysBetween(*entry.lastActive, now) >= kStaleDays) ++stale;
    }
    disk.setReclaimFixes(
        parts_.reclaimFixes(stale, disk.attributedLeftoverGB(), disk.staleGraveyardGB(now), disk.cleanableGB()));
}

void DiskService::clearDotfileCache(const DotfileEntry& entry, const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    const bool permanent = settings_.values().cacheRemovalPermanent;
    std::string scope = entry.path;
    if (scope == "~" || scope.starts_with("~/")) scope = parts_.places->home() + scope.substr(1);
    runClearDotfileCache(QPointer(this), entry.name, paths, permanent, std::move(scope));
}

QCoro::Task<> DiskService::runClearDotfileCache(QPointer<DiskService> self, std::string name,
                                                std::vector<std::string> paths, bool permanent, std::string scope) {
    auto reclaim = self->parts_.reclaim;
    const Places* places = self->parts_.places;
    auto pending = self->offMain_.run(QualityOfService::userInitiated, [reclaim, places, paths, name, permanent, scope] {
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
        self->toast(failed->sentence, ToastStyle::error);
        co_return;
    }
    if (outcome.didFree()) {
        // The measure is GiB; the user reads decimal units.
        const std::string size = formatByteCount(std::llround(outcome.sizeGB * kBytesPerGB));
        self->toast(outcome.recoverable ? "Moved " + name + " cache to Trash \u00B7 " + size
                                        : "Cleared " + name + " cache \u00B7 " + size,
                    ToastStyle::success, "trash");
    } else {
        self->toast(name + " cache was already clear", ToastStyle::info);
    }
    self->scanConfig();
}

void DiskService::revealInFinder(const std::vector<std::string>& paths) {
    if (paths.empty() || !parts_.reveal) return;
    std::vector<std::string> expanded;
    for (const auto& path : paths) {
        expanded.push_back(path == "~" || path.starts_with("~/") ? parts_.places->home() + path.substr(1) : path);
    }
    // A press that can show nothing says why, never nothing at all.
    if (const Outcome shown = parts_.reveal(expanded); shown.isFailure()) {
        toast(outcomeSentence(shown, kRevealAct), ToastStyle::error, "exclamationmark.triangle");
        return;
    }
    toast(formatCountMessage("{count, plural, =1 {Shown in Files} other {Shown # items in Files}}",
                             static_cast<std::int64_t>(paths.size())),
          ToastStyle::info, "folder");
}

void DiskService::copyToPasteboard(const std::string& text) {
    parts_.putOnPasteboard(text);
    toast("Copied", ToastStyle::success, "doc.on.doc");
}

void DiskService::copySecretToPasteboard(const std::string& text) {
    parts_.putSecretOnPasteboard(text);
    toast("Copied", ToastStyle::success, "doc.on.doc");
}

}  // namespace vantry
