#pragma once

#include "apps/UninstallReview.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vantry {

// What the reader confirmed on the leftovers panel: the apps with at least
// one ticked path (in the plan's order), their ticked paths (in the plan's
// item order) and the bytes they hold. Empty `subjectIDs` is the "nothing
// ticked" commit.
struct NotchLeftoversCommit {
    std::vector<std::string> subjectIDs;
    std::map<std::string, std::vector<std::string>> paths;
    std::int64_t bytes = 0;
    friend bool operator==(const NotchLeftoversCommit&, const NotchLeftoversCommit&) = default;

    // Every path of every app: what the panel asks to move.
    std::int64_t fileCount() const;
};

// What came of one move the panel asked for.
struct NotchLeftoversReceipt {
    DisposalPreference disposal = DisposalPreference::trash;
    std::int64_t askedFiles = 0;
    std::int64_t goneFiles = 0;
    std::int64_t goneBytes = 0;
    std::int64_t refusedFiles = 0;
    std::int64_t failedApps = 0;
    bool neededBackgroundItem = false;
    bool usedBackgroundItem = false;
    friend bool operator==(const NotchLeftoversReceipt&, const NotchLeftoversReceipt&) = default;
};

// Moves a commit's paths through the uninstall run and answers once, on the
// main thread, with its receipt.
using NotchLeftoversMoving =
    std::function<void(const NotchLeftoversCommit& commit, std::function<void(const NotchLeftoversReceipt&)> done)>;

}  // namespace vantry
