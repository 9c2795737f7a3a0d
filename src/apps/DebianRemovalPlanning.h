#pragma once

#include "base/Outcome.h"
#include "model/DebianRemovalPlan.h"
#include "platform/CommandRunner.h"
#include "platform/ToolEnding.h"

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// How the removal plan of a Debian-packaged app (DebianRemovalPlan) is
// made from apt-get's own simulations, and what apt-get says it frees: the
// app's size is apt-get's "will be freed" figure for removing exactly the
// plan's packages (removalFreedBytes).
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

// What each of `packages` (as apt names them) counts for in what removing
// it frees, as apt counts it: dpkg's Installed-Size in KiB times 1,024,
// asked of dpkg-query. A package dpkg states no size for is left out.
// Failed as dpkg-query's run ended; a package it does not know is no failure.
std::expected<std::map<std::string, std::int64_t>, Outcome> packageBytes(const Ask& ask, const Tools& tools,
                                                                         const std::vector<std::string>& packages,
                                                                         const ToolStep& words);

// The sizes of `packages` in the answer of `dpkg-query -W -f
// '${binary:Package}\t${Installed-Size}\n'`: a name apt qualifies
// ("libgl1:i386") is the line of that name; a bare one the line of its
// package that no qualified name of `packages` takes ("libc6:amd64" beside
// "libc6:i386"), where there is just one.
std::map<std::string, std::int64_t> statedBytes(std::string_view output, const std::vector<std::string>& packages);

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
