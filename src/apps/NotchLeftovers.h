#pragma once

#include "apps/UninstallReview.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vantry {

// What the user confirmed on the leftovers panel: the departed apps (their
// bundle paths) and the files chosen for each; `bytes` is the panel's total.
struct NotchLeftoversCommit {
    std::vector<std::string> subjectIDs;
    std::map<std::string, std::vector<std::string>> paths;
    std::int64_t bytes = 0;
};

// What became of a panel's commit, for the panel to say.
struct NotchLeftoversReceipt {
    DisposalPreference disposal = DisposalPreference::trash;
    int askedFiles = 0;
    int goneFiles = 0;
    std::int64_t goneBytes = 0;
    int refusedFiles = 0;
    int failedApps = 0;
    bool neededBackgroundItem = false;
    bool usedBackgroundItem = false;
    friend bool operator==(const NotchLeftoversReceipt&, const NotchLeftoversReceipt&) = default;
};

}  // namespace vantry
