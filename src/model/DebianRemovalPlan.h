#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vantry {

// What taking away a Debian-packaged app removes, as apt-get's own
// simulation answers it (decisions 22 and 45; DebianRemovalPlanning makes
// it). The one plan behind the app's size on the Installed page, the
// uninstall review's list of what goes and the uninstall itself, so the
// three agree:
// - the app's package (the one owning its desktop entry);
// - the package of the program the entry starts, where removing the first
//   takes that one too (an entry kept in a "-common" package, as vim's is);
// - the dependencies those removals leave needed by nothing (apt's
//   auto-removable packages), but none that was auto-removable before.
// Anything else the removal would take is another package's: the plan names
// it, and the uninstall removes nothing.
struct DebianRemovalPlan {
    std::vector<std::string> packages;  // what `apt-get remove` is given, the app's package first; none: not installed
    std::vector<std::string> others;    // what the removal would also take that is not the app's
    // How many of `packages`, from the first, are the app's own (its entry's
    // and its program's); the rest go because nothing needs them then.
    std::size_t ownCount = 0;
    // Each package's size as apt counts it in what a removal frees (dpkg's
    // Installed-Size, in KiB, times 1,024), where dpkg states one; read for
    // the uninstall review only.
    std::map<std::string, std::int64_t> bytes;

    bool refused() const { return !others.empty(); }
    friend bool operator==(const DebianRemovalPlan&, const DebianRemovalPlan&) = default;
};

}  // namespace vantry
