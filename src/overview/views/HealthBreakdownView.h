#pragma once

#include "monitoring/HealthScore.h"
#include "ui/Color.h"

#include <QWidget>

namespace vantry {

// A 264-point panel that explains one health score: "HEALTH", the score and
// its band; one row per term (its title, what was measured, "−N of W" and a
// bar of the weight it used, every bar in the band's colour); the sum from
// 100 to the score; and a footnote on what counts. With no terms it says
// all is clear instead. No actions.
class HealthBreakdownView : public QWidget {
    Q_OBJECT
public:
    explicit HealthBreakdownView(const HealthScore& health, QWidget* parent = nullptr);

    static QString bandName(HealthBand band);
    static Color bandColor(HealthBand band);
    // A term's points as shown: rounded, halves away from zero.
    static long long shownPoints(double penalty);
    // "100 − N = score": what the score took from 100, so the line adds up.
    static QString totalLine(int value);

    static constexpr int kWidth = 264;
};

}  // namespace vantry
