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

std::string maintenanceDoneMessage(std::string_view id) {
    auto task = enumFromRaw<MaintenanceTaskID>(id);
    if (!task) return "Done.";
    switch (*task) {
        case MaintenanceTaskID::quickLook: return "Done.";
        case MaintenanceTaskID::launchServices: return "“Open With” lists rebuilt.";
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

const std::set<std::string, std::less<>>& maintenanceHelperTasks() {
    static const std::set<std::string, std::less<>> tasks{"dns", "launchservices"};
    return tasks;
}

}  // namespace vantry
