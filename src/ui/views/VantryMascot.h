#pragma once

#include "platform/MemoryCondition.h"
#include "ui/Color.h"
#include "ui/MascotLook.h"
#include "ui/views/AccessibleControl.h"

#include <QPointF>
#include <QWidget>

#include <optional>

namespace vantry {

class LoopEffect;

// The mascot: a plunger in the menu state's colour (or `color`), with its
// face from 22 px up, breathing (flowing, backing up, clogged) or bobbing
// (plunging) while `animated`, its window can be seen and Reduce Motion is
// off; paused never moves. A `size` square; one accessibility element that
// reads the state's sentence.
class VantryMascot : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    VantryMascot(MenuState state, double size, std::optional<Color> color = std::nullopt, bool animated = true,
                 bool showFace = true, QWidget* parent = nullptr);

    // A change among the three breathing states keeps the breath running at
    // the pace it started with; any other change starts the new motion from rest.
    void setState(MenuState state);
    void setAnimated(bool animated);
    void setColor(std::optional<Color> color);

    MenuState state() const { return state_; }
    double size() const { return size_; }
    bool animated() const { return animated_; }
    bool showsFace() const { return showFace_ && size_ >= 22; }

    // The figure's motion now: a scale about the centre and a vertical offset.
    double figureScale() const;
    double figureOffset() const;
    bool isLooping() const;
    // Seconds of one half-cycle of the loop running now (0 when none).
    double loopHalfCycle() const;

    QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }
    QString accessibleLabel() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MascotLook::Motion motion() const;
    void resetMotion();

    MenuState state_;
    double size_;
    std::optional<Color> color_;
    bool animated_;
    bool showFace_;
    MascotLook::Motion runningMotion_ = MascotLook::Motion::still;
    // The breath or the bob running now (none while still).
    LoopEffect* loop_ = nullptr;
};

}  // namespace vantry
