#pragma once

#include "model/BTMItem.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The names of login items as the background-items database and System
// Events give them: each side lower-cased without repeats, and what only
// one side has; every list in plain ascending order.
struct LoginItemNameComparison {
    std::vector<std::string> dumpNames;
    std::vector<std::string> systemEventsNames;
    std::vector<std::string> onlyInDump;
    std::vector<std::string> onlyInSystemEvents;

    bool agrees() const { return onlyInDump.empty() && onlyInSystemEvents.empty(); }
    friend bool operator==(const LoginItemNameComparison&, const LoginItemNameComparison&) = default;
};

// Reads the helper's text dump of the background-items database into the
// startup list. Records start at "#<digits>:" lines and hold "Label: value"
// lines (first value per label). Records without a UUID or a name, children
// of another record (counted in its `childCount`), repeated identifiers and
// app extensions or Spotlight importers are not listed. A plist path is
// taken only when it is one of `knownPlists`; an item whose app bundle or
// plist is missing is an orphan. Sorted by name in the user's order,
// letter case ignored, stably. An empty dump gives an empty list.
namespace BTMDumpParser {

std::vector<BTMItem> parse(std::string_view dump, const std::set<std::string>& knownPlists);

LoginItemNameComparison compareLoginItemNames(const std::vector<std::string>& dumpNames,
                                              const std::vector<std::string>& systemEventsNames);

// The text up to and including its first path component ending in ".app";
// "" when there is none ("/usr/libexec/com.apple.x" has none).
std::string appPart(std::string_view text);

}  // namespace BTMDumpParser

}  // namespace vantry
