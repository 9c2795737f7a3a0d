#include "support/PrivatePackageSystem.h"

#include "platform/CommandRunner.h"
#include "support/FixturePrefix.h"
#include "support/MountSandbox.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace vantry::test {

namespace {

namespace fs = std::filesystem;

bool isFolder(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// One layer: the place's writes land in `layer`/upper, never in the place.
void layer(const std::string& place, const std::string& layerFolder) {
    const std::string upper = layerFolder + "/upper";
    const std::string work = layerFolder + "/work";
    fs::create_directories(upper);
    fs::create_directories(work);
    const std::string options = "lowerdir=" + place + ",upperdir=" + upper + ",workdir=" + work;
    if (::mount("vantry-test", place.c_str(), "overlay", 0, options.c_str()) != 0) {
        throw SandboxSkip{"cannot layer " + place + " (overlay: " + std::strerror(errno) + ")"};
    }
    // Proof before anything is installed: a probe written to the place
    // shows in the layer, so the machine's copy is not what changes.
    const std::string probe = place + "/.vantry-layer-probe";
    std::ofstream(probe) << "probe";
    const bool landed = fs::exists(upper + "/.vantry-layer-probe");
    ::unlink(probe.c_str());
    if (!landed) throw SandboxSkip{"writes to " + place + " do not land in its layer"};
}

// dpkg's locks as the sandbox's dpkg and apt take them: a write lock on
// each, as fcntl gives it. Another process holding one here would be the
// machine's dpkg lock reaching the sandbox, which the copy must not let be.
void proveOwnLocks(const std::string& database) {
    for (const char* name : {"lock-frontend", "lock"}) {
        const std::string path = database + "/" + name;
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0640);
        if (fd < 0) throw SandboxSkip{"cannot open " + path + ": " + std::strerror(errno)};
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        const bool taken = ::fcntl(fd, F_SETLK, &lock) == 0;
        const int why = errno;
        ::close(fd);  // and with it the lock
        if (!taken) throw std::runtime_error("the sandbox's " + path + " is held by another process (" + std::strerror(why) + ")");
    }
}

// dpkg's database is copied whole rather than layered. A layer would give
// it lock files of its own too (an fcntl lock through an overlay is taken on
// the overlay's file, not the machine's), but a layer over a folder that the
// machine's dpkg rewrites meanwhile reads as neither state (the kernel leaves
// changes under a mounted overlay undefined); the copy is one state of it.
void copyDatabase(const std::string& place, const std::string& copy) {
    const ShellResult copied = runCommand("/bin/cp", {"-a", place, copy}, 120.0);
    if (!copied.succeeded()) throw SandboxSkip{"cannot copy " + place + ": " + copied.err};
    if (!bindMount(copy, place)) throw SandboxSkip{"cannot put the copy over " + place + ": " + std::strerror(errno)};
    const std::string probe = place + "/.vantry-copy-probe";
    std::ofstream(probe) << "probe";
    const bool landed = fs::exists(copy + "/.vantry-copy-probe");
    ::unlink(probe.c_str());
    if (!landed) throw SandboxSkip{"writes to " + place + " do not land in its copy"};
    proveOwnLocks(place);
}

constexpr const char* kDatabase = "/var/lib/dpkg";

}  // namespace

const std::vector<std::string>& layeredPlaces() {
    static const std::vector<std::string> places{"/var/lib/apt", "/var/cache/apt", "/var/log", "/etc", "/opt", "/usr"};
    return places;
}

void layerPackageSystem(const std::string& scratch) {
    if (::geteuid() != 0) throw SandboxSkip{"a package system of the sandbox's own needs root"};
    for (const auto& place : layeredPlaces()) {
        if (!isFolder(place)) throw SandboxSkip{place + " is not on this machine"};
    }
    if (!isFolder(kDatabase)) throw SandboxSkip{std::string(kDatabase) + " is not on this machine"};
    // Root of a user namespace an ordinary user made is not the machine's
    // root: the database's files are nobody's there, and a copy cannot keep
    // their owners.
    struct stat database {};
    if (::lstat(kDatabase, &database) != 0 || database.st_uid != 0) {
        throw SandboxSkip{"a package system of the sandbox's own needs the machine's root; " + std::string(kDatabase) +
                          " is not root's here"};
    }
    if (::mount("vantry-test", scratch.c_str(), "tmpfs", 0, "size=512m") != 0) {
        throw SandboxSkip{std::string("cannot mount a tmpfs for the layers: ") + std::strerror(errno)};
    }
    copyDatabase(kDatabase, scratch + "/dpkg");
    int index = 0;
    for (const auto& place : layeredPlaces()) layer(place, scratch + "/layer-" + std::to_string(index++));
}

void requirePrograms(std::initializer_list<const char*> programs) {
    for (const char* program : programs) {
        if (!fs::exists(program)) throw SandboxSkip{std::string(program) + " is not installed"};
    }
}

void writeScript(const std::string& path, const std::string& body) {
    {
        std::ofstream out(path, std::ios::trunc);
        out << "#!/bin/sh\n" << body << "\n";
    }
    ::chmod(path.c_str(), 0755);
}

std::string buildPackage(const FixturePackage& package, const std::string& folder, std::string& error) {
    if (!package.name.starts_with(kFixturePrefix)) {
        throw std::invalid_argument("fixture package " + package.name + " does not begin with " + std::string(kFixturePrefix));
    }
    const std::string root = folder + "/" + package.name + "-build";
    fs::create_directories(root + "/DEBIAN");
    std::ofstream(root + "/DEBIAN/control") << "Package: " << package.name
                                            << "\nVersion: 1.0\nArchitecture: all\nInstalled-Size: 41\n"
                                               "Maintainer: Vantry Tests <tests@example.invalid>\n"
                                               "Description: a fixture app\n";
    if (!package.depends.empty()) {
        std::ofstream(root + "/DEBIAN/control", std::ios::app) << "Depends: " << package.depends << "\n";
    }
    if (!package.conffiles.empty()) {
        std::ofstream list(root + "/DEBIAN/conffiles");
        for (const auto& path : package.conffiles) list << path << "\n";
    }
    for (const auto& [name, body] : package.scripts) {
        const std::string script = root + "/DEBIAN/" + name;
        std::ofstream(script) << body;
        fs::permissions(script, fs::perms(0755));
    }
    for (const auto& [path, contents] : package.files) {
        const fs::path placed = root + path;
        fs::create_directories(placed.parent_path());
        std::ofstream(placed) << contents;
    }
    const std::string deb = folder + "/" + package.name + ".deb";
    const ShellResult built = runCommand("/usr/bin/dpkg-deb", {"--root-owner-group", "--build", root, deb}, 60.0);
    if (!built.succeeded()) {
        error = built.err.empty() ? "dpkg-deb failed" : built.err;
        return {};
    }
    return deb;
}

ReplayedPackageRun::ReplayedPackageRun(std::string root, int count) : root_(std::move(root)) {
    requirePrograms({"/usr/bin/dpkg", "/usr/bin/dpkg-deb", "/usr/bin/python3"});
    if (::geteuid() != 0) throw SandboxSkip{"a replayed package run needs root for its files' owners"};
    step({"prepare", root_, std::to_string(count)});
}

void ReplayedPackageRun::install() const { step({"install", root_}); }

void ReplayedPackageRun::remove() const { step({"remove", root_}); }

void ReplayedPackageRun::step(const std::vector<std::string>& arguments) const {
    std::vector<std::string> command{VANTRY_TEST_DATA_DIR "/../support/package_run.py"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const ShellResult ran = runCommand("/usr/bin/python3", command, 300.0);
    if (!ran.succeeded()) throw std::runtime_error("package_run.py " + arguments.front() + ": " + ran.err);
}

void installPackage(const std::string& deb) {
    const ShellResult installed = runCommand("/usr/bin/dpkg", {"-i", deb}, 120.0);
    if (!installed.succeeded()) throw std::runtime_error("dpkg -i " + deb + ": " + installed.err);
}

}  // namespace vantry::test
