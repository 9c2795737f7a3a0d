#pragma once

#include <QObject>

namespace vantry {

// The one place that tells press-and-hold controls that the release they
// wait for may never come to them: the session was locked or the machine is
// going to sleep. Every `HoldToCommit` cancels its hold when it hears this,
// so a destructive action never completes behind a lock screen or across a
// suspend. Fed by the login manager (`LogindHoldInterruptions`, where a
// system bus exists) and by the app delegate's sleep handler. Main thread.
class HoldInterruptions : public QObject {
    Q_OBJECT
public:
    enum class Reason { sessionLocked, systemSleeping };

    static HoldInterruptions& shared();

    void interrupt(Reason reason);

signals:
    void interrupted(Reason reason);

private:
    using QObject::QObject;
};

}  // namespace vantry
