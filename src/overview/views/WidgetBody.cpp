#include "overview/views/WidgetBody.h"

#include "overview/StackLayout.h"
#include "overview/views/WidgetCard.h"
#include "overview/views/WidgetPart.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/KitEnvironment.h"

#include <QEvent>

#include <algorithm>

namespace vantry {

WidgetBody::WidgetBody(bool exposesChildren, QWidget* parent) : QWidget(parent), exposesChildren_(exposesChildren) {
    AccessibleControl::installFactory();
}

WidgetCardLook WidgetBody::look() const {
    return WidgetCard::lookFor(this);
}

ViewEnvironment WidgetBody::environment() const {
    return KitEnvironment::of(this);
}

QRectF WidgetBody::inside() const {
    return QRectF(rect()).adjusted(kInset, kInset, -kInset, -kInset);
}

void WidgetBody::setSpoken(const QString& label, const QString& value) {
    spokenLabel_ = label;
    spokenValue_ = value;
    setAccessibleName(label);
}

void WidgetBody::dropMade() {
    for (QWidget* made : made_) ChildSwap::retire(made);
    made_.clear();
}

QSizeF WidgetBody::measure(const QWidget* piece, double width) {
    if (auto* part = qobject_cast<const WidgetPart*>(piece)) return part->sizeFor(width);
    return QSizeF(piece->sizeHint());
}

void WidgetBody::put(QWidget* piece, QPointF origin, double width) {
    if (auto* part = qobject_cast<WidgetPart*>(piece)) {
        part->place(origin, width);
        return;
    }
    piece->setGeometry(QRectF(origin, QSizeF(piece->sizeHint())).toRect());
}

std::vector<double> WidgetBody::layColumn(const std::vector<Item>& items, const QRectF& area, double spacing) {
    std::vector<StackChild> axis;
    for (const Item& item : items) {
        if (item.spacer) {
            axis.push_back(StackChild::spacer(item.before));
        } else if (item.frame) {
            axis.push_back(StackChild::spacer(0));
        } else {
            const double width = area.width() - item.leading - item.trailing;
            const double height = item.height ? *item.height : measure(item.piece, width).height();
            axis.push_back(StackChild::fixed(height, item.before, item.after));
        }
    }
    const auto placed = layoutStack(axis, area.height(), spacing);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (item.spacer || !item.piece) continue;
        const double width = area.width() - item.leading - item.trailing;
        const QSizeF size = measure(item.piece, width);
        double x = area.left() + item.leading;
        if (item.align & Qt::AlignHCenter) x += (width - size.width()) / 2;
        if (item.align & Qt::AlignRight) x += width - size.width();
        double y = area.top() + placed[i].start;
        // A frame centres its piece in the room it got; a fixed height holds it at its bottom.
        if (item.frame) y += (placed[i].length - size.height()) / 2;
        if (item.height) y += *item.height - size.height();
        put(item.piece, {x, y}, width);
    }
    std::vector<double> starts;
    for (const StackSlot& slot : placed) starts.push_back(area.top() + slot.start);
    return starts;
}

double WidgetBody::layHeader(QWidget* lead, QWidget* trailing, double top, double spacing, bool centred) {
    const QRectF area = inside();
    const QSizeF end = trailing ? measure(trailing, area.width()) : QSizeF();
    const double room = area.width() - spacing - (trailing ? end.width() + spacing : 0);
    const QSizeF start = lead ? measure(lead, room) : QSizeF();
    const double height = std::max(start.height(), end.height());
    if (lead) put(lead, {area.left(), top + (centred ? (height - start.height()) / 2 : 0)}, room);
    if (trailing) {
        put(trailing, {area.right() - end.width(), top + (centred ? (height - end.height()) / 2 : 0)}, end.width());
    }
    return height;
}

void WidgetBody::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

bool WidgetBody::event(QEvent* event) {
    // The card's look changed (its span, its ground): lay out again.
    if (event->type() == QEvent::LayoutRequest) layOut();
    return QWidget::event(event);
}

}  // namespace vantry
