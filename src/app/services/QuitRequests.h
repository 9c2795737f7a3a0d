#pragma once

#include "platform/Log.h"

#include <QObject>

class QSocketNotifier;

namespace vantry {

// Gathers every way the app is asked to end into one signal, so that each
// goes through the delegate's quit path (paused processes resumed, fans
// handed back): SIGTERM (the session or the service manager ending the
// app), SIGINT and SIGHUP, through a self-pipe watched by the event loop,
// and the application's quit events (the Quit command, the session
// manager's end of session). One instance per process; it restores the
// default signal handling when it goes away. Main thread.
class QuitRequests : public QObject {
    Q_OBJECT
public:
    explicit QuitRequests(QObject* parent = nullptr);
    ~QuitRequests() override;

signals:
    // The signal number, or 0 for a quit event. Quit events are swallowed:
    // the receiver decides when the app ends.
    void requested(int signalNumber);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readSignals();

    int readEnd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    Log log_{"launch"};
};

}  // namespace vantry
