#pragma once

#include "base/Outcome.h"
#include "platform/CommandRunner.h"
#include "platform/ToolEnding.h"

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// What taking away a Debian-packaged app removes, as apt-get's own
// simulation answers it (decisions 22 and 45). The one plan behind both the
// app's size on the Installed page and its uninstall, so the figure is what
// the uninstall frees:
// - the app's package (the one owning its desktop entry);
// - the package of the program the entry starts, where removing the first
//   takes that one too (an entry kept in a "-common" package, as vim's is);
// - the dependencies those removals leave needed by nothing (apt's
//   auto-removable packages), but none that was auto-removable before.
// Anything else the removal would take is another package's: the plan names
// it, and the uninstall removes nothing. The app's size is apt-get's own "will
// be freed" figure for removing exactly those packages (removalFreedBytes).
struct DebianRemovalPlan {
    std::vector<std::string> packages;  // what `apt-get remove` is given, the app's package first; none: not installed
    std::vector<std::string> others;    // what the removal would also take that is not the app's

    bool refused() const { return !others.empty(); }
    friend bool operator==(const DebianRemovalPlan&, const DebianRemovalPlan&) = default;
};

namespace DebianRemovalPlanning {

// How a question is put to a tool: the program (a path), its arguments and
// a time limit. The uninstall asks the tools afresh; the Installed page asks
// through the package-state memo, which answers again while nothing changed.
using Ask = std::function<ShellResult(const std::string& program, const std::vector<std::string>& arguments,
                                      double seconds)>;

struct Tools {
    std::string aptGet;     // paths; apt-get taken from the system's own folders
    std::string dpkgQuery;
    std::string env;        // runs apt-get in the C locale, whose figure is read (the size only)
    double seconds = 120;   // for each simulation
};

// The plan for the app whose entry `package` owns and which starts
// `program` (its path, links resolved; "" when unknown). `words` names the
// planning step in the outcome of a run that failed: the tool that could not
// plan, stopped, or answered what cannot be read.
std::expected<DebianRemovalPlan, Outcome> plan(const Ask& ask, const Tools& tools, const std::string& package,
                                               const std::string& program, const ToolStep& words);

// What apt-get says removing `packages` frees, read where it says it: with
// --print-uris, which lists what it would fetch (nothing, for a removal) and
// acts on nothing, in the C locale. Failed as the run ended; 0 where apt-get
// writes no figure (packages that state no size).
std::expected<std::int64_t, Outcome> removalFreedBytes(const Ask& ask, const Tools& tools,
                                                       const std::vector<std::string>& packages, const ToolStep& words);

// The packages of the "Remv <package> [...]" lines of an apt-get simulation,
// as apt names them (":<architecture>" kept where apt writes it); nothing
// when a line cannot be read. No such line at all is an empty list.
std::optional<std::vector<std::string>> removedPackages(std::string_view simulation);

// The bytes of apt-get's "After this operation, <size> disk space will be
// freed." line (in the C locale: "3738 kB", "41.8 MB", "512 B", decimal
// units); 0 for a run that frees nothing; nothing without such a line.
std::optional<std::int64_t> freedBytes(std::string_view output);

// The packages `dpkg-query -S <path>` names for the path (before its ": ").
std::vector<std::string> pathOwners(std::string_view output, std::string_view path);

}  // namespace DebianRemovalPlanning

}  // namespace vantry
