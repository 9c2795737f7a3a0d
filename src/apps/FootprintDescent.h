#pragma once

#include "apps/FootprintMatchKeys.h"
#include "files/FootprintSurface.h"
#include "model/AppFootprint.h"
#include "model/FootprintIdentity.h"

#include <map>
#include <memory>
#include <set>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

class Log;

struct FootprintDescentLimits {
    int maxDepth = 2;
    int maxDirectories = 64;
    int maxEntriesPerDirectory = 512;

    friend bool operator==(const FootprintDescentLimits&, const FootprintDescentLimits&) = default;
};

// Attributions by standardised path, as one hunt collects them.
using FootprintFindings = std::map<std::string, AttributedPath>;

// Stores an attribution unless the findings already hold the same item with
// an equal or higher confidence (the first found wins a tie).
void keepStronger(FootprintFindings& findings, const std::string& standardPath, AttributedPath found);

// The bounded look into folders named after an app's maker, for one hunt:
// at most `maxDepth` levels, `maxDirectories` folders in all (the budget
// every level and every maker folder of the hunt shares), the first
// `maxEntriesPerDirectory` names of a folder in sorted order. Entries of
// another installed app are skipped; what is attributed is not descended
// into. Places it could not look into are blind spots.
struct FootprintDescent {
    struct Budget {
        int directories = 0;
        int skipped = 0;
    };

    FootprintIdentity identity;
    FootprintMatchKeys keys;
    std::set<std::string> siblingBundleIDs;
    std::set<std::string> siblingNames;
    FootprintDescentLimits limits;
    std::shared_ptr<Budget> budget = std::make_shared<Budget>();

    // Looks inside `folder` (a maker's folder on `surface`) at `depth` (1 at
    // the first call); `bundleKey` is the standardised bundle path, never
    // attributed nor entered.
    void descend(const std::string& folder, bool declared, int depth, const std::string& bundleKey,
                 const FootprintSurface& surface, FootprintFindings& findings) const;

    // Logs once when the budget left maker folders unopened.
    void reportStop() const;
};

// Whether this account may read the item (access(2), R_OK).
bool isReadableByUser(const std::string& path);
// The entry names of a folder ("." and ".." left out), or nothing when it
// cannot be listed.
std::optional<std::vector<std::string>> listEntryNames(const std::string& folder);
// Whether a standardized path is the bundle's own or lies inside it.
bool insideBundle(const std::string& standardPath, const std::string& bundleKey);
// The hunt's log channel, category "footprint-hunt".
const Log& huntLog();

}  // namespace vantry
