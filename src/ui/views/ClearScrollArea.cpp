#include "ui/views/ClearScrollArea.h"

#include "ui/views/KitScrollBar.h"

#include <QScrollBar>

#include <algorithm>

namespace vantry {

ClearScrollArea::ClearScrollArea(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    useKitScrollBars(this);
}

void ClearScrollArea::setHoldsContentWidth(bool holds) {
    holdsContentWidth_ = holds;
    updateGeometry();
}

QSize ClearScrollArea::minimumSizeHint() const {
    QSize least = QScrollArea::minimumSizeHint();
    const QWidget* content = widget();
    if (!content || !holdsContentWidth_) return least;
    int needs = std::max(content->minimumWidth(), content->minimumSizeHint().width());
    const QMargins frame = contentsMargins();
    needs += frame.left() + frame.right();
    // Room for the bar whenever it may show, so showing it cuts nothing.
    if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) needs += verticalScrollBar()->sizeHint().width();
    least.setWidth(std::max(least.width(), needs));
    return least;
}

bool ClearScrollArea::event(QEvent* event) {
    // The content's least width is this area's: the layouts around it hear of
    // a change. Asked before the event is handled: a deferred delete ends
    // this area inside the handling.
    const bool relays = holdsContentWidth_ && event->type() == QEvent::LayoutRequest;
    const bool handled = QScrollArea::event(event);
    if (relays) updateGeometry();
    return handled;
}

void ClearScrollArea::replaceContent(QWidget* content) {
    const int scrolled = verticalScrollBar()->value();
    if (QWidget* old = takeWidget()) old->deleteLater();
    setWidget(content);
    verticalScrollBar()->setValue(scrolled);
}

}  // namespace vantry
