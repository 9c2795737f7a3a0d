#pragma once

#include "clean/CleanTarget.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// How long a clean scan takes, from the recorded duration of each target's
// detector, packed longest-first into parallel lanes.
struct ScanDurationEstimate {
    std::map<CleanTarget, double> recorded;  // seconds per target that has a record

    struct RunningTarget {
        CleanTarget target = CleanTarget::trash;
        double elapsed = 0;  // seconds since its detector started
        friend bool operator==(const RunningTarget&, const RunningTarget&) = default;
    };

    // The whole scan in `lanes` lanes; nothing with no lanes, no targets, or
    // fewer than half of the targets recorded.
    std::optional<double> totalSeconds(const std::vector<CleanTarget>& targets, int lanes) const;
    // What is left while `running` run and `pending` wait: one lane per
    // running target; nothing when a running target has no record or fewer
    // than half are recorded; 0 when nothing runs or waits.
    std::optional<double> remainingSeconds(const std::vector<RunningTarget>& running,
                                           const std::vector<CleanTarget>& pending) const;

    friend bool operator==(const ScanDurationEstimate&, const ScanDurationEstimate&) = default;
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
std::optional<LocalizableText> remainingText(std::optional<double> seconds);
}  // namespace ScanDurationWording

}  // namespace vantry
