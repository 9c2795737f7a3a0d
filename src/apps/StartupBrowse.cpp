#include "apps/StartupBrowse.h"

#include "base/CountWording.h"
namespace vantry {

std::string title(StartupScope scope) {
    switch (scope) {
        case StartupScope::all: return "All Items";
        case StartupScope::enabled: return "Enabled";
        case StartupScope::disabled: return "Disabled";
    }
    return {};
}

std::string symbolName(StartupScope scope) {
    switch (scope) {
        case StartupScope::all: return "line.3.horizontal.decrease.circle";
        case StartupScope::enabled: return "checkmark.circle.fill";
        case StartupScope::disabled: return "slash.circle";
    }
    return {};
}

std::string caption(StartupScope scope) {
    switch (scope) {
        case StartupScope::all: return "Everything that runs at login or in the background";
        case StartupScope::enabled: return "Currently allowed to run";
        case StartupScope::disabled: return "Turned off, but still installed";
    }
    return {};
}

std::vector<BTMItem> items(StartupScope scope, const std::vector<BTMItem>& all, Date) {
    std::vector<BTMItem> out;
    for (const BTMItem& item : all) {
        if (scope == StartupScope::all || item.enabled == (scope == StartupScope::enabled)) out.push_back(item);
    }
    return out;
}

StartupReadState startupReadState(bool scanning, bool scanned, bool readable, bool helperApproved) {
    if (scanning) return StartupReadState::reading;
    if (!scanned) return StartupReadState::notReadYet;
    if (!readable) return helperApproved ? StartupReadState::unreadableHelperSilent : StartupReadState::unreadableHelperOff;
    return StartupReadState::read;
}

std::string startupHeadline(StartupReadState state, std::size_t count) {
    switch (state) {
        case StartupReadState::reading: return "Reading what opens at login\u2026";
        case StartupReadState::notReadYet: return "Not read yet";
        case StartupReadState::unreadableHelperOff:
        case StartupReadState::unreadableHelperSilent: return "This list couldn't be read";
        case StartupReadState::read:
            return formatCountMessage(
                "{count, plural, =0 {Nothing opens at login or runs in the background} one {# item "
                "opens at login or runs in the background} other {# items open at login or run "
                "in the background}}",
                count);
    }
    return {};
}

std::string kindLabel(BTMItem::Kind kind) {
    switch (kind) {
        case BTMItem::Kind::app: return "App";
        case BTMItem::Kind::loginItem: return "Autostart";
        case BTMItem::Kind::agent: return "Agent";
        case BTMItem::Kind::daemon: return "Daemon";
        case BTMItem::Kind::group: return "Bundle";
        case BTMItem::Kind::unknown: return {};
    }
    return {};
}

std::vector<StartupSection> startupSections(const std::vector<BTMItem>& all, StartupScope scope) {
    StartupSection login{"login", "Open at Login", "Apps that launch when you log in.", {}};
    StartupSection background{"background", "Allow in the Background",
                              "Helpers, agents & daemons that keep running in the background.", {}};
    for (BTMItem& item : items(scope, all, Date{})) {
        (item.section == BTMItem::Section::openAtLogin ? login : background).items.push_back(std::move(item));
    }
    std::vector<StartupSection> sections;
    if (!login.items.empty()) sections.push_back(std::move(login));
    if (!background.items.empty()) sections.push_back(std::move(background));
    return sections;
}

}  // namespace vantry
