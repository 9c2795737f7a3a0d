#pragma once

#include "apps/LeftoversAnnouncing.h"
#include "model/WidgetGround.h"

#include <QWidget>

#include <vector>

class QLabel;

namespace vantry {

class Hairline;
class WidgetListRow;

// What the open card shows when there is nothing to tick: under a hairline,
// the removed apps one row each (at most five, then "and N more"), each
// with its remembered icon or the "internaldrive" symbol, and its leftover
// size only when `quotesSize` (an offer). Names are plain text.
class NotchExpansion : public QWidget {
    Q_OBJECT
public:
    static constexpr std::size_t kShown = 5;
    static constexpr double kSpacing = 6;

    NotchExpansion(std::vector<LeftoversSubject> subjects, bool quotesSize, WidgetGround ground = WidgetGround::ink,
                   QWidget* parent = nullptr);

    const std::vector<WidgetListRow*>& rows() const { return rows_; }
    // The "and N more" line; none with five subjects or fewer.
    QLabel* moreLine() const { return more_; }
    Hairline* hairline() const { return hairline_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return {200, heightForWidth(200)}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    double layOut(double width, bool apply) const;

    Hairline* hairline_;
    std::vector<WidgetListRow*> rows_;
    QLabel* more_ = nullptr;
};

}  // namespace vantry
