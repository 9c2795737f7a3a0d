#pragma once

#include "apps/services/AppsServiceParts.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

class OwnedWork;
class PrivilegedRemovals;
class StepWaits;

// What removing an app's files is handed by the service it runs for, from
// its profile or in an uninstall run.
struct RemovalReach {
    AppsServiceParts& parts;
    OwnedWork& offMain;
    StepWaits& stepWaits;
    PrivilegedRemovals& privileged;
    // Takes apps out of the installed list.
    std::function<void(const std::set<std::string>& ids)> forget;
    // An app Vantry uninstalled is never announced as departed.
    std::function<void(const std::vector<std::string>& paths)> forgetDepartures;
    // Puts an app read anew (its size after a partial removal) in the installed list.
    std::function<void(const InstalledApp& app)> replace;
};

// Removing an app, or chosen files of it, from its profile: the ordinary
// files through the funnel, those that need privilege through the helper,
// then the record, the footprint pruned and one toast of what went.
class ProfileRemoval : public QObject {
public:
    explicit ProfileRemoval(RemovalReach reach);

    void removeItems(const std::vector<std::string>& paths, const InstalledApp& app);

private:
    // What one app's removal came to: the bytes it took, how they left, and
    // whether its owner removed the app.
    struct RemovalSums {
        std::int64_t freedBytes = 0;
        DepartureSums departed;
        bool leftThroughOwner = false;
        bool settingsKept = false;
    };
    static QCoro::Task<> runRemoval(QPointer<ProfileRemoval> self, InstalledApp app, std::vector<std::string> ordinary,
                                    std::vector<std::string> privileged, bool includesBundle);
    void finishRemoval(const InstalledApp& app, const std::set<std::string>& removed, const RemovalSums& sums,
                       const std::vector<DeletionGuard::Refusal>& refusals, const PrivilegedRemovalReport& report);
    void pruneFootprint(const std::string& appID, const std::set<std::string>& removed);

    AppsServiceParts& parts_;
    OwnedWork& offMain_;
    StepWaits& stepWaits_;
    PrivilegedRemovals& privileged_;
    RemovalReach reach_;
};

}  // namespace vantry
