#include "clean/CleanWording.h"
#include "base/CountWording.h"
#include "base/PathText.h"
#include "files/UserFilesInside.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vantry {

namespace {

struct TargetWords {
    const char* title;
    const char* explanation;
    const char* consequence;
};

// One row per target, in declaration order.
const TargetWords kTargetWords[] = {
    {"Trash",
     "Files you already threw away, still taking space until the Trash is emptied.",
     "Anything still in there stops being recoverable, so take a look before you empty it."},  // trash
    {"Your apps' cache",
     "Scratch copies apps keep so they open faster next time.",
     "Those apps may take a moment longer to open the first time."},  // appCaches
    {"Cache in private app folders",
     "Scratch copies some apps keep inside their own private folder.",
     "Those apps may take a moment longer to open the first time."},  // containerCaches
    {"App activity logs",
     "Diaries apps write about what they did. Useful to the people who make apps, not to your computer.",
     "Nothing on your computer works differently afterwards."},  // appLogs
    {"Crash reports",
     "Notes your computer wrote down when an app crashed, kept for troubleshooting.",
     "You lose the record of past crashes, which only matters while you're chasing one."},  // crashReports
    {"Saved window layouts",
     "How your app windows were arranged, saved so apps could reopen the same way.",
     "Apps open with fresh windows instead of the ones you left arranged."},  // savedWindowStates
    {"Preview thumbnails",
     "Tiny preview images your computer saves so folders can show their contents quickly.",
     "Folders take a moment to fill in their previews the first time you open them."},  // thumbnailCaches
    {"Half-finished downloads",
     "Downloads that never finished and can't be resumed.",
     "Nothing usable is lost. You can start any of those downloads over."},  // halfFinishedDownloads
    {"Safari's cache",
     "Copies of websites Safari saves so they load faster, never your history or passwords.",
     "You stay signed in to your sites. They just load a little slower the first time."},  // safariCache
    {"Chromium browsers' cache",
     "Copies of websites these browsers save so they load faster.",
     "You stay signed in to your sites. They just load a little slower the first time."},  // chromeFamilyCaches
    {"Firefox's cache",
     "Copies of websites Firefox saves to load them faster.",
     "You stay signed in to your sites. They just load a little slower the first time."},  // firefoxCache
    {"Old browser leftovers",
     "Older copies of the browser itself, left behind by its own updates.",
     "The browser you actually use isn't touched."},  // staleBrowserUpdaters
    {"Mail's attachment copies",
     "Mail keeps its own copy of every attachment you've opened. The original stays in the email.",
     "Opening an attachment again fetches it from the email, so you'll need to be online."},  // mailAttachmentCopies
    {"Messages preview files",
     "Small previews and stickers Messages saves as you chat. Your conversations and photos are never touched.",
     "Older chats redraw their previews the next time you scroll back through them."},  // messagesPreviewCaches
    {"iPhone & iPad backups",
     "Full backups saved when an iPhone or iPad synced with this computer, often the biggest hidden thing on it.",
     "Check your iPhone or iPad still has what you need before you empty the Trash."},  // iosDeviceBackups
    {"Old device update files",
     "Installer files from past iPhone or iPad updates. The updates themselves finished long ago.",
     "Your iPhone and iPad keep the updates they already installed."},  // deviceFirmware
    {"Old system installers",
     "Installers for system versions this computer has already moved past, never the current one.",
     "This computer keeps the system it's running. Only the spare installers go."},  // macOSInstallers
    {"Installers you've already used",
     "The files apps arrive in. Once an app is installed, its installer is a spare copy.",
     "The apps you installed from them keep working exactly as they do now."},  // appInstallers
    {"Big files you haven't touched",
     "Big files of yours that nothing has opened or changed in over a year, as far as this computer records.",
     "You lose the file itself. Whether you still want it is your call."},  // largeOldFiles
    {"Unfinished backups",
     "Backup attempts that never completed. Your finished backups are never touched.",
     "Your finished backups stay exactly as they are, and still restore."},  // failedTimeMachineBackups
    {"Leftovers from deleted apps",
     "Files that apps left behind after the app itself was deleted.",
     "If you install the app again, it starts fresh instead of remembering your old settings."},  // orphanedAppData
    {"The system's own cache",
     "Scratch files the system keeps for itself.",
     "Your computer may feel a touch slower for a few minutes afterwards."},  // systemCaches
    {"The system's own logs",
     "Old troubleshooting notes the system wrote for itself. Nothing needs them anymore.",
     "You lose the record of what went wrong before today. Nothing else changes."},  // systemLogs
    {"Prepared graphics for games",
     "Prepared graphics files your computer saves for games and visual apps.",
     "The next launch of a game or a visual app takes a little longer."},  // gpuShaderCaches
    {"Files for running older apps",
     "Files your computer keeps around for running older apps built for another kind of processor.",
     "Older apps take a moment longer to start the next time you open them."},  // rosettaCaches
    {"Space your computer frees on its own",
     "Space the system is already prepared to hand back on its own the moment something needs it.",
     "Nothing here is removed, and none of it counts toward what we found."},  // purgeableSpace
    {"Your coding tools' cache",
     "Scratch files kept by programming tools installed on this computer.",
     "Those tools take longer the first time they run afterwards."},  // devToolCaches
    {"Build folders in your projects",
     "Files a coding project makes while it's being built. Building it again makes them again.",
     "Your project's own files aren't touched. The next build takes longer than usual."},  // projectBuildArtifacts
    {"Your AI apps' cache",
     "Scratch files and logs kept by AI apps installed on this computer.",
     "Those apps take a moment longer to get going the next time."},  // aiToolCaches
    {"Downloaded AI models",
     "Large model files AI apps downloaded. Getting one again takes a while, so they're not junk.",
     "Any app that used one has to download it again before it works."},  // downloadedAIModels
};
static_assert(std::size(kTargetWords) == RawNames<CleanTarget>::names.size());

const TargetWords& words(CleanTarget target) { return kTargetWords[std::to_underlying(target)]; }

}  // namespace
std::string plainTitle(CleanTarget target) { return words(target).title; }
std::string plainExplanation(CleanTarget target) { return words(target).explanation; }
std::string plainConsequence(CleanTarget target) { return words(target).consequence; }

std::string title(CleanGroup group) {
    switch (group) {
        case CleanGroup::everydayBuildup: return "Everyday buildup";
        case CleanGroup::browsers: return "Browsers";
        case CleanGroup::leftovers: return "Left behind by apps";
        case CleanGroup::system: return "What the system keeps for itself";
        case CleanGroup::extras: return "Nothing to remove here";
    }
    return {};
}

std::string detail(CleanGroup group) {
    switch (group) {
        case CleanGroup::everydayBuildup:
            return "Files your apps write as they run. None of it is anything you made yourself.";
        case CleanGroup::browsers:
            return "Saved copies of pages, and leftovers from browser updates. Your history, passwords and bookmarks "
                   "are not in here.";
        case CleanGroup::leftovers:
            return "Left over after something else finished with it. Nothing here belongs to an app you are still "
                   "using.";
        case CleanGroup::system: return "Copies the system made for its own use. It builds back whatever it still needs.";
        case CleanGroup::extras:
            return "Space your computer is already looking after. It's here so you know what it is. Nothing in this part "
                   "is removed.";
    }
    return {};
}

std::string title(CleanDisposal disposal) {
    switch (disposal) {
        case CleanDisposal::permanent: return "Gone for good";
        case CleanDisposal::trash: return "Undo anytime";
        case CleanDisposal::reportOnly: return "Nothing removed";
    }
    return {};
}

std::string explanation(CleanDisposal disposal) {
    switch (disposal) {
        case CleanDisposal::permanent:
            return "Deleted outright when you clean. Your computer makes this kind again itself.";
        case CleanDisposal::trash: return "Moves to the Trash. Nothing leaves your computer until you empty it.";
        case CleanDisposal::reportOnly: return "Nothing here is removed. This one is shown, not offered.";
    }
    return {};
}

std::string putBackNote(CleanDisposal disposal) {
    switch (disposal) {
        case CleanDisposal::permanent:
            return "These are deleted outright rather than moved to the Trash, so there is no putting one back. Only "
                   "things your computer can make again are removed this way.";
        case CleanDisposal::trash:
            return "These go to the Trash, so nothing has left your computer yet. To put one back, open the Trash in "
                   "Files, right-click the item and choose Restore. It returns to the folder it came from.";
        case CleanDisposal::reportOnly: return "Nothing in here is taken away, so there is nothing to put back.";
    }
    return {};
}

std::string symbolName(CleanDisposal disposal) {
    switch (disposal) {
        case CleanDisposal::permanent: return "xmark.bin";
        case CleanDisposal::trash: return "arrow.uturn.backward";
        case CleanDisposal::reportOnly: return "eye";
    }
    return {};
}

std::string findingReason(const CleanFinding& finding) {
    if (finding.userFiles <= 0) return plainReason(finding.evidence);
    return UserFilesInside::sentence(finding.userFiles) + " It goes to the Trash, not for good, and only when you tick it.";
}

std::string plainReason(const CleanEvidence& evidence) {
    using Case = CleanEvidence::Case;
    switch (evidence.value) {
        case Case::ownerUninstalled: return evidence.appName + " isn't on this computer anymore, so nothing uses this.";
        case Case::staleFor:
            if (evidence.days <= 0) return "Last touched today.";
            return formatCountMessage("{count, plural, one {Untouched for # day.} other {Untouched for # days.}}",
                                      evidence.days);
        case Case::regenerableBySystem: return "Your computer rebuilds this on its own whenever it's needed.";
        case Case::incompleteLeftover: return "It never finished, so it can't be used, only started over.";
        case Case::supersededByNewerVersion: return "A newer copy has already replaced it.";
        case Case::userDiscarded: return "You already threw this away.";
        case Case::userChoice: return "Only here because you picked it yourself.";
        case Case::reclaimedByMacOS:
            return "Your computer hands this back by itself the moment something needs the room. There's nothing for you "
                   "to do.";
    }
    return {};
}

std::string plainTitle(CleanFileKind kind) {
    switch (kind) {
        case CleanFileKind::video: return "Videos";
        case CleanFileKind::photo: return "Pictures";
        case CleanFileKind::audio: return "Music & sound";
        case CleanFileKind::installer: return "Installer files";
        case CleanFileKind::archive: return "Zipped-up files";
        case CleanFileKind::document: return "Documents";
        case CleanFileKind::design: return "Design & drawing files";
        case CleanFileKind::other: return "Everything else";
    }
    return {};
}

std::string plainExplanation(CleanFileKind kind) {
    switch (kind) {
        case CleanFileKind::video: return "Recordings, films and clips you haven't opened in a long time.";
        case CleanFileKind::photo:
            return "Pictures you haven't opened in a long time. Your Photos library is never touched.";
        case CleanFileKind::audio: return "Music, recordings and voice notes you haven't played in a long time.";
        case CleanFileKind::installer:
            return "Installer files sitting where you saved them. The apps they installed keep working.";
        case CleanFileKind::archive:
            return "Zips and bundles you haven't opened in a long time. What's inside is still inside.";
        case CleanFileKind::document: return "PDFs, books, spreadsheets and the like, unopened for a long time.";
        case CleanFileKind::design:
            return "Files from drawing, design and 3D apps you haven't opened in a long time.";
        case CleanFileKind::other:
            return "Big files that don't fit the other groups and haven't been opened in a long time.";
    }
    return {};
}

std::string browserCacheTitle(CleanTarget target, const std::vector<CleanFinding>& findings) {
    if (target != CleanTarget::chromeFamilyCaches) return plainTitle(target);
    std::vector<std::string> names;
    for (const CleanFinding& finding : findings) {
        const auto colon = finding.displayName.find(": ");
        if (colon == std::string::npos) continue;
        std::string name = finding.displayName.substr(0, colon);
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    }
    if (names.empty()) return plainTitle(target);
    std::string joined;
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (index > 0) joined += index + 1 == names.size() ? " and " : ", ";
        joined += names[index];
    }
    return joined + "'s cache";
}

namespace CleanPhrases {

std::string partlyRead() { return "Only part of this could be read: some of its folders belong to another account or shut you out."; }
std::string userReviewTitle() { return "Your files"; }

std::string setAsideSentence(const SetAsideBase& base) { return vantry::setAsideSentence(base); }

std::string userReviewDetail(std::size_t ticked, std::size_t total) {
    const std::string lead = "Things you downloaded, or your computer saved for you. ";
    if (ticked == 0) return lead + "None of it is ticked, so tick whatever you want gone.";
    if (ticked >= total) return lead + "All of it is ticked to go.";
    return lead + formatCountMessage("{count, plural, one {# of them is ticked to go; the rest stay.} other {# of "
                                     "them are ticked to go; the rest stay.}}",
                                     static_cast<std::int64_t>(ticked));
}

}  // namespace CleanPhrases

}  // namespace vantry
