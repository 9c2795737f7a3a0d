/*
 * Shows one card of the board and turns mouse, keyboard and accessibility input into calls on the
 * actions it was given. setCard is where state comes in: it compares the new inputs with the last
 * ones, then passes them to the front, the chrome, the focus policy and the opacity. Outside
 * arranging, a press followed by a release over the card opens it; while arranging, the same press
 * can grow into a carry of begin, move and drop. A carry ends by release, by hiding or by the
 * window losing activation, and carrying_ makes sure that it is dropped once.
 */
#include "overview/views/BentoCardCell.h"

#include "model/OverviewArrangement.h"
#include "overview/BentoArranging.h"
#include "overview/BentoLayout.h"
#include "overview/MetricTile.h"
#include "overview/services/OverviewBoardState.h"
#include "overview/services/OverviewCardsState.h"
#include "overview/views/BentoGridLayout.h"
#include "overview/views/BentoInk.h"
#include "overview/views/BentoResizeGrip.h"
#include "overview/views/BentoRoundButton.h"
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

// The violet outline of a card while the board is arranged: it breathes
// between full and 38 % opacity and between scale 1 and 1.018 (still under
// Reduce Motion). The widget reaches kBleed beyond the card so the swell is
// not cut.
class ChromeOutline : public QWidget {
public:
    static constexpr int kBleed = 4;
    explicit ChromeOutline(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        pulse_ = new LivePulse(this, 0.38, 1.018, LoopEffect::Target::ownerPaints);
        connect(pulse_, &LoopEffect::lookChanged, this, qOverload<>(&QWidget::update));
    }
    const LivePulse& pulse() const { return *pulse_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const EffectLook look = pulse_->look();
        const QRectF card = QRectF(rect()).adjusted(kBleed, kBleed, -kBleed, -kBleed);
        painter.setOpacity(look.opacity);
        // Moving the origin to the card's centre and back makes the scale swell evenly on all
        // sides; scaling about the corner would push the outline right and down.
        painter.translate(card.center());
        painter.scale(look.scale, look.scale);
        painter.translate(-card.center());
        QPen pen(token(this, tokens::violet.at(0.9)), 2.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.drawPath(ContinuousShape::insetRoundedRect(card, kCorner, 2.5));
    }

private:
    LivePulse* pulse_;
};

}  // namespace

// The actions open, cardAction and setFanMode may be empty and are tested before use. The others
// are called untested, and an empty std::function throws when called, so the board has to fill
// them in.
BentoCardCell::BentoCardCell(BentoCardCellActions actions, const BentoCard& card, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)), card_(card) {
    // Copied into the callbacks of the buttons and the grip, which go on naming this widget
    // whatever setCard brings later. A cell therefore has to stay with one widget. The card's own
    // action instead reads card_ when it fires and so gets the latest reading.
    const BentoWidget widget = card.widget;
    // Becomes null when the cell is destroyed, so a callback that fires after that does nothing.
    QPointer<BentoCardCell> self(this);
    front_ = new BentoWidgetView(
        {card, WidgetGround::paper, {1, 1}, false},
        [self] {
            if (self && self->actions_.cardAction) self->actions_.cardAction(self->card_);
        },
        [self](FanMode mode) {
            if (self && self->actions_.setFanMode) self->actions_.setFanMode(mode);
        },
        this);
    outline_ = new ChromeOutline(this);
    remove_ = new BentoRoundButton("minus", tr("Take off this page"), this);
    edit_ = new BentoRoundButton("ellipsis", tr("Edit widget"), this);
    grip_ = new BentoResizeGrip({[self, widget](double distance) {
                                     if (self) self->actions_.resizeTravelled(widget, distance);
                                 },
                                 [self] {
                                     if (self) self->actions_.resizeEnded();
                                 },
                                 [self, widget](int steps) {
                                     if (self) self->actions_.nudgeSize(widget, steps);
                                 }},
                                this);
    connect(remove_, &QAbstractButton::clicked, this, [this, widget] { actions_.takeOff(widget); });
    connect(edit_, &QAbstractButton::clicked, this, [this, widget] { actions_.toggleFlip(widget); });
    // The chrome stays hidden until a setCard with editing on and lifted off shows it.
    for (QWidget* chrome : std::initializer_list<QWidget*>{outline_, remove_, edit_, grip_}) chrome->hide();
    setFocusPolicy(Qt::StrongFocus);
}

void BentoCardCell::setCard(const BentoCard& card, WidgetGround ground, WidgetSize size, BentoSpan span, bool editing,
                            bool flipped, bool lifted) {
    // All inputs are kept together for one comparison. An input added to setCard belongs in
    // SetWith and in the readingOnly test too, or a change in it would be missed.
    SetWith inputs{card, ground, size, span, editing, flipped, lifted};
    if (setWith_ == inputs) return;
    // A new reading alone is the front's to draw: the chrome, the focus and the
    // cell's own paint stay as they are, so only the pieces that changed repaint.
    const bool readingOnly = setWith_ && setWith_->ground == ground && setWith_->size == size &&
                             setWith_->span == span && setWith_->editing == editing && setWith_->flipped == flipped &&
                             setWith_->lifted == lifted;
    setWith_ = std::move(inputs);
    card_ = card;
    if (readingOnly) {
        front_->setFront({card, ground, span, editing});
        return;
    }
    // Read before flipped_ is overwritten, as the focus step further down needs the old value.
    const bool wasFlipped = flipped_;
    editing_ = editing;
    flipped_ = flipped;
    lifted_ = lifted;
    front_->setFront({card, ground, span, editing});
    // With the front transparent to the mouse, presses land on the cell itself, which can then
    // start a carry even where the front has controls of its own.
    front_->setAttribute(Qt::WA_TransparentForMouseEvents, editing || flipped);
    const bool paper = ground == WidgetGround::paper;
    remove_->setPaper(paper);
    edit_->setPaper(paper);
    grip_->setPaper(paper);
    grip_->setSizeValue(size);
    for (QWidget* chrome : std::initializer_list<QWidget*>{outline_, remove_, edit_, grip_}) {
        chrome->setVisible(editing && !lifted);
    }
    setFocusPolicy(editing ? Qt::NoFocus : Qt::StrongFocus);
    setCursor(editing ? Qt::OpenHandCursor : Qt::ArrowCursor);
    // A turned cell takes no mouse events at all, its children included; they go to what lies
    // beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents, flipped);
    GraphicsEffects::setOpacity(front_, flipped ? 0.45 : 1.0);
    // A lifted card turns fully transparent but is not hidden. Hiding it would run hideEvent, and
    // with it endLift, which would drop the card in the middle of the carry.
    GraphicsEffects::setOpacity(this, lifted ? 0.0 : 1.0);
    // A press begun before arranging started must not leave the card shrunk.
    if (editing) setPressed(false);
    // The focus comes back to the card when its back is put away.
    if (wasFlipped && !flipped && !editing) setFocus(Qt::OtherFocusReason);
    layOutChildren();
    update();
}

void BentoCardCell::setReading(const BentoCard& card) {
    // Before the first setCard there is no ground, size or span to reuse, so the reading is
    // ignored.
    if (!setWith_) return;
    setCard(card, setWith_->ground, setWith_->size, setWith_->span, setWith_->editing, setWith_->flipped,
            setWith_->lifted);
}

void BentoCardCell::setChromeOpacity(double opacity) {
    // This fades the chrome and does not decide whether it is shown; visibility is set in setCard.
    for (QWidget* chrome : std::initializer_list<QWidget*>{outline_, remove_, edit_, grip_}) {
        GraphicsEffects::setOpacity(chrome, std::clamp(opacity, 0.0, 1.0));
    }
}

QString BentoCardCell::accessibleLabel() const {
    // The function needs its namespace here, because the local variable of the same name already
    // hides it in its own initializer.
    const QString title = QString::fromUtf8(vantry::title(card_.widget));
    const auto name = BentoWidgetView::contentName(card_);
    // A reading that equals the title apart from case is left out, so that a card titled "Fan" and
    // reading "fan" is spoken once.
    if (!name || name->empty() || QString::fromStdString(*name).compare(title, Qt::CaseInsensitive) == 0) return title;
    return title + QStringLiteral(", ") + QString::fromStdString(*name);
}

QStringList BentoCardCell::accessibleActionNames() const {
    // doAccessibleAction recognises an action by comparing these same translated texts, so a
    // wording changed here has to change there as well.
    return {QAccessibleActionInterface::pressAction(), tr("Move Left"), tr("Move Right"), tr("Take off")};
}

void BentoCardCell::doAccessibleAction(const QString& action) {
    const BentoWidget widget = card_.widget;
    if (action == QAccessibleActionInterface::pressAction()) {
        // Pressing does nothing while the board is arranged, as with the mouse and the keys; the
        // other three actions work in both states.
        if (!editing_ && actions_.open) actions_.open(widget);
    } else if (action == tr("Move Left")) {
        actions_.move(widget, false);
    } else if (action == tr("Move Right")) {
        actions_.move(widget, true);
    } else if (action == tr("Take off")) {
        actions_.takeOff(widget);
    }
}

void BentoCardCell::setPressed(bool pressed) {
    if (pressed_ == pressed) return;
    pressed_ = pressed;
    layOutChildren();
}

void BentoCardCell::layOutChildren() {
    QRectF frame = QRectF(rect());
    // A held card shrinks to 98.5 % about its centre; not under Reduce Motion.
    if (pressed_ && !reduceMotion(this)) {
        // Taking 0.75 % off each side leaves 98.5 %: a card 200 wide loses 1.5 left and right and
        // becomes 197 before rounding to whole pixels.
        const double dx = frame.width() * 0.0075;
        const double dy = frame.height() * 0.0075;
        frame = frame.adjusted(dx, dy, -dx, -dy);
    }
    front_->setGeometry(frame.toRect());
    outline_->setGeometry(rect().adjusted(-ChromeOutline::kBleed, -ChromeOutline::kBleed, ChromeOutline::kBleed,
                                          ChromeOutline::kBleed));
    remove_->move(0, 0);
    edit_->move(width() - edit_->width(), 0);
    grip_->move(width() - grip_->width(), height() - grip_->height());
    // The outline is raised first and the controls after it, so they end up above both the front
    // and the outline.
    outline_->raise();
    remove_->raise();
    edit_->raise();
    grip_->raise();
}

void BentoCardCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOutChildren();
}

void BentoCardCell::mousePressEvent(QMouseEvent* event) {
    // Other buttons leave pressAt_ unset, so a drag with them cannot lift the card.
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Kept in screen coordinates, so the travel is measured rightly even if the cell itself moves
    // on the board meanwhile.
    pressAt_ = event->globalPosition().toPoint();
    if (!editing_) setPressed(true);
}

void BentoCardCell::mouseMoveEvent(QMouseEvent* event) {
    if (!pressAt_ || !editing_ || !(event->buttons() & Qt::LeftButton)) return;
    const QPointF global = event->globalPosition();
    if (!carrying_) {
        const QPointF travel = global - QPointF(*pressAt_);
        // Straight-line travel counts: with a lift distance of 4, going 3 right and 2 down (about
        // 3.6) stays a press, while 3 and 3 (about 4.2) lifts the card.
        if (std::hypot(travel.x(), travel.y()) < BentoArranging::kLiftDistance) return;
        // Set before the board is told, so the lift is reported once per carry. The same event
        // then goes on to moveCarry, which gives the carry its first pointer position.
        carrying_ = true;
        setCursor(Qt::ClosedHandCursor);
        actions_.beginCarry(card_.widget, QPointF(mapFromGlobal(*pressAt_)), QSizeF(size()));
    }
    actions_.moveCarry(card_.widget, global);
}

void BentoCardCell::mouseReleaseEvent(QMouseEvent* event) {
    // Remembered before setPressed clears it, since the test for opening further down depends on
    // it.
    const bool wasPressed = pressed_;
    pressAt_.reset();
    setPressed(false);
    if (carrying_) {
        // Cleared before dropCarry, so if the drop hides this cell, endLift finds no carry and
        // does not drop again.
        carrying_ = false;
        setCursor(editing_ ? Qt::OpenHandCursor : Qt::ArrowCursor);
        actions_.dropCarry(card_.widget);
        return;
    }
    // A press released over the card opens it; one that moved off does not.
    if (!editing_ && wasPressed && rect().contains(event->position().toPoint()) && actions_.open) {
        actions_.open(card_.widget);
    }
}

// Ends a press or carry that will get no normal release. Calling it twice does no harm: the second
// call finds carrying_ false and returns before the drop.
void BentoCardCell::endLift() {
    pressAt_.reset();
    setPressed(false);
    if (!carrying_) return;
    carrying_ = false;
    unsetCursor();
    actions_.dropCarry(card_.widget);
}

void BentoCardCell::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    endLift();
}

void BentoCardCell::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A window that loses the pointer ends the carry once.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) endLift();
}

void BentoCardCell::keyPressEvent(QKeyEvent* event) {
    // Return is the main key and Enter the one on the keypad. While arranging, these keys go to
    // the base class like any other.
    if (!editing_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        if (actions_.open) actions_.open(card_.widget);
        return;
    }
    QWidget::keyPressEvent(event);
}

void BentoCardCell::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = actions_.makeMenu(card_.widget, this);
    // popup returns at once while the menu is still open, so the menu deletes itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

}  // namespace vantry
