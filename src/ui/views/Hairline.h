#pragma once

#include "ui/Color.h"

#include <QWidget>

namespace vantry {

// A one-pixel rule as wide as its container offers (pages pass the
// "hairline" token for a separator).
class Hairline : public QWidget {
    Q_OBJECT
public:
    explicit Hairline(const Color& color = tokens::hairline, QWidget* parent = nullptr);

    void setColor(const Color& color);
    const Color& color() const { return color_; }

    QSize sizeHint() const override { return {1, 1}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Color color_;
};

}  // namespace vantry
