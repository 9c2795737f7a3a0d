#pragma once

#include "checkup/Check.h"
#include "checkup/CheckupReport.h"

#include <chrono>
#include <string>
#include <utility>

namespace vantry::test {

// The checkup tests' clock: a Monday morning.
inline const Date kCheckupNow = std::chrono::sys_days{std::chrono::year{2025} / std::chrono::April / 7} +
                                std::chrono::hours{9};

// A result of the given id, category and severity, with its reading's title
// the id itself and no verb unless given.
inline CheckResult resultOf(std::string id, CheckCategory category, Severity severity,
                            ActionVerb action = ActionVerb::none(),
                            Reading::ValueKind kind = Reading::ValueKind::state) {
    Reading reading{id + " title", id + " value", id + " detail", kind, std::nullopt};
    return CheckResult{CheckID{std::move(id)}, category, std::move(reading),
                       CheckupVerdict{severity, EvidenceClass::measured, std::move(action)}};
}

inline OmittedCheck omissionOf(std::string id, CheckCategory category, OmissionReason reason) {
    return OmittedCheck{CheckID{id}, category, id + " title", reason};
}

}  // namespace vantry::test
