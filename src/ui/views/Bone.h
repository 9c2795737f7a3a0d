#pragma once

#include "ui/DesignTokens.h"

#include <QWidget>

#include <optional>

namespace vantry {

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
    std::optional<double> width_;
    double height_;
    double cornerRadius_;
};

}  // namespace vantry
