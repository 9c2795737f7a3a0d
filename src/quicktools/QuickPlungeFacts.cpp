#include "quicktools/QuickPlungeFacts.h"

#include "base/RawEnum.h"
#include "clean/SmartPlungePolicy.h"
#include "ui/RelativeDateFormatting.h"
#include "ui/ValueFormatting.h"

namespace vantry::QuickPlungeFacts {

std::map<SmartPlungeGroup, std::int64_t> sizesByGroup(const std::optional<CleanScanSnapshot>& snapshot) {
    std::map<SmartPlungeGroup, std::int64_t> sizes;
    if (!snapshot) return sizes;
    for (const CleanFinding& finding : snapshot->findings) {
        if (const auto group = smartPlungeGroup(finding.target)) sizes[*group] += finding.bytes;
    }
    return sizes;
}

std::vector<SmartPlungeGroup> shownGroups(const std::map<SmartPlungeGroup, std::int64_t>& sizes) {
    using enum SmartPlungeGroup;
    if (sizes.empty()) return {rebuilt, browsers, logs, leftovers};
    std::vector<SmartPlungeGroup> shown;
    for (SmartPlungeGroup group : allCases<SmartPlungeGroup>()) {
        const auto found = sizes.find(group);
        if (found != sizes.end() && found->second > 0) shown.push_back(group);
    }
    return shown;
}

bool allows(const SmartPlungeLedger& ledger, SmartPlungeGroup group) {
    return !ledger.groups || ledger.groups->contains(group);
}

std::optional<std::string> rightNowTotal(const SmartPlungeLedger& ledger,
                                         const std::map<SmartPlungeGroup, std::int64_t>& sizes) {
    std::int64_t total = 0;
    for (SmartPlungeGroup group : shownGroups(sizes)) {
        if (!allows(ledger, group)) continue;
        if (const auto found = sizes.find(group); found != sizes.end()) total += found->second;
    }
    if (total <= 0) return std::nullopt;
    return size(total);
}

std::string size(std::int64_t bytes) { return byteCountFormatter().string(bytes); }

std::string rhythmExplanation(SmartPlungeSchedule schedule) {
    if (schedule == SmartPlungeSchedule::off) {
        return "Quick Plunge only runs when you press it. Pick a rhythm and Vantry will do it for you.";
    }
    return "A " + cadenceWord(schedule) + " run happens quietly in the background. If there's less than " +
           size(SmartPlungePolicy::floorBytes) + " to clear, it skips, so you'll never be interrupted over nothing.";
}

std::string receiptLine(const SmartPlungeLedger& ledger, Date now) {
    if (!ledger.lastRunAt) return "It hasn't run yet. Press Quick Plunge and it will leave a receipt.";
    return "Last time it ran it freed " + size(ledger.lastFreedBytes) + ", " +
           formatRelativeDate(*ledger.lastRunAt, now, RelativeDatePresentation::named);
}

std::optional<std::string> regrownLine(const SmartPlungeLedger& ledger) {
    if (!ledger.lastRegrownBytes || *ledger.lastRegrownBytes < 1) return std::nullopt;
    return size(*ledger.lastRegrownBytes) +
           " of that has come back since. That's meant to happen, and it is why this is worth running again.";
}

}  // namespace vantry::QuickPlungeFacts
