#pragma once

#include "ui/Color.h"

#include <QWidget>

class QVBoxLayout;

namespace vantry {

// What a screen or a modal frame says its cards lie on: paints the colour
// over its whole area and makes it the ground of everything inside, so the
// cards there stand off it. Content goes into `contentLayout()` (no margins).
class CardGround : public QWidget {
    Q_OBJECT
public:
    explicit CardGround(const Color& color, QWidget* parent = nullptr);

    void setColor(const Color& color);
    const Color& color() const { return color_; }

    QVBoxLayout* contentLayout() const { return layout_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void publishGround();

    Color color_;
    QVBoxLayout* layout_;
};

}  // namespace vantry
