/*
 * Shows the files a document survey found, grouped, searchable and sortable, beside an inspector
 * for the chosen ones. Survey, progress and selection live in the scan state; its signals drive
 * the page, which keeps derived copies. A new survey goes through rebuild(), which prepares groups
 * and findings, then rebuildRows(), which narrows them by search and sort, then refreshFacts(),
 * which works out the choice. Table edits are written to the scan state first and come back
 * through its selection signal. A survey in progress or one not yet made replaces the list with
 * another face.
 */
#include "disk/views/DiskOwnFilesView.h"

#include "base/CountWording.h"
#include "base/PathText.h"
#include "disk/DiskDocumentFinder.h"
#include "disk/FolderFacts.h"
#include "disk/OwnFileFinding.h"
#include "disk/OwnFileRelatives.h"
#include "disk/VersionComparison.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskServicing.h"
#include "disk/views/DiskFileBrowser.h"
#include "disk/views/DiskOwnFilesTable.h"
#include "disk/views/DiskSelectionInspector.h"
#include "disk/views/SurveyWhileShown.h"
#include "files/FileKindLookup.h"
#include "model/BTMItem.h"
#include "platform/Log.h"
#include "platform/Places.h"
#include "platform/SystemRoot.h"
#include "platform/qt/QtFileTypes.h"
#include "ui/DesignTokens.h"
#include "ui/ValueFormatting.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ContentUnavailableView.h"
#include "ui/views/InspectorColumn.h"
#include "ui/views/KitText.h"
#include "ui/views/LinkButton.h"
#include "ui/views/PageChrome.h"
#include "ui/views/PillButton.h"
#include "ui/views/PrimaryPillButton.h"
#include "ui/views/WorkingScreen.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <chrono>

namespace vantry {

namespace {

// The word the texts put in for the folder looked through.
const QString& documentsWord() {
    // Function-local, so the translation is looked up at the first call rather than during static
    // initialisation; that first result then serves every later text.
    static const QString word = QObject::tr("Documents");
    return word;
}

}  // namespace

// Builds the three faces and the table once. The signals report later changes only, so the
// constructor ends with its own rebuild() and refreshFace() to pick up a survey that already
// exists or is running.
DiskOwnFilesView::DiskOwnFilesView(DiskScanState& scan, std::function<DiskServicing*()> service,
                                   std::function<void(const DocumentDuplicateSet&)> onOpenFamily, QWidget* parent)
    : QWidget(parent),
      scan_(scan),
      service_(std::move(service)),
      onOpenFamily_(std::move(onOpenFamily)),
      facts_(SelectionFacts::empty()),
      faces_(new QStackedLayout(this)) {
    // The service is asked for at each call instead of being kept, because the getter may be empty
    // or return null. Showing the page passes false to surveyDocuments; the button's lookThrough()
    // passes true.
    new SurveyWhileShown(
        this,
        [this] {
            if (DiskServicing* disk = service_ ? service_() : nullptr) disk->surveyDocuments(false);
        },
        [this] {
            if (DiskServicing* disk = service_ ? service_() : nullptr) disk->stopDocumentSurvey();
        });
    working_ = new WorkingScreen(nullptr, WorkingScreenContent{});
    auto* look = new PrimaryPillButton(tr("Look Through %1").arg(documentsWord()), PrimaryPillStyle::Size::bar,
                                       Color(tokens::brand2), Color(tokens::white), std::nullopt, false,
                                       [this] { lookThrough(); });
    notLooked_ = new ContentUnavailableView(
        "folder", tr("Vantry hasn't looked through %1 yet").arg(documentsWord()),
        tr("Finding drafts of the same document means reading the files themselves. Nothing is read until you ask "
           "for it."),
        look);

    // The selection binding is lopsided: it reads selectedRowIDs_, but a write goes to the scan
    // state, and refreshFacts() brings the new ids back. A sort write rebuilds the rows. Opening
    // or closing a group just stores the set, since rows_ holds the files of closed groups too.
    table_ = new DiskOwnFilesTable(
        {[this] { return selectedRowIDs_; }, [this](std::set<std::string> ids) { writeTableSelection(ids); }},
        {[this] { return sort_; }, [this](DiskFileSortOrder sort) { setSort(std::move(sort)); }},
        {[this] { return expanded_; }, [this](std::set<std::string> open) { expanded_ = std::move(open); }},
        DiskOwnFilesTable::Actions{
            [this](const std::vector<std::string>& paths, const std::string& start) {
                if (paths.empty()) return;
                scan_.setQuickLook(DiskQuickLook{FileReviewWalk(paths, start), DiskCategoryID::documents});
            },
            [this](const std::string& path) {
                if (DiskServicing* disk = service_ ? service_() : nullptr) disk->revealInFinder({path});
            },
            [this](const OwnFileDecision& decision) { decide(decision); }});
    auto* tableArea = new QWidget;
    tableOverlay_ = new QStackedLayout(tableArea);
    // With StackAll the table stays visible and laid out under an overlay, so the overlay has to
    // be raised and opaque to cover it; refreshEmptyFace() does both.
    tableOverlay_->setStackingMode(QStackedLayout::StackAll);
    tableOverlay_->addWidget(table_);
    // The browser's column: one width, kept under one key, for every Disk inspector.
    inspector_ = new InspectorColumn(tableArea, DiskFileBrowser::kInspectorColumn);
    // Measured text widths change with the rows, and the fold threshold is built from them, so it
    // has to be worked out again here as well as on a resize.
    connect(table_, &DiskOwnFilesTable::idealWidthChanged, this, &DiskOwnFilesView::updateFold);
    // The inspector column wraps the table area, so it stands for the whole results face.
    results_ = inspector_;

    faces_->addWidget(working_);
    faces_->addWidget(notLooked_);
    faces_->addWidget(results_);

    connect(&scan_, &DiskScanState::documentSurveyProgressChanged, this, &DiskOwnFilesView::refreshFace);
    // Every new survey rebuilds: one with the same three counts may still
    // hold other files, or other refusals.
    connect(&scan_, &DiskScanState::documentsChanged, this, [this] {
        // Rows first, face second: by the time the results come forward they already hold the new
        // survey.
        rebuild();
        refreshFace();
    });
    // Rows do not depend on the choice, so a selection change refreshes the facts and leaves
    // groups and rows alone.
    connect(&scan_, &DiskScanState::selectionChanged, this, &DiskOwnFilesView::refreshFacts);
    rebuild();
    refreshFace();
}

DiskOwnFilesView::~DiskOwnFilesView() {
    // A page that goes stops its look-through; the result is never stored.
    if (scan_.documentSurveyProgress()) stop();
}

// The folder totals are rolled up from this root. With a volume selected, the finder picks the
// root from that volume and the user's folder; without one it is the user's folder itself.
std::string DiskOwnFilesView::documentsRoot() const {
    const std::string user = DiskDocumentFinder::userDocuments(Places::current());
    const auto volume = scan_.selectedVolume();
    return volume ? DiskDocumentFinder::surveyRoot(*volume, user) : user;
}

// Formats progress for the working face. While walking there is no known end, so just a count
// shows: 1 gives "1 file", 12 gives "12 files". While comparing, 30 done out of 120 gives "30 of
// 120" and also fills completed and total.
WorkingScreenContent DiskOwnFilesView::workingContent(const DocumentSurveyProgress& progress) {
    WorkingScreenContent content;
    const bool comparing = progress.stage == DocumentSurveyProgress::Stage::comparing;
    content.title = comparing ? "Comparing files that are the same size\u2026" : "Looking through Documents\u2026";
    if (!comparing) {
        content.detail = formatCountMessage("{count, plural, one {# file} other {# files}}",
                                            static_cast<std::int64_t>(progress.done));
    } else if (progress.total < 1) {
        // Without a total there is nothing to measure against, so the plain number shows, instead
        // of "5 of 0", and completed and total stay unset.
        content.detail = formatNumber(progress.done, 0);
    } else {
        content.detail = formatNumber(progress.done, 0) + " of " + formatNumber(progress.total, 0);
        content.completed = progress.done;
        content.total = progress.total;
    }
    content.stopTitle = "Stop";
    content.isDetailRoot = true;
    return content;
}

// Progress is tested before results, so a second look-through shows the working face even while an
// earlier survey is still held. With neither progress nor a survey, the page offers to start one.
void DiskOwnFilesView::refreshFace() {
    Face face = Face::results;
    if (const auto& progress = scan_.documentSurveyProgress()) {
        face = Face::working;
        WorkingScreenContent content = workingContent(*progress);
        // workingContent() fills in text and numbers; the stop action is added here, and again on
        // every progress change, because setContent() replaces the whole content.
        content.onStop = [this] { stop(); };
        working_->setContent(std::move(content));
    } else if (!scan_.documents()) {
        face = Face::notLookedThrough;
    }
    face_ = face;
    switch (face) {
        case Face::working: faces_->setCurrentWidget(working_); break;
        case Face::notLookedThrough: faces_->setCurrentWidget(notLooked_); break;
        case Face::results: faces_->setCurrentWidget(results_); break;
    }
}

// Works out everything that depends on the survey but not on search or sort. Without a survey it
// empties the derived state and the table and returns before rebuildRows(), so it has to announce
// the chrome change itself.
void DiskOwnFilesView::rebuild() {
    const auto& survey = scan_.documents();
    if (!survey) {
        groups_.clear();
        prepared_.clear();
        rows_.clear();
        pool_.clear();
        findings_.clear();
        folders_.clear();
        families_.clear();
        selectedRowIDs_.clear();
        surface_.clear();
        protectedInSurface_.clear();
        protectedInPool_.clear();
        chosenFamily_.reset();
        facts_ = SelectionFacts::empty();
        info_.reset();
        summary_.reset();
        table_->setGroups({});
        refreshEmptyFace();
        emit chromeChanged();
        return;
    }
    // One moment serves the folder facts, the findings and the prepared rows, so ages worked out
    // in one pass agree with each other.
    const Date now = std::chrono::system_clock::now();
    pool_.clear();
    pool_.reserve(survey->files.size());
    for (const auto& file : survey->files) pool_.push_back(CategoryFile{file, std::nullopt, std::nullopt});
    folders_ = FolderTotal::rollUp(survey->files, documentsRoot());
    // The copy sets come before the findings, which take their twins from them. refreshFacts() and
    // infoFor() read the same sets later, so finding, verdict and relatives rest on one answer
    // about copies.
    copies_ = FileCopies::of(survey->files, survey->digests);
    findings_ = OwnFileFinding::all(
        survey->files, FolderFacts::byFolder(survey->files, now), copies_.twins(), now,
        {std::set<std::string>(survey->uncompared.begin(), survey->uncompared.end()), survey->comparison});
    groups_ = OwnFileGroup::groups(survey->files, survey->digests, documentsWord().toStdString());
    families_.clear();
    // Keyed by family id so refreshFacts() can get from a matched group to its duplicate set. If
    // two families shared an id, try_emplace would keep the first.
    for (const auto& family : survey->duplicates) families_.try_emplace(family.id(), family);
    std::vector<std::string> paths;
    paths.reserve(survey->files.size());
    for (const auto& file : survey->files) paths.push_back(file.path);
    // Worked out over all surveyed paths, not the rows on show, so a search cannot change which
    // files count as protected. rebuildRows() cuts the result down to the visible part.
    const auto structural = structuralPaths(paths, "/");
    protectedInPool_ = std::set<std::string>(structural.begin(), structural.end());
    // Each new survey starts with the family groups open and the rest closed, replacing what the
    // user had opened. Searching and sorting go through rebuildRows() and leave the open groups as
    // they are.
    expanded_.clear();
    for (const auto& id : OwnFileGroup::familyIDs(groups_)) expanded_.insert(headingID(id));
    prepared_ = OwnFilesGroupRows::prepare(groups_, findings_, now, homeFolder());
    rebuildRows();
    const auto decided = std::count_if(groups_.begin(), groups_.end(),
                                       [](const OwnFileGroup& group) { return group.decision.has_value(); });
    Log("disk").debug("disk own files: {} files in {} groups, {} with a decision", survey->files.size(),
                      groups_.size(), decided);
}

// Narrows from prepared_, not from the previous rows_, so shortening or clearing the search brings
// files back without working out the findings again. Needs prepared_ and protectedInPool_ to be
// current.
void DiskOwnFilesView::rebuildRows() {
    rows_ = OwnFilesGroupRows::narrow(prepared_, sort_, searchTokens(query_.toStdString()));
    const auto ids = OwnFilesGroupRows::fileIDs(rows_);
    // The surface is every file that passes the search, including those under closed headings,
    // because the open groups play no part in it. setPaths() uses it as the extent of an edit made
    // on this page.
    surface_ = std::set<std::string>(ids.begin(), ids.end());
    protectedInSurface_.clear();
    for (const auto& id : surface_) {
        if (protectedInPool_.contains(id)) protectedInSurface_.insert(id);
    }
    summary_.reset();
    if (const auto& survey = scan_.documents()) {
        summary_ = ownFilesSummary(rows_, groups_);
        // Files it could not compare are said on the page, not only in their rows.
        if (auto note = notComparedNote(survey->uncompared.size(), survey->comparison); !note.empty())
            *summary_ += " \u00b7 " + note;
    }
    // The table must have the new rows before refreshFacts() runs, since that turns the choice
    // into row ids and tells the table to show them.
    table_->setGroups(rows_);
    refreshEmptyFace();
    refreshFacts();
    emit chromeChanged();
}

// Takes the old overlay away first on each call, so a message cannot outlast its cause. With rows
// to show, or without a survey, none replaces it.
void DiskOwnFilesView::refreshEmptyFace() {
    ChildSwap::retire(overlay_);
    if (!rows_.empty() || !scan_.documents()) return;
    const int refused = scan_.documents()->unreadableLocations;
    // A search is tested before refusals: with text in the field, the empty list is put down to
    // the search, even if places were also refused. With no search and 3 refusals the text names 3
    // places.
    if (!query_.isEmpty()) {
        overlay_ = new ContentUnavailableView("magnifyingglass", tr("No Results for \u201c%1\u201d").arg(query_),
                                              tr("Check the spelling or try another search."));
    } else if (refused > 0) {
        overlay_ = new ContentUnavailableView(
            "lock", tr("The system wouldn't let Vantry read %1").arg(documentsWord()),
            tr("%1 places in this folder were refused, so there is nothing here to show.")
                .arg(QString::fromStdString(formatNumber(refused, 0))));
    } else {
        overlay_ = new ContentUnavailableView("folder", tr("Nothing in %1").arg(documentsWord()),
                                              tr("Vantry walked this folder and found no files in it."));
    }
    // The face hides the empty table under it.
    overlay_->setAutoFillBackground(true);
    // Adding the overlay is not enough in a StackAll layout; making it current raises it above the
    // table.
    tableOverlay_->addWidget(overlay_);
    tableOverlay_->setCurrentWidget(overlay_);
}

// Derives everything that follows from the choice: verdict facts, row ids, the family to compare
// and the inspector. Files in the selection that are not in this survey's pool are left out of the
// facts.
void DiskOwnFilesView::refreshFacts() {
    const DiskSelection selection = scan_.selection();
    std::vector<FileCandidate> chosen;
    std::set<std::string> chosenPaths;
    for (const auto& file : pool_) {
        // A file counts as chosen through either set. The row ids and the family match below use
        // the plain paths alone.
        if (selection.paths.contains(file.id()) || selection.approvedConcerns.contains(file.id())) {
            chosen.push_back(file.candidate);
            chosenPaths.insert(file.id());
        }
    }
    const auto kinds = fileKindsByPath(chosen, QtFileTypes::shared());
    // A chosen file whose bytes stay in a copy that is not going is vouched
    // for by that copy: the verdict reads the same copy set as the finding.
    const std::set<std::string> kept = copies_.keptElsewhere(chosenPaths);
    // A second pass is needed because whether a copy is kept depends on the complete choice: a
    // copy that is itself chosen cannot vouch for another.
    std::vector<CategoryFile> chosenFiles;
    chosenFiles.reserve(chosen.size());
    for (const auto& file : chosen) {
        chosenFiles.push_back(CategoryFile{file, kept.contains(file.path) ? std::optional(EvidenceKind::copyElsewhere)
                                                                          : std::nullopt,
                                           std::nullopt});
    }
    SelectionFacts facts = SelectionFacts::make(chosenFiles, selection.paths, selection.approvedConcerns, kinds, {});
    // Set before showSelection(), which reads it back through the table's binding.
    selectedRowIDs_ = OwnFilesGroupRows::selectedFileIDs(selection.paths, rows_);
    table_->showSelection();
    std::optional<DocumentDuplicateSet> family;
    // The compare action needs both a group matching the chosen paths and a duplicate set under
    // that group's id. A group without such a set leaves the family empty.
    if (auto group = OwnFileGroup::matching(selection.paths, groups_)) {
        if (auto found = families_.find(group->id); found != families_.end()) family = found->second;
    }
    // Compared before the move below overwrites the old value. The toolbar depends on the family,
    // so the chrome is announced at the end only if it changed.
    const bool familyChanged = family != chosenFamily_;
    chosenFamily_ = std::move(family);
    // The inspector is built anew for its first use or for different facts; otherwise the existing
    // panel stays in place.
    if (!inspectorView_ || facts != facts_) {
        facts_ = std::move(facts);
        std::function<void()> onQuickLook;
        if (facts_.single) {
            // Rows, open groups and choice are read when the action runs, not when the panel is
            // built. With A, B, C and D visible and B chosen, the walk covers all four and starts
            // at B; with B and D chosen, it covers those two. A choice with no visible file opens
            // nothing.
            onQuickLook = [this] {
                const std::vector<std::string> visible = OwnFilesGroupRows::visiblePaths(rows_, expanded_);
                const DiskSelection now = scan_.selection();
                std::vector<std::string> selected;
                for (const auto& path : visible) {
                    if (now.paths.contains(path)) selected.push_back(path);
                }
                if (selected.empty()) return;
                const std::vector<std::string>& walk = selected.size() >= 2 ? selected : visible;
                scan_.setQuickLook(DiskQuickLook{FileReviewWalk(walk, selected.front()), DiskCategoryID::documents});
            };
        }
        info_ = facts_.single ? std::optional<OwnFileInfo>(infoFor(facts_.single->candidate)) : std::nullopt;
        inspectorView_ = new DiskSelectionInspector(
            facts_, [this] { deselect(); }, [this] { review(); }, onQuickLook, info_,
            [this](const std::vector<std::string>& paths) { selectRelatives(paths); });
        inspector_->setPanel(inspectorView_);
        inspector_->setShown(true);
    }
    // Runs after facts_ is settled, because the fold depends on whether anything is chosen.
    updateFold();
    if (familyChanged) emit chromeChanged();
}

void DiskOwnFilesView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The scroll bar beside the rows is measured as laid out.
    updateFold();
}

void DiskOwnFilesView::updateFold() {
    // An inspector that says only "Nothing chosen" gives way first, as the
    // file browser's does.
    const int around = std::max(inspector_->content()->width() - table_->tree()->viewport()->width(), 0);
    inspector_->foldWhileNothingChosen(DiskSelectionInspector::faceOf(facts_) == DiskSelectionInspector::Face::nothing,
                                       table_->idealWidth() + around);
}

// Gathers the inspector's details for a single file from what rebuild() prepared. A kind or folder
// total that is not found leaves its field at the default.
OwnFileInfo DiskOwnFilesView::infoFor(const FileCandidate& file) const {
    OwnFileInfo info;
    info.path = file.path;
    info.name = file.name;
    info.bytes = file.bytes;
    if (const auto& survey = scan_.documents()) {
        if (auto kind = survey->kinds.find(file.path); kind != survey->kinds.end()) info.kind = kind->second.title;
    }
    info.created = file.created;
    info.lastOpened = file.lastOpened;
    const std::string folder = deletingLastPathComponent(file.path);
    info.place = abbreviatingHome(folder, homeFolder());
    if (auto total = folders_.find(folder); total != folders_.end()) info.folder = total->second.label();
    // A file's copies are the copy set its finding names; versions that are
    // not the same bytes come from its group.
    if (auto copies = copies_.copiesOf(file.path); !copies.empty()) {
        info.relatives = OwnFileRelatives::ofCopies(copies);
    } else {
        // The first group holding the file supplies its relatives, and the search stops there; a
        // file in no group keeps the default.
        for (const auto& group : groups_) {
            const auto paths = group.paths();
            if (std::find(paths.begin(), paths.end(), file.path) == paths.end()) continue;
            info.relatives = OwnFileRelatives::make(file, group);
            break;
        }
    }
    if (auto finding = findings_.find(file.path); finding != findings_.end()) {
        info.finding = finding->second;
    } else {
        // A file without a prepared finding still gets one, made from the file alone with no
        // folder facts or twins passed in.
        info.finding = OwnFileFinding::make(file, std::nullopt, std::nullopt, std::chrono::system_clock::now());
    }
    return info;
}

// Supplies summary, search field and toolbar from the state at this moment. chromeChanged is
// emitted when the rows or the chosen family change, as what was handed over here does not update
// itself.
void DiskOwnFilesView::applyChrome(QWidget* host) {
    chromeHost_ = host;
    PageChromeSlots toolbar;
    if (chosenFamily_) {
        // The host may keep these callbacks longer than the page lives. The guarded pointer turns
        // null when the page is destroyed, and each callback checks it.
        QPointer<DiskOwnFilesView> self(this);
        toolbar.actions = [self]() -> QWidget* {
            auto* button = new PillButton(tr("Compare These"), PillButton::Weight::outlined, Color(tokens::brand2),
                                          false, [self] {
                                              if (self) self->compareChosen();
                                          });
            button->setToolTip(tr("See them side by side, with what Vantry measured about each"));
            return button;
        };
    }
    QPointer<DiskOwnFilesView> self(this);
    pageChrome(host, summary_,
               Binding<QString>{[self] { return self ? self->query_ : QString(); },
                                [self](QString text) {
                                    if (self) self->setQuery(text);
                                }},
               "Search these files", std::move(toolbar));
}

void DiskOwnFilesView::setQuery(const QString& query) {
    // Writing the same text back stops here; otherwise it would rebuild the rows and emit
    // chromeChanged for nothing.
    if (query == query_) return;
    query_ = query;
    rebuildRows();
}

void DiskOwnFilesView::setSort(DiskFileSortOrder sort) {
    if (sort == sort_) return;
    sort_ = std::move(sort);
    rebuildRows();
}

// Starts from the current selection, so its other fields, approved concerns among them, carry
// over. The old paths and the surface go into the merge along with the new ones, so it can tell a
// file left out on the page from one the search hides.
void DiskOwnFilesView::setPaths(const std::set<std::string>& paths) {
    DiskSelection selection = scan_.selection();
    selection.paths = DiskSelection::merge(paths, selection.paths, surface_, protectedInSurface_);
    scan_.setSelection(std::move(selection));
}

// Row ids may belong to headings as well as files, so they are turned into file paths against the
// current rows first.
void DiskOwnFilesView::writeTableSelection(const std::set<std::string>& ids) {
    setPaths(OwnFilesGroupRows::selectedPaths(ids, rows_));
}

void DiskOwnFilesView::selectRelatives(const std::vector<std::string>& paths) {
    setPaths(std::set<std::string>(paths.begin(), paths.end()));
}

// The picks must be in the selection before the service is asked to drop paths without a verdict,
// because that request carries no paths itself. Without a service the picks stay chosen.
void DiskOwnFilesView::decide(const OwnFileDecision& decision) {
    setPaths(std::set<std::string>(decision.picks.begin(), decision.picks.end()));
    if (DiskServicing* disk = service_ ? service_() : nullptr) disk->deselectPathsWithoutVerdict(DiskCategoryID::documents);
    Log("disk").info("disk own files: decision on {} files sent to review", decision.picks.size());
}

void DiskOwnFilesView::review() {
    if (DiskServicing* disk = service_ ? service_() : nullptr) disk->deselectPathsWithoutVerdict(DiskCategoryID::documents);
}

// Replaces the whole selection, approved concerns and files hidden by the search included, unlike
// setPaths(), which merges.
void DiskOwnFilesView::deselect() { scan_.setSelection(DiskSelection{}); }

void DiskOwnFilesView::lookThrough() {
    if (DiskServicing* disk = service_ ? service_() : nullptr) disk->surveyDocuments(true);
}

void DiskOwnFilesView::stop() {
    if (DiskServicing* disk = service_ ? service_() : nullptr) disk->stopDocumentSurvey();
}

// The family is the one refreshFacts() last matched; without one, or without a handler, nothing
// happens.
void DiskOwnFilesView::compareChosen() {
    if (chosenFamily_ && onOpenFamily_) onOpenFamily_(*chosenFamily_);
}

}  // namespace vantry
