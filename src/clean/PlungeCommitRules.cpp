#include "clean/PlungeCommitRules.h"

#include "clean/SmartPlungeGroup.h"
#include "files/DiskFormat.h"
#include "ui/ValueFormatting.h"

#include <algorithm>

namespace vantry::PlungeCommitRules {

std::vector<CleanFinding> plungeFindings(const std::vector<CleanFinding>& findings, const SmartPlungeLedger& ledger) {
    std::vector<CleanFinding> kept;
    for (const CleanFinding& finding : findings) {
        const auto group = smartPlungeGroup(finding.target);
        if (!group) continue;
        if (ledger.groups && !ledger.groups->contains(*group)) continue;
        kept.push_back(finding);
    }
    return kept;
}

Stage stage(bool hasService, bool isCleaning, bool committed, const std::optional<CleanReceipt>& lastReceipt,
            const std::optional<CleanReceipt>& receiptAtCommit) {
    if (hasService && isCleaning) return Stage::cleaning;
    if (committed && hasService && lastReceipt && lastReceipt != receiptAtCommit) return Stage::done;
    return Stage::review;
}

std::string doneDetail(const CleanReceipt& receipt, double freeGB) {
    const std::int64_t total = std::max<std::int64_t>(receipt.freedBytes() + receipt.trashedBytes(), 0);
    const std::string amount = diskByteFormatter().string(total);
    if (freeGB > 0) return amount + " cleared · " + formatSizeGB(freeGB) + " free now";
    return amount + " cleared";
}

std::string cleaningDetail(int cleaned, int total) {
    return std::to_string(cleaned) + " of " + std::to_string(total) + " cleared";
}

}  // namespace vantry::PlungeCommitRules
