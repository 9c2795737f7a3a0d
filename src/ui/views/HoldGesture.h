#pragma once

#include "ui/services/KitTimers.h"

#include <QObject>
#include <QRectF>
#include <QString>

#include <chrono>
#include <functional>

class QWidget;

namespace vantry {

class HoldToCommit;
class MotionScope;

// The press-and-hold of a control that confirms what it does: the left
// button held for `HoldToCommit`'s 1.4 s runs the action once, a fill
// following the countdown meanwhile. A control that does not hold acts on a
// click instead: a press and a release over it. The gesture follows the
// control's events itself, so every control that holds loses its press the
// same ways: the pointer grab lost, the window deactivated or blocked by a
// modal, the control hidden, the pointer moving with the button up, or the
// button released over another widget of the app (a popup that opened
// meanwhile took the pointer). A lost press runs nothing. Space held on the
// focused control is the keyboard's press: the same hold, fill and time,
// ended by Space coming up and lost with the focus; no other key confirms.
// Its repeats are the same press, even those X delivers as a release and a
// press (Qt marks them only when both have arrived): a release ends the
// hold once no press follows within `kRepeatGrace`, and a hold whose time
// ends meanwhile was let go before its end. Assistive technology's press
// (`runNow`) is the one way round the hold.
class HoldGesture : public QObject {
    Q_OBJECT
public:
    HoldGesture(QWidget* control, std::function<void()> action);
    ~HoldGesture() override;

    HoldToCommit& hold() const { return *hold_; }
    // The fill as drawn now (0 to 1), and the motion that moves it.
    double drawnProgress() const;
    MotionScope& fill() const { return *fill_; }

    // A left press on the control: the start of a hold when `holds`, else
    // of a click. False when a press was already held (the button still
    // down after acting).
    bool press(bool holds);
    // The left button lifted, `inside` the control or not: a click that
    // ends inside acts; a hold ends wherever the pointer is. True when a
    // running hold was cut short.
    bool release(bool inside);
    // Space down on the focused control: the start of a hold, as a left
    // press; false when a press was already held (or went on after a repeat).
    bool pressKey();
    // Space up: the hold ends after the grace, `keyReleased` saying whether
    // it was cut short.
    void releaseKey();
    bool isKeyHeld() const { return keyPressed_; }

    static constexpr std::chrono::milliseconds kRepeatGrace{60};
    // The press ended where the control could not hear it: nothing runs.
    void lose();
    // The action at once, for assistive technology's press.
    void runNow();

    // The control's accessible description while it holds.
    static QString description();
    // The stretch of `box` the fill covers at `progress`, from the leading edge.
    static QRectF swept(const QRectF& box, double progress);

signals:
    // After the gesture has begun or stopped listening to the whole app.
    void holdingChanged(bool holding);
    // Space's press ended; `cutShort` when its hold ended before its time.
    void keyReleased(bool cutShort);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void holdingChangedInternally(bool holding);

    QWidget* control_;
    std::function<void()> action_;
    HoldToCommit* hold_;
    MotionScope* fill_;
    bool clickPressed_ = false;
    // The press taken is Space's, not the pointer's.
    bool keyPressed_ = false;
    // Space came up; the release ends the press unless Space comes down again first.
    KitTimers::Handle keyRelease_ = 0;
    // The hold's time ended while that release waited: let go before the end.
    bool endedWhileReleasing_ = false;
};

}  // namespace vantry
