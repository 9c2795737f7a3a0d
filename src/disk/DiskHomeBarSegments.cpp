#include "disk/DiskHomeBarSegments.h"

#include "base/ByteUnits.h"
#include "ui/ValueFormatting.h"

#include <algorithm>
#include <array>

namespace vantry {

std::vector<DiskCapacitySegment> capacitySegments(const DiskLedger& ledger) {
    const std::int64_t free = ledger.freeSpace.importantUsageBytes;
    const std::int64_t removable = ledger.removableBytes();
    const std::int64_t reserved = atLeastZero(ledger.freeSpace.reservedBytes);
    const std::int64_t purgeable =
        ledger.freeSpace.posixBytes ? std::max<std::int64_t>(free - *ledger.freeSpace.posixBytes, 0) : 0;
    std::vector<DiskCapacitySegment> segments{
        DiskCapacitySegment{"safe", removable, "can be removed", SegmentColor::named("brand-2"),
                            SegmentTexture::solid, true},
        DiskCapacitySegment{"used", ledger.usedBytes() - removable, "in use", SegmentColor::label(0.62),
                            SegmentTexture::solid, false},
        DiskCapacitySegment{"reserved", reserved, "reserved for the system", SegmentColor::label(0.3),
                            SegmentTexture::hatched, false},
        DiskCapacitySegment{"purgeable", purgeable, "the system can reclaim", SegmentColor::named("surface-fill"),
                            SegmentTexture::hatched, false},
        DiskCapacitySegment{"available", free - purgeable, "available", SegmentColor::named("surface-fill"),
                            SegmentTexture::solid, false},
    };
    // Linux purges nothing on demand, and a file system may keep no blocks
    // for root: a span of nothing would only be a legend of "Zero kB".
    std::erase_if(segments, [&](const DiskCapacitySegment& s) {
        return (s.id == "purgeable" && purgeable == 0) || (s.id == "reserved" && reserved == 0);
    });
    return segments;
}

std::vector<CoverageSegment> coverageSegments(const DiskHomeVerdict& verdict) {
    static constexpr std::array<const char*, 4> placeColors{"coverage-1", "coverage-2", "coverage-3", "coverage-4"};
    std::vector<CoverageSegment> segments;
    std::size_t placesMade = 0;
    for (const auto& band : verdict.bands()) {
        CoverageSegment segment{band.id, band.bytes, {}, std::nullopt, {}, SegmentTexture::solid};
        switch (band.ground.kind()) {
            case CoverageBand::Ground::Kind::place:
                segment.label = title(band.ground.category());
                segment.category = band.ground.category();
                segment.color = SegmentColor::named(placeColors[std::min<std::size_t>(placesMade, 3)]);
                ++placesMade;
                break;
            case CoverageBand::Ground::Kind::smallerPlaces:
                segment.label = formatNumber(band.ground.count(), 0) + " smaller places";
                segment.color = SegmentColor::named(placeColors.back());
                break;
            case CoverageBand::Ground::Kind::notLookedAt:
                segment.label = "not looked at yet";
                segment.color = SegmentColor::named("surface-fill");
                segment.texture = SegmentTexture::hatched;
                break;
        }
        segments.push_back(std::move(segment));
    }
    return segments;
}

std::string coverageSummary(const DiskHomeVerdict& verdict) {
    return "What Vantry can see. " + verdict.coverageSentence();
}

}  // namespace vantry
