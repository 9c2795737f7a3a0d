#include "clean/DeviceBackupDetectors.h"

#include "base/PathText.h"
#include "base/TextCase.h"
#include "clean/CleanAgeThresholds.h"
#include "clean/CleanDateText.h"
#include "clean/CleanDetectorSupport.h"
#include "clean/CleanHomePlaces.h"
#include "clean/IOSBackupManifest.h"
#include "clean/MacOSInstallerPolicy.h"
#include "removal/CleanFileAttributes.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>

namespace vantry {

namespace {

struct Accepted {
    std::string label;
    std::int64_t ageDays = 0;
};

struct Root {
    std::string path;
    std::string device;  // the firmware roots' device word
};

using Accept = std::function<std::optional<Accepted>(const Root& root, const std::string& name, const std::string& path)>;

// The walk every detector here shares: each root flat, names in plain
// order, the accepted items sized, screened and stamped in that order. A
// root that cannot be listed fails the whole detection.
CleanDetection walkRoots(CleanTarget target, const std::vector<Root>& roots, std::stop_token stop, const Accept& accept) {
    std::vector<CleanFinding> findings;
    for (const auto& root : roots) {
        if (!isExistingDirectory(root.path)) continue;
        auto names = CleanDetectorSupport::sortedContents(root.path);
        if (!names) return std::unexpected(names.error());
        for (const auto& name : *names) {
            if (stop.stop_requested()) return std::unexpected(CleanDetectorError::cancelled());
            const std::string path = root.path + "/" + name;
            auto accepted = accept(root, name, path);
            if (!accepted) continue;
            auto finding = CleanDetectorSupport::measuredFinding(target, path, std::move(accepted->label),
                                                                 CleanEvidence::staleFor(accepted->ageDays), stop);
            if (finding) findings.push_back(std::move(*finding));
        }
    }
    return findings;
}

std::int64_t clampedAge(const CleanScanContext& context, Date date) {
    return std::max<std::int64_t>(CleanDetectorSupport::wholeDaysSince(context, date), 0);
}

// Downloaded installers by their lower-cased extension: the disk images and
// packages of the other system, and this one's packages, AppImages, flatpak
// references, snaps and self-extracting .run scripts.
bool isInstallerExtension(std::string_view extension) {
    static constexpr std::array<std::string_view, 10> kExtensions{
        "dmg", "pkg", "mpkg", "deb", "rpm", "appimage", "flatpakref", "flatpakrepo", "snap", "run"};
    return std::ranges::find(kExtensions, extension) != kExtensions.end();
}

std::vector<Root> homeRoots(const CleanScanContext& context, std::initializer_list<Place> places) {
    const CleanHomePlaces home(context);
    std::vector<Root> roots;
    for (Place place : places) {
        for (auto& path : home.paths(place)) {
            if (std::none_of(roots.begin(), roots.end(), [&](const Root& root) { return root.path == path; })) {
                roots.push_back({std::move(path), {}});
            }
        }
    }
    return roots;
}

}  // namespace

CleanDetection IOSDeviceBackupDetector::detect(const CleanScanContext& context, std::stop_token stop) const {
    const std::vector<Root> roots{{context.homeDirectory + "/Library/Application Support/MobileSync/Backup", {}}};
    return walkRoots(target_, roots, stop, [&](const Root&, const std::string&, const std::string& path) -> std::optional<Accepted> {
        if (!isDirectory(path)) return std::nullopt;
        auto manifest = IOSBackupManifest::read(path);
        Date date = manifest.lastBackupDate.value_or(fileModificationDate(path).value_or(context.now));
        std::string name = manifest.deviceName.value_or(manifest.deviceFamily.value_or("iPhone or iPad"));
        return Accepted{name + " backup: last used " + cleanDateText(date), clampedAge(context, date)};
    });
}

std::string DeviceFirmwareDetector::firmwareLabel(const std::string& device, const std::string& fileName) {
    std::string stem = fileName;
    if (auto extension = pathExtension(fileName); !extension.empty()) stem.resize(fileName.size() - extension.size() - 1);
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= stem.size()) {
        auto underscore = stem.find('_', start);
        auto end = underscore == std::string::npos ? stem.size() : underscore;
        if (end > start) parts.push_back(stem.substr(start, end - start));
        if (underscore == std::string::npos) break;
        start = underscore + 1;
    }
    const bool versioned = parts.size() >= 2 && parts[1].find('.') != std::string::npos &&
                           std::all_of(parts[1].begin(), parts[1].end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
    if (!versioned) return device + " firmware: " + fileName;
    return device + " firmware " + parts[1];
}

CleanDetection DeviceFirmwareDetector::detect(const CleanScanContext& context, std::stop_token stop) const {
    std::vector<Root> roots;
    for (const char* device : {"iPhone", "iPad", "iPod"}) {
        roots.push_back({context.homeDirectory + "/Library/iTunes/" + device + " Software Updates", device});
    }
    return walkRoots(target_, roots, stop, [&](const Root& root, const std::string& name, const std::string& path) -> std::optional<Accepted> {
        if (!lowercased(name).ends_with(".ipsw") || !isRegularFile(path)) return std::nullopt;
        auto modified = fileModificationDate(path);
        return Accepted{firmwareLabel(root.device, name), modified ? clampedAge(context, *modified) : 0};
    });
}

CleanDetection MacOSInstallerDetector::detect(const CleanScanContext& context, std::stop_token stop) const {
    return walkRoots(target_, {{applicationsRoot_, {}}}, stop,
                     [&](const Root&, const std::string& name, const std::string& path) -> std::optional<Accepted> {
                         auto release = MacOSInstallerPolicy::versionName(name);
                         if (!release) return std::nullopt;
                         auto major = MacOSInstallerPolicy::majorVersionByName().find(lowercased(*release));
                         if (major == MacOSInstallerPolicy::majorVersionByName().end()) return std::nullopt;
                         if (major->second == currentMajor_ || !isDirectory(path)) return std::nullopt;
                         auto modified = fileModificationDate(path);
                         if (!modified) return std::nullopt;
                         auto age = CleanDetectorSupport::wholeDaysSince(context, *modified);
                         if (age < CleanAgeThresholds::installersDays) return std::nullopt;
                         return Accepted{*release + " system installer", age};
                     });
}

CleanDetection AppInstallerDetector::detect(const CleanScanContext& context, std::stop_token stop) const {
    const auto roots = homeRoots(context, {Place::downloads, Place::desktop, Place::documents});
    return walkRoots(target_, roots, stop,
                     [&](const Root&, const std::string& name, const std::string& path) -> std::optional<Accepted> {
                         if (name.starts_with('.')) return std::nullopt;
                         if (!isInstallerExtension(lowercased(pathExtension(name)))) return std::nullopt;
                         if (!isRegularFile(path)) return std::nullopt;
                         auto modified = fileModificationDate(path);
                         if (!modified) return std::nullopt;
                         auto age = CleanDetectorSupport::wholeDaysSince(context, *modified);
                         if (age < CleanAgeThresholds::installersDays) return std::nullopt;
                         return Accepted{name, age};
                     });
}

}  // namespace vantry
