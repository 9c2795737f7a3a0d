/*
 * Turns a clean's receipt and the findings that remain into the sentences a person reads
 * afterwards. headline() and qualifiers() both start from freedTotal(), and qualifiers() adds
 * trashed bytes, untouched items, failures grouped by failureCounts(), and a note on slow free
 * space. leftoverLines() works from the remaining findings instead, and comebackSentence() from a
 * target alone. The functions keep no state, so they can be called in any order.
 */
#include "clean/CleanReceiptWording.h"

#include "base/CountWording.h"
#include "clean/CleanFailureReason.h"
#include "clean/CleanReviewLayout.h"
#include "clean/CleanReviewWording.h"

#include <algorithm>

namespace vantry {

namespace CleanReceiptWording {

namespace {

using CleanReviewWording::size;

// The patterns use plural message syntax: the =1 branch is chosen for exactly one, and # in the
// other branch is replaced by the count.
std::string things(int count, const char* pattern) { return formatCountMessage(pattern, count); }

}  // namespace

std::int64_t freedTotal(const CleanReceipt& receipt) { return receipt.freed.measured + receipt.freed.estimated; }

// An estimate in either part is enough, so the headline says "About" even when only the trashed
// bytes were estimated.
bool isApproximate(const CleanReceipt& receipt) {
    return receipt.freed.estimated != 0 || receipt.trashed.estimated != 0;
}

// Judged by bytes, measured and estimated together, and not by itemCount.
bool removedNothing(const CleanReceipt& receipt) {
    return freedTotal(receipt) <= 0 && receipt.trashed.measured + receipt.trashed.estimated <= 0;
}

std::string headline(const CleanReceipt& receipt) {
    const std::int64_t total = freedTotal(receipt);
    // Made before the branches because the stopped and the finished headline both use it; the
    // branches for a total of zero or less leave it out.
    const std::string amount = (isApproximate(receipt) ? "About " : "") + size(total);
    if (receipt.wasStopped) {
        if (total <= 0) return "Stopped. Nothing was removed.";
        return "Stopped. " + amount + " freed before you did.";
    }
    // "Done" is for a clean that freed nothing for good but did move bytes to the Trash; the
    // "trashed" qualifier then gives the amount.
    if (total <= 0) return removedNothing(receipt) ? "Nothing was removed." : "Done";
    return amount + " freed";
}

// Compares the growth in free space with the freed total only. Trashed bytes are left out because
// they still take up the disk until the Trash is emptied.
bool spaceMayShowLate(const CleanReceipt& receipt) {
    const std::int64_t total = freedTotal(receipt);
    if (!receipt.freeSpaceBefore || !receipt.freeSpaceAfter || total <= 0) return false;
    const std::int64_t gained = *receipt.freeSpaceAfter - *receipt.freeSpaceBefore;
    // The tenth and the 64,000,000 floor match kSpaceCheckTolerance and kSpaceCheckFloorBytes in
    // CleanReceipt but are written out again, so a change there must be repeated here to keep this
    // in step with spaceCheck(). With 200,000,000 freed a tenth is 20,000,000, so the floor
    // applies: a gain of 136,000,000 is not late, 135,999,999 is.
    const std::int64_t tolerance =
        std::max<std::int64_t>(static_cast<std::int64_t>(static_cast<double>(total) * 0.1), 64'000'000);
    return total - gained > tolerance;
}

// Each sentence is added only when its condition holds, so a clean with nothing to explain gives
// an empty list. The order of the blocks is the order of the result.
std::vector<Qualifier> qualifiers(const CleanReceipt& receipt) {
    std::vector<Qualifier> made;
    const std::int64_t trashed = receipt.trashed.measured + receipt.trashed.estimated;
    if (trashed > 0) {
        made.push_back({"trashed", size(trashed) + " moved to the Trash. That space is freed when you empty the Trash."});
    }
    // untouchedCount has meaning only for a stopped run, so both conditions are checked.
    if (receipt.wasStopped && receipt.untouchedCount >= 1) {
        made.push_back({"untouched",
                        things(receipt.untouchedCount,
                               "{count, plural, =1 {One thing was left exactly as it was. The clean stopped before "
                               "reaching it.} other {# things were left exactly as they were. The clean stopped "
                               "before reaching them.}}")});
    }
    // failureCounts() puts the commonest reasons first, and that order is what makes the first two
    // groups the ones to spell out. With counts of 5, 3, 2 and 1, the 5 and the 3 get a sentence
    // each and the other two are summed as "3 more stayed for other reasons."
    const auto groups = receipt.failureCounts();
    for (std::size_t index = 0; index < groups.size() && index < 2; ++index) {
        const auto& [reason, count] = groups[index];
        // The reason's raw value goes into the id so that the two failure sentences do not share
        // one.
        made.push_back({"failure-" + std::string(rawValue(reason)),
                        things(count, "{count, plural, =1 {One thing is still on your computer. } other {# things "
                                      "are still on your computer. }}") +
                            explanation(reason)});
    }
    int others = 0;
    // Starts at 2 to take up exactly where the loop above stops; the two limits must change
    // together, along with the size check below.
    for (std::size_t index = 2; index < groups.size(); ++index) others += groups[index].second;
    if (groups.size() >= 3 && others > 0) {
        made.push_back({"other-failures",
                        things(others, "{count, plural, =1 {One more stayed for a different reason.} other {# more "
                                       "stayed for other reasons.}}")});
    }
    if (spaceMayShowLate(receipt)) {
        made.push_back({"slow",
                        "Your computer may take a while to show all of this as free. It hangs on to the space for a "
                        "bit, then lets go by itself."});
    }
    return made;
}

std::int64_t remainingBytes(const std::vector<CleanFinding>& remaining) {
    std::int64_t total = 0;
    // A negative size would otherwise take bytes away from the other findings in the sum.
    for (const CleanFinding& finding : remaining) total += std::max<std::int64_t>(finding.bytes, 0);
    return total;
}

// Sizes of 9, 7, 4, 2 and -1 give a line for the 9, a line for the 7, then "3 other things" with a
// size of 6, since remainingBytes() counts the -1 as 0. With two findings or fewer there is no
// "rest" line, and with none the list is empty.
std::vector<LeftoverLine> leftoverLines(const std::vector<CleanFinding>& remaining) {
    // Sorts a copy, so the caller's list keeps its order. The sort is stable, so findings of equal
    // size stay in the order they were given and the choice of the top two does not waver.
    std::vector<CleanFinding> sorted = remaining;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CleanFinding& a, const CleanFinding& b) { return a.bytes > b.bytes; });
    std::vector<LeftoverLine> lines;
    for (std::size_t index = 0; index < sorted.size() && index < 2; ++index) {
        const CleanFinding& finding = sorted[index];
        lines.push_back({finding.id(), CleanReviewLayout::rowName(finding), size(finding.bytes)});
    }
    if (sorted.size() > 2) {
        // The size check above guarantees that begin() + 2 is inside the vector and that at least
        // one finding is left to count.
        const std::vector<CleanFinding> rest(sorted.begin() + 2, sorted.end());
        lines.push_back({"rest", formatCountMessage("{count, plural, one {# other thing} other {# other things}}",
                                                         static_cast<std::int64_t>(rest.size())), size(remainingBytes(rest))});
    }
    return lines;
}

}  // namespace CleanReceiptWording

std::string comebackSentence(CleanTarget target) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a new target that still lacks its sentence.
    switch (target) {
        case CleanTarget::trash:
            return "That space stays free until you throw something else away. The Trash never refills itself.";
        case CleanTarget::appCaches:
            return "Apps start saving new copies as you use them, so some of this builds up again over the next few "
                   "weeks.";
        case CleanTarget::containerCaches:
            return "Those apps start saving again as you use them, so some of this builds up again over the next few "
                   "weeks.";
        case CleanTarget::appLogs:
            return "Apps start writing again straight away, though logs stay small unless something goes wrong.";
        case CleanTarget::crashReports: return "Only if an app crashes again. On a healthy computer these stay gone.";
        case CleanTarget::savedWindowStates: return "Saved again the next time you quit an app with windows open.";
        case CleanTarget::thumbnailCaches: return "Rebuilt as you browse your folders, a little at a time.";
        case CleanTarget::halfFinishedDownloads:
            return "Only if another download stops partway. Downloads that finish never land here.";
        case CleanTarget::safariCache:
            return "Safari starts saving again on your next visit to a site, so this fills up as you browse.";
        case CleanTarget::chromeFamilyCaches:
            return "The browser starts saving again on your next visit to a site, so this fills up as you browse.";
        case CleanTarget::firefoxCache:
            return "Firefox starts saving again on your next visit to a site, so this fills up as you browse.";
        case CleanTarget::staleBrowserUpdaters:
            return "Only after the browser updates itself again, and then only one spare copy at a time.";
        case CleanTarget::mailAttachmentCopies:
            return "Mail saves a fresh copy each time you open an attachment, so this grows again as you read.";
        case CleanTarget::messagesPreviewCaches: return "Messages makes new previews as you chat, so this grows again slowly.";
        case CleanTarget::iosDeviceBackups: return "Only if you back up an iPhone or iPad to this computer again.";
        case CleanTarget::deviceFirmware:
            return "Only if this computer downloads an update for one of your devices again.";
        case CleanTarget::macOSInstallers: return "Only if you download a system installer again.";
        case CleanTarget::appInstallers:
            return "Only if you download an app again. The apps you already installed keep working.";
        case CleanTarget::largeOldFiles:
            return "That space stays free. Your computer won't quietly fill it back in on its own.";
        case CleanTarget::failedTimeMachineBackups:
            return "Only if a backup stops partway again. A backup that finishes never leaves one of these.";
        case CleanTarget::orphanedAppData:
            return "That space stays free. The app that made these is already gone from this computer.";
        case CleanTarget::systemCaches: return "The system starts saving again as it works, so some of this builds up again.";
        case CleanTarget::systemLogs:
            return "The system starts writing again straight away, though these stay small unless something goes "
                   "wrong.";
        case CleanTarget::gpuShaderCaches:
            return "Built again the next time you play a game or open a visual app, then they stay put.";
        case CleanTarget::rosettaCaches:
            return "Built again the next time you open one of those older apps, then they stay put.";
        case CleanTarget::purgeableSpace:
            return "That space grows and shrinks by itself as your computer needs the room. There's nothing to plan "
                   "for.";
        case CleanTarget::devToolCaches: return "Those tools start saving again the next time they run.";
        case CleanTarget::projectBuildArtifacts:
            return "Made again the next time the project is worked on, then they sit there until the next clean.";
        case CleanTarget::aiToolCaches: return "Those apps start saving again as you use them.";
        case CleanTarget::downloadedAIModels:
            return "That space stays free unless you download a model again, which is a slow and deliberate step.";
    }
    // Reached only by a value that matches none of the cases; the sentence is then empty.
    return {};
}

}  // namespace vantry
