#include "ui/views/WindowedRowColumn.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace vantry {

WindowedRowColumn::WindowedRowColumn(int count, int rowHeight, MakeRow makeRow, QWidget* parent)
    : QWidget(parent), count_(std::max(0, count)), rowHeight_(std::max(1, rowHeight)), makeRow_(std::move(makeRow)) {
    setFixedHeight(count_ * rowHeight_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize WindowedRowColumn::sizeHint() const { return {QWidget::sizeHint().width(), count_ * rowHeight_}; }

bool WindowedRowColumn::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        watchScrollArea();
        refreshRows();
    }
    return QWidget::event(event);
}

void WindowedRowColumn::watchScrollArea() {
    QScrollArea* found = nullptr;
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            found = area;
            break;
        }
    }
    if (found == scrollArea_) return;
    if (scrollArea_) {
        scrollArea_->verticalScrollBar()->disconnect(this);
        scrollArea_->viewport()->removeEventFilter(this);
    }
    if (content_) content_->removeEventFilter(this);
    scrollArea_ = found;
    content_ = nullptr;
    if (!scrollArea_) return;
    connect(scrollArea_->verticalScrollBar(), &QScrollBar::valueChanged, this, &WindowedRowColumn::refreshRows);
    scrollArea_->viewport()->installEventFilter(this);
    content_ = scrollArea_->widget();
    if (content_) content_->installEventFilter(this);
}

bool WindowedRowColumn::eventFilter(QObject* watched, QEvent* event) {
    if (scrollArea_ && watched == scrollArea_->viewport() && event->type() == QEvent::Resize) refreshRows();
    // The content grew or shrank around the column (a card above opened or closed).
    if (content_ && watched == content_ && event->type() == QEvent::Resize) refreshAfterLayout();
    return QWidget::eventFilter(watched, event);
}

void WindowedRowColumn::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    watchScrollArea();
    refreshAfterLayout();
}

void WindowedRowColumn::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    refreshAfterLayout();
}

void WindowedRowColumn::refreshAfterLayout() {
    // Hidden, the geometry arrives settled, just before a render.
    if (!isVisible()) {
        refreshRows();
        return;
    }
    // Shown, it arrives in the middle of a layout pass, where the column may pass places it never
    // settles in: make the rows once the pass is over. A queued call runs before the repaint, which
    // is posted at a lower priority.
    if (refreshQueued_) return;
    refreshQueued_ = true;
    QMetaObject::invokeMethod(this, [this] {
        refreshQueued_ = false;
        refreshRows();
    }, Qt::QueuedConnection);
}

void WindowedRowColumn::refreshRows() {
    // Until a layout has placed it in a scroll area, or it shows without one, the column cannot tell
    // which rows would show.
    if (scrollArea_ ? !testAttribute(Qt::WA_Resized) : !isVisible()) return;
    int first = 0;
    int last = count_ - 1;
    if (scrollArea_ && count_ > 0) {
        const QWidget* viewport = scrollArea_->viewport();
        const int viewTop = mapFrom(viewport, QPoint(0, 0)).y();
        const int viewBottom = viewTop + viewport->height();
        first = std::max(0, viewTop / rowHeight_ - kOverscan);
        last = std::min(count_ - 1, viewBottom / rowHeight_ + kOverscan);
    }
    for (auto it = live_.begin(); it != live_.end();) {
        if (it->first < first || it->first > last) {
            delete it->second;
            it = live_.erase(it);
        } else {
            ++it;
        }
    }
    for (int index = first; index <= last; ++index) {
        QWidget*& row = live_[index];
        if (!row) {
            row = makeRow_ ? makeRow_(index) : nullptr;
            if (!row) row = new QWidget;
            row->setParent(this);
        }
        const QRect place(0, index * rowHeight_, width(), rowHeight_);
        if (row->geometry() != place) row->setGeometry(place);
        if (row->isHidden()) row->show();
    }
}

void WindowedRowColumn::remakeRows(const std::function<bool(int index, QWidget* row)>& stale) {
    for (auto it = live_.begin(); it != live_.end();) {
        if (!stale || stale(it->first, it->second)) {
            delete it->second;
            it = live_.erase(it);
        } else {
            ++it;
        }
    }
    refreshRows();
}

}  // namespace vantry
