#pragma once

#include "base/RawEnum.h"

#include <string>
#include <string_view>

namespace vantry {

// The group under which a path attributed to an app is shown; the case order
// is the display order.
enum class FootprintCategory {
    appBundle,
    container,
    appSupport,
    caches,
    preferences,
    savedState,
    webData,
    logs,
    backgroundItems,
    sharedWithOthers,
    systemPreferences,
    launchDaemon,
    installReceipt,
    system,
    other,
};

template <>
struct RawNames<FootprintCategory> {
    static constexpr std::array names{"appBundle",       "container",         "appSupport",   "caches",
                                      "preferences",     "savedState",        "webData",      "logs",
                                      "backgroundItems", "sharedWithOthers",  "systemPreferences",
                                      "launchDaemon",    "installReceipt",    "system",       "other"};
};

// The category of a path from the domain of its surface and whether removing
// it needs privilege.
FootprintCategory classifyFootprintCategory(std::string_view domain, bool requiresPrivilege);

// The user texts of a category (English; the text is the localisation key).
std::string title(FootprintCategory category);
std::string explanation(FootprintCategory category, bool departed);
// The symbol name, kept as the identifier of the icon shown beside it.
std::string symbolName(FootprintCategory category);

}  // namespace vantry
