/*
 * Turns placements into widget rectangles in setGeometry and animates the ones that changed.
 * Changes to the lattice, the placements or the items only update state and invalidate; the next
 * setGeometry computes targets and splits the items into those placed at once and those recorded
 * in moves_. While the runner plays, its values go to glideTo, which interpolates the recorded
 * moves. The ghost at the end is a separate widget that paints itself and takes no part in the
 * layout.
 */
#include "overview/views/BentoGridLayout.h"

#include "ui/views/AccessibilityHidden.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace vantry {

BentoGridLayout::BentoGridLayout(QWidget* parent) : QLayout(parent), runner_(new KitAnimation(this)) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    connect(runner_, &KitAnimation::valueChanged, this, &BentoGridLayout::glideTo);
    connect(runner_, &QAbstractAnimation::finished, this, [this] {
        // Ends on exact targets even if the last animated value was not 1. The moves are cleared
        // before settled goes out, so a slot that lays out again finds none left over.
        glideTo(1);
        moves_.clear();
        emit settled();
    });
}

BentoGridLayout::~BentoGridLayout() {
    // The layout owns its items, but deleting a QWidgetItem leaves the widget to its parent.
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
        // An equal placement leaves the moved flag alone, so a rebuild that repeats the same
        // placements starts no glide.
        if (entry.item->widget() == widget && !(entry.placement == placement)) {
            entry.placement = placement;
            entry.moved = true;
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
    // The caller takes ownership and may delete the item at once, as QLayout::removeWidget does; a
    // move left behind would have glideTo write through a dangling pointer.
    std::erase_if(moves_, [item](const Move& move) { return move.item == item; });
    invalidate();
    return item;
}

QSizeF BentoGridLayout::sizeFor(double offeredWidth) const {
    double width = lattice_.lane;
    // An infinite or NaN offer falls back to the lane, and a negative one counts as 0.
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

bool BentoGridLayout::gliding() const { return runner_->state() == QAbstractAnimation::Running; }

void BentoGridLayout::setGeometry(const QRect& rect) {
    // Stores the rect that glideTo reads back through geometry(), so it has to come before any
    // glide step.
    QLayout::setGeometry(rect);
    const auto findMove = [this](QLayoutItem* item) {
        return std::find_if(moves_.begin(), moves_.end(), [item](const Move& move) { return move.item == item; });
    };
    // A new move starts every glide afresh from where each item stands; a
    // layout with no new move keeps the running glide on its targets.
    const bool restart = glide_ && std::any_of(items_.begin(), items_.end(), [](const Entry& entry) {
                             // A moved item that is hidden starts no glide; it goes straight to
                             // its target below.
                             return entry.moved && entry.item->widget() && entry.item->widget()->isVisible();
                         });
    std::vector<Move> moves;
    for (Entry& entry : items_) {
        const BentoRect placed = placedRect(lattice_, entry.placement, rect.width());
        const QRect target = QRectF(rect.x() + placed.x, rect.y() + placed.y, placed.width, placed.height).toRect();
        QWidget* widget = entry.item->widget();
        const auto running = findMove(entry.item);
        const bool wasGliding = running != moves_.end() && gliding();
        const QRect now = widget ? widget->geometry() : QRect();
        // On a restart, cards still in flight join the new glide from their present geometry, so
        // they do not jump back to an old start.
        if (restart && (entry.moved || wasGliding) && widget && widget->isVisible() && !now.isEmpty() && now != target) {
            moves.push_back({entry.item, now, target});
        } else if (!restart && wasGliding) {
            // Keeps the old start and takes the new target, so a mere resize during a glide bends
            // the path without restarting it.
            moves.push_back({entry.item, running->from, target});
        } else {
            entry.item->setGeometry(target);
        }
        entry.moved = false;
    }
    // Replaced before the runner starts, because its values drive glideTo, which walks moves_.
    moves_ = std::move(moves);
    if (moves_.empty()) {
        runner_->stop();
        emit settled();
    } else if (restart) {
        runner_->run(*glide_);
        glideTo(0);
    } else {
        glideTo(runner_->value());
    }
}

void BentoGridLayout::glideTo(double progress) {
    const QRect board = geometry();
    for (const Move& move : moves_) {
        const auto between = [progress](int from, int to) {
            // Each edge is interpolated and rounded by itself. From 100 to 220, progress 0.25
            // gives 130 and an overshoot of 1.1 gives 232.
            return static_cast<int>(std::lround(from + (to - from) * progress));
        };
        QRect at(QPoint(between(move.from.x(), move.to.x()), between(move.from.y(), move.to.y())),
                 QPoint(between(move.from.right(), move.to.right()), between(move.from.bottom(), move.to.bottom())));
        // An overshoot past the board's edge stops at it.
        at.moveLeft(std::clamp(at.left(), board.left(), std::max(board.right() - at.width() + 1, board.left())));
        // QRect::bottom() is top + height - 1, hence the + 1. The inner max keeps the upper bound
        // from falling below the lower one when a card is taller than the board, which std::clamp
        // does not allow.
        at.moveTop(std::clamp(at.top(), board.top(), std::max(board.bottom() - at.height() + 1, board.top())));
        move.item->setGeometry(at);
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
    // Qt measures dashes in pen widths, so 7 on and 6 off at width 2 become 3.5 and 3.
    pen.setDashPattern({kDashOn / kLine, kDashOff / kLine});
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The path is inset by half the line, 1, so its radius drops to 29 and the curve stays
    // parallel to the washed shape.
    painter.drawPath(ContinuousShape::roundedRect(inner, 30 - kLine / 2));
}

}  // namespace vantry
