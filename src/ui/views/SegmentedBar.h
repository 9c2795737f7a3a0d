#pragma once

#include "ui/BarGeometry.h"
#include "ui/Color.h"
#include "ui/SegmentedBarPart.h"

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// A plain proportional bar: coloured parts side by side, each as wide as its
// share of the whole (`widths`), `gap` apart, in a clip of continuous
// corners of `radius`. A lone part runs from its hue softened by 0.34 to the
// hue. No labels, floors, track or tooltips; hidden from assistive
// technology. `width` fixes the bar's width; without it the bar is as wide
// as offered.
class SegmentedBar : public QWidget {
    Q_OBJECT
public:
    using Part = SegmentedBarPart;

    SegmentedBar(std::vector<Part> parts, std::optional<double> width, double height, double radius, double gap,
                 QWidget* parent = nullptr);

    void setParts(std::vector<Part> parts);
    const std::vector<Part>& parts() const { return parts_; }

    static std::vector<double> widths(const std::vector<double>& shares, double total, double gap) {
        return BarGeometry::compositionWidths(shares, total, gap);
    }
    // Where each part lies at the bar's width now.
    std::vector<QRectF> partRects() const;

    QSize sizeHint() const override;

    static constexpr double kLoneSoftening = 0.34;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Part> parts_;
    std::optional<double> width_;
    double height_;
    double radius_;
    double gap_;
};

}  // namespace vantry
