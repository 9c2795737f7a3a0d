#pragma once

#include "checkup/CheckID.h"
#include "checkup/CheckupReport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantry {

// Whether a finished report adds up: every registered check ran or was left
// out, never both and never twice, and no result claims space nothing frees.
// Only ever logged; the report is never changed.
namespace ReportReconciliation {

struct Failure {
    enum class Kind {
        findingsAndPassesDoNotSumToResults,
        resultsAndOmissionsDoNotSumToRegistry,
        checkBothRanAndWasOmitted,
        duplicateResult,
        claimsSpaceItWillNotFree,
        claimsZeroFreeableBytes,
    };

    Kind kind;
    std::int64_t first = 0;   // findings / results / bytes
    std::int64_t second = 0;  // passed / omitted
    std::int64_t third = 0;   // results / registry
    CheckID id;

    // "findings (3) + passed (5) != results (7)", "x.y appears twice in results"…
    std::string description() const;

    friend bool operator==(const Failure&, const Failure&) = default;
};

// The failures in their fixed order: the two sums, repeated ids, ids both run
// and omitted (ascending), then byte figures per result in order.
std::vector<Failure> failures(const CheckupReport& report, std::size_t registryCount);

}  // namespace ReportReconciliation

}  // namespace vantry
