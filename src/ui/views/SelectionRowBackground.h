#pragma once

#include "ui/ViewEnvironment.h"

#include <QRectF>
#include <QWidget>

class QPainter;

namespace vantry {

class TableSelectionHider;

// What lies behind a row of a source list that draws its own selection (the
// saved-scans rail): a `TableSelectionHider`, so an enclosing item view
// draws no highlight of its own, and, while the row is selected, the
// selection wash: a rounded rectangle (continuous corners of 12) 8 pixels
// inside the row's sides and 2 inside its top and bottom. The row stacks it
// behind its content (it takes no clicks) and writes `rowIsSelected` for
// its content.
class SelectionRowBackground : public QWidget {
    Q_OBJECT
public:
    explicit SelectionRowBackground(bool isSelected = false, QWidget* parent = nullptr);

    void setSelected(bool isSelected);
    bool isSelected() const { return selected_; }
    TableSelectionHider* hider() const { return hider_; }

    static constexpr double kInsetX = 8;
    static constexpr double kInsetY = 2;
    static constexpr double kRadius = 12;

    // Where the wash lies in a row of these bounds.
    static QRectF washRect(const QRectF& row);
    static void paint(QPainter& painter, const QRectF& row, bool isSelected, const ViewEnvironment& environment);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool selected_;
    TableSelectionHider* hider_;
};

}  // namespace vantry
