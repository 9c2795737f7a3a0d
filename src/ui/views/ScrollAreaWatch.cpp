#include "ui/views/ScrollAreaWatch.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace vantry {

ScrollAreaWatch::ScrollAreaWatch(QWidget* widget, std::function<void()> changed, std::function<void()> contentResized)
    : QObject(widget), widget_(widget), changed_(std::move(changed)), contentResized_(std::move(contentResized)) {
    widget_->installEventFilter(this);
}

QScrollArea* ScrollAreaWatch::area() const {
    // An ancestor can take the widget out of the area (a scroll area's
    // takeWidget) without the widget hearing of it: the area is its own only
    // while its viewport still holds the widget.
    auto* found = qobject_cast<QScrollArea*>(area_.data());
    if (!found || !found->viewport()->isAncestorOf(widget_)) return nullptr;
    return found;
}

void ScrollAreaWatch::areaChanged() {
    if (!area()) update();
    if (changed_) changed_();
}

void ScrollAreaWatch::update() {
    QScrollArea* found = nullptr;
    for (QWidget* up = widget_->parentWidget(); up && !found; up = up->parentWidget()) {
        found = qobject_cast<QScrollArea*>(up);
    }
    QWidget* content = found ? found->widget() : nullptr;
    if (found == area_.data() && content == content_) return;
    if (auto* old = qobject_cast<QScrollArea*>(area_.data())) old->verticalScrollBar()->disconnect(this);
    if (viewport_) viewport_->removeEventFilter(this);
    if (content_) content_->removeEventFilter(this);
    area_ = found;
    viewport_ = found ? found->viewport() : nullptr;
    content_ = content;
    if (found) {
        connect(found->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { areaChanged(); });
        viewport_->installEventFilter(this);
    }
    if (content_ && contentResized_) content_->installEventFilter(this);
}

bool ScrollAreaWatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget_ && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)) {
        update();
        if (changed_) changed_();
    } else if (viewport_ && watched == viewport_.data() && event->type() == QEvent::Resize) {
        areaChanged();
    } else if (content_ && watched == content_ && event->type() == QEvent::Resize) {
        if (contentResized_) contentResized_();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vantry
