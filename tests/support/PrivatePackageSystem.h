#pragma once

#include <initializer_list>
#include <string>
#include <vector>

// A package system of the sandbox's own (run inside runWithPrivateMounts,
// as root): dpkg's database becomes a private copy, and apt's database,
// caches and logs, /etc, /opt and /usr copy-on-write layers over the
// machine's, all kept in a tmpfs of the sandbox, so a test installs and
// removes real packages and puts stand-ins in /usr/bin while the machine's
// database, its locks, files and logs stay exactly as they were. Each layer
// is proved to take the writes, and dpkg's locks to be the copy's own,
// before anything is installed; where a layer cannot be made, SandboxSkip
// is thrown.
namespace vantry::test {

// `scratch`: an empty folder of the test's own, over which the tmpfs goes.
void layerPackageSystem(const std::string& scratch);

// The places layered (dpkg's database aside), in the order they are mounted.
const std::vector<std::string>& layeredPlaces();

// Throws SandboxSkip naming the first of `programs` not on this machine.
void requirePrograms(std::initializer_list<const char*> programs);

// A small executable shell script at `path` (0755).
void writeScript(const std::string& path, const std::string& body);

// A .deb built with dpkg-deb from `files` (path inside the package → its
// contents); `conffiles` are listed as the package's configuration files,
// `scripts` go in as its maintainer scripts ("postrm" → its body), and
// `depends` is its Depends: field (none when empty).
// Its name begins with kFixturePrefix (FixturePrefix.h); another name is
// refused with std::invalid_argument, so no fixture escapes the leftovers
// check under a name of its own.
struct FixturePackage {
    std::string name;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> conffiles;
    std::vector<std::pair<std::string, std::string>> scripts;
    std::string depends;
};
// Builds the package under `folder` and answers the .deb's path, or "" with
// dpkg-deb's complaint in `error`.
std::string buildPackage(const FixturePackage& package, const std::string& folder, std::string& error);

// Installs `deb` with dpkg in the layered package system. A refusal is the
// test's failure, thrown as std::runtime_error with dpkg's words: the
// package system is the sandbox's own, so nothing of the machine (another
// program holding its dpkg lock among them) may stop it.
void installPackage(const std::string& deb);

// A package run replayed as apt-get makes it, in a dpkg root of the test's
// own (tests/support/package_run.py, which the idle bench runs too): the
// constructor makes the root `root` and `count` fixture packages, each
// bringing one desktop entry to applications(); install() and remove() run
// them all as one `apt-get install` or `apt-get remove` does, the front
// end's lock held across dpkg's steps. dpkg runs with --root and its log in
// the root, so the machine's package system is never read or changed.
// Throws SandboxSkip where it cannot run (not root, no dpkg), and
// std::runtime_error with the script's words when a step fails.
class ReplayedPackageRun {
public:
    ReplayedPackageRun(std::string root, int count);
    const std::string& root() const { return root_; }
    std::string adminFolder() const { return root_ + "/var/lib/dpkg"; }
    std::string applications() const { return root_ + "/usr/share/applications"; }
    void install() const;
    void remove() const;

private:
    void step(const std::vector<std::string>& arguments) const;
    std::string root_;
};

}  // namespace vantry::test
