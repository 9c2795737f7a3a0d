#pragma once

#include <QWidget>

namespace vantry {

// The split layout's line: the sidebar keeps its 260 points while the
// detail's rows fit beside it, and narrows to 170 on a small page before the
// figures at the detail's right edge would leave the card.
class FleetSplitLine : public QWidget {
public:
    static constexpr int kGap = 12;

    using QWidget::QWidget;

    void hold(QWidget* sidebar, QWidget* detail);

    // As narrow as the smallest sidebar allows, not the one shown now.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();

    static constexpr int kWidth = 260;
    static constexpr int kLeast = 170;

    QWidget* sidebar_ = nullptr;
    QWidget* detail_ = nullptr;
};

}  // namespace vantry
