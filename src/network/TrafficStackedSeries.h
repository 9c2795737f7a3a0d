#pragma once

#include "network/AppBandwidth.h"
#include "ui/Outline.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The samples behind the stacked traffic chart and its sliding time axis,
// in seconds of a monotonic clock. Each new per-app usage list is one sample
// of every app's download-plus-upload rate; the time at the right edge (the
// head) eases towards the newest sample with time constant `tau` and rests
// on it once settled. Samples older than the window plus 4 s are dropped,
// and above 1,200 they are thinned to every n-th.
class TrafficStackedSeries {
public:
    struct Sample {
        double t = 0;
        std::map<std::string, double> rates;
        friend bool operator==(const Sample&, const Sample&) = default;
    };

    explicit TrafficStackedSeries(double tau = 0.3) : tau_(tau) {}

    // From the rate histories (newest last) of the charted apps, when the
    // chart has no samples: the newest values of those with more than one,
    // cut to the shortest, aligned 2 s apart ending at `now`. Settled.
    void seed(const std::vector<std::string>& appIDs, const std::map<std::string, std::vector<double>>& histories,
              double now);
    // A new usage list at `now`; the window is the chart's span.
    void ingest(const std::vector<AppBandwidth>& usage, double now, double window);
    // The settle wait ran out.
    void settle() { settled_ = true; }

    double head(double now, bool settled) const;
    double head(double now) const { return head(now, settled_); }
    // When the gliding head reaches `t` on its way to the newest sample;
    // nothing when it never does (settled, or `t` at or past the newest).
    std::optional<double> headReaches(double t) const;

    // The bands for a w × h area at `now`, top band first (the order they are
    // painted in): the outline of each app's cumulative curve closed down to
    // the bottom edge, and the app id. Empty below two samples or without apps.
    struct Band {
        std::string appID;
        Outline outline;
    };
    std::vector<Band> bands(const std::vector<std::string>& appIDs, double window, double w, double h, double now,
                            bool settled) const;
    // The scale: the largest stacked total of the charted apps, at least 1.
    double peak(const std::vector<std::string>& appIDs) const;

    // Every n-th sample and the newest when there are more than 2 × limit.
    static std::vector<Sample> thin(std::vector<Sample> samples, std::size_t limit);

    const std::vector<Sample>& samples() const { return samples_; }
    double lastT() const { return lastT_; }
    bool settled() const { return settled_; }
    std::int64_t dataStamp() const { return dataStamp_; }

    static constexpr std::size_t kThinLimit = 600;
    static constexpr double kTrimSlack = 4;

private:
    double tau_;
    std::vector<Sample> samples_;
    double lastT_ = 0;
    double headFrom_ = 0;
    bool settled_ = true;
    std::int64_t dataStamp_ = 0;
};

}  // namespace vantry
