#include "overview/MetricSheetBuilders.h"

#include <algorithm>

namespace vantry {

namespace {

// The processes of `pids` as the scan recorded them; one without a start
// time is left out, since nothing may act on it.
std::vector<ProcessToken> tokensOf(const AppUsage& app, const std::vector<std::int32_t>& pids) {
    std::vector<ProcessToken> tokens;
    for (std::int32_t pid : pids) {
        auto found = std::find(app.pids.begin(), app.pids.end(), pid);
        if (found == app.pids.end()) continue;
        const auto index = static_cast<std::size_t>(found - app.pids.begin());
        const std::uint64_t start = index < app.startTimes.size() ? app.startTimes[index] : 0;
        if (start != 0) tokens.push_back({pid, start});
    }
    return tokens;
}

std::optional<MetricSheetContent::Subject> holder(const std::vector<ConsumerRanking::Item>& ranking,
                                                  const std::string& locale) {
    const ConsumerRanking::Item* top = nullptr;
    for (const auto& item : ranking)
        if (!top || item.residentGB > top->residentGB) top = &item;
    if (!top) return std::nullopt;

    MetricSheetContent::Subject subject;
    subject.title = top->app.name + " is holding " + formatSizeGB(top->residentGB, locale);
    if (auto hint = top->subtitle(); hint && !hint->empty()) subject.detail = *hint;
    if (!top->app.bundlePath.empty()) subject.iconPath = top->app.bundlePath;
    // Paused processes can always be resumed: the scan never counts them as
    // pausable, so an app paused whole would otherwise lose its way back.
    if (!top->pausedPids.empty()) {
        auto tokens = tokensOf(top->app, top->pausedPids);
        if (tokens.empty()) return subject;
        subject.actionLabel = "Resume";
        subject.action = MetricSheetActions::Resume{std::move(tokens)};
    } else if (!top->pausablePids.empty()) {
        auto tokens = tokensOf(top->app, top->pausablePids);
        if (tokens.empty()) return subject;
        subject.actionLabel = "Pause";
        subject.action = MetricSheetActions::Pause{std::move(tokens)};
    }
    return subject;
}

}  // namespace

MetricSheetContent memoryContent(const MetricTile& tile, const MemorySheetReadings& in) {
    const Snapshot& m = in.memory;
    const std::string& locale = in.locale;
    const double used = m.inUseGB();
    const double other = used - (m.appGB + m.wiredGB + m.compressedGB);
    const std::string total = formatSizeGB(m.totalGB, locale);

    MetricSheetContent content;
    if (m.swapUsedGB > 0.05) {
        content.cause = "Your computer ran out of room to work in";
        content.consequence = "It is keeping the overflow on the disk instead, which is far slower to read. That is "
                              "why things feel sluggish.";
    } else if (m.pressureLevel == MemoryPressureLevel::warn || m.pressureLevel == MemoryPressureLevel::critical) {
        // Critical pressure with nothing on the disk yet is tight, never roomy.
        content.cause = "Memory is getting tight";
        content.consequence = "Nothing has been pushed to the disk yet. Closing something you are not using would "
                              "keep it that way.";
    } else {
        content.cause = "There is room to work in";
        content.consequence = "The system fills memory it is not short of on purpose, so a high figure here is "
                              "normal and not something to fix.";
    }

    content.chart = MetricSheetContent::Chart{.label = "Memory in use",
                                              .instrument = tile.instrument,
                                              .value = formatSizeGB(used, locale),
                                              .ceiling = "of " + total,
                                              .axis = axisLabels(in.memUsedSamples, 2),
                                              .marked = std::nullopt,
                                              .legend = "The line across the top is all " + total + " of it."};

    content.breakdownLabel = "Where it went";
    content.breakdown = {
        {"app", "Apps you are running", formatSizeGB(m.appGB, locale), std::nullopt, false},
        {"wired", "Held by the system itself", formatSizeGB(m.wiredGB, locale), std::nullopt, false},
        {"compressed", "Squeezed smaller to fit", formatSizeGB(m.compressedGB, locale), std::nullopt, false},
    };
    if (other > 0.05)
        content.breakdown.push_back({"other", "Everything else", formatSizeGB(other, locale), std::nullopt, false});
    if (m.swapUsedGB > 0.005)
        content.breakdown.push_back({"swap", "Written to the disk", formatSizeGB(m.swapUsedGB, locale),
                                     "Traffic, not memory. It is not part of the " + formatSizeGB(used, locale) +
                                         " above.",
                                     true});

    content.subjectLabel = "Who is holding it";
    content.subject = holder(in.ranking, locale);
    content.about = "This watches how much room your computer has to work in. Past the " + total +
                    " installed, the overflow goes to the disk, which is much slower to read. Nothing is broken.";
    content.provenance = "/proc/meminfo · /proc/pressure/memory · read-only";
    content.linkTitle = "Show what's running";
    return content;
}

}  // namespace vantry
