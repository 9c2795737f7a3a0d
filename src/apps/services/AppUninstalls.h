#pragma once

#include "apps/services/AppsServiceParts.h"
#include "apps/services/ProfileRemoval.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// Uninstalling apps one after another with their chosen leftovers: the
// workers for each app (its removal off the main thread, then the audit
// record and the Trash prompt), the run with its stop and retry, the dock
// tiles of the apps that went, and what is said when it ends.
class AppUninstalls : public QObject {
public:
    // `surveyFootprint`: a departed app's leftovers hunted again once some of them went.
    AppUninstalls(RemovalReach reach, std::function<void(const InstalledApp& app)> surveyFootprint);

    void uninstallBatch(std::vector<InstalledApp> apps, std::map<std::string, std::vector<std::string>> itemsByApp,
                        bool permanent, std::set<std::string> departedIDs, std::function<void()> completion);
    void retryUninstall(std::vector<InstalledApp> apps, std::map<std::string, std::vector<std::string>> itemsByApp,
                        bool permanent, std::set<std::string> departedIDs);
    void requestStop();
    void dismissRun();
    void refreshPinnedDockTiles();

private:
    std::map<std::string, std::int64_t> plannedBytesByApp(const std::map<std::string, std::vector<std::string>>& itemsByApp,
                                                          const std::vector<InstalledApp>& apps) const;
    QCoro::Task<AppDisposalOutcome> disposeOfApp(InstalledApp app, std::vector<std::string> related, bool permanent);
    QCoro::Task<AppDisposalOutcome> disposeOfLeftovers(InstalledApp app, std::vector<std::string> paths,
                                                        bool permanent);
    void announceOutcome(bool leftoversOnly);
    static QCoro::Task<> runBatch(QPointer<AppUninstalls> self, std::vector<InstalledApp> apps,
                                  std::map<std::string, std::vector<std::string>> itemsByApp, bool permanent,
                                  std::set<std::string> departedIDs, std::function<void()> completion);
    static QCoro::Task<> runRetry(QPointer<AppUninstalls> self, InstalledApp app,
                                  std::map<std::string, std::vector<std::string>> itemsByApp, bool permanent,
                                  std::set<std::string> departedIDs);
    static QCoro::Task<> uninstallStep(QPointer<AppUninstalls> self, InstalledApp app,
                                       std::map<std::string, std::vector<std::string>> itemsByApp, bool permanent,
                                       std::set<std::string> departedIDs);
    static QCoro::Task<> removeDockTiles(QPointer<AppUninstalls> self, std::vector<InstalledApp> apps);
    static QCoro::Task<> finishBatch(QPointer<AppUninstalls> self, std::vector<InstalledApp> apps,
                                     std::set<std::string> departedIDs, std::function<void()> completion);

    AppsServiceParts& parts_;
    OwnedWork& offMain_;
    StepWaits& stepWaits_;
    PrivilegedRemovals& privileged_;
    RemovalReach reach_;
    std::function<void(const InstalledApp&)> surveyFootprint_;
};

}  // namespace vantry
