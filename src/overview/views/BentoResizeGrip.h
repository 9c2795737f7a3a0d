#pragma once

#include "model/BentoWidget.h"
#include "ui/views/AccessibleControl.h"

#include <QPainterPath>
#include <QWidget>

#include <functional>
#include <optional>

namespace vantry {

// The resize grip on a card's bottom-trailing corner: a curved band along
// the card's corner. A drag past 4 points reports the mean of its horizontal
// and vertical travel since it began on every move, and its end once;
// increment and decrement of the accessibility value step one size.
class BentoResizeGrip : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    struct Handlers {
        std::function<void(double)> travelled;
        std::function<void()> ended;
        std::function<void(int)> nudge;
    };
    BentoResizeGrip(Handlers handlers, QWidget* parent = nullptr);
    void setPaper(bool paper);
    void setSizeValue(WidgetSize size);

    // The band of a grip in `rect`, `thickness` wide, from −2° to 92°.
    static QPainterPath band(const QRectF& rect, double thickness);
    static constexpr double kDrawn = 14;
    static constexpr double kHit = 26;

    QAccessible::Role accessibleRole() const override { return QAccessible::Slider; }
    QString accessibleValue() const override;
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Handlers handlers_;
    bool paper_ = true;
    WidgetSize size_ = WidgetSize::small;
    std::optional<QPointF> start_;
    bool dragging_ = false;
};

}  // namespace vantry
