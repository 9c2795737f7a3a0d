#pragma once

#include "ui/views/AccessibleControl.h"

#include <QWidget>

namespace vantry {

class FreeingState;
class KitText;
class VantryMascot;

// The popover's screen while a free-up runs: a 160-point ring (a breathing
// amber glow, a track of 9 and the amber arc of the freeing state's progress
// from twelve o'clock, clockwise) around the plunging mascot, "Plunging…"
// and the flow's status line. No controls: a run cannot be stopped here.
// Read as one element, "Plunging, N percent".
class FreeingView : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    explicit FreeingView(FreeingState& state, QWidget* parent = nullptr);

    double progress() const;
    // The arc's sweep as drawn now, in degrees clockwise from twelve
    // o'clock: it reaches progress × 360 within 0.1 s of each change.
    double arcDegrees() const;
    QString statusLine() const;
    QWidget* ring() const { return ring_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::ProgressBar; }
    QString accessibleLabel() const override;

private:
    FreeingState& state_;
    QWidget* ring_;
    KitText* status_;
};

}  // namespace vantry
