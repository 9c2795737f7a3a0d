#pragma once

#include <QIcon>
#include <QIconEngine>

namespace vantry {

// An icon drawn by a function at whatever size it is shown, `edge` points
// square at its own size: costs nothing until drawn and stays sharp at any
// scale. Subclasses draw in `paint`.
class PaintedIconEngine : public QIconEngine {
public:
    explicit PaintedIconEngine(qreal edge) : edge_(edge) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;

protected:
    qreal edge() const { return edge_; }

private:
    qreal edge_;
};

// A square picture of `edge` points that draws `picture` into the whole
// square when it is drawn, at the resolution it is drawn at. It keeps `picture`.
QIcon rasterIcon(const QIcon& picture, qreal edge);

}  // namespace vantry
