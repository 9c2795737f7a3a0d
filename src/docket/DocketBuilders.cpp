#include "docket/DocketBuilders.h"

#include "base/CountWording.h"
#include "docket/DocketTaskWording.h"
#include "overview/OverviewQueries.h"
#include "ui/ConjunctionList.h"
#include "ui/ValueFormatting.h"

#include <algorithm>
#include <cmath>

namespace vantry::DocketReadings {

// MARK: - Space and microphone

std::optional<DocketTask> almostOutOfSpaceTask(double freeGB, double totalGB) {
    if (!(totalGB > 0) || !(freeGB / totalGB < 0.1)) return std::nullopt;
    const std::string freeText = formatSizeGB(freeGB);
    const std::string totalText = formatSizeGB(totalGB);
    DocketTask task;
    task.kind = DocketTaskKind::almostOutOfSpace;
    task.id = task.muteKey = "almostOutOfSpace";
    task.claim = "This computer has " + freeText + " left";
    task.lede = "free, of " + totalText;
    task.note = "Photos, updates and saving a file will start to fail";
    task.hero.archetype = DocketArchetype::reclaim;
    task.hero.figure = DocketFigure::gigabytes(freeGB);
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
        task.verdictName = name;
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
        task.verdictName = name;
        task.ledeEmphasis = {name};
        task.note = "Save your work first";
        // The figure the finding is about: a processor share for a process
        // burning the processor, never its memory.
        task.hero.figure = finding.figure ? std::optional(DocketFigure::of(finding.figure->value, finding.figure->unit))
                                          : culpritFigure({quit->pid}, footprintGB);
        task.settled = DocketSettled{name + " quit", "It is no longer taking a share of this computer"};
        task.cost = "Quitting it cannot be undone. Save your work first";
        task.glyph = "bolt.horizontal";
        task.verb = "Quit " + name;
        task.holdingVerb = "Keep holding to quit " + name;
        task.irreversible = true;
        task.about = paragraphs(
            {name + " is something running on this computer now. It may be an app you opened, or a background process "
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
    task.claim = formatSpelledCountMessage("{count, plural, =1 {The last backup was a week ago} other {The last "
                                           "backup was {word} weeks ago}}",
                                           weeks);
    task.lede = "since the last backup";
    task.note = "Nothing you have made since then is backed up";
    task.hero.word = formatCountMessage("{count, plural, =1 {# week} other {# weeks}}", weeks);
    task.cost = "Anything you have made since is only on this computer";
    task.verb = canOpen ? "Open the backup settings" : "";
    task.row = countSentence("{count, plural, =1 {A week since a backup} other {{word} weeks since a backup}}", weeks);
    return task;
}

std::string updatesCost(std::optional<std::int64_t> total, bool systemUpdate, bool security) {
    if (!total) {
        if (security) return "Some of them close a security hole that is open until you install it";
        return systemUpdate ? "One of them is for the system" : "The download size is not known yet";
    }
    return formatByteCount(*total) + (systemUpdate ? " to download · one of them is for the system" : " to download");
}

std::optional<DocketTask> updatesTask(const std::vector<PendingUpdate>& updates, const std::optional<Date>& readAt,
                                      const std::optional<std::string>& updater) {
    if (!readAt || updates.empty()) return std::nullopt;
    const auto n = static_cast<std::int64_t>(updates.size());
    bool system = false;
    bool security = false;
    std::optional<std::int64_t> total = 0;
    for (const auto& update : updates) {
        system = system || update.isSystemUpdate;
        security = security || update.security;
        if (!update.sizeBytes) total.reset();
        else if (total) total = *total + *update.sizeBytes;
    }
    DocketTask task = standing(DocketTaskKind::updates);
    task.claim = countSentence("{count, plural, =1 {One update is waiting} other {{word} updates are waiting}}", n);
    task.lede = formatCountMessage("{count, plural, one {update is waiting to install} other {updates are waiting to "
                                   "install}}",
                                   n);
    const std::optional<std::string> sizeText = total ? std::optional(formatByteCount(*total)) : std::nullopt;
    // A security hole only where the package system marks one.
    if (sizeText) task.note = *sizeText + " to download and unpack";
    else task.note = security ? "Some of them close a security hole" : "The download size is not known yet";
    task.hero.archetype = DocketArchetype::roster;
    task.hero.count = static_cast<int>(n);
    task.cost = updatesCost(total, system, security);
    if (sizeText) task.costEmphasis = {*sizeText};
    task.glyph = "arrow.down.circle";
    task.verb = updater ? "Open " + *updater : "";
    task.row = countSentence("{count, plural, =1 {One update waiting} other {{word} updates waiting}}", n);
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

const std::optional<DocketTask>& UpdatesTaskMemo::task(const std::vector<PendingUpdate>& updates,
                                                      const std::optional<Date>& readAt,
                                                      const std::optional<std::string>& updater) {
    if (made_ && readAt == readAt_ && updater == updater_ && updates == updates_) return task_;
    task_ = updatesTask(updates, readAt, updater);
    updates_ = updates;
    readAt_ = readAt;
    updater_ = updater;
    made_ = true;
    return task_;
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
    if (freeGB > 0) task.hero.note = "of " + formatSizeGB(freeGB) + " free";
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

}  // namespace vantry::DocketReadings
