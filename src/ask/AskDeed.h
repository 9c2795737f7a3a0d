#pragma once

#include "ask/AskDomain.h"
#include "model/DesktopSection.h"
#include "platform/SettingsPane.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vantry {

// A place in the app the assistant may send the owner.
enum class AskProposal { freeMemory, clearDisk, reviewLoginItems, reviewConnections, reviewProcesses, runFirstAid };

template <>
struct RawNames<AskProposal> {
    static constexpr std::array names{"freeMemory",        "clearDisk",       "reviewLoginItems",
                                      "reviewConnections", "reviewProcesses", "runFirstAid"};
};

std::string title(AskProposal proposal);

// The page a proposal opens.
DesktopSection section(AskProposal proposal);

// The proposal that fits the page a reading belongs to; none for pages (or
// no page) without one.
std::optional<AskProposal> proposalForRoute(std::optional<DesktopSection> route);

// The next step as the model chooses it: go to a place in the app, or open
// the settings that govern a measured area.
struct AskDeed {
    struct Navigate {
        AskProposal proposal;
        friend bool operator==(const Navigate&, const Navigate&) = default;
    };
    struct Reveal {
        AskDomain domain;
        friend bool operator==(const Reveal&, const Reveal&) = default;
    };
    std::variant<Navigate, Reveal> value;

    static AskDeed navigate(AskProposal proposal) { return {Navigate{proposal}}; }
    static AskDeed reveal(AskDomain domain) { return {Reveal{domain}}; }

    // The proposal's raw value, or "settings." and the domain's.
    std::string id() const;

    // The catalogue: every proposal, then every domain with settings addresses.
    static const std::vector<AskDeed>& all();
    // The ids of the catalogue, then "none".
    static const std::vector<std::string>& choiceIDs();
    // A catalogue id, trimmed, in any letter case; anything else (and "none") gives nothing.
    static std::optional<AskDeed> parse(std::string_view text);

    friend bool operator==(const AskDeed&, const AskDeed&) = default;
};

// The next step attached to an answer and offered as a button.
struct AskAction {
    struct Propose {
        AskProposal proposal;
        friend bool operator==(const Propose&, const Propose&) = default;
    };
    struct Reveal {
        AskDomain domain;
        friend bool operator==(const Reveal&, const Reveal&) = default;
    };
    struct EnableIntelligence {
        friend bool operator==(const EnableIntelligence&, const EnableIntelligence&) = default;
    };
    std::variant<Propose, Reveal, EnableIntelligence> value;

    static AskAction propose(AskProposal proposal) { return {Propose{proposal}}; }
    static AskAction reveal(AskDomain domain) { return {Reveal{domain}}; }
    static AskAction enableIntelligence() { return {EnableIntelligence{}}; }
    // A deed case for case: navigate becomes propose, reveal stays reveal.
    static AskAction from(const AskDeed& deed);

    // The button's label.
    std::string title() const;

    friend bool operator==(const AskAction&, const AskAction&) = default;
};

// The desktop's settings pane that governs a domain (none for memory,
// processor, cooling and hardware).
std::optional<SettingsPane> settingsPane(AskDomain domain);

}  // namespace vantry
