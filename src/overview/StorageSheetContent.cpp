#include "overview/MetricSheetBuilders.h"

#include <algorithm>

namespace vantry {

MetricSheetContent storageContent(const MetricTile& tile, const StorageSheetReadings& in) {
    const std::string& locale = in.locale;
    const bool nearlyFull = in.diskTotalGB <= 0 || in.diskFreeGB / in.diskTotalGB < 0.1;

    MetricSheetContent content;
    if (nearlyFull) {
        content.cause = "The disk is nearly full";
        content.consequence = "Below about a tenth free, the system runs out of room for its own temporary files and "
                              "everything slows down.";
    } else {
        content.cause = "There is space to work with";
        content.consequence = formatSizeGB(in.diskFreeGB, locale) + " is free.";
    }
    content.chart = MetricSheetContent::Chart{.label = "Disk in use",
                                              .instrument = tile.instrument,
                                              .value = formatSizeGB(in.diskUsedGB, locale),
                                              .ceiling = "of " + formatSizeGB(in.diskTotalGB, locale),
                                              .axis = {},
                                              .marked = std::nullopt,
                                              .legend = "Largest first, with free space as the last band."};

    std::vector<const StorageSegment*> segments;
    for (const auto& segment : in.segments)
        if (segment.sizeGB > 0) segments.push_back(&segment);
    std::ranges::stable_sort(segments, [](auto* a, auto* b) { return a->sizeGB > b->sizeGB; });
    content.breakdownLabel = "What is on it";
    for (std::size_t i = 0; i < std::min<std::size_t>(segments.size(), 4); ++i)
        content.breakdown.push_back(
            {segments[i]->id, segments[i]->label, formatSizeGB(segments[i]->sizeGB, locale), std::nullopt, false});
    content.breakdown.push_back({"free", "Free", formatSizeGB(in.diskFreeGB, locale), std::nullopt, false});

    if (in.cleanableGB >= 0.05) {
        content.subjectLabel = "Space you can free";
        content.subject = MetricSheetContent::Subject{
            .title = formatSizeGB(in.cleanableGB, locale) + " you can free",
            .detail = "Caches and logs. Your computer makes them again when it needs them.",
            .iconPath = std::nullopt,
            .actionLabel = "Review",
            .action = MetricSheetActions::Navigate{DesktopSection::disk}};
    }
    content.about = "This watches how much of the disk is spoken for. Some of what looks used is space the system "
                    "will hand back the moment you need it, so the free figure is usually better than it looks. "
                    "Nothing is broken.";
    content.provenance = "statfs · disk scan · read-only";
    content.linkTitle = "Show the disk";
    return content;
}

}  // namespace vantry
