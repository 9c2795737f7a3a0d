#pragma once

#include "ui/views/CardSurface.h"

class QVBoxLayout;

namespace vantry {

// The card that holds a run of list rows: the rows stacked with no spacing
// and no dividers (rows that want separators draw their own), `inset` of air
// above the first and below the last, all on the kit's card surface with the
// given corner radius, as wide as offered. Inside, the card style is flat,
// so a card nested in a row draws as a flat panel even under the glass look;
// the card itself follows the style around it.
class RowsCard : public CardSurface {
    Q_OBJECT
public:
    RowsCard(double cornerRadius, double inset, QWidget* parent = nullptr);

    // Appends a row (the card takes ownership).
    void addRow(QWidget* row);
    QVBoxLayout* rowsLayout() const { return rows_; }
    QWidget* rowsHolder() const { return holder_; }
    double inset() const { return inset_; }

private:
    double inset_;
    QWidget* holder_;
    QVBoxLayout* rows_;
};

}  // namespace vantry
