#pragma once

#include "ui/AnimationSpec.h"

#include <QAbstractAnimation>

namespace vantry {

// Runs an `AnimationSpec` on Qt's animation timer: `value()` follows the
// timing's curve from 0 to 1 after its delay, pass after pass, going back when
// the timing reverses. Owners map the value onto what they draw. Because it is
// a QAbstractAnimation, a test can set any moment with `setCurrentTime`.
class KitAnimation : public QAbstractAnimation {
    Q_OBJECT
public:
    explicit KitAnimation(QObject* parent = nullptr);

    // Sets the timing (stopping a run in progress) without starting it.
    void setTiming(const AnimationSpec& timing);
    const AnimationSpec& timing() const { return timing_; }

    // Sets the timing and starts from its beginning.
    void run(const AnimationSpec& timing);

    // Starts a stopped animation or stops a running one to match `run`;
    // true when that changed anything. For loops that run only while seen.
    bool setRunning(bool run);

    double value() const { return value_; }

    int duration() const override;

signals:
    void valueChanged(double value);

protected:
    void updateCurrentTime(int milliseconds) override;

private:
    AnimationSpec timing_;
    double passMilliseconds_ = 0;
    double value_ = 0;
};

}  // namespace vantry
