#include "quicktools/QuickToolWords.h"

#include "ui/ConjunctionList.h"

namespace vantry::QuickToolWords {

std::string title(QuickToolID tool) {
    switch (tool) {
        case QuickToolID::dns: return "Flush DNS";
        case QuickToolID::ip: return "Copy IP";
        case QuickToolID::ports: return "Dev ports";
        case QuickToolID::strip: return "Paste as plain text";
        case QuickToolID::mic: return "Microphone";
        case QuickToolID::files: return "Hidden files";
        case QuickToolID::present: return "Presenting";
        case QuickToolID::awake: return "Awake";
        case QuickToolID::eject: return "Eject";
    }
    return {};
}

std::string hint(QuickToolID tool) {
    switch (tool) {
        case QuickToolID::dns: return "clears the DNS cache";
        case QuickToolID::ip: return "copies this computer's address";
        case QuickToolID::ports: return "ends whatever is holding a port";
        case QuickToolID::strip: return "drops the fonts, colours and links";
        case QuickToolID::mic: return "mutes every app's input at once";
        case QuickToolID::files: return "shows hidden files in Files";
        case QuickToolID::present: return "silences notifications and hides private readings";
        case QuickToolID::awake: return "keeps this computer from sleeping";
        case QuickToolID::eject: return "unmounts every external drive";
    }
    return {};
}

std::string unavailableReason(QuickToolID tool) {
    switch (tool) {
        case QuickToolID::ip: return "this computer is not on a network";
        case QuickToolID::ports: return "nothing is listening on a development port";
        case QuickToolID::eject: return "no external drives are connected";
        default: return "there is nothing to act on";
    }
}

std::string switchedOnSentence(QuickToolID tool, const std::optional<std::string>& detail) {
    switch (tool) {
        case QuickToolID::mic: return "Muted in every app \u2014 press again to unmute";
        case QuickToolID::files: return "Files is showing hidden files";
        case QuickToolID::present: return "Notifications held, private readings hidden";
        case QuickToolID::awake:
            return "On " + detail.value_or("until you turn it off") + " \u2014 press again to let it sleep";
        default: return title(tool) + " is on";
    }
}

std::string switchedOffSentence(QuickToolID tool) {
    switch (tool) {
        case QuickToolID::mic: return "Off \u2014 apps can hear you again";
        case QuickToolID::files: return "Off \u2014 Files is hiding them again";
        case QuickToolID::present: return "Off \u2014 notifications are coming through again";
        case QuickToolID::awake: return "Off \u2014 this computer can sleep again";
        default: return title(tool) + " is off";
    }
}

std::string didSentence(QuickToolID tool, const std::vector<std::string>& names) {
    switch (tool) {
        case QuickToolID::dns: return "DNS cache cleared.";
        case QuickToolID::ip: return names.empty() ? "Copied." : "Copied " + names.front();
        case QuickToolID::ports:
            if (names.empty()) return "Nothing was listening.";
            return "Ended " + std::to_string(names.size()) + " \u2014 " + formatConjunctionList(names) + " are free.";
        case QuickToolID::strip: return "Pasted as plain text.";
        case QuickToolID::eject:
            if (names.empty()) return "Nothing was mounted.";
            return "Ejected " + formatConjunctionList(names) + ". Safe to unplug.";
        default: return "Done.";
    }
}

std::string failedSentence(QuickToolID tool, const std::string& reason) { return title(tool) + " \u2014 " + reason; }

std::string sentence(const QuickToolOutcome& outcome) {
    switch (outcome.kind) {
        case QuickToolOutcome::Kind::switched:
            return outcome.on ? switchedOnSentence(outcome.tool, outcome.detail) : switchedOffSentence(outcome.tool);
        case QuickToolOutcome::Kind::did: return didSentence(outcome.tool, outcome.names);
        case QuickToolOutcome::Kind::failed: return failedSentence(outcome.tool, outcome.reason);
    }
    return {};
}

std::string pointingCaption(QuickToolID tool, bool on, const std::optional<std::string>& detail,
                            const std::optional<std::string>& reason) {
    if (reason) return title(tool) + " \u2014 " + *reason;
    const bool isSwitch = tool == QuickToolID::mic || tool == QuickToolID::files || tool == QuickToolID::present ||
                          tool == QuickToolID::awake;
    if (isSwitch && on) return switchedOnSentence(tool, detail);
    if (tool == QuickToolID::ports) return title(tool) + " \u2014 " + hint(tool) + " \u00b7 hold";
    return title(tool) + " \u2014 " + hint(tool);
}

std::string readingStateText(QuickToolID tool, const std::optional<std::string>& detail) {
    switch (tool) {
        case QuickToolID::mic: return "every app is muted";
        case QuickToolID::files: return "Files shows hidden files";
        case QuickToolID::present: return "notifications held";
        case QuickToolID::awake: return detail.value_or("until you turn it off");
        default: return detail.value_or("");
    }
}

std::string switchedOnSummary(const std::vector<QuickToolReading>& readings) {
    std::vector<const QuickToolReading*> on;
    for (const auto& reading : readings)
        if (reading.on) on.push_back(&reading);
    if (on.empty()) return "Nothing is switched on.";
    if (on.size() == 1) {
        return title(on[0]->tool) + " \u00b7 " + readingStateText(on[0]->tool, on[0]->detail) +
               " \u2014 nothing else is on";
    }
    std::vector<std::string> titles;
    for (const auto* reading : on) titles.push_back(title(reading->tool));
    return std::to_string(on.size()) + " on \u2014 " + formatConjunctionList(titles);
}

}  // namespace vantry::QuickToolWords
