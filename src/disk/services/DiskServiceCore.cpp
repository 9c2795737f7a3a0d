#include "disk/services/DiskServiceCore.h"

#include "disk/services/DiskScanState.h"
#include "platform/Places.h"
#include "platform/SystemRoot.h"
#include "ui/MotionAnimating.h"

namespace vantry {

DiskServiceCore::DiskServiceCore(DiskServiceParts& parts, Log& log, OwnedWork& offMain)
    : parts(parts),
      disk(*parts.disk),
      diskScan(*parts.diskScan),
      overview(*parts.overview),
      settings(*parts.settings),
      log(log),
      offMain(offMain) {}

void DiskServiceCore::toast(const std::string& text, ToastStyle style, std::optional<std::string> icon) const {
    parts.showToast(text, style, std::move(icon));
}

void DiskServiceCore::readVolumeAgain() const {
    const auto volume = diskScan.selectedVolume();
    if (!volume || !parts.readCapacity) return;
    const auto reading = parts.readCapacity(volume->capacityPath(parts.places ? parts.places->home() : homeFolder()));
    if (!reading) return;
    if (auto ledger = diskScan.ledger()) diskScan.setLedger(ledger->withVolume(*reading));
    std::vector<DiskVolume> volumes = diskScan.volumes();
    for (DiskVolume& listed : volumes) {
        if (listed.id != volume->id) continue;
        listed.capacityBytes = reading->capacity;
        listed.availableBytes = reading->free.importantUsageBytes;
    }
    diskScan.setVolumes(std::move(volumes));
}

void DiskServiceCore::animate(int kind, const std::function<void()>& body) const {
    if (!parts.motion) {
        body();
        return;
    }
    parts.motion->animate(static_cast<MotionKind>(kind), body);
}

}  // namespace vantry
