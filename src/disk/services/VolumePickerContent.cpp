#include "disk/services/VolumePickerContent.h"

#include "disk/VolumePickerWording.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskServicing.h"

namespace vantry {

namespace {

std::optional<std::string> selectedName(const DiskScanState& scan) {
    if (auto volume = scan.selectedVolume()) return volume->name;
    return std::nullopt;
}

}  // namespace

std::string VolumePickerContent::heading() const {
    return VolumePickerWording::heading(scan_.volumes().size(), selectedName(scan_));
}

std::string VolumePickerContent::subheading() const { return VolumePickerWording::subheading(scan_.volumes().size()); }

std::string VolumePickerContent::actionLabel() const {
    return VolumePickerWording::actionLabel(selectedName(scan_), hasFinishedScan());
}

std::string VolumePickerContent::reassurance(Date now) const {
    return VolumePickerWording::reassurance(scan_.lastScanned(), now);
}

bool VolumePickerContent::hasFinishedScan() const {
    return scan_.ledger().has_value() && scan_.phase().kind == DiskScanState::Phase::Kind::ready;
}

bool VolumePickerContent::offersScanAgain() const {
    const auto volume = scan_.selectedVolume();
    return hasFinishedScan() && volume && volume->stance.kind() == VolumeStance::Kind::scannable;
}

VolumePickerContent::Launch VolumePickerContent::launch() const {
    const auto volume = scan_.selectedVolume();
    if (!volume || volume->stance.kind() != VolumeStance::Kind::scannable || !service_) return Launch::nothing;
    return hasFinishedScan() ? Launch::showResults : Launch::startScan;
}

void VolumePickerContent::primaryAction() const {
    switch (launch()) {
        case Launch::nothing: return;
        case Launch::showResults: service_->dismissVolumePicker(); return;
        case Launch::startScan: service_->startScan(); return;
    }
}

void VolumePickerContent::scanAgain() const {
    if (service_ && offersScanAgain()) service_->startScan();
}

}  // namespace vantry
