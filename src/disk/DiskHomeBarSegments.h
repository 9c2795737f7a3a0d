#pragma once

#include "disk/DiskHomeVerdict.h"
#include "disk/DiskLedger.h"
#include "model/DiskCategoryID.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// How a bar span is filled.
enum class SegmentTexture { solid, hatched };

// The colour of a span: a palette colour by name, or the system's label
// colour at an opacity.
struct SegmentColor {
    std::optional<std::string> paletteName;  // none: the label colour
    double opacity = 1.0;

    static SegmentColor named(std::string name) { return SegmentColor{std::move(name), 1.0}; }
    static SegmentColor label(double opacity) { return SegmentColor{std::nullopt, opacity}; }

    friend bool operator==(const SegmentColor&, const SegmentColor&) = default;
};

// One span of the home page's capacity bar (the kit's bar has its own `CapacitySegment`).
struct DiskCapacitySegment {
    std::string id;
    std::int64_t bytes = 0;
    std::string label;
    SegmentColor color;
    SegmentTexture texture = SegmentTexture::solid;
    bool isRemovable = false;

    friend bool operator==(const DiskCapacitySegment&, const DiskCapacitySegment&) = default;
};

// One span of the home page's coverage bar.
struct CoverageSegment {
    std::string id;
    std::int64_t bytes = 0;
    std::string label;
    std::optional<DiskCategoryID> category;
    SegmentColor color;
    SegmentTexture texture = SegmentTexture::solid;

    friend bool operator==(const CoverageSegment&, const CoverageSegment&) = default;
};

// The capacity bar's spans, drawn against the ledger's capacity: what can be
// removed, what else is in use (df's used), the blocks the file system keeps
// for root, what the system can reclaim, what is available (df's Avail). A
// span of nothing (no reserve, nothing to reclaim) is left out.
std::vector<DiskCapacitySegment> capacitySegments(const DiskLedger& ledger);

// One coverage span per band of the verdict, drawn against its used bytes;
// each place gets its own colour and the folded places share the last.
std::vector<CoverageSegment> coverageSegments(const DiskHomeVerdict& verdict);

// The summary drawn with the coverage bar.
std::string coverageSummary(const DiskHomeVerdict& verdict);

}  // namespace vantry
