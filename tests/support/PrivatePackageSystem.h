#pragma once

#include <string>
#include <vector>

// A package system of the sandbox's own (run inside runWithPrivateMounts,
// as root): dpkg's database becomes a private copy, and apt's database,
// caches and logs, /etc, /opt and /usr/bin copy-on-write layers over the
// machine's, all kept in a tmpfs of the sandbox, so a test installs and removes real packages and puts
// stand-ins in /usr/bin while the machine's database, files and logs stay
// exactly as they were. Each layer is proved to take the writes before
// anything is installed; where one cannot be made, SandboxSkip is thrown.
namespace vantry::test {

// `scratch`: an empty folder of the test's own, over which the tmpfs goes.
void layerPackageSystem(const std::string& scratch);

// The places layered (dpkg's database aside), in the order they are mounted.
const std::vector<std::string>& layeredPlaces();

// A small executable shell script at `path` (0755).
void writeScript(const std::string& path, const std::string& body);

// A .deb built with dpkg-deb from `files` (path inside the package → its
// contents); `conffiles` are listed as the package's configuration files.
struct FixturePackage {
    std::string name;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> conffiles;
};
// Builds the package under `folder` and answers the .deb's path, or "" with
// dpkg-deb's complaint in `error`.
std::string buildPackage(const FixturePackage& package, const std::string& folder, std::string& error);

}  // namespace vantry::test
