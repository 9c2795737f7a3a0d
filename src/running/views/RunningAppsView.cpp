/*
 * Turns the process and memory state into the Running page and the user's actions into service
 * calls. State signals and changes of reading, scope, search, turned tile or selection lead to
 * refresh(), which computes pass_ afresh and hands it to showPass() to fill the widgets. pass_ is
 * empty until a first snapshot exists, so the actions check it or go through shownTile().
 * Callbacks carry a tile's id instead of the tile, because each refresh replaces the records.
 * Selection and tile order live in strip_, whose signals come back into refresh(); the event
 * filter turns mouse input on the grid into drags and clears.
 */
#include "running/views/RunningAppsView.h"

#include "disk/services/DiskServicing.h"
#include "model/services/AppServices.h"
#include "model/services/MemoryState.h"
#include "processes/services/ProcessState.h"
#include "running/services/AwakeReadings.h"
#include "running/services/StripSelectionState.h"
#include "running/views/StripMarqueeOverlay.h"
#include "running/views/StripSelectionActions.h"
#include "processes/services/ProcessServicing.h"
#include "running/services/RunningAppsReading.h"
#include "running/views/AppDetailSheet.h"
#include "running/views/RunningAppCommands.h"
#include "running/views/RunningAppsGrid.h"
#include "running/views/RunningHeadline.h"
#include "running/views/RunningAppsSkeleton.h"
#include "ui/DesignTokens.h"
#include "ui/services/PressCaptureCounter.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/DetailSheet.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitGradient.h"
#include "ui/views/KitText.h"
#include "ui/views/KitToolButton.h"
#include "ui/views/LinkButton.h"
#include "ui/views/MotionTransition.h"
#include "ui/views/PageChrome.h"
#include "ui/views/SegmentBar.h"
#include "ui/views/SymbolGlyph.h"

#include <QActionGroup>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <unicode/calendar.h>

#include <memory>

namespace vantry {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// Asked for at each action instead of being stored. It is null when the environment offers no
// services, so callers test it before use.
ProcessServicing* processService(const QWidget* widget) {
    const AppServices* services = KitEnvironment::of(widget).services;
    return services ? services->processes : nullptr;
}

QString readingTitle(RunningReading reading) {
    switch (reading) {
        case RunningReading::memory: return QObject::tr("Memory");
        case RunningReading::processor: return QObject::tr("Processor");
        case RunningReading::battery: return QObject::tr("Battery");
    }
    return {};
}

}  // namespace

RunningAppsView::RunningAppsView(Context context, QWidget* parent)
    : QWidget(parent),
      context_(std::move(context)),
      strip_(new StripSelectionState(this)),
      pressCapture_(new PressCaptureCounter(this)) {
    // Both are dereferenced in refresh() without a further test, so they must be given and must
    // outlive the page.
    Q_ASSERT(context_.process && context_.memory);
    if (!context_.desktopApp) context_.desktopApp = sharedDesktopAppLookup();
    // A click gives the page the keyboard, so that Escape reaches keyPressEvent, while Tab passes
    // it by.
    setFocusPolicy(Qt::ClickFocus);
    // Comes before the connections and the first refresh, because showPass() writes to the widgets
    // made here.
    build();
    // Every scan, pause, activation and reading redraws the page; it never polls.
    ProcessState* process = context_.process;
    for (auto signal : {&ProcessState::snapshotChanged, &ProcessState::suspendedPidsChanged,
                        &ProcessState::activationChanged, &ProcessState::audioPidsChanged,
                        &ProcessState::processorTrailChanged}) {
        connect(process, signal, this, &RunningAppsView::refresh);
    }
    connect(context_.memory, &MemoryState::snapshotChanged, this, &RunningAppsView::refresh);
    // The overview is optional; without it refresh() passes no sleep holders and no awake reading
    // to the evidence.
    if (context_.overview) {
        context_.overview->followAwakeReadings(this, [this] { refresh(); });
    }
    // Because strip_ reports its own changes, a method that only alters the selection, such as
    // clearSelection(), needs no refresh of its own.
    connect(strip_, &StripSelectionState::selectionChanged, this, &RunningAppsView::refresh);
    connect(strip_, &StripSelectionState::pinnedChanged, this, &RunningAppsView::refresh);
    refresh();
}

RunningAppsView::~RunningAppsView() = default;

void RunningAppsView::build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new ClearScrollArea;
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    outer->addWidget(scroll_);

    content_ = new QWidget;
    // Presses that no child accepts travel up to content_, where the event filter clears the
    // turned tile and the selection.
    content_->installEventFilter(this);
    auto* centre = new QHBoxLayout(content_);
    centre->setContentsMargins(kInset, kInset, kInset, kInset);
    column_ = new QWidget;
    column_->setMaximumWidth(static_cast<int>(kColumnCap));
    // At most 884 wide, centred in what the page offers.
    centre->addStretch(1);
    // At 100 to 1 the column takes nearly all the width until it meets its maximum; what is left
    // then goes in equal parts to both sides.
    centre->addWidget(column_, 100);
    centre->addStretch(1);
    auto* column = new QVBoxLayout(column_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(36);

    skeleton_ = new RunningAppsSkeleton;
    column->addWidget(skeleton_);

    // showPass() reaches this block as the parent of headline_, so the headline has to stay its
    // direct child for the title and total to hide together.
    auto* headlineBlock = new QWidget;
    auto* headlineColumn = new QVBoxLayout(headlineBlock);
    headlineColumn->setContentsMargins(0, 0, 0, 0);
    headlineColumn->setSpacing(5);
    headline_ = new RunningHeadline;
    headlineColumn->addWidget(headline_);
    total_ = new KitText({}, FontSpec{14}, tokens::inkLabel.at(0.5));
    headlineColumn->addWidget(total_);
    column->addWidget(headlineBlock);

    // The header: the two choices, or the selection bar while tiles are selected.
    auto* header = new QWidget;
    auto* headerStack = new QVBoxLayout(header);
    headerStack->setContentsMargins(0, 0, 0, 0);
    headerStack->setSpacing(0);
    // Shares the header with selectionBar_, and showPass() shows one of the two. It also hides the
    // whole header through the parent of controls_, so this nesting matters.
    controls_ = new QWidget;
    auto* controlsRow = new QHBoxLayout(controls_);
    controlsRow->setContentsMargins(0, 0, 0, 0);
    controlsRow->setSpacing(12);
    scopeButton_ = new KitToolButton;
    scopeButton_->setPopupMode(QToolButton::InstantPopup);
    scopeButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    scopeButton_->setToolTip(tr("Which apps the grid is showing"));
    // Left empty here; rebuildScopeMenu() fills it from the first loaded pass on.
    scopeButton_->setMenu(new QMenu(scopeButton_));
    scopeButton_->menu()->setTitle(tr("Show"));
    scopeButton_->menu()->setAccessibleName(tr("Show"));
    controlsRow->addWidget(scopeButton_);
    controlsRow->addSpacing(16);
    controlsRow->addStretch(1);
    std::vector<SegmentBar<RunningReading>::Item> readings;
    for (auto reading : allCases<RunningReading>()) readings.push_back({readingTitle(reading), reading});
    // The bar stores no choice of its own here: it reads reading_ and writes through setReading(),
    // so the page and the bar can't disagree.
    readingBar_ = new SegmentBar<RunningReading>(
        tr("Rank by"), readings,
        Binding<RunningReading>{[this] { return reading_; }, [this](RunningReading reading) { setReading(reading); }});
    controlsRow->addWidget(readingBar_);
    headerStack->addWidget(controls_);

    StripSelectionActions::Actions bar;
    bar.pause = [this] { pauseSelection(); };
    bar.quit = [this] { quitSelection(); };
    bar.clear = [this] { clearSelection(); };
    bar.reveal = [this](const SelectedApp& app) { reveal(app.bundlePath); };
    bar.openApp = [this](const SelectedApp& app) { showDetails(app.bundlePath); };
    selectionBar_ = new StripSelectionActions(tr("Running now"), std::move(bar));
    selectionBar_->hide();
    headerStack->addWidget(selectionBar_);
    column->addWidget(header);

    RunningAppsGrid::Actions gridActions;
    // The actions hold the id and look the tile up when they run. They therefore act on the
    // processes of the latest pass, and do nothing when the app is no longer shown.
    gridActions.card = [this](const std::string& id) {
        AppTileCard::Actions actions;
        actions.turn = [this, id] {
            turn(id);
        };
        actions.pick = [this, id] { pick(id); };
        actions.pause = [this, id] {
            const AppTile* tile = shownTile(id);
            ProcessServicing* service = processService(this);
            // Just the processes that may be paused are sent; the app can have others that must be
            // left alone.
            if (tile && service) service->pause(tile->app.tokens(tile->app.pause.pausable));
        };
        actions.resume = [this, id] {
            const AppTile* tile = shownTile(id);
            ProcessServicing* service = processService(this);
            if (tile && service) service->resume(tile->app.tokens(tile->app.pause.paused));
        };
        actions.quit = [this, id] {
            const AppTile* tile = shownTile(id);
            ProcessServicing* service = processService(this);
            if (tile && service) service->quitApp(tile->app.name, false, tile->app.bundlePath, tile->app.quitTokens());
        };
        actions.details = [this, id] { showDetails(id); };
        actions.commands = [this, id] { return commandsFor(id); };
        return AppTileCard::Actions::holdingFirst([this] { holdOrder(); }, std::move(actions));
    };
    gridActions.keyTurn = [this](const std::string& id) { keyTurn(id); };
    gridActions.contextMenu = [this](const std::string& id) { return commandsFor(id); };
    // Frames arrive in the grid's coordinates, the same that the event filter uses for drag
    // points, so the strip can compare the two directly.
    gridActions.frame = [this](const std::string& id, const QRectF& frame) { strip_->setFrame(id, frame); };
    // Lets the page watch a press that begins on a card, which may become a drag. The filter
    // passes on keys and context menus, so the grid's own filter still gets them.
    gridActions.created = [this](AppTileCard* card) { card->installEventFilter(this); };
    gridActions.holding = [this] { return pressCapture_->holders() > 0; };
    grid_ = new RunningAppsGrid(std::move(gridActions));
    // The end of a press may free the places. The grid checks again itself, so this does nothing
    // while the pointer still rests on it.
    connect(pressCapture_, &PressCaptureCounter::holdersChanged, grid_, [this] { grid_->releasePlaces(); });
    grid_->installEventFilter(this);
    marquee_ = new StripMarqueeOverlay(*strip_, grid_);
    // The overlay covers the cards, so without this it would take their clicks and hover.
    marquee_->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(grid_);
    empty_ = new KitText({}, FontSpec{13}, tokens::inkMuted);
    empty_->setContentsMargins(0, 20, 0, 20);
    column->addWidget(empty_);

    pausedLine_ = new QWidget;
    auto* pausedRow = new QHBoxLayout(pausedLine_);
    pausedRow->setContentsMargins(0, 2, 0, 0);
    pausedRow->setSpacing(18);
    auto* group = new QHBoxLayout;
    group->setSpacing(7);
    group->addWidget(new SymbolGlyph("pause.circle", 12, tokens::inkLabel.at(0.45)));
    pausedSentence_ = new KitText({}, FontSpec{12.5}, tokens::inkLabel.at(0.5));
    group->addWidget(pausedSentence_);
    auto* resume = new LinkButton({}, 12.5, FontWeight::regular);
    connect(resume, &QAbstractButton::clicked, this, [this] { resumeAllPaused(); });
    resumeButton_ = resume;
    group->addWidget(resume);
    pausedRow->addLayout(group);
    pausedRow->addStretch(1);
    column->addWidget(pausedLine_);
    column->addStretch(1);
    scroll_->setWidget(content_);
    scroll_->setWidgetResizable(true);
    // The lane follows the width the page gives its content.
    scroll_->viewport()->installEventFilter(this);

    // Everything inside hands its presses to the page's counter.
    KitEnvironment::setOverrides(content_, {.pressCaptureCounter = pressCapture_});

    pageChrome(this, std::nullopt,
               Binding<QString>{[this] { return search_; }, [this](QString text) { setSearch(text); }}, "Search apps",
               {});
    // opened_ is the one record of which sheet is open: the presenter reads it through the binding
    // and writes nothing into it when the sheet is dismissed.
    presenter_ = new DetailSheetPresenter(
        this,
        Binding<std::optional<QString>>{
            [this]() -> std::optional<QString> {
                return opened_ ? std::optional(qs(*opened_)) : std::nullopt;
            },
            [this](std::optional<QString> item) {
                opened_ = item ? std::optional(item->toStdString()) : std::nullopt;
            }},
        [this](const QString& id) -> QWidget* {
            // The sheet gets the live process state, not a copy of the tile.
            return new AppDetailSheet(id.toStdString(), *context_.process, context_.seeEverything, context_.desktopApp);
        });
}

// An unchanged choice returns early, which saves computing the whole pass again.
void RunningAppsView::setReading(RunningReading reading) {
    if (reading == reading_) return;
    reading_ = reading;
    refresh();
}

void RunningAppsView::setScope(AppBentoScope scope) {
    if (scope == scope_) return;
    scope_ = scope;
    refresh();
}

void RunningAppsView::setSearch(const QString& search) {
    if (search == search_) return;
    search_ = search;
    refresh();
}

// The pointer leads into pass_ and is good only until the next refresh() replaces it, so look the
// tile up, use it and don't store it. Null means no pass or no such tile.
const AppTile* RunningAppsView::shownTile(const std::string& id) const {
    if (!pass_) return nullptr;
    for (const auto& tile : pass_->tiles)
        if (tile.id() == id) return &tile;
    return nullptr;
}

void RunningAppsView::refresh() {
    const ProcessState& process = *context_.process;
    if (!process.snapshot()) {
        // Dropping the pass brings the skeleton back, also when a snapshot that was there is gone.
        pass_.reset();
    } else {
        // One reading of the clock serves the apps, the evidence and the pass, so their times
        // agree with each other.
        const Date now = std::chrono::system_clock::now();
        const std::vector<RunningApp> apps = runningApps(process, now, context_.desktopApp);
        const AppBentoEvidence evidence =
            appBentoEvidence(process, *context_.memory, apps,
                             context_.overview ? context_.overview->sleepHolders() : std::nullopt,
                             context_.overview ? context_.overview->awake() : std::nullopt, now);
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
        // The callback lets strip_ arrange the tiles as part of the computation, so an order
        // pinned while the user selects outlasts a rescan.
        pass_ = RunningAppsPass::compute(apps, evidence, reading_, scope_, search_.toStdString(), now, *calendar,
                                        [this](std::vector<AppTile> tiles) { return strip_->ordered(std::move(tiles)); });
    }
    showPass();
}

void RunningAppsView::paintHeadline() {
    if (!pass_) return;
    static_cast<RunningHeadline*>(headline_)->setRuns(qs(pass_->headline.lead), qs(pass_->headline.tail.value_or("")));
}

// Counts the whole pass instead of the tiles in the grid, so search and scope leave it unchanged:
// five apps with two paused read "5 open · 2 paused".
std::optional<std::string> RunningAppsView::subtitle() const {
    if (!pass_) return std::nullopt;
    const auto open = pass_->all.size();
    if (pass_->ledger.paused > 0) {
        return tr("%1 open · %2 paused").arg(open).arg(pass_->ledger.paused).toStdString();
    }
    return tr("%1 open").arg(open).toStdString();
}

// Chosen by scope alone; a search without a match shows the same sentence.
QString RunningAppsView::emptyTextFor(AppBentoScope scope) {
    switch (scope) {
        case AppBentoScope::everything: return tr("Nothing else is open right now.");
        case AppBentoScope::withoutYou: return tr("Nothing is running without you.");
        case AppBentoScope::paused: return tr("Nothing is paused.");
    }
    return {};
}

void RunningAppsView::rebuildScopeMenu() {
    QStringList titles;
    for (auto scope : allCases<AppBentoScope>()) {
        // Counts each scope over the whole pass, so an entry tells how many tiles it would offer
        // before the search narrows them.
        const auto count = pass_ ? applyScope(scope, pass_->all).size() : 0;
        titles.push_back(tr("%1  %2").arg(qs(title(scope))).arg(count));
    }
    // A pass that changes no count leaves the menu as it is.
    if (titles == scopeTitles_ && scopeMenuFor_ == scope_) return;
    scopeTitles_ = titles;
    scopeMenuFor_ = scope_;
    QMenu* menu = scopeButton_->menu();
    menu->clear();
    // Clearing the menu removes its actions but not the groups, which are its child objects;
    // without this each rebuild would leave one more behind.
    qDeleteAll(menu->findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly));
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    int index = 0;
    for (auto scope : allCases<AppBentoScope>()) {
        QAction* option = menu->addAction(titles[index++]);
        option->setCheckable(true);
        option->setChecked(scope == scope_);
        option->setData(qs(std::string(rawValue(scope))));
        group->addAction(option);
        connect(option, &QAction::triggered, this, [this, scope] { setScope(scope); });
    }
    // The button repeats the title and count of the chosen entry, so both change in the same
    // rebuild.
    const auto kept = pass_ ? applyScope(scope_, pass_->all).size() : 0;
    scopeButton_->setText(tr("%1  %2").arg(qs(title(scope_))).arg(kept));
}

// Writes pass_ to the widgets and computes nothing of it. It also runs for changes of selection,
// so each step has to bear being repeated with the same values.
void RunningAppsView::showPass() {
    const bool loaded = pass_.has_value();
    skeleton_->setVisible(!loaded);
    for (QWidget* part : {static_cast<QWidget*>(headline_->parentWidget()), controls_->parentWidget()}) part->setVisible(loaded);
    PageChrome::of(this)->setSubtitle(subtitle());
    // Everything below reads pass_, so the unloaded page has to leave here.
    if (!loaded) {
        grid_->hide();
        empty_->hide();
        pausedLine_->hide();
        return;
    }
    const ViewEnvironment environment = KitEnvironment::of(this);
    paintHeadline();
    total_->setVisible(pass_->headline.total.has_value());
    total_->setText(qs(pass_->headline.total.value_or("")));

    rebuildScopeMenu();
    const bool selecting = !strip_->selection().ids.empty();
    if (selecting) {
        // The records are fetched again at each refresh, so names and pausable processes in the
        // bar follow the latest scan while the selection stands.
        selectionBar_->setSelection(strip_->selection(), [&] {
            std::vector<SelectedApp> apps;
            for (const auto& record : pass_->selectedApps(strip_->selection().ids))
                apps.push_back({record.id, record.name, record.bundlePath, record.pausable});
            return apps;
        }());
    }
    // Skipped when the bar on screen already matches the selection; otherwise each scan would
    // start the fade again.
    if (selecting != selectionBar_->isVisible()) {
        const bool reduceMotion = environment.reduceMotion;
        // No animation spec under Reduce Motion, so the swap happens without a fade.
        const std::optional<AnimationSpec> motion = reduceMotion ? std::nullopt : std::optional(tokens::snapSpring);
        selectionBar_->setVisible(selecting);
        controls_->setVisible(!selecting);
        MotionTransition::insert(selecting ? static_cast<QWidget*>(selectionBar_) : controls_, Transition::fade(), motion);
    }

    const bool empty = pass_->tiles.empty();
    // Comes before the grid gets its tiles: a hidden grid holds no places, so an empty pass
    // removes its cards at once instead of waiting for the pointer.
    grid_->setVisible(!empty);
    empty_->setVisible(empty);
    empty_->setText(emptyTextFor(scope_));
    const std::set<std::string>& selected = strip_->selection().ids;
    grid_->show(pass_->tiles, turned_, selected, lane_);
    // Follows the grid's present size, and is raised because new or turned cards have just been
    // put on top.
    marquee_->setGeometry(grid_->rect());
    marquee_->raise();

    const auto pausedLine = pass_->ledger.pausedLine();
    const auto resumeTitle = pass_->ledger.resumeTitle();
    // The line also stays for ruled apps when none is paused. The button needs both texts, so it
    // goes when there is nothing to resume.
    pausedLine_->setVisible(pass_->ledger.ruled > 0 || pass_->ledger.paused > 0);
    pausedSentence_->setText(qs(pausedLine.value_or("")));
    static_cast<LinkButton*>(resumeButton_)->setText(qs(resumeTitle.value_or("")));
    resumeButton_->setVisible(pausedLine && resumeTitle);

    const std::vector<std::string> ids = pass_->ids();
    // The first pass just sets the order; there is no earlier set of tiles from which a turned or
    // selected one could be missing.
    if (!appeared_) {
        appeared_ = true;
        strip_->setOrder(ids);
        shownIds_ = ids;
    } else if (ids != shownIds_) {
        // Stored before tilesChanged(), which may make strip_ signal and bring on another refresh;
        // that one then finds the same ids and doesn't enter here again.
        shownIds_ = ids;
        tilesChanged(ids);
    }
}

// Drops what refers to tiles no longer shown, whether the app quit or scope or search hid it. With
// a and b selected and a and c now shown, a alone stays selected.
void RunningAppsView::tilesChanged(const std::vector<std::string>& ids) {
    if (turned_ && std::find(ids.begin(), ids.end(), *turned_) == ids.end()) turned_.reset();
    strip_->setOrder(ids);
    std::set<std::string> kept;
    for (const auto& id : strip_->selection().ids)
        if (std::find(ids.begin(), ids.end(), id) != ids.end()) kept.insert(id);
    // Set only when something fell out, so an unchanged selection causes no further refresh.
    if (kept != strip_->selection().ids) strip_->setSelection({kept});
}

// Toggles: the turned tile turns back, another takes its place, so at most one is turned. A turn
// by pointer ends the selection, unlike keyTurn().
void RunningAppsView::turn(const std::string& id) {
    strip_->clear();
    turned_ = turned_ == id ? std::nullopt : std::optional(id);
    refresh();
}

// Leaves the selection alone, so tiles can be turned from the keyboard while others stay selected.
void RunningAppsView::keyTurn(const std::string& id) {
    turned_ = turned_ == id ? std::nullopt : std::optional(id);
    refresh();
}

void RunningAppsView::pick(const std::string& id) {
    // Reset before the toggle, since the strip's signal may refresh at once and should already
    // find no turned tile.
    turned_.reset();
    // Pinning the shown order keeps tiles in place while the user selects.
    strip_->toggle(id, pass_ ? pass_->ids() : std::vector<std::string>{});
    refresh();
}

void RunningAppsView::clearAll() {
    turned_.reset();
    strip_->clear();
    // Called here because with nothing selected the strip may have no change to report, yet the
    // turned tile still has to turn back.
    refresh();
}

void RunningAppsView::clearSelection() { strip_->clear(); }

void RunningAppsView::pauseSelection() {
    if (!pass_) return;
    // The processes are collected before the selection is cleared, as the ids are their only
    // source. With none to pause the method returns and the selection stays.
    std::vector<ProcessToken> processes = pass_->pausableProcesses(strip_->selection().ids);
    if (processes.empty()) return;
    if (ProcessServicing* service = processService(this)) service->pause(std::move(processes));
    strip_->clear();
}

void RunningAppsView::quitSelection() {
    // Each app is asked politely, in tile order, by the processes shown.
    if (pass_) {
        if (ProcessServicing* service = processService(this)) {
            for (const auto& app : pass_->apps(strip_->selection().ids)) {
                // An app without quittable processes is passed over. The selection is cleared
                // afterwards even if no app was asked.
                if (!app.quittable.empty()) service->quitApp(app.name, false, app.bundlePath, app.quitTokens());
            }
        }
    }
    strip_->clear();
}

void RunningAppsView::showDetails(const std::string& id) {
    opened_ = id;
    // opened_ is changed from outside the binding here, so the presenter has to be told to read it
    // again.
    presenter_->refresh();
}

// Works on the paused processes of the pass and ignores the selection; the page changes when the
// process state signals it.
void RunningAppsView::resumeAllPaused() {
    if (!pass_) return;
    if (ProcessServicing* service = processService(this)) service->resume(pass_->pausedProcesses());
}

// Without services or a disk service the request is dropped quietly.
void RunningAppsView::reveal(const std::string& bundlePath) {
    const AppServices* services = KitEnvironment::of(this).services;
    if (services && services->disk) services->disk->revealInFinder({bundlePath});
}

// The items are built from the tile as it is now, but the commands look it up again when chosen,
// as scans may arrive while the menu is open. Returns null for a tile no longer shown, which the
// grid's context menu handling checks for.
QMenu* RunningAppsView::commandsFor(const std::string& id) {
    const AppTile* tile = shownTile(id);
    if (!tile) return nullptr;
    RunningAppCommands commands;
    commands.pause = [this, id] {
        // Pins the order first, so the tile doesn't jump when its state changes. That may refresh
        // and replace pass_, so the tile has to be looked up after it, not before.
        holdOrder();
        const AppTile* shown = shownTile(id);
        ProcessServicing* service = processService(this);
        if (shown && service) service->pause(shown->app.tokens(shown->app.pause.pausable));
    };
    commands.resume = [this, id] {
        holdOrder();
        const AppTile* shown = shownTile(id);
        ProcessServicing* service = processService(this);
        if (shown && service) service->resume(shown->app.tokens(shown->app.pause.paused));
    };
    commands.confirmQuit = [this, id] {
        holdOrder();
        const AppTile* shown = shownTile(id);
        ProcessServicing* service = processService(this);
        if (shown && service) service->quitApp(shown->app.name, false, shown->app.bundlePath, shown->app.quitTokens());
    };
    // The path is copied into the callback, because the tile pointer may be gone by the time the
    // item is chosen.
    commands.reveal = [this, path = tile->app.bundlePath] { reveal(path); };
    commands.details = [this, id] { showDetails(id); };
    return commands.build(tile->app);
}

// Hands the strip the order on screen, or an empty one when there is no pass.
void RunningAppsView::holdOrder() { strip_->tilePressed(pass_ ? pass_->ids() : std::vector<std::string>{}); }

// Takes the viewport's width less both insets, up to the column's cap. A viewport narrower than
// the insets gives a negative lane, which the grid clamps to 0.
void RunningAppsView::measureLane(double width) {
    if (!(width > 0)) return;
    const double lane = std::min(width - 2 * kInset, kColumnCap);
    if (lane == lane_) return;
    // Kept even without a pass, so that the first showPass() already has the right lane.
    lane_ = lane;
    // The tiles don't depend on the lane, so the grid alone is shown again and no new pass is
    // computed.
    if (pass_) grid_->show(pass_->tiles, turned_, strip_->selection().ids, lane_);
}

// Serves four sources in turn: the viewport for its width, content_ for presses nobody took, the
// grid for leaves, and then the grid and its cards for the mouse. Returning false leaves the event
// to its receiver.
bool RunningAppsView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize) {
        measureLane(scroll_->viewport()->width());
        return false;
    }
    if (watched == content_ && event->type() == QEvent::MouseButtonPress) {
        // A press on the page that nothing on it took.
        clearAll();
        return true;
    }
    if (watched == grid_ && (event->type() == QEvent::Leave || event->type() == QEvent::Hide)) {
        // A board rebuilt under a resting pointer hears a leave too: the pointer says.
        const bool resting = grid_->isVisible() && grid_->rect().contains(grid_->mapFromGlobal(QCursor::pos()));
        if (!resting) strip_->setPointerOnBoard(false);
        return false;
    }
    auto* target = qobject_cast<QWidget*>(watched);
    // Covers the grid and its direct children; widgets deeper inside a card are not matched.
    const bool onGrid = watched == grid_ || (target && target->parentWidget() == grid_);
    if (!onGrid || !target) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) return false;
            // Mapped to the grid, so that the start and later points compare even if the press
            // began on a card.
            dragStart_ = target->mapTo(grid_, mouse->position().toPoint());
            if (watched == grid_) return true;  // the empty grid takes the press, so its moves come here
            return false;
        }
        case QEvent::MouseMove: {
            if (!dragStart_) return false;
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPointF at = target->mapTo(grid_, mouse->position().toPoint());
            if (!dragging_) {
                // A drag starts after 4 points, never over a hold in progress.
                if (QLineF(*dragStart_, at).length() < 4 || pressCapture_->holders() > 0 || !pass_) return false;
                dragging_ = true;
                // From here on the grid receives the moves and the release, even from outside its
                // bounds, so the drag is sure to be ended.
                grid_->grabMouse();
            }
            // The ids are given as a callback, so the strip reads the order at the moment it needs
            // it.
            strip_->dragChanged(*dragStart_, at, [this] { return pass_ ? pass_->ids() : std::vector<std::string>{}; });
            return true;
        }
        case QEvent::MouseButtonRelease: {
            // Remembered before the fields are reset. The drag has to be tested first: the grab
            // delivers its release to the grid, so it would otherwise count as a click on empty
            // space and clear what was just selected.
            const bool wasDragging = dragging_;
            const bool onEmpty = watched == grid_;
            dragStart_.reset();
            dragging_ = false;
            if (wasDragging) {
                // The grab has to be given back, or other widgets would go on missing the mouse.
                grid_->releaseMouse();
                strip_->dragEnded();
                return true;
            }
            if (onEmpty) {
                clearAll();
                return true;
            }
            // A plain click on a card goes through to the card, which acts on it itself.
            return false;
        }
        default: return false;
    }
}

void RunningAppsView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        clearAll();
        event->accept();
        return;
    }
    // Other keys go to the base class, so that a parent can still handle them.
    QWidget::keyPressEvent(event);
}

void RunningAppsView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Fills the full page rectangle, so the ground also shows beside the centred column.
    painter.fillRect(rect(), qgradient(tokens::overviewGround, QRectF(rect()), KitEnvironment::of(this)));
}

void RunningAppsView::resizeEvent(QResizeEvent* event) { QWidget::resizeEvent(event); }

}  // namespace vantry
