#pragma once

#include "model/AIResidueReport.h"

#include <string>
#include <vector>

namespace vantry {

// What the AI pages ask of the AI service. Each returns at once; the work
// runs in the background, lands in the AI state and ends in a toast where
// there is something to say. Main thread only.
class AIServicing {
public:
    virtual ~AIServicing() = default;
    // Rescans the coding agent's spend unless a report younger than 90 s is held.
    virtual void refreshAgentUsage() = 0;
    // Looks for the AI tools on disk again (every call rescans).
    virtual void refreshInstalledAgents() = 0;
    // Rescans the residue unless a report younger than 30 s is held.
    virtual void refreshResidue() = 0;
    // Removes the reclaim items (for good or to the Trash, as the settings say).
    virtual void reclaimCaches(const std::vector<AIResidueItem>& items) = 0;
    // Compresses the logs older than 30 days below each archive item.
    virtual void archiveTranscripts(const std::vector<AIResidueItem>& items) = 0;
    virtual void removeTranscript(const std::string& path) = 0;
};

}  // namespace vantry
