#pragma once

#include "apps/AppLedgerRecord.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace vantry {

// Why nothing was said about what departed apps left; its sentence goes to
// the log (category "app-watch").
struct DepartureSilence {
    enum class Kind {
        alreadySpoken,
        stillLooking,
        nothingLeft,
        silenced,
        accessWavedAway,
        accessAskedBefore,
        accessAskStanding,
        offerStanding,
        offeredEarlier,
        unheard,
        nobodyLeft,
    };
    Kind kind = Kind::nobodyLeft;
    std::vector<std::string> names;
    std::int64_t count = 0;  // accessAskedBefore

    friend bool operator==(const DepartureSilence&, const DepartureSilence&) = default;
    std::optional<std::string> sentence() const;
};

// The records no docket mute key covers: "leftovers" mutes all, and
// "leftovers:<bundle id>" one app (an app without an id only by "leftovers").
std::vector<AppLedgerRecord> unmutedDepartures(const std::vector<AppLedgerRecord>& records,
                                               const std::set<std::string>& muted);

// The silence when neither an offer nor an ask was made.
DepartureSilence silenceFor(const std::vector<AppLedgerRecord>& unspoken, const std::set<std::string>& muted,
                            const std::vector<std::string>& places, std::int64_t asksMade, bool refused);

// Whether to offer what departed apps left, ask for Full Disk Access first,
// or say nothing. Pure; the apps service carries the answer out.
struct LeftoversDecisionInput {
    std::vector<AppLedgerRecord> departed;  // in the apps state's order
    std::set<std::string> spoken;           // keys with a final answer
    // The keys the offer that is up (or on its way) names: a new offer is
    // made only when an unanswered app is missing from it.
    std::set<std::string> standing;
    // The keys offered before this start and not answered since: a start
    // alone does not offer them again, a new departure carries them along.
    std::set<std::string> offeredEarlier;
    // The firm bytes each surveyed app left, by key; an app missing here
    // has not been surveyed yet.
    std::map<std::string, std::int64_t> firmBytes;
    std::set<std::string> surveying;  // keys whose survey runs
    std::set<std::string> muted;
    std::vector<std::string> unreadablePlaces;
    std::int64_t asksMade = 0;
    bool askRefused = false;
    bool askOnTheWay = false;
    std::set<std::string> accessAsked;  // keys an ask was delivered about
};

struct LeftoversDecision {
    struct Offer {
        std::vector<AppLedgerRecord> priced;  // the apps to offer, in order
        std::int64_t bytes = 0;
    };
    struct AskForAccess {
        std::vector<AppLedgerRecord> audible;
    };
    std::variant<DepartureSilence, Offer, AskForAccess> action;
    std::set<std::string> unspokenKeys;  // recorded as spoken (or asked) once an announcer takes it
    std::vector<AppLedgerRecord> looking;  // shown as being looked at; empty ends that display
    bool forgetAsks = false;  // every place readable again
};

LeftoversDecision decideLeftoversOffer(const LeftoversDecisionInput& input);

}  // namespace vantry
