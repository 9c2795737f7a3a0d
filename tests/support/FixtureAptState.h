#pragma once

// A package state of the test's own for apt to read: dpkg's status with
// packages installed at 1.0-1 and one source's package list offering each at
// 1.1-1 with a download size, under a root folder. Reached through apt's
// "Dir" option (the system root seam, or an APT_CONFIG file naming it), never
// the machine's own state.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace vantry::test {

struct FixtureAptState {
    std::vector<std::string> packages;  // every upgradable package, in list order
    std::int64_t downloadBytes = 0;     // their sizes summed
};

inline void makeFolders(const std::string& path) {
    std::string partial;
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at == path.size() || path[at] == '/') ::mkdir(path.substr(0, at).c_str(), 0755);
    }
}

// `count` upgradable packages under `root`, the first ones named `apps` (the
// packages of desktop applications), the rest "lib-fixture-<n>"; package n
// downloads 1,572,864 + n bytes.
inline FixtureAptState writeFixtureAptState(const std::string& root, int count, const std::vector<std::string>& apps) {
    for (const char* folder : {"/var/lib/apt/lists/partial", "/var/lib/dpkg", "/etc/apt/apt.conf.d",
                               "/etc/apt/preferences.d", "/var/cache/apt/archives/partial"}) {
        makeFolders(root + folder);
    }
    FixtureAptState state;
    std::ofstream status(root + "/var/lib/dpkg/status");
    std::ofstream list(root + "/var/lib/apt/lists/deb.fixture.invalid_dists_stable_main_binary-amd64_Packages");
    for (int index = 0; index < count; ++index) {
        const std::string name = index < static_cast<int>(apps.size()) ? apps[static_cast<std::size_t>(index)]
                                                                        : "lib-fixture-" + std::to_string(index);
        const std::int64_t size = 1'572'864 + index;
        state.packages.push_back(name);
        state.downloadBytes += size;
        status << "Package: " << name << "\nStatus: install ok installed\nPriority: optional\nSection: misc\n"
               << "Installed-Size: 10\nMaintainer: Ada <ada@fixture.invalid>\nArchitecture: amd64\n"
               << "Version: 1.0-1\nDescription: a fixture package\n\n";
        list << "Package: " << name << "\nPriority: optional\nSection: misc\nInstalled-Size: 12\n"
             << "Maintainer: Ada <ada@fixture.invalid>\nArchitecture: amd64\nVersion: 1.1-1\n"
             << "Filename: pool/main/" << name << "_1.1-1_amd64.deb\nSize: " << size
             << "\nDescription: a fixture package\n\n";
    }
    std::ofstream(root + "/var/lib/apt/lists/deb.fixture.invalid_dists_stable_Release")
        << "Origin: Fixture\nLabel: Fixture\nSuite: stable\nCodename: stable\nArchitectures: amd64\nComponents: main\n";
    std::ofstream(root + "/etc/apt/sources.list") << "deb [trusted=yes] http://deb.fixture.invalid stable main\n";
    return state;
}

}  // namespace vantry::test
