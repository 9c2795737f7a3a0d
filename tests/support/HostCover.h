#pragma once

#include <string>
#include <vector>

// What a process under test must never read of the machine it runs on
// (decisions 39 and 43): its desktop entries, packages, units, homes and the
// facts it tells about itself. A private mount namespace puts a fixture's
// copy of each such place over the machine's, so whatever this machine has
// installed never shows, and nothing done there reaches it. A place the
// machine lacks has nothing to hide and stays absent.
namespace vantry::test {

// The places covered: folders and single files, absolute.
const std::vector<std::string>& hostPlaces();

// The host name the covered processes see (a UTS namespace of their own).
inline constexpr const char* kCoveredHostName = "vantry-fixture-host";

// The mounts that cover the machine, planned in full before any is made, so
// that making them (enterHostCover) calls nothing but the kernel and fits
// between fork and exec.
struct HostCover {
    struct Bind {
        std::string source;
        std::string target;
        bool recursive = false;
    };
    // In order: the kept folders into the fixture, then the covers.
    std::vector<Bind> binds;
    // The covered places, in the order covered (fanotify marks them).
    std::vector<std::string> covered;
    // "<uid> <uid> 1", for a namespace of the caller's own user when not root.
    std::string uidMap;
    std::string gidMap;

    // Only the covers of places at or below one of `folders`: what a layer
    // mounted over those folders hid again.
    HostCover under(const std::vector<std::string>& folders) const;
};

// Plans the covers from `fixture`, which holds its copy of each place at
// <fixture><place>; a place it lacks is made there empty (a folder, or an
// empty file where the machine's place is a file). A folder of `keep` below
// a covered place (the build tree under /home) stays reachable through the
// cover. Throws std::runtime_error when the fixture cannot be completed.
HostCover planHostCover(const std::string& fixture, const std::vector<std::string>& keep = {});

// Adds to `cover` the kernel's device classes named (power_supply, hwmon)
// as `fixture` holds them at <fixture>/sys/class/<name>, made empty where it
// lacks them, even where the machine has none: /sys/class is covered by the
// fixture's, every other class of the machine's bound into it as it is.
void coverSysfsClasses(HostCover& cover, const std::string& fixture, const std::vector<std::string>& classes);

// In the calling process: a mount and host-name namespace of its own (as an
// ordinary user, a user namespace mapping it to itself first), mounts made
// private, every bind made, the host name set. Answers nullptr when all
// held, else the step refused, a fixed text. Async-signal-safe.
const char* enterHostCover(const HostCover& cover);

// Only the binds, in the caller's own mount namespace already.
const char* bindHostCover(const HostCover& cover);

}  // namespace vantry::test
