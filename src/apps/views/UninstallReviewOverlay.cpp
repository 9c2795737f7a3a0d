#include "apps/views/UninstallReviewOverlay.h"

#include "apps/UninstallReviewWording.h"
#include "apps/services/AppsServicing.h"
#include "apps/views/AppIconArtwork.h"
#include "apps/views/AppIconStack.h"
#include "apps/views/AppsPageParts.h"
#include "apps/views/UninstallReviewBody.h"
#include "apps/views/UninstallRunBody.h"
#include "files/FootprintSurface.h"
#include "files/ScanScope.h"
#include "model/services/AppServices.h"
#include "model/services/PowerState.h"
#include "model/services/SettingsState.h"
#include "platform/Places.h"
#include "platform/SystemRoot.h"
#include "platform/VolumeCapacity.h"
#include "privileged/PrivilegedRemoval.h"
#include "ui/DesignTokens.h"
#include "ui/views/BesideOrBelow.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/FloatingActionBar.h"
#include "ui/views/IconSegmentBar.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MeteredCommitButton.h"
#include "ui/views/ReadoutRow.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/ViewText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace vantry {

using namespace AppsPageParts;

namespace {

constexpr std::size_t kBarIcons = 5;

AppsState::Drive measureStartupDisk() {
    const auto capacity = readVolumeCapacity(SystemRoot::resolve("/"));
    if (!capacity) return {};
    return {static_cast<std::int64_t>(capacity->totalBytes), static_cast<std::int64_t>(capacity->availableBytes)};
}

}  // namespace

UninstallReviewModal::UninstallReviewModal(UninstallReviewContext context, QWidget* parent)
    : QWidget(parent), context_(std::move(context)) {
    if (context_.places) {
        auto disposal = std::make_shared<const DisposalFunnel::Context>(DisposalFunnel::Context::forPlaces(*context_.places));
        const GuardReasons keeps = guardReasonsOf(*disposal);
        guard_ = [disposal, keeps](const std::string& path) { return keeps(path); };
    } else {
        guard_ = guardReasonsOf(DisposalFunnel::processContext());
    }
    outOfReach_ = FootprintSurface::outOfReachDomains(home(), [](const std::string& probe) {
        return PrivilegedRemoval::isAllowedPath(probe, PrivilegedRemoval::Target::supportFile);
    });
    auto* layout = column(this, 0);
    headerRow_ = new QWidget;
    headerRow_->setFixedHeight(52 + 32);
    layout->addWidget(headerRow_);
    scroll_ = new ClearScrollArea;
    scroll_->setWidgetResizable(true);
    layout->addWidget(scroll_, 1);
    barHolder_ = new QWidget;
    layout->addWidget(barHolder_);
    column(barHolder_, 0, QMargins(24, 8, 24, 16));

    AppsState& apps = *context_.apps;
    for (auto signal : {&AppsState::reviewChanged, &AppsState::uninstallRunChanged}) {
        connect(&apps, signal, this, &UninstallReviewModal::scheduleRefresh);
    }
    // What the plan is made from: a change of any of these makes it again.
    for (auto signal : {&AppsState::footprintsChanged, &AppsState::installedChanged, &AppsState::departedChanged,
                        &AppsState::pinnedDockTilesChanged}) {
        connect(&apps, signal, this, [this] {
            ++planInputs_;
            scheduleRefresh();
        });
    }
    if (context_.settings) connect(context_.settings, &SettingsState::changed, this, &UninstallReviewModal::scheduleRefresh);
    if (context_.power) connect(context_.power, &PowerState::helperChanged, this, &UninstallReviewModal::scheduleRefresh);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &UninstallReviewModal::exitCommand);
    setFocusPolicy(Qt::StrongFocus);
}

QString UninstallReviewModal::accessibleLabel() const { return title_ ? title_->text() : QString(); }

bool UninstallReviewModal::permanentSetting() const {
    return context_.settings && context_.settings->values().appRemovalPermanent;
}

void UninstallReviewModal::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), qcolor(tokens::surfaceFloor, KitEnvironment::of(this)));
}

void UninstallReviewModal::scheduleRefresh() {
    if (pending_) return;
    pending_ = true;
    // Gathered, so a click never rebuilds the control it came from while it runs.
    QTimer::singleShot(0, this, [this] {
        if (pending_) refresh();
    });
}

void UninstallReviewModal::derive() {
    AppsState& apps = *context_.apps;
    std::set<std::string> reviewIDs = apps.reviewIDs().value_or(std::set<std::string>{});
    const bool helper = context_.power && context_.power->helperReachable();
    // The plan stays while what it is made from stays; ticks and open cards only change the figures.
    PlanKey key{planInputs_, std::move(reviewIDs), permanentSetting(), helper};
    if (planKey_ != key) {
        planKey_ = std::move(key);
        const std::set<std::string>& ids = planKey_->ids;
        reviewApps_ = reviewedApps(apps.installed(), apps.departed(), ids);
        packaged_ = packagedAppIDs(reviewApps_);
        departedIDs_.clear();
        for (const auto& record : apps.departed()) {
            if (ids.contains(record.bundlePath)) departedIDs_.insert(record.bundlePath);
        }
        plan_ = UninstallReviewPlan::build(reviewApps_, apps.footprints(), apps.pinnedDockTiles(),
                                           planKey_->permanent ? DisposalPreference::permanent : DisposalPreference::trash,
                                           helper, departedIDs_, outOfReach_, guard_);
        scannedIDs_.clear();
        for (const auto& app : reviewApps_) {
            if (apps.footprints().contains(app.id)) scannedIDs_.insert(app.id);
        }
    }
    figures_ = UninstallModalFigures::of(plan_, static_cast<int>(reviewApps_.size()),
                                         static_cast<int>(scannedIDs_.size()), apps.reviewSelection(),
                                         apps.uninstallRun());
}

std::string UninstallReviewModal::home() const { return context_.places ? context_.places->home() : homeFolder(); }

void UninstallReviewModal::prepare() {
    AppsState& apps = *context_.apps;
    if (apps.reviewDrive().total == 0) apps.setReviewDrive(context_.readDrive ? context_.readDrive() : measureStartupDisk());
    unreadable_ = context_.unreadablePlaces ? context_.unreadablePlaces()
                                            : blindSpotPlaces(ScanScope::current().readsOtherAppData, home());
    derive();
    if (AppServices* services = AppsPageParts::services(this); services && services->apps) {
        services->apps->refreshPinnedDockTiles();
        services->apps->surveyMissingFootprints(reviewApps_);
    }
    UninstallSelection selection = apps.reviewSelection();
    selection.selectAllApps(plan_.apps);
    apps.setReviewSelection(selection);
    selection.seed(plan_, scannedIDs_);
    apps.setReviewSelection(std::move(selection));
    seededFor_ = scannedIDs_;
    refresh();
}

void UninstallReviewModal::reseed() {
    UninstallSelection selection = context_.apps->reviewSelection();
    selection.seed(plan_, scannedIDs_);
    seededFor_ = scannedIDs_;
    if (selection != context_.apps->reviewSelection()) context_.apps->setReviewSelection(std::move(selection));
}

void UninstallReviewModal::refresh() {
    pending_ = false;
    if (!context_.apps->reviewIDs()) return;
    derive();
    if (seededFor_ && *seededFor_ != scannedIDs_) {
        reseed();
        derive();
    }
    tally_ = context_.apps->reviewSelection().tally(plan_);
    buildHeader();
    buildBody();
    buildBar();
    pending_ = false;
}

void UninstallReviewModal::commit() {
    if (!figures_.canCommit) return;
    const UninstallSelection& selection = context_.apps->reviewSelection();
    std::vector<InstalledApp> apps;
    std::map<std::string, std::vector<std::string>> paths;
    for (const auto& app : selection.selectedApps(plan_.apps)) {
        const auto match = std::find_if(reviewApps_.begin(), reviewApps_.end(),
                                        [&](const InstalledApp& candidate) { return candidate.id == app.id; });
        if (match == reviewApps_.end()) continue;
        apps.push_back(*match);
        paths[app.id] = selection.selectedPaths(app.id, plan_.items);
    }
    AppServices* services = AppsPageParts::services(this);
    if (!services || !services->apps) return;
    services->apps->uninstallBatch(std::move(apps), std::move(paths), plan_.disposal == DisposalPreference::permanent,
                                   departedIDs_, [] {});
}

void UninstallReviewModal::dismiss() {
    AppsState& apps = *context_.apps;
    if (apps.uninstallRun().isRunning) return;
    apps.setReviewSelection(UninstallSelection{});
    apps.setReviewExpanded({});
    apps.setReviewDrive({});
    if (apps.reviewIDs()) apps.setReviewIDs(std::nullopt);
    seededFor_.reset();
    if (AppServices* services = AppsPageParts::services(this); services && services->apps) {
        services->apps->dismissUninstallRun();
    }
}

void UninstallReviewModal::stop() {
    AppServices* services = AppsPageParts::services(this);
    if (services && services->apps && context_.apps->uninstallRun().isRunning) services->apps->requestUninstallStop();
}

void UninstallReviewModal::reviewRemainingFiles() { context_.apps->setUninstallRun(UninstallRun{}); }

void UninstallReviewModal::exitCommand() {
    if (!context_.apps->uninstallRun().isRunning) dismiss();
}

// MARK: - Header

void UninstallReviewModal::buildHeader() {
    for (QWidget* child : headerRow_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) ChildSwap::retire(child);
    delete headerRow_->layout();
    const UninstallRun& run = context_.apps->uninstallRun();
    auto* layout = row(headerRow_, 12, QMargins(24, 32, 24, 0));
    if (figures_.finished) {
        const bool failed = run.failedCount() != 0;
        layout->addWidget(new SymbolGlyph(failed ? "exclamationmark.circle.fill" : "checkmark.circle.fill", 20,
                                          failed ? Color(tokens::redText) : Color(tokens::greenChipInk)));
    }
    auto* texts = new QWidget;
    auto* textColumn = column(texts, 1);
    title_ = new KitText(viewText(UninstallWording::modalTitle(plan_, figures_, run)),
                         styleFont(TextStyle::body, FontWeight::semibold), tokens::inkLabel);
    subtitle_ = new KitText(viewText(UninstallWording::modalSubtitle(plan_, figures_, run)), styleFont(TextStyle::caption),
                            tokens::inkBody);
    textColumn->addWidget(title_);
    textColumn->addWidget(subtitle_);
    layout->addWidget(texts, 1);
    layout->addSpacing(16);
    closingNote_ = nullptr;
    if (run.isRunning) {
        closingNote_ = new KitText(tr("Closing won't stop the removal"), styleFont(TextStyle::caption), tokens::inkMuted);
        layout->addWidget(closingNote_);
    }
}

// MARK: - Body

void UninstallReviewModal::buildBody() {
    if (!figures_.showsRun && reviewBody_) {
        reviewBody_->update(plan_, scannedIDs_, unreadable_, tally_);
        return;
    }
    const int scrolled = scroll_->verticalScrollBar()->value();
    reviewBody_ = nullptr;
    runBody_ = nullptr;
    QWidget* body = nullptr;
    if (figures_.showsRun) {
        runBody_ = new UninstallRunBody(*context_.apps, plan_);
        body = runBody_;
    } else {
        reviewBody_ = new UninstallReviewBody(*context_.apps, plan_, scannedIDs_, unreadable_, tally_);
        body = reviewBody_;
    }
    QWidget* old = scroll_->takeWidget();
    scroll_->setWidget(body);
    ChildSwap::retire(old);
    scroll_->verticalScrollBar()->setValue(scrolled);
}

// MARK: - Action bar

void UninstallReviewModal::buildBar() {
    ChildSwap::retire(bar_);  // its own button may have led here
    noteTexts_.clear();
    commit_ = nullptr;
    choice_ = nullptr;
    cancel_ = stop_ = removing_ = remaining_ = done_ = nullptr;
    caption_ = nullptr;
    bar_ = new FloatingActionBar(FloatingBarEmphasis::neutral);
    barHolder_->layout()->addWidget(bar_);
    auto* layout = bar_->contentLayout();
    layout->setSpacing(16);
    layout->setContentsMargins(8, 4, 8, 4);
    const UninstallRun& run = context_.apps->uninstallRun();
    const UninstallSelection& selection = context_.apps->reviewSelection();
    const FontSpec callout = styleFont(TextStyle::callout, FontWeight::semibold);

    // The icons and texts lead; the buttons trail them, or go below where
    // the bar is too narrow for both, so the summary is never cut.
    auto* lead = new QWidget;
    auto* leadRow = row(lead, 16);
    if (!figures_.showsRun && !reviewApps_.empty()) {
        std::vector<QIcon> icons;
        for (std::size_t i = 0; i < reviewApps_.size() && i < kBarIcons; ++i) {
            icons.push_back(AppIconArtwork::icon(reviewApps_[i].bundlePath));
        }
        leadRow->addWidget(new AppIconStack(std::move(icons), 22, 6.0 / 22.0, tokens::surfaceWell));
        if (reviewApps_.size() > kBarIcons) {
            auto* more = new KitText(tr("+%1").arg(static_cast<qlonglong>(reviewApps_.size() - kBarIcons)),
                                     styleFont(TextStyle::caption).monospacedDigits(), tokens::inkBody);
            more->setContentsMargins(12, 0, 0, 0);
            leadRow->addWidget(more);
        }
    }

    auto* texts = new QWidget;
    auto* textColumn = column(texts, 4);
    auto* first = new QWidget;
    auto* firstRow = row(first, 16);
    const bool dim = !figures_.showsRun && figures_.looking();
    summary_ = new KitText(viewText(UninstallWording::barSummary(plan_, selection, figures_, run, tally_)), callout,
                           dim ? Color(tokens::inkMuted) : Color(tokens::inkLabel));
    firstRow->addWidget(summary_);
    if (!figures_.showsRun) {
        cancel_ = new CapsuleTextButton(tr("Cancel"), callout, QSize(0, 0), std::nullopt, tokens::redText, [this] { dismiss(); });
        firstRow->addWidget(cancel_);
    }
    firstRow->addStretch();
    textColumn->addWidget(first);
    if (figures_.showsRun) {
        caption_ = new KitText(viewText(UninstallWording::runCaption(plan_, figures_, run, packaged_)), styleFont(TextStyle::caption),
                               tokens::inkBody);
        caption_->setWraps(true);
        textColumn->addWidget(caption_);
    } else {
        for (const auto& note : UninstallWording::reviewNotes(plan_, packaged_)) {
            auto* line = new ReadoutRow(note.symbol, tokens::inkMuted, viewText(note.text),
                                        note.trailing ? std::optional(viewText(*note.trailing)) : std::nullopt);
            noteTexts_.push_back(line->textLabel());
            textColumn->addWidget(line);
        }
    }
    leadRow->addWidget(texts, 1);

    auto* controls = new QWidget;
    auto* controlRow = row(controls, 12);
    if (!figures_.showsRun) {
        choice_ = new IconSegmentStrip(tr("How to remove"),
                                       {{"trash", tr("Move to the Trash")}, {"xmark.bin.fill", tr("Delete permanently")}},
                                       permanentSetting() ? 1 : 0, tokens::brand2, [this](int index) {
                                           if (context_.setRemovalPermanent) context_.setRemovalPermanent(index == 1);
                                       });
        choice_->setFixedWidth(88);
        choice_->setEnabled(figures_.canCommit);
        controlRow->addWidget(choice_);
        const UninstallCommit facts = uninstallCommit(plan_, selection, packaged_, tally_);
        const bool toTrash = facts.kinds.empty() || facts.kinds.contains(RemovalKind::trash);
        commit_ = new MeteredCommitButton(viewText(facts.leftoversOnly ? facts.phrase() : facts.title()),
                                          UninstallWording::commitSymbol(facts, plan_.disposal),
                                          toTrash ? Color(tokens::amberDeep) : Color(tokens::redDeep), tokens::white,
                                          figures_.canCommit, facts.leftoversOnly, [this] { commit(); });
        controlRow->addWidget(commit_);
    } else if (!figures_.finished) {
        stop_ = new CapsuleTextButton(run.stopRequested ? tr("Stopping\u2026") : tr("Stop"), styleFont(TextStyle::callout),
                                      QSize(15, 7), Color(tokens::surfaceCard), tokens::inkLabel, [this] { stop(); });
        stop_->setEnabled(!run.stopRequested);
        controlRow->addWidget(stop_);
        removing_ = new CapsuleTextButton(tr("Removing\u2026"), callout, QSize(18, 8), Color(tokens::surfacePanel2),
                                          tokens::inkMuted, [] {});
        removing_->setEnabled(figures_.canCommit || figures_.finished);
        controlRow->addWidget(removing_);
    } else {
        if (UninstallWording::filesStayed(plan_, selection)) {
            remaining_ = new CapsuleTextButton(tr("Review Remaining Files"), styleFont(TextStyle::callout), QSize(15, 7),
                                               Color(tokens::surfaceCard), tokens::inkLabel, [this] { reviewRemainingFiles(); });
            controlRow->addWidget(remaining_);
        }
        done_ = new CapsuleTextButton(tr("Done"), callout, QSize(18, 8), Color(tokens::brand2), tokens::white,
                                      [this] { dismiss(); });
        controlRow->addWidget(done_);
    }
    auto* parts = new QWidget;
    new BesideOrBelow(lead, controls, 24, 12, parts);
    layout->addWidget(parts, 1);
}

// MARK: - Overlay

UninstallReviewOverlay::UninstallReviewOverlay(UninstallReviewContext context, QWidget* parent)
    : QWidget(parent), context_(context) {
    modal_ = new UninstallReviewModal(std::move(context), this);
    connect(context_.apps, &AppsState::reviewChanged, this, &UninstallReviewOverlay::reviewChanged);
    setVisible(false);
    reviewChanged();
}

void UninstallReviewOverlay::place(const QRect& area) {
    setGeometry(area);
    modal_->setGeometry(rect());
}

void UninstallReviewOverlay::reviewChanged() {
    const bool open = context_.apps->reviewIDs().has_value();
    if (open == open_) return;
    open_ = open;
    if (open) {
        modal_->prepare();
        setVisible(true);
        raise();
        modal_->setFocus();
    } else {
        setVisible(false);
    }
    emit visibilityChanged();
}

void UninstallReviewOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), qcolor(tokens::scrim, KitEnvironment::of(this)));
}

}  // namespace vantry
