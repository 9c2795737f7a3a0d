#pragma once

#include "ask/AskDeed.h"
#include "ask/AskReading.h"
#include "base/Dates.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// answered: measured, its evidence the readings it cites; declined: not
// answered from measurements, its evidence offered instead; conversational:
// small talk or what the assistant can do, no evidence.
enum class AskAnswerKind { answered, declined, conversational };

// What the assistant says back.
struct AskAnswer {
    std::string summary;
    std::vector<AskReading> evidence;
    std::optional<AskAction> action;
    std::vector<std::string> sources;  // retrieval phrases of the evidence's domains
    Date takenAt{};
    AskAnswerKind kind = AskAnswerKind::declined;

    // "Read from <sources> · HH:mm"; empty without sources.
    std::string provenance() const;

    friend bool operator==(const AskAnswer&, const AskAnswer&) = default;
};

}  // namespace vantry
