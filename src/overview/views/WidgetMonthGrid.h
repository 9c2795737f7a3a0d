#pragma once

#include "overview/MonthDay.h"
#include "overview/views/WidgetPart.h"

#include <vector>

namespace vantry {

// A month of small rounded cells, `columns` to a row from the leading edge:
// the days of the current run in faint ink, today in the card's accent and
// every other day as faint as a track. 20 cells 7 apart on a wide card, 14
// cells 5 apart on a narrow one. Decoration; faded while arranging.
class WidgetMonthGrid : public WidgetPart {
    Q_OBJECT
public:
    WidgetMonthGrid(std::vector<MonthDay> days, int columns, QWidget* parent = nullptr);

    void setColumns(int columns);
    int columns() const { return columns_; }
    // Where each day's cell lies, in order.
    std::vector<QRectF> cellRects() const;

    QSizeF sizeFor(qreal width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<MonthDay> days_;
    int columns_;
};

}  // namespace vantry
