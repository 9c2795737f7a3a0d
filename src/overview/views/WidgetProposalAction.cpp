/*
 * Runs a card's action from a click, a completed hold or an accessibility press, and shows which
 * of these states it is in. Mouse events go to the HoldGesture, whose callback is commit();
 * changes in holding come back through holdingChanged(), which starts the label's cross-fade. The
 * form is derived on demand from the progress flag and the hold rule, and refresh() brings the
 * accessible texts, cursor and shimmering label into line with it. Whatever alters the form or
 * label must therefore end in refresh().
 */
#include "overview/views/WidgetProposalAction.h"

#include "overview/views/WidgetCard.h"
#include "overview/views/WidgetFont.h"
#include "overview/views/WidgetTextLayout.h"
#include "ui/DesignTokens.h"
#include "ui/services/HoldToCommit.h"
#include "ui/views/CapturesPress.h"
#include "ui/views/HoldGesture.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionScope.h"
#include "ui/views/ShimmerText.h"

#include <QAccessibleActionInterface>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace vantry {

WidgetProposalAction::WidgetProposalAction(Labels labels, bool irreversible, std::optional<bool> holds, bool inProgress,
                                           std::optional<WidgetInk> fill, std::optional<WidgetInk> progressFill,
                                           double height, std::function<void()> action, QWidget* parent)
    : WidgetPart(false, parent, true),
      labels_(std::move(labels)),
      irreversible_(irreversible),
      holds_(holds),
      inProgress_(inProgress),
      fill_(fill),
      progressFill_(progressFill),
      height_(height),
      action_(std::move(action)),
      gesture_(new HoldGesture(this, [this] { commit(); })),
      swap_(new MotionScope(std::nullopt, 1, this)),
      capture_(new CapturesPress(this)) {
    AccessibleControl::installFactory();
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    connect(gesture_, &HoldGesture::holdingChanged, this, &WidgetProposalAction::holdingChanged);
    connect(swap_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
    // This runs last because it reads the label and form, which need the gesture and the fields
    // above.
    refresh();
}

WidgetProposalAction::~WidgetProposalAction() {
    // The gesture goes first: what the widget hears while it is torn down
    // must not reach a band already gone.
    delete gesture_;
}

HoldToCommit& WidgetProposalAction::hold() const {
    return gesture_->hold();
}

MotionScope& WidgetProposalAction::sweepScope() const {
    return gesture_->fill();
}

void WidgetProposalAction::setState(Labels labels, bool irreversible, bool inProgress) {
    labels_ = std::move(labels);
    irreversible_ = irreversible;
    // Only the step into progress drops the press. Other updates, including repeated ones while
    // the action runs, leave the gesture alone.
    if (inProgress && !inProgress_) gesture_->lose();
    inProgress_ = inProgress;
    refresh();
}

bool WidgetProposalAction::mustHold() const {
    // An explicit choice wins over the default: with holds_ set to false even an irreversible
    // action commits on a click.
    return holds_.value_or(irreversible_);
}

WidgetProposalAction::Form WidgetProposalAction::form() const {
    // Progress outranks the hold rule, which is how input stays blocked while the action runs.
    if (inProgress_) return Form::inProgress;
    return mustHold() ? Form::hold : Form::click;
}

// The optional labels fall back to the plain one, so a caller that gives only that shows the same
// text in all states.
QString WidgetProposalAction::shownLabel() const {
    if (inProgress_) return labels_.progressLabel.value_or(labels_.label);
    if (hold().holding()) return labels_.holdingLabel.value_or(labels_.label);
    return labels_.label;
}

double WidgetProposalAction::drawnProgress() const {
    return gesture_->drawnProgress();
}

QColor WidgetProposalAction::labelColor() const {
    return color(WidgetInk::ground());
}

void WidgetProposalAction::refresh() {
    setAccessibleName(shownLabel());
    setAccessibleDescription(form() == Form::hold ? HoldGesture::description() : QString());
    setCursor(form() == Form::inProgress ? Qt::ArrowCursor : Qt::PointingHandCursor);
    if (form() == Form::inProgress) {
        const Color ground(look().groundColor());
        // The ground is remembered so that paintEvent can tell when the card's ground has changed
        // since the shimmer was coloured.
        shimmerGround_ = look().groundColor();
        // The shimmer is made the first time the action runs, then hidden and reused, so its text
        // and both colours must be set again on later runs.
        if (!shimmer_) {
            shimmer_ = new ShimmerText(shownLabel(), ground.opacity(0.5), ground, FontSpec{15, FontWeight::semibold},
                                       this);
            shimmer_->setAttribute(Qt::WA_TransparentForMouseEvents);
            // One line across the band: a long label ("Emptying the Trash…"
            // at the largest text) shrinks a little rather than lose words.
            shimmer_->setMinimumScale(0.75);
        } else {
            shimmer_->setText(shownLabel());
            shimmer_->setColor(ground.opacity(0.5));
            shimmer_->setHighlight(ground);
        }
        shimmer_->show();
    } else if (shimmer_) {
        shimmer_->hide();
    }
    // A new text can change the shimmer's size hint without the band being resized, so it is
    // centred again here. The null event marks a call that did not come from Qt.
    resizeEvent(nullptr);
    update();
}

void WidgetProposalAction::resizeEvent(QResizeEvent* event) {
    // The base class may only be handed a real event; refresh() passes null.
    if (event) QWidget::resizeEvent(event);
    if (!shimmer_) return;
    const QRectF band = box();
    // The hint is capped at the band and then centred: a 120 by 20 hint in a 300 by 52 band lands
    // at 90, 16.
    const QSize hint = shimmer_->sizeHint().boundedTo(band.size().toSize());
    shimmer_->setGeometry(QRectF(band.center() - QPointF(hint.width() / 2.0, hint.height() / 2.0), hint).toRect());
}

QStringList WidgetProposalAction::accessibleActionNames() const {
    if (form() == Form::inProgress) return {};
    return {QAccessibleActionInterface::pressAction()};
}

void WidgetProposalAction::doAccessibleAction(const QString& action) {
    // Other action names are ignored, and so is a press that arrives while the action is running.
    if (action != QAccessibleActionInterface::pressAction() || form() == Form::inProgress) return;
    commit();
}

QAccessible::State WidgetProposalAction::accessibleState(QAccessible::State state) const {
    if (form() == Form::inProgress) state.busy = true;
    return state;
}

// The gesture and doAccessibleAction() both end here. The action must not be empty, since calling
// an empty std::function throws, and no member may be touched after it has run.
void WidgetProposalAction::commit() {
    const std::function<void()> run = action_;  // the action may take this band away
    run();
}

void WidgetProposalAction::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || form() == Form::inProgress) {
        // An ignored press travels on to the parent widget, so the card can still react to other
        // buttons.
        event->ignore();
        return;
    }
    gesture_->press(form() == Form::hold);
}

void WidgetProposalAction::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // A click ends over the band; a hold ends wherever the pointer is.
    gesture_->release(box().contains(event->position()));
}

void WidgetProposalAction::mouseMoveEvent(QMouseEvent*) {
    // The gesture reads the move; it goes no further up.
}

void WidgetProposalAction::keyPressEvent(QKeyEvent* event) {
    // No key commits, Space and Return included.
    event->ignore();
}

void WidgetProposalAction::holdingChanged(bool holding) {
    // This is the text being left behind: the plain label when a hold starts, the holding label
    // when it ends.
    swapFrom_ = holding ? labels_.label : labels_.holdingLabel.value_or(labels_.label);
    // The swap rests at 1 after an earlier change, so it is set back to 0 first; otherwise the
    // move to 1 would have nothing to animate. Reduce Motion goes to 1 without the spring.
    swap_->changeWith(0, std::nullopt);
    swap_->changeWith(1, environment().reduceMotion ? std::nullopt : std::optional(tokens::snapSpring));
    refresh();
}

void WidgetProposalAction::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    begin(painter);
    const QRectF band = box();
    const QColor face = color(fill_.value_or(WidgetInk::ink()));
    const QColor sweep = color(progressFill_.value_or(WidgetInk::accent()));
    // Only a band that must be held shows the sweep; in the other forms progress counts as 0.
    const double progress = mustHold() && form() == Form::hold ? drawnProgress() : 0;
    WidgetCard::paintCut(this, painter, [&](QPainter& into) {
        into.fillRect(band, face);
        if (progress > 0) into.fillRect(HoldGesture::swept(band, progress), sweep);
    });
    if (form() == Form::inProgress) {
        // The shimmering label is a view of its own; it takes the card's ground now.
        const ColorName ground = look().groundColor();
        // The ground can change without a call to refresh(). Comparing first keeps ordinary
        // repaints from setting the shimmer's colours again.
        if (shimmer_ && ground != shimmerGround_) {
            shimmerGround_ = ground;
            shimmer_->setColor(Color(ground).opacity(0.5));
            shimmer_->setHighlight(Color(ground));
        }
        // Going on would draw the plain label beneath the shimmering one.
        return;
    }

    const QColor ink = labelColor();
    auto label = [&](const QString& text, double opacity) {
        if (opacity <= 0) return;
        const WidgetTextLayout layout(text, WidgetFont::action(), WidgetTextLayout::Lines::wrapped, false, true);
        const QSizeF size = layout.size(band.width());
        painter.save();
        // The fade multiplies the opacity that begin() set instead of replacing it; save and
        // restore keep it from leaking into the next label.
        painter.setOpacity(painter.opacity() * opacity);
        painter.setPen(ink);
        layout.paint(painter, {band.left(), band.center().y() - size.height() / 2}, band.width());
        painter.restore();
    };
    const double swap = swap_->value();
    const QString shown = shownLabel();
    // At a swap of 0.25 the old text is drawn at 0.75 and the new one at 0.25. Equal texts are
    // drawn once at full strength, because two half-opaque copies would dip to 0.75. A spring that
    // overshoots 1 also counts as finished.
    if (swap < 1 && swapFrom_ != shown) label(swapFrom_, 1 - swap);
    label(shown, swap < 1 && swapFrom_ != shown ? swap : 1);
}

}  // namespace vantry
