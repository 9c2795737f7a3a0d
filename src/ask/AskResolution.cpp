/*
 * Checks a phrased reply against the readings served for it and turns it into an answer or a
 * reason for rejecting it. resolve is the entry: it narrows the served readings to the cited ones,
 * compares the summary's numerals with theirs, then fills the answer by the reply's kind. vetted
 * applies the same evidence later to a deed the engine chose. These functions are static and work
 * only on their arguments, so calls share no state.
 */
#include "ask/AskResolution.h"

#include "ask/AskText.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <set>

namespace vantry {

namespace {

// Decimal digits and every other numeric character (superscripts, fractions, numerals).
bool isNumberCharacter(UChar32 c) { return (U_GET_GC_MASK(c) & U_GC_N_MASK) != 0; }

std::string trimmedMarks(const std::string& text) {
    // Only the ends lose their marks: "1,024." becomes "1,024" and keeps its inner comma.
    const auto first = text.find_first_not_of(".,");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(".,");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::vector<std::string> AskResolution::numerals(std::string_view text) {
    std::vector<std::string> found;
    std::string current;
    bool inNumeral = false;
    auto finish = [&] {
        if (!inNumeral) return;
        inNumeral = false;
        std::string numeral = trimmedMarks(current);
        current.clear();
        if (!numeral.empty() && std::find(found.begin(), found.end(), numeral) == found.end()) {
            found.push_back(std::move(numeral));
        }
    };
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t offset = 0;
    while (offset < length) {
        const std::int32_t start = offset;
        UChar32 c;
        // A malformed sequence gives a negative c but still advances offset, so the loop
        // terminates and the bad bytes close any open numeral.
        U8_NEXT(bytes, offset, length, c);
        const std::string_view character = text.substr(static_cast<std::size_t>(start),
                                                       static_cast<std::size_t>(offset - start));
        if (c >= 0 && isNumberCharacter(c)) {
            inNumeral = true;
            current += character;
        } else if (inNumeral && (c == '.' || c == ',')) {
            // Marks count only once a number has begun: ".5" gives "5", while "3, 4" gives "3" and
            // "4" because the space closes the first.
            current += character;
        } else {
            finish();
        }
    }
    // A numeral that runs to the end of the text has no later character to close it.
    finish();
    return found;
}

std::vector<std::string> AskResolution::unmeasured(std::string_view text, const std::vector<AskReading>& readings) {
    std::set<std::string> measured;
    for (const AskReading& reading : readings) {
        // The spaces keep neighbouring fields apart; without them a title ending in 5 and a value
        // of 12 would fuse into "512".
        for (std::string& numeral :
             numerals(reading.title + " " + reading.value + " " + reading.unit + " " + reading.detail)) {
            measured.insert(std::move(numeral));
        }
    }
    std::vector<std::string> missing;
    for (const std::string& numeral : numerals(text)) {
        // The match is a prefix of the written form, not a numeric comparison. A measured "12.4"
        // supports "12" and "12.4", but neither "12.5" nor "2.4". With no readings, every numeral
        // is missing.
        const bool supported = std::any_of(measured.begin(), measured.end(),
                                           [&](const std::string& known) { return known.starts_with(numeral); });
        if (!supported) missing.push_back(numeral);
    }
    return missing;
}

std::vector<AskReading> AskResolution::cited(const std::vector<std::string>& ids, const std::vector<AskReading>& served) {
    std::vector<AskReading> taken;
    std::vector<std::string> takenIds;
    for (const std::string& raw : ids) {
        if (taken.size() == 3) break;
        const std::string id = askTrimmed(raw);
        if (std::find(takenIds.begin(), takenIds.end(), id) != takenIds.end()) continue;
        // The first served reading of an id wins.
        const auto found = std::find_if(served.begin(), served.end(), [&](const AskReading& r) { return r.id == id; });
        // An id that was not served is dropped without using one of the three places, and so is a
        // repeated one.
        if (found == served.end()) continue;
        taken.push_back(*found);
        takenIds.push_back(id);
    }
    return taken;
}

std::vector<AskDomain> AskResolution::domains(const std::vector<AskReading>& readings) {
    std::vector<AskDomain> found;
    for (const AskReading& reading : readings) {
        if (std::find(found.begin(), found.end(), reading.domain) == found.end()) found.push_back(reading.domain);
    }
    return found;
}

std::vector<std::string> AskResolution::sources(const std::vector<AskReading>& evidence) {
    std::vector<std::string> phrases;
    for (AskDomain domain : domains(evidence)) phrases.push_back(retrievalPhrase(domain));
    return phrases;
}

std::optional<AskProposal> AskResolution::allowedProposal(std::optional<AskProposal> proposal,
                                                          const std::vector<AskReading>& evidence) {
    if (!proposal) return std::nullopt;
    for (const AskReading& reading : evidence) {
        // proposal holds a value here, so a route that maps to no proposal cannot match it.
        if (proposalForRoute(reading.route) == proposal) return proposal;
    }
    return std::nullopt;
}

std::optional<AskDeed> AskResolution::vetted(const std::optional<AskDeed>& deed, const std::vector<AskReading>& evidence) {
    if (!deed) return std::nullopt;
    if (const auto* navigate = std::get_if<AskDeed::Navigate>(&deed->value)) {
        return allowedProposal(navigate->proposal, evidence) ? deed : std::nullopt;
    }
    // A deed that is not Navigate must hold Reveal, or std::get throws; a third alternative would
    // need its own branch above.
    const AskDomain domain = std::get<AskDeed::Reveal>(deed->value).domain;
    const bool held = std::any_of(evidence.begin(), evidence.end(), [&](const AskReading& r) { return r.domain == domain; });
    return held ? deed : std::nullopt;
}

AskResolution AskResolution::resolve(const AskReply& reply, const std::vector<AskReading>& served, Date takenAt) {
    AskAnswer answer;
    answer.summary = askTrimmed(reply.summary);
    answer.takenAt = takenAt;
    const std::vector<AskReading> evidence = cited(reply.readingIDs, served);
    // This runs for every kind and before the check for empty evidence. A measured reply with
    // numbers and no valid citation is therefore reported as UnmeasuredNumerals, and
    // UnsupportedClaim is left for one without numerals.
    if (auto missing = unmeasured(answer.summary, evidence); !missing.empty()) {
        return {UnmeasuredNumerals{std::move(missing)}};
    }
    switch (reply.kind) {
        case AskReplyKind::conversation:
        case AskReplyKind::capability: answer.kind = AskAnswerKind::conversational; break;
        case AskReplyKind::outOfScope:
            answer.kind = AskAnswerKind::declined;
            answer.evidence = evidence;
            break;
        case AskReplyKind::measured: {
            if (evidence.empty()) return {UnsupportedClaim{}};
            answer.kind = AskAnswerKind::answered;
            answer.evidence = evidence;
            answer.sources = sources(evidence);
            std::optional<AskProposal> proposal = enumFromRaw<AskProposal>(reply.action);
            // An action that is no known raw value, such as "", falls back to the route of the
            // first cited reading, so citation order matters. If that route has no proposal
            // either, no action is set.
            if (!proposal) proposal = proposalForRoute(evidence.front().route);
            if (proposal) answer.action = AskAction::propose(*proposal);
            break;
        }
    }
    return {std::move(answer)};
}

}  // namespace vantry
