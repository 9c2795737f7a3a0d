#include "disk/TrashEmptyReport.h"

#include "base/CountWording.h"
#include "base/PathText.h"

#include "disk/HelperRemovalTally.h"
#include "platform/Trash.h"
#include "ui/ValueFormatting.h"

#include <algorithm>

namespace vantry {

TrashHelperPass TrashHelperPass::after(const std::vector<TrashCan::Blocked>& sent,
                                       const std::optional<std::vector<PrivilegedRemovalResult>>& answers) {
    TrashHelperPass pass;
    pass.left = static_cast<int>(sent.size());
    if (!answers) return pass;
    auto tally = HelperRemovalTally::of(sent, *answers);
    pass.freedBytes = tally.bytesRemoved;
    pass.left -= static_cast<int>(tally.removedPaths.size());
    pass.refusedByMacOS = tally.refusedByMacOS;
    return pass;
}

std::string TrashEmptyReport::partialWording(std::int64_t freed, int left, bool refusedByMacOS,
                                             bool helperNotApproved) {
    const std::string emptied = freed >= 1 ? "Emptied " + formatByteCount(freed) + ". " : "";
    if (refusedByMacOS) {
        if (freed < 1) return "The system is holding the Trash back \u2014 what is left is locked or belongs to another account.";
        return emptied + "The system is holding the rest back \u2014 it is locked or belongs to another account.";
    }
    if (helperNotApproved) {
        return emptied + formatCountMessage(
                             "{count, plural, one {# item was installed by an administrator \u2014 approve "
                             "Vantry's background helper to remove it.} other {# items were installed by "
                             "an administrator \u2014 approve Vantry's background helper to remove them.}}",
                             left);
    }
    if (freed < 1) {
        return formatCountMessage(
            "{count, plural, one {# item would not go. Something may still have it open.} other {# "
            "items would not go. Something may still have them open.}}",
            left);
    }
    return emptied + formatCountMessage(
                         "{count, plural, one {# item would not go \u2014 something may still have it "
                         "open.} other {# items would not go \u2014 something may still have them open.}}",
                         left);
}

namespace {

// A Trash that is a link was left alone: each said after whatever else
// happened, and alone when nothing else did.
TrashEmptyReport withLinked(TrashEmptyReport report, const TrashCan::Result& local, std::string_view home) {
    if (local.linked.empty()) return report;
    std::string said;
    for (const auto& link : local.linked) {
        said += (said.empty() ? "" : " ") + Trash::linkedTrashSentence(homeAbbreviated(link, home));
    }
    if (report.outcome.kind == OutcomeKind::nothingToDo) {
        report.text = said;
        report.icon = std::nullopt;
    } else {
        report.text += " " + said;
    }
    return report;
}

// Items went and no space came back: what went, and why.
std::string wentWithoutSpace(const std::vector<RemovalNotice::Item>& went) {
    const bool heldNothing =
        std::all_of(went.begin(), went.end(), [](const RemovalNotice::Item& item) { return item.bytes == 0; });
    return formatCountMessage("{count, plural, one {Emptied the Trash \u2014 # item went, but no space came back: } "
                              "other {Emptied the Trash \u2014 # items went, but no space came back: }}",
                              static_cast<std::int64_t>(went.size())) +
           (heldNothing ? std::string("it held no data.")
                        : std::string("what went still has another name on this disk, which keeps its data."));
}

// What the funnel kept back, and why: never that something has it open.
std::string keptBack(std::int64_t freed, std::size_t count) {
    const std::string emptied = freed >= 1 ? "Emptied " + formatByteCount(freed) + ". " : "";
    return emptied + formatCountMessage("{count, plural, one {# item stayed: it is, or leads to, something Vantry "
                                        "never removes.} other {# items stayed: each is, or leads to, something "
                                        "Vantry never removes.}}",
                                        static_cast<std::int64_t>(count));
}

TrashEmptyReport reportOf(const TrashCan::Result& local, const TrashHelperPass& helper) {
    TrashEmptyReport report;
    report.freedBytes = local.freedBytes + helper.freedBytes;
    const int left = helper.left + static_cast<int>(local.failed.size() + local.refused.size());
    if (local.couldNotRead) {
        report.text = local.readFailure ? local.readFailure->sentence("The Trash")
                                        : "The Trash can't be read, and the system did not say why.";
        report.style = ToastStyle::error;
        report.outcome = Outcome::unread("the Trash");
        return report;
    }
    if (left == 0) {
        report.icon = "trash";
        if (local.went.empty() && report.freedBytes == 0) {
            report.text = "The Trash was already empty.";
            report.style = ToastStyle::info;
            report.outcome = Outcome::nothing();
        } else if (report.freedBytes == 0) {
            report.text = wentWithoutSpace(local.went);
            report.style = ToastStyle::success;
        } else {
            report.text = "Trash emptied \u2014 " + formatByteCount(report.freedBytes) + " reclaimed.";
            report.style = ToastStyle::success;
        }
        return report;
    }
    // Only what the funnel kept back stayed: that is its own reason.
    if (helper.left == 0 && local.failed.empty()) {
        report.text = keptBack(report.freedBytes, local.refused.size());
        report.style = ToastStyle::info;
        report.outcome = Outcome::refusedBy(Refusal::notPermitted);
        return report;
    }
    // What the system itself holds back is no grant of ours to ask for.
    if (helper.helperNotApproved) report.needsGrant = PermissionID::privilegedHelper;
    report.text = TrashEmptyReport::partialWording(report.freedBytes, left, helper.refusedByMacOS, helper.helperNotApproved);
    report.style = ToastStyle::error;
    // Some of it went: what stayed was not permitted to go, or not yet.
    report.outcome = Outcome::refusedBy(Refusal::notPermitted);
    return report;
}

}  // namespace

TrashEmptyReport TrashEmptyReport::of(const TrashCan::Result& local, const TrashHelperPass& helper,
                                      std::string_view home) {
    return withLinked(reportOf(local, helper), local, home);
}

}  // namespace vantry
