#pragma once

#include <QWidget>

namespace vantry {

class MotionScope;

// A row or cell that answers the pointer: while hovered, a faint wash of the
// primary ink (0.06, 0.10 under increased contrast) lies behind its children,
// 2 pixels inside its left and right edges and as tall as it is, with the
// given corner radius. The wash fades in and out with the hover ease, at
// once when the desktop reduces motion. Children go into its layout.
class HoverHighlight : public QWidget {
    Q_OBJECT
public:
    explicit HoverHighlight(double cornerRadius = 12, QWidget* parent = nullptr);

    bool isHovering() const { return hovering_; }
    double washOpacity() const;

    static constexpr double kInset = 2;
    static double targetOpacity(bool hovering, bool increaseContrast);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setHovering(bool hovering);

    double cornerRadius_;
    bool hovering_ = false;
    MotionScope* wash_;
};

}  // namespace vantry
