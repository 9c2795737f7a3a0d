#pragma once

#include "base/Dates.h"
#include "model/AppOwner.h"
#include "model/Browsable.h"
#include "platform/PropertyList.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// One installed application as the apps inventory found it. Built whole by
// the inventory; only appBytes, assocBytes, developer and caskToken change
// afterwards.
class InstalledApp : public Browsable {
public:
    InstalledApp(std::string id, std::string name, std::string bundlePath, std::optional<std::string> bundleId,
                 std::string version, std::int64_t appBytes, std::int64_t assocBytes,
                 std::vector<std::string> assocPaths, std::optional<Date> lastUsed, std::optional<Date> installDate,
                 bool isSystem, bool isRunning, std::string developer, bool isBroken,
                 std::optional<std::string> caskToken);

    std::string id;
    std::string name;
    std::string bundlePath;
    std::optional<std::string> bundleId;
    std::string version;
    std::int64_t appBytes = 0;
    std::int64_t assocBytes = 0;
    std::vector<std::string> assocPaths;
    std::optional<Date> lastUsed;
    // False when nothing on this computer records the app's use: no date
    // then means "unknown", not "never opened".
    bool lastUseMeasured = true;
    std::optional<Date> installDate;
    bool isSystem = false;
    bool isRunning = false;
    std::string developer;
    bool isBroken = false;
    std::optional<std::string> caskToken;

    // For a desktop application: the package system that owns it, the
    // owner's name for it (the Debian package, the flatpak application id,
    // the snap) and what its size is measured on when that is not the entry
    // (the flatpak deploy folder, the AppImage, the snap's file). A Debian
    // package states its size itself; nothing is measured for it.
    AppOwner owner = AppOwner::none;
    std::optional<std::string> package;
    std::optional<std::string> contentPath;
    // The app whose size holds this one's too (a package's other entry):
    // its own figure then says nothing of it.
    std::optional<std::string> sizeCountedWith;
    // A desktop application's Icon= (a theme icon name or a file); "" for a bundle.
    std::string iconName;
    // The base name of the program the app starts ("" when unknown, and for
    // the launcher a flatpak or snap starts through).
    std::string executableName;
    // That program's path, links resolved ("" likewise).
    std::string executablePath;

    // False only for the running app's own bundle (two missing identifiers
    // count as the same).
    bool isNotSelf() const;

    const std::string& browseID() const override { return id; }
    // The name, the bundle identifier (or ""), and the developer.
    std::vector<std::string> searchKeys() const override;
};

// The version text of a bundle's Info.plist: "CFBundleShortVersionString",
// else "CFBundleVersion", each only when it holds text; else "—".
std::string bundleVersionText(const PropertyValue::Dictionary& info);

// "unknown", "today", "yesterday", "5d ago", "3mo ago", "2y ago".
std::string relativeAgeText(const std::optional<Date>& date, Date now = std::chrono::system_clock::now());

}  // namespace vantry
