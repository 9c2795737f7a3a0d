#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vantry::live {

// The home the app starts in: a few real things a user has (caches, a Trash
// with a file and a folder, a Firefox profile, an autostart entry) and the
// app's own preferences. A variant changes a copy of it before its start.
struct LiveFixture {
    // The app's defaults domain, written as its XML property list.
    std::map<std::string, bool> preferences;
    // Runs after the files are made, inside the home (a link, a removal...).
    std::vector<std::function<void(const std::filesystem::path& home)>> changes;
    // Runs after the system is made, inside it (a battery, a sensor chip).
    std::vector<std::function<void(const std::filesystem::path& system)>> systemChanges;

    // Every feature flag on, the welcome already seen.
    static LiveFixture standard();
    // Adds things named with 60 letters and no space (a document, a folder,
    // a Trash item, an autostart entry), for the checks that text fits.
    void addLongNames();

    // Builds it in an empty folder; false (with the reason) when it cannot.
    bool build(const std::filesystem::path& home, std::string& problem) const;

    // The system the app sees instead of this machine's (its desktop
    // entries, packages, units, homes and facts; support/HostCover.h names
    // them): a Debian 12 with nothing installed, so what this machine has
    // installed never shows. False (with the reason) when it cannot be made.
    static bool buildSystem(const std::filesystem::path& root, std::string& problem);

    // The apt configuration every start reads (APT_CONFIG): a package state
    // of the home's own with kAptUpgradable packages behind, so no visit
    // shows what this machine's apt knows. A visit may name its own.
    static std::filesystem::path aptConfig(const std::filesystem::path& home);
    static constexpr int kAptUpgradable = 3;
};

// A stand-in program a visit puts on the app's PATH: the script written
// (its folder made) and made executable, its log emptied.
void writeStandIn(const std::filesystem::path& program, const std::string& script,
                  const std::filesystem::path& log);

// Every feature flag's key in the app's defaults domain.
std::vector<std::string> featureFlagKeys();

}  // namespace vantry::live
