#include "app/views/PopoverContentView.h"

#include "app/services/AppShellServicing.h"
#include "app/services/VantryModel.h"
#include "docket/services/DocketState.h"
#include "docket/services/DocketServicing.h"
#include "model/AppDefaults.h"
#include "model/AuditLog.h"
#include "model/services/SettingsState.h"
#include "monitoring/services/FreeingState.h"
#include "model/services/MemoryState.h"
#include "system/services/VitalsState.h"
#include "overview/services/OverviewBoardState.h"
#include "overview/services/OverviewCardsState.h"
#include "processes/services/ProcessServicing.h"
#include "app/PopoverRoutes.h"
#include "app/views/FreeUpFaces.h"
#include "app/views/OverviewSheets.h"
#include "app/views/PopoverBoardView.h"
#include "app/views/PopoverDocketBand.h"
#include "app/views/PopoverRail.h"
#include "app/views/PopoverTopBar.h"
#include "ui/views/ConfirmationDialog.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionScope.h"
#include "ui/views/MotionTransition.h"
#include "ui/views/ToastHost.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

// The 1-point rule above the expanded board.
class PopoverHairline final : public QWidget {
public:
    explicit PopoverHairline(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), qcolor(Color(tokens::inkLabel).opacity(0.08), KitEnvironment::of(this)));
    }
};

}  // namespace

PopoverContentView::PopoverContentView(PopoverContentParts parts, QWidget* parent)
    : QWidget(parent),
      parts_(std::move(parts)),
      root_(new QVBoxLayout(this)),
      boardMotion_(new MotionScope(std::nullopt, 1, this)) {
    setObjectName(QStringLiteral("popoverContent"));
    setFixedWidth(kWidth);
    setFocusPolicy(Qt::StrongFocus);
    root_->setContentsMargins(0, 0, 0, 0);
    root_->setSpacing(0);
    if (parts_.services) KitEnvironment::setOverrides(this, EnvironmentOverrides{.services = &*parts_.services});
    boardTimer_.setSingleShot(true);
    boardTimer_.setInterval(0);
    connect(&boardTimer_, &QTimer::timeout, this, &PopoverContentView::rebuildBoard);
    fitTimer_.setSingleShot(true);
    fitTimer_.setInterval(0);
    connect(&fitTimer_, &QTimer::timeout, this, &PopoverContentView::fitNow);
    connect(boardMotion_, &MotionScope::valueChanged, this, [this](double progress) {
        if (!scroller_) return;
        scroller_->setFixedHeight(static_cast<int>(std::lround(boardFrom_ + (boardTo_ - boardFrom_) * progress)));
        scheduleFit();
    });

    VantryModel& model = *parts_.model;
    connect(&model, &VantryModel::phaseChanged, this, &PopoverContentView::showFace);
    connect(&model.docket(), &DocketState::docketChanged, this, &PopoverContentView::scheduleBoard);
    connect(&model.overviewCards(), &OverviewCardsState::arrangementChanged, this, &PopoverContentView::scheduleBoard);
    if (parts_.board) connect(parts_.board, &OverviewBoardState::boardChanged, this, &PopoverContentView::scheduleBoard);

    // The scheme the user chose for the app, over the desktop's.
    const AppearanceMode appearance = model.settings().values().appearanceMode;
    if (appearance != AppearanceMode::system) {
        EnvironmentOverrides overrides = KitEnvironment::overridesOf(this);
        overrides.colorScheme = appearance == AppearanceMode::dark ? ColorScheme::dark : ColorScheme::light;
        KitEnvironment::setOverrides(this, overrides);
    }
    face_ = model.phase() == Phase::overview ? Phase::freed : Phase::overview;  // differs, so the first face is made
    showFace();
    toasts_ = new ToastHost(this);
    toasts_->setToast(model.toast());
    connect(&model, &VantryModel::toastChanged, this, [this] { toasts_->setToast(parts_.model->toast()); });
}

const PopoverBoardPlan& PopoverContentView::plan() const {
    static const PopoverBoardPlan none;
    return board_ ? board_->plan() : none;
}

void PopoverContentView::showFace() {
    const Phase phase = parts_.model->phase();
    if (phase == face_ && faceWidget_) return;
    face_ = phase;
    if (QWidget* old = faceWidget_.data()) {
        root_->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    topBar_ = nullptr;
    rail_ = nullptr;
    band_ = nullptr;
    board_ = nullptr;
    hairline_ = nullptr;
    scroller_ = nullptr;
    block_ = nullptr;
    boardMotion_->changeWith(1, std::nullopt);
    QWidget* face = nullptr;
    VantryModel& model = *parts_.model;
    switch (phase) {
        case Phase::overview: face = makeOrdinaryFace(); break;
        case Phase::freeing:
        case Phase::freed: face = makeFreeUpFace(model, parts_.services ? &*parts_.services : nullptr, this); break;
    }
    const bool changing = faceWidget_ != nullptr;
    faceWidget_ = face;
    root_->addWidget(face);
    // A new phase's face comes in with the popover's spring, at once under
    // Reduce Motion (and the very first face is simply there).
    if (changing && !KitEnvironment::of(this).reduceMotion)
        MotionTransition::insert(face, Transition::fade(), tokens::snapSpring);
    if (toasts_) toasts_->raise();
    if (phase == Phase::overview) rebuildBoard();
    scheduleFit();
}

QWidget* PopoverContentView::makeOrdinaryFace() {
    VantryModel& model = *parts_.model;
    auto* face = new QWidget(this);
    face->setObjectName(QStringLiteral("boardFace"));
    auto* column = new QVBoxLayout(face);
    // The right margin holds the expanded board's scroll bar; the rows
    // above keep the full margin of their own.
    scrollBarWidth_ = std::clamp(style()->pixelMetric(QStyle::PM_ScrollBarExtent), 0, 14);
    column->setContentsMargins(14, 11, 14 - scrollBarWidth_, 14);
    column->setSpacing(0);
    auto padded = [face, bar = scrollBarWidth_](QWidget* child) {
        auto* holder = new QWidget(face);
        auto* line = new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, bar, 0);
        line->addWidget(child);
        return holder;
    };

    PopoverTopBar::Actions top;
    top.openWindow = [this](VantryWindow window) { openWindow(window); };
    top.quit = [this] {
        if (parts_.services && parts_.services->shell) parts_.services->shell->requestQuit();
    };
    topBar_ = new PopoverTopBar(parts_.computerName, top, &model.vitals(), face);
    column->addWidget(padded(topBar_));
    rail_ = new PopoverRail(model, parts_.services, face);
    column->addWidget(padded(rail_));

    hairline_ = new PopoverHairline(face);
    column->addSpacing(8);
    column->addWidget(padded(hairline_));
    hairline_->hide();

    scroller_ = new QScrollArea(face);
    scroller_->setObjectName(QStringLiteral("boardScroller"));
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_->setWidgetResizable(false);

    scroller_->setAutoFillBackground(false);
    scroller_->viewport()->setAutoFillBackground(false);
    block_ = new QWidget;
    block_->setAutoFillBackground(false);
    auto* blockColumn = new QVBoxLayout(block_);
    blockColumn->setContentsMargins(0, 0, 0, 0);
    blockColumn->setSpacing(12);

    PopoverDocketBand::Actions bandActions;
    QPointer<VantryModel> owner(&model);
    auto services = parts_.services;
    bandActions.perform = [services](const DocketTask& task) {
        if (services && services->docket) services->docket->perform(task);
    };
    bandActions.openDashboard = [this] { openWindow(VantryWindow::dashboard); };
    bandActions.skip = [owner](const std::string& id) {
        if (owner) owner->docket().skip(id);
    };
    bandActions.mute = [owner](const std::string& key) {
        if (owner) owner->docket().mute(key);
    };
    bandActions.reviewAll = [this, owner] {
        if (owner) owner->navigate(DesktopSection::dashboard);
        openWindow(VantryWindow::dashboard);
    };
    band_ = new PopoverDocketBand(bandActions, block_);
    blockColumn->addWidget(band_);
    board_ = new PopoverBoardView(block_);
    blockColumn->addWidget(board_);
    scroller_->setWidget(block_);
    column->addWidget(scroller_);
    column->addStretch(1);
    return face;
}

void PopoverContentView::scheduleBoard() {
    if (!boardTimer_.isActive()) boardTimer_.start();
}

void PopoverContentView::rebuildBoard() {
    boardTimer_.stop();
    if (!board_ || !band_) return;
    VantryModel& model = *parts_.model;
    const Docket& docket = model.docket().docket();
    std::vector<BentoWidget> widgets;
    std::map<BentoWidget, BentoCard> cards;
    if (parts_.board) {
        for (const BentoCard& card : parts_.board->board().cards) {
            widgets.push_back(card.widget);
            cards.emplace(card.widget, card);
        }
    }
    // "Nothing needs you" only when the digest's one count says so.
    const PopoverBoardPlan plan = PopoverBoardPacking().plan(widgets, PopoverRoutes::coveredWidgets(docket.tasks),
                                                             expanded_, model.docket().needsYou().state().isEmpty());
    band_->setVisible(!docket.tasks.empty() || !docket.complete);
    band_->setDocket(docket);
    PopoverBoardView::Actions actions;
    actions.open = [this](BentoWidget widget) { openWidget(widget); };
    actions.opens = [this](BentoWidget widget) { return opensWidget(widget); };
    actions.openDoor = [this] { setExpanded(true); };
    actions.showLess = [this] { setExpanded(false); };
    board_->setBoard(plan, cards, model.overviewCards().arrangement().widgetGround, actions);

    block_->setFixedWidth(PopoverBoardView::kWidth);
    block_->adjustSize();
    const int blockHeight = block_->sizeHint().height();
    block_->setFixedHeight(blockHeight);
    // Collapsed, the block shows whole; expanded, it scrolls past 360.
    const int shown = expanded_ ? std::min(blockHeight, kExpandedMaxHeight) : blockHeight;
    scroller_->setVerticalScrollBarPolicy(expanded_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    scroller_->setFixedWidth(PopoverBoardView::kWidth + (expanded_ && blockHeight > shown ? scrollBarWidth_ : 0));
    // A door or show-less grows or shrinks the view from where it stands;
    // a new reading during that keeps it going to the new height.
    const int from = scroller_->height();
    if (animateBoard_ && scroller_->isVisible() && from > 0 && from != shown) {
        boardFrom_ = from;
        boardTo_ = shown;
        boardMotion_->changeWith(0, std::nullopt);
        boardMotion_->changeWith(1, kExpandSpring);
    } else if (boardMotion_->isAnimating()) {
        boardTo_ = shown;
    } else {
        boardFrom_ = boardTo_ = shown;
        scroller_->setFixedHeight(shown);
    }
    hairline_->parentWidget()->setVisible(expanded_);
    hairline_->setVisible(expanded_);
    scheduleFit();
}

void PopoverContentView::setExpanded(bool expanded) {
    if (expanded_ == expanded) return;
    expanded_ = expanded;
    animateBoard_ = !KitEnvironment::of(this).reduceMotion;
    rebuildBoard();
    animateBoard_ = false;
    if (scroller_) scroller_->verticalScrollBar()->setValue(0);
}

PopoverRoutes::CardTarget PopoverContentView::targetOf(BentoWidget widget) const {
    return PopoverRoutes::cardTarget(widget, parts_.model->settings().features());
}

bool PopoverContentView::opensWidget(BentoWidget widget) const {
    const bool shell = parts_.services && parts_.services->shell;
    if (targetOf(widget).kind == PopoverRoutes::CardTarget::Kind::keepAwake && rail_ &&
        rail_->disc(QuickToolID::awake) && rail_->available(QuickToolID::awake))
        return true;
    return shell;
}

void PopoverContentView::openWidget(BentoWidget widget) {
    if (!opensWidget(widget)) return;
    using Kind = PopoverRoutes::CardTarget::Kind;
    const PopoverRoutes::CardTarget target = targetOf(widget);
    switch (target.kind) {
        case Kind::page:
            parts_.model->navigate(*target.page);
            openWindow(VantryWindow::dashboard);
            return;
        case Kind::keepAwake:
            // Its choices on the rail's disc, else on the Tools page.
            if (rail_ && rail_->disc(QuickToolID::awake) && rail_->available(QuickToolID::awake)) {
                if (rail_->openPanel() != QuickToolID::awake) rail_->toggleOptions(QuickToolID::awake);
                return;
            }
            if (PopoverRoutes::offers(DesktopSection::toolbox, parts_.model->settings().features())) {
                parts_.model->navigate(DesktopSection::toolbox);
                openWindow(VantryWindow::dashboard);
                return;
            }
            openOverviewSheet(widget);
            return;
        case Kind::restartQuestion: askRestart(); return;
        case Kind::overview: openOverviewSheet(widget); return;
    }
}

void PopoverContentView::openOverviewSheet(BentoWidget widget) {
    VantryModel& model = *parts_.model;
    model.navigate(DesktopSection::dashboard);
    openWindow(VantryWindow::dashboard);
    if (widget == BentoWidget::thisMac) {
        openMachineProfileSheet(model);
        return;
    }
    // The card's sheet with its tile as it reads now; a tile still waiting
    // leaves the Overview showing the card.
    const auto wanted = domain(widget);
    if (!wanted || !parts_.board) return;
    for (const OverviewTiles::Slot& slot : parts_.board->tiles()) {
        if (slot.id() != *wanted) continue;
        if (const MetricTile* tile = slot.ready()) openMetricSheet(model, *tile);
        return;
    }
}

void PopoverContentView::askRestart() {
    if (restartQuestion_) return;
    QPointer<PopoverContentView> self(this);
    restartQuestion_ = new ConfirmationDialog(
        this, tr("Restart this computer?"), tr("Everything you have open closes, so save your work first."),
        tr("Restart"),
        [self] {
            if (self && self->parts_.services && self->parts_.services->shell) self->parts_.services->shell->restartMac();
        },
        [] {});
}

void PopoverContentView::openWindow(VantryWindow window) {
    if (parts_.services && parts_.services->shell) parts_.services->shell->openWindow(window);
}

void PopoverContentView::exitCommand() {
    if (expanded_ && face_ == Phase::overview) {
        setExpanded(false);
        return;
    }
    if (parts_.model->phase() == Phase::freeing) return;
    if (parts_.model->popoverVisible && parts_.close) parts_.close();
}

void PopoverContentView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        exitCommand();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PopoverContentView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
    if (parts_.refreshBoard) parts_.refreshBoard();
    if (face_ == Phase::overview && parts_.noteSeen) parts_.noteSeen();
    rebuildBoard();
}

bool PopoverContentView::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest) scheduleFit();
    return QWidget::event(event);
}

void PopoverContentView::scheduleFit() {
    if (!fitTimer_.isActive()) fitTimer_.start();
}

void PopoverContentView::fitNow() {
    fitTimer_.stop();
    if (!faceWidget_) return;
    // Wrapped lines need the height the popover's width gives them.
    const int laidOut = faceWidget_->hasHeightForWidth() ? faceWidget_->heightForWidth(kWidth)
                                                         : faceWidget_->sizeHint().height();
    const int height = PopoverRoutes::fittedHeight(laidOut);
    if (parts_.fit) parts_.fit(height);
}

}  // namespace vantry
