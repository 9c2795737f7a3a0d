#pragma once

#include "ui/DesignTokens.h"

#include <QWidget>

#include <optional>

namespace vantry {

// How a bone stands: `width` wide, or as wide as offered without one, by
// `height`, with continuous corners of `cornerRadius`. The kit's bone and
// the board's share it.
struct BoneMeasure {
    std::optional<double> width;
    double height = 0;
    double cornerRadius = 0;

    double widthIn(double offered) const { return width.value_or(offered); }
};

// A skeleton placeholder where text or a figure will appear once loaded: a
// rounded bar (continuous corners) of the primary ink at 0.09, or at 0.16
// under Reduce Transparency; `width` by `height`, or as wide as offered
// without a width. Hidden from assistive technology.
class Bone : public QWidget {
    Q_OBJECT
public:
    Bone(std::optional<double> width, double height, double cornerRadius, QWidget* parent = nullptr);

    static ColorToken fill(bool reduceTransparency);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BoneMeasure measure_;
};

}  // namespace vantry
