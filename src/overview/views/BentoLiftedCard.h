#pragma once

#include "overview/views/BentoInk.h"
#include "ui/AnimationSpec.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/MotionScope.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <optional>

namespace vantry::bento {

// The card or chip floating under the pointer: a picture of it, lifted by
// 4 % with a soft shadow, faded while over the tray.
class LiftedCard : public QWidget {
public:
    explicit LiftedCard(QWidget* parent) : QWidget(parent), over_(new MotionScope(std::nullopt, 0, this)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(over_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
        hide();
    }
    void setPicture(QPixmap picture) {
        picture_ = std::move(picture);
        update();
    }
    // Fades to 55 % over the tray with `spring`, at once when there is none.
    void setOverTray(bool over, std::optional<AnimationSpec> spring) {
        over_->changeWith(over ? 1 : 0, spring);
    }
    double opacity() const { return 1 - 0.45 * over_->value(); }
    static constexpr double kMargin = 44;

protected:
    void paintEvent(QPaintEvent*) override {
        if (picture_.isNull()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(opacity());
        const QRectF card = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
        const QPointF centre = card.center();
        painter.translate(centre);
        painter.scale(1.04, 1.04);
        painter.translate(-centre);
        // A soft shadow 14 below the card.
        for (int i = 6; i >= 1; --i) {
            const double spread = i * 4.0;
            painter.fillPath(ContinuousShape::roundedRect(card.translated(0, 14).adjusted(-spread / 2, -spread / 2,
                                                                                         spread / 2, spread / 2),
                                                          kCorner + spread / 2),
                             QColor(0, 0, 0, static_cast<int>(0.28 * 255 / 8)));
        }
        painter.drawPixmap(card, picture_, QRectF(picture_.rect()));
    }

private:
    QPixmap picture_;
    MotionScope* over_;
};

}  // namespace vantry::bento
