#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

#include <cstddef>
#include <functional>
#include <string_view>

class QPainter;

namespace vantry {

// Fills for the card kit's see-through shapes (tracks, veils, bones). The
// raster painter blends a see-through colour over every pixel of an
// antialiased shape an order of magnitude slower than it draws a picture of
// the same shape, so a see-through shape is drawn once into a small picture,
// kept (256 of them, by what and where it is, its colour and the pixel
// ratio), and blitted from then on. Opaque shapes are drawn straight.
namespace WidgetShapes {

// A rectangle with continuous corners.
void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& color);

// Any shape, named by `kind` and `size` for the cache: the same name and size
// must always make the same path (made by `path` at the origin).
void fillShape(QPainter& painter, std::string_view kind, QPointF at, QSizeF size, const QColor& color,
               const std::function<QPainterPath()>& path);

// The pictures go once no card shows (another page in front, the window
// minimised or closed to the tray): they are drawn again at the next paint.
void dropPictures();
std::size_t picturesKept();

}  // namespace WidgetShapes

}  // namespace vantry
