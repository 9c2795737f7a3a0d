#pragma once

#include "ui/Color.h"

#include <QWidget>

class QVBoxLayout;

namespace vantry {

// A padded panel around any content: the content 16 pixels in from the sides
// and 12 from top and bottom, on a plate with continuous corners of radius 30
// filled with `bg` and outlined in `border` (1 pixel, centred on the edge).
// Content goes into `contentLayout()`.
class InsetPanel : public QWidget {
    Q_OBJECT
public:
    InsetPanel(const Color& bg, const Color& border, QWidget* parent = nullptr);

    QVBoxLayout* contentLayout() const { return layout_; }
    void setColors(const Color& bg, const Color& border);

    static constexpr double kCornerRadius = 30;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Color bg_;
    Color border_;
    QVBoxLayout* layout_;
};

}  // namespace vantry
