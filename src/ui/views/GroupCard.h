#pragma once

#include "model/SettingsChoices.h"

#include <QWidget>

class QVBoxLayout;

namespace vantry {

// The container of a stack of rows: the rows, 16 pixels in from the sides
// with no space between them, on a flat "surface-panel" plate (continuous
// corners of radius 30) with a separator-coloured rim inside its edge and a
// faint white light on the upper rim. The liquid-glass card of the liquid
// style needs a system this app does not run on, so the flat plate is drawn
// in every case.
class GroupCard : public QWidget {
    Q_OBJECT
public:
    explicit GroupCard(bool lazyRows = false, QWidget* parent = nullptr);

    void addRow(QWidget* row);
    QVBoxLayout* rowsLayout() const { return layout_; }
    bool lazyRows() const { return lazyRows_; }

    enum class Look { flat, glass };
    // Glass only for the liquid style with Reduce Transparency off on a
    // system that has glass (`osMajor` 26 or later).
    static Look look(CardStyle style, bool reduceTransparency, int osMajor);

    static constexpr double kCornerRadius = 30;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool lazyRows_;
    QVBoxLayout* layout_;
};

}  // namespace vantry
