#include "overview/views/BentoSection.h"

#include "model/OverviewArrangement.h"
#include "overview/BentoArranging.h"
#include "overview/BentoLayout.h"
#include "overview/MetricTile.h"
#include "overview/services/OverviewBoardState.h"
#include "overview/services/OverviewCardsState.h"
#include "overview/views/BentoCardCell.h"
#include "overview/views/BentoGridLayout.h"
#include "overview/views/BentoInk.h"
#include "overview/views/BentoLiftedCard.h"
#include "overview/views/BentoTrayArea.h"
#include "overview/views/BentoTrayChip.h"
#include "overview/views/BentoWidgetBack.h"
#include "overview/views/BentoWidgetView.h"
#include "ui/DesignTokens.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ChipFlow.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/GraphicsEffects.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/KitText.h"
#include "ui/views/LinkButton.h"
#include "ui/views/LoopEffect.h"
#include "ui/views/MotionScope.h"
#include "ui/views/PageSectionHeader.h"
#include "ui/views/SeenRefresh.h"
#include "ui/views/SymbolImage.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPathStroker>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace vantry {

using namespace bento;

namespace {

// The arrange button of the board's title row.
class ArrangeButton : public QAbstractButton, public AccessibleControl {
public:
    explicit ArrangeButton(QWidget* parent) : QAbstractButton(parent) {
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(30, 30);
        setFocusPolicy(Qt::TabFocus);
        syncTexts();
        connect(this, &QAbstractButton::toggled, this, [this] { syncTexts(); });
    }
    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QStringList accessibleActionNames() const override { return {QAccessibleActionInterface::pressAction()}; }
    void doAccessibleAction(const QString&) override { click(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (isChecked()) {
            painter.fillPath(ContinuousShape::roundedRect(box, 8), token(this, tokens::violet.at(0.16)));
        }
        const QColor ink = isChecked() ? token(this, tokens::violet) : token(this, tokens::inkBody);
        SymbolImage::paint(painter, QRectF(8, 8, 14, 14), "square.grid.2x2", ink);
    }

private:
    void syncTexts() {
        const QString text = isChecked() ? tr("Done arranging") : tr("Arrange widgets");
        setToolTip(text);
        setAccessibleName(text);
    }
};

// The small violet dot of new arrivals.
class Dot : public QWidget {
public:
    Dot(double side, QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(static_cast<int>(side), static_cast<int>(side));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(token(this, tokens::violet));
        painter.drawEllipse(QRectF(rect()));
    }
};

// What a card's cell does on the board: the board's actions, its arrangement's
// writers, its carry (in its own coordinates) and its menu.
BentoCardCellActions cellActionsOn(BentoSection& section) {
    BentoCardCellActions actions;
    actions.open = section.actions().open;
    actions.cardAction = section.actions().cardAction;
    actions.setFanMode = section.actions().setFanMode;
    actions.move = [&section](BentoWidget widget, bool right) { section.move(widget, right, section.shown()); };
    actions.takeOff = [&section](BentoWidget widget) { section.setOnPage(widget, false); };
    actions.toggleFlip = [&section](BentoWidget widget) { section.toggleFlip(widget); };
    actions.beginCarry = [&section](BentoWidget widget, QPointF grab, QSizeF size) {
        section.beginCarry(widget, false, grab, size);
    };
    actions.moveCarry = [&section](BentoWidget widget, QPointF pointer) {
        section.moveCarry(widget, section.mapFromGlobal(pointer));
    };
    actions.dropCarry = [&section](BentoWidget widget) { section.dropCarry(widget); };
    actions.resizeTravelled = [&section](BentoWidget widget, double distance) {
        section.resizeTravelled(widget, distance);
    };
    actions.resizeEnded = [&section] { section.resizeEnded(); };
    actions.nudgeSize = [&section](BentoWidget widget, int steps) { section.nudgeSize(widget, steps); };
    actions.makeMenu = [&section](BentoWidget widget, QWidget* parent) { return section.makeMenu(widget, false, parent); };
    return actions;
}

// What a chip of the tray does: goes back on the page, is carried, has its menu.
BentoTrayChipActions chipActionsOn(BentoSection& section) {
    BentoTrayChipActions actions;
    actions.putBack = [&section](BentoWidget widget) { section.setOnPage(widget, true); };
    actions.beginCarry = [&section](BentoWidget widget, QPointF grab, QSizeF size) {
        section.beginCarry(widget, true, grab, size);
    };
    actions.moveCarry = [&section](BentoWidget widget, QPointF pointer) {
        section.moveCarry(widget, section.mapFromGlobal(pointer));
    };
    actions.dropCarry = [&section](BentoWidget widget) { section.dropCarry(widget); };
    actions.makeMenu = [&section](BentoWidget widget, QWidget* parent) { return section.makeMenu(widget, true, parent); };
    return actions;
}

// What the back of the turned card reads and writes of the arrangement.
BentoWidgetBackActions backActionsOn(BentoSection& section) {
    BentoWidgetBackActions actions;
    actions.customised = [&section](BentoWidget widget) {
        const OverviewArrangement& arrangement = section.cards().arrangement();
        return arrangement.widgetSize.contains(widget) || arrangement.widgetGround.contains(widget);
    };
    actions.groundOf = [&section](BentoWidget widget) { return section.groundOf(widget); };
    actions.sizeOf = [&section](BentoWidget widget) { return section.sizeOf(widget); };
    actions.turnBack = [&section](BentoWidget widget) { section.toggleFlip(widget); };
    actions.setGround = [&section](BentoWidget widget, WidgetGround ground) { section.setGround(widget, ground); };
    actions.setSize = [&section](BentoWidget widget, WidgetSize size) { section.setSize(widget, size); };
    actions.reset = [&section](BentoWidget widget) { section.resetWidget(widget); };
    return actions;
}

}  // namespace

BentoSection::BentoSection(OverviewCardsState& cards, OverviewBoardState& board, BentoSectionActions actions,
                           QWidget* parent)
    : QWidget(parent), cards_(cards), cardsAlive_(&cards), board_(board), actions_(std::move(actions)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    header_ = new QWidget(this);
    auto* headRow = new QHBoxLayout(header_);
    headRow->setContentsMargins(2, 0, 2, 0);
    title_ = new PageSectionHeader(tr("Your computer today"), PageSectionRegister::page);
    headRow->addWidget(title_, 1);
    headRow->addSpacing(16);
    arrange_ = new ArrangeButton(header_);
    headRow->addWidget(arrange_);
    arrivalsDot_ = new Dot(6, arrange_);
    // Over the top-trailing corner, 2 in from it each way.
    arrivalsDot_->move(arrange_->width() - 6 - 2, 2);
    connect(arrange_, &QAbstractButton::clicked, this, [this] { setEditing(!editing()); });
    header_->setFixedHeight(static_cast<int>(kHeaderHeight));
    column->addWidget(header_);
    column->addSpacing(static_cast<int>(kHeaderGap));

    grid_ = new QWidget(this);
    gridLayout_ = new BentoGridLayout(grid_);
    column->addWidget(grid_);
    ghost_ = new BentoGhost(grid_);
    ghost_->hide();
    // Once the cards landed, a board held open closes to its rows. Queued:
    // the layout says so from inside its own geometry.
    connect(
        gridLayout_, &BentoGridLayout::settled, this,
        [this] {
            if (!refresh_->heldHeight() || gridLayout_->gliding()) return;
            refresh_->releaseHeldHeight();
            grid_->setFixedHeight(gridHeight(grid_->width()));
            updateGeometry();
            emit heightChanged();
        },
        Qt::QueuedConnection);

    trayArea_ = new TrayArea(this);
    trayArea_->setAccessibleName(tr("Cards taken off the page"));
    auto* trayColumn = new QVBoxLayout(trayArea_);
    trayColumn->setContentsMargins(12, 12 + 10, 12, 10);
    trayColumn->setSpacing(10);
    auto* trayHead = new QHBoxLayout;
    auto* trayTitle = new KitText(tr("OFF THIS PAGE"), FontSpec{11, FontWeight::regular, FontDesign::monospaced},
                                  Color(tokens::inkMuted), trayArea_);
    trayTitle->setTracking(0.88);
    trayHead->addWidget(trayTitle);
    trayHead->addStretch(1);
    auto* reset = new LinkButton(tr("Reset to default"), 12, FontWeight::regular, trayArea_);
    reset->setToolTip(tr("Puts every widget back to its original place, size and colour."));
    connect(reset, &QAbstractButton::clicked, this, [this] { resetBoard(); });
    resetLink_ = reset;
    trayHead->addWidget(reset);
    trayColumn->addLayout(trayHead);
    trayEmpty_ = new KitText(tr("Nothing put away. Every widget Vantry can draw is on the page."),
                             FontSpec{12, FontWeight::regular}, Color(tokens::inkMuted), trayArea_);
    trayEmpty_->setWraps(true);
    trayColumn->addWidget(trayEmpty_);
    chipArea_ = new QWidget(trayArea_);
    new ChipFlow(4, 4, chipArea_);
    trayColumn->addWidget(chipArea_);
    column->addSpacing(20);
    column->addWidget(trayArea_);
    column->addStretch(1);

    lifted_ = new LiftedCard(this);
    landing_ = new KitAnimation(this);
    refresh_ = std::make_unique<BentoRefresh>(BentoRefreshReach{
        .section = this,
        .cards = &cards_,
        .board = &board_,
        .lattice = [this] { return lattice(); },
        .editing = [this] { return editing(); },
        .sizeOf = [this](BentoWidget widget) { return sizeOf(widget); },
        .groundOf = [this](BentoWidget widget) { return groundOf(widget); },
        .carry = [this]() -> const BentoCarryState& { return carry_->state(); },
        .resizing = [this] { return carry_->resizing(); },
        .flipped = &flipped_,
        .cellActions = &cellActions_,
        .chipActions = &chipActions_,
        .backActions = &backActions_,
        .grid = grid_,
        .gridLayout = gridLayout_,
        .ghost = ghost_,
        .header = header_,
        .arrange = arrange_,
        .arrivalsDot = arrivalsDot_,
        .trayArea = trayArea_,
        .resetLink = resetLink_,
        .trayEmpty = trayEmpty_,
        .chipArea = chipArea_,
        .carrySpring = kCarrySpring,
        .settleSpring = kSettleSpring,
        .turnSpring = kTurnSpring,
    });
    carry_ = std::make_unique<BentoCarry>(BentoCarryReach{
        .section = this,
        .grid = grid_,
        .gridLayout = gridLayout_,
        .trayArea = trayArea_,
        .lifted = lifted_,
        .landing = landing_,
        .cards = &cards_,
        .lane = &lane_,
        .shown = &refresh_->shown(),
        .cardOf = [this](BentoWidget widget) { return refresh_->cardOf(widget); },
        .cell = [this](BentoWidget widget) { return cell(widget); },
        .chip = [this](BentoWidget widget) { return chip(widget); },
        .lattice = [this] { return lattice(); },
        .sizeOf = [this](BentoWidget widget) { return sizeOf(widget); },
        .groundOf = [this](BentoWidget widget) { return groundOf(widget); },
        .moveNextTo =
            [this](BentoWidget widget, BentoWidget nextTo) {
                write([&](OverviewArrangement& a) { OverviewArrangementStore::moveWidget(a, widget, nextTo); });
            },
        .setOnPage = [this](BentoWidget widget, bool onPage) { setOnPage(widget, onPage); },
        .setSize = [this](BentoWidget widget, WidgetSize size) { setSize(widget, size); },
        .refresh = [this] { refresh(); },
        .carrySpring = kCarrySpring,
        .settleSpring = kSettleSpring,
    });
    connect(landing_, &KitAnimation::valueChanged, this, [this](double progress) { carry_->land(progress); });
    // The carry ends once the card has landed.
    connect(landing_, &QAbstractAnimation::finished, this, [this] { endCarry(); });

    cellActions_ = cellActionsOn(*this);
    chipActions_ = chipActionsOn(*this);
    backActions_ = backActionsOn(*this);
    // The board comes every minute, thinned while the app rests: a window off
    // screen lays its cards out once it is seen.
    auto* boardSeen = new SeenRefresh(this, [this] { boardChanged(); });
    connect(&board_, &OverviewBoardState::boardChanged, boardSeen, &SeenRefresh::request);
    connect(&cards_, &OverviewCardsState::arrangementChanged, this, &BentoSection::refresh);
    arranging_ = new MotionScope(std::nullopt, cards_.editing() ? 1 : 0, this);
    connect(arranging_, &MotionScope::valueChanged, this, [this](double value) {
        for (const auto& [widget, cell] : refresh_->cells()) {
            if (cell) cell->setChromeOpacity(value);
        }
        GraphicsEffects::setOpacity(trayArea_, std::clamp(value, 0.0, 1.0));
    });
    connect(&cards_, &OverviewCardsState::editingChanged, this, [this] {
        // Leaving arranging mode turns the card back and ends any carry.
        if (!cards_.editing()) {
            flipped_.reset();
            endCarry();
        }
        refresh();
        // Entering it fades the chrome and the tray in; leaving is at once.
        if (cards_.editing() && !reduceMotion(this)) {
            arranging_->changeWith(0, std::nullopt);
            arranging_->changeWith(1, kArrangeSpring);
        } else {
            arranging_->changeWith(cards_.editing() ? 1 : 0, std::nullopt);
        }
    });
    refresh();
}

// MARK: The board as it reads

BentoLattice BentoSection::lattice() const {
    return BentoLattice(std::clamp(std::isfinite(lane_) ? lane_ : 0.0, 0.0, BentoLattice::kMaxLane));
}

bool BentoSection::editing() const { return cards_.editing(); }

BentoCardCell* BentoSection::cell(BentoWidget widget) const { return refresh_->cell(widget); }

BentoTrayChip* BentoSection::chip(BentoWidget widget) const { return refresh_->chip(widget); }

WidgetSize BentoSection::sizeOf(BentoWidget widget) const {
    return BentoArranging::effectiveSize(widget, cards_.arrangement().widgetSize);
}

WidgetGround BentoSection::groundOf(BentoWidget widget) const {
    return BentoArranging::effectiveGround(widget, cards_.arrangement().widgetGround);
}

// MARK: The arrangement's writers

void BentoSection::write(const std::function<void(OverviewArrangement&)>& change) {
    OverviewArrangement arrangement = cards_.arrangement();
    change(arrangement);
    cards_.setArrangement(std::move(arrangement));
}

void BentoSection::setOnPage(BentoWidget widget, bool onPage) {
    write([&](OverviewArrangement& a) { OverviewArrangementStore::setWidgetShown(a, widget, onPage); });
}

void BentoSection::setSize(BentoWidget widget, WidgetSize size) {
    write([&](OverviewArrangement& a) { OverviewArrangementStore::setWidgetSize(a, widget, size); });
}

void BentoSection::setGround(BentoWidget widget, WidgetGround ground) {
    write([&](OverviewArrangement& a) { OverviewArrangementStore::setWidgetGround(a, widget, ground); });
}

void BentoSection::resetWidget(BentoWidget widget) {
    write([&](OverviewArrangement& a) { OverviewArrangementStore::resetWidgetLook(a, widget); });
}

void BentoSection::resetBoard() {
    write([](OverviewArrangement& a) { OverviewArrangementStore::reset(a); });
    cards_.setBentoSession({});
}

void BentoSection::move(BentoWidget widget, bool right, const std::vector<BentoWidget>& shown) {
    write([&](OverviewArrangement& a) { OverviewArrangementStore::nudgeWidget(a, widget, right, shown); });
}

// MARK: The board drawn

void BentoSection::boardChanged() {
    if (!cardsAlive_) return;
    const OverviewBoardState::BoardChange& change = board_.lastChange();
    // While arranging, carrying or turning, the whole board follows.
    if (!change.cardsOnly || editing() || carry_->state().lifted || carry_->resizing() || flipped_) {
        refresh();
        return;
    }
    for (BentoWidget widget : change.cards) {
        if (BentoCardCell* shown = cell(widget)) shown->setReading(refresh_->card(widget));
    }
}

void BentoSection::refresh() {
    // At quit the window may outlive the model's states.
    if (!cardsAlive_) return;
    refresh_->build();
    grid_->setFixedHeight(gridHeight(grid_->width()));
    relayout();
    updateGeometry();
    emit heightChanged();
}

int BentoSection::gridHeight(int width) const {
    const int rows = static_cast<int>(std::ceil(BentoLattice::height(refresh_->rows(), lattice().unitFor(width))));
    return std::max(rows, refresh_->heldHeight());
}

void BentoSection::relayout() {
    if (auto* column = layout()) column->activate();
    carry_->placeLifted();
}

double BentoSection::liftedOpacity() const { return static_cast<const LiftedCard*>(lifted_)->opacity(); }

void BentoSection::setLane(double lane) {
    if (lane_ == lane) return;
    lane_ = lane;
    refresh();
}

void BentoSection::setEditing(bool editing) { cards_.setEditing(editing); }

void BentoSection::toggleFlip(BentoWidget widget) {
    flipped_ = flipped_ == widget ? std::nullopt : std::optional(widget);
    refresh();
}

QMenu* BentoSection::makeMenu(BentoWidget widget, bool inTray, QWidget* parent) {
    auto* menu = new QMenu(parent);
    if (const auto page = BentoArranging::pageFor(widget);
        page && domain(widget) && (!actions_.offersPage || actions_.offersPage(*page))) {
        const QString name = QString::fromUtf8(title(*domain(widget)));
        menu->addAction(tr("Open %1").arg(name), this, [this, page] {
            if (actions_.openPage) actions_.openPage(*page);
        });
        menu->addSeparator();
    }
    QMenu* sizeMenu = menu->addMenu(tr("Size"));
    const WidgetSize current = sizeOf(widget);
    for (WidgetSize size : sizes(widget)) {
        QAction* action = sizeMenu->addAction(tr(BentoArranging::sizeLabel(size)), this,
                                              [this, widget, size] { setSize(widget, size); });
        action->setCheckable(true);
        action->setChecked(size == current);
    }
    sizeMenu->setEnabled(!inTray);
    QMenu* groundMenu = menu->addMenu(tr("Ground"));
    const WidgetGround ground = groundOf(widget);
    for (const auto& [label, choice] :
         std::initializer_list<std::pair<const char*, WidgetGround>>{{"Paper", WidgetGround::paper},
                                                                    {"Ink", WidgetGround::ink}}) {
        QAction* action = groundMenu->addAction(tr(label), this, [this, widget, choice] { setGround(widget, choice); });
        action->setCheckable(true);
        action->setChecked(choice == ground);
    }
    groundMenu->setEnabled(!inTray);
    if (!inTray) menu->addAction(tr("Edit Widget…"), this, [this, widget] { toggleFlip(widget); });
    menu->addSeparator();
    const std::vector<BentoWidget> neighbours = inTray ? tray() : shown();
    QAction* left = menu->addAction(tr("Move Left"), this, [this, widget, neighbours] { move(widget, false, neighbours); });
    QAction* right =
        menu->addAction(tr("Move Right"), this, [this, widget, neighbours] { move(widget, true, neighbours); });
    left->setEnabled(!inTray && (neighbours.empty() || neighbours.front() != widget));
    right->setEnabled(!inTray && (neighbours.empty() || neighbours.back() != widget));
    menu->addSeparator();
    menu->addAction(inTray ? tr("Add to Overview") : tr("Take off this page"), this,
                    [this, widget, inTray] { setOnPage(widget, inTray); });
    return menu;
}

// MARK: The carry

void BentoSection::beginCarry(BentoWidget widget, bool fromTray, QPointF grab, QSizeF size) {
    carry_->begin(widget, fromTray, grab, size);
}

void BentoSection::moveCarry(BentoWidget widget, QPointF point) { carry_->move(widget, point); }

void BentoSection::dropCarry(BentoWidget widget) { carry_->drop(widget); }

void BentoSection::endCarry() { carry_->end(); }

void BentoSection::resizeTravelled(BentoWidget widget, double distance) { carry_->resizeTravelled(widget, distance); }

void BentoSection::resizeEnded() { carry_->resizeEnded(); }

void BentoSection::nudgeSize(BentoWidget widget, int steps) { carry_->nudgeSize(widget, steps); }

QSize BentoSection::sizeHint() const {
    const int width = static_cast<int>(std::ceil(lattice().lane));
    return {width, heightForWidth(width)};
}

int BentoSection::heightForWidth(int width) const {
    const BentoLattice grid = lattice();
    double height = 0;
    if (!shown().empty()) height += kHeaderHeight + kHeaderGap;
    height += std::max(BentoLattice::height(refresh_->rows(), grid.unitFor(width)),
                       static_cast<double>(refresh_->heldHeight()));
    if (editing()) {
        height += 20;
        height += trayArea_->layout()->hasHeightForWidth() ? trayArea_->layout()->totalHeightForWidth(width)
                                                            : trayArea_->sizeHint().height();
    }
    return static_cast<int>(std::ceil(height));
}

void BentoSection::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    grid_->setFixedHeight(gridHeight(grid_->width()));
}

void BentoSection::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (cardsAlive_) endCarry();
}

}  // namespace vantry
