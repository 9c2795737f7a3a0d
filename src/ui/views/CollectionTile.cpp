/*
 * Paints a tile with an icon above a title and places an optional badge and footer as child
 * widgets. Two motions, hover_ and selected_, run between 0 and 1, and drawnLook() turns their
 * present values into fills, border, shadow and scale. The scale goes through liftTransform() to
 * both the painting and the children's places, so that they move together. The tile's height comes
 * from heightWith(), which adds up the same paddings and spacings that iconRect() and titleRect()
 * use.
 */
#include "ui/views/CollectionTile.h"

#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/MotionScope.h"
#include "ui/views/PlainToolTip.h"
#include "ui/views/ShadowPainter.h"
#include "ui/views/TextFit.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vantry {

CollectionTile::CollectionTile(const QIcon& icon, const QString& title, bool isSelected, bool liftsOnHover,
                               const std::optional<QString>& help, QWidget* badge, QWidget* footer, QWidget* parent)
    : QWidget(parent),
      icon_(icon),
      title_(title),
      isSelected_(isSelected),
      liftsOnHover_(liftsOnHover),
      badge_(badge),
      footer_(footer),
      hover_(new MotionScope(tokens::hoverEase, 0, this)),
      selected_(new MotionScope(tokens::quickSpring, isSelected ? 1 : 0, this)) {
    AccessibleControl::installFactory();
    // Makes Qt send the HoverEnter and HoverLeave events that event() turns into the hover motion.
    setAttribute(Qt::WA_Hover);
    setToolTip(help.value_or(title_));  // an item's name, from data
    PlainToolTip::install(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    for (QWidget* child : {badge, footer}) {
        if (!child) continue;
        // Changing the parent makes the tile the child's owner but also hides the child, so it has
        // to be shown again.
        child->setParent(this);
        child->show();
    }
    // Hovering can change the scale, which moves the badge and the footer as well; selection
    // changes only what is painted, so a repaint is enough for it below.
    connect(hover_, &MotionScope::valueChanged, this, [this] {
        layoutChildren();
        update();
    });
    connect(selected_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
}

// Gives the looks at the ends of the motions. drawnLook() has to arrive at the same numbers when
// its values are 0 or 1, so change both together.
CollectionTile::Look CollectionTile::look(bool hovering, bool selected, bool liftsOnHover) {
    const bool lifted = hovering && liftsOnHover;
    return {selected ? 1.0 : 0.0,       hovering ? 1.0 : 0.0,    selected ? 0.2 : 0.0, lifted ? kLiftScale : 1.0,
            lifted ? 0.18 : 0.1,        lifted ? 9.0 : 4.0,      lifted ? 4.0 : 2.0};
}

CollectionTile::Look CollectionTile::drawnLook() const {
    const double hover = hover_->value();
    // A tile that does not lift still fades in its hover fill, but its scale and shadow stay at
    // rest. With a lift of 0.5 the shadow has opacity 0.14, radius 6.5 and offset 3.
    const double lift = liftsOnHover_ ? hover : 0;
    const double selected = selected_->value();
    return {selected, hover, 0.2 * selected, 1 + (kLiftScale - 1) * lift, 0.1 + 0.08 * lift, 4 + 5 * lift,
            2 + 2 * lift};
}

QFont CollectionTile::titleFont() const {
    return kitFont(TextStyle::subheadline, FontWeight::semibold, KitEnvironment::of(this));
}

int CollectionTile::footerHeight(int width) const {
    if (!footer_) return 0;
    // A footer that wraps takes the lines the tile's width gives it.
    if (footer_->hasHeightForWidth()) return footer_->heightForWidth(footerWidth(width));
    return footer_->sizeHint().height();
}

// No footer and a footer of height 0 differ: the second still adds kTitleSpacing. The sum is
// rounded up because the font's height can be a fraction.
int CollectionTile::heightWith(std::optional<int> footerHeight, const ViewEnvironment& environment) {
    const QFont title = kitFont(TextStyle::subheadline, FontWeight::semibold, environment);
    double height = kPaddingY + kIconSide + kSpacing + QFontMetricsF(title).height() + kPaddingY;
    if (footerHeight) height += kTitleSpacing + *footerHeight;
    return static_cast<int>(std::ceil(height));
}

int CollectionTile::heightForWidth(int width) const {
    return heightWith(footer_ ? std::optional(footerHeight(width)) : std::nullopt, KitEnvironment::of(this));
}

QSize CollectionTile::sizeHint() const {
    // The height is worked out for the same 150, so a footer that wraps is measured at the width
    // asked for.
    return {150, heightForWidth(150)};
}

QSize CollectionTile::minimumSizeHint() const {
    return {kIconSide + 2 * kPaddingX, heightForWidth(kIconSide)};
}

QRect CollectionTile::iconRect() const {
    return {(width() - kIconSide) / 2, kPaddingY, kIconSide, kIconSide};
}

QRectF CollectionTile::titleRect() const {
    const double top = kPaddingY + kIconSide + kSpacing;
    // A tile narrower than its paddings gets a title of width 0 rather than a negative one.
    return {double(kPaddingX), top, std::max(width() - 2.0 * kPaddingX, 0.0), QFontMetricsF(titleFont()).height()};
}

QTransform CollectionTile::liftTransform() const {
    const double scale = drawnLook().scale;
    const QPointF centre = QRectF(rect()).center();
    // Applied to a point from right to left: the centre goes to the origin, the point is scaled,
    // and the centre goes back. At a scale of 1.1 in a tile 100 wide, x = 30 becomes 50 - 20 * 1.1
    // = 28.
    return QTransform::fromTranslate(centre.x(), centre.y()).scale(scale, scale).translate(-centre.x(), -centre.y());
}

void CollectionTile::layoutChildren() {
    // The painter's transform does not reach child widgets, so their anchor points are mapped
    // here. Only their places follow the lift; their sizes stay as they are.
    const QTransform lift = liftTransform();
    const QRect icon = iconRect();
    if (badge_) {
        // QRect::right() is the last pixel inside, one less than left plus width, hence the 1
        // added to reach the icon's edge.
        const QSize size = badge_->sizeHint();
        // The badge's top-trailing corner meets the icon's.
        const QPointF corner = lift.map(QPointF(icon.right() + 1, icon.top()));
        badge_->setGeometry(QRect(QPoint(static_cast<int>(std::round(corner.x())) - size.width(),
                                         static_cast<int>(std::round(corner.y()))),
                                  size));
    }
    if (footer_) {
        const int room = footerWidth(this->width());
        // A footer that wraps takes all the room, matching the width its height was measured for;
        // another keeps its own width up to that room and is centred.
        const int width = footer_->hasHeightForWidth() ? room : std::min(footer_->sizeHint().width(), room);
        const QPointF top = lift.map(QPointF(this->width() / 2.0, titleRect().bottom() + kTitleSpacing));
        footer_->setGeometry(static_cast<int>(std::round(top.x() - width / 2.0)), static_cast<int>(std::round(top.y())),
                             width, footerHeight(this->width()));
    }
}

void CollectionTile::resizeEvent(QResizeEvent*) {
    layoutChildren();
}

void CollectionTile::setHovering(bool hovering) {
    // Repeated events of the same kind stop here, so they do not start the motion again.
    if (isHovering_ == hovering) return;
    isHovering_ = hovering;
    hover_->change(hovering ? 1 : 0, KitEnvironment::of(this).reduceMotion);
}

bool CollectionTile::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::HoverEnter: setHovering(true); break;
        case QEvent::HoverLeave: setHovering(false); break;
        default: break;
    }
    if (event->type() == KitEnvironment::changeEventType()) {
        // The title's font comes from the environment, so the tile's height and the footer's place
        // may both be different now.
        updateGeometry();
        layoutChildren();
    }
    return QWidget::event(event);
}

void CollectionTile::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    const Look now = drawnLook();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // All that follows is given in the tile's resting coordinates and scaled about its centre.
    painter.setTransform(liftTransform());

    const QRectF plate(rect());
    // The selected fill takes the hover fill's place as it comes in.
    const QPainterPath shape = ContinuousShape::roundedRect(plate, kCornerRadius);
    // While hovered and halfway to selected, the hover fill is at 1 * (1 - 0.5) = 0.5 and the
    // brand fill at 0.12 * 0.5 = 0.06.
    const double hover = now.fillHover * (1 - now.fillSelected);
    if (hover > 0) painter.fillPath(shape, toQColor(environment.color(tokens::surfaceFill.at(hover))));
    if (now.fillSelected > 0) {
        painter.fillPath(shape, toQColor(environment.color(tokens::brand2.at(0.12 * now.fillSelected))));
    }
    if (now.borderOpacity > 0) {
        painter.strokePath(ContinuousShape::insetRoundedRect(plate, kCornerRadius, 1),
                           QPen(toQColor(environment.color(tokens::brand2.at(now.borderOpacity))), 1));
    }

    const QRectF icon(iconRect());
    // Painted before the pixmap so that it lies under the icon.
    ShadowPainter::paint(painter, icon, kIconSide * 0.22,
                         Shadow{QColor::fromRgbF(0, 0, 0, static_cast<float>(now.shadowOpacity)), now.shadowRadius,
                                QPointF(0, now.shadowY)});
    const qreal ratio = devicePixelRatioF();
    // The empty source rectangle stands for the whole pixmap, which is drawn to fill the icon's
    // place whatever its pixel ratio.
    painter.drawPixmap(icon, icon_.pixmap(QSize(kIconSide, kIconSide), ratio), QRectF());

    const QFont font = titleFont();
    const QRectF title = titleRect();
    painter.setFont(font);
    painter.setPen(toQColor(environment.color(tokens::inkLabel)));
    // The title is fitted to its resting width, so where it is cut does not change while the tile
    // grows.
    painter.drawText(title, Qt::AlignHCenter | Qt::AlignVCenter,
                     TextFit::line(title_, font, title.width(), TextCut::tail, this));
}

}  // namespace vantry
