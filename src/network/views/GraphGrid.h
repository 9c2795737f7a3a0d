#pragma once

#include <QWidget>

namespace vantry {

// Three faint horizontal rules at a quarter, half and three quarters of the
// height, across the full width, behind a traffic chart ("ink-muted" at
// 12 %, 1 pixel). No labels, no scale.
class GraphGrid : public QWidget {
    Q_OBJECT
public:
    explicit GraphGrid(QWidget* parent = nullptr);

    std::array<double, 3> ruleYs() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vantry
