/*
 * Lays out and paints two kinds of card row: a picture, name and optional value, and a ranking
 * with a share bar between name and value. In each class placed() works out all rectangles for a
 * given width, and sizing, painting and the rectangle getters go through it, so they agree without
 * stored geometry. The name gives way when space is short, while the value keeps its natural
 * width. The ranking's share lives in a MotionScope whose changes trigger repaints.
 */
#include "overview/views/WidgetRows.h"

#include "overview/WidgetInstrumentGeometry.h"
#include "overview/views/WidgetFont.h"
#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/MotionScope.h"
#include "ui/views/SymbolImage.h"

#include "overview/views/WidgetShapes.h"

#include <QPainter>

#include <algorithm>

namespace vantry {

namespace {

const QFont& nameFont() {
    return WidgetFont::custom({13, FontWeight::regular});
}

// An icon fitted into a square, its aspect kept.
void paintFitted(QPainter& painter, const QIcon& icon, const QRectF& square) {
    // The pixmap is requested in device pixels to stay sharp: a 26 square at a ratio of 2 asks for
    // 52.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    const int side = static_cast<int>(square.width() * ratio);
    const QPixmap pixmap = icon.pixmap(QSize(side, side));
    if (pixmap.isNull()) return;
    // A 52 by 26 pixmap in a 26 square becomes 26 by 13 and sits 6.5 below the top. The sizes here
    // only set proportions, so the pixel ratio drops out.
    const QSizeF fitted = QSizeF(pixmap.size()).scaled(square.size(), Qt::KeepAspectRatio);
    painter.drawPixmap(QRectF(square.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), pixmap,
                       QRectF(pixmap.rect()));
}

}  // namespace

// --- list row

WidgetListRow::WidgetListRow(std::optional<QIcon> icon, std::optional<std::string> symbol, const QString& name,
                             const std::optional<QString>& value, QWidget* parent)
    : WidgetPart(true, parent, true),
      icon_(std::move(icon)),
      symbol_(std::move(symbol)),
      name_(name, nameFont(), WidgetTextLayout::Lines::one),
      value_(value),
      valueText_(value.value_or(QString()), WidgetFont::monoCaption(), WidgetTextLayout::Lines::natural) {
    AccessibleControl::installFactory();
}

// Heights are gathered first, since centring needs the tallest piece; the name is then measured
// again in the room that is really left.
WidgetListRow::Placed WidgetListRow::placed(qreal width) const {
    Placed placed;
    qreal x = 0;
    qreal height = name_.size(width).height();
    if (hasPicture()) {
        // A symbol is less tall than an icon but takes the same width, so names line up in a list
        // that mixes the two. An icon wins if both are given.
        placed.picture = QRectF(0, 0, kPicture, icon_ ? kPicture : kSymbol);
        x = kPicture + kSpacing;
        height = std::max(height, placed.picture.height());
    }
    QSizeF value;
    if (value_) {
        value = valueText_.size(width);
        height = std::max(height, value.height());
    }
    // With a picture and a value 40 wide, a row of 300 leaves 300 - 36 - (10 + 4 + 40) = 210 for
    // the name. A row too narrow for that gives it 0, never a negative room.
    placed.nameRoom = std::max<qreal>(width - x - (value_ ? kSpacing + 4 + value.width() : 0), 0);
    const QSizeF name = name_.size(placed.nameRoom);
    placed.picture.moveTop((height - placed.picture.height()) / 2);
    placed.name = QRectF(x, (height - name.height()) / 2, name.width(), name.height());
    if (value_) placed.value = QRectF(width - value.width(), (height - value.height()) / 2, value.width(), value.height());
    placed.height = height;
    return placed;
}

QRectF WidgetListRow::nameRect() const { return placed(width()).name; }
QRectF WidgetListRow::valueRect() const { return placed(width()).value; }
// The room is the same one that paintEvent uses, so this matches the text on screen.
QString WidgetListRow::shownName() const { return name_.shown(placed(width()).nameRoom); }

QString WidgetListRow::accessibleLabel() const {
    // This uses the layout's own text instead of shown(), so the spoken name does not depend on
    // the row's width.
    return value_ ? name_.text() + QLatin1Char(' ') + *value_ : name_.text();
}

QSizeF WidgetListRow::sizeFor(qreal width) const {
    const Placed at = placed(width);
    // Without a value the row is only as wide as its picture and name.
    return {value_ ? width : at.name.right(), at.height};
}

void WidgetListRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    begin(painter);
    const Placed at = placed(width());
    // The order matches placed(), which sized the picture for the icon whenever there is one.
    if (icon_) {
        paintFitted(painter, *icon_, at.picture);
    } else if (symbol_) {
        SymbolImage::paint(painter, at.picture, *symbol_, color(WidgetInk::accent()));
    }
    painter.setPen(color(WidgetInk::ink()));
    name_.paint(painter, at.name.topLeft(), at.nameRoom);
    if (value_) {
        painter.setPen(color(WidgetInk::quiet()));
        valueText_.paint(painter, at.value.topLeft(), width());
    }
}

// --- rank row

WidgetRankRow::WidgetRankRow(std::optional<QIcon> icon, const QString& name, const QString& value, double share,
                             const WidgetInk& colour, QWidget* parent)
    : WidgetPart(true, parent, true),
      icon_(std::move(icon)),
      name_(name, nameFont(), WidgetTextLayout::Lines::one),
      value_(value, WidgetFont::monoCaption(), WidgetTextLayout::Lines::natural),
      colour_(colour),
      fill_(new MotionScope(tokens::standardEase, clampedFraction(share), this)) {
    AccessibleControl::installFactory();
    // Each step of the animation needs a repaint, as the bar's length is read from the motion
    // while painting.
    connect(fill_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
}

void WidgetRankRow::setShare(double share) {
    // The share is limited just as in the constructor, so the fill's target obeys the same bounds
    // from either route.
    fill_->change(clampedFraction(share), environment().reduceMotion);
}

double WidgetRankRow::drawnShare() const {
    return fill_->value();
}

// In a row of 200 with an icon and a value 30 wide, the name may take 200 - 36 - 10 - 20 - 10 - 30
// = 94. If it needs only 50 it ends at 86, and the bar runs from 96 to 160, before the value at
// 170. A name using all 94 leaves the bar exactly 20.
WidgetRankRow::Placed WidgetRankRow::placed(qreal width) const {
    constexpr double spacing = WidgetListRow::kSpacing;
    Placed placed;
    const QSizeF value = value_.size(width);
    qreal height = std::max({name_.size(width).height(), value.height(), kBarHeight});
    qreal x = 0;
    if (icon_) {
        placed.picture = QRectF(0, 0, WidgetListRow::kPicture, WidgetListRow::kPicture);
        x = WidgetListRow::kPicture + spacing;
        height = std::max(height, WidgetListRow::kPicture);
    }
    // The name first, leaving the bar its 20 and the value its own width.
    const qreal nameRoom = std::max<qreal>(width - x - spacing - kBarMinimum - spacing - value.width(), 0);
    placed.nameRoom = nameRoom;
    const QSizeF name = name_.size(nameRoom);
    placed.name = QRectF(x, 0, name.width(), name.height());
    const qreal barLeft = placed.name.right() + spacing;
    // When even the shortest name leaves too little space, the value moves past the trailing edge
    // and the bar still keeps its minimum.
    const qreal valueLeft = std::max(width - value.width(), barLeft + kBarMinimum + spacing);
    placed.bar = QRectF(barLeft, 0, valueLeft - spacing - barLeft, kBarHeight);
    placed.value = QRectF(valueLeft, 0, value.width(), value.height());
    // All pieces were placed at the top until now, because the row's height had to be known before
    // centring: in a row 26 high the 6 high bar moves to 10.
    for (QRectF* rect : {&placed.picture, &placed.name, &placed.bar, &placed.value})
        rect->moveTop((height - rect->height()) / 2);
    placed.height = height;
    return placed;
}

QRectF WidgetRankRow::nameRect() const { return placed(width()).name; }
QRectF WidgetRankRow::barRect() const { return placed(width()).bar; }
QRectF WidgetRankRow::valueRect() const { return placed(width()).value; }
QString WidgetRankRow::shownName() const { return name_.shown(placed(width()).nameRoom); }

QString WidgetRankRow::accessibleLabel() const {
    return name_.text() + QLatin1Char(' ') + value_.text();
}

QSizeF WidgetRankRow::sizeFor(qreal width) const {
    return {width, placed(width).height};
}

void WidgetRankRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    begin(painter);
    const Placed at = placed(width());
    if (icon_) paintFitted(painter, *icon_, at.picture);
    painter.setPen(color(WidgetInk::ink()));
    name_.paint(painter, at.name.topLeft(), at.nameRoom);
    WidgetShapes::fillRounded(painter, at.bar, at.bar.height() / 2, color(WidgetInk::veil()));
    // A share of 0.25 in a bar 64 wide fills 16, measured from the bar's left edge.
    const QRectF fill(at.bar.left(), at.bar.top(), at.bar.width() * drawnShare(), at.bar.height());
    // A share of 0 draws no capsule and leaves only the track.
    if (fill.width() > 0) painter.fillPath(ContinuousShape::capsule(fill), color(colour_));
    painter.setPen(color(WidgetInk::quiet()));
    value_.paint(painter, at.value.topLeft(), width());
}

}  // namespace vantry
