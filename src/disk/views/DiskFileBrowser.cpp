#include "disk/views/DiskFileBrowser.h"

#include "base/services/BackgroundLane.h"
#include "base/services/WhenFinished.h"
#include "disk/views/DiskBrowserStatusBar.h"
#include "disk/views/DiskFileColumns.h"
#include "disk/views/DiskFileGallery.h"
#include "disk/views/DiskFileGrid.h"
#include "disk/views/DiskFileList.h"
#include "disk/views/DiskSelectionInspector.h"
#include "files/FileKindLookup.h"
#include "platform/qt/QtFileTypes.h"
#include "ui/DesignTokens.h"
#include "ui/MotionTransaction.h"
#include "ui/views/BrowseCard.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/InspectorColumn.h"
#include "ui/views/KitText.h"
#include "ui/views/TopScrollFade.h"

#include <QFuture>
#include <QListWidget>
#include <QStackedLayout>
#include <QThreadPool>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace vantry {

namespace {

// The last owner of many rows lets them go on a pool thread, so freeing
// them never takes a frame.
template <class Value>
void releaseOffMain(Value value) {
    // The task is the one owner: a copy kept here could be the last to go.
    QThreadPool::globalInstance()->start(
        [held = std::make_shared<Value>(std::move(value))]() mutable { held.reset(); });
}

}  // namespace

DiskFileBrowser::DiskFileBrowser(std::vector<DiskFileSection> sections, Binding<DiskSelection> selection,
                                 DiskBrowseView view, Binding<DiskFileSortOrder> sort, std::string query, int revision,
                                 bool showsStatusBar, std::optional<DiskBrowserInspector> inspector,
                                 DiskFileListActions actions, QWidget* parent)
    : QWidget(parent),
      sections_(std::make_shared<const std::vector<DiskFileSection>>(std::move(sections))),
      selection_(std::move(selection)),
      view_(view),
      sort_(std::move(sort)),
      query_(std::move(query)),
      revision_(revision),
      showsStatusBar_(showsStatusBar),
      inspector_(std::move(inspector)),
      actions_(std::move(actions)),
      facts_(SelectionFacts::empty()),
      card_(new BrowseCard),
      presentationLayout_(new QVBoxLayout),
      noResults_(new KitText({}, FontSpec{13}, tokens::inkMuted)),
      statusBar_(new DiskBrowserStatusBar({}, {})) {
    // Going into a folder is no choice to delete it: whichever gesture opened
    // it (a click, the keys that chose it on the way), it is left unchosen.
    if (auto open = actions_.openFolder) {
        actions_.openFolder = [this, open = std::move(open)](const DiskFileRow& folder) {
            DiskSelection selection = selection_.value();
            if (selection.paths.erase(folder.path()) + selection.approvedConcerns.erase(folder.path()) > 0)
                selection_.write(std::move(selection));
            open(folder);
        };
    }
    auto* main = new QWidget;
    auto* mainColumn = new QVBoxLayout(main);
    mainColumn->setContentsMargins(0, 0, 0, 0);
    mainColumn->setSpacing(0);
    mainColumn->addWidget(card_, 1);
    auto* stack = new QWidget;
    rowsArea_ = stack;
    auto* overlay = new QStackedLayout(stack);
    overlay->setStackingMode(QStackedLayout::StackAll);
    auto* presentation = new QWidget;
    presentationLayout_->setContentsMargins(0, 0, 0, 0);
    presentation->setLayout(presentationLayout_);
    noResults_->setAlignment(Qt::AlignCenter);
    noResults_->hide();
    overlay->addWidget(noResults_);
    overlay->addWidget(presentation);
    card_->contentLayout()->addWidget(stack, 1);

    // The status bar gets its review button only with a dismissable
    // inspector and a review to call.
    const bool barReviews = inspector_ && inspector_->isDismissable && actions_.review;
    ChildSwap::retire(statusBar_);
    statusBar_ = new DiskBrowserStatusBar({}, barReviews ? std::function<void()>([this] { reviewSelection(); })
                                                         : std::function<void()>());
    card_->contentLayout()->addWidget(statusBar_);

    inspectorColumn_ = new InspectorColumn(main, kInspectorColumn);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(inspectorColumn_);
    buildPresentation();
    updateChrome();
    resolve();
}

DiskFileBrowser::~DiskFileBrowser() {
    if (stop_) stop_->request_stop();
}

DiskFileBrowser::ResolveKey DiskFileBrowser::resolveKey() const {
    ResolveKey key;
    for (const auto& section : *sections_) {
        key.sections.push_back(section.id);
        key.rows += static_cast<int>(section.rows.size());
    }
    for (const auto& comparator : sort_.value()) {
        key.orders.push_back(comparator.ascending);
        key.columns.push_back(comparator.key);
    }
    key.query = query_;
    key.revision = revision_;
    return key;
}

void DiskFileBrowser::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A browser that was stopped before its first result tries again.
    if (!runningKey_ && !hasResolved_) resolve();
}

void DiskFileBrowser::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The card around the rows is measured as laid out.
    updateFold();
}

void DiskFileBrowser::resolve() {
    if (stop_) stop_->request_stop();
    stop_ = std::make_shared<std::stop_source>();
    const ResolveKey started = resolveKey();
    runningKey_ = started;
    listMotion_.note();
    QPointer<DiskFileBrowser> self(this);
    auto stop = stop_;
    // A new sort or search counts the same rows: their index is kept.
    std::shared_ptr<const DiskBrowserStatusIndex> counted;
    if (hasResolved_ && resolved_.inputs == inputs_) counted = resolved_.statusIndex;
    QFuture<std::shared_ptr<Resolution>> future = QtConcurrent::run(
        &BackgroundLane::shared().userInitiatedPool(),
        [sections = sections_, sort = sort_.value(), query = query_, token = stop->get_token(), counted,
         inputs = inputs_] {
            PreparedFileList prepared = prepareFileSections(*sections, sort, query, token);
            auto made = std::make_shared<Resolution>();
            made->protectedPaths = std::set<std::string>(prepared.structurePaths.begin(), prepared.structurePaths.end());
            made->measuring = std::set<std::string>(prepared.unmeasuredPaths.begin(), prepared.unmeasuredPaths.end());
            made->statusIndex = counted ? counted : std::make_shared<const DiskBrowserStatusIndex>(*sections);
            made->inputs = inputs;
            made->rows = DiskShownRows::make(std::move(prepared.sections), std::move(prepared.visiblePaths));
            return made;
        });
    whenFinished(future, this, [self, stop, started](std::shared_ptr<Resolution> made) {
        // Always from the event loop, never inside the call that started it.
        QMetaObject::invokeMethod(
            self,
            [self, stop, started, made = std::move(made)]() mutable {
                // A result for inputs that changed meanwhile is dropped; the old rows stay.
                if (!self || stop->stop_requested() || self->resolveKey() != started) {
                    releaseOffMain(std::move(made));
                    return;
                }
                self->runningKey_.reset();
                self->apply(std::move(*made));
            },
            Qt::QueuedConnection);
    });
}

void DiskFileBrowser::apply(Resolution resolution) {
    Resolution gone = std::exchange(resolved_, std::move(resolution));
    hasResolved_ = true;
    ++applied_;
    listMotion_.arrive(rowsArea_);
    const auto& rows = resolved_.rows;
    if (list_) list_->setContent(rows);
    if (columns_) columns_->setContent(rows->sections(), rows->paths());
    if (grid_) grid_->setContent(rows);
    if (gallery_) gallery_->setContent(rows->sections(), rows->paths());
    // No presentation holds the old rows any more.
    releaseOffMain(std::move(gone));
    noResults_->setText(tr("No Results for \u201c%1\u201d").arg(QString::fromStdString(query_)));
    noResults_->setVisible(hasResolved_ && !query_.empty() && !sections_->empty() && rows->paths().empty());
    refresh();
}

bool DiskFileBrowser::statusBarVisible() const {
    return showsStatusBar_ && !(inspector_ && inspector_->isShown && inspector_->isDismissable);
}

void DiskFileBrowser::refresh() {
    const DiskSelection selection = selection_.value();
    if (statusBarVisible()) {
        status_ = resolved_.statusIndex->status(static_cast<int>(orderedPaths().size()), selection);
    } else if (status_ != DiskBrowserStatus{}) {
        status_ = {};
    }
    statusBar_->setStatus(status_);
    if (inspector_ && inspector_->isShown) {
        std::vector<FileCandidate> chosen;
        for (const CategoryFile& file : inspector_->files)
            if (selection.paths.contains(file.id()) || selection.approvedConcerns.contains(file.id()))
                chosen.push_back(file.candidate);
        const auto kinds = fileKindsByPath(chosen, QtFileTypes::shared());
        SelectionFacts facts =
            SelectionFacts::make(inspector_->files, selection.paths, selection.approvedConcerns, kinds, resolved_.measuring);
        if (!inspectorView_ || facts != facts_) {
            facts_ = std::move(facts);
            std::function<void()> onReview;
            if (actions_.review) onReview = [this] { reviewSelection(); };
            std::function<void()> onQuickLook;
            if (facts_.single && actions_.quickLook) {
                onQuickLook = [this, path = facts_.single->candidate.path] {
                    const auto walk = quickLookWalkPaths(orderedPaths(), {path});
                    if (walk) actions_.quickLook(walk->first, walk->second);
                };
            }
            inspectorView_ = new DiskSelectionInspector(facts_, [this] { clearSelection(); }, onReview, onQuickLook);
            inspectorColumn_->setPanel(inspectorView_);
        }
    } else if (facts_ != SelectionFacts::empty()) {
        facts_ = SelectionFacts::empty();
    }
    updateFold();
}

int DiskFileBrowser::presentationIdeal() const {
    QWidget* shown = nullptr;
    int ideal = 0;
    if (list_) {
        shown = list_->table()->viewport();
        ideal = list_->idealWidth();
    } else if (columns_) {
        shown = columns_;
        ideal = DiskFileColumns::kIdealWidth;
    } else if (grid_) {
        shown = grid_->viewport();
        ideal = grid_->idealWidth();
    }
    if (!shown) return 0;
    // The card's margins and a scroll bar beside the rows, as laid out now.
    const int around = std::max(inspectorColumn_->content()->width() - shown->width(), 0);
    return ideal + around;
}

bool DiskFileBrowser::nothingChosen() const {
    return DiskSelectionInspector::faceOf(facts_) == DiskSelectionInspector::Face::nothing;
}

int DiskFileBrowser::idealWidth() const { return inspectorColumn_->idealWidth(presentationIdeal()); }

void DiskFileBrowser::updateFold() {
    // An inspector that says only "Nothing chosen" gives way first.
    const bool nothing = nothingChosen();
    const int ideal = presentationIdeal();
    inspectorColumn_->foldWhileNothingChosen(nothing, ideal);
    if (ideal != lastIdeal_ || nothing != lastNothingChosen_) {
        lastIdeal_ = ideal;
        lastNothingChosen_ = nothing;
        emit idealWidthChanged();
    }
}

void DiskFileBrowser::updateChrome() {
    statusBar_->setVisible(statusBarVisible());
    const bool inspectorShown = inspector_ && inspector_->isShown;
    // A change made in a transaction moves the panel with it.
    inspectorColumn_->setShown(inspectorShown, MotionTransaction::current().value_or(tokens::pageSpring));
}

void DiskFileBrowser::focusPresentation() {
    QWidget* keys = list_      ? static_cast<QWidget*>(list_->table())
                    : columns_ ? static_cast<QWidget*>(columns_->filePane())
                    : grid_    ? static_cast<QWidget*>(grid_)
                               : static_cast<QWidget*>(gallery_);
    if (keys) keys->setFocus(Qt::OtherFocusReason);
}

void DiskFileBrowser::buildPresentation() {
    ChildSwap::clear(presentationLayout_);
    list_ = nullptr;
    columns_ = nullptr;
    grid_ = nullptr;
    gallery_ = nullptr;
    if (view_ == DiskBrowseView::gallery) {
        gallery_ = new DiskFileGallery(presentationSelection(), actions_);
        presentationLayout_->addWidget(gallery_);
        if (hasResolved_) gallery_->setContent(ordered(), orderedPaths());
        gallery_->setFocus();
    } else if (view_ == DiskBrowseView::icons) {
        grid_ = new DiskFileGrid(presentationSelection(), actions_);
        connect(grid_, &DiskFileGrid::idealWidthChanged, this, &DiskFileBrowser::updateFold);
        new TopScrollFade(grid_);
        presentationLayout_->addWidget(grid_);
        if (hasResolved_) grid_->setContent(resolved_.rows);
    } else if (view_ == DiskBrowseView::columns) {
        columns_ = new DiskFileColumns(presentationSelection(), actions_);
        presentationLayout_->addWidget(columns_);
        if (hasResolved_) columns_->setContent(ordered(), orderedPaths());
    } else {
        // A header click sorts through the caller's binding, then resolves again.
        Binding<DiskFileSortOrder> sort{sort_.get, [this](DiskFileSortOrder order) {
                                            sort_.write(std::move(order));
                                            sortChanged();
                                        }};
        list_ = new DiskFileList(presentationSelection(), std::move(sort), actions_);
        connect(list_, &DiskFileList::idealWidthChanged, this, &DiskFileBrowser::updateFold);
        new TopScrollFade(list_->table());
        presentationLayout_->addWidget(list_);
        if (hasResolved_) list_->setContent(resolved_.rows);
    }
    updateFold();
}

Binding<std::set<std::string>> DiskFileBrowser::presentationSelection() {
    return {[this] { return selection_.value().paths; },
            [this](std::set<std::string> local) { mergeSelection(local); }};
}

void DiskFileBrowser::mergeSelection(const std::set<std::string>& local) {
    DiskSelection selection = selection_.value();
    // Whether a path is shown here matters only for the paths on either side.
    std::set<std::string> shown;
    const std::set<std::string>& current = selection.paths;
    for (const std::set<std::string>* side : {&local, &current})
        for (const std::string& path : *side)
            if (resolved_.rows->contains(path)) shown.insert(path);
    selection.paths = DiskSelection::merge(local, selection.paths, shown, resolved_.protectedPaths);
    selection_.write(std::move(selection));
    selectionChanged();
}

void DiskFileBrowser::clearSelection() {
    selection_.write(DiskSelection{});
    selectionChanged();
}

void DiskFileBrowser::reviewSelection() {
    if (actions_.review) actions_.review(selection_.value().paths);
}

void DiskFileBrowser::selectionChanged() {
    if (list_) list_->showSelection();
    if (columns_) columns_->showSelection();
    if (grid_) grid_->showSelection();
    if (gallery_) gallery_->showSelection();
    refresh();
}

void DiskFileBrowser::sortChanged() {
    if (list_) list_->showSort();
    if (runningKey_ ? *runningKey_ != resolveKey() : true) resolve();
}

void DiskFileBrowser::setSections(std::vector<DiskFileSection> sections) {
    const ResolveKey before = resolveKey();
    releaseOffMain(std::exchange(sections_, std::make_shared<const std::vector<DiskFileSection>>(std::move(sections))));
    ++inputs_;
    if (resolveKey() != before || !hasResolved_) resolve();
}

void DiskFileBrowser::setQuery(std::string query) {
    if (query == query_) return;
    query_ = std::move(query);
    resolve();
}

void DiskFileBrowser::setRevision(int revision) {
    if (revision == revision_) return;
    revision_ = revision;
    ++inputs_;
    resolve();
}

void DiskFileBrowser::setView(DiskBrowseView view) {
    if (view == view_) return;
    view_ = view;
    buildPresentation();
}

void DiskFileBrowser::setShowsStatusBar(bool shows) {
    showsStatusBar_ = shows;
    updateChrome();
    refresh();  // a bar that comes into view shows today's numbers
}

void DiskFileBrowser::setInspector(std::optional<DiskBrowserInspector> inspector) {
    inspector_ = std::move(inspector);
    updateChrome();
    refresh();  // an inspector that comes into view shows today's facts
}

}  // namespace vantry
