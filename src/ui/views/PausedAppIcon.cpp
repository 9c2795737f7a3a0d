#include "ui/views/PausedAppIcon.h"
#include "ui/views/GraphicsEffects.h"

#include "ui/DesignTokens.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/SymbolImage.h"

#include <QGraphicsEffect>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

// Dims what the widget draws and lays the badge over it, past the widget's
// edge where the badge overhangs (an effect may draw beyond its widget).
class PausedLook : public QGraphicsEffect {
public:
    explicit PausedLook(PausedAppIcon* owner) : QGraphicsEffect(owner), owner_(owner) {}

protected:
    QRectF boundingRectFor(const QRectF& rect) const override { return rect.united(owner_->badgeRect()); }

    void draw(QPainter* painter) override {
        // A widget source draws straight to the device, past the painter's
        // opacity; its picture does take it.
        QPoint offset;
        const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &offset);
        painter->save();
        painter->setOpacity(painter->opacity() * PausedAppIcon::kIconOpacity);
        painter->drawPixmap(offset, picture);
        painter->restore();

        const ViewEnvironment environment = KitEnvironment::of(owner_);
        const QColor card = toQColor(environment.color(tokens::surfaceCard));
        const QRectF badge = owner_->badgeRect();
        const double size = owner_->iconSize();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(toQColor(environment.color(tokens::inkLabel)));
        painter->drawEllipse(badge);
        const double glyph = PausedAppIcon::glyphSize(size);
        SymbolImage::paint(*painter, QRectF(badge.center() - QPointF(glyph / 2, glyph / 2), QSizeF(glyph, glyph)),
                           "pause.fill", card);
        const double ring = PausedAppIcon::ringWidth(size);
        QPen pen(card, ring, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(badge.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
        painter->restore();
    }

private:
    PausedAppIcon* owner_;
};

}  // namespace

double PausedAppIcon::badgeDiameter(double size) { return std::max(14.0, size * 0.45); }

double PausedAppIcon::ringWidth(double size) { return std::max(1.5, size * 0.053); }

PausedAppIcon::PausedAppIcon(double size, QWidget* icon, QWidget* parent)
    : QWidget(parent), size_(std::max(0.0, size)), icon_(icon) {
    const int side = static_cast<int>(std::ceil(size_));
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (icon_) {
        icon_->setParent(this);
        icon_->setGeometry(QRectF((side - size_) / 2, (side - size_) / 2, size_, size_).toRect());
    }
    GraphicsEffects::attach(this, new PausedLook(this));
}

QRectF PausedAppIcon::badgeRect() const {
    const double d = badgeDiameter(size_);
    const double offset = overhang(size_);
    return {size_ - d + offset, size_ - d + offset, d, d};
}

}  // namespace vantry
