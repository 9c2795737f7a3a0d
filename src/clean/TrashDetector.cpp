#include "clean/TrashDetector.h"

#include "base/PathText.h"
#include "clean/CleanDetectorSupport.h"
#include "clean/CleanHomePlaces.h"
#include "platform/Trash.h"
#include "removal/CleanPathPolicy.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace vantry {

namespace {

std::expected<std::vector<DetectorFS::Candidate>, CleanDetectorError> itemsOf(const std::string& folder,
                                                                             const std::string& suffix,
                                                                             std::stop_token stop) {
    // What a Trash that is a link shows is another folder's: nothing of it
    // is Trash, and emptying leaves it alone.
    if (auto link = Trash::linkOnTheWay(folder)) {
        CleanDetectorSupport::log().notice("trash: {} is a symbolic link; nothing in it is listed", priv(*link));
        return std::vector<DetectorFS::Candidate>{};
    }
    auto names = CleanDetectorSupport::sortedContents(folder);
    if (!names) return std::unexpected(names.error());
    std::vector<DetectorFS::Candidate> candidates;
    for (const auto& name : *names) {
        if (stop.stop_requested()) return std::unexpected(CleanDetectorError::cancelled());
        candidates.push_back({folder + "/" + name, name + suffix, CleanEvidence::of(CleanEvidence::Case::userDiscarded)});
    }
    return candidates;
}

}  // namespace

TrashDetector::TrashDetector(CleanTarget target, ExternalTrashes externalTrashes)
    : CleanTargetDetector(target), externalTrashes_(std::move(externalTrashes)) {
    if (!externalTrashes_) {
        externalTrashes_ = [](const std::string& home) { return externalVolumeTrashes(home, ::getuid()); };
    }
}

CleanDetection TrashDetector::detect(const CleanScanContext& context, std::stop_token stop) const {
    const CleanHomePlaces places(context);
    // Every folder to list, the home's first; another disk's items carry its
    // name. The home's is the freedesktop Trash, which keeps its items in
    // files/; a ~/.Trash that is no link to it is an ordinary folder.
    std::vector<std::string> folders;
    for (const auto& trash : places.places().counterparts(Place::userTrash)) folders.push_back(trash + "/files");
    const std::size_t homeFolders = folders.size();
    std::vector<std::string> volumeNames;
    if (context.hasFullDiskAccess) {
        for (const auto& trash : externalTrashes_(context.homeDirectory)) {
            folders.push_back(trash.path);
            volumeNames.push_back(trash.volumeName);
        }
    }
    // One folder reached twice (a link, a disk mounted twice) is listed once.
    const auto distinct = Trash::distinctFolders(folders);
    auto next = distinct.begin();
    std::vector<DetectorFS::Candidate> home;
    for (; next != distinct.end() && *next < homeFolders; ++next) {
        auto items = itemsOf(folders[*next], "", stop);
        if (!items) return std::unexpected(items.error());
        home.insert(home.end(), items->begin(), items->end());
    }
    auto findings = CleanDetectorSupport::findings(target_, home, context, true, stop);
    if (!findings) return findings;
    if (!context.hasFullDiskAccess) {
        CleanDetectorSupport::log().notice("trash: other disks are out of this scan's reach — home Trash only");
        return findings;
    }
    for (; next != distinct.end(); ++next) {
        if (stop.stop_requested()) return cancelled();
        auto items = itemsOf(folders[*next], " (on " + volumeNames[*next - homeFolders] + ")", stop);
        if (!items) return std::unexpected(items.error());
        auto more = CleanDetectorSupport::findings(target_, *items, context, true, stop);
        if (!more) return more;
        findings->insert(findings->end(), more->begin(), more->end());
    }
    return findings;
}

std::vector<ExternalVolumeTrash> TrashDetector::externalVolumeTrashes(const std::string& homeDirectory, uid_t uid) {
    auto sources = MountedVolumes::Sources::current();
    sources.home = homeDirectory;
    return externalVolumeTrashes(homeDirectory, uid, MountedVolumes::list(sources));
}

std::vector<ExternalVolumeTrash> TrashDetector::externalVolumeTrashes(const std::string& homeDirectory, uid_t uid,
                                                                      const std::vector<VolumeDescription>& volumes) {
    const std::string home = CleanPathPolicy::normalize(homeDirectory);
    const std::string user = std::to_string(uid);
    std::vector<ExternalVolumeTrash> trashes;
    for (const auto& volume : volumes) {
        const std::string top = CleanPathPolicy::normalize(volume.mountPath);
        if (!top.starts_with('/') || top == "/" || !volume.isLocal || volume.isReadOnly || volume.holdsHome) continue;
        if (home == top || home.starts_with(top + "/")) continue;
        const std::string name = volume.label.value_or(lastPathComponent(top));
        if (Trash::isUsableDiskTrash(top + "/.Trashes/" + user, uid)) trashes.push_back({name, top + "/.Trashes/" + user});
        for (auto& folder : Trash::diskTrashItemFolders(top, uid)) trashes.push_back({name, std::move(folder)});
        // A Trash behind a link is listed so that whatever empties it meets
        // the link, leaves it alone and says so; nothing in it is counted.
        for (auto& folder : Trash::linkedDiskTrashItemFolders(top, uid)) trashes.push_back({name, std::move(folder)});
    }
    return trashes;
}

}  // namespace vantry
