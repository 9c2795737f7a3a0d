#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

namespace vantry {

class AppsService;
class MonitoringCoordinator;

// The reactions to a package change that run the package tools (the survey
// of the installed apps, the updates reading) fault in what those tools and
// their output touched. Said once they have settled: each reaction's end
// starts the wait again, so a run of them in a row is answered once,
// `quiet` after the last has ended.
class PackageReactionsSettle : public QObject {
    Q_OBJECT

public:
    explicit PackageReactionsSettle(std::chrono::milliseconds quiet, QObject* parent = nullptr);

    // From now on each survey the service ends is a reaction.
    void follow(AppsService& apps);
    // From now on each updates reading the coordinator ends is a reaction.
    void follow(MonitoringCoordinator& monitoring);

    void reactionEnded();
    bool waiting() const { return wait_.isActive(); }

signals:
    void settled();

private:
    QTimer wait_;
};

}  // namespace vantry
