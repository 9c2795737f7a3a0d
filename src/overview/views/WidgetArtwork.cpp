/*
 * Turns an artwork reference into a picture and paints it centred in a square. The picture is
 * looked up once, in the constructor, and reused by each paint; a symbol has none and is drawn as
 * a glyph instead. setEdge changes the square that is measured and drawn, while the picture stays
 * the one found for the first edge.
 */
#include "overview/views/WidgetArtwork.h"

#include "overview/views/WidgetCard.h"
#include "ui/views/MacArtwork.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/SystemArtwork.h"
#include "ui/views/VolumeIcon.h"
#include "ui/views/WidgetArtworkIcon.h"

#include <QPainter>

namespace vantry {

std::optional<QIcon> WidgetArtwork::pictureOf(const WidgetArtworkRef& ref, double edge) {
    using Kind = WidgetArtworkRef::Kind;
    using Source = SystemArtwork::Source;
    const Source folder = Source::contentType("inode/directory");
    switch (ref.kind) {
        case Kind::app: return SystemArtwork::rasterImageOrFolder(Source::path(ref.text), folder, edge);
        case Kind::file:
        case Kind::remembered: return widgetArtworkIcon(ref);
        case Kind::symbol: return std::nullopt;
        case Kind::volume: return VolumeIcon::internalDriveImage(edge);
        case Kind::trash:
            return SystemArtwork::rasterImageOrFolder(Source::named(ref.full ? "user-trash-full" : "user-trash"),
                                                      folder, edge);
        case Kind::thisMac: return MacArtwork::picture(edge);
    }
    // Each case above returns, so this is reached just for a value outside them.
    return std::nullopt;
}

// The lookup reads ref_ because ref has been moved from by then; picture_ must therefore stay
// declared after ref_.
WidgetArtwork::WidgetArtwork(WidgetArtworkRef ref, double edge, QWidget* parent)
    : WidgetPart(true, parent), ref_(std::move(ref)), edge_(edge), picture_(pictureOf(ref_, edge)) {}

QSizeF WidgetArtwork::sizeFor(qreal) const {
    // A remembered app without an icon takes no room across.
    if (ref_.kind == WidgetArtworkRef::Kind::remembered && !picture_) return {0, edge_};
    return {edge_, edge_};
}

void WidgetArtwork::setOpacity(double opacity) {
    opacity_ = opacity;
    update();
}

void WidgetArtwork::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    begin(painter);
    // Multiplied, not set, so the opacity the painter already has stays in force: 0.5 with an own
    // 0.97 gives 0.485.
    painter.setOpacity(painter.opacity() * opacity_);
    WidgetCard::paintCut(this, painter, [this](QPainter& into) { draw(into); });
}

void WidgetArtwork::setEdge(double edge) {
    if (edge == edge_) return;
    edge_ = edge;
    update();
}

void WidgetArtwork::draw(QPainter& painter) const {
    const QRectF square = box();
    if (ref_.kind == WidgetArtworkRef::Kind::symbol) {
        const double glyph = edge_ * kSymbolShare;
        SymbolImage::paint(painter,
                           QRectF(square.center() - QPointF(glyph / 2, glyph / 2), QSizeF(glyph, glyph)), ref_.text,
                           color(WidgetInk::accent()));
        return;
    }
    if (!picture_) return;
    const qreal ratio = devicePixelRatioF();
    // Asked for in device pixels and rounded up, so an edge of 25 at a ratio of 1.5 gives 38.
    const int side = static_cast<int>(std::ceil(edge_ * ratio));
    const QPixmap pixmap = picture_->pixmap(QSize(side, side));
    if (pixmap.isNull()) return;
    // Just the proportions of the pixmap count here: 64 by 32 in a square of 40 becomes 40 by 20,
    // with 10 free above and below.
    const QSizeF fitted = QSizeF(pixmap.size()).scaled(square.size(), Qt::KeepAspectRatio);
    painter.drawPixmap(QRectF(square.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), pixmap,
                       QRectF(pixmap.rect()));
}

}  // namespace vantry
