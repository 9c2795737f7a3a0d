#pragma once

#include "ask/AskAnswer.h"
#include "ask/AskReplyKind.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vantry {

// A phrased reply on its way to the check.
struct AskReply {
    std::string summary;
    std::vector<std::string> readingIDs;
    std::string action;  // an AskProposal raw value, or ""
    AskReplyKind kind = AskReplyKind::measured;
    friend bool operator==(const AskReply&, const AskReply&) = default;
};

// The answer check: a reply stands only when every reading it cites was
// served, a measured reply cites at least one, and every number in its
// summary occurs in the cited readings (a number is also supported when a
// measured number begins with it: "1" by "1,024"). Pure.
struct AskResolution {
    struct UnmeasuredNumerals {
        std::vector<std::string> numerals;
        friend bool operator==(const UnmeasuredNumerals&, const UnmeasuredNumerals&) = default;
    };
    struct UnsupportedClaim {
        friend bool operator==(const UnsupportedClaim&, const UnsupportedClaim&) = default;
    };
    std::variant<AskAnswer, UnmeasuredNumerals, UnsupportedClaim> value;

    const AskAnswer* answer() const { return std::get_if<AskAnswer>(&value); }
    const std::vector<std::string>* unmeasuredNumerals() const {
        const auto* found = std::get_if<UnmeasuredNumerals>(&value);
        return found ? &found->numerals : nullptr;
    }
    bool isUnsupportedClaim() const { return std::holds_alternative<UnsupportedClaim>(value); }

    static AskResolution resolve(const AskReply& reply, const std::vector<AskReading>& served, Date takenAt);

    // The served readings a reply cites, in citation order, at most 3.
    static std::vector<AskReading> cited(const std::vector<std::string>& ids, const std::vector<AskReading>& served);
    // The distinct numerals of a text, first appearance first.
    static std::vector<std::string> numerals(std::string_view text);
    // The numerals of the text the readings do not support.
    static std::vector<std::string> unmeasured(std::string_view text, const std::vector<AskReading>& readings);
    // The retrieval phrases of the evidence's distinct domains.
    static std::vector<std::string> sources(const std::vector<AskReading>& evidence);
    // The distinct domains of readings, first appearance first.
    static std::vector<AskDomain> domains(const std::vector<AskReading>& readings);
    // A deed the evidence supports, else none.
    static std::optional<AskDeed> vetted(const std::optional<AskDeed>& deed, const std::vector<AskReading>& evidence);
    static std::optional<AskProposal> allowedProposal(std::optional<AskProposal> proposal,
                                                      const std::vector<AskReading>& evidence);

    friend bool operator==(const AskResolution&, const AskResolution&) = default;
};

}  // namespace vantry
