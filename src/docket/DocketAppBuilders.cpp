// The docket tasks about apps: the leftovers of removed apps, login items
// and apps left unused.
#include "docket/DocketBuilders.h"

#include "base/CountWording.h"
#include "docket/DocketTaskWording.h"
#include "overview/OverviewQueries.h"
#include "ui/ConjunctionList.h"
#include "ui/ValueFormatting.h"

#include <algorithm>
#include <cmath>

namespace vantry::DocketReadings {

// MARK: - Leftovers

namespace {

// A path counts only if its link to the app rests on one of these three kinds of evidence, and if
// a path that needs privilege can be reached through the helper. A 40 MB path with strong evidence
// that requires privilege adds 40 MB with the helper and nothing without it.
bool counted(const AttributedPath& path, bool helperReachable) {
    const bool strong = path.evidence == AttributionEvidence::containerMetadata ||
                        path.evidence == AttributionEvidence::bundleIDAnchored ||
                        path.evidence == AttributionEvidence::appPrivateName;
    return strong && (!path.requiresPrivilege || helperReachable);
}

// Paths that fail counted() are left out without a trace. With strong paths of 5 and 3 MB and a
// weakly linked one of 2 MB, the result is 8 MB, so it can be less than the sum of the footprint's
// paths.
std::int64_t countedBytes(const AppFootprint& footprint, bool helperReachable) {
    std::int64_t bytes = 0;
    for (const auto& path : footprint.paths)
        if (counted(path, helperReachable)) bytes += path.sizeBytes;
    return bytes;
}

// The text is built on the first call and kept for the life of the program, so handing out a
// reference is fine. It says nothing about the Trash setting, which lets both forms of the
// leftovers task use it.
const std::string& leftoversExplanation() {
    static const std::string text = paragraphs(
        {"When you drag an app to the Trash, only the app goes. Its settings, the account you signed into it with, and "
         "the temporary files it made while you used it all stay exactly where they were, in a part of your home "
         "folder the system keeps out of sight.",
         "Nothing clears them away, and nothing else will ever use them, however long they sit there.",
         "Vantry wrote down what this app was while it was still installed — its signature, its maker, and the names "
         "of the pieces inside it — and uses that to recognise what it left. It looks in the folders apps keep their "
         "data in, and steps one level further into a folder named after the maker. Where it cannot read, it says so "
         "instead of counting that place as empty.",
         "Vantry never touches the app itself — only what it left behind."});
    return text;
}

}  // namespace

// Adds up the counted bytes of each distinct bundle path. An app listed twice with 5 MB adds 5 MB,
// not 10, and an app with no footprint adds nothing.
std::int64_t leftoverBytes(const std::vector<DepartedApp>& departed, const std::map<std::string, AppFootprint>& footprints,
                           bool helperReachable) {
    std::set<std::string> seen;
    std::int64_t total = 0;
    for (const auto& app : departed) {
        if (!seen.insert(app.bundlePath).second) continue;
        auto footprint = footprints.find(app.bundlePath);
        if (footprint != footprints.end()) total += countedBytes(footprint->second, helperReachable);
    }
    return total;
}

// Only the last paragraph depends on the setting. It must match what removal will really do, since
// it tells the reader whether anything can be put back.
std::string leftoversAbout(bool permanent) {
    return leftoversExplanation() + "\n\n" +
           (permanent ? "You have Vantry set to delete for good, so nothing goes to the Trash and there is no copy to "
                        "put back."
                      : "What Vantry takes away goes to the Trash, so you can put it back.");
}

// Builds the task for what removed apps left, or nothing if there is no such app, one is still
// being measured, or there is access but nothing to count. Without access to other apps' data it
// returns a different task that asks for that access and gives no sizes. The measuring check comes
// first, so that request waits for it too.
std::optional<DocketTask> leftoversTask(const std::vector<DepartedApp>& departed,
                                        const std::map<std::string, AppFootprint>& footprints,
                                        const std::set<std::string>& measuring, bool helperReachable, bool permanent,
                                        bool readsOtherAppData) {
    if (departed.empty()) return std::nullopt;
    // Still measuring one of them: wait. One with no footprint and none being
    // made is finished with nothing left, so one failed survey hides nothing.
    for (const auto& app : departed)
        if (measuring.contains(app.bundlePath)) return std::nullopt;
    const auto n = static_cast<std::int64_t>(departed.size());
    // Name and identity are taken only when the list has exactly one entry; with more, both stay
    // empty and the wording below falls back to counts.
    const std::optional<DepartedApp> sole = n == 1 ? std::optional(departed.front()) : std::nullopt;
    const std::optional<std::string> name = sole ? std::optional(sole->identity.displayName) : std::nullopt;

    DocketTask task;
    task.kind = DocketTaskKind::leftovers;
    // A single app with a bundle ID gets a key of its own: the ID "x.y" gives "leftovers:x.y".
    // Several apps, or one without an ID, share the plain key.
    task.muteKey = sole && sole->identity.bundleID ? "leftovers:" + *sole->identity.bundleID : "leftovers";
    task.muteLabel = name ? "Never mention " + *name : kNeverOffer;
    task.hero.archetype = DocketArchetype::roster;
    task.hero.count = static_cast<int>(n);
    for (std::size_t index = 0; index < departed.size() && index < 3; ++index)
        task.artwork.push_back(WidgetArtworkRef::remembered(departed[index].bundlePath));

    if (!readsOtherAppData) {
        // The ask for Full Disk Access, whatever would be counted: one
        // subject per app, a bundle path met again adds none.
        std::vector<DepartedApp> subjects;
        std::set<std::string> seen;
        for (const auto& app : departed)
            if (seen.insert(app.bundlePath).second) subjects.push_back(app);
        // From here on the count is of distinct bundle paths, so the fields filled in above from
        // the raw list must be set again. Two entries with the same path gave n = 2 and no name;
        // here they give count = 1, and the task names that app.
        const auto count = static_cast<std::int64_t>(subjects.size());
        const std::optional<DepartedApp> only = count == 1 ? std::optional(subjects.front()) : std::nullopt;
        const std::optional<std::string> onlyName =
            only ? std::optional(only->identity.displayName) : std::nullopt;
        task.muteKey = only && only->identity.bundleID ? "leftovers:" + *only->identity.bundleID : "leftovers";
        task.muteLabel = onlyName ? "Never mention " + *onlyName : kNeverOffer;
        // The id follows the mute key here, so it can differ from app to app, while the task with
        // sizes further down has a fixed id.
        task.id = task.muteKey;
        task.claim = task.lede = task.row =
            onlyName ? *onlyName + " may have left files behind"
                     : countSentence(
                           "{count, plural, one {{word} app may have left files behind} other {{word} apps may "
                           "have left files behind}}",
                           count);
        if (onlyName) task.ledeEmphasis = {*onlyName};
        task.note = task.cost = "Vantry cannot look everywhere on this computer yet. Some of their folders belong to "
                                "another account.";
        // With one subject the picture is about that app and has no number; with several it is a
        // roster with their count.
        task.hero.archetype = only ? DocketArchetype::culprit : DocketArchetype::roster;
        task.hero.count = only ? std::nullopt : std::optional<int>(static_cast<int>(count));
        // Without clearing, these pictures would be added after the ones from the raw list, and
        // the same app could appear twice.
        task.artwork.clear();
        for (std::size_t index = 0; index < subjects.size() && index < 3; ++index)
            task.artwork.push_back(WidgetArtworkRef::remembered(subjects[index].bundlePath));
        task.glyph = "eye";
        task.verb = "Open Settings";
        task.about = leftoversExplanation();
        // The size is left empty on purpose: nothing has been added up on this path, and a zero
        // would read as a measured result.
        for (const auto& app : subjects)
            task.evidence.push_back({app.bundlePath, app.identity.displayName, std::nullopt, app.bundlePath});
        return task;
    }

    // If the counted total is zero there is no task, even when paths were found. That happens when
    // their evidence is weak, or when they need privilege and the helper cannot be reached.
    const std::int64_t total = leftoverBytes(departed, footprints, helperReachable);
    if (total < 1) return std::nullopt;
    const std::string size = formatByteCount(total);
    task.id = "leftovers";
    task.claim = name ? *name + " left " + size + " behind."
                      : countSentence("{count, plural, one {{word} app left} other {{word} apps left}}", n) + " " +
                            size + " behind.";
    // Without a name the sentence leaves out the number, which hero.count carries.
    task.lede = name ? *name + " left files behind" : "apps left files behind";
    if (name) task.ledeEmphasis = {*name};
    task.note = permanent ? "Delete the remaining leftovers for good." : "Move the remaining leftovers to the Trash.";
    task.cost = size + (permanent ? " · deleted for good, with no copy in the Trash"
                                  : " · it goes to the Trash, so you can put it back");
    task.costEmphasis = {size};
    task.glyph = "internaldrive";
    task.verb = name ? "See what " + *name + " left" : "See what stayed";
    task.row =
        name ? *name + " left files behind"
             : countSentence(
                   "{count, plural, one {{word} app left files behind} other {{word} apps left files behind}}", n);
    task.value = size;
    task.about = leftoversAbout(permanent);
    for (const auto& app : departed) {
        auto footprint = footprints.find(app.bundlePath);
        // Each line uses the same counting rule as the total, and an app without a footprint is
        // listed with a size of zero rather than dropped.
        const std::int64_t bytes = footprint == footprints.end() ? 0 : countedBytes(footprint->second, helperReachable);
        task.evidence.push_back({app.bundlePath, app.identity.displayName, formatByteCount(bytes), app.bundlePath});
    }
    return task;
}

// MARK: - Login items and unused apps

std::optional<std::string> loginItemSince(const std::optional<BTMItem>& item,
                                          const std::map<std::string, Date>& lastOpened, Date now) {
    // An empty map means there is no record of use at all, which says nothing about this app, so
    // no claim is made.
    if (!item || !item->appPath || lastOpened.empty()) return std::nullopt;
    auto found = lastOpened.find(*item->appPath);
    // The limit is 2,592,000 seconds, which is 30 days of 86,400. An app opened 29 days ago gets
    // no sentence, while one opened exactly 30 days ago does.
    if (found == lastOpened.end() || !(secondsBetween(found->second, now) >= 2'592'000)) return std::nullopt;
    const std::string when = monthAndYear(found->second);
    if (when.empty()) return std::nullopt;
    return "You have not opened it since " + when;
}

// Builds the task for apps that open at login. It needs a finished scan and a readable list;
// otherwise it returns nothing, so that a list that could not be read is not presented as a
// finding. Only the items that enabledOpenAtLogin() returns are counted and shown.
std::optional<DocketTask> loginItemsTask(const std::vector<BTMItem>& all, bool scanned, bool readable,
                                         const std::map<std::string, Date>& lastOpened, Date now) {
    if (!scanned || !readable) return std::nullopt;
    const std::vector<BTMItem> items = enabledOpenAtLogin(all);
    if (items.empty()) return std::nullopt;
    const auto n = static_cast<std::int64_t>(items.size());
    DocketTask task = standing(DocketTaskKind::loginItems);
    task.claim = countSentence("{count, plural, =1 {One app opens itself when you log in} other {{word} apps open "
                               "themselves when you log in}}",
                               n);
    task.lede = n == 1 ? items.front().name + " opens itself when you log in"
                       : spelledCount(n) + " apps open themselves at login";
    if (n == 1) task.ledeEmphasis = {items.front().name};
    // The sentence about last use is about one app, so with several items an empty value is passed
    // in, nothing comes back, and the general note below is used.
    auto since = loginItemSince(n == 1 ? std::optional(items.front()) : std::nullopt, lastOpened, now);
    task.note = since ? *since
                      : formatCountMessage("{count, plural, one {It starts before you ask it to} other {They start "
                                           "before you ask them to}}",
                                           n);
    task.hero.archetype = DocketArchetype::toll;
    task.hero.note = "every login";
    task.cost = "They start before you do, and slow the first minute";
    // Only the first three items are looked at. One without an app path is skipped and not
    // replaced by a later one, so there may be fewer than three pictures.
    for (std::size_t index = 0; index < items.size() && index < 3; ++index)
        if (items[index].appPath) task.artwork.push_back(WidgetArtworkRef::app(*items[index].appPath));
    task.glyph = "person.crop.circle";
    task.verb = "Review what opens";
    task.row = countSentence("{count, plural, =1 {One app opens at login} other {{word} apps open at login}}", n);
    task.value = formatNumber(static_cast<double>(n), 0);
    static const std::string about = paragraphs(
        {"Some apps ask to be started the moment you log in, so they are already running when you get to your desk. "
         "Chat apps, cloud drives and printer software all do it, and most of them asked once, in a dialog, a long "
         "time ago.",
         "Each one takes a share of the first minute after you log in, and holds memory from then until you quit it "
         "— whether or not you use it that day.",
         "Turning one off only stops it starting itself. The app stays installed and opens normally whenever you want "
         "it, so this is reversible in both directions."});
    task.about = about;
    // Every item is listed here, including those beyond the three pictures and those without an
    // app path.
    for (const auto& item : items) task.evidence.push_back({item.id, item.name, item.developer, item.appPath});
    return task;
}

// The names stay in the order of the list, so the caller decides which app is mentioned first.
std::string appNameList(const std::vector<InstalledApp>& apps) {
    std::vector<std::string> names;
    for (const auto& app : apps) names.push_back(app.name);
    return formatConjunctionList(names);
}

// Builds the task for apps not opened in a year. The list is taken as already chosen: nothing here
// checks an app's last use against a year, so the caller must pass only apps for which that
// wording is true.
std::optional<DocketTask> unusedAppsTask(const std::vector<InstalledApp>& unused, bool permanent,
                                         const std::function<Date()>& clock) {
    if (unused.empty()) return std::nullopt;
    const auto n = static_cast<std::int64_t>(unused.size());
    std::int64_t total = 0;
    // An app's size is the app itself plus the data associated with it, so 200 MB and 50 MB add
    // 250 MB to the total.
    for (const auto& app : unused) total += app.appBytes + app.assocBytes;
    const std::string sizeText = formatByteCount(total);
    // The smaller of n and 3 keeps the end of the copy inside the list when there are only one or
    // two apps.
    const std::vector<InstalledApp> shown(unused.begin(), unused.begin() + std::min<std::ptrdiff_t>(n, 3));
    DocketTask task = standing(DocketTaskKind::unusedApps);
    // Up to three apps, the shortened list is the whole list, so the claim can name them all. From
    // four on, names would leave some out, so the claim gives the count instead.
    if (n == 1) task.claim = appNameList(shown) + " has not been opened in a year";
    else if (n <= 3) task.claim = appNameList(shown) + " have not been opened in a year";
    else task.claim = countSentence("{count, plural, other {{word} apps have not been opened in a year}}", n);
    task.lede = formatCountMessage("{count, plural, one {app unopened in a year} other {apps unopened in a year}}", n);
    task.note = permanent ? "Deleted for good, with no copy in the Trash"
                          : formatCountMessage("{count, plural, one {It goes to the Trash, so you can put it back} "
                                               "other {They go to the Trash, so you can put them back}}",
                                               n);
    task.hero.archetype = DocketArchetype::roster;
    task.hero.count = static_cast<int>(n);
    const std::string plainCost =
        permanent ? "Deleted for good, with no copy in the Trash" : "They go to the Trash, so you can put them back";
    // With no measured size the cost line keeps only the part about the Trash, and value stays
    // unset instead of showing zero.
    if (total >= 1) {
        task.cost = sizeText + (permanent ? " · deleted for good, with no copy in the Trash"
                                          : " · they go to the Trash, so you can put them back");
        task.costEmphasis = {sizeText};
        task.value = sizeText;
    } else {
        task.cost = plainCost;
    }
    for (const auto& app : shown) task.artwork.push_back(WidgetArtworkRef::app(app.bundlePath));
    task.glyph = "internaldrive";
    task.verb = formatSpelledCountMessage("{count, plural, =1 {Review the app} other {Review the {word} apps}}", n);
    task.row = countSentence("{count, plural, =1 {One app unopened in a year} other {{word} apps unopened in a year}}",
                             n);
    // This text is put together on each call because its last paragraph depends on the permanent
    // setting; a static copy would keep the wording of the first call.
    task.about = paragraphs(
        {"The system keeps a note of when each app was last opened. These are the ones nothing has opened in over a "
         "year — not by you, and not by anything else on this computer.",
         "An app you never open still takes up the space it was installed into, and usually a little more in settings "
         "and saved state alongside it. Removing one gets that space back and costs nothing else: it changes nothing "
         "about how the computer runs.",
         permanent ? "A year without being opened is a candidate, not a verdict — some apps are opened by other apps "
                     "rather than by you. That is why nothing goes without the review; and you have Vantry set to "
                     "delete for good, so what goes does not pass through the Trash and cannot be put back."
                   : "A year without being opened is a candidate, not a verdict — some apps are opened by other apps "
                     "rather than by you. That is why nothing moves without the review, and why what goes moves to the "
                     "Trash, where you can put it back."});
    for (const auto& app : unused) {
        std::optional<std::string> detail;
        // An app with no recorded last use is still listed, just without a detail. The clock is
        // asked only for apps that have a date.
        if (app.lastUsed) {
            // A month is taken as 30 days and the fraction is dropped: 400 days is 13.3 and reads
            // as 13 months. Anything under 30 days gives 0 and is left without a detail.
            const auto months = static_cast<std::int64_t>(secondsBetween(*app.lastUsed, clock()) / 2'592'000);
            if (months >= 1)
                detail = formatCountMessage("Last opened {count, plural, =1 {# month} other {# months}} ago", months);
        }
        task.evidence.push_back({app.bundlePath, app.name, detail, app.bundlePath});
    }
    return task;
}

}  // namespace vantry::DocketReadings
