#include "ui/views/WindowedRowColumn.h"

#include "ui/views/ChildSwap.h"
#include "ui/views/ScrollAreaWatch.h"

#include <QEvent>
#include <QScrollArea>

#include <algorithm>

namespace vantry {

WindowedRowColumn::WindowedRowColumn(int count, int rowHeight, MakeRow makeRow, QWidget* parent)
    : QWidget(parent), count_(std::max(0, count)), rowHeight_(std::max(1, rowHeight)), makeRow_(std::move(makeRow)) {
    // The content grew or shrank around the column (a card above opened or closed): it may sit elsewhere now.
    watch_ = new ScrollAreaWatch(this, [this] { refreshRows(); }, [this] { refreshAfterLayout(); });
    setFixedHeight(count_ * rowHeight_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize WindowedRowColumn::sizeHint() const { return {QWidget::sizeHint().width(), count_ * rowHeight_}; }

void WindowedRowColumn::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    watch_->update();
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
    QScrollArea* scrollArea = watch_->area();
    if (scrollArea ? !testAttribute(Qt::WA_Resized) : !isVisible()) return;
    int first = 0;
    int last = count_ - 1;
    if (scrollArea && count_ > 0) {
        const QWidget* viewport = scrollArea->viewport();
        const int viewTop = mapFrom(viewport, QPoint(0, 0)).y();
        const int viewBottom = viewTop + viewport->height();
        first = std::max(0, viewTop / rowHeight_ - kOverscan);
        last = std::min(count_ - 1, viewBottom / rowHeight_ + kOverscan);
    }
    for (auto it = live_.begin(); it != live_.end();) {
        if (it->first < first || it->first > last) {
            ChildSwap::retire(it->second);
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
            ChildSwap::retire(it->second);  // a row's own button may have asked
            it = live_.erase(it);
        } else {
            ++it;
        }
    }
    refreshRows();
}

}  // namespace vantry
