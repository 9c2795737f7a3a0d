#pragma once

#include "ui/Color.h"

#include <QGraphicsEffect>
#include <QImage>

class QWidget;

namespace vantry {

// A hard-edged outline of one colour around the visible shape of a widget
// (an app icon's silhouette, a glyph), not its rectangle: the shape's
// colour-filled copy moved by every combination of −width, 0 and +width in
// both directions, laid under the unchanged content. Width 0, or a fully
// transparent widget, adds nothing. Installs itself as the widget's
// graphics effect; the outline reaches `width` beyond the widget.
class AlphaOutline : public QGraphicsEffect {
    Q_OBJECT
public:
    AlphaOutline(QWidget* host, const Color& colour, double width);

    double width() const { return width_; }

    // The picture with its outline, grown by ceil(width) on each side
    // (unchanged for a width of 0 or less).
    static QImage outlined(const QImage& source, const QColor& colour, double width);

protected:
    QRectF boundingRectFor(const QRectF& rect) const override;
    void draw(QPainter* painter) override;

private:
    QWidget* host_;
    Color colour_;
    double width_;
};

}  // namespace vantry
