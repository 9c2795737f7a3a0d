#pragma once

#include "base/ReadingState.h"

#include "base/RawEnum.h"
#include "ui/WidgetArtworkRef.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// What raised a task. The first three are urgent: they lead the list, show
// only after they have dwelt 6 s, and never join the remembered order.
enum class DocketTaskKind {
    almostOutOfSpace,
    runningSlow,
    microphoneMuted,
    backup,
    updates,
    temporaryFiles,
    leftovers,
    loginItems,
    unusedApps,
};

template <>
struct RawNames<DocketTaskKind> {
    static constexpr std::array names{"almostOutOfSpace", "runningSlow", "microphoneMuted", "backup",    "updates",
                                      "temporaryFiles",   "leftovers",   "loginItems",      "unusedApps"};
};

// 0, 1, 2 for the urgent kinds, 10 to 15 for the others.
int rank(DocketTaskKind kind);
bool isUrgent(DocketTaskKind kind);

// The shape of a card's hero.
enum class DocketArchetype { culprit, roster, reclaim, gap, toll };

template <>
struct RawNames<DocketArchetype> {
    static constexpr std::array names{"culprit", "roster", "reclaim", "gap", "toll"};
};

// A number with an optional unit, as the card's hero writes it.
struct DocketFigure {
    std::string value;
    std::optional<std::string> unit;

    // A size in GB (10^9 bytes, never below 0) to the nearest byte, split by
    // the shared file-style byte formatters into number and unit.
    static DocketFigure gigabytes(double gigabytes);
    // A value in its own unit, so a card's figure is of the kind it is
    // about: bytes split by the byte formatters, a share as whole percent
    // ("45", "%"), a count as digits.
    static DocketFigure of(double value, ReadingUnit unit);

    friend bool operator==(const DocketFigure&, const DocketFigure&) = default;
};

struct DocketHero {
    DocketArchetype archetype = DocketArchetype::culprit;
    std::optional<DocketFigure> figure;
    std::optional<int> count;
    std::optional<std::string> word;
    std::optional<double> share;
    std::optional<std::string> note;
    friend bool operator==(const DocketHero&, const DocketHero&) = default;
};

// What the card says once its verb has done its work.
struct DocketSettled {
    std::string outcome;
    std::string detail;
    friend bool operator==(const DocketSettled&, const DocketSettled&) = default;
};

// One thing behind a task, one row each.
struct DocketEvidenceItem {
    std::string id;
    std::string name;
    std::optional<std::string> detail;
    std::optional<std::string> iconPath;
    friend bool operator==(const DocketEvidenceItem&, const DocketEvidenceItem&) = default;
};

// A check the digest could not make, shown as a quiet row.
struct DocketWithheld {
    std::string id;
    std::string glyph;
    std::string sentence;
    friend bool operator==(const DocketWithheld&, const DocketWithheld&) = default;
};

// One card of the digest. Identity across refreshes is `id` (skips, dwell,
// the remembered order, receipts) and `muteKey` (mutes).
struct DocketTask {
    DocketTaskKind kind = DocketTaskKind::almostOutOfSpace;
    std::string id;
    std::string claim;
    std::string lede;
    std::vector<std::string> ledeEmphasis;
    std::string note;
    DocketHero hero;
    std::optional<std::string> running;
    std::optional<DocketSettled> settled;
    std::optional<std::string> verdict;  // a lower-case clause
    // The name the verdict begins with, which keeps its case at the head of
    // a sentence ("cc1plus"); "" when it begins with an ordinary word.
    std::string verdictName;
    std::string cost;
    std::vector<std::string> costEmphasis;
    std::vector<WidgetArtworkRef> artwork;
    std::string glyph;
    // The one action's label; "" when this computer offers no way to act
    // (a settings pane it cannot open).
    std::string verb;
    std::optional<std::string> holdingVerb;  // held for 1.4 s when present
    bool irreversible = false;
    std::string row;
    std::optional<std::string> value;
    std::string about;
    std::vector<DocketEvidenceItem> evidence;
    std::string muteKey;
    std::string muteLabel;

    friend bool operator==(const DocketTask&, const DocketTask&) = default;
};

// The digest as the views receive it.
struct Docket {
    std::vector<DocketTask> tasks;  // filtered, in display order
    std::vector<DocketWithheld> withheld;
    bool looked = false;  // some reading behind it has arrived
    // Every reading its count stands on has answered (the updates waiting,
    // the process table, the disk): before, no count and no "nothing needs
    // you" is said of it.
    bool complete = false;
    int putAside = 0;     // current tasks the user skipped (not muted)
    int silenced = 0;     // current tasks whose mute key is muted
    friend bool operator==(const Docket&, const Docket&) = default;
};

bool hasUrgentTask(const std::vector<DocketTask>& tasks);
std::optional<DocketTask> firstUrgentTask(const std::vector<DocketTask>& tasks);
// The ids of the tasks that are not urgent, stably by rank.
std::vector<std::string> rankedStandingIDs(const std::vector<DocketTask>& tasks);
// The next remembered order: the remembered ids still present, then the new
// non-urgent ids by rank. Urgent ids never enter it.
std::vector<std::string> frozenOrder(const std::vector<std::string>& frozen, const std::vector<DocketTask>& tasks);
// Urgent tasks by rank, then the remembered ones, then the new ones by rank;
// of two tasks with one id the first counts.
std::vector<DocketTask> orderedTasks(const std::vector<DocketTask>& tasks, const std::vector<std::string>& frozen);

}  // namespace vantry
