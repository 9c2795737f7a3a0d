#include "ui/views/FadedEdges.h"

#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/WindowGround.h"

#include <QEvent>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

// One end's band: the ground at the edge, clear where the content shows whole.
class FadeBand : public QWidget {
public:
    FadeBand(QWidget* parent, Qt::Orientation axis, bool atStart) : QWidget(parent), axis_(axis), atStart_(atStart) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ViewEnvironment environment = KitEnvironment::of(this);
        const bool vertical = axis_ == Qt::Vertical;
        const QPointF edge = atStart_ ? QPointF(0, 0) : (vertical ? QPointF(0, height()) : QPointF(width(), 0));
        const QPointF inward = atStart_ ? (vertical ? QPointF(0, height()) : QPointF(width(), 0)) : QPointF(0, 0);
        QLinearGradient fade(edge, inward);
        fade.setColorAt(0, Qt::black);
        fade.setColorAt(1, Qt::transparent);
        // What lies under the view: the window's own ground (its glow
        // included) at this place in the window, else a card's ground.
        QImage layer(size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(devicePixelRatioF());
        layer.fill(Qt::transparent);
        QPainter paint(&layer);
        const WindowGround* window = nullptr;
        for (const QWidget* up = parentWidget(); up && !window; up = up->parentWidget())
            window = qobject_cast<const WindowGround*>(up);
        // (The dashboard names the window's base as the ground of its pages.)
        if (window && (!environment.cardGround || *environment.cardGround == window->base().resolved(environment.colorScheme))) {
            paint.translate(-mapTo(window, QPoint(0, 0)));
            WindowGround::paint(paint, QRectF(window->rect()), window->base(), environment);
            paint.resetTransform();
        } else if (environment.cardGround) {
            paint.fillRect(rect(), toQColor(*environment.cardGround));
        } else {
            // Neither: the window's palette, as a filled window paints it.
            paint.fillRect(rect(), palette().color(QPalette::Window));
        }
        paint.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        paint.fillRect(rect(), fade);
        paint.end();
        QPainter(this).drawImage(QPoint(0, 0), layer);
    }

private:
    Qt::Orientation axis_;
    bool atStart_;
};

}  // namespace

FadedEdges::FadedEdges(QWidget* target, double length, Qt::Orientation axis)
    : QObject(target),
      target_(target),
      holder_(target->parentWidget() ? target->parentWidget() : target),
      length_(length),
      axis_(axis),
      start_(new FadeBand(holder_, axis, true)),
      end_(new FadeBand(holder_, axis, false)) {
    target_->installEventFilter(this);
    if (holder_ != target_) holder_->installEventFilter(this);
    refresh();
}

double FadedEdges::fraction(double length, double extent) {
    return std::min(length / std::max(extent, 1.0), 0.33);
}

bool FadedEdges::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == target_ && (type == QEvent::Resize || type == QEvent::Move)) refresh();
    // Whatever is added later (the scrolled content) goes under the bands.
    if (type == QEvent::ChildAdded) {
        start_->raise();
        end_->raise();
    }
    return false;
}

void FadedEdges::refresh() {
    const bool vertical = axis_ == Qt::Vertical;
    const QRect area = holder_ == target_ ? target_->rect() : target_->geometry();
    const double extent = vertical ? area.height() : area.width();
    const int band = static_cast<int>(std::lround(fraction(length_, extent) * extent));
    for (QWidget* each : {start_, end_}) each->setVisible(band > 0);
    if (band <= 0) return;
    if (vertical) {
        start_->setGeometry(area.x(), area.y(), area.width(), band);
        end_->setGeometry(area.x(), area.bottom() + 1 - band, area.width(), band);
    } else {
        start_->setGeometry(area.x(), area.y(), band, area.height());
        end_->setGeometry(area.right() + 1 - band, area.y(), band, area.height());
    }
    start_->raise();
    end_->raise();
}

}  // namespace vantry
