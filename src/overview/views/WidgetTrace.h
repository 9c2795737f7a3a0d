#pragma once

#include "overview/views/WidgetPart.h"

#include <QImage>

#include <optional>
#include <vector>

namespace vantry {

// A filled, smoothed curve of recent readings (fractions of its height),
// 124 high and as wide as offered, with an optional second series behind it
// in slate; each area fades from the top of the trace to nothing at its
// bottom. The first sample is on the leading edge (the right one in a
// right-to-left layout). Cut to the card's shape where it reaches the card's
// edges; takes no pointer events. Decoration; faded while arranging.
class WidgetTrace : public WidgetPart {
    Q_OBJECT
public:
    WidgetTrace(std::vector<double> samples, std::vector<double> second, QWidget* parent = nullptr);

    void setSamples(std::vector<double> samples, std::vector<double> second);

    QSizeF sizeFor(qreal width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct DrawnKey {
        std::vector<double> samples, second;
        QSize size;
        qreal ratio = 1;
        QRgb accent = 0, slate = 0;
        bool mirrored = false;
        QPoint inCard;
        friend bool operator==(const DrawnKey&, const DrawnKey&) = default;
    };
    QImage render(const DrawnKey& key) const;

    std::vector<double> samples_;
    std::vector<double> second_;
    // The trace as drawn last, cut to the card: drawn again only when it changes.
    QImage drawn_;
    std::optional<DrawnKey> drawnKey_;
};

}  // namespace vantry
