#include "helper/MaintenanceTaskID.h"
#include "base/Text.h"

namespace vantry {

namespace {

// The first `count` characters of UTF-8 text (a character never cut in half).
std::string_view firstCharacters(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t seen = 0; at < text.size() && seen < count; ++seen) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return text.substr(0, at);
}

}  // namespace

std::string maintenanceCommand(std::string_view id) {
    auto task = enumFromRaw<MaintenanceTaskID>(id);
    if (!task) return "true";
    switch (*task) {
        case MaintenanceTaskID::quickLook: return "qlmanage -r; qlmanage -r cache";
        case MaintenanceTaskID::launchServices: return std::string(kLsregister) + " -r -domain local -domain user";
        case MaintenanceTaskID::dns: return "dscacheutil -flushcache; killall -HUP mDNSResponder";
        case MaintenanceTaskID::spotlight: return "mdutil -i on /; mdutil -E /";
    }
    return "true";
}

std::string maintenanceDoneMessage(std::string_view id) {
    auto task = enumFromRaw<MaintenanceTaskID>(id);
    if (!task) return "Done.";
    switch (*task) {
        case MaintenanceTaskID::quickLook: return "Quick Look reloaded; thumbnail cache reset.";
        case MaintenanceTaskID::launchServices: return "Launch Services database rebuilt.";
        case MaintenanceTaskID::dns: return "DNS cache flushed.";
        case MaintenanceTaskID::spotlight: return "Desktop search is reindexing — search completes shortly.";
    }
    return "Done.";
}

std::string maintenanceFailureMessage(std::int32_t exit, std::string_view output) {
    std::string message = "Failed (exit " + std::to_string(exit) + ")";
    auto text = trimmedView(output);
    if (!text.empty()) message += ": " + std::string(firstCharacters(text, 140));
    return message;
}

const std::map<std::string, std::string>& maintenanceAllowList() {
    static const std::map<std::string, std::string> table{
        {"dns", "dscacheutil -flushcache; killall -HUP mDNSResponder"},
        {"spotlight", "mdutil -i on /; mdutil -E /"},
        {"energy.0", "pmset -a powermode 0"},
        {"energy.1", "pmset -a powermode 1"},
        {"energy.2", "pmset -a powermode 2"},
    };
    return table;
}

}  // namespace vantry
