#pragma once

#include "clean/CleanFinding.h"
#include "clean/CleanReceipt.h"
#include "clean/SmartPlungeLedger.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The quick clean of the scheduled clean's groups, committed from one sheet:
// which findings it lists, which stage it shows and what its done line says.
namespace PlungeCommitRules {

// The findings of the enabled groups (every group when the ledger names
// none), in the snapshot's order.
std::vector<CleanFinding> plungeFindings(const std::vector<CleanFinding>& findings, const SmartPlungeLedger& ledger);

enum class Stage { review, cleaning, done };
// Cleaning while the service cleans; done once committed and the service
// holds a receipt other than the one it held when the user committed (an
// older receipt is never this clean's result); the review otherwise.
Stage stage(bool hasService, bool isCleaning, bool committed, const std::optional<CleanReceipt>& lastReceipt,
            const std::optional<CleanReceipt>& receiptAtCommit);

// "<amount> cleared · <free> free now", or "<amount> cleared" without a free
// space reading; the amount is what was freed and moved to the Trash.
std::string doneDetail(const CleanReceipt& receipt, double freeGB);
// "<n> of <total> cleared".
std::string cleaningDetail(int cleaned, int total);

}  // namespace PlungeCommitRules

}  // namespace vantry
