#pragma once

#include "model/AppFootprint.h"
#include "model/InstalledApp.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace vantry::test {

// An installed app at `path` (its id), named after the path's last component.
inline InstalledApp installedApp(const std::string& path, std::int64_t bytes = 100, bool running = false,
                                 std::optional<std::string> cask = std::nullopt) {
    std::string name = path.substr(path.rfind('/') + 1);
    if (auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    return InstalledApp(path, name, path, std::nullopt, "1", bytes, 0, {}, std::nullopt, std::nullopt, false, running,
                        "", false, std::move(cask));
}

inline AttributedPath attributed(std::string path, std::int64_t bytes, AttributionEvidence evidence,
                                 bool privileged = false, std::string domain = "Application Support") {
    AttributedPath item;
    item.path = std::move(path);
    item.sizeBytes = bytes;
    item.evidence = evidence;
    item.requiresPrivilege = privileged;
    item.domain = std::move(domain);
    return item;
}

// A folder named after the identifier under `home`/.config, which a footprint
// hunt ties to the app firmly; the caller removes it.
inline std::string leaveFirmLeftover(const std::string& home, const std::string& id) {
    const std::string folder = home + "/.config/" + id;
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/settings.ini") << std::string(5000, 'x');
    return folder;
}

}  // namespace vantry::test
