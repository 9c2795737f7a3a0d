/*
 * Compares the counts, ids and byte figures of a report with one another and with the registry
 * size, and records each mismatch as a Failure. No check stops the next, so one report can yield
 * several failures. The set of ids built while looking for repeats is used again to find ids that
 * are also omitted.
 */
#include "checkup/ReportReconciliation.h"

#include <set>

namespace vantry::ReportReconciliation {

std::string Failure::description() const {
    auto number = [](std::int64_t value) { return std::to_string(value); };
    switch (kind) {
        case Kind::findingsAndPassesDoNotSumToResults:
            return "findings (" + number(first) + ") + passed (" + number(second) + ") != results (" + number(third) +
                   ")";
        case Kind::resultsAndOmissionsDoNotSumToRegistry:
            return "results (" + number(first) + ") + omitted (" + number(second) + ") != registry (" + number(third) +
                   ")";
        case Kind::checkBothRanAndWasOmitted: return id.rawValue + " is both a result and an omission";
        case Kind::duplicateResult: return id.rawValue + " appears twice in results";
        case Kind::claimsSpaceItWillNotFree:
            return id.rawValue + " claims " + number(first) + " freeable bytes with no action that frees them";
        case Kind::claimsZeroFreeableBytes:
            return id.rawValue + " carries a zero byte figure; omit the figure instead";
    }
    // A kind with no case above ends here as an empty text. Leaving out a default lets a compiler
    // that checks enum switches point at it.
    return {};
}

std::vector<Failure> failures(const CheckupReport& report, std::size_t registryCount) {
    using Kind = Failure::Kind;
    std::vector<Failure> found;
    const auto findings = static_cast<std::int64_t>(report.findings().size());
    const auto passed = static_cast<std::int64_t>(report.passed().size());
    const auto results = static_cast<std::int64_t>(report.results.size());
    const auto omitted = static_cast<std::int64_t>(report.omitted.size());
    const auto registry = static_cast<std::int64_t>(registryCount);
    // With 3 findings, 5 passed and 7 results, 3 + 5 is 8, so all three counts are stored for
    // description() to print.
    if (findings + passed != results) found.push_back({Kind::findingsAndPassesDoNotSumToResults, findings, passed, results});
    if (results + omitted != registry)
        found.push_back({Kind::resultsAndOmissionsDoNotSumToRegistry, results, omitted, registry});

    std::set<CheckID> seen;
    // insert() reports false for an id already in the set, so an id present three times gives two
    // failures.
    for (const auto& result : report.results)
        if (!seen.insert(result.id).second) found.push_back({Kind::duplicateResult, 0, 0, 0, result.id});

    std::set<CheckID> left;
    for (const auto& check : report.omitted) left.insert(check.id);
    // Walking the set gives one failure per id, even when its result is repeated.
    for (const auto& id : seen)
        if (left.contains(id)) found.push_back({Kind::checkBothRanAndWasOmitted, 0, 0, 0, id});

    for (const auto& result : report.results) {
        const auto& bytes = result.reading.freeableBytes;
        if (!bytes) continue;
        // Zero is tested first, so a zero figure gives one failure even when the action frees
        // nothing.
        if (*bytes == 0) {
            found.push_back({Kind::claimsZeroFreeableBytes, 0, 0, 0, result.id});
        } else if (!result.verdict.action.freesSpace()) {
            found.push_back({Kind::claimsSpaceItWillNotFree, *bytes, 0, 0, result.id});
        }
    }
    return found;
}

}  // namespace vantry::ReportReconciliation
