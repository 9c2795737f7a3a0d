#pragma once

#include "overview/views/WidgetPart.h"
#include "overview/views/WidgetTextLayout.h"

#include <string>
#include <vector>

namespace vantry {

// A row of labelled figures under a hairline: one equal column per stat, its
// label in the quiet ink over its value (semibold, tabular digits), each cut
// to one line. Faded while the board is arranged.
class WidgetStatRow : public WidgetPart {
    Q_OBJECT
public:
    struct Stat {
        std::string key;
        QString label;
        QString value;
    };

    explicit WidgetStatRow(std::vector<Stat> stats, QWidget* parent = nullptr);

    static constexpr double kColumnSpacing = 10;
    static constexpr double kTop = 13;
    static constexpr double kLabelGap = 3;

    // The hairline's opacity on the card's ground.
    double hairlineOpacity() const;
    // Each column's box at the current width.
    std::vector<QRectF> columnRects() const;
    QString shownValue(std::size_t index) const;

    QSizeF sizeFor(qreal width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal columnWidth(qreal width) const;

    std::vector<std::string> keys_;
    std::vector<WidgetTextLayout> labels_;
    std::vector<WidgetTextLayout> values_;
};

}  // namespace vantry
