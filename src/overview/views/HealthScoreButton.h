#pragma once

#include "monitoring/HealthScore.h"
#include "overview/views/HealthBreakdownPanel.h"

#include <QAbstractButton>
#include <QPointer>

#include <optional>

namespace vantry {

class VitalsState;

// The health score of the latest vitals sample as a small pressable figure
// ("Health 82", the figure in its band's colour). Pressing it opens the
// score's breakdown as a panel beside it; Escape or a click elsewhere closes
// the panel. Hidden until vitals have been sampled, so no score stands for a
// reading that was never taken.
class HealthScoreButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit HealthScoreButton(const VitalsState& vitals, QWidget* parent = nullptr);

    // The score shown, none before the first sample.
    const std::optional<HealthScore>& score() const { return score_; }
    // The open breakdown, null while none is open.
    HealthBreakdownPanel* breakdown() const { return panel_.data(); }
    void openBreakdown();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kHeight = 22;

protected:
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    QFont labelFont() const;
    QFont figureFont() const;

    const VitalsState& vitals_;
    std::optional<HealthScore> score_;
    QPointer<HealthBreakdownPanel> panel_;
};

}  // namespace vantry
