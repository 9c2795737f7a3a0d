#pragma once

#include "base/Dates.h"
#include "base/HashCombine.h"
#include "files/FileCandidate.h"
#include "model/NeedsYouReason.h"

#include <chrono>
#include <optional>

namespace vantry {

// The evidence attached to every scanned file: what decides whether it may be
// offered for removal, must be left to the user, or is never offered.
struct FileFacts {
    bool copyInCloud = false;
    bool copyOnMailServer = false;
    bool systemRecreates = false;
    bool isInTrash = false;
    bool alreadyInstalled = false;
    bool isCache = false;
    std::optional<Date> owningAppLastUsed;
    bool isOrphanedCache = false;
    std::optional<NeedsYouReason> concern;
    bool requiredByMacOS = false;

    friend bool operator==(const FileFacts&, const FileFacts&) = default;

    // What one item is: offered with this evidence, left to the user for
    // this reason, or neither.
    struct Verdict {
        std::optional<EvidenceKind> evidence;
        std::optional<NeedsYouReason> needsYou;
    };
    Verdict judge(Date now, std::chrono::seconds quietCacheAge) const;
    // The browse lens an item's last use puts it in, if any.
    enum class Lens { none, neverOpened, openedLongAgo };
    static Lens lensOf(const LastOpened& lastOpened, Date now, std::chrono::seconds staleAge);
};

// The size-and-age rule of the large-old-files cleanup target.
struct LargeOldFileRule {
    std::int64_t minimumBytes = 10'000'000;
    int minimumAgeDays = 365;

    static LargeOldFileRule standard() { return {}; }

    // The more recent of the last opening and the last modification decides
    // a file's age; an unknown modification age counts as 0.
    static int ageDays(std::optional<int> daysSinceOpened, std::optional<int> daysSinceModified);

    bool matches(std::int64_t bytes, int ageDays) const;

    friend bool operator==(const LargeOldFileRule&, const LargeOldFileRule&) = default;
};

}  // namespace vantry

template <>
struct std::hash<vantry::FileFacts> {
    std::size_t operator()(const vantry::FileFacts& facts) const {
        std::size_t seed = 0;
        for (bool flag : {facts.copyInCloud, facts.copyOnMailServer, facts.systemRecreates, facts.isInTrash,
                          facts.alreadyInstalled, facts.isCache}) {
            vantry::hashInto(seed, flag);
        }
        vantry::hashInto(seed, facts.owningAppLastUsed.has_value());
        if (facts.owningAppLastUsed) vantry::hashInto(seed, *facts.owningAppLastUsed);
        vantry::hashInto(seed, facts.isOrphanedCache);
        vantry::hashInto(seed, facts.concern ? static_cast<int>(*facts.concern) : -1);
        vantry::hashInto(seed, facts.requiredByMacOS);
        return seed;
    }
};
