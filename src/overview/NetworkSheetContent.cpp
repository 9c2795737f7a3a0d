#include "overview/MetricSheetBuilders.h"

#include "base/CountWording.h"

#include <algorithm>
#include <cmath>

namespace vantry {

std::string rateText(double v, const std::string& locale) {
    if (!std::isfinite(v)) return "\u2014";
    const auto [number, unit] = rateParts(v, locale);
    return number + " " + unit;
}

MetricSheetContent networkContent(const MetricTile& tile, const NetworkSheetReadings& in) {
    const auto total = [](const AppBandwidth& app) { return app.downBps + app.upBps; };
    std::vector<const AppBandwidth*> active;
    for (const auto& app : in.usage)
        if (total(app) > 0) active.push_back(&app);
    std::ranges::stable_sort(active, [&](const AppBandwidth* a, const AppBandwidth* b) { return total(*a) > total(*b); });
    const auto n = static_cast<std::int64_t>(active.size());

    MetricSheetContent content;
    content.cause = n > 0 ? formatCountMessage("{count, plural, one {# app is using the connection} other {# apps are "
                                               "using the connection}}",
                                               n, in.locale)
                          : "Nothing is using the connection";
    content.consequence = "Apps talk to the internet in the background all the time. This is here so you can see "
                          "which ones, not because any of it is wrong.";
    content.chart = MetricSheetContent::Chart{.label = "In and out",
                                              .instrument = tile.instrument,
                                              .value = rateText(in.downBps, in.locale) + " in",
                                              .ceiling = rateText(in.upBps, in.locale) + " out",
                                              .axis = axisLabels(in.netDownSamples, 2),
                                              .marked = std::nullopt,
                                              .legend = "Solid above the line is coming in. Dashed below is going out."};
    content.breakdownLabel = "Who is talking";
    for (std::size_t i = 0; i < std::min<std::size_t>(active.size(), 4); ++i) {
        const AppBandwidth& app = *active[i];
        content.breakdown.push_back({app.id, app.name, rateText(total(app), in.locale), std::nullopt, false});
    }
    content.subjectLabel = "Using the most";
    if (!active.empty()) {
        const AppBandwidth& top = *active.front();
        MetricSheetContent::Subject subject;
        subject.title = top.name + " at " + rateText(total(top), in.locale);
        if (top.pids.size() > 1) subject.detail = "Across " + std::to_string(top.pids.size()) + " processes.";
        subject.iconPath = top.bundlePath;
        content.subject = std::move(subject);
    }
    content.about = "This watches how much your computer is sending and receiving, and which apps are doing it. It "
                    "does not look at what is being sent. Nothing is broken.";
    content.provenance = "/proc/net/dev · sock_diag · read-only";
    content.linkTitle = "Show the network";
    return content;
}

}  // namespace vantry
