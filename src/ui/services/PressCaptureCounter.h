#pragma once

#include <QObject>

namespace vantry {

// How many press-capturing controls the pointer is over right now, on a
// surface that is clickable as a whole: while it is 1 or more the surface
// leaves the press to the control under the pointer. The surface owns one
// and hands it down in the environment (`ViewEnvironment::pressCaptureCounter`).
// Never negative. Main thread only.
class PressCaptureCounter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    int holders() const { return holders_; }

    // Notifies only when the value changes; below 0 reads as 0.
    void setHolders(int holders);

    // One holder more when engaged, one fewer otherwise (never below 0).
    void adjust(bool engaged);

signals:
    void holdersChanged(int holders);

private:
    int holders_ = 0;
};

}  // namespace vantry
