#include "docket/DocketBuilders.h"

#include "base/CountWording.h"
#include "overview/OverviewQueries.h"
#include "ui/ConjunctionList.h"
#include "ui/ValueFormatting.h"

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace vantry::DocketReadings {

namespace {

constexpr const char* kNeverOffer = "Never offer this";

std::string paragraphs(std::initializer_list<std::string> parts) {
    std::string text;
    for (const auto& part : parts) {
        if (!text.empty()) text += "\n\n";
        text += part;
    }
    return text;
}

// A sentence that starts with the count word begins with a capital.
std::string countSentence(std::int64_t count, const std::string& rest) {
    return capitalizingFirstLetter(spelledCount(count) + rest);
}

double secondsBetween(Date from, Date to) { return std::chrono::duration<double>(to - from).count(); }

// The month and year of a date in the user's locale and zone ("March 2024").
std::string monthAndYear(Date date) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::getDefault();
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status)) return {};
    icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(u"MMMMy"), status);
    icu::SimpleDateFormat format(pattern, locale, status);
    if (U_FAILURE(status)) return {};
    icu::UnicodeString text;
    format.format(std::chrono::duration<double, std::milli>(date.time_since_epoch()).count(), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

DocketTask standing(DocketTaskKind kind) {
    DocketTask task;
    task.kind = kind;
    task.id = std::string(rawValue(kind));
    task.muteKey = task.id;
    task.muteLabel = kNeverOffer;
    return task;
}

}  // namespace

// MARK: - Space and microphone

std::optional<DocketTask> almostOutOfSpaceTask(double freeGB, double totalGB) {
    if (!(totalGB > 0) || !(freeGB / totalGB < 0.1)) return std::nullopt;
    const std::string freeText = formatCapacityGB(freeGB);
    const std::string totalText = formatCapacityGB(totalGB);
    DocketTask task;
    task.kind = DocketTaskKind::almostOutOfSpace;
    task.id = task.muteKey = "almostOutOfSpace";
    task.claim = "This computer has " + freeText + " left";
    task.lede = "free, of " + totalText;
    task.note = "Photos, updates and saving a file will start to fail";
    task.hero.archetype = DocketArchetype::reclaim;
    task.hero.figure = DocketFigure::wholeGigabytes(freeGB);
    task.hero.share = std::clamp(freeGB / totalGB, 0.0, 1.0);
    task.verdict = "this computer has almost run out of space";
    task.cost = "Below about a tenth of the disk, the system runs out of room to work";
    task.glyph = "exclamationmark.triangle";
    task.verb = "See what is taking the space";
    task.row = "Only " + freeText + " left";
    task.value = freeText;
    task.muteLabel = kNeverOffer;
    static const std::string about = paragraphs(
        {"The system needs room to work, not only room to store things. It writes temporary files while you edit, "
         "unpacks updates before installing them, and uses free space as overflow when memory runs short.",
         "Below about a tenth of the disk those start to fail, and they fail in ways that do not say why: a photo that "
         "will not import, an update that stops part-way, a document that will not save. The computer feels broken "
         "rather than full.",
         "Nothing here is urgent in the sense of *do it this second* — but it is the one thing on this page that gets "
         "worse on its own while you carry on working."});
    task.about = about;
    return task;
}

std::optional<DocketTask> microphoneMutedTask(bool muted) {
    if (!muted) return std::nullopt;
    DocketTask task;
    task.kind = DocketTaskKind::microphoneMuted;
    task.id = task.muteKey = "microphoneMuted";
    task.claim = task.lede = task.row = "Your microphone is muted";
    task.note = "Nothing can hear you until you turn it back on";
    task.hero.archetype = DocketArchetype::culprit;
    task.settled = DocketSettled{"Your microphone is on", "Everything can hear you again"};
    task.verdict = "your microphone is muted";
    task.cost = "Turning it back on restores the level and changes no app's permission";
    task.glyph = "mic.slash";
    task.verb = "Turn it back on";
    task.muteLabel = "Stop telling me about the microphone";
    static const std::string about = paragraphs(
        {"The microphone's input level is set to zero, so anything listening to it hears silence. That is different "
         "from an app muting you in a call: this is the computer itself, and every app is affected.",
         "It is the one switch whose *on* state is a silent failure — nothing warns you, and you find out you were "
         "muted after you have finished talking.",
         "Turning it back on restores the level. It does not give any app permission to listen; that stays where you "
         "set it."});
    task.about = about;
    return task;
}

// MARK: - Running slow

std::optional<DocketFigure> culpritFigure(const std::vector<std::int32_t>& pids,
                                          const std::map<std::int32_t, double>& footprintGB) {
    double sum = 0;
    for (auto pid : pids) {
        auto found = footprintGB.find(pid);
        if (found != footprintGB.end()) sum += found->second;
    }
    if (!(sum > 0)) return std::nullopt;
    return DocketFigure::gigabytes(sum);
}

std::optional<DocketTask> runningSlowTask(const DiagnosisFinding& finding,
                                          const std::map<std::int32_t, double>& footprintGB, double swapUsedGB) {
    if (!finding.action) return std::nullopt;
    DocketTask task;
    task.kind = DocketTaskKind::runningSlow;
    task.id = "slow:" + finding.id;
    task.hero.archetype = DocketArchetype::culprit;
    if (const auto* close = std::get_if<DiagnosisActions::CloseProject>(&*finding.action)) {
        const std::string& name = close->project;
        task.claim = task.verdict.emplace(name + " is holding a lot of memory");
        task.row = task.claim;
        task.lede = name + " is using the most memory";
        task.ledeEmphasis = {name};
        task.note = "Save your work first";
        task.hero.figure = culpritFigure(close->pids, footprintGB);
        task.settled = DocketSettled{name + " closed", "The memory it was holding is back"};
        task.cost = "Closing it gives the memory back. Save your work first";
        task.glyph = "square.stack.3d.up";
        task.verb = "Close " + name;
        task.holdingVerb = "Keep holding to close " + name;
        task.irreversible = true;
        task.about = paragraphs(
            {name + " is one of the apps open on this computer right now, and it is holding more of the working "
                    "memory than anything else — enough that the computer has started parking other things on the "
                    "disk to make room, which is what makes everything feel jerky.",
             "Holding a lot of memory is not a fault. Editors, browsers and anything working on a large file all do "
             "it, and it is often exactly what you want while you are using them. It is only worth acting on when you "
             "are not.",
             "Closing it gives the memory back immediately. Save anything unsaved first: Vantry closes the app rather "
             "than asking it to, so nothing prompts you."});
        task.muteKey = "runningSlow:" + name;
        task.muteLabel = "Never mention " + name;
        return task;
    }
    if (const auto* quit = std::get_if<DiagnosisActions::QuitPid>(&*finding.action)) {
        const std::string& name = quit->displayName;
        task.claim = task.lede = task.row = name + " is why this computer feels slow";
        task.verdict = task.claim;
        task.ledeEmphasis = {name};
        task.note = "Save your work first";
        task.hero.figure = culpritFigure({quit->pid}, footprintGB);
        task.settled = DocketSettled{name + " quit", "It is no longer taking a share of this computer"};
        task.cost = "Quitting it cannot be undone. Save your work first";
        task.glyph = "bolt.horizontal";
        task.verb = "Quit " + name;
        task.holdingVerb = "Keep holding to quit " + name;
        task.irreversible = true;
        task.about = paragraphs(
            {name + " is something running on this computer now. It may be an app you opened, or a background item "
                    "that came with one — those run without a window and without appearing in the dock or panel, which "
                    "is why the name can be unfamiliar.",
             "Vantry is naming it because it has been taking a large share of the processor or the memory for long "
             "enough to be the reason the computer is struggling, rather than for a moment while it started up.",
             "Quitting it stops it now. It cannot be undone and nothing is asked to save first, so if it is an app you "
             "are working in, close it yourself instead. If it came with an app, it will start again the next time "
             "you open that app."});
        task.muteKey = "runningSlow:" + name;
        task.muteLabel = "Never mention " + name;
        return task;
    }
    if (std::holds_alternative<DiagnosisActions::FreeMemory>(*finding.action)) {
        task.claim = task.lede = "This computer is running low on memory";
        task.verdict = "this computer is running low on memory";
        task.note = "It has started using the disk instead";
        if (swapUsedGB > 0) task.hero.figure = DocketFigure::gigabytes(swapUsedGB);
        task.cost = "Closing one app you are finished with gives its share straight back";
        task.glyph = "memorychip";
        task.verb = "See what to close";
        task.row = "This computer is low on memory";
        static const std::string about = paragraphs(
            {"Memory is the fast working space your computer keeps open apps in. It is not the same as disk space: the "
             "disk is where things are kept, memory is where they are being used.",
             "When it fills, the system starts parking the parts it is not using on the disk and fetching them back "
             "when they are needed again. The disk is far slower than memory, so everything gets a little jerky at "
             "once — that is what a computer \"feeling slow\" usually is.",
             "Nothing is broken and nothing is lost. Closing an app you are finished with gives its share straight "
             "back, and the computer stops shuffling."});
        task.about = about;
        task.muteKey = "runningSlow";
        task.muteLabel = "Stop telling me about memory";
        return task;
    }
    return std::nullopt;  // advice only
}

std::vector<DocketTask> runningSlowTasks(const std::vector<DiagnosisFinding>& findings,
                                         const std::map<std::int32_t, double>& footprintGB, double swapUsedGB) {
    std::vector<const DiagnosisFinding*> ordered;
    for (const auto& finding : findings) ordered.push_back(&finding);
    std::stable_sort(ordered.begin(), ordered.end(), [](const DiagnosisFinding* a, const DiagnosisFinding* b) {
        return static_cast<int>(a->severity) > static_cast<int>(b->severity);
    });
    std::vector<DocketTask> tasks;
    for (const auto* finding : ordered)
        if (auto task = runningSlowTask(*finding, footprintGB, swapUsedGB)) tasks.push_back(std::move(*task));
    return tasks;
}

// MARK: - Backup, updates, temporary files

const std::string& backupAbout() {
    static const std::string about = paragraphs(
        {"A backup is a second copy of everything on this computer, kept on another disk or on a network drive. Your "
         "backup tool makes it, quietly, while you work.",
         "It is the only thing that gets your files back if this computer is lost, stolen, dropped or simply stops "
         "turning on. Nothing else on this page can do that: freeing space, closing apps and installing updates all "
         "make the computer you have work better, and none of them helps once the computer itself is gone.",
         "Vantry never starts or stops a backup. It asks the backup tool when the last one finished, which is the only "
         "part of this it can see."});
    return about;
}

const std::string& neverWord() {
    static const std::string word = "Never";
    return word;
}

std::optional<DocketTask> backupTask(const std::optional<BackupStatus>& backup, Date now, bool canOpen) {
    if (!backup) return std::nullopt;
    DocketTask task = standing(DocketTaskKind::backup);
    task.hero.archetype = DocketArchetype::gap;
    task.glyph = "clock.arrow.circlepath";
    task.about = backupAbout();
    if (std::holds_alternative<BackupStates::NotConfigured>(*backup)) {
        task.claim = "This computer has never been backed up";
        task.lede = task.row = "This computer has no backup";
        task.note = "Nothing on it exists anywhere else";
        task.hero.word = neverWord();
        task.cost = "If it is lost or stolen, nothing comes back";
        task.verb = canOpen ? "Set up a backup" : "";
        return task;
    }
    const auto* idle = std::get_if<BackupStates::Idle>(&*backup);
    if (!idle) return std::nullopt;  // running or unknown
    const double days = secondsBetween(idle->latest, now) / 86'400;
    if (!(days >= 7.0)) return std::nullopt;
    const auto weeks = static_cast<std::int64_t>(days / 7);
    if (weeks < 1) return std::nullopt;
    task.claim = weeks == 1 ? std::string("The last backup was a week ago")
                            : "The last backup was " + spelledCount(weeks) + " weeks ago";
    task.lede = "since the last backup";
    task.note = "Nothing you have made since then is backed up";
    task.hero.word = formatCountMessage("{count, plural, =1 {# week} other {# weeks}}", weeks);
    task.cost = "Anything you have made since is only on this computer";
    task.verb = canOpen ? "Open Time Machine" : "";
    task.row = weeks == 1 ? std::string("A week since a backup") : countSentence(weeks, " weeks since a backup");
    return task;
}

std::string updatesCost(std::optional<std::int64_t> total, bool systemUpdate) {
    if (!total) return systemUpdate ? "One of them is for the system" : "Some of them close a security hole that is open until you install it";
    return formatByteCount(*total) + (systemUpdate ? " to download · one of them is for the system" : " to download");
}

std::optional<DocketTask> updatesTask(const std::vector<PendingUpdate>& updates, const std::optional<Date>& readAt,
                                      bool canOpen) {
    if (!readAt || updates.empty()) return std::nullopt;
    const auto n = static_cast<std::int64_t>(updates.size());
    bool system = false;
    std::optional<std::int64_t> total = 0;
    for (const auto& update : updates) {
        system = system || update.isSystemUpdate;
        if (!update.sizeBytes) total.reset();
        else if (total) total = *total + *update.sizeBytes;
    }
    DocketTask task = standing(DocketTaskKind::updates);
    task.claim = n == 1 ? std::string("One update is waiting") : countSentence(n, " updates are waiting");
    task.lede = n == 1 ? "update is waiting to install" : "updates are waiting to install";
    const std::optional<std::string> sizeText = total ? std::optional(formatByteCount(*total)) : std::nullopt;
    task.note = sizeText ? *sizeText + " to download and unpack" : "Some of them close a security hole";
    task.hero.archetype = DocketArchetype::roster;
    task.hero.count = static_cast<int>(n);
    task.cost = updatesCost(total, system);
    if (sizeText) task.costEmphasis = {*sizeText};
    task.glyph = "arrow.down.circle";
    task.verb = canOpen ? "Open Software Update" : "";
    task.row = n == 1 ? std::string("One update waiting") : countSentence(n, " updates waiting");
    task.value = sizeText;
    static const std::string about = paragraphs(
        {"An update is a new version of something already on this computer — the system itself, or a piece that ships "
         "with it. Your computer has already fetched the list; it has not installed anything.",
         "Most updates are small improvements. Some close a security hole, which is a way into your computer that "
         "somebody has found and its makers have now blocked — and it stays open on your computer until you install "
         "the update. That is why this sits near the top of the list rather than near the bottom.",
         "Installing usually means a restart, and it needs free space to unpack into. Vantry never installs anything "
         "itself: the button opens the system's own software updater, and you decide there."});
    task.about = about;
    for (const auto& update : updates) {
        std::string detail;
        if (update.version) detail = *update.version;
        if (update.sizeBytes) detail += (detail.empty() ? "" : " · ") + formatByteCount(*update.sizeBytes);
        task.evidence.push_back({update.identifier, update.name, detail, std::nullopt});
    }
    return task;
}

std::optional<DocketTask> temporaryFilesTask(std::optional<std::int64_t> bytes, double freeGB) {
    if (!bytes || *bytes < 1) return std::nullopt;
    const std::string sizeText = formatByteCount(*bytes);
    DocketTask task = standing(DocketTaskKind::temporaryFiles);
    task.claim = sizeText + " of temporary files";
    task.lede = "Temporary files nothing needs";
    task.note = "Nothing you saved is touched";
    task.hero.archetype = DocketArchetype::reclaim;
    task.hero.figure = DocketFigure{byteCountNumberFormatter().string(*bytes), byteCountUnitFormatter().string(*bytes)};
    const double free = freeGB >= 0 ? freeGB : 0;
    task.hero.share = free * 1e9 > 0 ? std::min(static_cast<double>(*bytes) / (free * 1e9), 1.0) : 0.0;
    if (freeGB > 0) task.hero.note = "of " + formatCapacityGB(freeGB) + " free";
    task.cost = "Pages your browser saved to load faster. Your computer makes them again";
    task.glyph = "internaldrive";
    task.verb = "Clean up " + sizeText + "\u2026";
    task.row = "Temporary files to clear";
    task.value = sizeText;
    static const std::string about = paragraphs(
        {"Temporary files are copies your apps make so they can be quicker next time — pages a browser saved so it "
         "does not have to fetch them again, images an app made a small version of, work an installer left behind.",
         "None of it is anything you made or chose to keep, and your computer makes it again the moment it needs it. "
         "What you lose by clearing it is a second or two the next time you open the app that made it.",
         "Vantry only clears things it can name and that it knows are made again. Documents, photos, messages and "
         "downloads are never touched."});
    task.about = about;
    return task;
}

// MARK: - Leftovers

namespace {

bool counted(const AttributedPath& path, bool helperReachable) {
    const bool strong = path.evidence == AttributionEvidence::containerMetadata ||
                        path.evidence == AttributionEvidence::bundleIDAnchored ||
                        path.evidence == AttributionEvidence::appPrivateName;
    return strong && (!path.requiresPrivilege || helperReachable);
}

std::int64_t countedBytes(const AppFootprint& footprint, bool helperReachable) {
    std::int64_t bytes = 0;
    for (const auto& path : footprint.paths)
        if (counted(path, helperReachable)) bytes += path.sizeBytes;
    return bytes;
}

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

std::string leftoversAbout(bool permanent) {
    return leftoversExplanation() + "\n\n" +
           (permanent ? "You have Vantry set to delete for good, so nothing goes to the Trash and there is no copy to "
                        "put back."
                      : "What Vantry takes away goes to the Trash, so you can put it back.");
}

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
    const std::optional<DepartedApp> sole = n == 1 ? std::optional(departed.front()) : std::nullopt;
    const std::optional<std::string> name = sole ? std::optional(sole->identity.displayName) : std::nullopt;

    DocketTask task;
    task.kind = DocketTaskKind::leftovers;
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
        const auto count = static_cast<std::int64_t>(subjects.size());
        const std::optional<DepartedApp> only = count == 1 ? std::optional(subjects.front()) : std::nullopt;
        const std::optional<std::string> onlyName =
            only ? std::optional(only->identity.displayName) : std::nullopt;
        task.muteKey = only && only->identity.bundleID ? "leftovers:" + *only->identity.bundleID : "leftovers";
        task.muteLabel = onlyName ? "Never mention " + *onlyName : kNeverOffer;
        task.id = task.muteKey;
        task.claim = task.lede = task.row = onlyName ? *onlyName + " may have left files behind"
                                                     : countSentence(count, " apps may have left files behind");
        if (onlyName) task.ledeEmphasis = {*onlyName};
        task.note = task.cost = "Vantry cannot look everywhere on this computer yet. Some of their folders belong to "
                                "another account.";
        task.hero.archetype = only ? DocketArchetype::culprit : DocketArchetype::roster;
        task.hero.count = only ? std::nullopt : std::optional<int>(static_cast<int>(count));
        task.artwork.clear();
        for (std::size_t index = 0; index < subjects.size() && index < 3; ++index)
            task.artwork.push_back(WidgetArtworkRef::remembered(subjects[index].bundlePath));
        task.glyph = "eye";
        task.verb = "Open Settings";
        task.about = leftoversExplanation();
        for (const auto& app : subjects)
            task.evidence.push_back({app.bundlePath, app.identity.displayName, std::nullopt, app.bundlePath});
        return task;
    }

    const std::int64_t total = leftoverBytes(departed, footprints, helperReachable);
    if (total < 1) return std::nullopt;
    const std::string size = formatByteCount(total);
    task.id = "leftovers";
    task.claim = name ? *name + " left " + size + " behind." : countSentence(n, " apps left " + size + " behind.");
    task.lede = name ? *name + " left files behind" : "apps left files behind";
    if (name) task.ledeEmphasis = {*name};
    task.note = permanent ? "Delete the remaining leftovers for good." : "Move the remaining leftovers to the Trash.";
    task.cost = size + (permanent ? " · deleted for good, with no copy in the Trash"
                                  : " · it goes to the Trash, so you can put it back");
    task.costEmphasis = {size};
    task.glyph = "internaldrive";
    task.verb = name ? "See what " + *name + " left" : "See what stayed";
    task.row = name ? *name + " left files behind" : countSentence(n, " apps left files behind");
    task.value = size;
    task.about = leftoversAbout(permanent);
    for (const auto& app : departed) {
        auto footprint = footprints.find(app.bundlePath);
        const std::int64_t bytes = footprint == footprints.end() ? 0 : countedBytes(footprint->second, helperReachable);
        task.evidence.push_back({app.bundlePath, app.identity.displayName, formatByteCount(bytes), app.bundlePath});
    }
    return task;
}

// MARK: - Login items and unused apps

std::optional<std::string> loginItemSince(const std::optional<BTMItem>& item,
                                          const std::map<std::string, Date>& lastOpened, Date now) {
    if (!item || !item->appPath || lastOpened.empty()) return std::nullopt;
    auto found = lastOpened.find(*item->appPath);
    if (found == lastOpened.end() || !(secondsBetween(found->second, now) >= 2'592'000)) return std::nullopt;
    const std::string when = monthAndYear(found->second);
    if (when.empty()) return std::nullopt;
    return "You have not opened it since " + when;
}

std::optional<DocketTask> loginItemsTask(const std::vector<BTMItem>& all, bool scanned, bool readable,
                                         const std::map<std::string, Date>& lastOpened, Date now) {
    if (!scanned || !readable) return std::nullopt;
    const std::vector<BTMItem> items = enabledOpenAtLogin(all);
    if (items.empty()) return std::nullopt;
    const auto n = static_cast<std::int64_t>(items.size());
    DocketTask task = standing(DocketTaskKind::loginItems);
    task.claim = n == 1 ? std::string("One app opens itself when you log in")
                        : countSentence(n, " apps open themselves when you log in");
    task.lede = n == 1 ? items.front().name + " opens itself when you log in"
                       : spelledCount(n) + " apps open themselves at login";
    if (n == 1) task.ledeEmphasis = {items.front().name};
    auto since = loginItemSince(n == 1 ? std::optional(items.front()) : std::nullopt, lastOpened, now);
    task.note = since ? *since : (n == 1 ? "It starts before you ask it to" : "They start before you ask them to");
    task.hero.archetype = DocketArchetype::toll;
    task.hero.note = "every login";
    task.cost = "They start before you do, and slow the first minute";
    for (std::size_t index = 0; index < items.size() && index < 3; ++index)
        if (items[index].appPath) task.artwork.push_back(WidgetArtworkRef::app(*items[index].appPath));
    task.glyph = "person.crop.circle";
    task.verb = "Review what opens";
    task.row = n == 1 ? std::string("One app opens at login") : countSentence(n, " apps open at login");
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
    for (const auto& item : items) task.evidence.push_back({item.id, item.name, item.developer, item.appPath});
    return task;
}

std::string appNameList(const std::vector<InstalledApp>& apps) {
    std::vector<std::string> names;
    for (const auto& app : apps) names.push_back(app.name);
    return formatConjunctionList(names);
}

std::optional<DocketTask> unusedAppsTask(const std::vector<InstalledApp>& unused, bool permanent,
                                         const std::function<Date()>& clock) {
    if (unused.empty()) return std::nullopt;
    const auto n = static_cast<std::int64_t>(unused.size());
    std::int64_t total = 0;
    for (const auto& app : unused) total += app.appBytes + app.assocBytes;
    const std::string sizeText = formatByteCount(total);
    const std::vector<InstalledApp> shown(unused.begin(), unused.begin() + std::min<std::ptrdiff_t>(n, 3));
    DocketTask task = standing(DocketTaskKind::unusedApps);
    if (n == 1) task.claim = appNameList(shown) + " has not been opened in a year";
    else if (n <= 3) task.claim = appNameList(shown) + " have not been opened in a year";
    else task.claim = countSentence(n, " apps have not been opened in a year");
    task.lede = n == 1 ? "app unopened in a year" : "apps unopened in a year";
    task.note = permanent ? "Deleted for good, with no copy in the Trash"
                          : (n == 1 ? "It goes to the Trash, so you can put it back"
                                    : "They go to the Trash, so you can put them back");
    task.hero.archetype = DocketArchetype::roster;
    task.hero.count = static_cast<int>(n);
    const std::string plainCost =
        permanent ? "Deleted for good, with no copy in the Trash" : "They go to the Trash, so you can put them back";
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
    task.verb = n == 1 ? std::string("Review the app") : "Review the " + spelledCount(n) + " apps";
    task.row = n == 1 ? std::string("One app unopened in a year") : countSentence(n, " apps unopened in a year");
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
        if (app.lastUsed) {
            const auto months = static_cast<std::int64_t>(secondsBetween(*app.lastUsed, clock()) / 2'592'000);
            if (months >= 1)
                detail = formatCountMessage("Last opened {count, plural, =1 {# month} other {# months}} ago", months);
        }
        task.evidence.push_back({app.bundlePath, app.name, detail, app.bundlePath});
    }
    return task;
}

}  // namespace vantry::DocketReadings
