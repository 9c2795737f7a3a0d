#pragma once

#include "apps/services/AppsServiceParts.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <string>
#include <vector>

namespace vantry {

class InstalledListScan;
class OwnedWork;

// What the arrivals are handed by the service they run for.
struct AppArrivalsReach {
    AppsServiceParts& parts;
    OwnedWork& offMain;
    InstalledListScan& scan;
    // Whether the departure watch waits on the app at this path to be gone.
    std::function<bool(const std::string& bundlePath)> waitingToGo;
    // The startup items read through the permission gate.
    std::function<void()> readStartupItems;
};

// Apps a reading lists that the installed list does not show (installed or
// back) join it at once; then they alone are measured (sizes, associated
// sizes, developers) and the ledger upkeep runs, drawing icons only for apps
// without a complete record. A reading taken while the list is owned (a
// removal or an uninstall run under way, a scan rewriting it) or before
// Vantry last took apps off it adds nothing: the list is read again once
// nothing owns it.
class AppArrivals : public QObject {
public:
    explicit AppArrivals(AppArrivalsReach reach);

    void setUp();
    void take(const std::vector<InstalledApp>& listed, int listEpoch);
    // What arrived while the list was owned is read once it is not.
    void owe() { owed_ = true; }
    void forgetOwed() { owed_ = false; }
    // Arrivals seen while the installed list was owned, not read again yet.
    bool owed() const { return owed_ || reading_; }
    // Arrivals taken onto the list whose measuring has not ended.
    bool measuring() const { return measuring_ > 0; }

private:
    bool listIsOwned() const;
    void takeOwed();
    static QCoro::Task<> read(QPointer<AppArrivals> self);
    static QCoro::Task<> measure(QPointer<AppArrivals> self, std::vector<InstalledApp> arrived);

    AppsServiceParts& parts_;
    OwnedWork& offMain_;
    InstalledListScan& scan_;
    std::function<bool(const std::string&)> waitingToGo_;
    std::function<void()> readStartupItems_;
    bool owed_ = false;
    bool reading_ = false;
    int measuring_ = 0;
};

}  // namespace vantry
