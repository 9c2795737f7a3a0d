/*
 * Lists the files of one disk category, with the ones the user kept grouped apart from those still
 * on offer. The scan state is the source of results, selection and kept paths; its signals lead to
 * reload(), which regroups the files, updates the browser and chooses the empty face. User actions
 * go the other way, to the scan state or the disk service, and come back as signals. appliedKept_
 * remembers the kept paths last used for grouping, so that a mere selection change causes no
 * regrouping.
 */
#include "disk/views/DiskCategoryBrowser.h"

#include "base/CountWording.h"
#include "disk/views/DiskSelectionBinding.h"
#include "disk/DiskFileRowText.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskServicing.h"
#include "disk/views/DiskBrowseControls.h"
#include "disk/views/DiskFileBrowser.h"
#include "files/DiskFormat.h"
#include "model/services/AppServices.h"
#include "ui/DesignTokens.h"
#include "ui/MotionTransaction.h"
#include "ui/ValueFormatting.h"
#include "ui/views/ContentUnavailableView.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/PageChrome.h"
#include "ui/views/PillButton.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace vantry {

namespace {

// All three results are dereferenced here, so the scan state has to hold them whenever a page is
// built or reloaded.
std::vector<CategoryFile> categoryFiles(const DiskScanState& scan, DiskCategoryID category) {
    return CategoryFile::files(category, *scan.everything(), *scan.safeFiles(), *scan.needsYouFiles(), {});
}

}  // namespace

DiskCategoryBrowser::DiskCategoryBrowser(DiskScanState& scan, DiskCategoryID category,
                                         std::function<void(const std::string&)> onOpenFolder, QWidget* parent)
    : QWidget(parent), scan_(scan), category_(category), onOpenFolder_(std::move(onOpenFolder)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 0);
    column->setSpacing(4);

    DiskFileListActions actions;
    actions.quickLook = [this](const std::vector<std::string>& paths, const std::string& focus) {
        scan_.setQuickLook(DiskQuickLook{FileReviewWalk(paths, focus), category_});
    };
    // Without a callback the action stays empty rather than becoming one that does nothing.
    if (onOpenFolder_) {
        actions.openFolder = [this](const DiskFileRow& row) { onOpenFolder_(row.path()); };
    }
    // The service is looked up when the action runs, not when the page is built, and without one
    // the action does nothing.
    actions.reveal = [this](const std::string& path) {
        if (DiskServicing* disk = service()) disk->revealInFinder({path});
    };
    actions.keep = [this](const std::set<std::string>& paths) {
        if (DiskServicing* disk = service()) disk->keepOutOfOffer(paths);
    };
    // The browser's selection is the disk selection: the review takes all of it for this category.
    actions.review = [this](const std::set<std::string>&) {
        if (DiskServicing* disk = service()) disk->deselectPathsWithoutVerdict(category_);
    };
    const std::vector<CategoryFile> files = categoryFiles(scan_, category_);
    // Splits the category's files by the kept paths, which cover the whole scan. With files a, b,
    // c and kept paths b and z, keptHere_ becomes b and scoped becomes a and c; z belongs
    // elsewhere and is ignored.
    appliedKept_ = scan_.keptPaths();
    for (const auto& file : files)
        if (appliedKept_.contains(file.id())) keptHere_.insert(file.id());
    std::vector<CategoryFile> scoped;
    for (const auto& file : files)
        if (!keptHere_.contains(file.id())) scoped.push_back(file);
    // The sections receive all files along with the kept set, while the inspector receives just
    // the files that are not kept.
    browser_ = new DiskFileBrowser(
        categorySections(files, appliedKept_, std::chrono::system_clock::now()),
        selectionBinding(scan_),
        scan_.browseView(), Binding<DiskFileSortOrder>::to(sort_), {},
        0, true, DiskBrowserInspector{scoped, true, false}, std::move(actions));
    // controls_ goes in by address because the controls are made later, when the toolbar is built.
    // refreshEmptyFace() works on overlay_, so it has to run after this.
    column->addWidget(followingBrowser(this, scan_, browser_, &controls_, overlay_), 1);
    connect(&scan_, &DiskScanState::resultsChanged, this, &DiskCategoryBrowser::reload);
    // Kept paths are told with the selection: regroup only when they changed.
    connect(&scan_, &DiskScanState::selectionChanged, this, [this] {
        if (scan_.keptPaths() != appliedKept_) reload();
    });
    refreshEmptyFace();
}

DiskServicing* DiskCategoryBrowser::service() const {
    const AppServices* services = KitEnvironment::of(this).services;
    return services ? services->disk : nullptr;
}

// Gives no subtitle until the scan has a ledger with totals for the category. A negative total is
// shown as zero.
std::optional<std::string> DiskCategoryBrowser::subtitle(const DiskScanState& scan, DiskCategoryID category) {
    if (!scan.ledger()) return std::nullopt;
    const auto totals = scan.ledger()->totals(category);
    if (!totals) return std::nullopt;
    return formatCountMessage("{count, plural, one {# file} other {# files}}",
                              static_cast<std::int64_t>(totals->fileCount)) +
           " · " +
           diskByteFormatter().string(std::max<std::int64_t>(totals->totalBytes, 0));
}

QString DiskCategoryBrowser::showKeptTitle(std::size_t count) {
    return tr("Show %1 kept").arg(QString::fromStdString(formatNumber(static_cast<double>(count), 0)));
}

// The text is kept here as well, because the toolbar's search field reads it back through its
// binding.
void DiskCategoryBrowser::setQuery(const std::string& query) {
    query_ = QString::fromStdString(query);
    browser_->setQuery(query);
}

// Brings back just this category's files: with a, b and z kept and a and b in keptHere_, z stays
// kept. keptHere_ is left alone, as reload() works it out again from the new set.
void DiskCategoryBrowser::showKept() {
    std::set<std::string> kept = scan_.keptPaths();
    for (const auto& path : keptHere_) kept.erase(path);
    scan_.setKeptPaths(std::move(kept));
}

void DiskCategoryBrowser::reload() {
    const std::vector<CategoryFile> files = categoryFiles(scan_, category_);
    // Keeping files or bringing kept ones back moves the rows; new scan results replace them at once.
    const bool moves = scan_.keptPaths() != appliedKept_ && !KitEnvironment::of(this).reduceMotion;
    // Lives to the end of the function, so the inspector and section updates below fall inside it.
    const MotionTransaction::Scope motion(moves ? std::optional(tokens::expandSpring) : std::nullopt);
    appliedKept_ = scan_.keptPaths();
    std::set<std::string> keptHere;
    std::vector<CategoryFile> scoped;
    for (const auto& file : files) {
        if (appliedKept_.contains(file.id())) keptHere.insert(file.id());
        else scoped.push_back(file);
    }
    // Must be taken before the move on the next line replaces the old set.
    const bool keptChanged = keptHere != keptHere_;
    keptHere_ = std::move(keptHere);
    browser_->setInspector(DiskBrowserInspector{scoped, true, false});
    browser_->setSections(categorySections(files, appliedKept_, std::chrono::system_clock::now()));
    // Sizes and reasons change inside rows the key cannot see.
    browser_->setRevision(++revision_);
    refreshEmptyFace();
    // The toolbar's "Show n kept" button depends on keptHere_, so files kept in another category
    // do not cause a toolbar update.
    if (keptChanged) emit chromeChanged();
}

// Picks the face over the list. A locked category shows the lock even when some files are listed;
// otherwise a face appears only when grouping yields no sections. It groups with appliedKept_, so
// callers set that first.
void DiskCategoryBrowser::refreshEmptyFace() {
    const bool locked = scan_.lockedCategories().contains(category_);
    const bool empty = categorySections(categoryFiles(scan_, category_), appliedKept_, std::chrono::system_clock::now()).empty();
    if (!empty && !locked) {
        ContentUnavailableView::replaceOver(overlay_, empty_, nullptr);
        return;
    }
    const QString name = QString::fromStdString(title(category_));
    auto* face = locked ? new ContentUnavailableView("lock", tr("Vantry can't look in here"),
                                                     tr("The system keeps this folder behind a permission Vantry "
                                                        "hasn't been given."))
                        : new ContentUnavailableView("folder", tr("This folder is empty"),
                                                     tr("There's nothing in %1 on this disk.").arg(name));
    // Filled so that the browser beneath does not show through.
    face->setAutoFillBackground(true);
    ContentUnavailableView::replaceOver(overlay_, empty_, face);
}

void DiskCategoryBrowser::applyChrome(QWidget* host) {
    // The closures below can be called after the page is gone. Each checks this pointer first and
    // then gives no widget, gives an empty query or does nothing.
    QPointer<DiskCategoryBrowser> self(this);
    PageChromeSlots toolbar;
    toolbar.actions = [self]() -> QWidget* {
        if (!self) return nullptr;
        auto* group = new QWidget;
        auto* row = DiskBrowseControls::actionRow(group);
        // Decided when the group is built, which is why reload() announces a change of the kept
        // files.
        if (!self->keptHere_.empty()) {
            auto* show = new PillButton(showKeptTitle(self->keptHere_.size()), PillButton::Weight::outlined,
                                        Color(tokens::brand2), false, [self] {
                                            if (self) self->showKept();
                                        });
            show->setToolTip(tr("Kept files aren't offered again this session."));
            row->addWidget(show);
        }
        // The page passes itself along with its own sort_, so the controls stop touching the sort
        // once the page is destroyed.
        auto* controls = DiskBrowseControls::forScan(self->scan_, self, self->sort_, self->browser_);
        self->controls_ = controls;
        row->addWidget(controls);
        return group;
    };
    // The subtitle is worked out now, at the call, while the query is read and written through its
    // binding.
    pageChrome(host, subtitle(scan_, category_),
               Binding<QString>{[self] { return self ? self->query_ : QString(); },
                                [self](QString text) {
                                    if (self) self->setQuery(text.toStdString());
                                }},
               "Search " + title(category_), std::move(toolbar));
}

}  // namespace vantry
