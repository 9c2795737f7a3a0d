#pragma once

#include "ui/Color.h"

#include <QRectF>
#include <QWidget>

#include <optional>
#include <vector>

namespace vantry {

// A short history as a row of thin bars growing from the bottom (a flow's
// recent traffic): the values reduced to `bars` bucket means, each bar a
// rounded rectangle (radius 3, continuous) filled from the colour at the top
// to the colour at 0.5 at the bottom, 2 pixels apart, sharing the width
// equally; never lower than 2 pixels. The full height stands for `maxValue`,
// or the largest value. An optional dashed rule ("ink-muted" at 0.6, 3 on
// 2 off) marks `reference`. Decoration only: no input, no animation, hidden
// from assistive technology.
class BarSparkline : public QWidget {
    Q_OBJECT
public:
    BarSparkline(std::vector<double> values, const Color& color, std::optional<double> maxValue, int bars,
                 std::optional<double> reference = std::nullopt, QWidget* parent = nullptr);

    void setValues(std::vector<double> values);
    void setColor(const Color& color);

    // Where each bar and the rule are drawn at the current size.
    std::vector<QRectF> barRects() const;
    std::optional<qreal> ruleY() const;

    QSize sizeHint() const override { return {70, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<double> values_;
    Color color_;
    std::optional<double> maxValue_;
    int bars_;
    std::optional<double> reference_;
};

}  // namespace vantry
