#include "overview/MetricSheetContent.h"

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

// The page a plain sheet's link names; restart, updates and permissions have none.
std::optional<DesktopSection> plainSection(MetricDomain domain) {
    switch (domain) {
        case MetricDomain::wifi: return DesktopSection::network;
        case MetricDomain::devices: return DesktopSection::devices;
        case MetricDomain::photos:
        case MetricDomain::trash:
        case MetricDomain::downloads: return DesktopSection::disk;
        default: return std::nullopt;
    }
}

}  // namespace

MetricSheetContent plainContent(const MetricTile& tile) {
    MetricSheetContent content;
    content.cause = tile.verdict;
    content.consequence = tile.subject ? tile.subject->name : std::string();
    content.about = "Vantry reads this every time you open the Overview.";
    content.provenance = "Read from the system.";
    if (auto section = plainSection(tile.domain)) content.linkTitle = "Open " + std::string(title(*section));
    return content;
}

std::vector<std::string> axisLabels(std::int64_t samples, double secondsPerSample) {
    const double count = static_cast<double>(std::max<std::int64_t>(samples, 1));
    const double minutes = std::round(secondsPerSample * count / 60);
    std::string oldest = "JUST NOW";
    if (std::isfinite(minutes) && minutes >= 1)
        oldest = std::to_string(static_cast<long long>(minutes)) + " MIN AGO";
    return {oldest, "NOW"};
}

std::optional<DesktopSection> metricSheetDestination(MetricDomain domain, bool networkEnabled) {
    switch (domain) {
        case MetricDomain::storage:
        case MetricDomain::photos:
        case MetricDomain::trash:
        case MetricDomain::downloads: return DesktopSection::disk;
        case MetricDomain::speed: return DesktopSection::appsRunning;
        case MetricDomain::battery:
        case MetricDomain::devices: return DesktopSection::devices;
        case MetricDomain::wifi:
        case MetricDomain::network:
            if (networkEnabled) return DesktopSection::network;
            return std::nullopt;
        // Temperature, backup and awake name "Show system details", but no
        // page of the window shows more of them: no link.
        default: return std::nullopt;
    }
}

}  // namespace vantry
