#pragma once

#include <QObject>
#include <QRectF>
#include <QString>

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
// ended by Space coming up (its repeats are the same press) and lost with
// the focus; no other key confirms. Assistive technology's press (`runNow`)
// is the one way round the hold.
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
    // press; false when a press was already held.
    bool pressKey();
    // Space up: true when a running hold was cut short.
    bool releaseKey();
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
};

}  // namespace vantry
