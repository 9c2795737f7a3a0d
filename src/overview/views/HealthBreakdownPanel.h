#pragma once

#include "monitoring/HealthScore.h"

#include <QWidget>

namespace vantry {

class HealthBreakdownView;

// The breakdown of a health score in a small window of its own, placed
// beside what opened it. It closes on Escape and on a click outside it (a
// popup), and goes when closed.
class HealthBreakdownPanel : public QWidget {
    Q_OBJECT
public:
    HealthBreakdownPanel(const HealthScore& health, QWidget* opener);

    HealthBreakdownView* view() const { return view_; }
    // A fresh view when the score changes.
    void setScore(const HealthScore& health);
    // Under `anchor` (global), its right edge on the anchor's, kept on
    // `screen`; above the anchor when there is no room below.
    static QRect placement(const QRect& anchor, const QSize& size, const QRect& screen);

    static constexpr int kGap = 6;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    HealthScore health_;
    HealthBreakdownView* view_ = nullptr;
};

}  // namespace vantry
