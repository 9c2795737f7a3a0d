/*
 * Screens the items of a delete run for the privileged helper, then turns what came of the request
 * into counts and one sentence. mayAsk is the test behind passed, while notApproved, noneAsked and
 * afterHelper build the outcome for the different ways the request can end. merged folds what the
 * helper removed into the run's record, and notice chooses its wording from the outcome's counts
 * and flags.
 */
#include "disk/AdminRemoval.h"

#include "base/CountWording.h"

#include "disk/HelperRemovalTally.h"
#include "privileged/PrivilegedRemoval.h"
#include "removal/DisposalFunnel.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>

namespace vantry::AdminRemoval {

namespace {

bool isLink(const std::string& path) {
    // lstat looks at the link itself, where stat would follow it to its target. A failed call, as
    // for a missing path, counts as no link.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace

bool mayAsk(const std::string& path) {
    // The helper takes only a spelling it would write itself.
    if (!PrivilegedRemoval::hasValidShape(path)) return false;
    // isLink covers the last component and the ancestor test covers the folders above it, so both
    // are needed.
    if (isLink(path) || PrivilegedRemoval::hasSymlinkedAncestor(path)) return false;
    const std::vector<std::string> roots(PrivilegedRemoval::kSystemCacheRoots.begin(),
                                        PrivilegedRemoval::kSystemCacheRoots.end());
    return !DisposalFunnel::rootsContaining(path, roots).empty();
}

std::vector<TrashCan::Blocked> passed(const std::vector<TrashCan::Blocked>& items) {
    std::vector<TrashCan::Blocked> result;
    for (const auto& item : items) {
        if (mayAsk(item.path)) result.push_back(item);
    }
    return result;
}

AdminRemovalOutcome notApproved(int items) {
    AdminRemovalOutcome outcome;
    outcome.notRemovedCount = items;
    outcome.helperNotApproved = true;
    return outcome;
}

AdminRemovalOutcome noneAsked(int items) {
    AdminRemovalOutcome outcome;
    // Equal counts lead notice to its last sentence, about items outside the allowed folders.
    outcome.notRemovedCount = items;
    outcome.outsideAllowListCount = items;
    return outcome;
}

AdminRemovalOutcome afterHelper(int items, const std::vector<TrashCan::Blocked>& sent,
                                const std::optional<std::vector<PrivilegedRemovalResult>>& answers) {
    AdminRemovalOutcome outcome;
    // With 5 items and 3 sent, 2 were kept back. If the helper removes 2, 3 are left and notice
    // says they would not go; if it removes all 3, the 2 left match the 2 kept back and notice
    // names the folders. A reported refusal overrides both.
    outcome.outsideAllowListCount = items - static_cast<int>(sent.size());
    if (!answers) {
        outcome.notRemovedCount = items;
        return outcome;
    }
    auto tally = HelperRemovalTally::of(sent, *answers);
    outcome.bytesRemoved = tally.bytesRemoved;
    outcome.removedPaths = std::move(tally.removedPaths);
    outcome.went = std::move(tally.went);
    outcome.refusedByMacOS = tally.refusedByMacOS;
    // The tally's list has been moved from by now, so the count comes from the outcome.
    outcome.notRemovedCount = items - static_cast<int>(outcome.removedPaths.size());
    return outcome;
}

RemovalProgress merged(RemovalProgress run, std::int64_t helperBytes, const std::vector<std::string>& helperPaths,
                       const std::vector<RemovalNotice::Item>& helperWent) {
    if (helperPaths.empty()) return run;
    run.went.insert(run.went.end(), helperWent.begin(), helperWent.end());
    run.removed += static_cast<int>(helperPaths.size());
    run.bytesRemoved += helperBytes;
    run.removedPaths.insert(run.removedPaths.end(), helperPaths.begin(), helperPaths.end());
    const std::set<std::string> gone(helperPaths.begin(), helperPaths.end());
    // A path that failed in the run but went with the helper must not stay in both lists.
    std::erase_if(run.failures, [&](const std::string& path) { return gone.contains(path); });
    return run;
}

std::optional<std::string> notice(const AdminRemovalOutcome& outcome) {
    const int left = outcome.notRemovedCount;
    if (left < 1) return std::nullopt;
    // The order of the tests matters: a refusal decides the sentence for all the items left, even
    // if some were kept back by the screen.
    if (outcome.refusedByMacOS) {
        return formatCountMessage(
            "{count, plural, one {# item is protected by the system itself \u2014 Vantry tried as an "
            "administrator and was still refused.} other {# items are protected by the system "
            "itself \u2014 Vantry tried as an administrator and was still refused.}}",
            left);
    }
    if (outcome.helperNotApproved) {
        return formatCountMessage(
            "{count, plural, one {# item belongs to an administrator \u2014 approve Vantry's "
            "background helper and Vantry can remove it.} other {# items belong to an "
            "administrator \u2014 approve Vantry's background helper and Vantry can remove them.}}",
            left);
    }
    if (outcome.outsideAllowListCount != left) {
        return formatCountMessage("{count, plural, one {# item would not go. Something may still have it open.} other {# "
                                  "items would not go. Something may still have them open.}}",
                                  left);
    }
    return formatCountMessage("{count, plural, one {# item sits outside the folders Vantry is allowed to clear as an "
                              "administrator, so it stays where it is.} other {# items sit outside the folders Vantry "
                              "is allowed to clear as an administrator, so they stay where they are.}}",
                              left);
}

}  // namespace vantry::AdminRemoval
