#pragma once

#include "ui/Color.h"

#include <QWidget>

#include <optional>

class QBoxLayout;

namespace vantry {

// A tinted rounded plate (continuous corners) behind a row or column of
// content: the AI pages' tiles, chips, turn cards and selected rows. No fill
// draws nothing.
class AIPlate : public QWidget {
    Q_OBJECT
public:
    AIPlate(Qt::Orientation orientation, std::optional<Color> fill, double radius, QMargins margins, int spacing,
            QWidget* parent = nullptr);
    QBoxLayout* contentLayout() const { return layout_; }
    void setFill(std::optional<Color> fill);
    const std::optional<Color>& fill() const { return fill_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<Color> fill_;
    double radius_;
    QBoxLayout* layout_;
};

}  // namespace vantry
