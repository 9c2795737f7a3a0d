#include "network/TrafficStackedSeries.h"

#include "ui/SmoothSparklineTimeline.h"

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

double stacked(const TrafficStackedSeries::Sample& sample, const std::vector<std::string>& appIDs, std::size_t upTo) {
    double total = 0;
    for (std::size_t k = 0; k <= upTo && k < appIDs.size(); ++k) {
        const auto found = sample.rates.find(appIDs[k]);
        if (found != sample.rates.end()) total += found->second;
    }
    return total;
}

}  // namespace

void TrafficStackedSeries::seed(const std::vector<std::string>& appIDs,
                                const std::map<std::string, std::vector<double>>& histories, double now) {
    if (!samples_.empty()) return;
    std::vector<const std::pair<const std::string, std::vector<double>>*> seeded;
    for (const auto& id : appIDs) {
        const auto found = histories.find(id);
        if (found != histories.end() && found->second.size() > 1) seeded.push_back(&*found);
    }
    if (seeded.empty()) return;
    std::size_t n = seeded.front()->second.size();
    for (const auto* entry : seeded) n = std::min(n, entry->second.size());
    lastT_ = now;
    headFrom_ = now;
    settled_ = true;
    for (std::size_t i = 0; i < n; ++i) {
        Sample sample;
        sample.t = now - 2.0 * static_cast<double>(n - 1 - i);
        for (const auto* entry : seeded) sample.rates[entry->first] = entry->second[entry->second.size() - n + i];
        samples_.push_back(std::move(sample));
    }
}

double TrafficStackedSeries::head(double now, bool settled) const {
    if (settled || tau_ <= 0) return lastT_;
    return lastT_ - (lastT_ - headFrom_) * std::exp(-(now - lastT_) / tau_);
}

// head(now) = lastT - (lastT - headFrom) * exp(-(now - lastT) / tau), solved for now.
std::optional<double> TrafficStackedSeries::headReaches(double t) const {
    if (settled_ || tau_ <= 0) return std::nullopt;
    const double gap = lastT_ - headFrom_;
    const double left = lastT_ - t;
    if (!(left > 0) || !(gap > 0)) return std::nullopt;
    if (left >= gap) return lastT_;  // already there at the sample
    return lastT_ - tau_ * std::log(left / gap);
}

void TrafficStackedSeries::ingest(const std::vector<AppBandwidth>& usage, double now, double window) {
    headFrom_ = lastT_ != 0 ? head(now) : now;
    lastT_ = now;
    settled_ = false;
    ++dataStamp_;
    Sample sample;
    sample.t = now;
    for (const AppBandwidth& app : usage) sample.rates[app.id] = app.downBps + app.upBps;  // the later record wins
    samples_.push_back(std::move(sample));
    const double cutoff = now - window - kTrimSlack;
    const auto first = std::find_if(samples_.begin(), samples_.end(), [&](const Sample& s) { return s.t >= cutoff; });
    samples_.erase(samples_.begin(), first);
    samples_ = thin(std::move(samples_), kThinLimit);
}

std::vector<TrafficStackedSeries::Sample> TrafficStackedSeries::thin(std::vector<Sample> samples, std::size_t limit) {
    if (samples.size() <= 2 * limit) return samples;
    const std::size_t stride = (samples.size() + limit - 1) / limit;
    if (stride < 2) return samples;
    std::vector<Sample> kept;
    for (std::size_t i = 0; i < samples.size(); i += stride) kept.push_back(samples[i]);
    if (kept.back().t != samples.back().t) kept.push_back(samples.back());
    return kept;
}

double TrafficStackedSeries::peak(const std::vector<std::string>& appIDs) const {
    double top = 0;
    for (const Sample& sample : samples_) top = std::max(top, stacked(sample, appIDs, appIDs.size()));
    return top > 1.0 ? top : 1.0;
}

std::vector<TrafficStackedSeries::Band> TrafficStackedSeries::bands(const std::vector<std::string>& appIDs,
                                                                   double window, double w, double h, double now,
                                                                   bool settled) const {
    std::vector<Band> out;
    if (samples_.size() < 2 || appIDs.empty() || !(window > 0)) return out;
    const double right = head(now, settled);
    const double left = right - window;
    const double top = peak(appIDs);
    for (std::size_t k = appIDs.size(); k-- > 0;) {
        std::vector<SmoothSparklineTimeline::Point> points;
        points.reserve(samples_.size());
        for (const Sample& sample : samples_) {
            const double c = stacked(sample, appIDs, k);
            const double v = c > 0 ? std::min(c / top, 1.0) : 0.0;
            points.push_back({w * (sample.t - left) / window, h - (h - 2) * v - 1});
        }
        Outline outline = monotonePath(points);
        outline.lineTo({points.back().x, h});
        outline.lineTo({points.front().x, h});
        outline.close();
        out.push_back({appIDs[k], std::move(outline)});
    }
    return out;
}

}  // namespace vantry
