#pragma once

#include "base/RawEnum.h"
#include "privileged/PrivilegedRemovalResult.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// One round of removals through the helper: what went, what stayed and why,
// and the bytes freed; the part that stayed as one sentence for the user.
struct PrivilegedRemovalReport {
    enum class HoldBack { helperOff, outOfReach, noAnswer, refused, stuck };

    std::set<std::string> removed;
    std::map<std::string, HoldBack> heldBack;
    std::int64_t freedBytes = 0;
    // The helper's own sentence for a path it did not remove, when it gave one.
    std::map<std::string, std::string> problems;

    friend bool operator==(const PrivilegedRemovalReport&, const PrivilegedRemovalReport&) = default;

    static PrivilegedRemovalReport empty() { return {}; }

    // From what was asked, what was out of reach before asking, whether the
    // helper answered and what it reported removed.
    PrivilegedRemovalReport() = default;
    PrivilegedRemovalReport(const std::vector<std::string>& paths, const std::vector<std::string>& outOfReach,
                            bool answered, const std::set<std::string>& removedPaths,
                            const std::map<std::string, std::int64_t>& sizes);

    // From the helper's answer itself (nothing: it was not asked or did not
    // answer). A helper that is off holds everything back as helperOff; a
    // path the system refused even the helper is out of reach; the helper's
    // problem sentences are kept.
    static PrivilegedRemovalReport fromResults(const std::vector<std::string>& paths,
                                               const std::vector<std::string>& outOfReach, bool helperEnabled,
                                               const std::optional<std::vector<PrivilegedRemovalResult>>& results,
                                               const std::map<std::string, std::int64_t>& sizes);

    // The sentence for the largest reason; nothing when nothing stayed.
    std::optional<std::string> summary() const;
};

template <>
struct RawNames<PrivilegedRemovalReport::HoldBack> {
    static constexpr std::array names{"helperOff", "outOfReach", "noAnswer", "refused", "stuck"};
};

}  // namespace vantry
