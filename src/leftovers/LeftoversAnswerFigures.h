#pragma once

#include "leftovers/LeftoverScan.h"
#include "leftovers/LeftoversWording.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The figures and sentences of the Leftovers answer, worked out from the
// scan's items each time they are shown (nothing is stored).
struct LeftoversAnswerFigures {
    std::int64_t leftBytes = 0;       // attributed items, shared folders left out
    std::int64_t firmFolderCount = 0; // paths of the firmly attributed items
    std::int64_t firmBytes = 0;       // their bytes, shared folders left out
    std::int64_t watchedCount = 0;
    std::int64_t workedOutCount = 0;
    std::int64_t appCount = 0;        // attributed items: each stands for one app that is gone

    static LeftoversAnswerFigures of(const std::vector<LeftoverItem>& items);

    std::string commitLabel(DisposalPreference disposal) const;
    // The headline and the parts of it to emphasise; none when no app is counted.
    std::optional<std::pair<std::string, std::vector<std::string>>> headline() const;
    // None when no app is counted.
    std::optional<std::string> provenanceSentence() const;
};

namespace LeftoversAnswerWording {
// The empty state's title and body for a page state; none for incomplete and complete.
std::optional<std::pair<std::string, std::string>> emptyHeading(const LeftoverPageState& state);
// "A, B, C and others, named from Vantry's own record of what left."; none without names.
std::optional<std::string> quietLine(const std::vector<std::string>& names);
// "<name> was uninstalled", "three apps were uninstalled".
std::string uninstalledHeadline(const std::optional<std::string>& name, std::int64_t count);
// "Vantry left <n> more folders alone. …"; none for no folder.
std::optional<std::string> reportedLine(std::int64_t count);
// The page's subtitle over a result: "<n> apps have nothing left to open
// their files"; none when nothing is attributed.
std::optional<std::string> headerSubtitle(std::int64_t attributedCount);
// The reason a folder was left alone.
std::string reportedReason(const LeftoverVerdict& verdict);
// The finding row's spoken label.
std::string rowAccessibleLabel(const LeftoverItem& item, const std::string& detail);
}  // namespace LeftoversAnswerWording

}  // namespace vantry
