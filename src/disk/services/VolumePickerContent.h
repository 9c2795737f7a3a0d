#pragma once

#include "base/Dates.h"

#include <optional>
#include <string>

namespace vantry {

class DiskScanState;
class DiskServicing;

// What the disk picker and the disk scan stage say and do, read from the
// disk scan state: the heading, subheading, launch label and reassurance of
// the launch screen, and the launch itself (show the finished results of the
// chosen disk, or scan it). Without a service every action does nothing.
// Main thread only.
class VolumePickerContent {
public:
    VolumePickerContent(const DiskScanState& scan, DiskServicing* service) : scan_(scan), service_(service) {}

    std::string heading() const;
    std::string subheading() const;
    std::string actionLabel() const;
    std::string reassurance(Date now = std::chrono::system_clock::now()) const;
    // A finished scan is at hand: a ledger with the phase ready (a stopped
    // scan does not count here).
    bool hasFinishedScan() const;
    // "Scan Again" is offered: a finished scan of a chosen disk the scan reads.
    bool offersScanAgain() const;

    // What the launch button does now.
    enum class Launch { nothing, showResults, startScan };
    Launch launch() const;
    // Does it, through the service.
    void primaryAction() const;
    void scanAgain() const;

private:
    const DiskScanState& scan_;
    DiskServicing* service_;
};

}  // namespace vantry
