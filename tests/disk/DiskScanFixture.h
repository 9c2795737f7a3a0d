#pragma once

#include "disk/DiskScanner.h"
#include "disk/ScreenCaptureSurvey.h"
#include "platform/Places.h"
#include "platform/qt/QtFileTypes.h"
#include "support/TestEnvironment.h"

#include <QImage>

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace vantry::test {

// A home folder and a system root to scan, with the app evidence, capacity
// and snapshot count a scan is told. The place table is made on first use,
// after the test has laid out its folders.
struct DiskScanFixture {
    TempFolder home;
    TempFolder system;
    ScopedSystemRoot systemRoot{system.path()};
    std::optional<std::string> configuredCaptureFolder;
    AppEvidence evidence;
    std::map<std::string, bool> installedApps;  // bundle id -> installed
    std::atomic<double> clock{0};

    const Places& places() {
        if (!places_) {
            Places::Sources sources;
            sources.home = home.path();
            sources.systemRoot = system.path();
            sources.mountTableRoot = system.path();
            sources.uid = 0;
            places_ = std::make_unique<Places>(sources);
        }
        return *places_;
    }

    // Every progress report passes the throttle: the clock moves a second
    // each time the reporter reads it.
    DiskScanner::Environment environment() {
        DiskScanner::Environment environment;
        environment.places = &places();
        environment.screenshotLocations = [this] {
            return ScreenCaptureSurvey::locations(places(), configuredCaptureFolder);
        };
        environment.isScreenCapture = [](const std::string& path) {
            return ScreenCapture::isScreenCapture(path, QtFileTypes::shared());
        };
        environment.gatherEvidence = [this] { return evidence; };
        environment.isAppInstalled = [this](std::string_view bundleID) -> std::optional<bool> {
            if (bundleID.find('.') == std::string_view::npos) return std::nullopt;
            auto found = installedApps.find(std::string(bundleID));
            return found != installedApps.end() && found->second;
        };
        environment.readCapacity = [](const std::string&) {
            return std::optional<VolumeCapacityReading>(
                VolumeCapacityReading{1'000'000'000'000, VolumeFreeSpace{50'000'000'000, 40'000'000'000}});
        };
        environment.countLocalSnapshots = [](const std::string&) { return 3; };
        environment.uptime = [this] { return clock.fetch_add(1.0); };
        return environment;
    }

    static DiskVolume startupVolume() { return DiskVolume{"root", "Root", "/", 0, 0, VolumeRole::startup}; }
    DiskVolume externalVolume(const std::string& mount) const {
        return DiskVolume{"usb", "USB", mount, 64'000'000'000, 10'000'000'000, VolumeRole::external};
    }

    // A real PNG of the given pixel size.
    static void writeImage(const std::string& path, int width, int height) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(Qt::white);
        picture.save(QString::fromStdString(path), "PNG");
    }

private:
    std::unique_ptr<Places> places_;
};

}  // namespace vantry::test
