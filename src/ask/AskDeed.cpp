#include "ask/AskDeed.h"

#include "ask/AskText.h"

namespace vantry {

std::string title(AskProposal proposal) {
    switch (proposal) {
        case AskProposal::freeMemory: return "Free up memory";
        case AskProposal::clearDisk: return "Review what you can clear";
        case AskProposal::reviewLoginItems: return "Review what opens at login";
        case AskProposal::reviewConnections: return "Review connections";
        case AskProposal::reviewProcesses: return "Review running processes";
        case AskProposal::runFirstAid: return "Open Checkup";
    }
    return {};
}

DesktopSection section(AskProposal proposal) {
    switch (proposal) {
        case AskProposal::freeMemory: return DesktopSection::dashboard;
        case AskProposal::clearDisk: return DesktopSection::disk;
        case AskProposal::reviewLoginItems: return DesktopSection::apps;
        case AskProposal::reviewConnections: return DesktopSection::network;
        case AskProposal::reviewProcesses: return DesktopSection::appsRunning;
        case AskProposal::runFirstAid: return DesktopSection::checkup;
    }
    return DesktopSection::dashboard;
}

std::optional<AskProposal> proposalForRoute(std::optional<DesktopSection> route) {
    if (!route) return std::nullopt;
    switch (*route) {
        case DesktopSection::dashboard: return AskProposal::freeMemory;
        case DesktopSection::appsRunning: return AskProposal::reviewProcesses;
        case DesktopSection::disk:
        case DesktopSection::developer: return AskProposal::clearDisk;
        case DesktopSection::apps: return AskProposal::reviewLoginItems;
        case DesktopSection::network: return AskProposal::reviewConnections;
        case DesktopSection::checkup: return AskProposal::runFirstAid;
        default: return std::nullopt;
    }
}

std::string AskDeed::id() const {
    if (const auto* navigate = std::get_if<Navigate>(&value)) return std::string(rawValue(navigate->proposal));
    return "settings." + std::string(rawValue(std::get<Reveal>(value).domain));
}

const std::vector<AskDeed>& AskDeed::all() {
    static const std::vector<AskDeed> deeds = [] {
        std::vector<AskDeed> made;
        for (std::size_t index = 0; index < RawNames<AskProposal>::names.size(); ++index) {
            made.push_back(navigate(static_cast<AskProposal>(index)));
        }
        for (AskDomain domain : kAllAskDomains) {
            if (settingsPane(domain)) made.push_back(reveal(domain));
        }
        return made;
    }();
    return deeds;
}

const std::vector<std::string>& AskDeed::choiceIDs() {
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> made;
        for (const AskDeed& deed : all()) made.push_back(deed.id());
        made.emplace_back("none");
        return made;
    }();
    return ids;
}

std::optional<AskDeed> AskDeed::parse(std::string_view text) {
    const std::string word = askTrimmed(text);
    for (const AskDeed& deed : all()) {
        if (equalIgnoringCase(word, deed.id())) return deed;
    }
    return std::nullopt;
}

AskAction AskAction::from(const AskDeed& deed) {
    if (const auto* navigate = std::get_if<AskDeed::Navigate>(&deed.value)) return propose(navigate->proposal);
    return reveal(std::get<AskDeed::Reveal>(deed.value).domain);
}

std::string AskAction::title() const {
    if (const auto* propose = std::get_if<Propose>(&value)) return vantry::title(propose->proposal);
    // The desktop's own settings, not a named product.
    if (const auto* reveal = std::get_if<Reveal>(&value)) return "Open " + promptPhrase(reveal->domain) + " in Settings";
    return "Turn on in Settings";
}

std::optional<SettingsPane> settingsPane(AskDomain domain) {
    switch (domain) {
        case AskDomain::storage: return SettingsPane::storage;
        case AskDomain::startup: return SettingsPane::loginItems;
        case AskDomain::network: return SettingsPane::network;
        case AskDomain::power: return SettingsPane::battery;
        default: return std::nullopt;
    }
}

}  // namespace vantry
