#pragma once

#include "overview/views/WidgetPart.h"
#include "ui/views/AccessibleControl.h"
#include "ui/views/HoldingControl.h"

#include <functional>
#include <optional>

namespace vantry {

class MotionScope;
class ShimmerText;

// The action band at the foot of a proposing card: a full-width bar in the
// card's ink with its label cut out in the ground colour. An action that
// must be held (by default an irreversible one) commits only when the
// pointer has held the band down for 1.4 s of monotonic time while a fill in
// the accent sweeps across it; a release or any press `HoldGesture` loses,
// the session locking or the machine sleeping before then cancels (the fill
// drains in 0.2 s) and nothing runs. It commits once per press. Any other
// action commits on a click. While the action runs the label shimmers and
// the band takes no input. No key commits; assistive technology's press runs
// the action at once, the one way to confirm without a hold. Cut to the
// card's shape where it reaches the card's edges.
class WidgetProposalAction : public WidgetPart, public AccessibleControl, public HoldingControl {
    Q_OBJECT
public:
    enum class Form { hold, click, inProgress };

    struct Labels {
        QString label;
        std::optional<QString> holdingLabel;
        std::optional<QString> progressLabel;
    };

    WidgetProposalAction(Labels labels, bool irreversible, std::optional<bool> holds, bool inProgress,
                         std::optional<WidgetInk> fill, std::optional<WidgetInk> progressFill, double height,
                         std::function<void()> action, QWidget* parent = nullptr);
    ~WidgetProposalAction() override;

    // A band rebuilt with new values keeps its hold.
    void setState(Labels labels, bool irreversible, bool inProgress);

    bool mustHold() const;
    Form form() const;
    QString shownLabel() const;
    // The motion that moves the fill.
    MotionScope& sweepScope() const;

    QSizeF sizeFor(qreal width) const override { return {width, height_}; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override { return shownLabel(); }
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;
    QAccessible::State accessibleState(QAccessible::State state) const override;

    static constexpr double kBandHeight = 52;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void commit();
    void holdingChanged(bool holding);
    void refresh();
    QColor labelColor() const;

    Labels labels_;
    bool irreversible_;
    std::optional<bool> holds_;
    bool inProgress_;
    std::optional<WidgetInk> fill_;
    std::optional<WidgetInk> progressFill_;
    double height_;
    std::function<void()> action_;
    MotionScope* swap_;
    QString swapFrom_;
    ShimmerText* shimmer_ = nullptr;
    ColorName shimmerGround_ = "widget-paper";
};

}  // namespace vantry
