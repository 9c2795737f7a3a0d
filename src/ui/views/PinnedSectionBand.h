#pragma once

#include "ui/ViewEnvironment.h"

#include <QWidget>

class QHBoxLayout;

namespace vantry {

// The header band of a section that stays pinned at the top of a scrolling
// list: as wide as offered, content at the leading edge, on "surface-card"
// with a 1-pixel rule along its bottom ("hairline", or "ink-secondary"
// under Increase Contrast). Content goes into `contentLayout()`; painted
// lists draw the same band with `paint`.
class PinnedSectionBand : public QWidget {
    Q_OBJECT
public:
    explicit PinnedSectionBand(QWidget* parent = nullptr);

    QHBoxLayout* contentLayout() const { return layout_; }

    static ColorToken ruleColor(bool increaseContrast);
    static void paint(QPainter& painter, const QRectF& rect, const ViewEnvironment& environment);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* layout_;
};

}  // namespace vantry
