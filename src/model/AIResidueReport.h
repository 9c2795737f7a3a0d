#pragma once

#include "base/Dates.h"
#include "base/RawEnum.h"
#include "model/Hashing.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantry {

// What a piece of AI-tool residue is.
enum class AIResidueKind { caches, transcripts, models, appData, config };

template <>
struct RawNames<AIResidueKind> {
    static constexpr std::array names{"caches", "transcripts", "models", "appData", "config"};
};

// What the app offers to do with it: only reclaim and archive are acted on.
enum class AIResidueAction {
    reclaim,  // delete; it regenerates
    archive,  // compress in place
    manage,   // left to the tool that owns it
    review,   // shown for the user to look at
};

template <>
struct RawNames<AIResidueAction> {
    static constexpr std::array names{"reclaim", "archive", "manage", "review"};
};

// One file or folder an AI tool left on disk (identity: id; equality and
// hashing over every field).
struct AIResidueItem {
    std::string id;
    std::string tool;
    std::string path;
    AIResidueKind kind = AIResidueKind::caches;
    AIResidueAction action = AIResidueAction::review;
    std::int64_t sizeBytes = 0;
    std::string detail;

    friend bool operator==(const AIResidueItem&, const AIResidueItem&) = default;
};

// What one residue scan found.
struct AIResidueReport {
    std::vector<AIResidueItem> items;
    Date generatedAt{};

    // The reclaim items, in report order, and their total size.
    std::vector<AIResidueItem> reclaimableItems() const;
    std::int64_t reclaimableBytes() const;
    // The kinds present, the one with the larger total size first (ties in
    // kind order).
    std::vector<AIResidueKind> kindGroupOrder() const;
};

}  // namespace vantry

template <>
struct std::hash<vantry::AIResidueItem> {
    std::size_t operator()(const vantry::AIResidueItem& item) const noexcept {
        return vantry::hashAll(item.id, item.tool, item.path, static_cast<int>(item.kind),
                               static_cast<int>(item.action), item.sizeBytes, item.detail);
    }
};
