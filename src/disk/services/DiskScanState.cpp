/*
 * Holds the state the Disk views read and tells them by signal when it moves. Most setters follow
 * one pattern: assign the field, and emit the signal of its group if the value differs. Scan lists
 * are shared and compared by identity, so replacing one is cheap and leaves other holders of the
 * old list undisturbed. applySnapshot brings in a whole scan under one signal, and forget takes
 * removed paths out of the lists and surveys again. With direct connections the listeners run
 * inside the setter, so fields that belong together are written before the emit.
 */
#include "disk/services/DiskScanState.h"

#include "platform/Trash.h"

#include "base/services/StateFields.h"
#include "model/AppDefaults.h"

#include <QThread>

#include <algorithm>
#include <cassert>

namespace vantry {

namespace {

// A new list object is news; the same list set again is not. Lists are never
// compared element by element here: that would walk a million entries on the
// main thread.
template <class T>
bool assignListIfNew(SharedList<T>& field, SharedList<T> value) {
    // A null list is stored as an empty one, so the fields can be dereferenced without a check, as
    // candidatePaths and forget do.
    if (!value) value = emptyList<T>();
    if (field == value) return false;
    field = std::move(value);
    return true;
}

// The same rules for the candidate list, which is a type of its own with its own empty value.
bool assignListIfNew(SharedCandidates& field, SharedCandidates value) {
    if (!value) value = noCandidates();
    if (field == value) return false;
    field = std::move(value);
    return true;
}

// The list without the given paths; the same list when none of them is in it.
template <class T, class PathOf>
SharedList<T> withoutPaths(const SharedList<T>& list, const std::set<std::string>& paths, PathOf pathOf) {
    // A first pass only looks for a match. Returning the very same list keeps its identity and
    // avoids copying a large list for paths it does not hold.
    const bool any = std::any_of(list->begin(), list->end(), [&](const T& item) { return paths.contains(pathOf(item)); });
    if (!any) return list;
    std::vector<T> kept;
    kept.reserve(list->size());
    for (const auto& item : *list) {
        if (!paths.contains(pathOf(item))) kept.push_back(item);
    }
    // The result is a new list; anyone still holding the old one, such as a snapshot, sees no
    // change.
    return shareList(std::move(kept));
}

SharedCandidates withoutPaths(const SharedCandidates& list, const std::set<std::string>& paths) {
    bool any = false;
    // Stops at the first match, so the full walk is paid only when no path is in the list.
    for (std::size_t index = 0; index < list->size() && !any; ++index) any = paths.contains(list->path(index));
    if (!any) return list;
    return shareCandidates(list->without(paths));
}

}  // namespace

// The stored view replaces the list default given in the header before anyone can read the field.
DiskScanState::DiskScanState(QObject* parent)
    : QObject(parent), browseView_(storedDiskBrowseView(AppDefaults::store())) {}

// The failure sentence is part of the comparison: a second failure with another sentence notifies,
// the same sentence again does not.
void DiskScanState::setPhase(Phase phase) {
    if (assignIfChanged(phase_, std::move(phase))) emit phaseChanged();
}

void DiskScanState::setShowingPicker(bool showing) {
    if (assignIfChanged(showingPicker_, showing)) emit phaseChanged();
}

void DiskScanState::setProgress(ScanProgress progress) {
    if (assignIfChanged(progress_, std::move(progress))) emit progressChanged();
}

void DiskScanState::setVolumes(std::vector<DiskVolume> volumes) {
    if (assignIfChanged(volumes_, std::move(volumes))) emit volumesChanged();
}

void DiskScanState::setSelectedVolumeID(std::optional<std::string> id) {
    if (assignIfChanged(selectedVolumeID_, std::move(id))) emit volumesChanged();
}

// A text is stored and told even if it equals the one before. No text ends the wait, and is told
// only if that volume had one.
void DiskScanState::setEjectWait(const std::string& volumeID, const std::optional<std::string>& waiting) {
    if (waiting) {
        ejectWaits_[volumeID] = *waiting;
    } else if (ejectWaits_.erase(volumeID) == 0) {
        return;
    }
    emit ejectWaitsChanged();
}

std::optional<DiskVolume> DiskScanState::selectedVolume() const {
    auto found = selectedVolumeID_
                     ? std::find_if(volumes_.begin(), volumes_.end(),
                                    [&](const DiskVolume& volume) { return volume.id == *selectedVolumeID_; })
                     : std::find_if(volumes_.begin(), volumes_.end(),
                                    [](const DiskVolume& volume) { return volume.role == VolumeRole::startup; });
    if (found == volumes_.end()) return std::nullopt;
    // A copy is returned, so the caller's volume stays valid after setVolumes replaces the list.
    return *found;
}

std::vector<DiskVolume> DiskScanState::scannableVolumes() const {
    std::vector<DiskVolume> scannable;
    for (const auto& volume : volumes_) {
        if (volume.stance.kind() == VolumeStance::Kind::scannable) scannable.push_back(volume);
    }
    return scannable;
}

void DiskScanState::setLedger(std::optional<DiskLedger> ledger) {
    if (assignIfChanged(ledger_, std::move(ledger))) emit resultsChanged();
}

void DiskScanState::setSafeFiles(SharedList<EvidencedFile> files) {
    if (assignListIfNew(safeFiles_, std::move(files))) emit resultsChanged();
}

void DiskScanState::setNeedsYouFiles(SharedList<ReviewFile> files) {
    if (assignListIfNew(needsYouFiles_, std::move(files))) emit resultsChanged();
}

void DiskScanState::setEverything(SharedCandidates files) {
    if (assignListIfNew(everything_, std::move(files))) emit resultsChanged();
}

void DiskScanState::setOpenedFolderFiles(std::map<std::string, FileCandidate> files) {
    if (assignIfChanged(openedFolderFiles_, std::move(files))) emit resultsChanged();
}

void DiskScanState::setLockedCategories(std::set<DiskCategoryID> categories) {
    if (assignIfChanged(lockedCategories_, std::move(categories))) emit resultsChanged();
}

void DiskScanState::setSystemData(SystemDataBreakdown breakdown) {
    if (assignIfChanged(systemData_, std::move(breakdown))) emit resultsChanged();
}

void DiskScanState::setLastScanned(std::optional<Date> date) {
    if (assignIfChanged(lastScanned_, date)) emit resultsChanged();
}

// One signal after all six fields, so a listener never sees the ledger of one scan beside the
// lists of another. Opened folder files and the last scan date are not part of the snapshot and
// stay.
void DiskScanState::applySnapshot(const DiskScanSnapshot& snapshot) {
    bool changed = assignIfChanged(ledger_, snapshot.ledger);
    // The |= matters: it evaluates its right side every time, while a short-circuiting || would
    // skip the remaining assignments after the first change.
    changed |= assignListIfNew(safeFiles_, snapshot.safe);
    changed |= assignListIfNew(needsYouFiles_, snapshot.needsYou);
    changed |= assignListIfNew(everything_, snapshot.everything);
    changed |= assignIfChanged(lockedCategories_, snapshot.lockedCategories);
    changed |= assignIfChanged(systemData_, snapshot.systemData);
    if (changed) emit resultsChanged();
}

std::unordered_set<std::string> DiskScanState::candidatePaths() const {
    std::unordered_set<std::string> all;
    // An upper bound, since a file known from two sources is inserted once: 1000 scanned, 20
    // opened and 5 document files reserve room for 1025 paths and may end with fewer.
    all.reserve(everything_->size() + openedFolderFiles_.size() + (documents_ ? documents_->files.size() : 0) +
                (screenshots_ ? screenshots_->captures.size() : 0));
    for (std::size_t index = 0; index < everything_->size(); ++index) all.insert(everything_->path(index));
    for (const auto& [path, file] : openedFolderFiles_) all.insert(file.path);
    if (documents_) {
        for (const auto& file : documents_->files) all.insert(file.path);
    }
    if (screenshots_) {
        for (const auto& capture : screenshots_->captures) all.insert(capture.candidate.path);
    }
    return all;
}

// Walks every source once with a lookup per file, so the cost follows the number of known files,
// not the number of paths asked for. A file found by both the scan and a survey appears twice.
std::vector<FileCandidate> DiskScanState::candidatesAmong(const std::set<std::string>& paths) const {
    std::vector<FileCandidate> found;
    if (paths.empty()) return found;
    for (std::size_t index = 0; index < everything_->size(); ++index) {
        // The full candidate is fetched for matches alone; the test needs just the path.
        if (paths.contains(everything_->path(index))) found.push_back((*everything_)[index]);
    }
    const auto take = [&](const FileCandidate& file) {
        if (paths.contains(file.path)) found.push_back(file);
    };
    for (const auto& [path, file] : openedFolderFiles_) take(file);
    if (documents_) {
        for (const auto& file : documents_->files) take(file);
    }
    if (screenshots_) {
        for (const auto& capture : screenshots_->captures) take(capture.candidate);
    }
    return found;
}

// Not compared with the old survey, so forget can move the survey out, edit it and hand it back,
// and the signal still goes out.
void DiskScanState::setDocuments(std::optional<DocumentSurvey> survey) {
    documents_ = std::move(survey);
    emit documentsChanged();
}

void DiskScanState::setDocumentSurveyProgress(std::optional<DocumentSurveyProgress> progress) {
    if (assignIfChanged(surveyProgress_, progress)) emit documentSurveyProgressChanged();
}

void DiskScanState::setScreenshots(std::optional<ScreenCaptureSurvey> survey) {
    screenshots_ = std::move(survey);
    emit screenshotsChanged();
}

// The running flag, the count and the filter share screenshotsChanged with the survey itself, so a
// listener has to read whichever of them it shows.
void DiskScanState::setScreenshotSurveyRunning(bool running) {
    if (assignIfChanged(screenshotSurveyRunning_, running)) emit screenshotsChanged();
}

void DiskScanState::setScreenshotsFound(int found) {
    if (assignIfChanged(screenshotsFound_, found)) emit screenshotsChanged();
}

void DiskScanState::setScreenshotsNeverOpenedOnly(bool only) {
    if (assignIfChanged(screenshotsNeverOpenedOnly_, only)) emit screenshotsChanged();
}

void DiskScanState::setSelection(DiskSelection selection) {
    if (assignIfChanged(selection_, std::move(selection))) emit selectionChanged();
}

// Kept paths and the selection remembered by a review share selectionChanged, so one
// keepOutOfOffer call can send it twice.
void DiskScanState::setKeptPaths(std::set<std::string> paths) {
    if (assignIfChanged(keptPaths_, std::move(paths))) emit selectionChanged();
}

void DiskScanState::setSelectionBeforeReview(std::optional<std::set<std::string>> paths) {
    if (assignIfChanged(selectionBeforeReview_, std::move(paths))) emit selectionChanged();
}

// Equal values are silent: a Quick Look step that is stopped at the end of the walk sets the same
// walk again and sends nothing.
void DiskScanState::setQuickLook(std::optional<DiskQuickLook> quickLook) {
    if (assignIfChanged(quickLook_, std::move(quickLook))) emit reviewChanged();
}

void DiskScanState::setReviewPlan(std::optional<DiskReviewPlan> plan) {
    reviewPlan_ = std::move(plan);
    emit reviewChanged();
}

void DiskScanState::setReviewCategory(std::optional<DiskCategoryID> category) {
    if (assignIfChanged(reviewCategory_, category)) emit reviewChanged();
}

void DiskScanState::setReviewKeptCount(int count) {
    if (assignIfChanged(reviewKeptCount_, count)) emit reviewChanged();
}

void DiskScanState::setRemoval(std::optional<RemovalProgress> removal) {
    if (assignIfChanged(removal_, std::move(removal))) emit removalChanged();
}

void DiskScanState::setLastRemoval(std::optional<RemovalProgress> removal) {
    if (assignIfChanged(lastRemoval_, std::move(removal))) emit removalChanged();
}

// An equal history returns early, so the total is published again only when the history has
// changed.
void DiskScanState::setHistory(CleanHistory history) {
    if (!assignIfChanged(history_, std::move(history))) return;
    const DeletedSince total = history_.deletedSince();
    // Published before historyChanged, so a listener to that signal reads the total that belongs
    // to the new history. A total of 0 bytes counts as nothing, 1 byte or more as succeeded.
    deleted_.publish(total, total.bytes >= 1 ? Outcome::succeeded() : Outcome::nothing());
    emit historyChanged();
}

void DiskScanState::setScans(ScanBook book) {
    if (assignIfChanged(scans_, std::move(book))) emit scansChanged();
}

void DiskScanState::setBrowseView(DiskBrowseView view) {
    bool changed = assignIfChanged(browseView_, view);
    if (changed) emit browseViewChanged();
    // Stores the field, not the argument: if a listener chose another view during the signal, that
    // later choice is the one that is kept.
    storeDiskBrowseView(AppDefaults::store(), browseView_);
}

// Records and notifies only; the new scan is started by DiskReview::setCacheQuietDays.
void DiskScanState::setCacheQuietDays(int days) {
    if (assignIfChanged(cacheQuietDays_, days)) emit settingsChanged();
}

// First widens the given paths by the listed files inside whole Trash entries, then filters the
// scan lists, then the two surveys. The order matters, because all the later steps use the widened
// set.
void DiskScanState::forget(const std::set<std::string>& given) {
    // The lists are not locked, so the call must come from the thread this object lives on; the
    // assert checks that in debug builds.
    assert(QThread::currentThread() == thread());
    if (given.empty()) return;
    // A Trash entry that went whole takes the files listed inside it along.
    std::vector<std::string> entries;
    for (const auto& path : given) {
        // Only a path that is itself a Trash entry counts, not a file within one. The added slash
        // keeps names apart: entry "Old" becomes "Old/", which matches "Old/a" but not "Older/a".
        if (auto entry = Trash::entryOf(path); entry && entry->item == path) entries.push_back(path + "/");
    }
    std::set<std::string> paths = given;
    // Each listed file is compared with each entry, so the three walks are skipped when no whole
    // entry went.
    if (!entries.empty()) {
        auto inside = [&](const std::string& path) {
            return std::any_of(entries.begin(), entries.end(), [&](const std::string& folder) { return path.starts_with(folder); });
        };
        for (const auto& file : *safeFiles_) {
            if (inside(file.candidate.path)) paths.insert(file.candidate.path);
        }
        for (const auto& file : *needsYouFiles_) {
            if (inside(file.candidate.path)) paths.insert(file.candidate.path);
        }
        for (std::size_t index = 0; index < everything_->size(); ++index) {
            std::string path = everything_->path(index);
            if (inside(path)) paths.insert(std::move(path));
        }
    }
    // The spelled-out reference return type avoids copying a string for each file tested; a plain
    // lambda would return the path by value.
    safeFiles_ = withoutPaths(safeFiles_, paths, [](const EvidencedFile& file) -> const std::string& {
        return file.candidate.path;
    });
    needsYouFiles_ = withoutPaths(needsYouFiles_, paths, [](const ReviewFile& file) -> const std::string& {
        return file.candidate.path;
    });
    everything_ = withoutPaths(everything_, paths);
    for (const auto& path : paths) openedFolderFiles_.erase(path);
    // Sent once after all four scan collections are filtered, so listeners do not find a path gone
    // from one and still in another.
    emit resultsChanged();

    if (documents_) {
        // Moving out leaves documents_ engaged but hollow. No signal may be sent until
        // setDocuments below fills it again.
        DocumentSurvey survey = std::move(*documents_);
        std::erase_if(survey.files, [&](const FileCandidate& file) { return paths.contains(file.path); });
        // Digests and kinds are keyed by path, so they are erased along with the files.
        for (const auto& path : paths) {
            survey.digests.erase(path);
            survey.kinds.erase(path);
        }
        // Computed afresh from the files and digests that remain: when one of two equal documents
        // went, the other is no longer a duplicate.
        survey.duplicates = DocumentDuplicateSet::find(survey.files, survey.digests);
        setDocuments(std::move(survey));
    }
    if (screenshots_) {
        // The survey is edited in place instead of through setScreenshots, so the signal is sent
        // by hand.
        std::erase_if(screenshots_->captures,
                      [&](const ScreenCapture& capture) { return paths.contains(capture.candidate.path); });
        emit screenshotsChanged();
    }
}

}  // namespace vantry
