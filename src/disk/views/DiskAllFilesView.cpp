/*
 * Shows the files of a disk scan as a page: a rail of scans, a splitter and a file browser, with
 * toolbar parts that follow them. Data passes through two background steps. Scan signals lead to
 * rebuildPool, which turns the results into a pool; recompose then turns the pool, the rail
 * selection and the grouping into the sections the browser shows. Each step remembers the key it
 * runs for, and its result is dropped if that key has been replaced. Widgets and members are
 * touched on the main thread, and selectionMoved brings the toolbar back in step after a change.
 */
#include "disk/views/DiskAllFilesView.h"

#include "base/CountWording.h"
#include "disk/views/DiskSelectionBinding.h"
#include "base/services/BackgroundLane.h"
#include "base/services/WhenFinished.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskServicing.h"
#include "disk/views/DiskBrowseControls.h"
#include "disk/views/DiskFileBrowser.h"
#include "disk/views/DiskScanRail.h"
#include "disk/views/DiskSearchTokens.h"
#include "files/DiskFormat.h"
#include "model/services/AppServices.h"
#include "platform/Log.h"
#include "platform/SystemRoot.h"
#include "platform/qt/QtFileTypes.h"
#include "ui/DesignTokens.h"
#include "ui/MotionTransaction.h"
#include "ui/ValueFormatting.h"
#include "ui/views/ContentUnavailableView.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitToolButton.h"
#include "ui/views/PageChrome.h"
#include "ui/views/PaneSplitter.h"
#include "ui/views/PillButton.h"
#include "ui/views/SymbolImage.h"

#include <QAbstractButton>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QStackedLayout>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <utility>

namespace vantry {

namespace {

const Log& diskLog() {
    static const Log log("com.dunmarrow.vantry", "disk");
    return log;
}

// The order of the choices in the "Group by" menu.
constexpr DiskAllGrouping kGroupings[] = {DiskAllGrouping::nothing, DiskAllGrouping::recovery, DiskAllGrouping::age,
                                          DiskAllGrouping::kind, DiskAllGrouping::place};

// A pool or a listing holds a record per file: the page, when it is the last
// holder, lets go of it on the background lane rather than while it draws.
template <class T>
void letGoInBackground(std::shared_ptr<T> held) {
    // With another holder left, dropping this pointer frees nothing costly, so it may happen here.
    // The last holder moves into the task instead, and the records are freed on the pool's thread.
    if (!held || held.use_count() > 1) return;
    (void)QtConcurrent::run(&BackgroundLane::shared().utilityPool(), [held = std::move(held)]() mutable { held.reset(); });
}

}  // namespace

// Takes the scan state by reference, so that has to outlive the page. pool_ starts as an empty
// pool and not as null, because the title, the summary and savableScan read its rail before the
// first real pool arrives.
DiskAllFilesView::DiskAllFilesView(DiskScanState& scan, DiskAllLens lens,
                                   std::function<void(const std::string&)> onOpenFolder, NewScanOpener openNewScan,
                                   QWidget* parent)
    : QWidget(parent), scan_(scan), lens_(lens), onOpenFolder_(std::move(onOpenFolder)),
      openNewScan_(std::move(openNewScan)), pool_(std::make_shared<const DiskAllPool>()),
      railSelection_{Scan::wholeVolume().id, {}}, railWidth_(kRailColumn.storedWidth()), home_(homeFolder()) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // The rail keeps no selection of its own for the page: it reads railSelection_ through the
    // first function and hands changes to setRailSelection, the same path the search tokens and a
    // newly saved scan use.
    rail_ = new DiskScanRail(
        {}, {}, {[this] { return railSelection_; }, [this](ScanSelection selection) { setRailSelection(std::move(selection)); }},
        // Without a sheet to open there is no "+" and no empty "Your searches".
        openNewScan_ ? std::function<void()>([this] { createScan(); }) : std::function<void()>(),
        [this](const Scan& scan, const ScanValue& value) { adjustBuiltInScan(scan, value); });
    rail_->setFixedWidth(static_cast<int>(railWidth_));
    row->addWidget(rail_);
    splitter_ = new PaneSplitter(kRailColumn,
                                 {[this] { return railWidth_; },
                                  [this](double width) {
                                      // railWidth_ holds the width the user asked for. What is
                                      // shown may be less, and showRailWidth decides that.
                                      railWidth_ = kRailColumn.clamped(width);
                                      showRailWidth();
                                  }},
                                 PaneSplitter::Sizes::leading);
    row->addWidget(splitter_);

    DiskFileListActions actions;
    actions.quickLook = [this](const std::vector<std::string>& paths, const std::string& focus) {
        // Without a service or without paths, no walk is made and the quick look stays as it was.
        if (!service() || paths.empty()) return;
        scan_.setQuickLook(DiskQuickLook{FileReviewWalk(paths, focus), std::nullopt});
    };
    // Left unset when the page was given no way to open a folder.
    if (onOpenFolder_) actions.openFolder = [this](const DiskFileRow& folder) { onOpenFolder_(folder.path()); };
    actions.reveal = [this](const std::string& path) {
        if (DiskServicing* disk = service()) disk->revealInFinder({path});
    };
    // The browser's selection is the disk selection: the review takes all of it.
    actions.review = [this](const std::set<std::string>&) {
        if (DiskServicing* disk = service()) disk->deselectPathsWithoutVerdict(std::nullopt);
    };
    browser_ = new DiskFileBrowser(
        {}, selectionBinding(scan_),
        scan_.browseView(), Binding<DiskFileSortOrder>::to(sort_), {},
        0, true, DiskBrowserInspector{{}, showsInspector_, true}, std::move(actions));
    // controls_ goes in by address because the toolbar that fills it is built later, in
    // applyChrome, and may be built again.
    row->addWidget(followingBrowser(this, scan_, browser_, &controls_, overlay_), 1);
    connect(browser_, &DiskFileBrowser::idealWidthChanged, this, &DiskAllFilesView::showRailWidth);

    // Both signals may tell of the same change; the key test in rebuildPool keeps the second from
    // starting another run.
    connect(&scan_, &DiskScanState::resultsChanged, this, &DiskAllFilesView::rebuildPool);
    connect(&scan_, &DiskScanState::scansChanged, this, &DiskAllFilesView::rebuildPool);
    // The signals report later changes, so results already there need this first call.
    rebuildPool();
}

DiskAllFilesView::~DiskAllFilesView() = default;

// The narrowest useful page: the rail at its least, the strip and the browser at its least. The
// height is the taller of the two sides.
QSize DiskAllFilesView::minimumSizeHint() const {
    const QSize browser = browser_->minimumSizeHint();
    return {static_cast<int>(kRailColumn.minimum) + PaneSplitter::kStripWidth + browser.width(),
            std::max(rail_->minimumSizeHint().height(), browser.height())};
}

void DiskAllFilesView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    showRailWidth();
}

void DiskAllFilesView::showRailWidth() {
    // The rail gives way, down to its least, before the list goes under its
    // ideal (an inspector with nothing chosen has folded first), and before
    // the browser goes under its least (a page wider than its window is cut).
    const int kept = static_cast<int>(railWidth_);
    const int browser = std::max(browser_->idealWidth(), browser_->minimumSizeHint().width());
    const int room = width() - PaneSplitter::kStripWidth - browser;
    // Say the rail's least is 200 and the kept width 260. Room for 230 shows 230, room for 400
    // shows 260, and room for 150 still shows 200. railWidth_ is not changed, so the rail gets its
    // width back when the window grows.
    const int shown = std::clamp(room, static_cast<int>(kRailColumn.minimum), kept);
    // This runs on every resize, so an unchanged width is left alone to spare a layout pass.
    if (rail_->minimumWidth() != shown || rail_->maximumWidth() != shown) rail_->setFixedWidth(shown);
}

// Looked up at each call and not stored. It is null when the environment has no services, so
// callers test it before use.
DiskServicing* DiskAllFilesView::service() const {
    const AppServices* services = KitEnvironment::of(this).services;
    return services ? services->disk : nullptr;
}

void DiskAllFilesView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (DiskServicing* disk = service()) disk->loadScanBook();
    // The lens from the route is applied at the first show alone; seeding again at a later show
    // would bring back a lens the user has unticked.
    if (seededFromRoute_) return;
    seededFromRoute_ = true;
    if (lens_ == DiskAllLens::everything) return;
    // Adds the lens to the current selection and keeps the place. If no pool has arrived yet, the
    // recompose this triggers returns at once, and applyPool composes with the selection later.
    ScanSelection seeded = railSelection_;
    seeded.lenses.insert(lens_ == DiskAllLens::neverOpened ? Scan::neverOpened().id
                                                           : Scan::overAYearAgo(kAllFilesYearSeconds).id);
    setRailSelection(std::move(seeded));
}

// Stands for the pool's inputs without comparing the file lists themselves: results that agree in
// scan time, the three counts and the scans are taken as the same. The three lists are
// dereferenced, so the scan state must hand out a list even when it is empty.
DiskAllPool::Key DiskAllFilesView::makePoolKey() const {
    return DiskAllPool::Key{scan_.lastScanned(), scan_.everything()->size(), scan_.safeFiles()->size(),
                            scan_.needsYouFiles()->size(), scan_.scans()};
}

// Starts a build unless the present key is already running, or is applied with nothing running.
// While a run is under way the applied key is not enough: with A applied and B running, a return
// to A starts a new run for A, since B would otherwise replace it.
void DiskAllFilesView::rebuildPool() {
    const DiskAllPool::Key key = makePoolKey();
    // Results told again with nothing the pool depends on changed: the pool stands.
    if (runningPool_ == key || (!runningPool_ && appliedPool_ == key)) return;
    // Writing the new key disowns an older run, which finds a different key when it ends and is
    // dropped.
    runningPool_ = key;
    QPointer<DiskAllFilesView> self(this);
    // The inputs and the time are taken here, before the task starts, so the worker never calls
    // the scan state, which belongs to the main thread.
    QFuture<std::shared_ptr<const DiskAllPool>> future = QtConcurrent::run(
        &BackgroundLane::shared().userInitiatedPool(),
        [everything = scan_.everything(), safe = scan_.safeFiles(), needsYou = scan_.needsYouFiles(),
         scans = scan_.scans(), now = std::chrono::system_clock::now()]() -> std::shared_ptr<const DiskAllPool> {
            return std::make_shared<const DiskAllPool>(
                DiskAllPool::build(*everything, *safe, *needsYou, scans, now, QtFileTypes::shared()));
        });
    // The result is queued to the page's own event loop, so it is applied in a turn of its own.
    // The page may be gone by then, which is why it is held by a guarded pointer.
    whenFinished(future, this, [self, key](std::shared_ptr<const DiskAllPool> pool) {
        QMetaObject::invokeMethod(
            self,
            [self, key, pool = std::move(pool)]() mutable {
                // A newer task owns the pool when the key moved on.
                if (!self || self->runningPool_ != key) return;
                self->runningPool_.reset();
                // The state can have moved on without a newer run having started. This result is
                // then out of date, so it is dropped and the present state is built instead.
                if (self->makePoolKey() != key) {
                    self->rebuildPool();
                    return;
                }
                self->appliedPool_ = key;
                self->applyPool(std::move(pool));
            },
            Qt::QueuedConnection);
    });
}

// The order matters. The pool goes in first, because the selection is reconciled against its rail;
// the rail gets its content before it is told to read the selection again; recompose comes last,
// so its key holds the new revision and the reconciled selection.
void DiskAllFilesView::applyPool(std::shared_ptr<const DiskAllPool> pool) {
    // If a composition still running holds the old pool, that run frees it when it ends, and
    // nothing is sent to the background here.
    letGoInBackground(std::exchange(pool_, std::move(pool)));
    // Two pools can leave the selection and grouping alike, so the number is what makes the
    // composition key differ.
    ++poolRevision_;
    // Set directly and not through setRailSelection, which would return early on an equal
    // selection although the rail's content is new.
    railSelection_ = ScanSelection::reconciled(railSelection_, pool_->rail);
    rail_->setContent(pool_->rail, pool_->tally);
    rail_->selectionChanged();
    selectionMoved();
    recompose();
}

void DiskAllFilesView::recompose() {
    // No pool has been applied yet, and composing the empty starting pool would show an empty
    // state too early; applyPool calls again when there is one.
    if (poolRevision_ < 1) return;
    const DiskAllComposition::Key key{poolRevision_, grouping_, railSelection_};
    if (runningComposition_ == key) return;
    runningComposition_ = key;
    QPointer<DiskAllFilesView> self(this);
    QFuture<DiskAllComposition> future =
        QtConcurrent::run(&BackgroundLane::shared().userInitiatedPool(),
                          [pool = pool_, selection = railSelection_, grouping = grouping_, home = home_,
                           earlier = composed_.listing] {
                              return DiskAllComposition::compose(*pool, selection, grouping, home, earlier);
                          });
    whenFinished(future, this, [self, key](DiskAllComposition composition) {
        QMetaObject::invokeMethod(
            self,
            [self, key, composition = std::move(composition)]() mutable {
                if (!self || self->runningComposition_ != key) return;
                self->runningComposition_.reset();
                // Unlike a pool, a stale composition is dropped without a new run: setGrouping,
                // setRailSelection and applyPool each call recompose after they change a part of
                // the key.
                if (DiskAllComposition::Key{self->poolRevision_, self->grouping_, self->railSelection_} != key) return;
                self->applyComposition(std::move(composition));
            },
            Qt::QueuedConnection);
    });
}

void DiskAllFilesView::applyComposition(DiskAllComposition composition) {
    // A grouping change keeps the listing, and with it the inspector's files.
    const bool sameFiles = hasComposed_ && composed_.listing == composition.listing;
    // Taken out before composed_ is overwritten, so that the old records are not freed by the
    // assignment in the middle of the update.
    std::shared_ptr<const DiskAllComposition::Listing> earlier = std::move(composed_.listing);
    // The first list just appears; later ones move to their rows on the spring.
    const bool moves = hasComposed_ && !KitEnvironment::of(this).reduceMotion;
    // Lives to the end of the method, so the browser's calls below run inside it. Under Reduce
    // Motion, or for the first list, it carries no animation.
    const MotionTransaction::Scope motion(moves ? std::optional(tokens::expandSpring) : std::nullopt);
    composed_ = std::move(composition);
    hasComposed_ = true;
    ++compositionsApplied_;
    // The inspector is handed files again when the listing differs; after a change of grouping it
    // keeps what it has.
    if (!sameFiles) browser_->setInspector(DiskBrowserInspector{composed_.files(), showsInspector_, true});
    browser_->setSections(composed_.sections);
    // When the listing was kept, composed_ holds it too and this does nothing. Otherwise the old
    // one goes once the browser has its new inspector and sections.
    letGoInBackground(std::move(earlier));
    // Reasons and sizes can change inside rows the browser's key cannot see.
    browser_->setRevision(compositionsApplied_);
    // The empty state and the summary both read composed_, so they are refreshed after it is
    // replaced.
    refreshEmptyState();
    selectionMoved();
    diskLog().debug("disk all list: {} scans, grouped by {}, {} items in {} bands", railSelection_.lenses.size(),
                    rawValue(grouping_), composed_.files().size(), composed_.sections.size());
}

void DiskAllFilesView::setGrouping(DiskAllGrouping grouping) {
    if (grouping == grouping_) return;
    grouping_ = grouping;
    // The toolbar exists once applyChrome has run. Its button is relabelled in place, so the open
    // page need not build its toolbar again.
    if (chromeHost_)
        if (auto* button = qobject_cast<QToolButton*>(PageChrome::of(chromeHost_)->modifier().subtabs.data()))
            button->setText(tr("Group by: %1").arg(groupingTitle(grouping_)));
    recompose();
}

void DiskAllFilesView::setRailSelection(ScanSelection selection) {
    // Ends the round trip with the rail and the search field: a selection that comes back
    // unchanged starts nothing.
    if (selection == railSelection_) return;
    railSelection_ = std::move(selection);
    rail_->selectionChanged();
    selectionMoved();
    recompose();
}

void DiskAllFilesView::setShowsInspector(bool shows) {
    if (shows == showsInspector_) return;
    showsInspector_ = shows;
    const MotionTransaction::Scope motion(KitEnvironment::of(this).reduceMotion ? std::nullopt
                                                                                : std::optional(tokens::snapSpring));
    // The same files are passed with the new flag, so showing or hiding the panel needs no new
    // composition.
    browser_->setInspector(DiskBrowserInspector{composed_.files(), showsInspector_, true});
}

void DiskAllFilesView::setQuery(const std::string& query) {
    // Kept so that a search field built later starts with it. The query is not part of the
    // composition key, so typing starts no background run.
    query_ = query;
    browser_->setQuery(query);
}

std::optional<Scan> DiskAllFilesView::savableScan() const {
    return ScanComposition{ScanSelection::placeScan(railSelection_, pool_->rail),
                           ScanSelection::lensScans(railSelection_, pool_->rail)}
        .singleScan();
}

void DiskAllFilesView::saveThisSearch() {
    // Worked out anew at the click, from the same rule that shows or hides the button. Without a
    // single scan to save or a sheet to open, nothing happens.
    const std::optional<Scan> scan = savableScan();
    if (!scan || !openNewScan_) return;
    // The sheet may report back after the page has gone, so the callback checks for it first.
    QPointer<DiskAllFilesView> self(this);
    openNewScan_(this, scan, [self](const Scan& made) {
        if (self) self->addSavedScan(made);
    });
}

void DiskAllFilesView::createScan() {
    if (!openNewScan_) return;
    QPointer<DiskAllFilesView> self(this);
    // The same sheet as in saveThisSearch, but with no scan to start from.
    openNewScan_(this, std::nullopt, [self](const Scan& made) {
        if (self) self->addSavedScan(made);
    });
}

void DiskAllFilesView::addSavedScan(const Scan& scan) {
    // The sheet has saved it through the disk service already.
    ScanSelection selection = railSelection_;
    // The new scan replaces the ticked lenses and the place stays: with lenses A and B ticked,
    // saving C leaves C alone ticked in the same place.
    selection.lenses = {scan.id};
    setRailSelection(std::move(selection));
}

void DiskAllFilesView::adjustBuiltInScan(const Scan& scan, const ScanValue& value) {
    std::optional<ScanValue> baseline;
    // The baseline is read from a rail built from empty inputs and not from the pool's rail. It
    // stays empty when no scan there has this id, or when the one found has no adjustable
    // criterion.
    for (const auto& builtIn : ScanRailSection::everyScan(ScanRailSection::rail({}, {}, {}, kAllFilesYearSeconds)))
        if (builtIn.id == scan.id)
            if (const Criterion* criterion = builtIn.adjustableCriterion()) baseline = criterion->value;
    if (DiskServicing* disk = service()) disk->adjustScan(scan.id, value, baseline);
}

std::string DiskAllFilesView::summaryLine() const {
    const std::size_t count = composed_.files().size();
    std::int64_t bytes = 0;
    // Adds up the composed files, so text typed in the search field does not change the count or
    // the total.
    for (const auto& file : composed_.files()) bytes += file.candidate.bytes;
    std::string line = formatCountMessage(tr("{count, plural, one {# item} other {# items}}").toStdString(),
                                          static_cast<std::int64_t>(count));
    line += " \u00B7 " + diskByteFormatter().string(std::max<std::int64_t>(bytes, 0));
    const bool wholeVolume = ScanSelection::placeScan(railSelection_, pool_->rail).id == Scan::wholeVolume().id;
    // The unlisted figure belongs to the scan as a whole, so it is added for the whole volume with
    // no lens ticked. Beside a narrower list it would not describe what is shown. A figure below 1
    // adds nothing.
    if (wholeVolume && ScanSelection::lensScans(railSelection_, pool_->rail).empty() && scan_.ledger()) {
        const std::int64_t unlisted = scan_.ledger()->unlistedBytes();
        if (unlisted >= 1) line += " \u00B7 " + diskByteFormatter().string(unlisted) + tr(" not listed").toStdString();
    }
    return line;
}

std::optional<std::string> DiskAllFilesView::pageTitle() const {
    const std::vector<Scan> lenses = ScanSelection::lensScans(railSelection_, pool_->rail);
    // One ticked lens gives the page its name. With none, or with two or more, no single lens
    // describes the list, so the place does.
    if (lenses.size() == 1) return lenses.front().name;
    return ScanSelection::placeScan(railSelection_, pool_->rail).name;
}

QString DiskAllFilesView::groupingTitle(DiskAllGrouping grouping) {
    switch (grouping) {
        case DiskAllGrouping::nothing: return tr("Nothing");
        case DiskAllGrouping::recovery: return tr("What comes back");
        case DiskAllGrouping::age: return tr("Age");
        case DiskAllGrouping::kind: return tr("Kind");
        case DiskAllGrouping::place: return tr("Place");
    }
    return {};
}

DiskAllFilesView::EmptyWording DiskAllFilesView::emptyWording(bool poolIsEmpty, DiskAllLens lens) {
    // Tested before the lens, since with no files at all a wording such as "Nothing has been
    // sitting for a year" would claim something that was never measured.
    if (poolIsEmpty)
        return {"externaldrive.badge.questionmark", tr("Nothing has been measured"),
                tr("Scan this disk again and the files it finds will be listed here.")};
    switch (lens) {
        case DiskAllLens::neverOpened:
            return {"clock.badge.checkmark", tr("Everything here has a date on it"),
                    tr("Every file Vantry measured came back with a date. A file only counts as never opened when "
                       "the system recorded no date for it at all.")};
        case DiskAllLens::overAYearAgo:
            return {"calendar.badge.checkmark", tr("Nothing has been sitting for a year"),
                    tr("Everything Vantry measured has been opened in the last year. Files in apps' own data "
                       "folders are left out of this count: their dates are rewritten by anything that looks through the "
                       "folder, so Vantry reports no date rather than a wrong one.")};
        // Leaves the switch for the general wording below, which speaks of the rail and not of one
        // lens.
        case DiskAllLens::everything: break;
    }
    return {"line.3.horizontal.decrease.circle", tr("Nothing here matches"),
            tr("Nothing on this computer answers what the rail is scanning for right now. Untick a scan, or look in "
               "a wider place, to widen the question.")};
}

void DiskAllFilesView::refreshEmptyState() {
    // Until the first composition is in, no face is shown, so the page does not claim to be empty
    // while the work is still running. A list with sections takes down a face left from before.
    if (!hasComposed_ || !composed_.sections.empty()) {
        ContentUnavailableView::replaceOver(overlay_, empty_, nullptr);
        return;
    }
    const EmptyWording wording = emptyWording(pool_->files.empty(), composed_.lens);
    auto* face = new ContentUnavailableView(wording.symbol, wording.title, wording.description);
    // The face lies over the browser, so it needs a background of its own to cover it.
    face->setAutoFillBackground(true);
    ContentUnavailableView::replaceOver(overlay_, empty_, face);
}

// The toolbar parts that follow the composition and the selection, in place.
void DiskAllFilesView::selectionMoved() {
    // The tokens belong to this page's own field and are refreshed even while a deeper screen
    // covers it; the title, the subtitle and the save button below are not.
    if (search_) {
        std::vector<DiskSearchTokens::Token> tokens;
        for (const auto& lens : ScanSelection::lensScans(railSelection_, pool_->rail)) tokens.emplace_back(lens.id, lens.name);
        search_->setTokens(std::move(tokens));
    }
    // Under a deeper screen the toolbar is that screen's.
    if (!chromeHost_ || isCovered(this)) return;
    PageChrome* chrome = PageChrome::of(chromeHost_);
    chrome->setSubtitle(summaryLine());
    chrome->setTitle(pageTitle());
    if (QWidget* actions = chrome->modifier().actions) {
        // Found by the object name applyChrome gives it, so the two strings have to stay the same.
        if (auto* save = actions->findChild<QAbstractButton*>("saveThisSearch"))
            save->setVisible(openNewScan_ && savableScan().has_value());
    }
}

// Hands the toolbar over as functions that build its parts when the chrome asks for them. They
// hold the page through a guarded pointer and return null once it is gone. State such as the
// grouping, the query and the panel's flag is read when a part is built, so a rebuilt toolbar
// shows the present values.
void DiskAllFilesView::applyChrome(QWidget* host) {
    chromeHost_ = host;
    QPointer<DiskAllFilesView> self(this);
    PageChromeSlots toolbar;
    toolbar.subtabs = [self]() -> QWidget* {
        if (!self) return nullptr;
        auto* button = new KitToolButton;
        button->setObjectName("groupBy");
        button->setText(tr("Group by: %1").arg(groupingTitle(self->grouping_)));
        button->setAccessibleName(tr("Group by"));
        button->setPopupMode(QToolButton::InstantPopup);
        button->setAutoRaise(true);
        button->setToolTip(tr("Group these files by what they are, how old they are, or where they live"));
        auto* menu = new QMenu(button);
        auto* choices = new QActionGroup(menu);
        for (DiskAllGrouping grouping : kGroupings) {
            QAction* action = menu->addAction(groupingTitle(grouping));
            action->setCheckable(true);
            action->setChecked(grouping == self->grouping_);
            action->setData(static_cast<int>(grouping));
            choices->addAction(action);
            // The button is the connection's context, so the connection ends with the button.
            QObject::connect(action, &QAction::triggered, button, [self, grouping] {
                if (self) self->setGrouping(grouping);
            });
        }
        button->setMenu(menu);
        return button;
    };
    toolbar.actions = [self]() -> QWidget* {
        if (!self) return nullptr;
        auto* group = new QWidget;
        auto* row = DiskBrowseControls::actionRow(group);
        auto* save = new PillButton(tr("Save This Search"), PillButton::Weight::outlined, Color(tokens::brand2), false,
                                    [self] {
                                        if (self) self->saveThisSearch();
                                    });
        save->setObjectName("saveThisSearch");
        save->setToolTip(tr("Keep this question in Your searches"));
        // The same rule as in selectionMoved, applied at once so that the button starts out right.
        save->setVisible(self->openNewScan_ && self->savableScan().has_value());
        row->addWidget(save);
        auto* controls = DiskBrowseControls::forScan(self->scan_, self, self->sort_, self->browser_);
        // Replaced at each build, so the member points at the controls made last.
        self->controls_ = controls;
        row->addWidget(controls);
        auto* info = new KitToolButton;
        info->setObjectName("infoPanel");
        info->setCheckable(true);
        // Checked before the signal is connected, so setting the first state does not call
        // setShowsInspector.
        info->setChecked(self->showsInspector_);
        info->setAutoRaise(true);
        info->setIcon(QIcon(SymbolImage::pixmap("sidebar.right", 16, info->palette().color(QPalette::ButtonText),
                                                info->devicePixelRatioF())));
        info->setToolTip(tr("Show or hide the info panel"));
        info->setAccessibleName(tr("Info panel"));
        QObject::connect(info, &QToolButton::toggled, info, [self](bool on) {
            if (self) self->setShowsInspector(on);
        });
        row->addWidget(info);
        return group;
    };
    toolbar.trailing = [self]() -> QWidget* {
        if (!self) return nullptr;
        auto* field = new DiskSearchTokens(
            tr("Search this list"),
            [self](QString text) {
                if (self) self->setQuery(text.toStdString());
            },
            [self](std::vector<UUID> left) {
                if (!self) return;
                ScanSelection selection = self->railSelection_;
                // Removing a token unticks its lens: the ids left become the whole set of lenses
                // and the place is kept. setRailSelection then sends the matching tokens back to
                // the field.
                selection.lenses = std::set<UUID>(left.begin(), left.end());
                self->setRailSelection(std::move(selection));
            });
        field->setText(QString::fromStdString(self->query_));
        self->search_ = field;
        return field;
    };
    pageChrome(host, summaryLine(), std::move(toolbar));
    // Comes after pageChrome, because the title and the save button can be brought up to date once
    // the chrome is in place.
    selectionMoved();
}

}  // namespace vantry
