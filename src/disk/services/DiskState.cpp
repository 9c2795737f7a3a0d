#include "disk/services/DiskState.h"
#include "base/ByteUnits.h"

#include "base/services/StateFields.h"
#include "leftovers/LeftoverScan.h"

namespace vantry {

DiskState::DiskState(QObject* parent) : LeftoversState(parent) {}

void DiskState::setCategories(std::vector<DiskCategory> categories) {
    categories_ = std::move(categories);
    emit categoriesChanged();
}

void DiskState::setSmartFinding(std::optional<SmartFinding> finding) {
    smartFinding_ = std::move(finding);
    emit categoriesChanged();
}

void DiskState::setDevTools(std::vector<DevToolEntry> tools) {
    devTools_ = std::move(tools);
    emit developerChanged();
}

void DiskState::setRuntimes(std::vector<RuntimeInfo> runtimes) {
    runtimes_ = std::move(runtimes);
    emit developerChanged();
}

void DiskState::setGraveyard(std::vector<NodeModulesEntry> entries) {
    graveyard_ = std::move(entries);
    emit developerChanged();
}

void DiskState::setBiggestEntries(std::vector<BiggestEntry> entries) {
    biggestEntries_ = std::move(entries);
    emit biggestChanged();
}

void DiskState::setBiggestRoot(std::string root) {
    biggestRoot_ = std::move(root);
    emit biggestChanged();
}

void DiskState::setBiggestUnreadable(int count) {
    biggestUnreadable_ = count;
    emit biggestChanged();
}

void DiskState::setReclaimFixes(std::optional<std::vector<CleanlinessFix>> fixes) {
    reclaimFixes_ = std::move(fixes);
    emit configChanged();
}

void DiskState::setEnvVars(std::vector<EnvVar> variables) {
    envVars_ = std::move(variables);
    emit environmentChanged();
}

void DiskState::setCronJobs(std::vector<CronJob> jobs) {
    cronJobs_ = std::move(jobs);
    emit environmentChanged();
}

void DiskState::setEnvOrigins(std::map<std::string, EnvOrigin> origins) {
    envOrigins_ = std::move(origins);
    emit environmentChanged();
}

void DiskState::setStorageSegments(std::vector<StorageSegment> segments) {
    storageSegments_ = std::move(segments);
    emit storageSegmentsChanged();
    emit developerChanged();
}

void DiskState::setDotfiles(std::vector<DotfileEntry> entries) {
    dotfiles_ = std::move(entries);
    emit dotfilesChanged();
    emit configChanged();
}

void DiskState::setScanning(bool scanning) {
    if (assignIfChanged(scanning_, scanning)) emit categoriesChanged();
}

void DiskState::setUsedGB(double gigabytes) {
    if (assignIfChanged(usedGB_, gigabytes)) emit usageChanged();
}

void DiskState::setTotalGB(double gigabytes) {
    if (assignIfChanged(totalGB_, gigabytes)) emit usageChanged();
}

void DiskState::setDevScanning(bool scanning) {
    if (assignIfChanged(devScanning_, scanning)) emit developerChanged();
}

void DiskState::setBiggestScanning(bool scanning) {
    if (assignIfChanged(biggestScanning_, scanning)) emit biggestChanged();
}

void DiskState::setConfigScanning(bool scanning) {
    if (assignIfChanged(configScanning_, scanning)) emit configChanged();
}

void DiskState::setConfigScanned(bool scanned) {
    if (assignIfChanged(configScanned_, scanned)) emit configChanged();
}

void DiskState::setEnvScanning(bool scanning) {
    if (assignIfChanged(envScanning_, scanning)) emit environmentChanged();
}

double DiskState::cleanableGB() const {
    double total = 0;
    for (const auto& category : categories_) {
        if (!category.isProtected) total += category.sizeGB;
    }
    return total;
}

double DiskState::staleGraveyardGB(Date now) const {
    double total = 0;
    for (const auto& entry : graveyard_) {
        if (entry.isReclaimable(now)) total += entry.sizeGB;
    }
    return total;
}

double DiskState::attributedLeftoverGB() const {
    const auto& scan = leftoverScan();
    if (!scan) return 0;
    const auto firm = LeftoverSelectors::firmlyAttributedLeftoverIDs(scan->items);
    return static_cast<double>(LeftoverSelectors::selectedLeftoverBytes(firm, scan->items)) / kBytesPerGB;
}

}  // namespace vantry
