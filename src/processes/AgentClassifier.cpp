#include "processes/AgentClassifier.h"

#include "base/TextCase.h"
#include "processes/ASCIINeedle.h"
#include "processes/AgentEvidence.h"
#include "processes/TrackedProcess.h"

#include <algorithm>

namespace vantry {

namespace {

// In this order: the first found is the one reported.
const std::vector<ASCIINeedle>& installMarkers() {
    static const std::vector<ASCIINeedle> markers = [] {
        std::vector<ASCIINeedle> made;
        for (std::string_view marker : {"/.grok/", "/.claude/", "/.codex/", "/.kiro/", "/.gemini/", "/.aider/",
                                        "/.cursor/", "/.config/opencode/", "/.amazonq/", "/.aws/amazonq/",
                                        "/.ollama/", "/.lmstudio/", "/.continue/", "/.windsurf/"}) {
            made.emplace_back(marker);
        }
        return made;
    }();
    return markers;
}

const std::vector<ASCIINeedle>& mcpMarkers() {
    static const std::vector<ASCIINeedle> markers = [] {
        std::vector<ASCIINeedle> made;
        for (std::string_view marker : {"modelcontextprotocol", "mcp-server", "fastmcp", "mcp.server", "--mcp"}) {
            made.emplace_back(marker);
        }
        return made;
    }();
    return markers;
}

// The subject is lowered once per process, however many markers are tried:
// arguments may run to megabytes.
const ASCIINeedle* firstFound(const std::vector<ASCIINeedle>& markers, std::string_view loweredSubject) {
    for (const auto& marker : markers) {
        if (marker.occursInLowered(loweredSubject)) return &marker;
    }
    return nullptr;
}

}  // namespace

std::optional<std::string> AgentClassifier::installMarker(const TrackedProcess& process) {
    const std::string subject = lowercased(process.executablePath + " " + process.args);
    if (const auto* marker = firstFound(installMarkers(), subject)) return marker->text;
    return std::nullopt;
}

bool AgentClassifier::mentionsMCP(std::string_view arguments) {
    return firstFound(mcpMarkers(), lowercased(arguments)) != nullptr;
}

AgentEvidence AgentClassifier::classify(const TrackedProcess& process) {
    const Spawner& spawner = process.spawner;
    if (spawner.kind == SpawnerKind::tool) return AgentEvidence::none();

    AgentEvidence evidence;
    const bool spawnedByAgent = spawner.kind == SpawnerKind::agent;
    if (spawnedByAgent) evidence.role = spawner.role.value_or(AgentRole::cli);

    if (process.signer) {
        if (auto vendor = process.signer->aiVendor()) {
            evidence.reasons.push_back("signed: " + vendor->name);
            if (!evidence.role) evidence.role = vendor->role;
            evidence.isAgent = true;
        }
    }
    if (spawnedByAgent) {
        evidence.reasons.push_back("matches " + spawner.name);
        evidence.isAgent = true;
    }
    if (auto marker = installMarker(process)) {
        evidence.reasons.push_back("installed under " + *marker);
        if (!evidence.role) evidence.role = AgentRole::cli;
        evidence.isAgent = true;
    }
    if (mentionsMCP(process.args)) {
        evidence.reasons.push_back("MCP protocol");
        if (!evidence.role || *evidence.role == AgentRole::cli) evidence.role = AgentRole::mcpServer;
        evidence.isAgent = true;
    }
    if (!process.apiKeyEnv.empty()) {
        std::vector<std::string> names = process.apiKeyEnv;
        std::sort(names.begin(), names.end());
        std::string text = "has ";
        for (std::size_t i = 0; i < names.size(); ++i) text += (i ? ", " : "") + names[i];
        if (evidence.isAgent) {
            evidence.reasons.push_back(std::move(text));
        } else if (!AgentEvidence::runtimeNames().contains(lowercased(process.displayName()))) {
            // A key in a plain interpreter's environment proves nothing.
            evidence.reasons.push_back(std::move(text));
            if (!evidence.role) evidence.role = AgentRole::cli;
            evidence.isAgent = true;
        }
    }
    evidence.behavioral = evidence.isAgent && !spawnedByAgent;
    return evidence;
}

}  // namespace vantry
