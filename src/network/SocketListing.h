#pragma once

#include "network/NetworkSocket.h"
#include "platform/CommandRunner.h"
#include "processes/ProcessSnapshot.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The listening and established TCP sockets of local processes, from lsof's
// field output (`lsof -nP -iTCP -sTCP:LISTEN -F pcfnT`, then ESTABLISHED; run
// as a program with its arguments, each bounded at 10 s), or from the
// helper's two-section listing when one is given. Listeners come first; each
// part keeps lsof's order. Blocking: run off the main thread.
std::vector<NetworkSocket> listSockets(CommandRunner& commands, const ProcessSnapshot* snapshot,
                                       const std::optional<std::string>& helperListing = std::nullopt,
                                       const std::string& procRoot = "/proc");

// Where lsof is on the tools' search path now; "lsof" when it is not there
// (a run then fails to start, as a missing tool does).
std::string lsofProgram();

// The separator of the helper's listing: "\n\x01vantry-section\x01\n".
std::string_view helperSectionSeparator();

// One socket record per name line of lsof's "-F pcfnT" output (the
// descriptor lines may be missing: each name line starts a record); a record takes
// the state of its own "TST=" line, else `defaultState`; a local part without
// a numeric port gives none. Name, project and spawner kind come from
// describeProcess; the start time is read from `procRoot` as the text is
// parsed (right after lsof ran), 0 when the process is already gone.
std::vector<NetworkSocket> parseLsofFields(std::string_view text, NetworkState defaultState,
                                           const ProcessSnapshot* snapshot, const std::string& procRoot = "/proc");

// The number after the last ":", if any ("*:8080" → 8080, "127.0.0.1:*" → none).
std::optional<int> portOf(std::string_view address);

struct DescribedProcess {
    std::string name;
    std::optional<std::string> project;
    std::optional<SpawnerKind> kind;
    friend bool operator==(const DescribedProcess&, const DescribedProcess&) = default;
};
// The snapshot's process for the pid, else lsof's command name alone.
DescribedProcess describeProcess(std::int32_t pid, const std::string& command, const ProcessSnapshot* snapshot);

}  // namespace vantry
