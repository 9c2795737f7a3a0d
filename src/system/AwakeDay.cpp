/*
 * Turns sleep events and assertion holds into per-hour records of how long the machine was awake
 * and who held it awake. hours drives the work: it groups the holds by holder, walks the day hour
 * by hour, measures awake and held time in each window, and scales the holders' shares to fit the
 * awake time. heldHours and awakeAllNight then summarise its records. Nothing is kept between
 * calls.
 */
#include "system/AwakeDay.h"

#include "system/CalendarMath.h"

#include <algorithm>

namespace vantry::AwakeDay {

namespace {

double seconds(Date::duration span) { return std::chrono::duration<double>(span).count(); }

}  // namespace

std::vector<Stretch> stretches(const std::vector<AssertionHold>& holds) {
    std::vector<Stretch> ranges;
    // Empty and reversed holds are dropped here, so each range that goes into the merge has a
    // positive length.
    for (const auto& hold : holds)
        if (hold.from < hold.to) ranges.push_back({hold.from, hold.to});
    std::stable_sort(ranges.begin(), ranges.end(), [](const Stretch& a, const Stretch& b) { return a.lower < b.lower; });
    std::vector<Stretch> merged;
    for (const auto& range : ranges) {
        // Sorted by start, a range can only meet the last merged one. The strict comparison joins
        // ranges that touch: 1-3 and 3-5 become 1-5. A range lying inside the last one changes
        // nothing.
        if (merged.empty() || range.lower > merged.back().upper) {
            merged.push_back(range);
        } else if (range.upper > merged.back().upper) {
            merged.back().upper = range.upper;
        }
    }
    return merged;
}

std::vector<Holder> holders(const std::vector<AssertionHold>& holds,
                            const std::map<std::string, std::string>& bundlePaths) {
    // The maps sort by key, so this list keeps the order in which holders first appear; it later
    // settles ties between equal shares.
    std::vector<std::string> order;
    std::map<std::string, Holder> byKey;
    std::map<std::string, std::vector<AssertionHold>> holdsByKey;
    for (const auto& hold : holds) {
        std::string key;
        std::optional<std::string> path;
        if (auto found = bundlePaths.find(hold.process); found != bundlePaths.end()) {
            key = found->second;
            path = found->second;
        } else {
            // The prefix keeps a process without a known path apart from the path keys. Processes
            // that map to one path share a holder, which carries the name of the first one seen.
            key = "process:" + hold.process;
        }
        if (!byKey.contains(key)) {
            order.push_back(key);
            byKey[key] = Holder{path, hold.process, {}};
        }
        holdsByKey[key].push_back(hold);
    }
    std::vector<Holder> result;
    for (const auto& key : order) {
        auto holder = byKey[key];
        holder.stretches = stretches(holdsByKey[key]);
        result.push_back(std::move(holder));
    }
    return result;
}

double awakeSeconds(const std::vector<SleepEvent>& sortedEvents, Date start, Date end) {
    bool awake = true;  // until the log says otherwise
    for (const auto& event : sortedEvents) {
        // The last event at or before the start sets the opening state. The second loop skips
        // those same events, so an event exactly at the start counts once.
        if (event.at > start) break;
        awake = event.kind == SleepEvent::Kind::woke;
    }
    double total = 0;
    Date cursor = start;
    for (const auto& event : sortedEvents) {
        if (event.at <= start) continue;
        if (event.at >= end) break;
        // Time is added only when a waking span closes. In a window of 3600 seconds with sleep at
        // 600 and a wake at 3000, 600 is added at the sleep and 600 after the loop, giving 1200.
        if (awake) total += seconds(event.at - cursor);
        cursor = event.at;
        awake = event.kind == SleepEvent::Kind::woke;
    }
    if (awake) total += seconds(end - cursor);
    return total;
}

double heldSeconds(const std::vector<Stretch>& stretches, Date start, Date end) {
    // The binary search needs the upper bounds in ascending order, which holds for merged
    // stretches but not for raw holds.
    auto first = std::partition_point(stretches.begin(), stretches.end(),
                                      [&](const Stretch& stretch) { return stretch.upper <= start; });
    double total = 0;
    for (auto it = first; it != stretches.end() && it->lower < end; ++it) {
        auto overlap = std::min(it->upper, end) - std::max(it->lower, start);
        if (overlap > Date::duration::zero()) total += seconds(overlap);
    }
    return total;
}

std::optional<std::vector<AwakeHour>> hours(const PowerLogReading& reading, Date now, const icu::Calendar& calendar,
                                            const std::map<std::string, std::string>& bundlePaths) {
    if (!reading.oldest) return std::nullopt;
    auto dayStart = startOfDay(now, calendar);
    auto events = reading.events;
    // awakeSeconds stops at the first event past its window, so unsorted events would be missed.
    std::stable_sort(events.begin(), events.end(), [](const SleepEvent& a, const SleepEvent& b) { return a.at < b.at; });
    auto allHolders = holders(reading.holds, bundlePaths);

    std::vector<AwakeHour> result;
    if (!dayStart) return result;
    for (int hour = 0; hour < 24; ++hour) {
        auto start = addingToDate(*dayStart, UCAL_HOUR_OF_DAY, hour, calendar);
        auto hourEnd = start ? addingToDate(*start, UCAL_HOUR_OF_DAY, 1, calendar) : std::nullopt;
        if (!start || !hourEnd) continue;
        Date windowEnd = std::min(now, *hourEnd);
        // An hour that begins before the oldest log entry is unknown even if the log covers part
        // of it. Past this test the window has a positive length, so the division by span is
        // sound. At 14:20, hour 14 gets a window of 1200 seconds and hour 15 is unknown.
        if (*start >= windowEnd || *start < *reading.oldest) {
            result.push_back({hour, 0, {}, false});
            continue;
        }
        double span = seconds(windowEnd - *start);
        double ratio = awakeSeconds(events, *start, windowEnd) / span;
        AwakeHour record{hour, std::clamp(ratio, 0.0, 1.0), {}, true, span};
        if (span > 0 && ratio > 0) {
            struct Kept {
                const Holder* holder;
                double share;
            };
            std::vector<Kept> kept;
            double total = 0;
            for (const auto& holder : allHolders) {
                double share = std::min(heldSeconds(holder.stretches, *start, windowEnd) / span, 1.0);
                if (share > 0) {
                    kept.push_back({&holder, share});
                    total += share;
                }
            }
            // Holders can overlap, so their shares may add up to more than the awake ratio. With a
            // ratio of 0.5 and shares of 0.6 and 0.4, the scale is 1.0 and they become 0.3 and
            // 0.2, together 0.5. When the total is below the ratio, the shares stay as measured.
            double scale = std::max(ratio, total);
            if (scale > 0) {
                // Holders without a path are left out only now, after counting towards the total,
                // so their part of the hour is not handed to the others.
                std::vector<Kept> listed;
                for (const auto& entry : kept)
                    if (entry.holder->path) listed.push_back(entry);
                std::stable_sort(listed.begin(), listed.end(),
                                 [](const Kept& a, const Kept& b) { return a.share > b.share; });
                if (listed.size() > 4) listed.resize(4);
                for (const auto& entry : listed)
                    record.holders.push_back({*entry.holder->path, entry.holder->name, ratio * entry.share / scale});
            }
        }
        result.push_back(std::move(record));
    }
    return result;
}

std::map<std::string, double> heldHours(const std::vector<AwakeHour>& hours) {
    std::map<std::string, double> totals;
    for (const AwakeHour& hour : hours) {
        if (!hour.known) continue;
        // A fraction of 0.5 in an hour with 1200 seconds so far adds 0.5 * 1200 / 3600, about 0.17
        // hours.
        for (const AwakeHour::Share& share : hour.holders) totals[share.id] += share.fraction * hour.seconds / 3600.0;
    }
    return totals;
}

bool awakeAllNight(const std::vector<AwakeHour>& hours) {
    int night = 0;
    for (const auto& hour : hours) {
        if (hour.hour < 0 || hour.hour > 5 || !hour.known) continue;
        if (hour.awake < 0.9) return false;
        ++night;
    }
    // Unknown hours were skipped without counting, so a night with one of them stops at 5 and
    // fails here.
    return night == 6;
}

}  // namespace vantry::AwakeDay
