#pragma once

#include <QObject>

class QTimer;

namespace vantry {

// The frames of a drawing that moves by itself (a shaded plate, orbiting
// icons): a tick at most `maxFramesPerSecond` times a second while running,
// none at all while paused. The owner decides when it runs (only while it
// can be seen) and draws the frame at the moment it reads from its clock.
// Main thread only.
class FrameTimeline : public QObject {
    Q_OBJECT
public:
    FrameTimeline(int maxFramesPerSecond, QObject* parent = nullptr);

    // True when this changed anything.
    bool setRunning(bool running);
    bool isRunning() const;
    int intervalMilliseconds() const;

signals:
    void frame();

private:
    QTimer* timer_;
};

}  // namespace vantry
