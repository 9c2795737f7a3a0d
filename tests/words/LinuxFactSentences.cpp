#include "words/LinuxFactSentences.h"

#include "apps/UpdateEntries.h"
#include "base/RawEnum.h"
#include "clean/CleanBrowserSignatures.h"
#include "clean/CleanWording.h"
#include "disk/TrashEmptyReport.h"
#include "platform/ReadFailure.h"
#include "platform/SystemRoot.h"
#include "platform/UpdateSources.h"

#include <cerrno>

namespace vantry::words {

std::vector<std::string> readFailureWords() {
    std::vector<std::string> out;
    for (const ReadFailure& failure : {ReadFailure{homeFolder() + "/.local/share/Trash/files", EACCES, "root"},
                                       ReadFailure{homeFolder() + "/.cache", EACCES, std::nullopt},
                                       ReadFailure{"/media/disk", EIO, std::nullopt}}) {
        out.push_back(failure.sentence("The Trash"));
        TrashCan::Result unreadable = TrashCan::Result::unreadable();
        unreadable.readFailure = failure;
        out.push_back(TrashEmptyReport::of(unreadable, {}).text);
    }
    out.push_back(TrashEmptyReport::of(TrashCan::Result::unreadable(), {}).text);
    return out;
}

std::vector<std::string> updateSourceWords() {
    std::vector<std::string> out;
    std::vector<UpdateSource> sources;
    out.push_back(updatesSubtitle(0, sources));
    out.push_back(updatesCheckingText(sources));
    for (UpdateSource source : {UpdateSource::apt, UpdateSource::flatpak, UpdateSource::snap, UpdateSource::homebrew}) {
        sources.push_back(source);
        out.push_back(updatesSubtitle(2, sources));
        out.push_back(updatesCheckingText(sources));
    }
    return out;
}

std::vector<std::string> browserCardWords() {
    std::vector<std::string> out;
    std::vector<CleanFinding> found;
    out.push_back(browserCacheTitle(CleanTarget::chromeFamilyCaches, found));
    for (const BrowserSignature& browser : CleanBrowserSignatures::signatures(CleanTarget::chromeFamilyCaches)) {
        // The names this computer can have: a browser with Linux folders.
        if (browser.linuxDesktopIDs.empty()) continue;
        found.push_back({CleanTarget::chromeFamilyCaches, "/p/" + browser.name, browser.name + ": caches"});
        out.push_back(browserCacheTitle(CleanTarget::chromeFamilyCaches, found));
    }
    return out;
}

}  // namespace vantry::words
