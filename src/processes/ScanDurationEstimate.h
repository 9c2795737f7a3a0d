#pragma once

#include "removal/CleanTarget.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

class PreferenceDomain;

// How long a clean scan takes, from the usual duration of each target's
// detector (the median of the last five scans), packed longest-first into
// parallel lanes. Only finite durations of 0 or more ever enter it.
class ScanDurationEstimate {
public:
    using Durations = std::map<CleanTarget, double>;

    struct RunningTarget {
        CleanTarget target = CleanTarget::trash;
        double elapsed = 0;  // seconds since its detector started
        friend bool operator==(const RunningTarget&, const RunningTarget&) = default;
    };

    // The defaults key of the stored history.
    static constexpr const char* kHistoryKey = "vantry.clean.scanDurations";
    static constexpr std::size_t kKeptScans = 5;

    ScanDurationEstimate() = default;
    // Keeps only the entries that are finite and 0 or more.
    ScanDurationEstimate(const Durations& durations);

    const Durations& recorded() const { return recorded_; }
    bool hasRecords() const { return !recorded_.empty(); }

    // The value when it is finite and 0 or more, else 0.
    static double sanitized(double seconds);

    // Appends one finished scan's durations to the stored history, keeping
    // the last five; writes nothing when no duration is usable.
    static void record(const Durations& durations, PreferenceDomain& defaults);
    // The stored scans, oldest first; unknown targets and unusable values
    // are dropped (a scan left with none stays, empty). Undecodable data
    // reads as no history and stays stored until the next record.
    static std::vector<Durations> loadHistory(const PreferenceDomain& defaults);
    // The median duration of each target over the history.
    static ScanDurationEstimate fromHistory(const std::vector<Durations>& history);

    // The whole scan in `lanes` lanes; nothing with no lanes, no targets, or
    // fewer than half of the targets recorded.
    std::optional<double> total(const std::vector<CleanTarget>& targets, int lanes) const;
    // What is left while `running` run and `waiting` wait: one lane per
    // running target; nothing when a running target has no record or fewer
    // than half are recorded; 0 when nothing runs or waits.
    std::optional<double> remaining(const std::vector<RunningTarget>& running,
                                    const std::vector<CleanTarget>& waiting) const;

    friend bool operator==(const ScanDurationEstimate&, const ScanDurationEstimate&) = default;

private:
    Durations recorded_;
};

// The progress shown while a clean scan runs: it never moves back, rests at
// 0.97 until every detector has finished, and only then reaches 1.
struct ScanFractionRatchet {
    static constexpr double ceiling = 0.97;

    double highest = 0;

    // elapsed / (elapsed + remaining) when a remaining time is known, else
    // elapsed / expected, else the fallback; clamped to [0, 1], 0 when not a number.
    static double fraction(std::optional<double> remaining, std::optional<double> expected, double elapsed,
                           double fallback);
    void advance(std::optional<double> remaining, std::optional<double> expected, bool finished, double elapsed,
                 double fallback);

    friend bool operator==(const ScanFractionRatchet&, const ScanFractionRatchet&) = default;
};

// A localisable text: the key (the English text, "%lld" for the number) and
// its one whole-number argument when it has one.
struct LocalizableText {
    std::string key;
    std::optional<std::int64_t> argument;

    // The English text with the argument filled in.
    std::string english() const;
    friend bool operator==(const LocalizableText&, const LocalizableText&) = default;
};

namespace ScanDurationWording {
// "Nearly done" under 8 s, "About N seconds left" (to 5 s) under 90 s,
// "About N minutes left" beyond; nothing for an absent or non-finite time.
std::optional<LocalizableText> text(std::optional<double> seconds);
}  // namespace ScanDurationWording

}  // namespace vantry
