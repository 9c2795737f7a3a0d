#pragma once

#include "apps/LeftoversAnnouncing.h"
#include "model/WidgetGround.h"
#include "notch/views/NotchHairlineBlock.h"

#include <QWidget>

#include <vector>

class QLabel;

namespace vantry {

class WidgetListRow;

// What the open card shows when there is nothing to tick: under a hairline,
// the removed apps one row each (at most five, then "and N more"), each
// with its remembered icon or the "internaldrive" symbol, and its leftover
// size only when `quotesSize` (an offer). Names are plain text.
class NotchExpansion : public NotchHairlineBlock {
    Q_OBJECT
public:
    static constexpr std::size_t kShown = 5;
    static constexpr double kSpacing = 6;

    NotchExpansion(std::vector<LeftoversSubject> subjects, bool quotesSize, WidgetGround ground = WidgetGround::ink,
                   QWidget* parent = nullptr);

    const std::vector<WidgetListRow*>& rows() const { return rows_; }
    // The "and N more" line; none with five subjects or fewer.
    QLabel* moreLine() const { return more_; }

    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    double layOut(double width, bool apply) const;

    std::vector<WidgetListRow*> rows_;
    QLabel* more_ = nullptr;
};

}  // namespace vantry
