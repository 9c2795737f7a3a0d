#include "apps/DepartureSilence.h"

#include "base/CountWording.h"
#include <algorithm>

namespace vantry {
namespace {

std::string joinedNames(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& name : names) {
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

std::vector<std::string> namesOf(const std::vector<AppLedgerRecord>& records) {
    std::vector<std::string> names;
    for (const auto& record : records) names.push_back(record.identity.displayName);
    return names;
}

}  // namespace

std::optional<std::string> DepartureSilence::sentence() const {
    const std::string who = joinedNames(names);
    switch (kind) {
        case Kind::alreadySpoken:
            return "saying nothing about " + who + " — Vantry has already spoken about what they left";
        case Kind::stillLooking: return "not yet — still looking at what " + who + " left";
        case Kind::nothingLeft: return "saying nothing about " + who + " — nothing left behind";
        case Kind::silenced: return "saying nothing about " + who + " — the reader silenced it";
        case Kind::accessWavedAway:
            return "saying nothing about " + who +
                   " — part of what they left cannot be read, and the reader waved the ask for folder access away";
        case Kind::accessAskedBefore:
            return "saying nothing about " + who +
                   " — part of what they left cannot be read, and Vantry has already asked for folder access " +
                   formatCountMessage("{count, plural, =1 {once} other {# times}}", count);
        case Kind::accessAskStanding:
            return "saying nothing more about " + who + " — the ask for folder access about them is already standing";
        case Kind::offerStanding:
            return "saying nothing more about " + who + " — the offer about them is up and waits for an answer";
        case Kind::offeredEarlier:
            return "saying nothing more about " + who + " — they were offered before this start and still wait for an answer";
        case Kind::unheard:
            return "nothing about " + who +
                   " reached the reader — no notification and no panel took it, so nothing was spent";
        case Kind::nobodyLeft: return std::nullopt;
    }
    return std::nullopt;
}

std::vector<AppLedgerRecord> unmutedDepartures(const std::vector<AppLedgerRecord>& records,
                                               const std::set<std::string>& muted) {
    if (muted.contains("leftovers")) return {};
    std::vector<AppLedgerRecord> out;
    for (const auto& record : records) {
        const auto& id = record.identity.bundleID;
        if (id && muted.contains("leftovers:" + *id)) continue;
        out.push_back(record);
    }
    return out;
}

DepartureSilence silenceFor(const std::vector<AppLedgerRecord>& unspoken, const std::set<std::string>& muted,
                            const std::vector<std::string>& places, std::int64_t asksMade, bool refused) {
    using Kind = DepartureSilence::Kind;
    const auto audible = unmutedDepartures(unspoken, muted);
    if (audible.empty()) return {Kind::silenced, namesOf(unspoken)};
    if (!places.empty() && refused) return {Kind::accessWavedAway, namesOf(audible)};
    if (!places.empty() && asksMade > 1) return {Kind::accessAskedBefore, namesOf(audible), asksMade};
    return {Kind::nothingLeft, namesOf(audible)};
}

LeftoversDecision decideLeftoversOffer(const LeftoversDecisionInput& input) {
    using Kind = DepartureSilence::Kind;
    LeftoversDecision decision;
    decision.forgetAsks = input.unreadablePlaces.empty() && (input.asksMade != 0 || input.askRefused);
    const std::int64_t made = input.unreadablePlaces.empty() ? 0 : input.asksMade;
    const bool refused = !input.unreadablePlaces.empty() && input.askRefused;
    const std::set<std::string> asked = input.unreadablePlaces.empty() ? std::set<std::string>{} : input.accessAsked;

    std::vector<AppLedgerRecord> unspoken;
    for (const auto& record : input.departed)
        if (!input.spoken.contains(record.bundlePath)) unspoken.push_back(record);
    if (unspoken.empty()) {
        decision.action = input.departed.empty() ? DepartureSilence{}
                                                 : DepartureSilence{Kind::alreadySpoken, namesOf(input.departed)};
        return decision;
    }
    std::vector<AppLedgerRecord> waiting;
    for (const auto& record : unspoken) {
        if (!input.firmBytes.contains(record.bundlePath) || input.surveying.contains(record.bundlePath))
            waiting.push_back(record);
    }
    if (!waiting.empty()) {
        decision.looking = unmutedDepartures(waiting, input.muted);
        decision.action = DepartureSilence{Kind::stillLooking, namesOf(waiting)};
        return decision;
    }
    for (const auto& record : unspoken) decision.unspokenKeys.insert(record.bundlePath);
    if (!input.standing.empty() && std::ranges::includes(input.standing, decision.unspokenKeys)) {
        decision.action = DepartureSilence{Kind::offerStanding, namesOf(unspoken)};
        return decision;
    }
    if (!input.offeredEarlier.empty()) {
        std::set<std::string> said = input.standing;
        said.insert(input.offeredEarlier.begin(), input.offeredEarlier.end());
        if (std::ranges::includes(said, decision.unspokenKeys)) {
            decision.action = DepartureSilence{Kind::offeredEarlier, namesOf(unspoken)};
            return decision;
        }
    }

    const auto audible = unmutedDepartures(unspoken, input.muted);
    if (!audible.empty() && !input.unreadablePlaces.empty()) {
        if (!refused && made < 2) {
            const bool allAsked = std::ranges::all_of(decision.unspokenKeys,
                                                      [&](const std::string& key) { return asked.contains(key); });
            if (input.askOnTheWay || allAsked) {
                decision.action = DepartureSilence{Kind::accessAskStanding, namesOf(audible)};
            } else {
                decision.action = LeftoversDecision::AskForAccess{audible};
            }
            return decision;
        }
    } else if (!audible.empty()) {
        // Only what was firmly found is offered or named: evidence without bytes is not.
        LeftoversDecision::Offer offer;
        for (const auto& record : audible) {
            const std::int64_t bytes = input.firmBytes.at(record.bundlePath);
            if (bytes <= 0) continue;
            offer.priced.push_back(record);
            offer.bytes += bytes;
        }
        if (offer.bytes > 0) {
            decision.action = std::move(offer);
            return decision;
        }
    }
    decision.action = silenceFor(unspoken, input.muted, input.unreadablePlaces, made, refused);
    return decision;
}

}  // namespace vantry
