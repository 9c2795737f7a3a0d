/*
 * Folds the ends of surveys and updates readings into one settled signal: both follow overloads
 * lead to reactionEnded, which restarts a single-shot timer.
 */
#include "app/services/PackageReactionsSettle.h"

#include "apps/services/AppsService.h"
#include "monitoring/services/MonitoringCoordinator.h"

namespace vantry {

PackageReactionsSettle::PackageReactionsSettle(std::chrono::milliseconds quiet, QObject* parent) : QObject(parent) {
    wait_.setSingleShot(true);
    wait_.setInterval(quiet);
    connect(&wait_, &QTimer::timeout, this, &PackageReactionsSettle::settled);
}

void PackageReactionsSettle::follow(AppsService& apps) {
    connect(&apps, &AppsService::departuresSurveyed, this, &PackageReactionsSettle::reactionEnded);
}

void PackageReactionsSettle::follow(MonitoringCoordinator& monitoring) {
    connect(&monitoring, &MonitoringCoordinator::updatesReadingEnded, this, &PackageReactionsSettle::reactionEnded);
}

// Starting a running timer drops its earlier deadline: with a quiet of 500 ms, ends at 0 and 300
// ms give one settled at 800 ms.
void PackageReactionsSettle::reactionEnded() { wait_.start(); }

}  // namespace vantry
