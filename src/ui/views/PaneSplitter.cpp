/*
 * Turns pointer drags and accessibility steps into a new pane width, written through the binding
 * after clamping by the column. A press, its moves and its release run through dragTo and endDrag,
 * and startWidth_ marks the drag in between. That mark and the hover flag together decide the
 * line's target opacity, so each must change before the line is told to move. MotionScope then
 * animates the value and triggers the repaints.
 */
#include "ui/views/PaneSplitter.h"

#include "base/services/LocalizedText.h"
#include "ui/DesignTokens.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitLocale.h"
#include "ui/views/MotionScope.h"

#include <QAccessibleActionInterface>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

namespace vantry {

PaneSplitter::PaneSplitter(ColumnWidth column, Binding<double> width, Sizes sizes, QWidget* parent)
    : QWidget(parent),
      column_(std::move(column)),
      width_(std::move(width)),
      sizes_(sizes),
      line_(new MotionScope(tokens::hoverEase, 0, this)) {
    AccessibleControl::installFactory();
    setFixedWidth(kStripWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // Makes Qt send the HoverEnter and HoverLeave events that event() turns into the hover flag.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::SplitHCursor);
    connect(line_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
}

double PaneSplitter::lineOpacity() const { return line_->value(); }

void PaneSplitter::setHovering(bool hovering) {
    if (hovering == hovering_) return;
    hovering_ = hovering;
    line_->change(lineTarget(), KitEnvironment::of(this).reduceMotion);
}

void PaneSplitter::dragTo(double globalX) {
    // The first call of a drag, from the press, fixes the origin and shows the line at once.
    if (!startWidth_) {
        startWidth_ = width_.value();
        pressX_ = globalX;
        line_->changeWith(lineTarget(), std::nullopt);
    }
    const double dx = globalX - pressX_;
    // Measured from the drag's origin, not the last width, so clamping loses no pointer travel.
    // Starting at 240, a move 30 to the right gives 270 for a leading pane and 210 for a trailing
    // one.
    const double candidate = sizes_ == Sizes::leading ? *startWidth_ + dx : *startWidth_ - dx;
    width_.write(column_.clamped(candidate));
}

void PaneSplitter::endDrag() {
    // Release, lost grab and hiding may follow one another; only the first finds a drag, so the
    // width is stored once.
    if (!startWidth_) return;
    startWidth_.reset();
    column_.persist(width_.value());
    // The line follows the hover state again, without a fade of its own.
    line_->changeWith(lineTarget(), std::nullopt);
}

void PaneSplitter::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    dragTo(event->globalPosition().x());
}

void PaneSplitter::mouseMoveEvent(QMouseEvent* event) {
    // A move event has no button of its own, so the held buttons are tested.
    if (!(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
    dragTo(event->globalPosition().x());
}

void PaneSplitter::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    endDrag();
}

bool PaneSplitter::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::HoverEnter: setHovering(true); break;
        case QEvent::HoverLeave: setHovering(false); break;
        // A drag the window lost (grab taken, window hidden) still ends and stores.
        case QEvent::UngrabMouse:
        case QEvent::Hide: endDrag(); break;
        default: break;
    }
    return QWidget::event(event);
}

QString PaneSplitter::accessibleLabel() const { return QString::fromStdString(localizedText("Column width")); }

QString PaneSplitter::accessibleValue() const {
    return digitQLocale().toString(width_.value(), 'g', QLocale::FloatingPointShortest);
}

QStringList PaneSplitter::accessibleActionNames() const {
    return {QAccessibleActionInterface::increaseAction(), QAccessibleActionInterface::decreaseAction()};
}

void PaneSplitter::doAccessibleAction(const QString& action) {
    if (action == QAccessibleActionInterface::increaseAction()) {
        width_.write(column_.clamped(width_.value() + kAccessibilityStep));
    } else if (action == QAccessibleActionInterface::decreaseAction()) {
        width_.write(column_.clamped(width_.value() - kAccessibilityStep));
    }
    // A step involves no drag, so endDrag would not store it.
    column_.persist(width_.value());
}

void PaneSplitter::paintEvent(QPaintEvent*) {
    const double opacity = line_->value();
    if (opacity <= 0) return;
    const ViewEnvironment environment = KitEnvironment::of(this);
    const ColorToken ink = environment.increaseContrast ? tokens::inkSecondary : tokens::hairline;
    QPainter painter(this);
    // In a strip 8 wide the line falls at x = 3.
    painter.fillRect(QRect((width() - 1) / 2, 0, 1, height()), toQColor(environment.color(ink.at(opacity))));
}

}  // namespace vantry
