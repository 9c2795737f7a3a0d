/*
 * Hosts one item's content widget inside padding, paints the selection highlight and focus mark
 * behind it, and turns mouse and accessibility input into signals. The owner hands in content and
 * state separately, in either order, and both paths apply the selecting flag to the content. State
 * drives the cursor, the accessibility answers and the highlight's target, while the animated
 * value triggers the repaints. The frame never changes the selection itself: it emits a click and
 * shows whatever state it is given next.
 */
#include "ui/views/CollectionItemFrame.h"

#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionScope.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

namespace vantry {

CollectionItemFrame::CollectionItemFrame(const QString& id, QWidget* parent)
    : QWidget(parent), id_(id), highlight_(new MotionScope(tokens::quickSpring, 0, this)) {
    AccessibleControl::installFactory();
    connect(highlight_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
}

// Passing the current widget again keeps it and only updates the padding; null leaves the frame
// empty.
void CollectionItemFrame::setContent(QWidget* content, QMargins padding) {
    if (content_ && content_ != content) {
        content_->hide();
        // Deferred deletion lets a handler of the old content that is still running finish first.
        content_->deleteLater();
    }
    content_ = content;
    padding_ = padding;
    if (content_) {
        content_->setParent(this);
        content_->setAttribute(Qt::WA_TransparentForMouseEvents, state_.selecting);
        // Reparenting hides a widget, so it has to be shown again.
        content_->show();
    }
    layoutContent();
}

void CollectionItemFrame::setState(const State& state, bool animated) {
    // Compared before state_ is overwritten, or the change would be lost.
    const bool selectionChanged = state.selected != state_.selected;
    state_ = state;
    // While selecting, the mouse passes through the content and its children, so a click anywhere
    // lands on the frame.
    if (content_) content_->setAttribute(Qt::WA_TransparentForMouseEvents, state_.selecting);
    setCursor(state_.selecting || state_.opens ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setAccessibleDescription(state_.selecting ? selectionHint(state_.selected) : QString());
    const double target = state_.selected ? 1 : 0;
    if (animated) {
        highlight_->change(target, KitEnvironment::of(this).reduceMotion);
    } else {
        highlight_->changeWith(target, std::nullopt);
    }
    if (selectionChanged) {
        QAccessible::State changed;
        // In this event a set bit means that the flag changed, not that it is now on, so it is
        // true for deselection too.
        changed.selected = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
    update();
}

double CollectionItemFrame::highlightOpacity() const {
    return highlight_->value();
}

void CollectionItemFrame::setFocusMark(bool marked) {
    if (focusMark_ == marked) return;
    focusMark_ = marked;
    update();
}

QString CollectionItemFrame::selectedValue(bool selected) {
    return selected ? tr("Selected") : tr("Not selected");
}

QString CollectionItemFrame::selectionHint(bool selected) {
    return selected ? tr("Removes it from the selection") : tr("Adds it to the selection");
}

// Selecting wins over opening: an item with a destination is a button in selection mode and a link
// outside it.
QAccessible::Role CollectionItemFrame::accessibleRole() const {
    if (state_.selecting) return QAccessible::Button;
    return state_.opens ? QAccessible::Link : QAccessible::Grouping;
}

QString CollectionItemFrame::accessibleLabel() const {
    // A link to the item and a toggle of it both go by the item's name.
    return state_.selecting || state_.opens ? state_.rowLabel : QString();
}

QString CollectionItemFrame::accessibleValue() const {
    return state_.selecting ? selectedValue(state_.selected) : QString();
}

QStringList CollectionItemFrame::accessibleActionNames() const {
    if (state_.selecting || state_.opens) return {QAccessibleActionInterface::pressAction()};
    return {};
}

void CollectionItemFrame::doAccessibleAction(const QString& action) {
    if (action == QAccessibleActionInterface::pressAction()) emit clicked();
}

QAccessible::State CollectionItemFrame::accessibleState(QAccessible::State state) const {
    state.selectable = state_.selecting;
    state.selected = state_.selecting && state_.selected;
    return state;
}

// A 200 by 44 frame with padding 8 on every side gives the content 184 by 28.
void CollectionItemFrame::layoutContent() {
    if (content_) content_->setGeometry(rect().marginsRemoved(padding_));
}

void CollectionItemFrame::resizeEvent(QResizeEvent*) {
    layoutContent();
}

void CollectionItemFrame::paintEvent(QPaintEvent*) {
    const double opacity = highlight_->value();
    if (opacity <= 0 && !focusMark_) return;
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape(rect());
    if (opacity > 0) {
        // The animated value scales the tint: halfway, at 0.5, the alpha is 0.06.
        painter.fillPath(ContinuousShape::roundedRect(shape, kHighlightRadius),
                         toQColor(environment.color(tokens::brand2.at(0.12 * opacity))));
    }
    if (focusMark_) {
        // The pen reaches 1 to either side of its path, so the inset keeps the mark clear of the
        // widget's clipped edge.
        painter.strokePath(ContinuousShape::insetRoundedRect(shape, kHighlightRadius, 2),
                           QPen(toQColor(environment.color(tokens::brand2)), 2));
    }
}

void CollectionItemFrame::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // Other buttons are left to the parent widget.
        event->ignore();
        return;
    }
    pressed_ = true;
    event->accept();
}

void CollectionItemFrame::mouseReleaseEvent(QMouseEvent* event) {
    // A press that is dragged off the frame and released outside does not click.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (!click) return;
    event->accept();
    emit clicked();
}

void CollectionItemFrame::contextMenuEvent(QContextMenuEvent* event) {
    emit menuRequested(event->globalPos());
    event->accept();
}

}  // namespace vantry
