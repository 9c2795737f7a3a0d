#pragma once

#include "ui/Color.h"
#include "ui/VantryExpression.h"

#include <QWidget>

namespace vantry {

class MotionScope;

// The brand mark: the shell with a face of one expression, in one colour,
// filling the largest centred square of the widget. A change of expression
// swaps the outlines at once; a colour changed with it moves there on the
// standard spring (at once under Reduce Motion). Decoration: hidden from
// assistive technology, the view around it carries the words.
class VantryMark : public QWidget {
    Q_OBJECT
public:
    VantryMark(const Color& color, VantryExpression expression, QWidget* parent = nullptr);

    // Both at once, as one update.
    void setLook(const Color& color, VantryExpression expression);
    void setColor(const Color& color) { setLook(color, expression_); }
    void setExpression(VantryExpression expression) { setLook(color_, expression); }

    const Color& color() const { return color_; }
    VantryExpression expression() const { return expression_; }
    // The colour drawn now (between two colours while it moves).
    QColor drawnColor() const;
    bool isAnimating() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Color color_;
    Color fromColor_;
    VantryExpression expression_;
    MotionScope* blend_;
};

}  // namespace vantry
