#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantry {

struct AgentEvidence;
struct TrackedProcess;

// Why a process is taken for an AI coding agent, judged from its spawner,
// signer, executable, arguments and the names of its provider key
// variables; it reads nothing else.
class AgentClassifier {
public:
    static AgentEvidence classify(const TrackedProcess& process);

    // The first install place of an agent ("/.claude/"...) in the executable
    // path and arguments, ignoring case.
    static std::optional<std::string> installMarker(const TrackedProcess& process);
    // Whether the arguments speak the model context protocol, ignoring case.
    static bool mentionsMCP(std::string_view arguments);
};

}  // namespace vantry
