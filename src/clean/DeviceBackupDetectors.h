#pragma once

#include "clean/CleanDetecting.h"

#include <cstdint>
#include <string>

namespace vantry {

// Large files a user once needed and rarely needs later: device backups
// Finder made, device firmware files, installers of other macOS releases
// and downloaded app installers. Each walks its fixed folders flat, in
// name order, and offers what it accepts with its age in whole days.

// Every backup folder in MobileSync/Backup, labelled from its Info.plist.
class IOSDeviceBackupDetector final : public CleanTargetDetector {
public:
    using CleanTargetDetector::CleanTargetDetector;
    CleanDetection detect(const CleanScanContext& context, std::stop_token stop) const override;
};

// Every .ipsw file in the iPhone, iPad and iPod software-update folders.
class DeviceFirmwareDetector final : public CleanTargetDetector {
public:
    using CleanTargetDetector::CleanTargetDetector;
    CleanDetection detect(const CleanScanContext& context, std::stop_token stop) const override;

    // "<device> firmware <version>" from a restore file's name
    // (iPhone14,2_17.1_21B74_Restore.ipsw), else "<device> firmware: <name>".
    static std::string firmwareLabel(const std::string& device, const std::string& fileName);
};

// Installers of known macOS releases other than the running one, two weeks
// untouched, in the applications folder.
class MacOSInstallerDetector final : public CleanTargetDetector {
public:
    MacOSInstallerDetector(CleanTarget target, std::string applicationsRoot, std::int64_t currentMacOSMajorVersion)
        : CleanTargetDetector(target),
          applicationsRoot_(std::move(applicationsRoot)),
          currentMajor_(currentMacOSMajorVersion) {}
    CleanDetection detect(const CleanScanContext& context, std::stop_token stop) const override;

private:
    std::string applicationsRoot_;
    std::int64_t currentMajor_;
};

// Disk images, installer packages, .deb, .rpm, AppImage, flatpak
// references, snaps and .run installers two weeks untouched in Downloads,
// Desktop and Documents.
class AppInstallerDetector final : public CleanTargetDetector {
public:
    using CleanTargetDetector::CleanTargetDetector;
    CleanDetection detect(const CleanScanContext& context, std::stop_token stop) const override;
};

}  // namespace vantry
