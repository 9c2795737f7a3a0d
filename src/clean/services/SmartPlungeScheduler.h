#pragma once

#include "clean/SmartPlungeActivityPlan.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QTimer>

#include <functional>

namespace vantry {

// The scheduled clean's background activity: while the app runs, a coarse
// timer wakes it about every half hour and it runs the handler, which asks
// whether a clean is due. Registering twice keeps the first registration;
// the pace never depends on the schedule. Main thread only.
class SmartPlungeScheduler : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<QCoro::Task<>()>;

    explicit SmartPlungeScheduler(SmartPlungeActivityPlan plan = SmartPlungeActivityPlan::standard(),
                                  QObject* parent = nullptr);
    ~SmartPlungeScheduler() override;

    const SmartPlungeActivityPlan& plan() const { return plan_; }
    bool isRegistered() const { return registered_; }
    // The timer's interval in milliseconds while registered.
    int intervalMilliseconds() const { return timer_.interval(); }

    // Registers the activity with the handler unless one is registered.
    void start(Handler handler);
    // Drops the registered activity, if any.
    void stop();

    // One wake of the activity: awaits the handler, then reports it finished.
    // The timer calls it; tests call it to stand in for the timer.
    QCoro::Task<> fire();

signals:
    // A wake has run its handler to the end.
    void activityFinished();

private:
    static QCoro::Task<> run(QPointer<SmartPlungeScheduler> self, Handler handler);

    SmartPlungeActivityPlan plan_;
    QTimer timer_;
    Handler handler_;
    bool registered_ = false;
};

}  // namespace vantry
