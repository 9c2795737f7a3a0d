#include "overview/views/BentoGridLayout.h"

#include "ui/views/AccessibilityHidden.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace vantry {

BentoGridLayout::BentoGridLayout(QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

BentoGridLayout::~BentoGridLayout() {
    for (const Entry& entry : items_) delete entry.item;
}

void BentoGridLayout::setLattice(const BentoLattice& lattice, int rows) {
    if (lattice_ == lattice && rows_ == rows) return;
    lattice_ = lattice;
    rows_ = rows;
    invalidate();
}

void BentoGridLayout::addWidget(QWidget* widget, const BentoPlacement& placement) {
    addChildWidget(widget);
    items_.push_back({new QWidgetItem(widget), placement});
    invalidate();
}

void BentoGridLayout::setPlacement(QWidget* widget, const BentoPlacement& placement) {
    for (Entry& entry : items_) {
        if (entry.item->widget() == widget && !(entry.placement == placement)) {
            entry.placement = placement;
            invalidate();
        }
    }
}

BentoPlacement BentoGridLayout::placement(QWidget* widget) const {
    for (const Entry& entry : items_) {
        if (entry.item->widget() == widget) return entry.placement;
    }
    return {};
}

void BentoGridLayout::addItem(QLayoutItem* item) {
    items_.push_back({item, BentoPlacement{0, 0, {1, 1}}});
    invalidate();
}

QLayoutItem* BentoGridLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)].item : nullptr;
}

QLayoutItem* BentoGridLayout::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = items_[static_cast<std::size_t>(index)].item;
    items_.erase(items_.begin() + index);
    invalidate();
    return item;
}

QSizeF BentoGridLayout::sizeFor(double offeredWidth) const {
    double width = lattice_.lane;
    if (std::isfinite(offeredWidth) && std::max(offeredWidth, 0.0) < width) width = std::max(offeredWidth, 0.0);
    return {width, BentoLattice::height(rows_, lattice_.unitFor(width))};
}

QSize BentoGridLayout::sizeHint() const {
    const QSizeF size = sizeFor(lattice_.lane);
    return {static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height()))};
}

QSize BentoGridLayout::minimumSize() const { return {0, 0}; }

int BentoGridLayout::heightForWidth(int width) const {
    return static_cast<int>(std::ceil(sizeFor(width).height()));
}

void BentoGridLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    for (const Entry& entry : items_) {
        const BentoRect placed = placedRect(lattice_, entry.placement, rect.width());
        entry.item->setGeometry(
            QRectF(rect.x() + placed.x, rect.y() + placed.y, placed.width, placed.height).toRect());
    }
}

BentoGhost::BentoGhost(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hideFromAccessibility(this);
}

void BentoGhost::setPaper(bool paper) {
    if (paper_ == paper) return;
    paper_ = paper;
    update();
}

void BentoGhost::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ViewEnvironment& environment = KitEnvironment::of(this);
    const ColorName ink = paper_ ? ColorName("widget-ink") : ColorName("widget-ink-body");
    const QRectF frame = QRectF(rect());
    painter.fillPath(ContinuousShape::roundedRect(frame, 30), toQColor(environment.color(ColorToken(ink, 0.03))));
    // The dashes run along the edge, inside it.
    const QRectF inner = frame.adjusted(kLine / 2, kLine / 2, -kLine / 2, -kLine / 2);
    QPen pen(toQColor(environment.color(ColorToken(ink, 0.22))), kLine, Qt::CustomDashLine, Qt::FlatCap,
             Qt::MiterJoin);
    pen.setDashPattern({kDashOn / kLine, kDashOff / kLine});
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(ContinuousShape::roundedRect(inner, 30 - kLine / 2));
}

}  // namespace vantry
