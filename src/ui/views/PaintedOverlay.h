#pragma once

#include <QPainter>
#include <QWidget>

#include <functional>
#include <utility>

namespace vantry {

// A layer that lies over its control and paints on top of what the control
// holds: it takes no pointer events and draws no ground of its own, so only
// what `paint` draws into the layer's rect shows. The control places it.
class PaintedOverlay final : public QWidget {
public:
    PaintedOverlay(QWidget* control, std::function<void(QPainter& painter, const QRect& rect)> paint)
        : QWidget(control), paint_(std::move(paint)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paint_(painter, rect());
    }

private:
    std::function<void(QPainter& painter, const QRect& rect)> paint_;
};

}  // namespace vantry
